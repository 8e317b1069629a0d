#include "YqtRestingHandles.h"
#include "YqnFullPath.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <Inventor/misc/SoChildList.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

namespace {

// An anti-squish node whose matrix for a given one is asked for directly.
struct Sizer : SoAntiSquish {
  SbMatrix of(const SbMatrix& model) {
    SbMatrix inverse;
    return getUnsquishingMatrix(model, FALSE, inverse);
  }
};

bool sameLinearPart(const SbMatrix& a, const SbMatrix& b) {
  for (int row = 0; row < 3; row++)
    for (int column = 0; column < 3; column++)
      if (a[row][column] != b[row][column]) return false;
  return true;
}

// Where the cut is: the sizing of the anti-squish it stands for.
struct CutNode {
  YqtRestingHandles* handles;
  int sizing;
};

}  // namespace

// Draggers find their default parts by name: a copy keeping the names would
// be found in place of the resources.
void YqtRestingHandles::clearNames(SoNode* node) {
  std::unordered_set<SoNode*> seen;
  std::vector<SoNode*> left{node};
  while (!left.empty()) {
    SoNode* next = left.back();
    left.pop_back();
    if (!seen.insert(next).second) continue;
    if (next->getName().getLength() > 0) next->setName("");
    if (SoChildList* children = next->getChildren())
      for (int i = 0; i < children->getLength(); i++) left.push_back((*children)[i]);
  }
}

YQN_FULL_PATH_ACCESS YqtRestingHandles::YqtRestingHandles(SoGroup* parts)
    : canServe(true), canSketch(true), cutsMet(0), compiling(false), compilingFirst(0) {
  sizer = new Sizer;
  sizer->ref();
  SoGroup* copy = (SoGroup*)parts->copy();
  copy->ref();
  clearNames(copy);
  // Each anti-squish gives way to a cut, in every place it is used.
  SoSearchAction search;
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.setType(SoAntiSquish::getClassTypeId());
  search.apply(copy);
  std::map<SoNode*, SoCallback*> cutFor;
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    SoFullPath* path = (SoFullPath*)search.getPaths()[i];
    SoAntiSquish* squish = (SoAntiSquish*)path->getTail();
    SoNode* parent = path->getNodeFromTail(1);
    int index = path->getIndexFromTail(0);
    if (!parent->isOfType(SoGroup::getClassTypeId()) || ((SoGroup*)parent)->getChild(index) != squish) continue;
    SoCallback*& cut = cutFor[squish];
    if (!cut) {
      cut = new SoCallback;
      cut->setCallback(cutCB, new CutNode{this, squish->sizing.getValue()});
    }
    ((SoGroup*)parent)->replaceChild(index, cut);
  }
  // Drawn in full into the lists, whatever the view.
  search.reset();
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.setType(SoSeparator::getClassTypeId());
  search.apply(copy);
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    SoSeparator* separator = (SoSeparator*)search.getPaths()[i]->getTail();
    separator->renderCaching = SoSeparator::OFF;
    separator->renderCulling = SoSeparator::OFF;
  }
  // The lists begin and end within the traversal, around the parts'
  // separator, so that what it pushes it pops within them.
  recording = new SoGroup;
  recording->ref();
  SoCallback* begin = new SoCallback;
  begin->setCallback(beginCB, this);
  SoCallback* end = new SoCallback;
  end->setCallback(endCB, this);
  SoSeparator* inside = new SoSeparator;
  inside->renderCaching = SoSeparator::OFF;
  inside->renderCulling = SoSeparator::OFF;
  inside->addChild(copy);
  recording->addChild(begin);
  recording->addChild(inside);
  recording->addChild(end);
  copy->unref();
  learnShapes();
}

// ---- the shapes and cuts, learnt once

namespace {

// The callback node among the siblings before the nodes of `path`, other
// than `begin`; `met` counts them.
YQN_FULL_PATH_ACCESS SoNode* callbackBefore(const SoPath* path, SoNode* begin, int* met) {
  const SoFullPath* full = (const SoFullPath*)path;
  SoNode* found = nullptr;
  for (int i = 1; i < full->getLength(); i++) {
    SoChildList* children = full->getNode(i - 1)->getChildren();
    for (int j = 0; children && j < full->getIndex(i); j++) {
      SoNode* sibling = (*children)[j];
      if (sibling != begin && sibling->isOfType(SoCallback::getClassTypeId())) {
        found = sibling;
        (*met)++;
      }
    }
  }
  return found;
}

void extendByVertex(std::vector<SbBox3f>& boxes, const SoPrimitiveVertex* v) {
  if (!boxes.empty()) boxes.back().extendBy(v->getPoint());
}

}  // namespace

void YqtRestingHandles::learnShapes() {
  std::vector<SbBox3f> boxes;
  SoCallbackAction learn;
  learn.addPreCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction* action, const SoNode*) {
        YqtRestingHandles* self = (YqtRestingHandles*)data;
        // The cut this shape follows, the last one met of its node.
        int met = 0;
        SoNode* after = callbackBefore(action->getCurPath(), self->recording->getChild(0), &met);
        if (met > 1) self->canServe = false;
        int cut = -1;
        for (int k = (int)self->cuts.size() - 1; k >= 0 && after && cut < 0; k--)
          if (self->cuts[k].at == after) cut = k;
        self->shapes.push_back({cut, action->getModelMatrix(), SbBox3f()});
        return SoCallbackAction::CONTINUE;
      },
      this);
  auto point = [](void* data, SoCallbackAction*, const SoPrimitiveVertex* v) {
    extendByVertex(*(std::vector<SbBox3f>*)data, v);
  };
  auto line = [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b) {
    extendByVertex(*(std::vector<SbBox3f>*)data, a);
    extendByVertex(*(std::vector<SbBox3f>*)data, b);
  };
  auto triangle = [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
                     const SoPrimitiveVertex* c) {
    extendByVertex(*(std::vector<SbBox3f>*)data, a);
    extendByVertex(*(std::vector<SbBox3f>*)data, b);
    extendByVertex(*(std::vector<SbBox3f>*)data, c);
  };
  // Each shape's box goes with the shape last begun.
  learn.addPreCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction*, const SoNode*) {
        ((std::vector<SbBox3f>*)data)->push_back(SbBox3f());
        return SoCallbackAction::CONTINUE;
      },
      &boxes);
  learn.addPointCallback(SoShape::getClassTypeId(), point, &boxes);
  learn.addLineSegmentCallback(SoShape::getClassTypeId(), line, &boxes);
  learn.addTriangleCallback(SoShape::getClassTypeId(), triangle, &boxes);
  learnSketch(learn);
  learn.apply(recording);
  if (boxes.size() != shapes.size()) canServe = false;
  for (size_t i = 0; i < shapes.size() && i < boxes.size(); i++) shapes[i].box = boxes[i];
  unsquished.resize(cuts.size());
  // Each knob a point at its cut, where its centre is.
  for (size_t i = 0; i < shapes.size(); i++) {
    const Shape& shape = shapes[i];
    if (shape.cut < 0 || shape.box.isEmpty()) continue;
    SbBox3f placed = shape.box;
    placed.transform(shape.fromCut);
    SbVec3f size = placed.getMax() - placed.getMin();
    if (placed.getCenter().length() > 1e-4f * size.length()) canSketch = false;
    knobs.push_back({shape.cut, 0.5f * std::max({size[0], size[1], size[2]})});
    SbVec3f centre;
    cuts[shape.cut].within.multVecMatrix(SbVec3f(0, 0, 0), centre);
    sketch.addKnob(centre, knobColors[i]);
  }
}

// What the sketch draws, learnt with the shapes: the lines of the shapes
// before any cut as they are, the colour of each shape after one for its
// knob. Faces that show, or lines sized by a cut, cannot be sketched.
void YqtRestingHandles::learnSketch(SoCallbackAction& learn) {
  learn.addPreCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction* action, const SoNode*) {
        YqtRestingHandles* self = (YqtRestingHandles*)data;
        SbColor ambient, diffuse, specular, emission;
        float shininess, transparency;
        action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency);
        // A lit knob seen head on: what it gives off, its colour and the
        // ambient light's share.
        SbColor lit = emission + diffuse + 0.2f * ambient;
        for (int i = 0; i < 3; i++) lit[i] = std::min(lit[i], 1.0f);
        self->knobColors.push_back(lit);
        self->shown.push_back(action->getDrawStyle() != SoDrawStyle::INVISIBLE);
        return SoCallbackAction::CONTINUE;
      },
      this);
  learn.addLineSegmentCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction* action, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b) {
        YqtRestingHandles* self = (YqtRestingHandles*)data;
        if (!self->shown.back()) return;
        if (self->shapes.back().cut >= 0) {
          self->canSketch = false;
          return;
        }
        SbColor ambient, diffuse, specular, emission;
        float shininess, transparency;
        action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency, a->getMaterialIndex());
        SbVec3f from, to;
        action->getModelMatrix().multVecMatrix(a->getPoint(), from);
        action->getModelMatrix().multVecMatrix(b->getPoint(), to);
        float width = action->getLineWidth();
        self->sketch.addLine(from, to, width > 0 ? width : 1, diffuse);
      },
      this);
  learn.addTriangleCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
         const SoPrimitiveVertex*) { ((YqtRestingHandles*)data)->notSketched(); },
      this);
  learn.addPointCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction*, const SoPrimitiveVertex*) { ((YqtRestingHandles*)data)->notSketched(); },
      this);
}

// A face or point of a shape that shows and is no knob.
void YqtRestingHandles::notSketched() {
  if (shown.back() && shapes.back().cut < 0) canSketch = false;
}

// A cut while learning: where it is, and what follows measured from it.
// While drawing into lists: the list so far ends and the next begins.
void YqtRestingHandles::cutCB(void* data, SoAction* action) {
  CutNode* cut = (CutNode*)data;
  YqtRestingHandles* self = cut->handles;
  SoState* state = action->getState();
  SoNode* node = action->getCurPathTail();
  if (action->isOfType(SoCallbackAction::getClassTypeId())) {
    self->cuts.push_back({SoModelMatrixElement::get(state), cut->sizing, (SoCallback*)node});
    SoModelMatrixElement::makeIdentity(state, node);
    return;
  }
  if (!self->compiling || !action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  // The separator above keeps the matrix that the drawing puts here: it
  // pushes it now, within the list that ends.
  SoModelMatrixElement::mult(state, node, SbMatrix::identity());
  glEndList();
  self->cutsMet++;
  glNewList(self->compilingFirst + self->cutsMet, GL_COMPILE);
}

void YqtRestingHandles::beginCB(void* data, SoAction* action) {
  YqtRestingHandles* self = (YqtRestingHandles*)data;
  if (!self->compiling || !action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  glNewList(self->compilingFirst, GL_COMPILE);
}

void YqtRestingHandles::endCB(void* data, SoAction* action) {
  YqtRestingHandles* self = (YqtRestingHandles*)data;
  if (!self->compiling || !action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  glEndList();
}

// ---- drawing

// The lists of the current GL context, drawn first when it has none: by a
// render action of their own in that context, from a state that knows
// nothing of what GL holds, so that each list sets all it draws with.
const YqtRestingHandles::Lists* YqtRestingHandles::listsFor(SoGLRenderAction* action) {
  uint32_t cacheContext = SoGLCacheContextElement::get(action->getState());
  void* glContext = (void*)glXGetCurrentContext();
  const unsigned count = (unsigned)cuts.size() + 1;
  for (size_t i = 0; i < lists.size(); i++)
    if (lists[i].cacheContext == cacheContext && lists[i].glContext == glContext) {
      // A context made where an old one was has none of its lists.
      if (glIsList(lists[i].first) && glIsList(lists[i].first + count - 1)) return &lists[i];
      lists.erase(lists.begin() + (long)i);
      break;
    }
  // Lists cannot be made while another is (a separator making its render
  // cache): the parts are traversed until they can.
  GLint compilingOther = 0;
  glGetIntegerv(GL_LIST_INDEX, &compilingOther);
  if (compilingOther || action->getState()->isCacheOpen()) return nullptr;
  unsigned first = glGenLists((GLsizei)count);
  if (!first) return nullptr;
  compiling = true;
  compilingFirst = first;
  cutsMet = 0;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  for (GLenum stack : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
    glMatrixMode(stack);
    glPushMatrix();
  }
  {
    SoGLRenderAction draw(action->getViewportRegion());
    draw.setCacheContext(action->getCacheContext());
    draw.setTransparencyType(action->getTransparencyType());
    draw.apply(recording);
  }
  for (GLenum stack : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
    glMatrixMode(stack);
    glPopMatrix();
  }
  glMatrixMode((GLenum)mode);
  glPopAttrib();
  compiling = false;
  if (cutsMet != (int)cuts.size() || !glIsList(first + count - 1)) {
    glDeleteLists(first, (GLsizei)count);
    canServe = false;
    return nullptr;
  }
  lists.push_back({cacheContext, glContext, first});
  return &lists.back();
}

bool YqtRestingHandles::unsquish(const SbMatrix& model, Sizing* sizing) {
  auto sameLinear = [&](const float (&linear)[3][3]) {
    for (int row = 0; row < 3; row++)
      for (int column = 0; column < 3; column++)
        if (linear[row][column] != model[row][column]) return false;
    return true;
  };
  if (sizing && sizing->known && sameLinear(sizing->linear)) {
    for (size_t k = 0; k < cuts.size(); k++) unsquished[k] = sizing->matrices[sizing->matrixOfCut[k]];
    return true;
  }
  // The matrix depends on the linear part alone, which cuts at places
  // merely moved from each other share.
  SbMatrix key, answer;
  int keySizing = -1;
  std::vector<SbMatrix> matrices;
  std::vector<uint8_t> matrixOfCut;
  for (size_t k = 0; k < cuts.size(); k++) {
    SbMatrix at = cuts[k].within;
    at.multRight(model);
    if (cuts[k].sizing != keySizing || !sameLinearPart(at, key)) {
      sizer->sizing = cuts[k].sizing;
      answer = ((Sizer*)sizer)->of(at);
      key = at;
      keySizing = cuts[k].sizing;
      matrices.push_back(answer);
    }
    unsquished[k] = answer;
    matrixOfCut.push_back((uint8_t)(matrices.size() - 1));
  }
  if (sizing) sizing->known = false;
  if (sizing && matrices.size() <= 256) {
    for (int row = 0; row < 3; row++)
      for (int column = 0; column < 3; column++) sizing->linear[row][column] = model[row][column];
    sizing->matrices = std::move(matrices);
    sizing->matrixOfCut = std::move(matrixOfCut);
    sizing->known = true;
    sizing->boxKnown = false;
  }
  return false;
}

// Each knob's radius at its cut, taken onto the screen: the longest that
// one of its axes turns out there, twice.
float YqtRestingHandles::knobPixels(SoState* state, Sizing* sizing) {
  if (!canServe) return 0;
  const SbMatrix& model = SoModelMatrixElement::get(state);
  unsquish(model, sizing);
  SbMatrix toScreen = model;
  toScreen.multRight(SoViewVolumeElement::get(state).getMatrix());
  const SbVec2s& size = SoViewportRegionElement::get(state).getViewportSizePixels();
  // A point of the cut's space in pixels; false behind the eye.
  auto pixels = [&](const SbMatrix& m, float x, float y, float z, SbVec2f& at) {
    float clip[4];
    for (int j = 0; j < 4; j++) clip[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
    if (!(clip[3] > 0)) return false;
    at.setValue((clip[0] / clip[3] + 1) * 0.5f * size[0], (clip[1] / clip[3] + 1) * 0.5f * size[1]);
    return true;
  };
  float widest = 0;
  for (const Knob& knob : knobs) {
    SbMatrix at = unsquished[knob.cut];
    at.multRight(cuts[knob.cut].within);
    at.multRight(toScreen);
    SbVec2f centre, edge;
    if (!pixels(at, 0, 0, 0, centre)) return 0;
    for (int axis = 0; axis < 3; axis++) {
      float r[3] = {0, 0, 0};
      r[axis] = knob.radius;
      if (!pixels(at, r[0], r[1], r[2], edge)) return 0;
      widest = std::max(widest, 2 * (edge - centre).length());
    }
  }
  return std::isfinite(widest) ? widest : 0;
}

bool YqtRestingHandles::render(SoGLRenderAction* action, Sizing* sizing) {
  const Lists* made = canServe ? listsFor(action) : nullptr;
  if (!made) return false;
  float knob = knobPixels(action->getState(), sizing);
  // A render cache being made keeps what is drawn, not what is put off.
  if (canSketch && knob > 0 && knob < kKnobShowsPixels && !action->getState()->isCacheOpen()) {
    drawSketch(action, (int)std::lround(knob));
    return true;
  }
  // What the lists set is put back, as Inventor believes GL holds it.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glCallList(made->first);
  for (size_t k = 0; k < cuts.size(); k++) {
    glMultMatrixf((const float*)unsquished[k].getValue());
    glCallList(made->first + (unsigned)k + 1);
  }
  glPopAttrib();
  return true;
}

// The sketches of a traversal are drawn together after it, from the path
// to the handle that began them, which the action draws after the scene as
// it draws delayed objects; that handle is then drawn with them, and the
// action's batch kept for the next. Another handle drawn then, delayed for itself, is
// drawn at once.
void YqtRestingHandles::drawSketch(SoGLRenderAction* action, int knobSize) {
  SoState* state = action->getState();
  SoNode* here = action->getCurPathTail();
  auto pending = std::find_if(sketches.begin(), sketches.end(),
                              [&](const Sketches& s) { return s.action == action; });
  if (pending == sketches.end()) pending = sketches.insert(sketches.end(), Sketches{action, nullptr, std::move(spare)});
  const SbMatrix& model = SoModelMatrixElement::get(state);
  const SbMatrix& viewing = SoViewingMatrixElement::get(state);
  if (action->isRenderingDelayedPaths()) {
    if (here == pending->first) {
      sketch.draw(pending->batch, viewing);
      spare = std::move(pending->batch);
      spare.clear();
      sketches.erase(pending);
      return;
    }
    YqtHandleSketch::Batch alone;
    sketch.addTo(alone, model, knobSize);
    sketch.draw(alone, viewing);
    return;
  }
  // The first handle met again before its batch was drawn: the traversal
  // that made the batch ended without drawing it.
  if (here == pending->first) pending->batch.clear();
  if (pending->batch.empty()) {
    pending->first = here;
    action->addDelayedPath(action->getCurPath()->copy());
  }
  sketch.addTo(pending->batch, model, knobSize);
}

// ---- the box

bool YqtRestingHandles::localBox(SoState* state, SbBox3f& box, Sizing* sizing) {
  if (!canServe) return false;
  if (unsquish(SoModelMatrixElement::get(state), sizing) && sizing->boxKnown) {
    box = sizing->box;
    return true;
  }
  // Each shape's box in the space the handles are drawn in.
  box.makeEmpty();
  for (const Shape& shape : shapes) {
    if (shape.box.isEmpty()) continue;
    SbMatrix whole = shape.fromCut;
    if (shape.cut >= 0) {
      whole.multRight(unsquished[shape.cut]);
      whole.multRight(cuts[shape.cut].within);
    }
    SbBox3f placed = shape.box;
    placed.transform(whole);
    box.extendBy(placed);
  }
  if (sizing && sizing->known) {
    sizing->box = box;
    sizing->boxKnown = true;
  }
  return true;
}

// The whole box taken into the action's space as a traversal's first shape
// would take it.
bool YqtRestingHandles::extendBox(SoGetBoundingBoxAction* action, Sizing* sizing) {
  SbBox3f box;
  if (!localBox(action->getState(), box, sizing)) return false;
  if (!box.isEmpty()) action->extendBy(box);
  return true;
}
