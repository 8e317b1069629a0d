#include "YqtHandleSketch.h"

#include <GL/gl.h>

namespace {

// The colour as Inventor sends it, each part cut to a byte.
void sendColor(const SbColor& color) {
  glColor3ub((GLubyte)(color[0] * 255), (GLubyte)(color[1] * 255), (GLubyte)(color[2] * 255));
}

}  // namespace

void YqtHandleSketch::addLine(const SbVec3f& from, const SbVec3f& to, float width, const SbColor& color) {
  lines.push_back({from, to, width, color});
}

void YqtHandleSketch::addKnob(const SbVec3f& centre, const SbColor& color) { knobs.push_back({centre, color}); }

void YqtHandleSketch::compile(unsigned list) const {
  glNewList(list, GL_COMPILE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  // One primitive for each run of lines of a width and colour, in the order
  // the parts draw them.
  for (size_t i = 0; i < lines.size();) {
    glLineWidth(lines[i].width);
    sendColor(lines[i].color);
    glBegin(GL_LINES);
    size_t j = i;
    for (; j < lines.size() && lines[j].width == lines[i].width && lines[j].color == lines[i].color; j++) {
      glVertex3fv(lines[j].from.getValue());
      glVertex3fv(lines[j].to.getValue());
    }
    glEnd();
    i = j;
  }
  for (size_t i = 0; i < knobs.size();) {
    sendColor(knobs[i].color);
    glBegin(GL_POINTS);
    size_t j = i;
    for (; j < knobs.size() && knobs[j].color == knobs[i].color; j++) glVertex3fv(knobs[j].centre.getValue());
    glEnd();
    i = j;
  }
  glEndList();
}
