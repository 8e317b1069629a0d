/*
 * Starts a paste or a move and hands its placing to the position controller. The Start function
 * must succeed first, because it makes the vertices that the apply, centre and touch functions
 * passed to the controller work on.
 */
#include "tools/PolygonPositioning.h"

#include "toolkit/DisplayServices.h"
#include "store/Storage.h"
#include "store/CleanUp.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonPlacement.h"
#include "tools/PositionController.h"
#include "views/MainWindow.h"

namespace {

void CancelPaste() {
  Undo();
  DirtyModelWindows();
}

}  // namespace

void PastePolygons() {
  if (!StartPolygonPaste()) return;
  OpenOffsetGizmo({ApplyPolygonPaste, CancelPaste, DeleteDuplicateVertices, PolygonPasteCentre,
                   PolygonPasteTouch, 107});
  DirtyModelWindows();
}

void MovePolygons() {
  if (!StartPolygonMove()) return;
  OpenOffsetGizmo({ApplyPolygonMove, CancelPolygonMove, FinishPolygonMove, PolygonMoveCentre,
                   PolygonMoveTouch, 111});
  DirtyModelWindows();
}
