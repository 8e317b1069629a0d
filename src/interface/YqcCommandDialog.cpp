// The command dialog: runs a command of the installation's command folder
// on a file; the command line is the file's first line, the file name is
// appended quoted for the shell.
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcFileDialogs.h"
#include "YqcProjectWindows.h"
#include "YqmError.h"
#include "YqmXt.h"
#include "YquString.h"
#include "YquSystem.h"

// Offers the .cmd files of the command folder in a list, shows the chosen command line in a text
// field and runs what that field holds. YqcCommandInit opens the window, stores the target file
// and selects an entry; YqcCommandList builds the line for that entry; YqcCommandOk runs the text
// as it stands, with the user's edits. The chosen entry is kept in a file-level buffer and
// survives closing, while the target file is cleared on closing.
Widget yqiCommandList = nullptr;
Widget yqiCommandText = nullptr;
Widget yqiCommandOk = nullptr;

namespace {

Widget shell = nullptr;
// An empty string means no target file, and then nothing is appended to the command line.
char commandFile[1024] = "";
char commandItem[1024] = "";
int firstOpening = 1;

Widget button(Widget parent, const char* text, int x, int y, XtCallbackProc callback) {
  XmString s = XmStringCreateLocalized((char*)text);
  Widget b = XtVaCreateManagedWidget(text, xmPushButtonWidgetClass, parent, XmNlabelString, s,
                                     XmNx, x, XmNy, y, XmNwidth, 59, XmNheight, 34,
                                     XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 7,
                                     nullptr);
  XmStringFree(s);
  XtAddCallback(b, XmNactivateCallback, callback, nullptr);
  return b;
}

// With VADADEVIZ unset the root counts as empty and the result is /subsystems/commands.
std::string commandFolder() {
  const char* root = getenv("VADADEVIZ");
  return std::string(root ? root : "") + "/subsystems/commands";
}

}  // namespace

Widget CreateyqiCommand(Widget parent) {
  XmString title = XmStringCreateLocalized((char*)"Command");
  Widget form = XtVaCreateWidget("yqiCommand", xmFormWidgetClass, parent, XmNresizePolicy,
                                 XmRESIZE_GROW, XmNdialogTitle, title, XmNx, 134, XmNy, 249,
                                 XmNwidth, 201, XmNheight, 341, nullptr);
  XmStringFree(title);
  button(form, "Close", 135, 299, YqcCommandCancel);
  button(form, "Clear", 73, 300, YqcCommandClear);
  yqiCommandOk = button(form, "Ok", 10, 300, YqcCommandOk);
  yqiCommandText = XtVaCreateManagedWidget("yqiCommandText", xmTextFieldWidgetClass, form, XmNx, 10,
                                           XmNy, 258, XmNwidth, 183, XmNheight, 34,
                                           XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 49,
                                           nullptr);
  XtAddCallback(yqiCommandText, XmNactivateCallback, YqcCommandText, nullptr);
  Widget scrolled = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, form,
                                            XmNx, 8, XmNy, 10, XmNwidth, 184, XmNheight, 240,
                                            nullptr);
  yqiCommandList = XtVaCreateManagedWidget("yqiCommandList", xmListWidgetClass, scrolled,
                                           XmNselectionPolicy, XmBROWSE_SELECT, nullptr);
  XtAddCallback(yqiCommandList, XmNbrowseSelectionCallback, YqcCommandList, nullptr);
  // A double click on a row, or Return in the text field, runs the command just as the Ok button
  // does.
  XtAddCallback(yqiCommandList, XmNdefaultActionCallback, YqcCommandOk, nullptr);
  // The offsets stack from the bottom edge: the buttons end at 7 + 34 = 41, the text field runs
  // from 49 to 49 + 34 = 83, and the list starts at 91, which leaves gaps of 8. Changing one
  // height means moving the offsets above it.
  XtVaSetValues(scrolled, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 8, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 9, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 91,
                nullptr);
  return form;
}

Widget YqcCommandGetDialog() { return shell; }

void YqcCommandInit(const char* file) {
  if (!YqcHelpModeRule("Command")) return;
  YqmXt::createShell(shell, "Command", CreateyqiCommand, YqcCommandCancel, 1);
  YqcListFiles(yqiCommandList, commandFolder().c_str(), ".cmd", 0, 1, nullptr);
  // The file has to be stored before an entry is selected, because YqcCommandList reads it when it
  // builds the line.
  YqcCommandInitFile(file);
  if (firstOpening) {
    firstOpening = 0;
    snprintf(commandItem, sizeof commandItem, "%s", "dirview........directory-viewer");
  }
  XmString item = XmStringCreateLocalized(commandItem);
  XmListSelectItem(yqiCommandList, item, True);
  XmStringFree(item);
  // Called without list data, this builds the line from the remembered entry, so the text field is
  // filled even when that entry is not in the list and the selection above had no effect.
  YqcCommandList(nullptr, nullptr, nullptr);
}

void YqcCommandInitFile(const char* file) {
  snprintf(commandFile, sizeof commandFile, "%s", file ? file : "");
}

void YqcCommandList(Widget, XtPointer, XtPointer callData) {
  if (callData) {
    XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
    char* s = (char*)XmStringUnparse(data->item, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr,
                                     0, XmOUTPUT_ALL);
    if (s) {
      snprintf(commandItem, sizeof commandItem, "%s", s);
      XtFree(s);
    }
  }
  char path[2048];
  snprintf(path, sizeof path, "%s/%s.cmd", commandFolder().c_str(), commandItem);
  // This placeholder stays when the .cmd file cannot be opened; an empty file gives an empty
  // command instead.
  std::string text = "{CMD}";
  FILE* file = fopen(path, "r");
  if (file) {
    char line[1024] = "";
    if (!fgets(line, sizeof line, file)) line[0] = 0;
    fclose(file);
    // Without a line break strcspn returns the full length, so the write only replaces the
    // terminator. A first line longer than 1023 characters is cut there.
    line[strcspn(line, "\n")] = 0;  // only the line break goes
    text = line;
  }
  // The file name is one word for the shell, whatever it holds.
  if (*commandFile) text += " " + YquString::quoteForShell(commandFile);
  XmTextFieldSetString(yqiCommandText, (char*)text.c_str());
}

void YqcCommandOk(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Command")) return;
  char* text = XmTextFieldGetString(yqiCommandText);
  if (!text) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  if (YquSystem::system(text, 1) != 0) YqmError::userError("Error in command: ", text);
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
  XtFree(text);
  // The command may have added or removed files, so the open file selectors are refreshed whether
  // it succeeded or not.
  YqcUpdateFileSelectors();
}

void YqcCommandText(Widget, XtPointer, XtPointer) { YqcCommandOk(nullptr, nullptr, nullptr); }

void YqcCommandClear(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Command")) XmTextFieldSetString(yqiCommandText, (char*)" ");
}

// Clears the shell pointer so that YqcCommandGetDialog reports no window, and forgets the target
// file; commandItem is kept for the next opening.
void YqcCommandCancel(Widget, XtPointer clientData, XtPointer) {
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
  YqcCommandInitFile(nullptr);
}
