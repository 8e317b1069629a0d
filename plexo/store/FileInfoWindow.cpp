/*
 * Builds the file information window and hands its rows the shared text buffers themselves, so no
 * copying back is done here. ShowFileComment asks FileIsLocked once, then sizes the window and
 * chooses input fields or plain text to match. FileComment marks the window as open, which stops a
 * second one, until the close callback clears it.
 */
#include "store/FileInfoWindow.h"

#include "irisgl/gl.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/FileInformation.h"

Window *FileComment = nullptr;

namespace {

void CloseFileComment() { FileComment = nullptr; }

int CommentFilter(int *, int, const char *) { return 1; }

// On a locked file a call with 0 sets the flag to 1 again, so the mark stays on.
void ChangeCommentCheck(int user) {
  if (user == 0 && FileIsLocked()) FilePublicDomain = 1;
}

void AddRow(int *y, int message, char *buffer, int labelled, int locked, int width) {
  if (!locked) {
    AddTextInput(12, *y, width - 16, 0, msg(message), buffer, FileInfoSize, CommentFilter, buffer,
                 nullptr);
    *y -= InputHeight(0) + 4;
    return;
  }
  if (labelled) {
    AddDimText(12, *y, msg(message), 1);
    AddText(120, *y, buffer, 1);
  } else {
    AddText(12, *y, buffer, 1);
  }
  *y -= 26;
}

void Done() { CloseCurrentWindow(); }

}  // namespace

int FileIsLocked() { return SystemId() != FileCreateId; }

void ShowFileComment() {
  if (FileComment) return;
  int locked = FileIsLocked();
  int width = 600, height = 438, y = 396;
  if (locked) {
    int widest = 400;
    for (int i = 0; i < 8; ++i) {
      int w = StringWidth(FileInfoText(i));
      if (w > widest) widest = w;
    }
    // The extra 150 leaves room for the labelled rows, whose text starts at 120.
    width = widest + 150;
    height = 294;
    y = 264;
  }
  int left = hres / 2 - width / 2, bottom = vres / 2 - height / 2;
  prefposition(left, left + width - 1, bottom, bottom + height - 1);
  PushWindow();
  FileComment = OpenWindow(" File information", 1, 0, nullptr, nullptr, nullptr, CloseFileComment,
                           0, MainWindow);
  AddBackdrop();
  width = FileComment->width;
  for (int i = 0; i < 4; ++i) AddRow(&y, 144 + i, FileInfoText(i), 1, locked, width);
  y -= 22;
  for (int i = 4; i < 8; ++i) AddRow(&y, 144 + i, FileInfoText(i), 0, locked, width);
  // On a locked file the box appears only when the flag is already set.
  if (!locked || FilePublicDomain)
    AddCheckBox(12, 12, 0, 0, 0, msg(152), ChangeCommentCheck, &FilePublicDomain);
  static const int done[1] = {6};
  AddIntButtons(-100, 12, 0, 0, 1, done, Done, nullptr, nullptr);
  PopWindow();
}
