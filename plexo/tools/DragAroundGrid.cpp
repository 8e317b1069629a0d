/*
 * A modal loop follows the mouse until the button is let go, turning its position into a point on
 * the grid and then into model coordinates. The caller's point is written in place before `moved`
 * runs, so the callback sees the new position.
 */
#include "tools/DragAroundGrid.h"

#include "irisgl/gl.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"
#include "store/ViewRecord.h"

void DragCoordAroundGrid(View *view, double point[3], int button, void (*moved)()) {
  Window *w = CurrentWindow;
  StartMove();
  // Queued events keep the loop going even once the button is up, so that ButtonReleased can still
  // come across the release.
  while (!ButtonReleased(button) && (getbutton(Device(button)) || qtest())) {
    // The redraw at the end of a pass can leave another window current, so the view's own is set
    // again before the mouse is read.
    SetWindow(w);
    ReadMousePos();
    double eye[3], model[3];
    // Where the mouse does not meet the grid, the point keeps its last position.
    if (!IntersectGrid(view, eye)) continue;
    TransformCoordinate(eye, MatrixInverse(ViewMat(view)), model);
    if (view->threeDee) {
      for (int i = 0; i < 3; ++i) point[i] = model[i];
    } else {
      // The coordinate along the viewing direction keeps its value.
      for (int axis : AxisList[view->axis]) point[axis] = model[axis];
    }
    if (moved) moved();
    RedrawModelWindows();
  }
  SetWindow(w);
  StopMove();
  DirtyModelWindows();
}
