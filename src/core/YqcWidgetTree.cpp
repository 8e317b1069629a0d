/*
 * Walks the Xt widget tree downwards to gather widgets and upwards to test whether they are
 * managed, and reads label texts, so that a control can be picked out by what it says.
 */
#include "YqcWidgetTree.h"

#include <Xm/Label.h>

namespace {

// Adds the parent before its children, in their stored order. Popup shells are not in XmNchildren
// and so are not reached.
void collect(Widget root, std::vector<Widget>& out) {
  out.push_back(root);
  if (!XtIsComposite(root)) return;
  // This array belongs to the parent widget: it is not freed, and no child may be added or removed
  // during the walk.
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(root, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++) collect(children[i], out);
}

}  // namespace

std::vector<Widget> YqcWidgetsBelow(Widget root) {
  std::vector<Widget> all;
  if (root) collect(root, all);
  return all;
}

bool YqcShownInShell(Widget w) {
  // The shell itself is not tested, so a managed control in a dialog that is popped down still
  // counts.
  for (; w && !XtIsShell(w); w = XtParent(w))
    if (!XtIsManaged(w)) return false;
  return true;
}

std::string YqcLabelText(Widget w) {
  if (!XmIsLabel(w)) return "";
  XmString label = nullptr;
  // Motif hands out a copy of the label string, which is freed below.
  XtVaGetValues(w, XmNlabelString, &label, nullptr);
  char* text = label ? (char*)XmStringUnparse(label, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                              XmOUTPUT_ALL)
                     : nullptr;
  std::string result = text ? text : "";
  XtFree(text);
  if (label) XmStringFree(label);
  return result;
}
