/*
 * Lines and knobs are gathered into runs that share one GL state, so each run needs a single draw
 * call. addTo turns the runs into world-space floats in a batch, and draw walks that batch, taking
 * widths and colours from the runs. The two are tied by list position alone, so a batch must be
 * drawn by the sketch that filled it.
 */
#include "YqtHandleSketch.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// The colour as Inventor sends it, each part cut to a byte.
void sendColor(const SbColor& color) {
  glColor3ub((GLubyte)(color[0] * 255), (GLubyte)(color[1] * 255), (GLubyte)(color[2] * 255));
}

void addPlaced(std::vector<float>& to, const SbMatrix& model, const SbVec3f& point) {
  SbVec3f placed;
  model.multVecMatrix(point, placed);
  to.insert(to.end(), placed.getValue(), placed.getValue() + 3);
}

}  // namespace

// The outer vectors keep their lists after clear, so their own length tells nothing and the inner
// lists are looked into.
bool YqtHandleSketch::Batch::empty() const {
  for (const std::vector<float>& run : lines)
    if (!run.empty()) return false;
  for (const std::vector<float>& run : knobs)
    if (!run.empty()) return false;
  return true;
}

// The runs keep their room for the next frame.
void YqtHandleSketch::Batch::clear() {
  for (std::vector<float>& run : lines) run.clear();
  for (std::vector<float>& run : knobs) run.clear();
}

void YqtHandleSketch::addLine(const SbVec3f& from, const SbVec3f& to, float width, const SbColor& color) {
  auto run = std::find_if(lineRuns.begin(), lineRuns.end(),
                          [&](const LineRun& r) { return r.width == width && r.color == color; });
  if (run == lineRuns.end()) run = lineRuns.insert(lineRuns.end(), LineRun{width, color, {}});
  // Ends lie in pairs, and a line matches in either direction. Only this run is searched, so the
  // same line in another width or colour is still added.
  for (size_t i = 0; i + 1 < run->ends.size(); i += 2)
    if ((run->ends[i] == from && run->ends[i + 1] == to) || (run->ends[i] == to && run->ends[i + 1] == from)) return;
  run->ends.push_back(from);
  run->ends.push_back(to);
}

void YqtHandleSketch::addKnob(const SbVec3f& centre, const SbColor& color) {
  auto run = std::find_if(knobRuns.begin(), knobRuns.end(), [&](const KnobRun& r) { return r.color == color; });
  if (run == knobRuns.end()) run = knobRuns.insert(knobRuns.end(), KnobRun{color, {}});
  run->centres.push_back(centre);
}

void YqtHandleSketch::addTo(Batch& batch, const SbMatrix& model, int knobPixels) const {
  // For the same sketch the counts stay equal between calls, so vertices of handles added earlier
  // survive and new ones follow them.
  batch.lines.resize(lineRuns.size());
  batch.knobs.resize(knobRuns.size() * kLargestKnob);
  for (size_t i = 0; i < lineRuns.size(); i++)
    for (const SbVec3f& end : lineRuns[i].ends) addPlaced(batch.lines[i], model, end);
  // A size of 0 becomes 1 and 5 becomes 3, which keeps the list index below within its run's three
  // lists.
  const int size = std::clamp(knobPixels, 1, kLargestKnob);
  for (size_t i = 0; i < knobRuns.size(); i++)
    for (const SbVec3f& centre : knobRuns[i].centres)
      addPlaced(batch.knobs[i * kLargestKnob + (size - 1)], model, centre);
}

void YqtHandleSketch::draw(const Batch& batch, const SbMatrix& viewing) const {
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT);
  // Vertex array state is client state, which glPushAttrib does not save.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The vertices already carry their model matrices, so the viewing matrix replaces the current
  // one instead of multiplying it.
  glLoadMatrixf((const float*)viewing.getValue());
  // Drawn in their colours as they are, which no material takes.
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  for (size_t i = 0; i < batch.lines.size() && i < lineRuns.size(); i++) {
    if (batch.lines[i].empty()) continue;
    glLineWidth(lineRuns[i].width);
    sendColor(lineRuns[i].color);
    glVertexPointer(3, GL_FLOAT, 0, batch.lines[i].data());
    glDrawArrays(GL_LINES, 0, (GLsizei)(batch.lines[i].size() / 3));
  }
  for (size_t i = 0; i < batch.knobs.size() && i / kLargestKnob < knobRuns.size(); i++) {
    if (batch.knobs[i].empty()) continue;
    // Undoes addTo's index: run 2 at size 3 is list 8, and 8 % 3 + 1 gives 3, 8 / 3 gives 2.
    glPointSize((float)(i % kLargestKnob + 1));
    sendColor(knobRuns[i / kLargestKnob].color);
    glVertexPointer(3, GL_FLOAT, 0, batch.knobs[i].data());
    glDrawArrays(GL_POINTS, 0, (GLsizei)(batch.knobs[i].size() / 3));
  }
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}
