// The Edit menu's Undo and Redo: the commands that replay the last step of a
// list, and the refresh that relabels the entries after the lists change.
#include <Xm/Xm.h>

#include <cstdio>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcPotter.h"
#include "YqiTitleBar.h"
#include "YqmXt.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"

namespace {

// Relabels one entry from the last step of its list; usable only when that
// step has a label.
void relabel(Widget entry, Widget icon, const char* word, int list) {
  YqtUndoData* step = YqtUndo::getData(list, -1);
  int usable = step && step->label;
  char text[1024];
  if (usable)
    snprintf(text, sizeof text, "%s %s", word, step->label);
  else
    snprintf(text, sizeof text, "%s", word);
  if (entry) {
    XmString label = XmStringCreateLocalized(text);
    XtVaSetValues(entry, XmNlabelString, label, nullptr);
    XmStringFree(label);
    XtSetSensitive(entry, usable);
  }
  if (icon) XtSetSensitive(icon, usable);
}

}  // namespace

void YqcSetUndo() {
  relabel(yqiEditUndo, yqiIconUndo, "Undo", 1);
  relabel(yqiEditRedo, yqiIconRedo, "Redo", 0);
  // The Potter window's own Undo button follows the undo list too.
  YqtUndoData* last = YqtUndo::getData(1, -1);
  YqcPotterSetUndo(last && last->label ? 1 : 0);
}

void YqcUndo(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Undo")) return;
  int list = w && (w == yqiEditRedo || w == yqiIconRedo) ? 0 : 1;
  YqmXt::setCursor(YqmXt::BUSY, w);
  YqtUndo::undo(list);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}
