// Message boxes: a test sink, a file of boxes, a modal Motif box, or the error
// stream when there is no display.
#include <Xm/MessageB.h>
#include <Xm/Xm.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "win32/tvwin.h"

namespace {

// When set, it takes each box ahead of the file, Motif and error stream.
tvwin::MessageSink sink;

bool isAbortRetryIgnore(UINT type) { return (type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE; }

// The answer of a box nobody can click: OK, or Ignore (the caller goes on).
int unattendedAnswer(UINT type) { return isAbortRetryIgnore(type) ? IDIGNORE : IDOK; }

// Writes a line break as a backslash and an "n", so that a message's own line breaks do not split
// its record in the file.
std::string oneLine(const std::string& text) {
  std::string line;
  for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

// An answer of 0 means no button was pressed yet and keeps the loop in motifBox running; the
// button codes are all nonzero.
struct BoxState {
  bool abortRetryIgnore = false;
  int answer = 0;
};

// Translates Motif's reason into a button code: for Abort/Retry/Ignore, the OK button yields 3,
// Cancel 4 and Help 5.
void answered(Widget, XtPointer data, XtPointer call) {
  auto* state = static_cast<BoxState*>(data);
  auto* reason = static_cast<XmAnyCallbackStruct*>(call);
  int answer = state->abortRetryIgnore ? IDABORT : IDOK;
  if (reason->reason == XmCR_CANCEL) answer = IDRETRY;
  if (reason->reason == XmCR_HELP) answer = IDIGNORE;
  state->answer = answer;
}

void xmSet(Widget box, const char* resource, const char* text) {
  XmString string = XmStringCreateLocalized(const_cast<char*>(text));
  XtVaSetValues(box, resource, string, nullptr);
  // The widget keeps its own copy of the string, so this one is released here.
  XmStringFree(string);
}

int motifBox(const char* text, const char* caption, UINT type) {
  Widget top = tvwin::topShell();
  Arg args[2];
  XtSetArg(args[0], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
  // Closing the box from the window manager does nothing; otherwise it could vanish without an
  // answer and leave the loop waiting.
  XtSetArg(args[1], XmNdeleteResponse, XmDO_NOTHING);
  // The icon is compared as a whole field because the warning value 0x30 also contains the error
  // bit 0x10.
  bool warning = (type & 0xF0u) == MB_ICONWARNING;
  Widget box = warning ? XmCreateWarningDialog(top, const_cast<char*>("messageBox"), args, 2)
                       : (type & 0xF0u) == MB_ICONERROR
                             ? XmCreateErrorDialog(top, const_cast<char*>("messageBox"), args, 2)
                             : XmCreateMessageDialog(top, const_cast<char*>("messageBox"), args, 2);
  XtVaSetValues(XtParent(box), XmNtitle, caption, nullptr);
  xmSet(box, XmNmessageString, text);
  // The callbacks hold the address of this local, so the function must not return before an answer
  // arrives.
  BoxState state;
  state.abortRetryIgnore = isAbortRetryIgnore(type);
  XtAddCallback(box, XmNokCallback, answered, &state);
  if (isAbortRetryIgnore(type)) {
    xmSet(box, XmNokLabelString, "Abort");
    xmSet(box, XmNcancelLabelString, "Retry");
    xmSet(box, XmNhelpLabelString, "Ignore");
    XtAddCallback(box, XmNcancelCallback, answered, &state);
    XtAddCallback(box, XmNhelpCallback, answered, &state);
  } else {
    XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  }
  XtManageChild(box);
  // This nested loop dispatches everything, so timers go on running and their procedures can be
  // entered while the caller waits.
  XtAppContext app = tvwin::appContext();
  while (!state.answer) XtAppProcessEvent(app, XtIMAll);
  // The parent is the dialog shell made along with the box; destroying it removes both.
  XtDestroyWidget(XtParent(box));
  return state.answer;
}

}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string message = text ? text : "";
  std::string title = caption ? caption : "Error";
  if (sink) return sink(message, title, type);
  const char* file = getenv("TV_WIN32_MESSAGES");
  if (file && *file) {
    if (FILE* out = fopen(file, "a")) {
      fprintf(out, "%s\t%#x\t%s\n", title.c_str(), type, oneLine(message).c_str());
      fclose(out);
    }
    return unattendedAnswer(type);
  }
  // Before the top shell is realized there is nothing to attach a box to, so early messages go to
  // the error stream.
  if (tvwin::appContext() && tvwin::topShell() && XtIsRealized(tvwin::topShell()))
    return motifBox(message.c_str(), title.c_str(), type);
  fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  return unattendedAnswer(type);
}

namespace tvwin {
// An empty function switches the sink off again.
void setMessageSink(MessageSink newSink) { sink = std::move(newSink); }
}
