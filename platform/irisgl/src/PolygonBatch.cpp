// Polygons drawn as arrays of triangles. A polygon's vertices, and the
// normals, texture coordinates and colours given between them, are gathered
// until endpolygon; the polygon is then cut into a fan of triangles and kept
// in the batch, which is drawn as one glDrawArrays when anything else is
// asked of the layer (a state change, another primitive, a read, a swap) or
// when it is full. Each fan triangle ends on the polygon's first vertex, so
// flat shading takes its colour from there as it would for the polygon. A
// polygon whose corners the triangles cannot give their attributes (one
// first set after a vertex) or that has a vertex with w other than 1 is sent
// as a polygon, as it came.
#include "State.h"

#include <cstddef>
#include <cstring>

namespace irisgl {

namespace {

enum Kind { Normal, TexCoord, Colour, Kinds };
const int* const Width = AttributeWidth;
const GLenum Current[Kinds] = {GL_CURRENT_NORMAL, GL_CURRENT_TEXTURE_COORDS, GL_CURRENT_COLOR};
const size_t FullBatch = 3 * 65536;  // vertices

// A vertex of the polygon and the attributes given before it.
struct Corner {
  float position[4];
  float attribute[Kinds][4];
  unsigned known;  // the attributes given so far, a bit each
};

// The polygon between bgnpolygon and endpolygon.
struct Gathered {
  bool on = false;
  std::vector<Corner> corners;
  float now[Kinds][4] = {};
  unsigned set = 0;         // the attributes given, a bit each
  bool lateFirst = false;   // an attribute first given after a vertex
  bool projective = false;  // a vertex with w other than 1
};

// Triangles waiting to be drawn, with an array for each attribute any of
// them was given; `last` is each attribute as last given.
struct Batch {
  std::vector<float> positions;
  std::vector<float> attributes[Kinds];
  bool used[Kinds] = {};
  float last[Kinds][4] = {};
  GLXContext context = nullptr;
};

Gathered gathered;
Batch batch;

size_t batchVertices() { return batch.positions.size() / 3; }

void sendAttribute(int kind, const float* v) {
  if (kind == Normal) glNormal3fv(v);
  else if (kind == TexCoord) glTexCoord2fv(v);
  else glColor4fv(v);
}

bool record(int kind, const float* v) {
  if (!gathered.on) return false;
  unsigned bit = 1u << kind;
  if (!(gathered.set & bit) && !gathered.corners.empty()) gathered.lateFirst = true;
  gathered.set |= bit;
  std::memcpy(gathered.now[kind], v, sizeof(float) * Width[kind]);
  return true;
}

// The polygon as it came: each vertex after the attributes known at it,
// then the attributes as last given.
void sendAsPolygon() {
  glBegin(GL_POLYGON);
  for (const Corner& c : gathered.corners) {
    for (int k = 0; k < Kinds; ++k)
      if (c.known & (1u << k)) sendAttribute(k, c.attribute[k]);
    glVertex4fv(c.position);
  }
  for (int k = 0; k < Kinds; ++k)
    if (gathered.set & (1u << k)) sendAttribute(k, gathered.now[k]);
  glEnd();
}

// An attribute first given in this batch: the vertices before it take the
// current value, which nothing has changed since the batch began.
void startAttribute(int kind) {
  float now[4] = {0, 0, 0, 1};
  glGetFloatv(Current[kind], now);
  std::vector<float>& a = batch.attributes[kind];
  size_t n = batchVertices();
  if (n && keepingPolygons()) spoilKeeping();  // drawn again, OpenGL's values may differ
  a.clear();
  a.reserve(FullBatch * Width[kind]);
  for (size_t i = 0; i < n; ++i) a.insert(a.end(), now, now + Width[kind]);
  std::memcpy(batch.last[kind], now, sizeof now);
  batch.used[kind] = true;
}

// Appends the fan's corners (i, i + 1, 0) of each attribute: `width` floats
// at `offset` in each corner.
void appendFan(std::vector<float>& to, const std::vector<Corner>& corners, size_t offset, int width) {
  size_t at = to.size(), triangles = corners.size() - 2;
  to.resize(at + triangles * 3 * width);
  float* out = to.data() + at;
  auto put = [&out, offset, width](const Corner& c) {
    const float* v = reinterpret_cast<const float*>(&c) + offset;
    for (int j = 0; j < width; ++j) *out++ = v[j];
  };
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    put(corners[i]);
    put(corners[i + 1]);
    put(corners[0]);
  }
}

void addTriangles() {
  const std::vector<Corner>& corners = gathered.corners;
  if (batchVertices() + 3 * (corners.size() - 2) > FullBatch) flushPolygonBatch();
  if (batch.positions.empty()) {
    batch.context = glXGetCurrentContext();
    batch.positions.reserve(FullBatch * 3);
  }
  for (int k = 0; k < Kinds; ++k) {
    if ((gathered.set & (1u << k)) && !batch.used[k]) startAttribute(k);
    if (!batch.used[k]) continue;
    if (gathered.set & (1u << k)) {
      appendFan(batch.attributes[k], corners, offsetof(Corner, attribute[0]) / sizeof(float) + 4 * k, Width[k]);
      std::memcpy(batch.last[k], gathered.now[k], sizeof(float) * Width[k]);
    } else {
      std::vector<float>& a = batch.attributes[k];
      for (size_t i = 0; i < 3 * (corners.size() - 2); ++i) a.insert(a.end(), batch.last[k], batch.last[k] + Width[k]);
    }
  }
  appendFan(batch.positions, corners, 0, 3);
}

}  // namespace

void flushPolygonBatch() {
  if (batch.positions.empty()) return;
  if (glXGetCurrentContext() == batch.context) {
    const float* attributes[Kinds];
    for (int k = 0; k < Kinds; ++k) attributes[k] = batch.used[k] ? batch.attributes[k].data() : nullptr;
    if (!keepingPolygons() || !keepBatch(batch.positions.data(), batchVertices(), attributes, batch.last)) {
      glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
      glEnableClientState(GL_VERTEX_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, batch.positions.data());
      GLenum arrays[Kinds] = {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};
      for (int k = 0; k < Kinds; ++k)
        if (batch.used[k]) glEnableClientState(arrays[k]);
      if (batch.used[Normal]) glNormalPointer(GL_FLOAT, 0, attributes[Normal]);
      if (batch.used[TexCoord]) glTexCoordPointer(2, GL_FLOAT, 0, attributes[TexCoord]);
      if (batch.used[Colour]) glColorPointer(4, GL_FLOAT, 0, attributes[Colour]);
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(batchVertices()));
      glPopClientAttrib();
    }
    // After an array draw the current values are undefined: they return to
    // what the polygons last gave.
    for (int k = 0; k < Kinds; ++k)
      if (batch.used[k]) sendAttribute(k, batch.last[k]);
  }
  batch.positions.clear();
  for (int k = 0; k < Kinds; ++k) {
    batch.attributes[k].clear();
    batch.used[k] = false;
  }
  batch.context = nullptr;
}

void gatherPolygon() {
  if (keepingPolygons()) noteKeptPolygon();
  gathered.on = true;
  gathered.corners.clear();
  gathered.set = 0;
  gathered.lateFirst = false;
  gathered.projective = false;
}

bool gathering() { return gathered.on; }

void gatherVertex(float x, float y, float z, float w) {
  gathered.corners.emplace_back();
  Corner& c = gathered.corners.back();
  c.position[0] = x;
  c.position[1] = y;
  c.position[2] = z;
  c.position[3] = w;
  if (w != 1) gathered.projective = true;
  c.known = gathered.set;
  for (int k = 0; k < Kinds; ++k)
    if (gathered.set & (1u << k)) std::memcpy(c.attribute[k], gathered.now[k], sizeof(float) * 4);
}

bool gatherNormal(const float* n) { return record(Normal, n); }
bool gatherTexCoord(const float* t) { return record(TexCoord, t); }
bool gatherColour(const float* rgba) { return record(Colour, rgba); }

void sendGatheredPolygon() {
  if (!gathered.on) return;
  gathered.on = false;
  if (gathered.corners.size() >= 3 && !gathered.lateFirst && !gathered.projective) {
    addTriangles();
    return;
  }
  flushPolygonBatch();
  if (keepingPolygons()) spoilKeeping();
  if (gathered.corners.size() >= 3) {
    sendAsPolygon();
  } else {
    // Too few corners to fill: only the attributes take effect.
    for (int k = 0; k < Kinds; ++k)
      if (gathered.set & (1u << k)) sendAttribute(k, gathered.now[k]);
  }
}

}  // namespace irisgl
