// xconfirm: a question box. Shows the text lines (-t) under the header
// (-header) with one button per -b or -B label (-B marks the default) and
// prints the label of the chosen button on standard output. Closing the box
// without a choice prints nothing and ends with status 1.
//
//   xconfirm [-useslider] [-icon name] [-header text] -t line... -b label... -B label
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

void choose(Widget, XtPointer label, XtPointer) {
  printf("%s\n", static_cast<const char*>(label));
  fflush(stdout);
  exit(0);
}

void closed(Widget, XtPointer, XtPointer) { exit(1); }

void usage() {
  fprintf(stderr,
          "usage: xconfirm [-useslider] [-icon name] [-header text] [-t line]... "
          "[-b label]... [-B label]\n");
  exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: xconfirm [-useslider] [-icon name] [-header text] [-t line]... "
           "[-b label]... [-B label]\n"
           "Shows the lines with the buttons and prints the label of the one pressed.\n");
    return fflush(stdout) == 0 ? 0 : 1;
  }
  // Our options first: Xt would take "-icon" for its "-iconic".
  std::string header = "Confirm", text;
  std::vector<const char*> buttons;
  std::vector<char*> rest = {argv[0]};
  int defaultButton = -1;
  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    bool ours = option == "-useslider" || option == "-icon" || option == "-header" ||
                option == "-t" || option == "-b" || option == "-B";
    if (!ours) {
      rest.push_back(argv[i]);
      continue;
    }
    if (option == "-useslider") continue;
    if (i + 1 >= argc) usage();
    const char* value = argv[++i];
    if (option == "-header") {
      header = value;
    } else if (option == "-t") {
      text += (text.empty() ? "" : "\n") + std::string(value);
    } else if (option == "-b" || option == "-B") {
      if (option == "-B") defaultButton = int(buttons.size());
      buttons.push_back(value);
    }
  }
  if (buttons.empty()) buttons.push_back("Continue");

  XtSetLanguageProc(nullptr, nullptr, nullptr);
  XtAppContext app;
  int restCount = int(rest.size());
  rest.push_back(nullptr);
  Widget shell = XtVaOpenApplication(&app, "Xconfirm", nullptr, 0, &restCount, rest.data(), nullptr,
                                     applicationShellWidgetClass, nullptr);
  if (restCount > 1) usage();

  XtVaSetValues(shell, XmNtitle, header.c_str(), XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom deleteWindow = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(shell, deleteWindow, closed, nullptr);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, XmNmarginWidth, 12,
                                        XmNmarginHeight, 12, nullptr);
  XmString label = XmStringGenerate((XtPointer)text.c_str(), nullptr, XmCHARSET_TEXT, nullptr);
  Widget message = XtVaCreateManagedWidget(
      "message", xmLabelWidgetClass, form, XmNlabelString, label, XmNalignment,
      XmALIGNMENT_BEGINNING, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(label);
  Widget row = XtVaCreateManagedWidget(
      "buttons", xmRowColumnWidgetClass, form, XmNorientation, XmHORIZONTAL, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, message, XmNtopOffset, 12, XmNleftAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, nullptr);
  for (size_t i = 0; i < buttons.size(); i++) {
    Widget button = XtVaCreateManagedWidget(buttons[i], xmPushButtonWidgetClass, row, nullptr);
    XtAddCallback(button, XmNactivateCallback, choose, (XtPointer)buttons[i]);
    if (int(i) == defaultButton) {
      // Return chooses the default button: it starts with the focus.
      XtVaSetValues(form, XmNdefaultButton, button, XmNinitialFocus, row, nullptr);
      XtVaSetValues(row, XmNinitialFocus, button, nullptr);
    }
  }
  XtRealizeWidget(shell);
  XtAppMainLoop(app);
  return 1;
}
