/*
 * Draws a sweep mesh in the current window, lets the mouse change the preview matrix, and turns
 * the quads into polygons of the current object. DrawSweep rebuilds a mesh marked stale, whereas
 * AddSweepToModel takes the mesh as the last build left it, so a build has to come first. Both
 * start their quads at rows 1 to ProfileCount - 3 and columns 1 to PathCount - 3. ManipulateMatrix
 * keeps Moving set while it redraws, which lets the drawing fall back to wire or leave out the
 * texture.
 */
#include "solids/SweepModel.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/SweepMesh.h"
#include "solids/VertexWelder.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/ObjectServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/WorkPolygons.h"
#include "views/WorkPolyDrawing.h"
#include "store/CleanUp.h"
#include "tools/DoublePolygons.h"
#include "store/Selection.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"

namespace {

// The light groups that successive patches get: each time the lowest group
// no polygon of the object uses (1 for an object without groups), as one
// scan of the object tells.
class LightGroups {
 public:
  LightGroups() {
    for (Polygon *p = *FirstPolygon(); p; p = p->Next) Mark(p->LightGroup);
  }
  // With groups 0, 1 and 3 in use this returns 2, and the next call, finding no gap, returns 4.
  // The result is marked at once, so no two calls return the same group.
  int Next() {
    int result = 1;
    if (largest_ != 0) {
      result = largest_ + 1;
      for (int g = 0; g <= largest_; ++g)
        if (!used_[size_t(g)]) {
          result = g;
          break;
        }
    }
    Mark(result);
    return result;
  }

 private:
  void Mark(int group) {
    if (group < 0) return;
    // New slots are filled with zero, so the groups skipped over count as free.
    if (size_t(group) >= used_.size()) used_.resize(size_t(group) + 1, 0);
    used_[size_t(group)] = 1;
    if (group > largest_) largest_ = group;
  }
  std::vector<char> used_;
  int largest_ = 0;
};

void Vertex3(const double *p) { v3d(const_cast<double *>(p)); }

void DrawWire(SweepRecord *s) {
  cpack(0xffffffff);
  for (int c = 1; c <= s->PathCount - 2; ++c) {
    bgnline();
    for (int r = 1; r <= s->ProfileCount - 2; ++r) Vertex3(s->Mesh[r][c].Pos);
    endline();
  }
  for (int r = 1; r <= s->ProfileCount - 2; ++r) {
    bgnline();
    for (int c = 1; c <= s->PathCount - 2; ++c) Vertex3(s->Mesh[r][c].Pos);
    endline();
  }
}

void DrawShaded(SweepRecord *s) {
  Material *material = *CurrentMaterial();
  Texture *texture = *CurrentTexture();
  int textured = s->ApplyTexture && texture && (!Moving || MoveTexture);
  backface(s->DoubleSided ? FALSE : TRUE);
  if (textured) BindTexture(texture);
  if (CurrentLighting != Unlit) {
    BindMaterial(material);
  } else {
    // Without a bound material the colour set by cpack is what shows.
    lmbind(MATERIAL, 0);
    if (material) cpack(uint32_t(material->Pack));
  }
  // With a ProfileCount of 5 the points are rows 1 to 3, but quads start only at rows 1 and 2,
  // because a quad also reaches into row r + 1.
  for (int r = 1; r <= s->ProfileCount - 3; ++r)
    for (int c = 1; c <= s->PathCount - 3; ++c) {
      // The far corners come from End in this column's cells, not from Pos in the next column;
      // only the texture coordinates are read from there.
      SweepCell &a = s->Mesh[r][c], &b = s->Mesh[r + 1][c], &an = s->Mesh[r][c + 1],
                &bn = s->Mesh[r + 1][c + 1];
      // The corners in drawing order, with the normal slot and the cell
      // whose texture coordinates each takes.
      struct Corner {
        const double *p;
        int normal;
        SweepCell *uv;
      } corners[4] = {{a.Pos, 0, &a}, {b.Pos, 1, &b}, {b.End, 2, &bn}, {a.End, 3, &an}};
      // Exchanging the second and fourth corners reverses the winding. The normal slot and texture
      // cell sit in the same struct, so they stay with their point.
      if (s->InsideOut) std::swap(corners[1], corners[3]);
      if (CurrentLighting == Lit) n3f(a.FaceNormal);
      bgnpolygon();
      for (const Corner &k : corners) {
        if (CurrentLighting == Smooth) n3f(a.CornerNormal[k.normal]);
        if (textured) {
          float uv[2] = {k.uv->U, k.uv->V};
          t2f(uv);
        }
        Vertex3(k.p);
      }
      endpolygon();
    }
  // The caps are drawn lit even when the quads were not, so the material has to be bound again
  // first.
  if (CurrentLighting == Unlit && material) BindMaterial(material);
  DrawWorkPolyLit(s->Caps, textured);  // their normals come with the build
  if (textured) BindTexture(nullptr);
  backface(FALSE);
}

}  // namespace

void DrawSweep(SweepRecord *s) {
  if (s->NeedsRebuild) {
    BuildSweep(s);
    s->NeedsRebuild = 0;
  }
  if (!s->Mesh) return;
  if (Moving && MoveWire) {
    lmbind(MATERIAL, 0);
    DrawWire(s);
    return;
  }
  DrawShaded(s);
}

// Works from the gesture's start matrix and the total mouse offset, so rounding does not build up
// during a long drag. The viewing distance is m[13].
void ManipulateStep(double m[16], const double start[16], int left, int right, int roll, double startAngle,
                    double dx, double dy, double angle, double halfWidth, double halfHeight) {
  CopyMatrix(m, start);
  if (left) {
    // Panning grows with distance: at distance 10 and a half width of 200, 50 pixels move the
    // model by 50 * 10 / 500 = 1, at distance 20 by 2.
    double distance = m[13];
    m[12] += dx * distance / (halfWidth * 2.5);
    m[14] += dy * distance / (halfHeight * 2.5);
  } else if (right) {
    m[13] *= 1 - dy / halfHeight;
    // Pan and zoom both multiply by the distance, so at zero neither could have an effect again.
    if (m[13] < 0.01) m[13] = 0.01;
  } else if (roll) {
    MultMatrix(m, RollMatrix(angle - startAngle), m);
  } else {
    // The distance is taken out during the turns and put back after, so the model turns in place
    // and does not swing round the eye. A drag of 90 pixels across gives a yaw of 30.
    double distance = m[13];
    m[13] = 0;
    MultMatrix(m, YawMatrix(dx / 3), m);
    MultMatrix(m, PitchMatrix(-dy / 3), m);
    m[13] = distance;
  }
}

void ManipulateMatrix(double m[16], int x, int y, double width, double height,
                      void (*reset)(double *matrix)) {
  Moving = 1;
  Window *w = CurrentWindow;
  double hw = width / 2, hh = height / 2;
  int left = 0, right = 0, restart = 1, roll = 0;
  double start[16], startAngle = 0, sx = 0, sy = 0;
  int device = 0;
  short value = 0;
  int got = 0;
  for (;;) {
    SetWindow(w);
    ReadMousePos();
    double mx = MouseX - x, my = MouseY - y;
    double ox = mx - hw, oy = my - hh;
    if (left && right) {
      reset(m);
      restart = 1;
    } else {
      // A restart takes the present matrix and mouse position as the new origin, so a change of
      // buttons does not make the model jump.
      if (restart) {
        // Decided once per gesture, so a turn that wanders to the rim stays a turn. In a window
        // 400 wide the rim begins 150 from the centre.
        roll = std::hypot(ox, oy) > 0.75 * hw;
        startAngle = std::atan2(ox, oy) * 180 / M_PI;
        CopyMatrix(start, m);
        sx = mx;
        sy = my;
        restart = 0;
      }
      ManipulateStep(m, start, left, right, roll, startAngle, mx - sx, my - sy,
                     std::atan2(ox, oy) * 180 / M_PI, hw, hh);
    }
    PushToWindow(w);
    RedrawCurrentWindow();
    PopWindow();
    got = KeepQueueHappy(&device, &value);
    if (got < 0) break;
    if (got > 0 && device == MIDDLEMOUSE && value == 0) break;
    // Ends the loop when the button is up but its release event was not seen here.
    if (got == 0 && !getbutton(MIDDLEMOUSE)) break;
    if (got > 0 && (device == LEFTMOUSE || device == RIGHTMOUSE)) {
      int &held = device == LEFTMOUSE ? left : right;
      if (held != (value != 0)) {
        held = value != 0;
        restart = 1;
      }
    }
  }
  SetWindow(w);
  Moving = 0;
}

void AddSweepToModel(SweepRecord *s, const double *matrix) {
  if (!ObjectIsolated) {
    TellUser(142);
    return;
  }
  if (!s->Mesh || !PolygonCreationAllowed()) return;
  // The refusals above come first, so a refused call does not copy the object.
  CopyCurrentObject();
  for (int r = 0; r <= s->ProfileCount - 3; ++r)
    for (int c = 0; c <= s->PathCount - 3; ++c) s->Mesh[r][c].Used = 0;
  Busy();
  Texture *texture = *CurrentTexture();
  int textured = s->ApplyTexture && texture;
  int reverse = s->InsideOut && !s->DoubleSided;
  int lastRow = s->ProfileCount - 2, lastColumn = s->PathCount - 2;
  LightGroups groups;
  VertexWelder welder(size_t(s->ProfileCount) * size_t(s->PathCount));
  for (int r0 = 1; r0 <= s->ProfileCount - 3; ++r0)
    for (int c0 = 1; c0 <= s->PathCount - 3; ++c0) {
      if (s->Mesh[r0][c0].Used) continue;
      int group = groups.Next();
      // Creases run along whole rows and columns, so testing the first column and first row is
      // enough to bound a rectangular patch. With quads in columns 1 to 3 and a path crease at
      // column 3, one patch takes columns 1 and 2 and the next starts at 3.
      int r1 = r0 + 1;
      while (r1 < lastRow && !(s->Mesh[r1][c0].CreaseFlags & ProfileCrease)) ++r1;
      int c1 = c0 + 1;
      while (c1 < lastColumn && !(s->Mesh[r0][c1].CreaseFlags & PathCrease)) ++c1;
      for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
          SweepCell &a = s->Mesh[r][c];
          a.Used = 1;
          const double *corners[4] = {a.Pos, s->Mesh[r + 1][c].Pos, s->Mesh[r + 1][c].End, a.End};
          SweepCell *uvs[4] = {&a, &s->Mesh[r + 1][c], &s->Mesh[r + 1][c + 1], &s->Mesh[r][c + 1]};
          PolygonBead *beads = nullptr;
          for (int k = 0; k < 4; ++k) {
            double p[3];
            if (matrix)
              TransformCoordinate(corners[k], matrix, p);
            else
              memcpy(p, corners[k], sizeof p);
            PolygonBead *bead = AddPolygonBead(&beads, welder.At(p));
            if (textured) {
              bead->TextureCoord[0] = uvs[k]->U;
              bead->TextureCoord[1] = uvs[k]->V;
            }
          }
          Polygon *polygon = AddPolygon(beads, nullptr);
          if (textured) {
            polygon->Texture = texture;
            polygon->TextureMaterial = *CurrentMaterial();
          }
          if (reverse) ReversePolygon(polygon);
          // The selection tells DoubleSelectedPolygons which quads to double; it is cleared at the
          // end.
          polygon->Selected = 1;
          polygon->LightGroup = group;
        }
    }
  if (s->Caps) {
    // The caps are added with the lighting set to Lit, and the user's own setting is put back
    // afterwards.
    int lighting = CurrentLighting;
    CurrentLighting = Lit;
    AddWorkPolyToModel(s->Caps, textured ? texture : nullptr, s->DoubleSided, matrix);
    CurrentLighting = lighting;
  }
  DeleteDuplicateVertices();
  if (s->DoubleSided) DoubleSelectedPolygons();
  DeselectAllPolygons();
  DirtyModelWindows();
  Unbusy();
}
