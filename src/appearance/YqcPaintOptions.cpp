// The Paint Options dialog: the paint program "Paint..." starts, chosen
// from the installed ones or registered by title and program path.
#include <Xm/BulletinB.h>
#include <Xm/List.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "YqcDialogHelpers.h"
#include "YqcPaintOptions.h"
#include "YqiLayout.h"
#include "YqlPaintOptions.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

// Keeps a list, two text fields and one main button in step with the tool's set of programs. A
// choice in the list fills the fields; typing in a field enables its Ok button, which asks the
// tool whether the text is known and labels the main button Select or Create accordingly. The main
// button hands both texts to the tool, whose answer decides whether a new entry joins the list or
// the window is hidden. The shell variable is null before the first opening and after dismissal.
Widget yqiFootlampPaintCreate, yqiFootlampPaintPathOk, yqiFootlampPaintTitleOk,
    yqiFootlampPaintPath, yqiFootlampPaintTitle, yqiFootlampPaintList;

namespace {

const char* const kContext = "ImageUtilities";
Widget shell = nullptr;

// Null while there is no tool manager. The cast is unchecked, so the manager must hold a
// YqlPaintOptions under PAINT_OPTIONS.
YqlPaintOptions* tool() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  return manager ? (YqlPaintOptions*)manager->getTool(YqmToolMgr::PAINT_OPTIONS) : nullptr;
}

// The gate of the callbacks: false when help mode has taken the click or there is no tool. Once it
// is true the callers use tool() without testing it again.
bool working() { return !YqcHelpModeShown(kContext) && tool(); }

// Copies the text so that Motif's own string can be freed here; a null string becomes an empty
// one.
std::string fieldText(Widget field) {
  char* text = XmTextFieldGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

void setLabel(Widget button, const char* text) { YqcLabelSetString(button, text); }

// Needs a tool. A title or path the tool does not know leaves that field as it was. Setting a
// field also runs its value-changed callback, which enables the Ok button beside it.
void showProgram(const char* name) {
  YqlPaintOptions* t = tool();
  if (const char* title = t->getProgramTitle(name)) XmTextFieldSetString(yqiFootlampPaintTitle, (char*)title);
  if (const char* path = t->getProgramPath(name)) XmTextFieldSetString(yqiFootlampPaintPath, (char*)path);
}

}  // namespace

void YqcPaintOptionsListPrograms(const std::vector<std::string>& names) {
  if (!shell || !yqiFootlampPaintList) return;
  // These pointers lead into the strings of names, so they are good only for this call.
  std::vector<const char*> texts;
  for (const std::string& n : names) texts.push_back(n.c_str());
  YqcListItems(yqiFootlampPaintList, texts.data(), (int)texts.size(), nullptr);
}

// Builds the controls at fixed positions and returns the board unmanaged. The widgets that
// callbacks need later are stored in the file's variables; the plain labels and the separator are
// not kept.
Widget CreateyqiPaintOptions(Widget parent) {
  using namespace yqi;
  Widget board = XtVaCreateWidget("yqiPaintOptions", xmBulletinBoardWidgetClass, parent, XmNx, 625,
                                  XmNy, 145, XmNwidth, 304, XmNheight, 303, XmNresizePolicy,
                                  XmRESIZE_GROW, nullptr);
  setTitle(board, "Paint Options");
  button(board, "Info", 120, 260, 72, 33, YqcFootlampPaintInfo);
  button(board, "Close", 220, 260, 72, 33, YqcFootlampPaintDismiss);
  // Kept in a variable because its label changes between Select and Create.
  yqiFootlampPaintCreate =
      button(board, "Select", 24, 259, 72, 33, YqcFootlampPaintCreate_Select, "yqiFootlampPaintCreate");
  yqiFootlampPaintPathOk = button(board, "Ok", 240, 204, 43, 33, YqcFootlampPaintPathOk);
  yqiFootlampPaintTitleOk = button(board, "Ok", 240, 168, 43, 33, YqcFootlampPaintTitleOk);
  // Nothing has been typed yet, so there is nothing to confirm; the editing callbacks enable these
  // buttons.
  YqcSetSensitive(yqiFootlampPaintPathOk, 0);
  YqcSetSensitive(yqiFootlampPaintTitleOk, 0);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, board, XmNx, 10, XmNy, 238, XmNwidth,
                          279, XmNheight, 20, nullptr);
  label(board, "Path", 17, 208, 42, 21);
  label(board, "Name", 10, 171, 53, 23);
  yqiFootlampPaintPath = textField(board, 63, 204, 170, 32, "yqiFootlampPaintPath");
  // Pressing Enter in the field does the same as its Ok button.
  XtAddCallback(yqiFootlampPaintPath, XmNactivateCallback, YqcFootlampPaintPathOk, nullptr);
  XtAddCallback(yqiFootlampPaintPath, XmNvalueChangedCallback, YqcFootlampPaintPathEditing, nullptr);
  yqiFootlampPaintTitle = textField(board, 63, 169, 170, 32, "yqiFootlampPaintTitle");
  XtAddCallback(yqiFootlampPaintTitle, XmNactivateCallback, YqcFootlampPaintTitleOk, nullptr);
  XtAddCallback(yqiFootlampPaintTitle, XmNvalueChangedCallback, YqcFootlampPaintTitleEditing, nullptr);
  Arg args[4];
  int n = 0;
  // Browse selection keeps to one chosen item and goes with the browse callback added below.
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); n++;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;
  // The list keeps its size however long the names in it are.
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  yqiFootlampPaintList = XmCreateScrolledList(board, (char*)"yqiFootlampPaintList", args, n);
  // XmCreateScrolledList returns the list itself, and its parent is the scrolled window, so place
  // and size are set on the parent.
  XtVaSetValues(XtParent(yqiFootlampPaintList), XmNx, 55, XmNy, 31, XmNwidth, 189, XmNheight, 130,
                nullptr);
  XtAddCallback(yqiFootlampPaintList, XmNbrowseSelectionCallback, YqcPaintSelectProcess, nullptr);
  XtManageChild(yqiFootlampPaintList);
  label(board, "Paint Program (select one)", 50, 10, 193, 23);
  return board;
}

Widget YqcPaintOptionsGetDialog() { return shell; }

void YqcPaintOptions(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (YqmXt::createShell(shell, "PaintOptions", CreateyqiPaintOptions, YqcFootlampPaintDismiss, 1) &&
      tool()) {
    tool()->activate();
    YqcSetSensitive(yqiFootlampPaintPathOk, 0);
    YqcSetSensitive(yqiFootlampPaintTitleOk, 0);
    if (const YqlPaintOptions::Program* current = tool()->getCurrentProgram()) {
      XmString item = XmStringCreateLocalized((char*)current->name.c_str());
      // The list finds the item by its text, so the name must already be in it. False keeps the
      // selection callback from running, which is why showProgram is called directly.
      XmListSelectItem(yqiFootlampPaintList, item, False);
      XmStringFree(item);
      showProgram(current->name.c_str());
    }
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcPaintSelectProcess(Widget, XtPointer, XtPointer callData) {
  if (!working()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* text = nullptr;
  // The conversion allocates the text. If it fails, text stays null, the fields keep their
  // contents and XtFree has nothing to free.
  if (data && XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &text) && text)
    showProgram(text);
  XtFree(text);
  // Filling the fields has just enabled both Ok buttons through the editing callbacks, so they are
  // turned off afterwards, not before.
  YqcSetSensitive(yqiFootlampPaintPathOk, 0);
  YqcSetSensitive(yqiFootlampPaintTitleOk, 0);
}

void YqcFootlampPaintTitleEditing(Widget, XtPointer, XtPointer) {
  if (working()) YqcSetSensitive(yqiFootlampPaintTitleOk, 1);
}

void YqcFootlampPaintPathEditing(Widget, XtPointer, XtPointer) {
  if (working()) YqcSetSensitive(yqiFootlampPaintPathOk, 1);
}

void YqcFootlampPaintTitleOk(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  // Only the label changes here; nothing is registered until the main button is pressed.
  setLabel(yqiFootlampPaintCreate,
           tool()->isAProgramTitle(fieldText(yqiFootlampPaintTitle).c_str()) ? "Select" : "Create");
  YqcSetSensitive(yqiFootlampPaintTitleOk, 0);
}

void YqcFootlampPaintPathOk(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  // The label follows whichever Ok was pressed last. It does not limit the main button, which
  // sends title and path together in either case.
  setLabel(yqiFootlampPaintCreate,
           tool()->isAProgramPath(fieldText(yqiFootlampPaintPath).c_str()) ? "Select" : "Create");
  YqcSetSensitive(yqiFootlampPaintPathOk, 0);
}

void YqcFootlampPaintCreate_Select(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  // Receives the name under which the program is listed, to be used when setProgram returns 1.
  char name[1024] = "";
  std::string title = fieldText(yqiFootlampPaintTitle), path = fieldText(yqiFootlampPaintPath);
  if (tool()->setProgram(title.c_str(), path.c_str(), name) == 1) {
    XmString item = XmStringCreateLocalized(name);
    // Position 0 appends to the end of the list. The item is added unselected and then selected
    // without running the selection callback, so the fields keep what was typed.
    XmListAddItemUnselected(yqiFootlampPaintList, item, 0);
    XmListSelectItem(yqiFootlampPaintList, item, False);
    XmStringFree(item);
    setLabel(yqiFootlampPaintCreate, "Select");
  } else if (shell) {
    // Only hides the window: the shell and its widgets live on, unlike after
    // YqcFootlampPaintDismiss.
    XtUnmapWidget(shell);
  }
}

void YqcFootlampPaintInfo(Widget, XtPointer, XtPointer) {
  if (working()) tool()->programInfo(fieldText(yqiFootlampPaintTitle).c_str());
}

void YqcFootlampPaintDismiss(Widget, XtPointer clientData, XtPointer) {
  // The help context is released even when no window exists.
  if (YqmHelp* help = YQM_MAIN.help) help->unregisterContext(kContext);
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  // Marks the dialog as closed for YqcPaintOptionsListPrograms, which would otherwise fill a list
  // that is gone.
  shell = nullptr;
}

// "Paint..." of the image utilities: the current paint program on the file.
void YqcPaintFile(const char* file) {
  // Needs the tool but not the dialog; without a tool nothing is started.
  if (YqlPaintOptions* t = tool()) t->paint(file);
}
