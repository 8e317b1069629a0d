/*
 * Builds geodesic unit spheres from an icosahedron, draws them scaled and placed, or copies one
 * into the current object as polygons. A request goes through CurrentSphereMesh, which looks in a
 * five-slot cache ordered by last use and on a miss subdivides each face into a patch of points,
 * then links those into triangle strips. The drawing and adding code only walks these strips.
 * Strips and beads hold pointers into their patch's point array, so they live and die with it.
 * FreeSpheres drops meshes and spare records alike, and the next request builds afresh.
 */
#include "solids/Spheres.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "solids/VertexWelder.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "toolkit/Maths.h"

int SphereMeshesBuilt = 0;

namespace {

// A / B is about 1.618, the golden ratio, which makes the twelve points below the corners of a
// regular icosahedron. Their length does not matter, since each computed point is brought to
// length 1 by Unitise.
const float A = 5.854102f, B = 3.618034f;
const double Base[12][3] = {{0, A, B},  {0, A, -B},  {0, -A, B}, {0, -A, -B}, {B, 0, A},  {B, 0, -A},
                            {-B, 0, A}, {-B, 0, -A}, {A, B, 0},  {A, -B, 0},  {-A, B, 0}, {-A, -B, 0}};
// The order matters: a partial mesh takes just the first 12 faces. The last eight are those whose
// corners in Base all have z <= 0, so leaving them out opens the sphere on its -z side.
const int Faces[20][3] = {{0, 6, 4},   {4, 6, 2},  {0, 10, 6}, {0, 4, 8},  {6, 11, 2}, {4, 2, 9}, {8, 4, 9},
                          {6, 10, 11}, {0, 1, 10}, {1, 0, 8},  {2, 11, 3}, {2, 3, 9},  {8, 9, 5}, {11, 10, 7},
                          {1, 5, 7},   {3, 7, 5},  {1, 8, 5},  {10, 1, 7}, {9, 3, 5},  {11, 7, 3}};
double Aligned[12][3];
int AlignedFaces[20][3];
int aligned = 0;

// Slot 0 is the current mesh and slot 4 the one unused for longest; empty slots are null.
SphereMesh *slots[5];
// keyDepth is -1 while the cache holds no mesh; EmptySphereCache relies on this to know whether
// there is anything to free.
int keyDepth = -1, keyPartial = -1, keyTextured = -1;

// Spare lists: released records wait here for the next mesh. Records are
// made a block at a time (a depth-32 sphere has some 20,000 beads), and the
// blocks go back when the lists are released, all records being spare then.
template <typename T>
struct Spares {
  std::vector<T *> free;
  std::vector<T *> blocks;
  T *Take() {
    // Records come back as they were left, or raw from a new block, so the caller must set every
    // field.
    if (free.empty()) Grow();
    T *t = free.back();
    free.pop_back();
    return t;
  }
  void Give(T *t) { free.push_back(t); }
  // Frees the memory under every record ever taken, so no mesh may still be in use. The free list
  // is cleared too, as its pointers lead into those blocks.
  void Release() {
    for (T *block : blocks) Free(block);
    blocks.clear();
    blocks.shrink_to_fit();
    free.clear();
    free.shrink_to_fit();
  }

 private:
  void Grow() {
    // Blocks double from 64 records up to 1024, small enough for the heap to
    // reuse (larger ones are fresh pages from the system each time).
    size_t count = size_t(64) << (blocks.size() < 4 ? blocks.size() : 4);
    T *block = static_cast<T *>(Allocate(unsigned(count * sizeof(T))));
    blocks.push_back(block);
    // Pushed from last to first, so that Take, which pops from the back, hands out a new block in
    // ascending address order.
    for (size_t i = count; i-- > 0;) free.push_back(block + i);
  }
};
Spares<SphereBead> beadSpares;
Spares<SphereStrip> stripSpares;
Spares<SpherePatch> patchSpares;

// Placeholder for pointers not yet set. It is not a valid address: BuildSphereStrips must replace
// it in each record before anything reads through it.
double *const Unfilled = reinterpret_cast<double *>(static_cast<unsigned long>(291));

SphereBead *NewSphereBead() {
  SphereBead *b = beadSpares.Take();
  *b = SphereBead{Unfilled, {0, 0}, {0, 0, 0}, nullptr};
  return b;
}

SphereStrip *NewSphereStrip() {
  SphereStrip *s = stripSpares.Take();
  *s = SphereStrip{nullptr, Unfilled, Unfilled, {0, 0}, {0, 0}, nullptr};
  return s;
}

// Pitches the icosahedron so that corners 0 and 3, which lie opposite each other, come onto the y
// axis, then yaws it 5 degrees. Textured meshes use this copy, because SphereTextureCoords takes
// the y axis as its poles.
void AlignIcosahedron() {
  double m[16];
  MultMatrix(PitchMatrix(-std::atan2(double(B), double(A)) * 180 / M_PI), YawMatrix(5), m);
  for (int i = 0; i < 12; ++i) TransformCoordinate(Base[i], m, Aligned[i]);
  // Rounding may leave tiny x and z values here; they must be exactly 0, as SphereTextureCoords
  // recognises a pole by comparing with 0.
  for (int pole : {0, 3}) Aligned[pole][0] = Aligned[pole][2] = 0;
  for (int f = 0; f < 20; ++f) {
    int *face = AlignedFaces[f];
    memcpy(face, Faces[f], sizeof Faces[f]);
    // Brings a pole, if the face has one, to the first corner. The turn is cyclic, so the winding
    // is kept: (2, 11, 3) becomes (11, 3, 2), then (3, 2, 11). The pole thus becomes point 0 of
    // its patch, touched only by the one-triangle strip, which is the case MendStripTexture
    // handles.
    for (int turn = 0; turn < 3 && face[0] != 0 && face[0] != 3; ++turn)
      if (face[1] == 0 || face[1] == 3 || face[2] == 0 || face[2] == 3) {
        int first = face[0];
        face[0] = face[1], face[1] = face[2], face[2] = first;
      }
  }
  aligned = 1;
}

void Unitise(double *p) {
  double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  for (int i = 0; i < 3; ++i) p[i] /= l;
}

// A point k/n of the way along the base edge between two corners, always
// computed from the lower-numbered corner, so that the two patches sharing
// the edge get the same bits.
void EdgePoint(const double (*base)[3], int a, int b, int k, int n, double *out) {
  // Swapping the ends also mirrors the step: with n = 5, point 1 from corner 6 towards corner 0 is
  // computed as point 4 from 0 towards 6.
  if (a > b) std::swap(a, b), k = n - k;
  if (k == 0) {
    memcpy(out, base[a], 3 * sizeof(double));
  } else if (k == n) {
    memcpy(out, base[b], 3 * sizeof(double));
  } else {
    double t = double(k) / n;
    for (int i = 0; i < 3; ++i) out[i] = base[a][i] + (base[b][i] - base[a][i]) * t;
  }
  Unitise(out);
}

// Fills the points row by row from corner a: row i has i + 1 points, running from edge a-c to edge
// a-b, and point j of it has index i(i + 1)/2 + j. At n = 5 that makes 21 points. Border points
// must come from EdgePoint, since interpolating them here could differ in the last bits from the
// neighbouring patch and break the welding in AddSphereToObject.
void SubdivideSphereFace(const double (*base)[3], const int *face, int n, double (*points)[3]) {
  const double *a = base[face[0]], *b = base[face[1]], *c = base[face[2]];
  int k = 0;
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n, p[3], q[3];
    for (int d = 0; d < 3; ++d) {
      p[d] = a[d] + (c[d] - a[d]) * t;
      q[d] = a[d] + (b[d] - a[d]) * t;
    }
    for (int j = 0; j <= i; ++j, ++k) {
      double *out = points[k];
      if (j == 0) {
        EdgePoint(base, face[0], face[2], i, n, out);
      } else if (j == i) {
        EdgePoint(base, face[0], face[1], i, n, out);
      } else if (i == n) {
        EdgePoint(base, face[2], face[1], j, n, out);
      } else {
        for (int d = 0; d < 3; ++d) out[d] = p[d] + (q[d] - p[d]) * j / i;
        Unitise(out);
      }
    }
  }
}

// Makes u continuous along a strip that crosses the seam where u jumps between 1 and 0. Going up,
// 0.9, 0.95, 0.02 becomes 0.9, 0.95, 1.02; going down, 0.1, 0.95 becomes 0.1, -0.05. Without this
// the triangle on the seam would squeeze nearly the whole texture backwards into itself.
void MendStripTexture(SphereStrip *s) {
  std::vector<float *> us;
  us.push_back(&s->TextureCoord1[0]);
  us.push_back(&s->TextureCoord2[0]);
  for (SphereBead *b = s->FirstBead; b; b = b->Next) us.push_back(&b->TextureCoord[0]);
  int wrap = 0;  // 1 up, -1 down
  float last = 100;
  for (float *u : us) {
    // A pole has no u of its own, so it must neither start a wrap nor count as the last value.
    if (*u == 100) continue;
    if (!wrap && last != 100) {
      if (last > 0.75f && *u < 0.25f)
        wrap = 1;
      else if (last < 0.25f && *u > 0.75f)
        wrap = -1;
    }
    if (wrap == 1 && *u < 0.25f)
      *u += 1;
    else if (wrap == -1 && *u > 0.75f)
      *u -= 1;
    if (!wrap) last = *u;
  }
  // Done after the seam is mended, so that the mean is taken of continuous values: 0.9 and 0.1,
  // mended to 1.1, give the pole 1.0 and not 0.5.
  if (s->TextureCoord2[0] == 100 && s->FirstBead)
    s->TextureCoord2[0] = (s->TextureCoord1[0] + s->FirstBead->TextureCoord[0]) / 2;
}

void BuildSphereStrips(SpherePatch *patch, int n, int textured) {
  auto at = [&](int row, int j) { return patch->Points[row * (row + 1) / 2 + j]; };
  for (int r = 0; r < n; ++r) {
    SphereStrip *s = NewSphereStrip();
    s->P1 = at(r + 1, 0);
    s->P2 = at(r, 0);
    SphereBead **tail = &s->FirstBead;
    const double *x = s->P1, *y = s->P2;
    // Strip r zigzags between rows r + 1 and r, each bead closing one triangle with the two points
    // before it. For r = 1 the points are 3, 1, then beads 4, 2, 5: three triangles. Over all
    // strips a patch has n * n.
    for (int k = 0; k < 2 * r + 1; ++k) {
      SphereBead *b = NewSphereBead();
      b->Point = k % 2 == 0 ? at(r + 1, k / 2 + 1) : at(r, k / 2 + 1);
      float sum[3];
      // The sum of three unit corners points outwards through the middle of the triangle, so the
      // normal needs no cross product and does not depend on the winding, which alternates along
      // the strip.
      for (int d = 0; d < 3; ++d) sum[d] = float(b->Point[d] + x[d] + y[d]);
      Normalisef(sum);
      memcpy(b->FacetNormal, sum, sizeof sum);
      if (textured) SphereTextureCoords(b->Point, b->TextureCoord);
      *tail = b;
      tail = &b->Next;
      x = y;
      y = b->Point;
    }
    if (textured) {
      SphereTextureCoords(s->P1, s->TextureCoord1);
      SphereTextureCoords(s->P2, s->TextureCoord2);
      MendStripTexture(s);
    }
    // Strips are pushed at the front, so the list runs from the widest row to the tip;
    // DrawSphereWire counts its rows down to match.
    s->Next = patch->FirstStrip;
    patch->FirstStrip = s;
  }
}

// A textured mesh reads the aligned corners, so AlignIcosahedron must have run first;
// CurrentSphereMesh sees to that.
SphereMesh *MakeSphereMesh(int depth, int partial, int textured) {
  ++SphereMeshesBuilt;
  SphereMesh *mesh = static_cast<SphereMesh *>(Allocate(sizeof(SphereMesh)));
  *mesh = SphereMesh{depth, partial, textured, nullptr};
  int faces = partial ? 12 : 20;
  SpherePatch **tail = &mesh->FirstPatch;
  int points = (depth + 1) * (depth + 2) / 2;
  for (int f = 0; f < faces; ++f) {
    SpherePatch *patch = patchSpares.Take();
    patch->Points = static_cast<double(*)[3]>(Allocate(unsigned(points * sizeof(double[3]))));
    patch->FirstStrip = nullptr;
    patch->Next = nullptr;
    if (textured) {
      SubdivideSphereFace(Aligned, AlignedFaces[f], depth, patch->Points);
    } else {
      SubdivideSphereFace(Base, Faces[f], depth, patch->Points);
    }
    BuildSphereStrips(patch, depth, textured);
    *tail = patch;
    tail = &patch->Next;
  }
  return mesh;
}

// Returns the mesh's records to the spare lists; when the lists are to be
// released at once (keepSpares 0) only the point arrays and the mesh go.
void FreeSphereMesh(SphereMesh *mesh, int keepSpares = 1) {
  if (!mesh) return;
  SpherePatch *patch = mesh->FirstPatch;
  while (patch) {
    SpherePatch *nextPatch = patch->Next;
    SphereStrip *s = keepSpares ? patch->FirstStrip : nullptr;
    while (s) {
      SphereStrip *nextStrip = s->Next;
      for (SphereBead *b = s->FirstBead, *nb; b; b = nb) {
        nb = b->Next;
        beadSpares.Give(b);
      }
      stripSpares.Give(s);
      s = nextStrip;
    }
    Free(patch->Points);
    if (keepSpares) patchSpares.Give(patch);
    patch = nextPatch;
  }
  Free(mesh);
}

void EmptySphereCache(int keepSpares = 1) {
  if (keyDepth != -1)
    for (SphereMesh *&m : slots) FreeSphereMesh(m, keepSpares);
  for (SphereMesh *&m : slots) m = nullptr;
  keyDepth = -1;
}

void Send(const double *p, int twoD) {
  float f[3] = {float(p[0]), float(p[1]), float(p[2])};
  if (twoD)
    v2f(f);
  else
    v3f(f);
}

void SendNormal(const double *p) {
  float f[3] = {float(p[0]), float(p[1]), float(p[2])};
  n3f(f);
}

void DrawSphereStrips(SphereMesh *mesh, int twoD, int textured) {
  for (SpherePatch *patch = mesh->FirstPatch; patch; patch = patch->Next)
    for (SphereStrip *s = patch->FirstStrip; s; s = s->Next) {
      bgntmesh();
      // On the unit sphere a point is also its own outward normal.
      SendNormal(s->P1);
      if (textured) t2f(s->TextureCoord1);
      Send(s->P1, twoD);
      SendNormal(s->P2);
      if (textured) t2f(s->TextureCoord2);
      Send(s->P2, twoD);
      for (SphereBead *b = s->FirstBead; b; b = b->Next) {
        SendNormal(b->Point);
        if (textured) t2f(b->TextureCoord);
        Send(b->Point, twoD);
      }
      endtmesh();
    }
}

// Calls the function with each triangle of a patch, turned alike.
template <typename F>
void ForEachPatchTriangle(SpherePatch *patch, F function) {
  for (SphereStrip *s = patch->FirstStrip; s; s = s->Next) {
    const double *x = s->P1, *y = s->P2;
    float *ux = s->TextureCoord1, *uy = s->TextureCoord2;
    int odd = 1;
    for (SphereBead *b = s->FirstBead; b; b = b->Next, odd = !odd) {
      if (odd)
        function(x, ux, y, uy, b);
      else
        function(y, uy, x, ux, b);
      x = y, ux = uy;
      y = b->Point, uy = b->TextureCoord;
    }
  }
}

template <typename F>
void ForEachTriangle(SphereMesh *mesh, F function) {
  for (SpherePatch *patch = mesh->FirstPatch; patch; patch = patch->Next)
    ForEachPatchTriangle(patch, function);
}

void DrawSphereFacets(SphereMesh *mesh, int twoD, int textured) {
  ForEachTriangle(mesh, [&](const double *a, float *ua, const double *b, float *ub, SphereBead *c) {
    n3f(c->FacetNormal);
    bgnpolygon();
    if (textured) t2f(ua);
    Send(a, twoD);
    if (textured) t2f(ub);
    Send(b, twoD);
    if (textured) t2f(c->TextureCoord);
    Send(c->Point, twoD);
    endpolygon();
  });
}

// Each strip is one line: the zigzag draws the slanting edges and ends at the far end of row r +
// 1, then the line runs back along that row. The edges of row r are left to the strip above it, so
// no edge is drawn twice within a patch.
void DrawSphereWire(SphereMesh *mesh, int twoD) {
  int n = mesh->Depth;
  for (SpherePatch *patch = mesh->FirstPatch; patch; patch = patch->Next) {
    int r = n - 1;  // strips run from the last row pair to the first
    for (SphereStrip *s = patch->FirstStrip; s; s = s->Next, --r) {
      bgnline();
      Send(s->P1, twoD);
      Send(s->P2, twoD);
      for (SphereBead *b = s->FirstBead; b; b = b->Next) Send(b->Point, twoD);
      for (int j = r + 1; j >= 0; --j) Send(patch->Points[(r + 1) * (r + 2) / 2 + j], twoD);
      endline();
    }
  }
}

}  // namespace

// The point must be of unit length, or acos may get a value outside its range. u goes once round
// the y axis and v rises from 0 at y = -1 to 1 at y = 1; (1, 0, 0) gives 0.75, 0.5.
void SphereTextureCoords(const double p[3], float uv[2]) {
  uv[0] = p[0] == 0 && p[2] == 0 ? 100.0f : float(std::atan2(p[0], p[2]) / (2 * M_PI) + 0.5);
  uv[1] = float(std::acos(-p[1]) / M_PI);
}

void InitSpheres() { EmptySphereCache(); }

void FreeSpheres() {
  // Must come before the releases: it still reads the patches, whose memory goes with the spare
  // blocks.
  EmptySphereCache(0);
  beadSpares.Release();
  stripSpares.Release();
  patchSpares.Release();
}

// Each patch has depth * depth triangles, so depth 5 gives 500, or 300 for a partial sphere. The
// count matches the mesh for depths from 1 to 32, which CurrentSphereMesh takes unchanged.
int SpherePolygons(int flags, int depth) {
  return ((2 * depth * depth) / 2) * ((flags & SpherePartial) ? 12 : 20);
}

// The mesh stays owned by the cache. The pointer holds until enough other keys push it out of slot
// 4, or until InitSpheres, FreeSpheres or AddSphereToObject empties the cache.
SphereMesh *CurrentSphereMesh(int flags, int depth) {
  if (depth < 1) depth = 5;
  if (depth > 32) depth = 32;
  int partial = flags & SpherePartial, textured = flags & SphereTextured;
  auto matches = [&](SphereMesh *m) {
    return m && m->Depth == depth && m->Partial == partial && m->Textured == textured;
  };
  if (!matches(slots[0])) {
    int found = -1;
    for (int i = 1; i < 5 && found < 0; ++i)
      if (matches(slots[i])) found = i;
    if (found > 0) {
      SphereMesh *m = slots[found];
      // Moves the found mesh to the front and the ones before it down by one: a hit in slot 3
      // shifts slots 0 to 2 into 1 to 3 and leaves slot 4 alone.
      for (int i = found; i > 0; --i) slots[i] = slots[i - 1];
      slots[0] = m;
    } else {
      if (!aligned) AlignIcosahedron();
      // Freed before the new mesh is made, so that its strips and beads are reused at once.
      FreeSphereMesh(slots[4]);
      for (int i = 4; i > 0; --i) slots[i] = slots[i - 1];
      slots[0] = MakeSphereMesh(depth, partial, textured);
    }
  }
  keyDepth = depth;
  keyPartial = partial;
  keyTextured = textured;
  return slots[0];
}

void DrawSphere(float x, float y, float z, float radius, int flags, int depth) {
  SphereMesh *mesh = CurrentSphereMesh(flags, depth);
  int style = flags & 3;
  if (style == SphereNoDraw) return;
  pushmatrix();
  // The matrices act on the points in reverse order: scaled first, then turned, then moved to the
  // centre.
  translate(x, y, z);
  if (flags & SpherePolesOnZ) rot(90, 'x');
  scale(radius, radius, radius);
  int twoD = flags & SphereTwoD, textured = flags & SphereTextured;
  if (style == SphereSmooth)
    DrawSphereStrips(mesh, twoD, textured);
  else if (style == SphereFlat)
    DrawSphereFacets(mesh, twoD, textured);
  else
    DrawSphereWire(mesh, twoD);
  popmatrix();
}

void AddSphereToObject(const double c[3], double r, int depth, int textured) {
  SphereMesh *mesh = CurrentSphereMesh(SphereNoDraw | (textured ? SphereTextured : 0), depth);
  Texture *texture = *CurrentTexture();
  int n = mesh->Depth, points = (n + 1) * (n + 2) / 2;
  // Points inside a patch are its own; those on its border (shared with the
  // neighbouring patches, bit for bit) are welded by position. The mesh's
  // points lie more than half a unit over the depth apart on the unit sphere:
  // while that is far more than single precision blurs at the sphere's size,
  // no other two corners share a single-precision position, and into an
  // object without vertices the weld is the whole of the vertex merge.
  const double span = std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) + std::fabs(r);
  // Must be tested before any vertex is added. Centre (100, 0, 0), radius 10 and depth 5 give 2 >
  // 0.011, so the merge can be skipped; a radius of 0 fails the test.
  const bool alone = *FirstVertex() == nullptr && std::fabs(r) / n > 1e-4 * span;
  std::vector<char> border(size_t(points), 0);
  for (int i = 0, k = 0; i <= n; ++i)
    for (int j = 0; j <= i; ++j, ++k) border[size_t(k)] = j == 0 || j == i || i == n;
  // An icosahedron has 30 edges with n - 1 points inside each, and 12 corners: at depth 5 that is
  // 132 border positions, within the 162 passed here.
  VertexWelder welder(size_t(30) * n + 12);
  std::vector<Vertex *> made(static_cast<size_t>(points));
  for (SpherePatch *patch = mesh->FirstPatch; patch; patch = patch->Next) {
    // Indices are local to a patch, so the vertices of the previous patch must be forgotten; only
    // the welder carries over.
    std::fill(made.begin(), made.end(), nullptr);
    auto corner = [&](PolygonBead **beads, const double *p, const float *uv) {
      // Recovers the point's index from its address, three doubles to a point; p must therefore
      // lie in this patch's array.
      size_t k = size_t((p - patch->Points[0]) / 3);
      Vertex *&v = made[k];
      if (!v) {
        // Turns the mesh 90 degrees about x, its y axis becoming the object's z, as SpherePolesOnZ
        // does when drawing. Being a rotation, it keeps the winding.
        double at[3] = {c[0] + p[0] * r, c[1] - p[2] * r, c[2] + p[1] * r};
        v = border[k] ? welder.At(at) : AddVertex(at[0], at[1], at[2]);
      }
      PolygonBead *bead = AddPolygonBead(beads, v);
      if (textured) {
        bead->TextureCoord[0] = uv[0];
        bead->TextureCoord[1] = uv[1];
      }
    };
    ForEachPatchTriangle(patch, [&](const double *a, float *ua, const double *b, float *ub, SphereBead *k) {
      PolygonBead *beads = nullptr;
      corner(&beads, a, ua);
      corner(&beads, b, ub);
      corner(&beads, k->Point, k->TextureCoord);
      Polygon *polygon = AddPolygon(beads, nullptr);
      if (textured) {
        polygon->Texture = texture;
        polygon->TextureMaterial = *CurrentMaterial();
      }
    });
  }
  // Empties the whole cache, meshes kept for drawing included; mesh must not be used after this.
  FreeSpheres();
  if (alone) {
    *NormalsOK() = 0;
  } else {
    DeleteDuplicateVertices();
  }
}
