// The layout of the Level Of Detail window.
#include <Xm/BulletinB.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include "YqcLod.h"
#include "YqiLayout.h"

// Builds a bulletin board for editing the levels of detail of an object: a mode switch, a level
// scale, a range field and buttons to insert, set and remove. CreateyqiLod places each child by
// coordinates and connects it to its callback. The controls are published through the globals
// declared here, but the board itself is not, so the caller has to keep the returned widget. It
// comes back unmanaged.
Widget yqiLodObjectName, yqiLodEdit, yqiLodIdle, yqiLodLevel, yqiLodNumLabel, yqiLodEmpty,
    yqiLodRange, yqiLodRangeSet, yqiLodInsert, yqiLodSet, yqiLodRemove;

namespace {

void separator(Widget parent, int x, int y, int w, int h) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth,
                          w, XmNheight, h, nullptr);
}

}  // namespace

Widget CreateyqiLod(Widget parent) {
  using namespace yqi;
  // Turning XmNautoUnmanage off keeps Motif from hiding the board whenever a button such as Insert
  // or Set Selected is pressed in a dialog shell.
  Widget board = XtVaCreateWidget("yqiLod", xmBulletinBoardWidgetClass, parent, XmNx, 44, XmNy, 130,
                                  XmNwidth, 291, XmNheight, 364, XmNresizePolicy, XmRESIZE_GROW,
                                  XmNautoUnmanage, False, nullptr);
  setTitle(board, "Level Of Detail");
  label(board, "Name", 10, 27, 48, 21);
  label(board, "Range", 11, 235, 48, 21);
  label(board, "Eye", 14, 217, 43, 21);
  yqiLodInsert = button(board, "Insert", 11, 279, 73, 34, YqcLodInsert, "yqiLodInsert");
  separator(board, 10, 258, 269, 20);
  yqiLodEmpty = toggleAt(board, "yqiLodEmpty", "Last Level Empty", 23, 172, 133, 31, YqcLodEmpty);
  yqiLodRangeSet = button(board, "Set To View", 170, 221, 94, 34, YqcLodRangeSet, "yqiLodRangeSet");
  separator(board, 10, 200, 269, 20);
  separator(board, 10, 91, 269, 21);
  Widget modeFrame = frame(board, 64, 57, 197, 34);
  Widget radio = radioBox(modeFrame, 3, 3, 191, 28);
  // A radio box stacks its toggles vertically by default; this puts Edit and Idle side by side in
  // the 28-pixel-high box.
  XtVaSetValues(radio, XmNorientation, XmHORIZONTAL, nullptr);
  // Switching a radio box changes two toggles, the one going off and the one coming on, so a
  // handler shared by both has to look at the state it is given.
  yqiLodEdit = toggle(radio, "Edit           ", 92, 22, YqcLodMode, "yqiLodEdit");
  yqiLodIdle = toggle(radio, "Idle", 92, 22, YqcLodMode, "yqiLodIdle");
  label(board, "Mode", 10, 60, 48, 33);
  yqiLodRemove = button(board, "Remove", 199, 279, 73, 34, YqcLodRemove, "yqiLodRemove");
  yqiLodRange = textField(board, 61, 221, 101, 34, "yqiLodRange");
  XtAddCallback(yqiLodRange, XmNactivateCallback, YqcLodRange, nullptr);
  yqiLodSet = button(board, "Set Selected", 90, 279, 100, 34, YqcLodSet, "yqiLodSet");
  yqiLodNumLabel = label(board, "   |   |   |   |   |   |   |   |   8", 62, 147, 203, 29,
                         XmALIGNMENT_BEGINNING);
  label(board, "Level", 10, 121, 48, 33);
  yqiLodLevel = scale(board, 63, 107, 203, 40, 1, 11, 1, "yqiLodLevel");
  // No drag callback is added here, unlike on the Lines scales, so YqcLodLevel waits until the
  // slider is released.
  XtAddCallback(yqiLodLevel, XmNvalueChangedCallback, YqcLodLevel, nullptr);
  button(board, "Close", 103, 323, 78, 34, YqcLodCancel, "close");
  label(board, "Object", 10, 10, 51, 20, XmALIGNMENT_END);
  yqiLodObjectName = textField(board, 64, 13, 199, 34, "yqiLodObjectName");
  XtAddCallback(yqiLodObjectName, XmNactivateCallback, YqcLodObjectName, nullptr);
  return board;
}
