#include "IVBack.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexShape.h>

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "QuietChanges.h"

namespace {

bool isGroupOf(SoNode* node, SoType shapeType) {
  if (!node->isOfType(SoSeparator::getClassTypeId())) return false;
  SoSeparator* sep = (SoSeparator*)node;
  return sep->getNumChildren() == 2 && sep->getChild(0)->isOfType(SoCoordinate3::getClassTypeId()) &&
         sep->getChild(1)->isOfType(shapeType);
}

// The last material of the separator and the last line and face groups
// after it, found by scanning its children from the end.
void scanSeparator(SoSeparator* sep, SoNode** material, SoSeparator** lines, SoSeparator** faces) {
  *material = nullptr, *lines = nullptr, *faces = nullptr;
  for (int i = sep->getNumChildren() - 1; i >= 0; i--) {
    SoNode* child = sep->getChild(i);
    if (child->isOfType(SoMaterial::getClassTypeId())) {
      *material = child;
      return;
    }
    if (!*lines && isGroupOf(child, SoIndexedLineSet::getClassTypeId())) *lines = (SoSeparator*)child;
    if (!*faces && isGroupOf(child, SoIndexedFaceSet::getClassTypeId())) *faces = (SoSeparator*)child;
  }
}

// Extends the box by the points that the indexed shapes below the separator
// use, as Inventor's bounding box does, where the scene holds nothing else
// that has a size (texts) or moves points (transforms), and every point is
// finite; false otherwise. Much quicker than Inventor's action on scenes of
// many small groups.
bool boundsOfPoints(SoSeparator* sep, SoCoordinate3* coords, SbBox3f& box) {
  for (int i = 0; i < sep->getNumChildren(); i++) {
    SoNode* child = sep->getChild(i);
    SoType type = child->getTypeId();
    if (type == SoSeparator::getClassTypeId()) {
      if (!boundsOfPoints((SoSeparator*)child, coords, box)) return false;
    } else if (type == SoCoordinate3::getClassTypeId()) {
      coords = (SoCoordinate3*)child;
    } else if (type == SoIndexedFaceSet::getClassTypeId() || type == SoIndexedLineSet::getClassTypeId()) {
      SoIndexedShape* shape = (SoIndexedShape*)child;
      if (!coords || !shape->vertexProperty.isDefault()) return false;
      const SbVec3f* points = coords->point.getValues(0);
      const int count = coords->point.getNum();
      const int32_t* index = shape->coordIndex.getValues(0);
      for (int k = 0; k < shape->coordIndex.getNum(); k++) {
        if (index[k] < 0) continue;
        if (index[k] >= count) return false;
        const SbVec3f& p = points[index[k]];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
        box.extendBy(p);
      }
    } else if (type != SoLabel::getClassTypeId() && type != SoMaterial::getClassTypeId()) {
      return false;
    }
  }
  return true;
}

SbMatrix toInventor(const DmMat m) {
  // Inventor applies matrices to row vectors: it stores the transpose.
  SbMatrix r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) r[i][j] = (float)m[j][i];
  return r;
}

SoMatrixTransform* transformOf(const SbMatrix& m) {
  SoMatrixTransform* t = new SoMatrixTransform;
  t->matrix.setValue(m);
  return t;
}

SoLabel* labelOf(const std::string& text) {
  SoLabel* label = new SoLabel;
  label->label.setValue(text.c_str());
  return label;
}

}  // namespace

IVBack::IVBack() : root_(new SoSeparator) { root_->ref(); }

IVBack::~IVBack() {
  getRoot();
  root_->unrefNoDelete();
  if (!blocks_.empty())
    std::fprintf(stderr, "IVBack: warning: destructor called with %d blocks open\n", (int)blocks_.size());
}

std::string IVBack::nodeName(const char* name) {
  std::string result = std::isalpha((unsigned char)name[0]) ? name : std::string("group") + name;
  for (char& c : result)
    if (!std::isalnum((unsigned char)c) && c != '_') c = '_';
  return result;
}

SoSeparator* IVBack::getRoot() {
  while (!buffers_.empty()) flush(buffers_.begin()->first, buffers_.begin()->second);
  return root_;
}

SoSeparator* IVBack::getSep(const char* layerName) {
  if (!blocks_.empty()) return blocks_.back().sep;
  auto it = layers_.find(layerName);
  if (it != layers_.end()) return it->second;
  SoSeparator* sep = new SoSeparator;
  std::string name = nodeName(layerName);
  sep->setName(name.c_str());
  sep->addChild(labelOf(name));
  root_->addChild(sep);
  layers_[layerName] = sep;
  return sep;
}

SoSeparator* IVBack::getBlockSep() { return blocks_.empty() ? nullptr : blocks_.back().sep; }

IVBack::SepState& IVBack::stateOf(SoSeparator* sep) {
  auto it = states_.find(sep);
  if (it != states_.end()) return it->second;
  SepState& state = states_[sep];
  scanSeparator(sep, &state.lastMaterial, &state.lines, &state.faces);
  return state;
}

void IVBack::setColor(const char* layerName, float r, float g, float b) {
  SoSeparator* sep = getSep(layerName);
  SepState& state = stateOf(sep);
  int n = sep->getNumChildren();
  if (n > 0 && sep->getChild(n - 1)->isOfType(SoMaterial::getClassTypeId())) {
    // A colour with no geometry after it is replaced.
    sep->removeChild(n - 1);
    scanSeparator(sep, &state.lastMaterial, &state.lines, &state.faces);
  }
  if (state.lastMaterial && ((SoMaterial*)state.lastMaterial)->diffuseColor[0] == SbColor(r, g, b)) return;
  // The groups before the new colour are done with until a colour is taken
  // back: write them into their nodes now, while they are fresh in memory.
  for (SoSeparator* done : {state.lines, state.faces}) {
    if (!done) continue;
    auto it = buffers_.find((SoCoordinate3*)done->getChild(0));
    if (it != buffers_.end()) flush(it->first, it->second);
  }
  SoMaterial* material = new SoMaterial;
  material->diffuseColor.setValue(r, g, b);
  material->ambientColor.setValue(r / 4, g / 4, b / 4);
  sep->addChild(material);
  state = SepState{material, nullptr, nullptr};
}

SoSeparator* IVBack::newGroup(SoSeparator* parent, bool faces) {
  SoSeparator* group = new SoSeparator;
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.deleteValues(0);
  SoNode* shape = faces ? (SoNode*)new SoIndexedFaceSet : (SoNode*)new SoIndexedLineSet;
  group->addChild(coords);
  group->addChild(shape);
  parent->addChild(group);
  GroupBuffer& buffer = buffers_[coords];
  buffer.shape = shape;
  buffer.block = getBlockSep();
  return group;
}

IVBack::GroupBuffer& IVBack::bufferOf(SoCoordinate3* coords) {
  auto it = buffers_.find(coords);
  if (it != buffers_.end()) return it->second;
  // A group written out before: take its content back.
  GroupBuffer& buffer = buffers_[coords];
  for (int i = 0; i < coords->point.getNum(); i++) {
    buffer.points.push_back(coords->point[i]);
    buffer.lookup.add(coords->point[i], i);
  }
  buffer.block = getBlockSep();
  return buffer;
}

void IVBack::flush(SoCoordinate3* coords, GroupBuffer& buffer) {
  QuietChanges quietCoords(coords);
  coords->point.setNum(0);
  if (!buffer.points.empty()) coords->point.setValues(0, (int)buffer.points.size(), buffer.points.data());
  if (buffer.shape) {
    QuietChanges quietShape(buffer.shape);
    SoMFInt32& index = ((SoIndexedShape*)buffer.shape)->coordIndex;
    index.setNum(0);
    if (!buffer.index.empty()) index.setValues(0, (int)buffer.index.size(), buffer.index.data());
  }
  buffers_.erase(coords);
}

void IVBack::flushBlock(SoSeparator* block) {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    auto next = std::next(it);
    if (it->second.block == block) flush(it->first, it->second);
    it = next;
  }
}

int IVBack::getCoordIdx(SoCoordinate3* coords, const SbVec3f& point) {
  GroupBuffer& buffer = bufferOf(coords);
  int found = buffer.lookup.find(point);
  if (found >= 0) return found;
  int index = (int)buffer.points.size();
  buffer.points.push_back(point);
  buffer.lookup.add(point, index);
  return index;
}

void IVBack::addLine(const char* layerName, float x0, float y0, float z0, float x1, float y1, float z1) {
  SoSeparator* sep = getSep(layerName);
  SbVec3f p0(x0, y0, z0), p1(x1, y1, z1);
  SepState& state = stateOf(sep);
  SoSeparator* group = state.lines;
  if (!group) {
    group = state.lines = newGroup(sep, false);
    GroupBuffer& buffer = bufferOf((SoCoordinate3*)group->getChild(0));
    buffer.points = {p0, p1};
    buffer.lookup.add(p0, 0);
    buffer.lookup.add(p1, 1);
    buffer.index = {0, 1, -1};
    return;
  }
  SoCoordinate3* coords = (SoCoordinate3*)group->getChild(0);
  GroupBuffer& buffer = bufferOf(coords);
  if (!buffer.shape) buffer.shape = group->getChild(1);
  int i0 = getCoordIdx(coords, p0);
  int i1 = getCoordIdx(coords, p1);
  std::vector<int32_t>& index = buffer.index;
  size_t n = index.size();
  int32_t last = n >= 2 ? index[n - 2] : -1;
  if (n >= 2 && i0 == last) {
    index[n - 1] = i1;
    index.push_back(-1);
  } else if (n >= 2 && i1 == last) {
    index[n - 1] = i0;
    index.push_back(-1);
  } else {
    index.insert(index.end(), {i0, i1, -1});
  }
}

void IVBack::addPolygon(const char* layerName, int count, const float* x, const float* y, const float* z) {
  SoSeparator* sep = getSep(layerName);
  SepState& state = stateOf(sep);
  SoSeparator* group = state.faces;
  bool made = !group;
  if (made) group = state.faces = newGroup(sep, true);
  SoCoordinate3* coords = (SoCoordinate3*)group->getChild(0);
  GroupBuffer& buffer = bufferOf(coords);
  if (!buffer.shape) buffer.shape = group->getChild(1);
  std::vector<int32_t>& index = buffer.index;
  size_t start = index.size();
  for (int i = 0; i < count; i++) {
    int k = getCoordIdx(coords, SbVec3f(x[i], y[i], z[i]));
    if (index.size() > start && index.back() == k) continue;
    index.push_back(k);
  }
  if (index.size() - start > 1 && index[start] == index.back()) index.pop_back();
  if (index.size() - start > 2) {
    index.push_back(-1);
    return;
  }
  index.resize(start);
  if (made) {
    flush(coords, buffer);
    sep->removeChild(group);
    state.faces = nullptr;
  }
}

void IVBack::addTransform(const DmMat matrix) {
  if (blocks_.empty()) {
    std::fprintf(stderr, "IVBack: addTransform called with no open Block!\n");
    return;
  }
  if (dm_is_identity(matrix)) return;
  SoSeparator* sep = blocks_.back().sep;
  SoMatrixTransform* t = transformOf(toInventor(matrix));
  int n = sep->getNumChildren();
  if (n > 0 && sep->getChild(n - 1)->isOfType(SoMaterial::getClassTypeId()))
    sep->insertChild(t, n - 1);
  else
    sep->addChild(t);
}

void IVBack::addText(const char* layerName, const char* text, const char* /*styleName*/, const double position[3],
                     double rotation, const double size[3], double oblique, const DmMat matrix) {
  SoSeparator* textSep = new SoSeparator;
  getSep(layerName)->addChild(textSep);
  if (!dm_is_identity(matrix)) textSep->addChild(transformOf(toInventor(matrix)));
  if (position[0] != 0 || position[1] != 0 || position[2] != 0) {
    SoTranslation* t = new SoTranslation;
    t->translation.setValue((float)position[0], (float)position[1], (float)position[2]);
    textSep->addChild(t);
  }
  if (rotation != 0) {
    SoRotationXYZ* r = new SoRotationXYZ;
    r->axis = SoRotationXYZ::Z;
    r->angle = (float)rotation;
    textSep->addChild(r);
  }
  double x = size[0], y = size[1], z = size[2];
  if (z * (x * y) < 0) {
    z = -z;
  } else if (z != 0) {
    SoTranslation* t = new SoTranslation;
    t->translation.setValue(0, 0, (float)-z);
    textSep->addChild(t);
  }
  if (z == 0) z = x * y < 0 ? -0.001 : 0.001;
  float sx = (float)(x * 0.1), sy = (float)(y * 0.1), sz = (float)z;
  if (sx != 1 || sy != 1 || sz != 1) {
    SoScale* s = new SoScale;
    s->scaleFactor.setValue(sx, sy, sz);
    textSep->addChild(s);
  }
  if (oblique != 0) {
    SbMatrix shear = SbMatrix::identity();
    shear[1][0] = (float)std::tan(oblique);
    textSep->addChild(transformOf(shear));
  }
  SoText3* t3 = new SoText3;
  t3->string.setValue(text ? text : "");
  t3->parts = SoText3::FRONT;
  t3->justification = SoText3::LEFT;
  textSep->addChild(t3);
}

void IVBack::startBlock(const char* layerName, const char* blockName) {
  SoSeparator* parent = getSep(layerName);
  SoSeparator* sep = new SoSeparator;
  parent->addChild(sep);
  sep->addChild(labelOf(nodeName(blockName)));
  blocks_.push_back({sep, parent});
}

void IVBack::endBlock() {
  if (blocks_.empty()) return;
  Block block = blocks_.back();
  blocks_.pop_back();
  flushBlock(block.sep);
  bool hasContent = false;
  for (int i = 0; i < block.sep->getNumChildren() && !hasContent; i++) {
    SoNode* child = block.sep->getChild(i);
    hasContent = child->isOfType(SoShape::getClassTypeId()) || child->isOfType(SoSeparator::getClassTypeId());
  }
  states_.erase(block.sep);
  if (!hasContent) {
    block.parent->removeChild(block.sep);
    return;
  }
  bake(block.sep);
}

// Moves the block's transforms into the points of its geometry and the
// transforms of its texts.
void IVBack::bake(SoSeparator* block) {
  SbViewportRegion viewport(1, 1);
  SoSearchAction search;
  search.setType(SoVertexShape::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.apply(block);
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    SoPath* path = search.getPaths()[i];
    assert(path->getLength() >= 2);
    SoGetMatrixAction getMatrix(viewport);
    getMatrix.apply(path);
    const SbMatrix& m = getMatrix.getMatrix();
    if (m == SbMatrix::identity()) continue;
    SoGroup* parent = (SoGroup*)path->getNodeFromTail(1);
    int at = path->getIndexFromTail(0);
    assert(at > 0 && parent->getChild(at - 1)->isOfType(SoCoordinate3::getClassTypeId()));
    SoCoordinate3* coords = (SoCoordinate3*)parent->getChild(at - 1);
    int n = coords->point.getNum();
    SbVec3f* points = coords->point.startEditing();
    for (int k = 0; k < n; k++) m.multVecMatrix(points[k], points[k]);
    coords->point.finishEditing();
  }
  SoSearchAction texts;
  texts.setType(SoText3::getClassTypeId(), TRUE);
  texts.setInterest(SoSearchAction::ALL);
  texts.apply(block);
  for (int i = 0; i < texts.getPaths().getLength(); i++) {
    SoPath* path = texts.getPaths()[i];
    SoPath* toSep = path->copy(0, path->getLength() - 1);
    toSep->ref();
    SoGetMatrixAction getMatrix(viewport);
    getMatrix.apply(toSep);
    SbMatrix m = getMatrix.getMatrix();
    SoSeparator* textSep = (SoSeparator*)toSep->getTail();
    toSep->unref();
    if (m == SbMatrix::identity()) continue;
    SoNode* first = textSep->getNumChildren() > 0 ? textSep->getChild(0) : nullptr;
    if (first && first->isOfType(SoMatrixTransform::getClassTypeId())) {
      SoMatrixTransform* t = (SoMatrixTransform*)first;
      // Row vectors: the text's own matrix first, then the block's.
      t->matrix.setValue(t->matrix.getValue() * m);
    } else {
      textSep->insertChild(transformOf(m), 0);
    }
  }
  for (int i = block->getNumChildren() - 1; i >= 0; i--)
    if (block->getChild(i)->isOfType(SoMatrixTransform::getClassTypeId())) block->removeChild(i);
}

void IVBack::orient() {
  getRoot();
  SbBox3f bounds;
  if (!boundsOfPoints(root_, nullptr, bounds)) {
    SoGetBoundingBoxAction box(SbViewportRegion(1, 1));
    box.apply(root_);
    bounds = box.getBoundingBox();
  }
  if (bounds.isEmpty()) return;
  float dx, dy, dz;
  bounds.getSize(dx, dy, dz);
  if (0.05 * (dx + dy) < dz) {
    SoRotationXYZ* r = new SoRotationXYZ;
    r->axis = SoRotationXYZ::X;
    r->angle = -1.5707964f;
    root_->insertChild(r, 0);
  }
}
