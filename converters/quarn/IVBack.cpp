/*
 * Turns lines, polygons, texts and blocks into an Inventor scene with a separator per layer or
 * block, keeping line and face geometry in compact groups until nodes are asked for. An add call
 * finds its separator with getSep(), takes that separator's current group from stateOf() and fills
 * the group's open buffer, which store() later hands to the compact scene. Beside the nodes, an
 * item list per separator records the order of node children, colours and groups, so the two must
 * change together. startBlock() and endBlock() must pair up, and endBlock() works the block's
 * transforms into its points. getRoot() or takeCompact() hands over the result, and orient()
 * measures what has been added by then.
 */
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
#include <exception>
#include <cstring>

#include "QuietChanges.h"

namespace {

// Extends the box by the points that the indexed shapes below the separator
// use, as Inventor's bounding box does, where the scene holds nothing else
// that has a size (texts) or moves points (transforms), and every point is
// finite; false otherwise. Much quicker than Inventor's action on scenes of
// many small groups.
bool boundsOfPoints(SoSeparator* sep, SoCoordinate3* coords, SbBox3f& box) {
  // The coordinate node is passed down by value, so one found inside a separator stops counting
  // when that separator ends, as in Inventor's own traversal. On a false return the box may
  // already have grown by some points, so the caller has to discard it.
  for (int i = 0; i < sep->getNumChildren(); i++) {
    SoNode* child = sep->getChild(i);
    SoType type = child->getTypeId();
    if (type == SoSeparator::getClassTypeId()) {
      if (!boundsOfPoints((SoSeparator*)child, coords, box)) return false;
    } else if (type == SoCoordinate3::getClassTypeId()) {
      coords = (SoCoordinate3*)child;
    } else if (type == SoIndexedFaceSet::getClassTypeId() || type == SoIndexedLineSet::getClassTypeId()) {
      SoIndexedShape* shape = (SoIndexedShape*)child;
      // A shape with its own vertex property may take its points from there instead of from the
      // coordinate node, so such a scene is left to Inventor's action.
      if (!coords || !shape->vertexProperty.isDefault()) return false;
      const SbVec3f* points = coords->point.getValues(0);
      const int count = coords->point.getNum();
      const int32_t* index = shape->coordIndex.getValues(0);
      for (int k = 0; k < shape->coordIndex.getNum(); k++) {
        // Negative entries end a line or face and name no point.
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
  // A translation in m[0..2][3] lands in r[3][0..2], the bottom row, where Inventor looks for it.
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

using Item = CompactScene::Item;

// The reference taken here keeps the root alive while nodes are added and actions run on it; the
// destructor gives it back.
IVBack::IVBack() : root_(new SoSeparator), compact_(new CompactScene) { root_->ref(); }

IVBack::~IVBack() {
  // The root goes to the caller, unless the conversion is being unwound
  // (ended early), when nobody will take it.
  if (std::uncaught_exceptions() > 0) {
    root_->unref();
    return;
  }
  // Groups still held compact must become nodes before the root is let go. unrefNoDelete() then
  // drops the reference without destroying the scene, so whoever took the pointer from getRoot()
  // can ref it afterwards.
  getRoot();
  root_->unrefNoDelete();
  if (!blocks_.empty())
    std::fprintf(stderr, "IVBack: warning: destructor called with %d blocks open\n", (int)blocks_.size());
}

// Gives a name Inventor accepts: a first character that is not a letter gets "group" in front, and
// what is neither alphanumeric nor an underscore becomes one. "0-A b" turns into "group0_A_b", and
// an empty name into "group".
std::string IVBack::nodeName(const char* name) {
  std::string result = std::isalpha((unsigned char)name[0]) ? name : std::string("group") + name;
  for (char& c : result)
    if (!std::isalnum((unsigned char)c) && c != '_') c = '_';
  return result;
}

// Open buffers have to be stored before nodes are made, or their geometry would be left out. The
// cached states are dropped because they hold group numbers from before; the next use scans the
// item lists again.
SoSeparator* IVBack::getRoot() {
  storeAll(nullptr);
  compact_->materializeAll();
  forgetStates();
  return root_;
}

std::unique_ptr<CompactScene> IVBack::takeCompact() {
  storeAll(nullptr);
  std::unique_ptr<CompactScene> taken(new CompactScene);
  // From here on a fresh compact scene is in use, so group and colour numbers given out earlier no
  // longer apply, and the cached states that hold them must go too.
  taken.swap(compact_);
  forgetStates();
  return taken;
}

SoSeparator* IVBack::getSep(const char* layerName) {
  // While a block is open the layer name is ignored: everything goes into the innermost block.
  if (!blocks_.empty()) return blocks_.back().sep;
  // Successive entities tend to share a layer, so the last one is tried before the map.
  if (lastLayerSep_ && std::strcmp(lastLayer_.c_str(), layerName) == 0) return lastLayerSep_;
  auto it = layers_.find(layerName);
  if (it != layers_.end()) {
    lastLayer_ = it->first;
    return lastLayerSep_ = it->second;
  }
  SoSeparator* sep = new SoSeparator;
  std::string name = nodeName(layerName);
  sep->setName(name.c_str());
  addChild(sep, labelOf(name));
  root_->addChild(sep);
  // The key is the name as given, not the cleaned one: layers "A-1" and "A 1" get separate
  // separators, both named "A_1".
  layers_[layerName] = sep;
  lastLayer_ = layerName;
  return lastLayerSep_ = sep;
}

SoSeparator* IVBack::getBlockSep() { return blocks_.empty() ? nullptr : blocks_.back().sep; }

// Adds a node together with its Child item, which keeps the place of the node among the colours
// and groups of the separator.
void IVBack::addChild(SoSeparator* sep, SoNode* child) {
  sep->addChild(child);
  compact_->itemsOf(sep).push_back({Item::Child, 0});
}

// The last colour of the items and the last line and face groups after it.
void IVBack::scanItems(const CompactScene& compact, const std::vector<Item>& items, SepState& state) {
  state = SepState{};
  for (size_t i = items.size(); i-- > 0;) {
    const Item& item = items[i];
    if (item.kind == Item::Colour) {
      state.lastColour = item.id;
      return;
    }
    if (item.kind != Item::Group) continue;
    int64_t& slot = compact.isFaces(item.id) ? state.faces : state.lines;
    if (slot < 0) slot = item.id;
  }
}

// Returns the separator's current colour and groups, scanning its items on first use. The last
// answer is kept as a pointer into states_, so code that erases an entry there must also reset
// lastStateSep_, as endBlock() and forgetStates() do.
IVBack::SepState& IVBack::stateOf(SoSeparator* sep) {
  if (sep == lastStateSep_) return *lastState_;
  auto it = states_.find(sep);
  SepState* state;
  if (it != states_.end()) {
    state = &it->second;
  } else {
    state = &states_[sep];
    scanItems(*compact_, compact_->itemsOf(sep), *state);
  }
  lastStateSep_ = sep;
  return *(lastState_ = state);
}

void IVBack::forgetStates() {
  states_.clear();
  lastStateSep_ = nullptr;
}

void IVBack::setColor(const char* layerName, float r, float g, float b) {
  SoSeparator* sep = getSep(layerName);
  SepState& state = stateOf(sep);
  std::vector<Item>& items = compact_->itemsOf(sep);
  if (!items.empty() && items.back().kind == Item::Colour) {
    // A colour with no geometry after it is replaced.
    items.pop_back();
    // Without the dropped colour, an earlier colour and its groups are current again. After red, a
    // line, blue, red, the blue goes, the test below finds red in force, and the next line joins
    // the first red group.
    scanItems(*compact_, items, state);
  }
  if (state.lastColour >= 0 && compact_->colour((uint32_t)state.lastColour) == SbColor(r, g, b)) return;
  // The groups before the new colour are done with until a colour is taken
  // back: store them now, while they are fresh in memory.
  for (int64_t done : {state.lines, state.faces})
    if (done >= 0 && open_.count((uint32_t)done)) store((uint32_t)done);
  uint32_t colour = compact_->addColour(SbColor(r, g, b));
  items.push_back({Item::Colour, colour});
  // A new colour starts with no groups, so the next line or polygon opens one of its own after the
  // colour item.
  state = SepState{};
  state.lastColour = colour;
}

uint32_t IVBack::newGroup(SoSeparator* sep, bool faces) {
  uint32_t group = compact_->addGroup(faces);
  compact_->itemsOf(sep).push_back({Item::Group, group});
  open_[group].sep = sep;
  return group;
}

// Returns the buffer of a group, reopening one that was stored. This happens when setColor() drops
// a colour and an earlier group becomes current again, or when states are rescanned after
// storeAll().
IVBack::GroupBuffer& IVBack::bufferOf(uint32_t group, SoSeparator* sep) {
  auto it = open_.find(group);
  if (it != open_.end()) return it->second;
  // A group stored before: take its content back.
  GroupBuffer& buffer = open_[group];
  compact_->groupContent(group, buffer.points, buffer.index);
  // The lookup table is not stored with the group, so it is rebuilt here; without it, points
  // already in the group would be added a second time.
  for (size_t i = 0; i < buffer.points.size(); i++) buffer.lookup.add(buffer.points[i], (int)i, buffer.points.data());
  buffer.sep = sep;
  return buffer;
}

// The group must be open, as there is no check for a missing entry. References to its buffer are
// dead afterwards.
void IVBack::store(uint32_t group) {
  auto it = open_.find(group);
  compact_->storeGroup(group, it->second.points, it->second.index);
  open_.erase(it);
}

// Stores the open groups of the separator (of all separators when null).
void IVBack::storeAll(SoSeparator* sep) {
  for (auto it = open_.begin(); it != open_.end();) {
    // store() erases the entry that `it` points to, so the next one is taken first.
    auto next = std::next(it);
    if (!sep || it->second.sep == sep) store(it->first);
    it = next;
  }
}

// Returns the number of the point in the buffer, adding it if it is new. A small ring of recent
// points is tried before the hash table, since neighbouring lines and polygons share corners.
int IVBack::coordIndexOf(GroupBuffer& buffer, const SbVec3f& point) {
  // A point is recorded once, so what the table gave for it stays true
  // while the group is open (== is the table's equality: -0 is 0, NaN is
  // nothing).
  for (int i = 0; i < GroupBuffer::kRecent; i++)
    if (buffer.recentIndex[i] >= 0 && buffer.recent[i] == point) return buffer.recentIndex[i];
  // The number the point gets if it is new. A negative answer from the table means it was entered
  // under this number, so the push_back must follow to keep table and array in step.
  int index = (int)buffer.points.size();
  int found = buffer.lookup.findOrAdd(point, index, buffer.points.data());
  if (found < 0) buffer.points.push_back(point);
  int result = found >= 0 ? found : index;
  // False for a point with a NaN, which could never match and would just take up a slot of the
  // ring.
  if (point == point) {
    buffer.recent[buffer.recentNext] = point;
    buffer.recentIndex[buffer.recentNext] = result;
    buffer.recentNext = (buffer.recentNext + 1) % GroupBuffer::kRecent;
  }
  return result;
}

void IVBack::addLine(const char* layerName, float x0, float y0, float z0, float x1, float y1, float z1) {
  SoSeparator* sep = getSep(layerName);
  SbVec3f p0(x0, y0, z0), p1(x1, y1, z1);
  SepState& state = stateOf(sep);
  if (state.lines < 0) {
    state.lines = newGroup(sep, false);
    GroupBuffer& buffer = bufferOf((uint32_t)state.lines, sep);
    buffer.points = {p0, p1};
    buffer.lookup.add(p0, 0, buffer.points.data());
    buffer.lookup.add(p1, 1, buffer.points.data());
    buffer.index = {0, 1, -1};
    return;
  }
  GroupBuffer& buffer = bufferOf((uint32_t)state.lines, sep);
  int i0 = coordIndexOf(buffer, p0);
  int i1 = coordIndexOf(buffer, p1);
  std::vector<int32_t>& index = buffer.index;
  size_t n = index.size();
  // Runs end in -1, so the entry before the final one is the last vertex of the latest polyline.
  int32_t last = n >= 2 ? index[n - 2] : -1;
  // A segment that touches the end of the latest polyline lengthens it, whichever way round it is
  // given: {0, 1, -1} and a segment 1-2 or 2-1 give {0, 1, 2, -1}. A segment that meets its start,
  // or an older polyline, begins a new run.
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

// Adds a face without repeated neighbouring corners. Corners numbered 0, 0, 1, 2, 0 are stored as
// 0, 1, 2, -1; if fewer than three remain, the index is cut back to where it was and no face is
// added.
void IVBack::addPolygon(const char* layerName, int count, const float* x, const float* y, const float* z) {
  SoSeparator* sep = getSep(layerName);
  SepState& state = stateOf(sep);
  bool made = state.faces < 0;
  if (made) state.faces = newGroup(sep, true);
  uint32_t group = (uint32_t)state.faces;
  GroupBuffer& buffer = bufferOf(group, sep);
  std::vector<int32_t>& index = buffer.index;
  size_t start = index.size();
  for (int i = 0; i < count; i++) {
    int k = coordIndexOf(buffer, SbVec3f(x[i], y[i], z[i]));
    // The size test limits the comparison to this polygon's own corners and avoids back() on an
    // empty index.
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
    // The group made for it goes again (its number stays unused).
    open_.erase(group);
    // newGroup() has just appended this item and nothing was added since, so the last item is the
    // right one to take. `buffer` and `index` are dead after the erase above.
    compact_->itemsOf(sep).pop_back();
    state.faces = -1;
  }
}

void IVBack::addTransform(const DmMat matrix) {
  if (blocks_.empty()) {
    std::fprintf(stderr, "IVBack: addTransform called with no open Block!\n");
    return;
  }
  if (dm_is_identity(matrix)) return;
  Block& block = blocks_.back();
  SoSeparator* sep = block.sep;
  // Before a colour that has no geometry after it yet.
  SbMatrix m = toInventor(matrix);
  sep->addChild(transformOf(m));
  block.transforms.push_back(m);
  std::vector<Item>& items = compact_->itemsOf(sep);
  // A transform must not move geometry that came before it. Once this flag is set, endBlock() goes
  // through nodes, where the order of children decides what each transform acts on.
  for (const Item& item : items) block.transformAfterGeometry |= item.kind == Item::Group;
  if (!items.empty() && items.back().kind == Item::Colour)
    items.insert(items.end() - 1, {Item::Child, 0});
  else
    items.push_back({Item::Child, 0});
}

// Each text gets a separator with its transforms in the order matrix, position, rotation, depth
// shift, scale, shear. Inventor applies the one nearest the shape first, so the text is sheared
// first and moved by the matrix last.
void IVBack::addText(const char* layerName, const char* text, const char* /*styleName*/, const double position[3],
                     double rotation, const double size[3], double oblique, const DmMat matrix) {
  SoSeparator* textSep = new SoSeparator;
  addChild(getSep(layerName), textSep);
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
  // The sign of z is chosen so that the product of the three scales is not negative, which keeps
  // mirrored text from being turned inside out. Size (2, -3, 4) has the product -24, so z becomes
  // -4 and there is no shift.
  if (z * (x * y) < 0) {
    z = -z;
  } else if (z != 0) {
    SoTranslation* t = new SoTranslation;
    t->translation.setValue(0, 0, (float)-z);
    textSep->addChild(t);
  }
  // A zero scale would make the matrix singular, so flat text gets a tiny depth, with the sign
  // that keeps the product positive: x * y = -6 gives -0.001.
  if (z == 0) z = x * y < 0 ? -0.001 : 0.001;
  float sx = (float)(x * 0.1), sy = (float)(y * 0.1), sz = (float)z;
  if (sx != 1 || sy != 1 || sz != 1) {
    SoScale* s = new SoScale;
    s->scaleFactor.setValue(sx, sy, sz);
    textSep->addChild(s);
  }
  if (oblique != 0) {
    SbMatrix shear = SbMatrix::identity();
    // With row vectors this entry adds y * tan(oblique) to x, so at 45 degrees the point (0, 1)
    // moves to about (1, 1).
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
  // The parent is looked up before the new block is pushed, because afterwards getSep() would
  // return the block itself. A block started inside another becomes its child.
  SoSeparator* parent = getSep(layerName);
  SoSeparator* sep = new SoSeparator;
  addChild(parent, sep);
  // The label must be the first child and first item: staysCompact() and moveCompactBlock() count
  // on finding it there.
  addChild(sep, labelOf(nodeName(blockName)));
  blocks_.push_back({sep, parent});
}

// Transforms added so far belong to this one insertion, those added later to the block itself. The
// latter go into a PreparedBlock, and placeBlock() supplies the former anew.
void IVBack::markInsertTransforms() {
  if (!blocks_.empty()) blocks_.back().insertTransforms = blocks_.back().transforms.size();
}

// Closes the innermost block. True means that `prepared` was filled and placeBlock() can repeat
// the block; false covers no open block, an empty one, one baked as nodes, and a null `prepared`.
bool IVBack::endBlock(PreparedBlock* prepared) {
  if (blocks_.empty()) return false;
  Block block = std::move(blocks_.back());
  blocks_.pop_back();
  storeAll(block.sep);
  states_.erase(block.sep);
  if (lastStateSep_ == block.sep) lastStateSep_ = nullptr;
  if (staysCompact(block)) {
    moveCompactBlock(block, prepared);
    return prepared != nullptr;
  }
  // Its transforms are baked into nodes.
  materializeTree(block.sep);
  // Labels, materials, coordinates and transforms draw nothing by themselves, so a block with no
  // shape or separator among its children is taken out again.
  bool hasContent = false;
  for (int i = 0; i < block.sep->getNumChildren() && !hasContent; i++) {
    SoNode* child = block.sep->getChild(i);
    hasContent = child->isOfType(SoShape::getClassTypeId()) || child->isOfType(SoSeparator::getClassTypeId());
  }
  if (!hasContent) {
    // The block is the last child of its parent: nothing was added since.
    block.parent->removeChild(block.sep);
    std::vector<Item>& items = compact_->itemsOf(block.parent);
    assert(!items.empty() && items.back().kind == Item::Child);
    items.pop_back();
    return false;
  }
  bake(block.sep);
  return false;
}

// Whether the block holds geometry, all of it in compact groups that its
// transforms all come before (its children are its label and transforms).
bool IVBack::staysCompact(const Block& block) {
  // Child 0 is the label and is skipped below. Texts and inner blocks are separators, so a block
  // holding one fails the child test and is baked as nodes.
  if (block.transformAfterGeometry) return false;
  for (int i = 1; i < block.sep->getNumChildren(); i++)
    if (block.sep->getChild(i)->getTypeId() != SoMatrixTransform::getClassTypeId()) return false;
  for (const Item& item : compact_->itemsOf(block.sep))
    if (item.kind == Item::Group) return true;
  return false;
}

// Moves the points of the block's groups as baking them would, and takes
// its transforms out; first copies the unmoved groups into `prepared`.
void IVBack::moveCompactBlock(const Block& block, PreparedBlock* prepared) {
  // Inventor's matrix of a shape below the transforms: each one multiplied
  // in on the left, in the order of the children.
  SbMatrix m = SbMatrix::identity();
  // For transforms t1, t2 this gives m = t2 * t1, so a point meets t2 first and t1 last.
  for (const SbMatrix& t : block.transforms) m.multLeft(t);
  const bool moves = !(m == SbMatrix::identity());
  std::vector<Item>& items = compact_->itemsOf(block.sep);
  if (prepared) {
    prepared->transforms.assign(block.transforms.begin() + (long)block.insertTransforms, block.transforms.end());
    prepared->items.clear();
  }
  std::vector<Item> kept;
  kept.reserve(items.size());
  kept.push_back(items.front());  // the label
  for (const Item& item : items) {
    if (item.kind == Item::Child) continue;
    if (prepared)
      prepared->items.push_back(
          item.kind == Item::Group ? Item{Item::Group, compact_->placedCopy(item.id, SbMatrix::identity())} : item);
    // This comes after the copy for `prepared`, which has to hold the points before the block's
    // transforms; placeBlock() applies them itself.
    if (item.kind == Item::Group && moves) compact_->transformGroup(item.id, m);
    kept.push_back(item);
  }
  items = std::move(kept);
  // The transform nodes go, since the points now carry their effect and would be moved twice. The
  // loop stops at the label, which matches the single Child item in `kept`.
  QuietChanges quiet(block.sep);
  while (block.sep->getNumChildren() > 1) block.sep->removeChild(block.sep->getNumChildren() - 1);
}

// Inserts a prepared block again without opening it. Groups are copied with their points moved,
// while colour items are taken over as they are. The numbers in block.items refer to the current
// compact scene, so a block prepared before takeCompact() cannot be placed after it.
void IVBack::placeBlock(const char* layerName, const char* blockName, const PreparedBlock& block, const DmMat ecs,
                        const DmMat compose) {
  SbMatrix m = SbMatrix::identity();
  if (!dm_is_identity(ecs)) m.multLeft(toInventor(ecs));
  if (!dm_is_identity(compose)) m.multLeft(toInventor(compose));
  // The block's own transforms come last in the product and so act first on a point, followed by
  // compose and then ecs.
  for (const SbMatrix& t : block.transforms) m.multLeft(t);
  SoSeparator* sep = new SoSeparator;
  addChild(getSep(layerName), sep);
  addChild(sep, labelOf(nodeName(blockName)));
  std::vector<Item>& items = compact_->itemsOf(sep);
  for (const Item& item : block.items)
    items.push_back(item.kind == Item::Group ? Item{Item::Group, compact_->placedCopy(item.id, m)} : item);
}

// Makes nodes of what the separator and the separators below it keep compact
// (blocks inserted into a block).
void IVBack::materializeTree(SoSeparator* sep) {
  compact_->materialize(sep);
  for (int i = 0; i < sep->getNumChildren(); i++) {
    SoNode* child = sep->getChild(i);
    if (child->isOfType(SoSeparator::getClassTypeId())) materializeTree((SoSeparator*)child);
  }
}

// Moves the block's transforms into the points of its geometry and the
// transforms of its texts.
void IVBack::bake(SoSeparator* block) {
  SbViewportRegion viewport(1, 1);
  // The transform nodes must stay in place through both searches, because the matrices are read
  // from them; they are removed at the very end.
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
    // The coordinate node has to stand directly before its shape and serve that shape alone, since
    // a node shared by two shapes would be moved once for each.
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
    // The path stops at the text's separator, so the matrix holds the block's transforms but not
    // those inside the separator, which stay as they are.
    SoPath* toSep = path->copy(0, path->getLength() - 1);
    // A copied path starts with no references, and the action could otherwise delete it while it
    // is still needed below.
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
      // At the front it acts after the text's own transforms, as the block's transforms did from
      // outside.
      textSep->insertChild(transformOf(m), 0);
    }
  }
  // Going from the back keeps the indices of the children still to be visited valid.
  for (int i = block->getNumChildren() - 1; i >= 0; i--)
    if (block->getChild(i)->isOfType(SoMatrixTransform::getClassTypeId())) block->removeChild(i);
}

void IVBack::orient() {
  storeAll(nullptr);
  SbBox3f bounds;
  // Geometry may be held as nodes, as compact groups or both, so both are measured. If either
  // cannot be, all groups become nodes and Inventor's result replaces the partly grown box.
  if (!boundsOfPoints(root_, nullptr, bounds) || !compact_->extendBounds(bounds)) {
    getRoot();
    SoGetBoundingBoxAction box(SbViewportRegion(1, 1));
    box.apply(root_);
    bounds = box.getBoundingBox();
  }
  if (bounds.isEmpty()) return;
  float dx, dy, dz;
  bounds.getSize(dx, dy, dz);
  // Flat drawings stay as they are; a scene with real height is turned by -90 degrees about X, so
  // that (x, y, z) becomes (x, z, -y) and Z points up the screen. For a 100 by 60 plan the limit
  // is 8: height 5 stays, height 10 is turned.
  if (0.05 * (dx + dy) < dz) {
    SoRotationXYZ* r = new SoRotationXYZ;
    r->axis = SoRotationXYZ::X;
    r->angle = -1.5707964f;
    // In front of all layers, so that it acts on the whole scene.
    root_->insertChild(r, 0);
  }
}
