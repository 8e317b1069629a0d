#include "solids/SweepMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "toolkit/Allocator.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Structure.h"
#include "store/WorkPolygons.h"
#include "views/GridServices.h"
#include "toolkit/Maths.h"

int PrintSweepCurve = 0;

namespace {

// A growable array of points; it doubles when full, so appending a point
// costs a constant on average, and it is kept from build to build.
struct PointBuffer {
  double (*points)[3] = nullptr;
  int capacity = 0;
  int count = 0;

  void Add(const double p[3]) {
    if (count >= capacity) {
      int grown = capacity ? capacity * 2 : 1000;
      points = static_cast<double(*)[3]>(Reallocate(points, unsigned(grown * sizeof *points)));
      capacity = grown;
    }
    memcpy(points[count++], p, sizeof *points);
  }
  void Release() {
    if (points) Free(points);
    points = nullptr;
    capacity = count = 0;
  }
};

PointBuffer pathBuffer, profileBuffer;
double pathPlane[4];
double sideVector[3];
double profileTextureScale = 0;

const double Cos15 = 0.9659258262890683, Cos178 = -0.9993908270190958, Cos85 = 0.08715574274765817;

void Sub(const double *a, const double *b, double *out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void Unit(const double *a, const double *b, double *out) {
  Sub(a, b, out);
  Normalise(out);
}

// Lead-in and lead-out points of an open curve of m traced points (at
// indices 1..m), or the wrap copies of a closed one; the count then leaves
// out the look-ahead point.
void FinishBuffer(PointBuffer &buffer, int closed) {
  int m = buffer.count - 1;
  if (m < 2) return;
  double(*p)[3] = buffer.points;
  if (closed) {
    memcpy(p[0], p[m], sizeof p[0]);
    for (int k = 1; k <= 3; ++k) {
      double copy[3];
      memcpy(copy, buffer.points[k], sizeof copy);
      buffer.Add(copy);
    }
  } else {
    for (int i = 0; i < 3; ++i) buffer.points[0][i] = p[1][i] + (p[1][i] - p[2][i]) / 16;
    double lead[3], lead2[3];
    for (int i = 0; i < 3; ++i) lead[i] = p[m][i] + (p[m][i] - p[m - 1][i]) / 16;
    for (int i = 0; i < 3; ++i) lead2[i] = lead[i] + (lead[i] - p[m][i]) / 16;
    buffer.Add(lead);
    buffer.Add(lead2);
  }
  buffer.count -= 1;
}

void NewellNormal(const double *const *corners, int n, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  for (int i = 0; i < n; ++i) {
    const double *a = corners[i], *b = corners[(i + 1) % n];
    out[0] += (a[1] - b[1]) * (a[2] + b[2]);
    out[1] += (a[2] - b[2]) * (a[0] + b[0]);
    out[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
}

void AddTo(float *to, const float *from) {
  for (int i = 0; i < 3; ++i) to[i] += from[i];
}

SweepCell &Cell(SweepRecord *s, int row, int column) { return s->Mesh[row][column]; }

// The point where a line from p along direction d meets the plane through
// q with normal n (p itself when they are parallel).
void MoveToPlane(const double *p, const double *d, const double *n, const double *q, double *out) {
  double plane[4] = {n[0], n[1], n[2], 0};
  CalcPlaneD(plane, q);
  double line[6] = {p[0], p[1], p[2], d[0], d[1], d[2]};
  if (!IntersectLineWithPlane(line, plane, out)) memcpy(out, p, 3 * sizeof(double));
}

// The unit component of a perpendicular to b.
void PerpendicularPart(const double *a, const double *b, double *out) {
  double bb = Dot(b, b);
  double k = bb > 0 ? Dot(a, b) / bb : 0;
  for (int i = 0; i < 3; ++i) out[i] = a[i] - k * b[i];
  Normalise(out);
}

WorkPoly *CapThrough(SweepRecord *s, int fromRow, int toRow, int fromColumn, int toColumn) {
  WorkPoly *poly = NewWorkPoly();
  for (int r = fromRow; r <= toRow; ++r)
    for (int c = fromColumn; c <= toColumn; ++c) AddToWorkPoly(poly, Cell(s, r, c).Pos);
  return poly;
}

void PushCap(SweepRecord *s, WorkPoly *cap) {
  cap->Prev = nullptr;
  cap->Next = s->Caps;
  if (s->Caps) s->Caps->Prev = cap;
  s->Caps = cap;
}

}  // namespace

const double *PathPoint(int index) { return pathBuffer.points[index]; }
const double *ProfilePoint(int index) { return profileBuffer.points[index]; }

void AddPathPoint(const double point[3], void *) { pathBuffer.Add(point); }
void AddProfilePoint(const double point[3], void *) { profileBuffer.Add(point); }

void FreeSweepBuffers() {
  pathBuffer.Release();
  profileBuffer.Release();
}

void CheckPathPlanar(SweepRecord *s) {
  s->PathPlanar = 0;
  int n = ElistLength(&s->PathList);
  if (n < 2) return;
  double normal[3] = {0, 0, 0};
  for (Ebead *b = s->PathList.First; b; b = b->Next) {
    const double *a = b->Point, *c = (b->Next ? b->Next : s->PathList.First)->Point;
    normal[0] += (a[1] - c[1]) * (a[2] + c[2]);
    normal[1] += (a[2] - c[2]) * (a[0] + c[0]);
    normal[2] += (a[0] - c[0]) * (a[1] + c[1]);
  }
  if (!Normalise(normal)) return;
  memcpy(pathPlane, normal, sizeof normal);
  CalcPlaneD(pathPlane, s->PathList.First->Point);
  double low[3], high[3], far = 0;
  memcpy(low, s->PathList.First->Point, sizeof low);
  memcpy(high, low, sizeof high);
  for (Ebead *b = s->PathList.First; b; b = b->Next) {
    for (int i = 0; i < 3; ++i) {
      low[i] = std::fmin(low[i], b->Point[i]);
      high[i] = std::fmax(high[i], b->Point[i]);
    }
    far = std::fmax(far, std::fabs(DistanceFromPointToPlane(b->Point, pathPlane)));
  }
  float diagonal = float(DistanceBetweenCoords(low, high));
  s->PathPlanar = diagonal > 0 && far / diagonal < 0.001;
}

void EvaluateSweepCurves(SweepRecord *s) {
  static const double origin[3] = {0, 0, 0};
  profileBuffer.count = 0;
  profileBuffer.Add(origin);
  TraceElistCurve(&s->ProfileList, AddProfilePoint, s);
  FinishBuffer(profileBuffer, s->ProfileList.Closed);
  s->ProfileCount = profileBuffer.count;
  double square = GridSquare(s->ProfileGridSize);
  for (int i = 0; i < profileBuffer.count; ++i)
    for (int k = 0; k < 3; ++k) profileBuffer.points[i][k] *= square;

  pathBuffer.count = 0;
  pathBuffer.Add(origin);
  if (!s->CircularPath) {
    TraceElistCurve(&s->PathList, AddPathPoint, s);
  } else {
    double step = 6.283185307179586 / s->Sides;
    for (int i = 0; i < s->Sides; ++i) {
      double p[3] = {std::cos(i * step), std::sin(i * step), 0};
      pathBuffer.Add(p);
    }
    s->PathList.Closed = 1;
  }
  FinishBuffer(pathBuffer, s->PathList.Closed);
  s->PathCount = pathBuffer.count;

  if (PrintSweepCurve) {
    printf("\nThese are the XYZ coordinates of the control points\n");
    for (Ebead *b = s->PathList.First; b; b = b->Next)
      printf("%.6f, %.6f, %.6f\n", b->Point[0], b->Point[1], b->Point[2]);
    printf("\nThese are the XYZ coordinates of the curve\n");
    for (int i = 1; i <= s->PathCount - 2; ++i)
      printf("%.6f, %.6f, %.6f\n", pathBuffer.points[i][0], pathBuffer.points[i][1], pathBuffer.points[i][2]);
    fflush(stdout);
    PrintSweepCurve = 0;
  }
}

void FreeSweepMesh(SweepRecord *s) {
  if (s->Mesh) {
    Free(s->Mesh[0]);
    Free(s->Mesh);
  }
  s->Mesh = nullptr;
  s->MeshRows = 0;
  s->MeshCells = 0;
  FreeWorkPoly(s->Caps);
  s->Caps = nullptr;
}

// A drag rebuilds the sweep at every step: the cells' block is kept while it
// is large enough, so that a large sweep does not map and clear fresh pages
// each time. Its rows are cleared as they are built.
void AllocateSweepMesh(SweepRecord *s) {
  FreeWorkPoly(s->Caps);
  s->Caps = nullptr;
  unsigned cells = unsigned(s->ProfileCount) * unsigned(s->PathCount);
  SweepCell *block = s->Mesh ? s->Mesh[0] : nullptr;
  if (s->Mesh) Free(s->Mesh);
  if (block && s->MeshCells < cells) {
    Free(block);
    block = nullptr;
  }
  if (!block) {
    block = static_cast<SweepCell *>(Allocate(cells * unsigned(sizeof(SweepCell))));
    s->MeshCells = cells;
  }
  s->Mesh = static_cast<SweepCell **>(Allocate(unsigned(s->ProfileCount * sizeof(SweepCell *))));
  for (int r = 0; r < s->ProfileCount; ++r) s->Mesh[r] = block + size_t(r) * s->PathCount;
  s->MeshRows = s->ProfileCount;
}

namespace {

// The first profile's frame at the path's start: each profile point goes to
// start + x * across + y * upward.
struct FirstFrame {
  double start[3], across[3], upward[3];
};

FirstFrame PlaceFirstProfile(SweepRecord *s) {
  FirstFrame frame;
  const double *p0 = pathBuffer.points[0];
  memcpy(frame.start, p0, sizeof frame.start);
  double t[3];
  Sub(pathBuffer.points[1], p0, t);
  bool tangent = LengthOfVector(t) > 0;
  double up[3];
  bool haveUp = false;
  auto tryUp = [&](const double *u) {
    double cross[3];
    Cross(u, t, cross);
    if (tangent && LengthOfVector(cross) > 0) {
      memcpy(up, u, sizeof up);
      haveUp = true;
    }
  };
  if (s->PathPlanar) {
    double n[3] = {pathPlane[0], pathPlane[1], pathPlane[2]};
    double u[3] = {n[0], n[1], n[2]};
    if (s->HasRefNormal && Dot(u, s->RefNormal) < 0)
      for (double &v : u) v = -v;
    s->HasPlaneNormal = 1;
    memcpy(s->PlaneNormal, n, sizeof n);
    tryUp(u);
  }
  if (!haveUp && s->HasPlaneNormal) tryUp(s->PlaneNormal);
  if (!haveUp && s->HasRefNormal) tryUp(s->RefNormal);
  Normalise(t);
  double *across = frame.across, *upward = frame.upward;
  if (haveUp) {
    double w[3];
    Cross(up, t, w);
    Normalise(w);
    Cross(t, w, upward);
    Cross(t, upward, across);
  } else {
    double v[3];
    if (t[0] == 0 && t[1] == 0) {
      v[0] = 1, v[1] = 0, v[2] = 0;
    } else if (std::fabs(t[1]) < std::fabs(t[0])) {
      v[0] = 0, v[1] = t[0] < 0 ? 1 : -1, v[2] = 0;
    } else {
      v[0] = t[1] > 0 ? 1 : -1, v[1] = 0, v[2] = 0;
    }
    Cross(v, t, upward);
    Normalise(upward);
    Cross(t, upward, across);
  }
  for (int i = 0; i < 3; ++i) sideVector[i] = -t[i];
  return frame;
}

// A joint of the path: the plane that cuts the profile there, and the
// mirror of a fold.
struct Joint {
  double tin[3], cut[3], mirrorPlane[4];
  bool fold, mirrors;
};

// Each joint's cut plane and mirror, in order along the path (the side
// vector carries from one to the next); whether the last one folds.
bool MakeJoints(SweepRecord *s, std::vector<Joint> &joints) {
  joints.assign(size_t(std::max(s->PathCount, 1)), Joint());
  double(*P)[3] = pathBuffer.points;
  double tin[3];
  Unit(P[1], P[0], tin);
  int lastFold = 0;
  for (int i = 1; i <= s->PathCount - 1; ++i) {
    Joint &joint = joints[size_t(i)];
    double tout[3], back[3] = {-tin[0], -tin[1], -tin[2]};
    Unit(P[i + 1], P[i], tout);
    double d = Dot(tout, back);
    double *cut = joint.cut, mirror[3] = {0, 0, 0};
    int fold = 0;
    double bisect[3];
    Sub(tout, tin, bisect);
    if (d > Cos15) {
      fold = 1;
      memcpy(cut, tin, sizeof joint.cut);
      if (d > 0.9999) {
        Cross(sideVector, tin, mirror);
        Normalise(mirror);
      } else {
        Cross(tout, bisect, sideVector);
        Normalise(sideVector);
        PerpendicularPart(tout, bisect, mirror);
      }
    } else if (d > Cos178) {
      Cross(tout, bisect, sideVector);
      Normalise(sideVector);
      PerpendicularPart(tout, bisect, cut);
    } else {
      memcpy(cut, tout, sizeof joint.cut);
    }
    double *mirrorPlane = joint.mirrorPlane;
    mirrorPlane[0] = mirror[0], mirrorPlane[1] = mirror[1], mirrorPlane[2] = mirror[2], mirrorPlane[3] = 0;
    CalcPlaneD(mirrorPlane, P[i]);
    joint.fold = fold;
    joint.mirrors = fold && LengthOfVector(mirror) > 0;
    memcpy(joint.tin, tin, sizeof tin);
    if (i == s->PathCount - 2) lastFold = fold;
    memcpy(tin, tout, sizeof tin);
  }
  return lastFold;
}

// What the rows of one build share.
struct SweepRows {
  SweepRecord *s;
  int rows, columns;
  bool smooth;
  FirstFrame frame;
  std::vector<Joint> joints;
  bool closeUp = false;  // a closed planar path's last quad ends where its first starts
  std::vector<char> pathCrease;
};

// Row r cleared and carried along the path: the profile point placed at the
// start, then moved to each joint's cut plane (or round the circle).
void SweepRow(SweepRows &m, int r) {
  SweepRecord *s = m.s;
  SweepCell *row = s->Mesh[r];
  memset(static_cast<void *>(row), 0, size_t(m.columns) * sizeof(SweepCell));
  if (s->CircularPath) {
    double px = profileBuffer.points[r][0], py = profileBuffer.points[r][1];
    for (int c = 0; c <= s->PathCount; ++c) {
      const double *q = pathBuffer.points[c];
      double p[3] = {q[0] * px, q[1] * px, py};
      if (c < s->PathCount) memcpy(row[c].Pos, p, sizeof p);
      if (c > 0) memcpy(row[c - 1].End, p, sizeof p);
    }
    return;
  }
  const double *q = profileBuffer.points[r];
  const FirstFrame &f = m.frame;
  for (int i = 0; i < 3; ++i) row[0].Pos[i] = f.start[i] + q[0] * f.across[i] + q[1] * f.upward[i];
  double(*P)[3] = pathBuffer.points;
  for (int i = 1; i <= s->PathCount - 1; ++i) {
    const Joint &joint = m.joints[size_t(i)];
    double e[3];
    MoveToPlane(row[i - 1].Pos, joint.tin, joint.cut, P[i], e);
    memcpy(row[i - 1].End, e, sizeof e);
    if (joint.mirrors) {
      ReflectCoordinateInPlane(e, joint.mirrorPlane, row[i].Pos);
    } else {
      memcpy(row[i].Pos, e, sizeof e);
    }
    if (joint.fold) row[i].CreaseFlags |= PathCrease;
  }
  if (m.closeUp) memcpy(row[s->PathCount - 3].End, row[1].Pos, 3 * sizeof(double));
}

// The path's creases, by column: a fold of the sweep or a turn of more than
// 85 degrees (from row 0 once it is swept).
void FindPathCreases(SweepRows &m) {
  const double(*P)[3] = pathBuffer.points;
  m.pathCrease.assign(size_t(m.columns), 0);
  for (int c = 1; c <= m.columns - 2; ++c) {
    double in[3], out[3];
    Unit(P[c], P[c - 1], in);
    Unit(P[c + 1], P[c], out);
    m.pathCrease[size_t(c)] = (Cell(m.s, 0, c).CreaseFlags & PathCrease) || Dot(in, out) < Cos85;
  }
}

void MarkPathCreases(SweepRows &m, int r) {
  for (int c = 1; c <= m.columns - 2; ++c)
    if (m.pathCrease[size_t(c)]) Cell(m.s, r, c).CreaseFlags |= PathCrease;
}

// The faces of row r (rows r and r + 1 swept); under smooth lighting each
// corner starts from its face's normal.
void FaceNormals(SweepRows &m, int r) {
  SweepRecord *s = m.s;
  for (int c = 0; c <= m.columns - 2; ++c) {
    SweepCell &cell = Cell(s, r, c);
    const double *corners[4] = {cell.Pos, Cell(s, r + 1, c).Pos, Cell(s, r + 1, c).End, cell.End};
    double n[3];
    NewellNormal(corners, 4, n);
    float f[3] = {float(n[0]), float(n[1]), float(n[2])};
    Normalisef(f);
    if (s->InsideOut)
      for (float &v : f) v = -v;
    memcpy(cell.FaceNormal, f, sizeof f);
    if (m.smooth)
      for (auto &corner : cell.CornerNormal) memcpy(corner, f, sizeof corner);
  }
}

// Rows r and r - 1 share their corners' normals unless the profile creases
// at r.
void ShareAcrossRows(SweepRows &m, int r) {
  const double(*Q)[3] = profileBuffer.points;
  double in[3], out[3];
  Unit(Q[r], Q[r - 1], in);
  Unit(Q[r + 1], Q[r], out);
  if (Dot(in, out) < Cos85) {
    for (int c = 0; c < m.columns; ++c) Cell(m.s, r, c).CreaseFlags |= ProfileCrease;
    return;
  }
  for (int c = 1; c <= m.columns - 3; ++c) {
    SweepCell &here = Cell(m.s, r, c), &below = Cell(m.s, r - 1, c);
    AddTo(here.CornerNormal[0], below.FaceNormal);
    AddTo(here.CornerNormal[3], below.FaceNormal);
    AddTo(below.CornerNormal[1], here.FaceNormal);
    AddTo(below.CornerNormal[2], here.FaceNormal);
  }
}

// Neighbours along row r share their corners' normals but across a path
// crease.
void ShareAlongRow(SweepRows &m, int r) {
  for (int c = 1; c <= m.columns - 2; ++c) {
    if (m.pathCrease[size_t(c)]) continue;
    SweepCell &here = Cell(m.s, r, c), &before = Cell(m.s, r, c - 1);
    AddTo(here.CornerNormal[0], before.FaceNormal);
    AddTo(here.CornerNormal[1], before.FaceNormal);
    AddTo(before.CornerNormal[3], here.FaceNormal);
    AddTo(before.CornerNormal[2], here.FaceNormal);
  }
}

// The diagonal neighbours of row r and the row before it; that row then
// takes nothing more and is made unit.
void ShareDiagonally(SweepRows &m, int r) {
  SweepRecord *s = m.s;
  for (int c = 1; c <= m.columns - 2; ++c) {
    if (Cell(s, r, c).CreaseFlags) continue;
    SweepCell &a = Cell(s, r, c), &b = Cell(s, r - 1, c), &d = Cell(s, r - 1, c - 1), &e = Cell(s, r, c - 1);
    AddTo(a.CornerNormal[0], d.FaceNormal);
    AddTo(d.CornerNormal[2], a.FaceNormal);
    AddTo(b.CornerNormal[1], e.FaceNormal);
    AddTo(e.CornerNormal[3], b.FaceNormal);
  }
  if (r >= 2)
    for (int c = 1; c <= m.columns - 3; ++c)
      for (auto &corner : Cell(s, r - 1, c).CornerNormal) Normalisef(corner);
}

}  // namespace

// The mesh is made a few rows at a time, in one pass down its memory: row k
// is swept, then the faces of the row before it, then the rows behind those
// take their neighbours' normals (across rows, along the row, diagonally, in
// that order for each corner), and the row three behind is made unit. A
// large mesh is thus built while its rows are still in the cache.
void SweepAndShade(SweepRecord *s) {
  SweepRows m;
  m.s = s;
  m.rows = s->ProfileCount;
  m.columns = s->PathCount;
  m.smooth = CurrentLighting == Smooth;
  if (!s->CircularPath) {
    m.frame = PlaceFirstProfile(s);
    bool lastFold = MakeJoints(s, m.joints);
    m.closeUp = s->PathList.Closed && s->PathPlanar && !lastFold;
  }
  int rows = m.rows;
  for (int k = 0; k <= rows; ++k) {
    if (k < rows) {
      SweepRow(m, k);
      if (m.smooth) {
        if (k == 0) FindPathCreases(m);
        MarkPathCreases(m, k);
      }
    }
    int f = k - 1, h = k - 2;
    if (f >= 0 && f <= rows - 2) FaceNormals(m, f);
    if (!m.smooth) continue;
    if (f >= 1 && f <= rows - 2) ShareAcrossRows(m, f);
    if (h >= 1 && h <= rows - 3) ShareAlongRow(m, h);
    if (h >= 1 && h <= rows - 2) ShareDiagonally(m, h);
  }
}

void CalcSweepTextureCoords(SweepRecord *s) {
  if (!s->ApplyTexture || !*CurrentTexture()) return;
  int rows = s->ProfileCount, columns = s->PathCount;
  const double(*Q)[3] = profileBuffer.points;
  const double(*P)[3] = pathBuffer.points;
  double length = 0;
  for (int r = 2; r <= rows - 2; ++r) length += DistanceBetweenCoords(Q[r], Q[r - 1]);
  double scale = length > 0 ? s->RepeatFactor / length : 0;
  profileTextureScale = scale;
  double along = 0;
  for (int r = 1; r <= rows - 2; ++r) {
    if (r > 1) along += DistanceBetweenCoords(Q[r], Q[r - 1]);
    float a = float(along * scale);
    for (int c = 0; c <= columns - 2; ++c) {
      if (s->Sideways)
        Cell(s, r, c).V = -a;
      else
        Cell(s, r, c).U = a;
    }
  }
  double pathScale = s->TextureStretch != 0 ? scale / s->TextureStretch : 0;
  along = 0;
  std::vector<float> across(size_t(columns), 0);
  for (int c = 1; c <= columns - 2; ++c) {
    if (c > 1) along += DistanceBetweenCoords(P[c], P[c - 1]);
    across[size_t(c)] = float(along * pathScale);
  }
  for (int r = 1; r <= rows - 2; ++r)
    for (int c = 1; c <= columns - 2; ++c) {
      if (s->Sideways)
        Cell(s, r, c).U = across[size_t(c)];
      else
        Cell(s, r, c).V = across[size_t(c)];
    }
}

void TextureCapPolygon(WorkPoly *poly, double t) {
  if (!CalcWorkPolyNormal(poly)) return;
  double normal[3] = {poly->Normal[0], poly->Normal[1], poly->Normal[2]}, m[16];
  int axis = RotateToAxis(normal, m);
  for (WorkPolyBead *b = poly->FirstBead; b; b = b->Next) {
    double q[3];
    Rotate3d(b->Coordinate, m, q);
    float u = axis == 0 ? float(q[1] * t) : axis == 1 ? float(-q[0] * t) : float(q[0] * t);
    float v = axis == 0 ? float(q[2] * t) : axis == 1 ? float(q[2] * t) : float(q[1] * t);
    b->TextureCoord[0] = u;
    b->TextureCoord[1] = v;
  }
}

void MakeSweepCaps(SweepRecord *s) {
  if (!s->CapEnds) return;
  int rows = s->ProfileCount, columns = s->PathCount;
  int real = s->ProfileList.Closed ? rows - 3 : rows - 2;
  double t = profileTextureScale;
  if (!s->PathList.Closed) {
    // A cap needs three corners; a profile of one or two points has none.
    if (real < 3) return;
    WorkPoly *first = CapThrough(s, 1, real, 1, 1);
    WorkPoly *second = CapThrough(s, 1, real, columns - 2, columns - 2);
    for (WorkPoly *cap : {first, second}) {
      int r = 1;
      for (WorkPolyBead *b = cap->FirstBead; b; b = b->Next, ++r) {
        b->TextureCoord[0] = float(profileBuffer.points[r][0] * t);
        b->TextureCoord[1] = float(profileBuffer.points[r][1] * t);
      }
    }
    ReverseWorkPoly(s->InsideOut ? second : first);
    MakeWorkPolyConvex(first);
    MakeWorkPolyConvex(second);
    PushCap(s, first);
    PushCap(s, second);
  } else if ((s->PathPlanar || s->CircularPath) && !s->ProfileList.Closed && columns - 3 >= 3) {
    // A revolve is capped too when asked: its circle is planar though it
    // has no path beads to judge by.
    WorkPoly *first = CapThrough(s, 1, 1, 1, columns - 3);
    WorkPoly *second = CapThrough(s, rows - 2, rows - 2, 1, columns - 3);
    TextureCapPolygon(first, t);
    TextureCapPolygon(second, t);
    ReverseWorkPoly(s->InsideOut ? first : second);
    MakeWorkPolyConvex(first);
    MakeWorkPolyConvex(second);
    PushCap(s, first);
    PushCap(s, second);
  }
  s->PolygonCount += PolysInWorkPoly(s->Caps);
}

void BuildSweep(SweepRecord *s) {
  if (ElistLength(&s->PathList) < 3) s->PathList.Closed = 0;
  if (ElistLength(&s->ProfileList) < 3) s->ProfileList.Closed = 0;
  CheckPathPlanar(s);
  if (!s->PathPlanar) s->PathList.Closed = 0;
  EvaluateSweepCurves(s);
  if (s->PathCount < 4 || s->ProfileCount < 4) {
    s->PolygonCount = 0;
    FreeSweepMesh(s);
    return;
  }
  s->PolygonCount = (s->PathCount - 3) * (s->ProfileCount - 3);
  AllocateSweepMesh(s);
  SweepAndShade(s);
  CalcSweepTextureCoords(s);
  MakeSweepCaps(s);
  if (s->DoubleSided) s->PolygonCount *= 2;
}
