/*
 * Holds the rules that several dialogs share. A dialog's callback first asks the help-mode rule
 * whether to go on, and an opening dialog has its file box sent to the project folder or listed
 * again, depending on a flag that its closing sets. Selected names are turned into plain text in a
 * caller's buffer. Removal runs from path checks through the user's consent to the deletion, and a
 * failure at one step ends it.
 */
#include "YqcDialogFrame.h"

#include <Xm/FileSB.h>
#include <Xm/SelectioB.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YquSystem.h"

int yqiDestroyOnNew = 0;

// The flags start at 1 so that a first opening counts as one after a closing and goes to the
// project folder.
int yqcImportClosed = 1;
int yqcExportClosed = 1;
int yqcPublishClosed = 1;
int yqcAnchorClosed = 1;
int yqcInlineClosed = 1;

int YqcHelpModeRule(const char* context) {
  YqmHelp* help = YQM_MAIN.help;
  if (!help) return 1;
  if (help->isHelpMode()) {
    help->onTopic(context);
    return 0;
  }
  help->registerContext(context);
  return 1;
}

void YqcHelpClosed(const char* context) {
  YqmHelp* help = YQM_MAIN.help;
  if (help && help->isHelpMode()) help->onTopic(context);
}

int YqcHelpCloseRule(const char* context) {
  YqmHelp* help = YQM_MAIN.help;
  if (!help) return 1;
  if (help->isHelpMode()) {
    help->onTopic(context);
    return 0;
  }
  help->unregisterContext(context);
  return 1;
}

void YqcFileSelectorClose() { yqcImportClosed = 1; }
void YqcSaveClose() { yqcExportClosed = 1; }
void YqcAnchorClose() { yqcAnchorClosed = 1; }
void YqcInlineClose() { yqcInlineClosed = 1; }

int YqcTakeClosedFlag(int& flag) {
  int was = flag;
  flag = 0;
  return was;
}

void YqcFileSelectorOpen(Widget box, const char* projectFolder, int& closedFlag, std::string& sentTo) {
  bool elsewhere = projectFolder && sentTo != projectFolder;
  // The flag is taken first in the condition, so it is cleared on each opening, even without a
  // project. With the flag at 0, sentTo "/a" and project folder "/b", the box moves to "/b"; the
  // next such opening only lists its present folder again.
  if ((YqcTakeClosedFlag(closedFlag) || elsewhere) && projectFolder) {
    YqcFileSelectorSetDirectory(box, projectFolder);
    sentTo = projectFolder;
  } else {
    YqcFileSelectorUpdate(box);
  }
}

// The buffer must hold 1024 bytes; longer text is cut to 1023 and a terminator.
void YqcSelectionText(XtPointer callData, char* buffer) {
  buffer[0] = 0;
  XmString value = callData ? ((XmSelectionBoxCallbackStruct*)callData)->value : nullptr;
  if (!value) return;
  char* s = (char*)XmStringUnparse(value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                   XmOUTPUT_ALL);
  if (!s) return;
  snprintf(buffer, 1024, "%s", s);
  XtFree(s);
}

namespace {

bool endsWith(const std::string& text, const char* tail) {
  size_t n = strlen(tail);
  // The size test comes first, since text.size() - n would wrap round for a text shorter than the
  // tail.
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

}  // namespace

int YqcRemoveProjectOrScene(const char* path, const char* question) {
  if (!path || !*path) return 0;
  char resolved[1024];
  if (!YquSystem::getAbsolutePath(path, resolved, nullptr)) resolved[0] = 0;
  // An unresolved path is used as given. Trailing slashes go, so "/w/a.tarvo/" passes the ending
  // test as "/w/a.tarvo", while "/" itself stays.
  std::string target = *resolved ? resolved : path;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  const char* home = getenv("HOME");
  char homeResolved[1024] = "";
  if (home) YquSystem::getAbsolutePath(home, homeResolved, nullptr);
  struct stat info;
  // lstat does not follow a link in the last place, so a target that is a symbolic link is neither
  // project nor scene.
  bool exists = lstat(target.c_str(), &info) == 0;
  bool project = exists && S_ISDIR(info.st_mode) && endsWith(target, ".tarvo");
  bool scene = exists && S_ISREG(info.st_mode) && endsWith(target, ".scene.iv");
  if (target == "/" || (*homeResolved && target == homeResolved) || (!project && !scene)) {
    YqmError::userError("Only Tarvo projects (.tarvo) and scene files (.scene.iv) can be removed: ",
                        target.c_str());
    return 0;
  }
  if (!YqmError::userYesNo(question, target.c_str())) return 0;
  if (project && !YqmProject::canRemoveProject(target.c_str(), 1)) return 0;
  if (!YquSystem::rm(target.c_str(), project ? 1 : 0)) {
    YqmError::userError("Cant remove project: ", target.c_str());
    return 0;
  }
  return 1;
}
