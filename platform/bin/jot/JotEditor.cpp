/*
 * Builds a Motif window around one text file and handles its saving and closing. The JotEditor
 * made by jotCreate is handed to every callback as its data, and its modified flag links them: an
 * edit sets it, a successful save clears it, and closing looks at it to decide whether to ask. The
 * Close button and the window manager's close request run the same callback. Leaving the editor
 * ends the whole program through exit, so nothing here frees the editor.
 */
#include "JotEditor.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>

namespace {

void setStatus(JotEditor* editor, const std::string& message) {
  XmString text = XmStringCreateLocalized((char*)message.c_str());
  // The label keeps its own copy of the string, so it can be freed right after.
  XtVaSetValues(editor->status, XmNlabelString, text, nullptr);
  XmStringFree(text);
}

// Runs on each change of the text, even one that restores the old content, so the flag means
// "touched since the last load or save".
void changed(Widget, XtPointer data, XtPointer) {
  static_cast<JotEditor*>(data)->modified = true;
}

void saveCB(Widget, XtPointer data, XtPointer) { jotSave(static_cast<JotEditor*>(data)); }

// Serves all three buttons and tells them apart by the reason. OK saves and then exits, Help
// carries the label Discard and exits at once, and Cancel matches neither test and returns to the
// editor.
void answerCB(Widget dialog, XtPointer data, XtPointer call) {
  auto* editor = static_cast<JotEditor*>(data);
  int reason = static_cast<XmAnyCallbackStruct*>(call)->reason;
  XtUnmanageChild(dialog);
  // After a failed save the program stays open, so the text is not lost and the status line shows
  // the error.
  if (reason == XmCR_OK && !jotSave(editor)) return;
  if (reason == XmCR_OK || reason == XmCR_HELP) exit(0);
}

void closeCB(Widget, XtPointer data, XtPointer) {
  auto* editor = static_cast<JotEditor*>(data);
  if (!editor->modified) exit(0);
  // The dialog is built at the first close with unsaved changes and then reused. It keeps the path
  // and the editor of that call, so it serves one editor per program.
  static Widget question = nullptr;
  if (!question) {
    question = XmCreateQuestionDialog(editor->shell, (char*)"unsaved", nullptr, 0);
    std::string text = "Save the changes to " + editor->path + "?";
    XmString message = XmStringCreateLocalized((char*)text.c_str());
    XmString save = XmStringCreateLocalized((char*)"Save");
    XmString discard = XmStringCreateLocalized((char*)"Discard");
    XmString cancel = XmStringCreateLocalized((char*)"Cancel");
    XtVaSetValues(question, XmNmessageString, message, XmNokLabelString, save,
                  XmNhelpLabelString, discard, XmNcancelLabelString, cancel, nullptr);
    for (XmString s : {message, save, discard, cancel}) XmStringFree(s);
    for (const char* reason : {XmNokCallback, XmNhelpCallback, XmNcancelCallback})
      XtAddCallback(question, reason, answerCB, editor);
  }
  XtManageChild(question);
}

}  // namespace

JotEditor* jotCreate(Widget shell, const char* path) {
  auto* editor = new JotEditor;
  editor->path = path;
  editor->shell = shell;
  std::string title = "jot: " + editor->path;
  // By default Motif would destroy the shell on a close request. Doing nothing leaves the decision
  // to closeCB, which may still ask or be cancelled.
  XtVaSetValues(shell, XmNtitle, title.c_str(), XmNiconName, "jot", XmNdeleteResponse,
                XmDO_NOTHING, nullptr);
  Atom deleteWindow = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(shell, deleteWindow, closeCB, editor);

  Widget form = XtVaCreateManagedWidget("jot", xmFormWidgetClass, shell, nullptr);
  editor->save = XtVaCreateManagedWidget("Save", xmPushButtonWidgetClass, form,
                                         XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                         XmATTACH_FORM, nullptr);
  editor->close = XtVaCreateManagedWidget("Close", xmPushButtonWidgetClass, form,
                                          XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                          XmATTACH_WIDGET, XmNleftWidget, editor->save, nullptr);
  editor->status = XtVaCreateManagedWidget(
      "status", xmLabelWidgetClass, form, XmNalignment, XmALIGNMENT_BEGINNING,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Arg args[] = {{(char*)XmNeditMode, XmMULTI_LINE_EDIT}, {(char*)XmNrows, 30},
                {(char*)XmNcolumns, 80}};
  editor->text = XmCreateScrolledText(form, (char*)"text", args, XtNumber(args));
  // The text widget sits inside a scrolled window, and that parent is the form's child, so the
  // attachments must be set there.
  XtVaSetValues(XtParent(editor->text), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                editor->save, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                editor->status, nullptr);
  XtManageChild(editor->text);

  std::ifstream in(editor->path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  XmTextSetString(editor->text, (char*)content.str().c_str());
  // The stream is bad only when the file could not be opened. An empty file sets the failure on
  // the string stream instead and is not reported as new.
  setStatus(editor, in ? "" : "New file");
  editor->modified = false;

  // Added only after the text is loaded, because setting the text also calls this callback and
  // would mark an untouched file as changed.
  XtAddCallback(editor->text, XmNvalueChangedCallback, changed, editor);
  XtAddCallback(editor->save, XmNactivateCallback, saveCB, editor);
  XtAddCallback(editor->close, XmNactivateCallback, closeCB, editor);
  return editor;
}

bool jotSave(JotEditor* editor) {
  char* text = XmTextGetString(editor->text);
  // Opening for writing creates a missing file but not a missing folder, which makes the save
  // fail.
  FILE* file = fopen(editor->path.c_str(), "w");
  bool saved = file && fputs(text, file) >= 0;
  // Text may still be buffered until the file is closed, so a full disk can show up only here.
  if (file && fclose(file) != 0) saved = false;
  XtFree(text);
  if (!saved) {
    // The modified flag stays as it is on this path, so closing still asks about the changes.
    setStatus(editor, "Could not write " + editor->path + ": " + strerror(errno));
    return false;
  }
  editor->modified = false;
  setStatus(editor, "Saved " + editor->path);
  return true;
}
