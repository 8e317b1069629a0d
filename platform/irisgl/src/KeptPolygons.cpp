// Polygons kept for drawing again. While a window keeps, each batch of
// polygons it draws is copied, as a run, into a buffer object of the
// window's share group and drawn from there; drawkept draws runs again from there with the state
// and matrices of that moment, leaving the current attributes as the
// polygons did. Anything else
// drawn while keeping (another primitive, a polygon sent as it came, a fill
// through an empty pattern, pixels, text, a clear), or attributes the batch
// had to take from OpenGL's current values, spoils the keeping: keepend then
// says so and keeps nothing.
#include "State.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace irisgl {

namespace {

struct Run {
  GLuint buffer = 0;
  size_t bytes = 0;  // the buffer's size
  GLint first = 0;
  GLsizei count = 0;
  size_t offset[4] = {};  // bytes into the buffer: positions, then each attribute
  bool used[3] = {};
  float last[3][4] = {};
};

struct Kept {
  std::vector<Run> runs;
};

struct Keeping {
  bool on = false;
  int id = 0;
  GLXContext context = nullptr;
  bool spoiled = false;
  long drawings = 0, polygons = 0;
  GLint vertices = 0;
  std::vector<Run> runs;
};

std::map<int, Kept> kept;
Keeping keeping;

// Buffers of released runs, kept for the next keeping: a view move keeps
// about what the last one kept, and a buffer written again costs no fresh
// memory. Buffers belong to the display's share group, which lives as long
// as the display; past SpareLimit bytes they are deleted.
struct Spare {
  GLuint buffer;
  size_t bytes;
};
std::vector<Spare> spares;
size_t spareBytes = 0;
const size_t SpareLimit = size_t(256) << 20;

void release(std::vector<Run>& runs) {
  if (glXGetCurrentContext())
    for (Run& r : runs) {
      if (spareBytes + r.bytes <= SpareLimit) {
        spares.push_back({r.buffer, r.bytes});
        spareBytes += r.bytes;
      } else {
        glDeleteBuffers(1, &r.buffer);
      }
    }
  runs.clear();
}

// A buffer of at least `bytes` for the run, bound to GL_ARRAY_BUFFER: the
// smallest spare that holds it, else a new one.
GLuint takeBuffer(size_t bytes, size_t* capacity) {
  size_t best = spares.size();
  for (size_t i = 0; i < spares.size(); ++i)
    if (spares[i].bytes >= bytes && (best == spares.size() || spares[i].bytes < spares[best].bytes)) best = i;
  GLuint buffer = 0;
  if (best < spares.size()) {
    buffer = spares[best].buffer;
    *capacity = spares[best].bytes;
    spareBytes -= spares[best].bytes;
    spares.erase(spares.begin() + long(best));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    return buffer;
  }
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
  *capacity = bytes;
  return buffer;
}

// Draws the run's vertices [from, to) from its buffer; the caller keeps the
// client state and the program's buffer binding.
void drawRun(const Run& r, GLint from, GLint to) {
  auto at = [&r, from](int slot, int width) {
    return reinterpret_cast<const void*>(r.offset[slot] + size_t(from - r.first) * width * sizeof(float));
  };
  glBindBuffer(GL_ARRAY_BUFFER, r.buffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, at(0, 3));
  GLenum arrays[3] = {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};
  for (int a = 0; a < 3; ++a) r.used[a] ? glEnableClientState(arrays[a]) : glDisableClientState(arrays[a]);
  if (r.used[0]) glNormalPointer(GL_FLOAT, 0, at(1, 3));
  if (r.used[1]) glTexCoordPointer(2, GL_FLOAT, 0, at(2, 2));
  if (r.used[2]) glColorPointer(4, GL_FLOAT, 0, at(3, 4));
  glDrawArrays(GL_TRIANGLES, 0, to - from);
}

}  // namespace

bool keepingPolygons() { return keeping.on; }
void spoilKeeping() { keeping.spoiled = true; }
void noteKeptDrawing() { ++keeping.drawings; }
void noteKeptPolygon() { ++keeping.polygons; }

bool keepBatch(const float* positions, size_t vertices, const float* const attributes[3], const float last[3][4]) {
  if (!keeping.on || keeping.spoiled) return false;
  if (glXGetCurrentContext() != keeping.context) {
    keeping.spoiled = true;
    return false;
  }
  Run run;
  run.first = keeping.vertices;
  run.count = GLsizei(vertices);
  size_t bytes = 3 * vertices * sizeof(float);
  for (int k = 0; k < 3; ++k) {
    if (!attributes[k]) continue;
    run.used[k] = true;
    run.offset[k + 1] = bytes;
    bytes += AttributeWidth[k] * vertices * sizeof(float);
    std::memcpy(run.last[k], last[k], sizeof run.last[k]);
  }
  GLint bound = 0;  // the program's own, if any
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  run.buffer = takeBuffer(bytes, &run.bytes);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(3 * vertices * sizeof(float)), positions);
  for (int k = 0; k < 3; ++k)
    if (run.used[k])
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(run.offset[k + 1]),
                      GLsizeiptr(AttributeWidth[k] * vertices * sizeof(float)), attributes[k]);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  drawRun(run, run.first, run.first + run.count);
  glPopClientAttrib();
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(bound));
  keeping.runs.push_back(run);
  keeping.vertices += GLint(vertices);
  return true;
}

}  // namespace irisgl

using namespace irisgl;

void keepbgn(int32_t id) {
  WindowRec* w = currentWindow();  // draws what came before
  delkept(id);
  release(keeping.runs);  // a keeping never ended
  keeping = Keeping();
  keeping.on = true;
  keeping.id = id;
  keeping.context = w ? w->context : nullptr;
  keeping.spoiled = !w || !w->context || !live;
}

int32_t keepmark() {
  flushPolygonBatch();
  return keeping.on ? keeping.vertices : 0;
}

Boolean keepend() {
  if (!keeping.on) return FALSE;
  flushPolygonBatch();
  Keeping done = std::move(keeping);
  keeping = Keeping();
  if (done.spoiled || done.drawings != done.polygons || glXGetCurrentContext() != done.context) {
    release(done.runs);
    return FALSE;
  }
  kept[done.id].runs = std::move(done.runs);
  return TRUE;
}

void drawkept(int32_t id, int32_t first, int32_t count) {
  WindowRec* w = currentWindow();
  auto found = kept.find(id);
  if (!w || !w->context || found == kept.end() || count <= 0) return;
  Kept& k = found->second;
  markChanged(w);
  GLint bound = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  for (const Run& r : k.runs) {
    GLint from = std::max(r.first, first), to = std::min(r.first + r.count, first + count);
    if (from < to) drawRun(r, from, to);
  }
  glPopClientAttrib();
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(bound));
  // The current attributes as the polygons left them: each as the last run
  // drawn that gave it.
  bool restored[3] = {};
  for (size_t i = k.runs.size(); i-- > 0;) {
    const Run& r = k.runs[i];
    if (r.first >= first + count || r.first + r.count <= first) continue;
    for (int a = 0; a < 3; ++a) {
      if (!r.used[a] || restored[a]) continue;
      restored[a] = true;
      if (a == 0) glNormal3fv(r.last[0]);
      if (a == 1) glTexCoord2fv(r.last[1]);
      if (a == 2) {
        glColor4fv(r.last[2]);
        std::memcpy(w->colourNow, r.last[2], sizeof w->colourNow);
      }
    }
  }
}

void delkept(int32_t id) {
  auto found = kept.find(id);
  if (found == kept.end()) return;
  release(found->second.runs);
  kept.erase(found);
}
