// The notes dialog ("Project Notes"): the free text notes of the project,
// written back whenever the dialog closes and the project is saved.
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcFileDialogs.h"
#include "YqcProjectWindows.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"

// Shows the project's notes in an editor and moves the text both ways: YqcNotesDisplay reads it
// from the project and YqcNotesSave hands it back. The shell pointer tells whether the window
// exists, and both transfers return early without it or without a project, because yqiNotesText is
// not cleared on closing. Saving comes before each reload and before the window is destroyed, so
// typed text is not lost.
Widget yqiNotesText = nullptr;

namespace {

Widget shell = nullptr;

YqmProject* currentProject() {
  return YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
}

}  // namespace

Widget CreateyqiNotes(Widget parent) {
  XmString title = XmStringCreateLocalized((char*)"Project Notes");
  Widget form = XtVaCreateWidget("yqiNotes", xmFormWidgetClass, parent, XmNresizePolicy,
                                 XmRESIZE_GROW, XmNdialogTitle, title, XmNx, 111, XmNy, 114,
                                 XmNwidth, 643, XmNheight, 388, nullptr);
  XmStringFree(title);
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); n++;
  XtSetArg(args[n], XmNeditable, True); n++;
  yqiNotesText = XmCreateScrolledText(form, (char*)"yqiNotesText", args, n);
  XtManageChild(yqiNotesText);
  // XmCreateScrolledText returns the text widget, but the form's direct child is its scrolled
  // window, so the attachments go on the parent. The bottom offset of 41 is the button's 34 height
  // plus its own offset of 7.
  XtVaSetValues(XtParent(yqiNotesText), XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 41, nullptr);
  XmString close = XmStringCreateLocalized((char*)"Close");
  Widget button = XtVaCreateManagedWidget("close", xmPushButtonWidgetClass, form, XmNlabelString,
                                          close, XmNx, 270, XmNy, 347, XmNwidth, 88, XmNheight, 34,
                                          XmNrecomputeSize, False, XmNbottomAttachment,
                                          XmATTACH_FORM, XmNbottomOffset, 7, XmNleftAttachment,
                                          XmATTACH_FORM, XmNleftOffset, 270, nullptr);
  XmStringFree(close);
  XtAddCallback(button, XmNactivateCallback, YqcNotesCancel, nullptr);
  return form;
}

Widget YqcNotesGetDialog() { return shell; }

void YqcNotesInit() {
  if (!YqcHelpModeRule("Notes")) return;
  // If the window is already open, its edits must reach the project before YqcNotesDisplay
  // overwrites the text. On a first opening shell is null and this does nothing.
  YqcNotesSave();
  if (YqmXt::createShell(shell, "ProjectNotes", CreateyqiNotes, YqcNotesCancel, 1)) YqcNotesDisplay();
}

// A notes file that cannot be written is reported; the text stays in the
// window.
void YqcNotesSave() {
  YqmProject* project = currentProject();
  if (!shell || !project) return;
  char* text = XmTextGetString(yqiNotesText);
  if (!project->setNotes(text ? text : "")) YqmError::userError("Could not write the project notes");
  if (text) XtFree(text);
}

void YqcNotesDisplay() {
  YqmProject* project = currentProject();
  if (!shell || !project) return;
  char* notes = project->getNotes();
  XmTextSetString(yqiNotesText, notes ? notes : (char*)"");
  XmTextSetInsertionPosition(yqiNotesText, XmTextGetLastPosition(yqiNotesText));
  // The caller owns the string from getNotes and releases it with XtFree.
  if (notes) XtFree(notes);
}

void YqcNotesCancel(Widget, XtPointer clientData, XtPointer) {
  if (shell) {
    // Saving reads the text widget, so it has to come before destroyShell.
    YqcNotesSave();
    YqmXt::destroyShell(shell, clientData, 1);
    shell = nullptr;
  }
  YqcHelpClosed("Notes");
}
