// The layouts of the Object List window and its rename dialog.
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcObjectList.h"
#include "YqiLayout.h"

// Filled by the two Create functions below; each is null until its dialog has been built.
Widget yqiObjectListSearchForOk, yqiObjectListSearchText, yqiObjectListChronological,
    yqiObjectListAlphabetical, yqiObjectListDisplayHidden, yqiObjectListCaseSensitive,
    yqiObjectListMatchPattern, yqiObjectListSelectParent, yqiObjectListRemove,
    yqiObjectListRename, yqiObjectSelectionBox, yqiObjectNewName, yqiObjectOldNameLabel;

namespace {

// The caller frees the result with XmStringFree.
XmString text(const char* t) { return XmStringGenerate((XtPointer)t, nullptr, XmCHARSET_TEXT, nullptr); }

// Puts a title into a menu bar, or into a pulldown when the menu is a submenu. The menu must exist
// already, and the label serves as the widget's name as well.
Widget cascade(Widget bar, const char* label, char mnemonic, Widget menu) {
  XmString s = text(label);
  // For Latin letters the KeySym equals the character code, so the cast is enough. A mnemonic of 0
  // becomes NoSymbol, which means none.
  Widget c = XtVaCreateManagedWidget(label, xmCascadeButtonWidgetClass, bar, XmNlabelString, s,
                                     XmNsubMenuId, menu, XmNmnemonic, (KeySym)mnemonic, nullptr);
  XmStringFree(s);
  return c;
}

// A yqi::entry with a mnemonic added; 0 leaves it without one.
Widget menuEntry(Widget menu, const char* label, char mnemonic, XtCallbackProc cb,
                 const char* name = nullptr) {
  Widget e = yqi::entry(menu, label, cb, name);
  if (mnemonic) XtVaSetValues(e, XmNmnemonic, (KeySym)mnemonic, nullptr);
  return e;
}

// The radio flag changes only the shape of the indicator. That one item excludes the others comes
// from XmNradioBehavior on the menu, so a radio group needs both.
Widget menuToggle(Widget menu, const char* name, const char* label, char mnemonic, bool on,
                  bool radio, XtCallbackProc cb) {
  XmString s = text(label);
  Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, menu, XmNlabelString, s,
                                     XmNset, on ? XmSET : XmUNSET, XmNindicatorType,
                                     radio ? XmONE_OF_MANY : XmN_OF_MANY, nullptr);
  XmStringFree(s);
  if (mnemonic) XtVaSetValues(t, XmNmnemonic, (KeySym)mnemonic, nullptr);
  // Added after the initial state is set, so building the menu calls no handler.
  XtAddCallback(t, XmNvalueChangedCallback, cb, nullptr);
  return t;
}

// Ties sides of w to the form at the given offsets. A negative offset leaves that side as it is,
// so a later call can attach it to another widget.
void attach(Widget w, int top, int bottom, int left, int right) {
  if (top >= 0) XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, top, nullptr);
  if (bottom >= 0)
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, bottom, nullptr);
  if (left >= 0) XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, nullptr);
  if (right >= 0)
    XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, right, nullptr);
}

// Attaches only the top; the sides are set separately with attach().
void below(Widget w, Widget above, int offset) {
  XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset,
                nullptr);
}

}  // namespace

// Builds the window in three parts: the widgets of the search row, the menus, and the scrolled
// list. The attachments come last, because the search row hangs from the list window, which is
// created after it. The form is returned unmanaged.
Widget CreateyqiObjectSelector(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiObjectSelector", xmFormWidgetClass, parent, XmNx, 198, XmNy,
                                 92, XmNwidth, 366, XmNheight, 598, XmNresizePolicy,
                                 XmRESIZE_GROW, XmNautoUnmanage, False, nullptr);
  setTitle(form, "Object List");
  Widget separator = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 8,
                                             XmNy, 540, XmNwidth, 353, XmNheight, 15, nullptr);
  yqiObjectListSearchForOk = button(form, "Ok", 309, 505, 41, 32, YqcObjectListSearchFor,
                                    "yqiObjectListSearchForOk");
  Widget searchLabel = label(form, "Search for", 8, 508, 82, 26);
  yqiObjectListSearchText = textField(form, 92, 504, 213, 36, "yqiObjectListSearchText");
  // Enter in the field starts the same search as the Ok button.
  XtAddCallback(yqiObjectListSearchText, XmNactivateCallback, YqcObjectListSearchFor, nullptr);
  XtAddCallback(yqiObjectListSearchText, XmNvalueChangedCallback, YqcObjectListSearchForChanged,
                nullptr);

  Widget bar = XmCreateMenuBar(form, (char*)"menuBar", nullptr, 0);
  XtVaSetValues(bar, XmNx, 1, XmNy, 2, XmNwidth, 370, XmNheight, 26, nullptr);
  attach(bar, 2, -1, 1, -5);
  XtManageChild(bar);
  // Each submenu is built as a child of listMenu and then joined to it by a cascade button.
  // Entries appear in the order they are created, so moving a cascade call moves its item in the
  // menu.
  Widget listMenu = XmCreatePulldownMenu(bar, (char*)"listMenu", nullptr, 0);
  Widget arrange = XmCreatePulldownMenu(listMenu, (char*)"arrangeMenu", nullptr, 0);
  // Makes Chronological and Alphabetical exclude each other. Exactly one of them has to start
  // switched on, here Chronological.
  XtVaSetValues(arrange, XmNradioBehavior, True, nullptr);
  yqiObjectListChronological = menuToggle(arrange, "yqiObjectListChronological", "Chronological",
                                          'C', true, true, YqcObjectListChronological);
  yqiObjectListAlphabetical = menuToggle(arrange, "yqiObjectListAlphabetical", "Alphabetical", 'A',
                                         false, true, YqcObjectListAlphabetical);
  cascade(listMenu, "Arrange", 'A', arrange);
  Widget display = XmCreatePulldownMenu(listMenu, (char*)"displayMenu", nullptr, 0);
  menuEntry(display, "All children", 'A', YqcObjectListDisplayAllChildren, "allChildren");
  menuEntry(display, "No children", 'N', YqcObjectListDisplayNoChildren, "noChildren");
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, display, nullptr);
  // An independent switch that starts on. The handlers' own state has to agree with the initial
  // states given here, as no callback reports them.
  yqiObjectListDisplayHidden = menuToggle(display, "yqiObjectListDisplayHidden", "Hidden Objects",
                                          'H', true, false, YqcObjectListDisplayHidden);
  cascade(listMenu, "Display", 'D', display);
  Widget search = XmCreatePulldownMenu(listMenu, (char*)"searchMenu", nullptr, 0);
  yqiObjectListCaseSensitive = menuToggle(search, "yqiObjectListCaseSensitive", "Case sensitive",
                                          0, false, false, YqcObjectListCaseSensitive);
  yqiObjectListMatchPattern = menuToggle(search, "yqiObjectListMatchPattern", "Match pattern", 0,
                                         true, false, YqcObjectListMatchPattern);
  cascade(listMenu, "Search ", 0, search);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, listMenu, nullptr);
  yqiObjectListSelectParent = menuEntry(listMenu, "Select Parent", 'P', YqcObjectListSelectParent,
                                        "yqiObjectListSelectParent");
  cascade(bar, "List", 'L', listMenu);
  Widget objectMenu = XmCreatePulldownMenu(bar, (char*)"objectMenu", nullptr, 0);
  yqiObjectListRemove = menuEntry(objectMenu, "Remove", 'R', YqcObjectRemove, "yqiObjectListRemove");
  yqiObjectListRename =
      menuEntry(objectMenu, "Rename...", 'n', YqcObjectRename, "yqiObjectListRename");
  cascade(bar, "Object", 'O', objectMenu);

  Widget close = button(form, "Close", 136, 556, 86, 35, YqcCancelObjectSelector, "close");

  Widget window = XtVaCreateManagedWidget(
      "listWindow", xmScrolledWindowWidgetClass, form, XmNx, 22, XmNy, 40, XmNwidth, 324,
      XmNheight, 454, XmNscrollingPolicy, XmAPPLICATION_DEFINED, nullptr);
  // Tied on all four sides, so the list takes up every change in the window's size. At the initial
  // 366 by 598 it is 366 - 22 - 20 = 324 wide and 598 - 40 - 104 = 454 high.
  attach(window, 40, 104, 22, 20);
  // One sample item to start with. The list copies its items, so the string can be freed right
  // after creation.
  XmString sample = text("o Potter001");
  yqiObjectSelectionBox = XtVaCreateManagedWidget(
      "yqiObjectSelectionBox", xmListWidgetClass, window, XmNwidth, 324, XmNselectionPolicy,
      XmMULTIPLE_SELECT, XmNvisibleItemCount, 25, XmNlistSizePolicy, XmCONSTANT,
      XmNscrollBarDisplayPolicy, XmSTATIC, XmNautomaticSelection, False, XmNhighlightOnEnter,
      False, XmNitems, &sample, XmNitemCount, 1, nullptr);
  XmStringFree(sample);
  // A list calls this on its Help action, not on a plain click, so the shift-select handler is
  // reached through that action.
  XtAddCallback(yqiObjectSelectionBox, XmNhelpCallback, YqcObjectListShiftSelect, nullptr);
  // This is the callback that goes with XmMULTIPLE_SELECT, where a click toggles one item and
  // leaves the others. Another selection policy would call a different list and leave this handler
  // silent.
  XtAddCallback(yqiObjectSelectionBox, XmNmultipleSelectionCallback, YqcObjectListSelect, nullptr);
  // Runs on a double click or on Enter in the list.
  XtAddCallback(yqiObjectSelectionBox, XmNdefaultActionCallback, YqcObjectListDefaultAction,
                nullptr);

  // The search row below the list, the separator below it, Close at the
  // bottom.
  below(yqiObjectListSearchText, window, 10);
  // Attached left and right, so the field stretches with the window: 366 - 92 - 61 = 213 wide at
  // first.
  attach(yqiObjectListSearchText, -1, -1, 92, 61);
  below(searchLabel, window, 14);
  attach(searchLabel, -1, -1, 8, -1);
  below(yqiObjectListSearchForOk, window, 11);
  // Follows the right edge of the field, 305 + 4 = 309 at first, and so moves along when the field
  // stretches.
  XtVaSetValues(yqiObjectListSearchForOk, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                yqiObjectListSearchText, XmNleftOffset, 4, XmNbottomAttachment, XmATTACH_FORM,
                XmNbottomOffset, 61, nullptr);
  below(separator, yqiObjectListSearchText, 0);
  attach(separator, -1, -1, 8, 5);
  // Measured from the separator's top edge, not its bottom: 540 + 16 = 556.
  XtVaSetValues(close, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, separator,
                XmNtopOffset, 16, nullptr);
  // 230 is the distance from the button's left edge to the form's right edge, 366 - 136. Less its
  // width of 86 this gives the right offset 144, so Close keeps its distance from the right side.
  attach(close, -1, -1, -1, 230 - 86);
  return form;
}

// Builds the rename dialog, with the old name as a label and the new one in a text field, and
// returns the form unmanaged.
Widget CreateyqiObjectRename(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiObjectRename", xmFormWidgetClass, parent, XmNx, 267, XmNy, 213,
                                 XmNwidth, 276, XmNheight, 150, XmNresizePolicy, XmRESIZE_GROW,
                                 XmNautoUnmanage, False, nullptr);
  setTitle(form, "Object Rename");
  Widget separator = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 5,
                                             XmNy, 85, XmNwidth, 265, XmNheight, 20, nullptr);
  attach(separator, 85, -1, 5, 6);
  Widget cancel = button(form, "Cancel", 148, 107, 80, 32, YqcCancelObjectRename, "cancel");
  // Tied to the right side while Ok is tied to the left, so a wider dialog only opens the gap
  // between them.
  attach(cancel, 107, -1, -1, 48);
  Widget ok = button(form, "Ok", 43, 107, 80, 32, YqcObjectRenameAccept, "ok");
  attach(ok, 107, -1, 43, -1);
  yqiObjectNewName = textField(form, 101, 46, 163, 35, "yqiObjectNewName");
  attach(yqiObjectNewName, 46, -1, 101, 12);
  // Enter accepts the new name just as Ok does.
  XtAddCallback(yqiObjectNewName, XmNactivateCallback, YqcObjectRenameAccept, nullptr);
  label(form, "New Name", 10, 47, 78, 30);
  yqiObjectOldNameLabel = label(form, "objName", 99, 12, 164, 29, XmALIGNMENT_BEGINNING);
  // Tied on both sides, so a wider dialog gives a long name more room; at first it is 276 - 99 -
  // 13 = 164 wide.
  XtVaSetValues(yqiObjectOldNameLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 99,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 13, nullptr);
  label(form, "Old Name", 14, 17, 70, 20);
  return form;
}
