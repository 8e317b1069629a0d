// The layout of the Face Builder window and its Polygon Reduction panel.
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include "YqcDialogHelpers.h"
#include "YqcFaceBuilder.h"
#include "YqiFonts.h"
#include "YqiLayout.h"

// Builds two widget trees with fixed pixel positions: the Face Builder form and, as a popup below
// it, the Polygon Reduction panel. CreateyqiFaceBuilder makes the form, fills it from top to
// bottom, then calls buildReduction with the form as owner. The widgets that other code may need
// are stored in these globals, and user actions go straight to the Yqc callbacks given here. Both
// top containers are created unmanaged, so nothing shows until they are managed.
Widget yqiFaceBuilder, yqiFacesObjectName, yqiFaceBuilderTriLabel, yqiFacesEdit, yqiFacesIdle, yqiFacesEdges,
    yqiFacesSelBox, yqiFaceBuilderLabel, yqiFacesFlip, yqiFacesDelete, yqiFacesFiner, yqiFacesDetach,
    yqiFacesReduce, yqiFacesNew;
Widget yqiFacesReductionShell, yqiFacesReduction, yqiFacesReduceDelete, yqiFacesReduceSelected,
    yqiFacesPreserveSelected, yqiFacesReduceAll, yqiFacesReduceThres, yqiFacesReduceThresText,
    yqiFacesPreserveEdges, yqiReduceCrease, yqiReduceStart, yqiReduceClose;

namespace {

// An X font name: Helvetica, medium weight, upright, 14 point (the 140 is in tenths) at 75 dpi,
// with the other fields left open.
const char* kButtonFont = "-*-helvetica-medium-r-*-*-*-140-75-75-*-*-iso8859-1";

// Starts at 5 and is 215 wide, which leaves 5 pixels free on the right of the 225 pixel form.
void separator(Widget parent, int y) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, 5, XmNy, y, XmNwidth, 215,
                          XmNheight, 8, nullptr);
}

Widget pushButton(Widget parent, const char* text, int x, int y, int w, XtCallbackProc cb, const char* name,
                  char mnemonic = 0) {
  Widget b = yqi::button(parent, text, x, y, w, 30, cb, name);
  YqiSetFont(b, kButtonFont);
  // The cast gives the variable argument list a value of KeySym width; a plain char would be
  // passed as an int. The default of 0 means no mnemonic.
  if (mnemonic) XtVaSetValues(b, XmNmnemonic, (KeySym)mnemonic, nullptr);
  return b;
}

void buildReduction(Widget owner) {
  using namespace yqi;
  // As a popup child the shell takes no room in the owner's layout and is destroyed together with
  // it.
  yqiFacesReductionShell = XtVaCreatePopupShell("yqiFacesReductionShell", xmDialogShellWidgetClass, owner,
                                                XmNtitle, "Polygon Reduction", nullptr);
  // With XmNautoUnmanage off, pressing a button does not take the panel down by itself; closing is
  // left to the callbacks. Managing this board later is what pops up its dialog shell.
  yqiFacesReduction = XtVaCreateWidget("yqiFacesReduction", xmBulletinBoardWidgetClass, yqiFacesReductionShell,
                                       XmNwidth, 225, XmNheight, 297, XmNautoUnmanage, False, XmNresizePolicy,
                                       XmRESIZE_NONE, nullptr);
  setTitle(yqiFacesReduction, "Polygon Reduction");
  // The radio box fits its frame with a 3 pixel border: 3 + 199 + 3 = 205 across and 3 + 106 + 3 =
  // 112 down. The four toggles of height 24 need 96 of the 106. They share one callback, which has
  // to tell them apart by widget.
  Widget radio = radioBox(frame(yqiFacesReduction, 10, 10, 205, 112), 3, 3, 199, 106);
  yqiFacesReduceDelete = toggle(radio, "Delete Selected", 180, 24, YqcFacesReduceType, "yqiFacesReduceDelete");
  yqiFacesReduceSelected =
      toggle(radio, "Reduce Selected", 180, 24, YqcFacesReduceType, "yqiFacesReduceSelected");
  yqiFacesPreserveSelected =
      toggle(radio, "Reduce Unselected", 180, 24, YqcFacesReduceType, "yqiFacesPreserveSelected");
  yqiFacesReduceAll = toggle(radio, "Reduce All", 180, 24, YqcFacesReduceType, "yqiFacesReduceAll");
  label(yqiFacesReduction, "Desired # Triangles", 10, 130, 200, 20, XmALIGNMENT_BEGINNING);
  yqiFacesReduceThres = scale(yqiFacesReduction, 10, 150, 130, 40, 0, 100, 50, "yqiFacesReduceThres");
  // Motif reports the final value through the first callback and the moves during a drag through
  // the second, so a handler can treat the two differently.
  XtAddCallback(yqiFacesReduceThres, XmNvalueChangedCallback, YqcFacesReduceThres, nullptr);
  XtAddCallback(yqiFacesReduceThres, XmNdragCallback, YqcFacesReduceThresDrag, nullptr);
  yqiFacesReduceThresText = textField(yqiFacesReduction, 145, 158, 70, 32, "yqiFacesReduceThresText");
  // Runs when Enter is pressed in the field, not on each key.
  XtAddCallback(yqiFacesReduceThresText, XmNactivateCallback, YqcFacesReduceThresText, nullptr);
  yqiFacesPreserveEdges = toggleAt(yqiFacesReduction, "yqiFacesPreserveEdges", "Preserve\nCreases", 10, 200, 100,
                                   40, YqcFacesPreserveEdges);
  yqiReduceCrease = button(yqiFacesReduction, "Crease\nAngle...", 120, 200, 95, 40, YqcFacesReduceCrease,
                           "yqiReduceCrease");
  yqiReduceStart = button(yqiFacesReduction, "Start", 10, 252, 95, 34, YqcFacesReduceStart, "yqiReduceStart");
  yqiReduceClose = button(yqiFacesReduction, "Close", 120, 252, 95, 34, YqcFacesReduceCancel, "yqiReduceClose");
  // Comes last because it needs both the shell and the finished Close button.
  YqcCloseLikeButton(yqiFacesReductionShell, yqiReduceClose);
}

}  // namespace

Widget CreateyqiFaceBuilder(Widget parent) {
  using namespace yqi;
  // The form keeps this size whatever its children ask for, so a new row needs a larger height
  // here. The lowest buttons start at 308 and are 30 high, ending at 338 of 356.
  yqiFaceBuilder = XtVaCreateWidget("yqiFaceBuilder", xmFormWidgetClass, parent, XmNwidth, 225, XmNheight, 356,
                                    XmNresizePolicy, XmRESIZE_NONE, nullptr);
  setTitle(yqiFaceBuilder, "Face Builder");
  label(yqiFaceBuilder, "Object", 5, 8, 50, 18, XmALIGNMENT_END);
  label(yqiFaceBuilder, "Name", 5, 24, 50, 18, XmALIGNMENT_END);
  yqiFacesObjectName = textField(yqiFaceBuilder, 60, 8, 155, 34, "yqiFacesObjectName");
  XtAddCallback(yqiFacesObjectName, XmNactivateCallback, YqcFacesObjectName, nullptr);
  yqiFaceBuilderTriLabel =
      label(yqiFaceBuilder, "# Triangles:   0", 5, 46, 215, 20, XmALIGNMENT_BEGINNING);
  separator(yqiFaceBuilder, 68);

  label(yqiFaceBuilder, "Mode", 5, 86, 45, 20, XmALIGNMENT_END);
  Widget radio = radioBox(frame(yqiFaceBuilder, 55, 78, 160, 36), 2, 2, 156, 32);
  // The box is 32 high, room for one row of 24 pixel toggles, so the two modes must stand side by
  // side; their widths of 80 and 60 fit into 156.
  XtVaSetValues(radio, XmNorientation, XmHORIZONTAL, nullptr);
  yqiFacesEdit = toggle(radio, "Edit      ", 80, 24, YqcFacesOldFaces, "yqiFacesEdit");
  YqiSetFont(yqiFacesEdit, kButtonFont);
  // Edit is the mode shown at the start. Setting the resource directly does not run
  // YqcFacesOldFaces, so this changes the display alone.
  XtVaSetValues(yqiFacesEdit, XmNset, True, nullptr);
  yqiFacesIdle = toggle(radio, "Idle", 60, 24, YqcFacesIdle, "yqiFacesIdle");
  XtVaSetValues(yqiFacesIdle, XmNmnemonic, (KeySym)'I', nullptr);
  label(yqiFaceBuilder, "Edges", 5, 122, 45, 20, XmALIGNMENT_END);
  yqiFacesEdges = toggleAt(yqiFaceBuilder, "yqiFacesEdges", "", 55, 120, 30, 24, YqcFacesEdges);
  label(yqiFaceBuilder, "Sel Box", 100, 122, 60, 20, XmALIGNMENT_END);
  yqiFacesSelBox = toggleAt(yqiFaceBuilder, "yqiFacesSelBox", "", 165, 120, 30, 24, YqcFacesSelBox);
  yqiFaceBuilderLabel = label(yqiFaceBuilder, "Press Ctrl to create faces", 5, 148, 215, 20);
  separator(yqiFaceBuilder, 170);

  label(yqiFaceBuilder, "Selected Faces", 5, 184, 110, 20, XmALIGNMENT_BEGINNING);
  // The buttons below keep to two columns, at 10 and 120, each 95 wide: the right one ends at 215,
  // leaving the same 10 pixel margin as on the left.
  yqiFacesFlip = pushButton(yqiFaceBuilder, "Flip", 120, 180, 95, YqcFacesFlipFaces, "yqiFacesFlip");
  yqiFacesDelete = pushButton(yqiFaceBuilder, "Delete", 10, 214, 95, YqcFacesDeleteFace, "yqiFacesDelete", 'D');
  yqiFacesFiner = pushButton(yqiFaceBuilder, "Finer", 120, 214, 95, YqcFacesSplitFace, "yqiFacesFiner", 'F');
  yqiFacesDetach = pushButton(yqiFaceBuilder, "Detach", 10, 248, 95, YqcFacesDetachFace, "yqiFacesDetach");
  yqiFacesReduce = pushButton(yqiFaceBuilder, "Reduce...", 120, 248, 95, YqcFacesReduceFace, "yqiFacesReduce");
  separator(yqiFaceBuilder, 284);
  yqiFacesNew = pushButton(yqiFaceBuilder, "New", 10, 308, 95, YqcFacesNew, "yqiFacesNew");
  // The one push button whose handle is not kept; it is reachable by its widget name.
  pushButton(yqiFaceBuilder, "Close", 120, 308, 95, YqcChiselCancelFaces, "close");
  // Runs after the form exists, because the form is the parent of the popup shell.
  buildReduction(yqiFaceBuilder);
  // Returned unmanaged; the caller has to manage it to make the window's content appear.
  return yqiFaceBuilder;
}
