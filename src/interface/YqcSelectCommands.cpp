// The Edit menu's selection, hiding and clipboard entries, the Hide icon and
// the Scene menu's VR Browser.
#include <Xm/Xm.h>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcProjectWindows.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqxClipboard.h"
#include "YqxViewer.h"

namespace {

// Carries the selection, hiding and clipboard commands from their Xt callbacks to the project
// manager or the clipboard, both reached through the application record YQM_MAIN. Commands first
// ask the help-mode rule under a context name and stop when it refuses. busyAction holds the
// shared sequence of check, busy cursor, action, optional list refill and normal cursor, and the
// callbacks supply the action as a lambda.
YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// Runs the action under the busy cursor of the command's widget, after the
// help-mode rule; with `refill` the object list follows.
template <typename Action>
void busyAction(Widget w, const char* context, bool refill, Action action) {
  // The rule is asked first, so it still runs when there is no manager; the early return comes
  // before any cursor change.
  if (!YqcHelpModeRule(context) || !manager()) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  action(manager());
  // The refill comes after the action, so the list is rebuilt from the new state while the cursor
  // is still busy.
  if (refill) yqcObjectListNames(0);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

}  // namespace

void YqcSelectParent(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("SelectParent") && manager()) manager()->selectParent();
}

void YqcSelectAll(Widget w, XtPointer, XtPointer) {
  busyAction(w, "SelectAll", false, [](YqmProjectMgr* m) { m->selectAll(); });
}

void YqcDeselectAll(Widget w, XtPointer, XtPointer) {
  busyAction(w, "DeselectAll", false, [](YqmProjectMgr* m) { m->deselectAll(); });
}

void YqcHideThisObject(Widget w, XtPointer, XtPointer) {
  busyAction(w, "Hide", true, [](YqmProjectMgr* m) { m->hide(1); });
}

void YqcHideEverythingElse(Widget w, XtPointer, XtPointer) {
  busyAction(w, "Hide", true, [](YqmProjectMgr* m) { m->hide(0); });
}

void YqcIconHideShow(Widget w, XtPointer, XtPointer) {
  busyAction(w, "Hide", false, [](YqmProjectMgr* m) { m->hide(0); });
}

void YqcShow(Widget w, XtPointer, XtPointer) {
  busyAction(w, "Show", true, [](YqmProjectMgr* m) { m->show(); });
}

// Passes nulls on, so the widget and data of this callback do not reach the preview command.
void YqcTitleVRBrowser(Widget, XtPointer, XtPointer) { YqcPreviewVRML(nullptr, nullptr, nullptr); }

void YqcShowClipboard(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("ShowClipboard") || !YQM_MAIN.clipboard) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  YQM_MAIN.clipboard->show();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

Widget YqcClipboardGetDialog() {
  // Null when there is no clipboard or it has no viewer, so callers must test the result.
  YqxViewer* viewer = YQM_MAIN.clipboard ? YQM_MAIN.clipboard->getViewer() : nullptr;
  return viewer ? viewer->getShellWidget() : nullptr;
}
