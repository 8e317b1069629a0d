/*
 * Picks by redrawing: an entry point sets SelectMode and SelectPerspective, installs a callback,
 * and RunPass draws the current window with DoingSelect set. As each object starts,
 * GetSelectMatrices captures its matrices; CheckBoundingBox then rejects boxes that can't hold a
 * hit, and the callbacks project what is left to window pixels. Click callbacks only record the
 * best candidate, which the caller acts on after the pass, while box callbacks change the
 * selection as they go. Candidates and results live in file-level variables, so passes can't be
 * nested and a result should be used before the next pick.
 */
#include "views/Picking.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/WorkPolygons.h"
#include "store/Clipping.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/GLBridge.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"

float SelectTransform[16], SelectProjection[16], SelectMatrix[16];
// Set by a polygon click when no object is isolated. PickPolygon does not clear it, so a caller
// that reads it must clear it before the pass.
Branch *ClickedBranch = nullptr;
float ClickedBranchMatrix[16];

namespace {

int clickPass = 0;
int deselecting = 0;
int pressWasBox = 0;
Vertex *bestVertex = nullptr;
float bestDistance = 0, bestVertexDepth = 0;
// Stands in for the picked vertex when no object is isolated; just its coordinates are filled in.
Vertex scratchVertex;
Polygon *bestPolygon = nullptr;
float bestDepth = 0, bestSpan = 0;
int polygonHit = 0;
// While set, polygon passes test which way this polygon faces instead of picking.
Polygon *backfaceTest = nullptr;
WorkPoly *scenePickPolygon = nullptr;
int clipFailureLogged = 0;

int Width() { return CurrentWindow ? CurrentWindow->width : 1; }
int Height() { return CurrentWindow ? CurrentWindow->height : 1; }

// The polygon that won a click in the scene, kept in scene coordinates.
void KeepScenePickPolygon(const PolyClipBead *ring) {
  // The corners are copied because the callback frees the ring. An earlier, farther candidate of
  // the same pass is dropped here.
  FreeSceneSelectPoly();
  scenePickPolygon = NewWorkPoly();
  for (const PolyClipBead *b = ring; b; b = b->Next) {
    double corner[3] = {b->Coordinate[0], b->Coordinate[1], b->Coordinate[2]};
    AddToWorkPoly(scenePickPolygon, corner);
  }
}

int ProjectSelectPoint(const float p[3], float out[3]) {
  float in[4] = {p[0], p[1], p[2], 1}, q[4];
  Transform4df(in, SelectMatrix, q);
  // At or behind the eye there is no meaningful window position, so the caller must skip the
  // point.
  if (q[3] <= 0) return 0;
  // Maps -1..1 to the window's width: in one 800 wide, x/w = 0.25 gives 100 + 400 = 500.
  out[0] = q[0] / q[3] * Width() / 2 + Width() / 2.0f;
  out[1] = q[1] / q[3] * Height() / 2 + Height() / 2.0f;
  out[2] = q[2] / q[3];
  return 1;
}

// Shift inverts, Alt clears, else set.
void ApplySelectModifiers(int *selected) {
  if (LeftShift || RightShift) {
    *selected = !*selected;
  } else if (LeftAlt || RightAlt) {
    *selected = 0;
  } else {
    *selected = 1;
  }
}

void ApplyToVertex(Vertex *v) {
  *VertexSelectionChanged() = 1;
  ApplySelectModifiers(&v->Selected);
}

// The rule for what a polygon callback found: the polygon, or in a scene
// pass its branch, once per pass.
void ApplyToPolygonOrBranch() {
  if (SelectMode == 2) {
    Branch *b = BranchBeingChecked;
    // A branch has many polygons, and with Shift two of them in the box would toggle it twice,
    // back to where it was. Mark lets just the first one count; SelectThings calls
    // ClearAllSceneFlags before the pass.
    if (b && !b->Mark) {
      b->Mark = 1;
      ApplySelectModifiers(&b->Selected);
    }
  } else if (PolygonBeingChecked) {
    ApplyPolygonSelectModifiers(PolygonBeingChecked);
  }
}

// Projects a ring to the window; null when nothing of it can be seen or,
// with back faces removed, it faces away.
PolyClipBead *ProjectClipPolygon(PolyClipBead *ring) {
  // Takes over the ring: it is either returned, for the caller to free, or freed here before null
  // is returned.
  for (PolyClipBead *b = ring; b; b = b->Next) Transform3df(b->Coordinate, SelectTransform, b->Eye);
  // Clipping comes before the projection so that the division by w below meets no corner behind
  // the eye.
  ring = ClipPolygonToFrontClipPlane(ring);
  for (PolyClipBead *b = ring; b; b = b->Next) {
    float in[4] = {b->Eye[0], b->Eye[1], b->Eye[2], 1}, q[4];
    Transform4df(in, SelectProjection, q);
    if (q[3] < 0.00001f) {
      // Rounding can leave a corner at the eye: that polygon is not picked.
      if (!clipFailureLogged) fprintf(stderr, "Failure in polygon clip logic %f!\n", q[3]);
      clipFailureLogged = 1;
      FreeClippedPolygon(ring);
      return nullptr;
    }
    b->Screen[0] = q[0] / q[3] * Width() / 2 + Width() / 2.0f;
    b->Screen[1] = q[1] / q[3] * Height() / 2 + Height() / 2.0f;
    b->Screen[2] = q[2] / q[3];
  }
  if (!ring || !(Backface || backfaceTest)) return ring;
  for (PolyClipBead *a = ring; a && a->Next && a->Next->Next; a = a->Next) {
    PolyClipBead *b = a->Next, *c = b->Next;
    // Coinciding corners would give a cross product of 0, which counts as facing away, so the next
    // corner is tried.
    if ((a->Screen[0] == b->Screen[0] && a->Screen[1] == b->Screen[1]) ||
        (c->Screen[0] == b->Screen[0] && c->Screen[1] == b->Screen[1]))
      continue;
    // The first usable corner decides. Counter-clockwise on the screen is facing: (0,0), (10,0),
    // (10,10) gives -10 * 10 - 0 * 0 = -100, and the ring is kept.
    float cross = (a->Screen[0] - b->Screen[0]) * (c->Screen[1] - b->Screen[1]) -
                  (c->Screen[0] - b->Screen[0]) * (a->Screen[1] - b->Screen[1]);
    if (cross < 0) return ring;
    break;
  }
  FreeClippedPolygon(ring);
  return nullptr;
}

void PickVertexCallback(Vertex *v, float p[3]) {
  float s[3];
  if (!ProjectSelectPoint(p, s)) return;
  float d = std::hypot(s[0] - MouseX, s[1] - MouseY);
  // The nearest in pixels wins; at equal distance, the larger depth value does.
  if (bestVertex && !(d < bestDistance || (d == bestDistance && s[2] > bestVertexDepth))) return;
  // Outside an isolated object p is the placed position, which the vertex record itself does not
  // hold. The returned scratch vertex is overwritten by the next such pick.
  if (!ObjectIsolated) {
    for (int i = 0; i < 3; ++i) scratchVertex.Coordinate[i] = p[i];
    bestVertex = &scratchVertex;
  } else {
    bestVertex = v;
  }
  bestDistance = d;
  bestVertexDepth = s[2];
}

void BoxVertexCallback(Vertex *v, float p[3]) {
  float s[3];
  if (!ProjectSelectPoint(p, s)) return;
  if (s[0] < DragLeft || s[0] > DragRight || s[1] < DragBottom || s[1] > DragTop) return;
  // DeselectVertices clears whatever the modifier keys say.
  if (deselecting) {
    v->Selected = 0;
    *VertexSelectionChanged() = 1;
  } else {
    ApplyToVertex(v);
  }
}

void RunPass(int click) {
  // The callbacks run inside the draw call below, so their results are complete when this function
  // returns.
  DoingSelect = 1;
  clickPass = click;
  SelectBoxCheck = CheckBoundingBox;
  SelectObjectStart = GetSelectMatrices;
  if (ViewportIndex(CurrentWindow) >= 0) {
    DrawView();
  } else {
    RedrawCurrentWindow();
  }
  DoingSelect = 0;
}

Vertex *PickVertex() {
  bestVertex = nullptr;
  VertexSelectionCallback = PickVertexCallback;
  RunPass(1);
  // A vertex 10 pixels or more from the pointer is no hit. CheckBoundingBox widens its boxes by
  // the same 10, so that vertices near a box's edge are still offered.
  return bestVertex && bestDistance < 10.0f ? bestVertex : nullptr;
}

void PickPolygonCallback(PolyClipBead *ring) {
  ring = ProjectClipPolygon(ring);
  if (!ring) return;
  // A ring that came through ProjectClipPolygon faces the viewer, so the Flag that BackfaceCheck
  // raised is taken down.
  if (backfaceTest) {
    if (PolygonBeingChecked == backfaceTest) backfaceTest->Flag = 0;
    FreeClippedPolygon(ring);
    return;
  }
  float my = float(MouseY), mx = float(MouseX);
  int crossings = 0;
  PolyClipBead *up = nullptr, *down = nullptr;
  // Looks for the edges crossing the pointer's row. A ring goes on to the hit test just when one
  // edge crosses upwards and one downwards, with no others.
  for (PolyClipBead *p = ring; p; p = p->Next) {
    PolyClipBead *n = p->Next ? p->Next : ring;
    if (p->Screen[1] < my && my < n->Screen[1]) {
      up = p;
      ++crossings;
    } else if (n->Screen[1] < my && my < p->Screen[1]) {
      down = p;
      ++crossings;
    }
  }
  if (crossings == 2 && up && down) {
    auto at = [&](PolyClipBead *p, float *x, float *z) {
      PolyClipBead *n = p->Next ? p->Next : ring;
      // The crossing was strict, so the two ends differ in y and the divisor is not 0. An edge
      // from y = 100 to 200 with the pointer at 150 gives t = 0.5.
      float t = (my - p->Screen[1]) / (n->Screen[1] - p->Screen[1]);
      *x = p->Screen[0] + (n->Screen[0] - p->Screen[0]) * t;
      *z = p->Screen[2] + (n->Screen[2] - p->Screen[2]) * t;
    };
    float x1, z1, x2, z2;
    at(down, &x1, &z1);
    at(up, &x2, &z2);
    if ((x1 < mx && mx < x2) || (x2 < mx && mx < x1)) {
      // Depth at the pointer, between the two crossings: x 100 to 300, z 0.2 to 0.6 and the
      // pointer at 150 give 0.2 + 0.4 * 50 / 200 = 0.3.
      float depth = z1 + (z2 - z1) * (mx - x1) / (x2 - x1);
      float span = x2 - x1;
      bool accept = !polygonHit;
      if (!accept) {
        // The smaller depth wins. Where two are nearly equal, as with a detail lying on a larger
        // face, the smaller span does: 40 pixels beats 300. The span is signed, positive when the
        // upward edge is on the right.
        accept = !FloatsAreVeryClose(depth, bestDepth) ? depth < bestDepth : span < bestSpan;
      }
      if (accept) {
        polygonHit = 1;
        bestSpan = span;
        bestDepth = depth;
        if (!ObjectIsolated) {
          ClickedBranch = BranchBeingChecked;
          // Copied at once, because ObjectTransformation belongs to the object being drawn and
          // changes as the pass goes on.
          CopyMatrixf(ClickedBranchMatrix, ObjectTransformation);
          if (SelectMode == 1) KeepScenePickPolygon(ring);
        } else {
          bestPolygon = PolygonBeingChecked;
        }
      }
    }
  }
  FreeClippedPolygon(ring);
}

Polygon *PickPolygon() {
  polygonHit = 0;
  bestPolygon = nullptr;
  PolygonSelectionCallback = PickPolygonCallback;
  RunPass(1);
  // Null when no object is isolated, even after a hit; the result is then in ClickedBranch or the
  // kept scene polygon.
  return bestPolygon;
}

void BoxPolygonCallback(PolyClipBead *ring) {
  ring = ProjectClipPolygon(ring);
  if (!ring) return;
  bool inside = false;
  for (PolyClipBead *b = ring; b && !inside; b = b->Next)
    inside = b->Screen[0] >= DragLeft && b->Screen[0] <= DragRight && b->Screen[1] >= DragBottom &&
             b->Screen[1] <= DragTop;
  if (!inside) {
    // A polygon can cross or cover the box with no corner inside it, so what is left after
    // clipping to the box decides.
    ring = ClipPolygonToDragBox(ring);
    inside = ring != nullptr;
  }
  if (inside) ApplyToPolygonOrBranch();
  FreeClippedPolygon(ring);
}

void BoxSelectPolygons() {
  PolygonSelectionCallback = BoxPolygonCallback;
  RunPass(0);
}

void BoxSelectVertices() {
  VertexSelectionCallback = BoxVertexCallback;
  RunPass(0);
}

// Colour 1 draws the rectangle in the popup planes and colour 0 erases it, leaving the model
// picture beneath untouched.
void DragRectangle(int colour) {
  color(Colorindex(colour));
  bgnclosedline();
  int corners[4][2] = {
      {DragLeft, DragTop}, {DragRight, DragTop}, {DragRight, DragBottom}, {DragLeft, DragBottom}};
  for (auto &c : corners) v2i(c);
  endclosedline();
}

}  // namespace

int LastPressWasBox() { return pressWasBox; }

int FloatsAreVeryClose(float a, float b) {
  // The difference is relative to b unless b is 0: 0.50001 against 0.5 gives 0.00002 and is close,
  // 0.501 gives 0.002 and is not.
  if (b != 0) a = a / b - 1;
  return std::fabs(a) < 0.0001f;
}

void GetSelectMatrices() {
  double m[16];
  // Reads the matrices GL holds at that moment, so it must run once the object's own are loaded.
  // The mode is left at MVIEWING, as drawing expects.
  mmode(MPROJECTION);
  GetGLMatrix(m);
  RealMatrixToFloat(m, SelectProjection);
  mmode(MVIEWING);
  GetGLMatrix(m);
  RealMatrixToFloat(m, SelectTransform);
  MultMatrixf(SelectTransform, SelectProjection, SelectMatrix);
}

int CheckBoundingBox(const float *matrix, const double *a, const double *b) {
  // The polygon under a back-face test need not lie under the pointer.
  if (backfaceTest) return 1;
  int behind = 0;
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 takes x and z from b and y from a.
    float c[3] = {float((i & 4) ? b[0] : a[0]), float((i & 2) ? b[1] : a[1]),
                  float((i & 1) ? b[2] : a[2])};
    if (matrix) {
      float t[3];
      Transform3df(c, matrix, t);
      c[0] = t[0], c[1] = t[1], c[2] = t[2];
    }
    float s[3];
    if (!ProjectSelectPoint(c, s)) {
      ++behind;
      continue;
    }
    minX = std::min(minX, s[0]);
    maxX = std::max(maxX, s[0]);
    minY = std::min(minY, s[1]);
    maxY = std::max(maxY, s[1]);
  }
  // A box wholly behind the eye can't be hit. With just some corners behind, the rectangle of the
  // others does not bound it, so it is let through.
  if (behind == 8) return 0;
  if (behind) return 1;
  if (SelectMode == 0) {
    minX -= 10, minY -= 10, maxX += 10, maxY += 10;
  }
  if (!clickPass)
    return DragLeft <= maxX && minX <= DragRight && DragBottom <= maxY && minY <= DragTop;
  return MouseX > minX && MouseX < maxX && MouseY > minY && MouseY < maxY;
}

void DragBox(int x, int y, int width, int height, int square) {
  Window *w = CurrentWindow;
  DragLeft = DragRight = MouseX;
  DragTop = DragBottom = MouseY;
  VanillaView();
  drawmode(PUPDRAW);
  mapcolor(1, 255, 0, 0);
  gflush();
  DragRectangle(1);
  // The moving corner follows the pointer, square when asked, inside the
  // given rectangle.
  auto follow = [&](bool readPointer) {
    if (readPointer) ReadMousePos();
    DragRight = MouseX;
    DragBottom = MouseY;
    // The shorter side sets the size and each direction is kept: dx = -50, dy = 30 gives a corner
    // 30 left and 30 up. The limits are applied afterwards and win over squareness.
    if (square) {
      int dx = DragRight - DragLeft, dy = DragBottom - DragTop;
      int size = std::min(std::abs(dx), std::abs(dy));
      DragRight = DragLeft + (dx < 0 ? -size : size);
      DragBottom = DragTop + (dy < 0 ? -size : size);
    }
    DragRight = std::max(x, std::min(DragRight, x + width - 1));
    DragBottom = std::max(y, std::min(DragBottom, y + height - 1));
  };
  bool queued = true;
  while (!ButtonReleased(LEFTMOUSE)) {
    if (!getbutton(LEFTMOUSE) && !qtest()) {  // released outside the queue
      queued = false;
      break;
    }
    // Drawing must return to the window the drag began in, whatever was current after the button
    // check.
    SetWindow(w);
    sginap(3);
    // The old rectangle is erased before follow() changes the corners it was drawn from.
    DragRectangle(0);
    follow(true);
    DragRectangle(1);
  }
  // The release is judged where it happened: the button event carries the
  // pointer.
  SetWindow(w);
  follow(!queued);
  DragRectangle(0);
  drawmode(NORMALDRAW);
  // The box tests in the callbacks and CheckBoundingBox need Left <= Right and Bottom <= Top,
  // whichever way the drag went.
  if (DragRight < DragLeft) std::swap(DragLeft, DragRight);
  if (DragTop < DragBottom) std::swap(DragTop, DragBottom);
}

// mode is 0 for polygons, 1 for vertices and 2 for scene objects; note that SelectMode numbers the
// first two the other way round.
void SelectThings(View *view, int mode) {
  if (mode == 0 && ((LeftShift && LeftCtrl) || (RightShift && RightCtrl))) {
    SelectQstrip(view);
    return;
  }
  bool modifier = LeftShift || RightShift || LeftCtrl || RightCtrl || LeftAlt || RightAlt;
  // A plain press replaces the selection, so the old one is cleared first. Modifiers and
  // DeselectVertices work on what is already selected.
  if (!deselecting && !modifier) {
    if (mode == 0) DeselectAllPolygons();
    if (mode == 1) DeselectAllVertices();
    if (mode == 2) SelectScene(nullptr);
  }
  DragBox(0, 0, CurrentWindow->width, CurrentWindow->height, 0);
  // A drag whose diagonal is under 2 pixels counts as a click.
  pressWasBox = std::hypot(double(DragRight - DragLeft), double(DragTop - DragBottom)) >= 2.0;
  SelectPerspective = view->threeDee;
  if (mode == 0) {
    SelectMode = 1;
    if (pressWasBox) {
      BoxSelectPolygons();
    } else if (Polygon *p = PickPolygon()) {
      if (getbutton(11)) {
        SelectConnectedPolygons(p);
      } else if (getbutton(10)) {
        SelectConnectedLighting(p);
      } else {
        ApplyPolygonSelectModifiers(p);
      }
    }
  } else if (mode == 1) {
    SelectMode = 0;
    if (pressWasBox) {
      BoxSelectVertices();
    } else if (Vertex *v = PickVertex()) {
      if (deselecting) {
        v->Selected = 0;
        *VertexSelectionChanged() = 1;
      } else {
        ApplyToVertex(v);
      }
    }
  } else {
    SelectMode = 2;
    ClearAllSceneFlags();
    if (pressWasBox) {
      BoxSelectPolygons();
    } else {
      ClickedBranch = nullptr;
      PickPolygon();
      if (ClickedBranch) ApplySelectModifiers(&ClickedBranch->Selected);
    }
    // A scene selection is either the marked branches or none; with at least one marked, the
    // single selected branch is reset.
    if (!AnySceneSelected()) {
      SelectScene(nullptr);
    } else {
      NoSceneSelection = 0;
      *SelectedBranch() = nullptr;
    }
  }
  DirtyModelWindows();
}

Vertex *SelectSingleVertex(View *view) {
  SelectPerspective = view->threeDee;
  SelectMode = 0;
  return PickVertex();
}

void DeselectVertices(View *view) {
  // The flag also keeps SelectThings from clearing the whole selection first, so it must be
  // lowered again afterwards.
  deselecting = 1;
  SelectThings(view, 1);
  deselecting = 0;
}

Polygon *SelectSinglePolygon(View *view) {
  SelectPerspective = view->threeDee;
  SelectMode = 1;
  if (!ObjectIsolated) return nullptr;
  return PickPolygon();
}

WorkPoly *SelectScenePolygon(View *view) {
  SelectPerspective = view->threeDee;
  SelectMode = 1;
  // Freed first so that a miss returns null and not the previous polygon. The result stays owned
  // here and lasts until the next scene pick or FreeSceneSelectPoly.
  FreeSceneSelectPoly();
  PickPolygon();
  return scenePickPolygon;
}

void FreeSceneSelectPoly() {
  FreeWorkPoly(scenePickPolygon);
  // Cleared so that a second call does not free the same polygon again.
  scenePickPolygon = nullptr;
}

Object *SelectSingleObject(View *view) {
  SelectPerspective = view->threeDee;
  SelectMode = 2;
  ClickedBranch = nullptr;
  PickPolygon();
  return ClickedBranch ? ClickedBranch->Obj : nullptr;
}

void BackfaceCheck(Polygon *polygon) {
  // The pass draws the current window's view, so it clips as that view
  // does: a perspective flag left by a pick in a 3D view would cut a 2D
  // view's polygon away at the eye plane and the polygon would seem to
  // face away.
  int index = ViewportIndex(CurrentWindow);
  if (index >= 0) SelectPerspective = ViewportView(index)->threeDee;
  SelectMode = 1;
  // The answer is left in Flag: 0 once the polygon is found facing the viewer, still 1 if it faces
  // away or never reaches the callback.
  polygon->Flag = 1;
  backfaceTest = polygon;
  PickPolygon();
  // Left set, it would make CheckBoundingBox accept all boxes and PickPolygonCallback record no
  // hits in later picks.
  backfaceTest = nullptr;
}
