/*
 * Lets the user drag a rectangle with mouse button 2 over a set of points, selects the points
 * inside and moves them with a transformer handle, or moves a single point with a vertex handle.
 * handleEvent drives it: startBox, updateBox and stopBox form the rectangle, selectCoordsInBox
 * fills selection and selPositions, and attachBoxManip puts the handle round them. The handles'
 * start, motion and finish callbacks record an undo step, adjust the points and report to the
 * owner. selection holds indices into coords, selPositions where those points stood before the
 * current move; the two must match entry by entry.
 */
#include "YqtBoxManip.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/details/SoPointDetail.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <vector>
#include <cmath>

#include "YqnManipUtil.h"
#include "YqnFullPath.h"
#include "YqnUtil.h"
#include "YqtCoordinate3Manip.h"
#include "YqtUndo.h"
#include "YqtSurroundScale.h"
#include "YqtUndoCoords.h"
#include "YqtXYZText.h"
#include "YqxGrid.h"

SO_NODE_SOURCE(YqtBoxManip);

int YqtBoxManip::_manipShiftDown = 0;
// Shared by all instances, so reselectBox and attachBoxManip work with the view that last passed
// an event to one of them.
SbViewVolume YqtBoxManip::_lastVolume;

void YqtBoxManip::initClass() { SO_NODE_INIT_CLASS(YqtBoxManip, SoSeparator, "Separator"); }

YqtBoxManip::YqtBoxManip(SoGroup* r, SoCoordinate3* c, SoTransform* x, int share, int big,
                         int boxSel, void* data, BoxCB bsel, BoxCB bval, int vdrag, VertCB vsel,
                         VertCB vval, int doBox, int continuous, YqtXYZText* text)
    : root(r), coords(c), xform(x), shareEvents(share), bigMarkers(big), boxSelect(boxSel),
      vertexDrag(vdrag), doBoxManip(doBox), continuousCallbacks(continuous), userData(data),
      boxSelCB(bsel), boxValCB(bval), vertSelCB(vsel), vertValCB(vval), xyzText(nullptr),
      dof{1, 1, 1}, boxActive(0), buttonDown(0), boxShift(0), dragging(0), boxManipAttached(0),
      locatedVertex(-1), camera(nullptr), currentStep(nullptr), boxManip(nullptr),
      vertManip(nullptr), unpickable(nullptr), boxPath(nullptr), coordPath(nullptr) {
  SO_NODE_CONSTRUCTOR(YqtBoxManip);
  selection.setNum(0);
  selPositions.setNum(0);
  build();
  setXYZText(text);
}

YqtBoxManip::~YqtBoxManip() {
  if (boxManip) boxManip->unref();
  if (vertManip) vertManip->unref();
  if (unpickable) {
    // The root holds its own reference: left in place, the style would keep what follows it
    // unpickable after this node is gone.
    if (root && root->findChild(unpickable) >= 0) root->removeChild(unpickable);
    unpickable->unref();
  }
  if (boxPath) boxPath->unref();
  if (coordPath) coordPath->unref();
}

void YqtBoxManip::build() {
  // Must come first, as the matrix node below takes a copy of localToGlobal. No pointer to that
  // node is kept, so running findMatrices later does not move the markers.
  findMatrices();
  SoDrawStyle* style = new SoDrawStyle;
  style->style = SoDrawStyle::LINES;
  addChild(style);
  SoLightModel* model = new SoLightModel;
  model->model = SoLightModel::BASE_COLOR;
  model->setOverride(TRUE);
  addChild(model);
  if (xform) {
    SoMatrixTransform* m = new SoMatrixTransform;
    m->matrix = localToGlobal;
    addChild(m);
  }
  rectangle = new SoSeparator;
  // Child 0 is the slot for the transform that attachBoxManip swaps for the handle. It is replaced
  // by index elsewhere, so nothing may be put before it.
  rectangle->addChild(new SoTransform);
  outline = new SoShapeKit;
  outline->setPart("shape", new SoLineSet);
  outline->set("pickStyle { style UNPICKABLE } material { diffuseColor 0.0 1.0 0.0 }");
  ((SoCoordinate3*)outline->getPart("coordinate3", TRUE))->point.setNum(0);
  rectangle->addChild(outline);
  addChild(rectangle);

  markers = nullptr;
  if (coords) {
    markers = new SoShapeKit;
    markers->setPart("shape", new SoPointSet);
    markers->setPart("coordinate3", coords);
    markers->set("material { diffuseColor 0.0 1.0 1.0 }");
    if (bigMarkers) markers->set("drawStyle { pointSize 5.0 }");
    addChild(markers);
  }
  selMarkers = new SoShapeKit;
  // A line set drawn in style POINTS shows just the vertices its coordIndex names, which a plain
  // point set cannot pick out.
  SoIndexedLineSet* selected = new SoIndexedLineSet;
  selected->coordIndex.setNum(0);
  selMarkers->setPart("shape", selected);
  if (coords) selMarkers->setPart("coordinate3", coords);
  selMarkers->set("material { diffuseColor 1.0 1.0 0.0 } drawStyle { style POINTS }");
  if (bigMarkers) selMarkers->set("drawStyle { pointSize 5.0 }");
  addChild(selMarkers);
  vertexSep = new SoSeparator;
  addChild(vertexSep);

  boxManip = new SoTransformerManip;
  // The handles are in the scene only while attached; the extra reference keeps them alive in
  // between.
  boxManip->ref();
  SoDragger* dragger = boxManip->getDragger();
  YqtSurroundScale::takeOver(dragger);
  dragger->addStartCallback(boxManipStartCB, this);
  dragger->addMotionCallback(boxManipValCB, this);
  dragger->addFinishCallback(boxManipFinishCB, this);
  vertManip = new YqtCoordinate3Manip;
  vertManip->ref();
  if (SoDragger* v = vertManip->getDragger()) {
    v->addStartCallback(vertManipStartCB, this);
    v->addMotionCallback(vertManipValCB, this);
    v->addFinishCallback(vertManipFinishCB, this);
  }
  if (!shareEvents) {
    unpickable = new SoPickStyle;
    unpickable->style = SoPickStyle::UNPICKABLE;
    unpickable->setOverride(TRUE);
    unpickable->ref();
  }
}

SbMatrix YqtBoxManip::transformMatrix(SoGroup* root, SoTransform* xform) {
  SbMatrix m = SbMatrix::identity();
  if (!xform) return m;
  // From the root the matrix gathers the transforms that act on the way to xform. An xform not
  // found under the root counts with its own fields alone, and no xform means identity: the points
  // are then in scene space already.
  if (SoPath* path = YqnUtil::getPathFromRoot(root, xform)) {
    path->ref();
    SoGetMatrixAction* action = (SoGetMatrixAction*)YqnUtil::getAction(YqnUtil::MATRIX);
    action->apply(path);
    m = action->getMatrix();
    path->unref();
    return m;
  }
  m.setTransform(xform->translation.getValue(), xform->rotation.getValue(), xform->scaleFactor.getValue(),
                 xform->scaleOrientation.getValue(), xform->center.getValue());
  return m;
}

void YqtBoxManip::projectMouse(SoHandleEventAction* action, SbVec3f& result) const {
  SbVec3f world;
  YqnUtil::projectMouse(action, world);
  globalToLocal.multVecMatrix(world, result);
}

void YqtBoxManip::findMatrices() {
  // Both matrices are a snapshot: after a change of xform or of a transform above it they are
  // stale until this runs again.
  localToGlobal = transformMatrix(root, xform);
  globalToLocal = localToGlobal.inverse();
}

SbMatrix YqtBoxManip::addMarkerSpace(SoGroup* group, SoGroup* root, SoTransform* xform) {
  SbMatrix toScene = transformMatrix(root, xform);
  if (xform) {
    SoMatrixTransform* matrix = new SoMatrixTransform;
    matrix->matrix = toScene;
    group->addChild(matrix);
  }
  SoLightModel* model = new SoLightModel;
  model->model = SoLightModel::BASE_COLOR;
  group->addChild(model);
  return toScene;
}

void YqtBoxManip::setDoBoxManip(int on) {
  if (on) {
    doBoxManip = 1;
    attachBoxManip();
  } else {
    detachBoxManip();
    doBoxManip = 0;
  }
}

void YqtBoxManip::setDOF(int x, int y, int z, int applyToDragger) {
  dof[0] = x ? 1 : 0;
  dof[1] = y ? 1 : 0;
  dof[2] = z ? 1 : 0;
  if (boxManip && applyToDragger) {
    YqnManipUtil::setDOF(boxManip, dof[0], dof[1], dof[2]);
    // The dragger has just lost the handles of the one locked axis, so the flags go back to 1, 1,
    // 1 and boxMotion lets all three coordinates through. With 1, 0, 0 they stay, and boxMotion
    // holds y and z.
    if (dof[0] + dof[1] + dof[2] == 2) dof[0] = dof[1] = dof[2] = 1;
  }
}

void YqtBoxManip::getBox(SbVec2f& a, SbVec2f& b) {
  // Orders the corners by x, then y, and does not sort each coordinate: a drag from (0.6, 0.3) to
  // (0.2, 0.8) gives a = (0.2, 0.8) and b = (0.6, 0.3).
  bool startFirst = boxStart[0] < boxEnd[0] ||
                    (boxStart[0] == boxEnd[0] && boxStart[1] <= boxEnd[1]);
  a = startFirst ? boxStart : boxEnd;
  b = startFirst ? boxEnd : boxStart;
}

void YqtBoxManip::setXYZText(YqtXYZText* text) {
  xyzText = text;
  if (!text) return;
  text->reset();
  text->setCallback(xyzTextValCB, this);
}

void YqtBoxManip::resetBox(int keepSelection) {
  rectangle->replaceChild(0, new SoTransform);
  if (boxPath) {
    boxPath->unref();
    boxPath = nullptr;
  }
  // The old path is dropped above and built anew through the fresh transform, so detachBoxManip
  // finds no handle at its tail and only clears the slot and the flag.
  createManipPaths();
  ((SoCoordinate3*)outline->getPart("coordinate3", TRUE))->point.setNum(0);
  detachBoxManip();
  camera = nullptr;
  boxActive = 0;
  if (!keepSelection) resetSelCoords();
  if (xyzText) xyzText->resetValue();
}

void YqtBoxManip::resetSelCoords() {
  selection.setNum(0);
  selPositions.setNum(0);
  ((SoIndexedLineSet*)selMarkers->getPart("shape", TRUE))->coordIndex.setNum(0);
}

void YqtBoxManip::detachVertManip() {
  locatedVertex = -1;
  if (vertManip->isAttached()) {
    vertManip->detach();
    int at = vertexSep->findChild(vertManip);
    if (at >= 0) vertexSep->removeChild(at);
    if (xyzText) xyzText->resetValue();
  }
}

void YqtBoxManip::reselectBox() {
  if (!coords) return;
  // Applies the last rectangle to the points as they are now, seen through the last view.
  // boxActive has to be set or the search returns nothing. No handle is attached here.
  boxActive = 1;
  selectCoordsInBox(coords->point, _lastVolume, selection, 0);
  selectCoordsInBox();
  SoMFInt32* list = &selection;
  if (boxSelCB) boxSelCB(userData, list);
}

void YqtBoxManip::selectCoords(SoMFInt32* list, int add) {
  if (!list) {
    resetSelCoords();
    return;
  }
  // The list must not be selection itself, which is emptied here. With add, indices are appended
  // unchecked: one present twice weighs double in the mean but moves once, as boxMotion works from
  // selPositions.
  if (!add) selection.setNum(0);
  for (int i = 0; i < list->getNum(); i++) selection.set1Value(selection.getNum(), (*list)[i]);
  selectCoordsInBox();
  attachBoxManip();
  SoMFInt32* out = &selection;
  if (boxSelCB) boxSelCB(userData, out);
}

void YqtBoxManip::buildMarkers() {
  if (!coords || coords->point.getNum() == 0) {
    resetSelCoords();
    if (markers) markers->setPart("shape", new SoPointSet);
    return;
  }
  if (markers) {
    SoPointSet* points = (SoPointSet*)markers->getPart("shape", TRUE);
    points->numPoints = -1;
  }
}

void YqtBoxManip::setMarkerSize(float size) {
  if (!markers) return;
  SoDrawStyle* style = (SoDrawStyle*)markers->getPart("drawStyle", TRUE);
  style->pointSize = size;
}

// ---- events ------------------------------------------------------------------

void YqtBoxManip::findCamera(SoHandleEventAction* action) {
  if (camera || !action || action->getGrabber() == this) return;
  camera = YqnUtil::findCamera((SoPath*)action->getCurPath());
}

void YqtBoxManip::handleEvent(SoHandleEventAction* action) {
  const SoEvent* event = action->getEvent();
  // The state carries the view volume only on a normal traversal.
  if (action->getGrabber() != this) _lastVolume = SoViewVolumeElement::get(action->getState());
  int handled = 0;
  if (boxSelect && SO_MOUSE_PRESS_EVENT(event, BUTTON2)) {
    if (!buttonDown) {
      buttonDown = 1;
      // Shift is read at the press and kept: letting it go during the drag does not change whether
      // the old selection stays.
      boxShift = event->wasShiftDown();
      startBox(action);
    } else {
      updateBox(action, 0);
    }
    handled = 1;
  } else if (SO_KEY_PRESS_EVENT(event, Z) && event->wasCtrlDown()) {
    YqtUndo::undo(event->wasShiftDown() ? 0 : 1);
    handled = 1;
  } else if (SO_KEY_PRESS_EVENT(event, R) && event->wasCtrlDown()) {
    YqxGrid::setSnapToGrid(!YqxGrid::_sSnapToGrid);
    handled = 1;
  } else if (buttonDown && event->isOfType(SoLocation2Event::getClassTypeId())) {
    updateBox(action, 0);
    handled = 1;
  } else if (boxSelect && buttonDown && SO_MOUSE_RELEASE_EVENT(event, BUTTON2)) {
    stopBox(action, boxShift);
    buttonDown = 0;
    boxShift = 0;
    // Only a release that leaves the handle attached is used up. After a bare click the event goes
    // on to locateVert, if vertexDrag is on, and to the children.
    handled = boxManipAttached;
  }
  if (!handled && vertexDrag && !boxManipAttached) locateVert(action);
  if (handled) {
    action->setHandled();
  } else {
    SoSeparator::handleEvent(action);
  }
  // Handled even when nothing here used it, so that nodes later in the scene do not see it.
  if (!shareEvents) action->setHandled();
}

void YqtBoxManip::startBox(SoHandleEventAction* action) {
  resetBox(boxShift);
  boxActive = 1;
  ((SoDrawStyle*)outline->getPart("drawStyle", TRUE))->style = SoDrawStyle::LINES;
  // Until stopBox lets go, events come straight to this node, wherever the pointer is.
  action->setGrabber(this);
  updateBox(action, 1);
}

void YqtBoxManip::updateBox(SoHandleEventAction* action, int start) {
  const SoEvent* event = action->getEvent();
  SbVec2f at = event->getNormalizedPosition(action->getViewportRegion());
  SoCoordinate3* c = (SoCoordinate3*)outline->getPart("coordinate3", TRUE);
  auto project = [&](const SbVec2f& p) {
    SbVec3f world;
    YqnUtil::projectMouse(p, _lastVolume, world);
    SbVec3f local;
    globalToLocal.multVecMatrix(world, local);
    return local;
  };
  // The outline is a closed loop: points 0 and 4 are the start corner, 2 is the current one. From
  // (0.2, 0.3) to (0.6, 0.7) points 1 and 3 are (0.2, 0.7) and (0.6, 0.3), each brought into the
  // local space of the points.
  if (start) {
    c->point.setNum(5);
    boxStart = at;
    c->point.set1Value(0, project(boxStart));
    c->point.set1Value(4, project(boxStart));
  }
  boxEnd = at;
  c->point.set1Value(1, project(SbVec2f(boxStart[0], boxEnd[1])));
  c->point.set1Value(2, project(boxEnd));
  c->point.set1Value(3, project(SbVec2f(boxEnd[0], boxStart[1])));
}

void YqtBoxManip::stopBox(SoHandleEventAction* action, int shift) {
  updateBox(action, 0);
  if (action->getGrabber() == this) action->releaseGrabber();
  SbVec2f d = boxEnd - boxStart;
  // Positions run from 0 to 1 across the viewport, so in a view 800 pixels wide less than 8 pixels
  // is a click, provided the height is as small. A drag 0.3 wide and 0 high is still a box.
  if (d[0] > -0.01f && d[0] < 0.01f && d[1] > -0.01f && d[1] < 0.01f) {
    resetBox(shift);
  } else {
    findCamera(action);
    if (coords) {
      selectCoordsInBox(action, shift);
      attachBoxManip();
      ((SoDrawStyle*)outline->getPart("drawStyle", TRUE))->style = SoDrawStyle::INVISIBLE;
    }
    if (doBoxManip && selection.getNum() == 0) resetBox(shift);
  }
  _manipShiftDown = shift;
  SoMFInt32* list = &selection;
  if (boxSelCB) boxSelCB(userData, list);
}

// ---- selection -----------------------------------------------------------------

void YqtBoxManip::selectCoordsInBox(SoMFVec3f& points, const SbViewVolume& volume,
                                    SoMFInt32& result, int add) {
  if (!add) result.setNum(0);
  if (!boxActive) return;
  float x0 = std::min(boxStart[0], boxEnd[0]), x1 = std::max(boxStart[0], boxEnd[0]);
  float y0 = std::min(boxStart[1], boxEnd[1]), y1 = std::max(boxStart[1], boxEnd[1]);
  const SbVec3f* p = points.getValues(0);
  const int count = points.getNum();
  // One matrix from the points' space to the normalised screen.
  SbMatrix affine, projection;
  volume.getMatrices(affine, projection);
  const SbMatrix toScreen = localToGlobal * affine * projection;
  // The row-vector product written out: x, y and w of each point only.
  float m[4][4];
  toScreen.getValue(m);
  std::vector<int32_t> inside;
  for (int i = 0; i < count; i++) {
    const float* v = p[i].getValue();
    float w = v[0] * m[0][3] + v[1] * m[1][3] + v[2] * m[2][3] + m[3][3];
    float cx = (v[0] * m[0][0] + v[1] * m[1][0] + v[2] * m[2][0] + m[3][0]) / w;
    float cy = (v[0] * m[0][1] + v[1] * m[1][1] + v[2] * m[2][1] + m[3][1]) / w;
    // The projected range -1 to 1 becomes the 0 to 1 of mouse positions: cx = -0.5 gives 0.25.
    // Depth is not tested, so points hidden behind a surface are selected too.
    float sx = (cx + 1.0f) / 2.0f, sy = (cy + 1.0f) / 2.0f;
    if (sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1) inside.push_back(i);
  }
  int base = result.getNum();
  result.setNum(base + (int)inside.size());
  if (!inside.empty()) result.setValues(base, (int)inside.size(), inside.data());
}

// The view volume is the one handleEvent took from the last traversal that
// reached this node (events sent to the grabber carry no camera).
void YqtBoxManip::selectCoordsInBox(SoHandleEventAction*, int add) {
  selectCoordsInBox(coords->point, _lastVolume, selection, add);
  selectCoordsInBox();
}

void YqtBoxManip::selectCoordsInBox() {
  // Takes the present positions as the new base for moves. A finished move of the box handle calls
  // this, so that the next one starts from where the points now are.
  int n = selection.getNum();
  selPositions.setNum(n);
  SbVec3f mean(0, 0, 0);
  SbVec3f* positions = selPositions.startEditing();
  const int32_t* chosen = selection.getValues(0);
  const int available = coords ? coords->point.getNum() : 0;
  const SbVec3f* points = coords ? coords->point.getValues(0) : nullptr;
  for (int i = 0; i < n; i++) {
    int k = chosen[i];
    // An index past the end gets the origin rather than being left out, so that entry i of
    // selPositions still belongs to entry i of selection.
    positions[i] = k >= 0 && k < available ? points[k] : SbVec3f(0, 0, 0);
    mean += positions[i];
  }
  selPositions.finishEditing();
  SoMFInt32& index = ((SoIndexedLineSet*)selMarkers->getPart("shape", TRUE))->coordIndex;
  index.setNum(n);
  if (n) index.setValues(0, n, selection.getValues(0));
  if (xyzText) {
    if (!n) {
      xyzText->resetValue();
    } else {
      mean /= float(n);
      xyzText->setValue(&mean, nullptr, nullptr);
    }
  }
}

// ---- the transformer dragger --------------------------------------------------------

void YqtBoxManip::createManipPaths() {
  // The style goes right behind the root's child that holds this node, for example to index 4 when
  // that is child 3, so what follows in the root cannot be picked. It exists only without
  // shareEvents.
  if (unpickable && root && root->findChild(unpickable) < 0) {
    for (int i = 0; i < root->getNumChildren(); i++) {
      SoNode* child = root->getChild(i);
      if (!child->isOfType(SoGroup::getClassTypeId())) continue;
      SoSearchAction search;
      search.setNode(this);
      search.apply(child);
      if (search.getPath()) {
        root->insertChild(unpickable, i + 1);
        break;
      }
    }
  }
  if (!root || (boxPath && (coordPath || !coords))) return;
  SoSearchAction search;
  search.setNode(this);
  search.setSearchingAll(TRUE);
  search.apply(root);
  SoPath* found = search.getPath();
  if (!found) return;
  if (!boxPath) {
    boxPath = found->copy();
    boxPath->ref();
    boxPath->append(rectangle);
    // Here 0 is a child index: the path ends at the transform in rectangle, the node that
    // replaceNode swaps for the handle.
    boxPath->append(0);
  }
  if (coords && !coordPath && markers) {
    coordPath = found->copy();
    coordPath->ref();
    coordPath->append(markers);
  }
}

void YqtBoxManip::attachBoxManip() {
  if (!doBoxManip || selection.getNum() == 0) return;
  if (!boxPath) createManipPaths();
  if (boxManipAttached) detachBoxManip();
  if (!boxPath) return;
  SbBox3f box;
  YqnUtil::computeBBoxCoords(selPositions, box);
  SbVec3f low, high;
  box.getBounds(low, high);
  SbVec3f margin(0, 0, 0);
  SoCoordinate3* c = (SoCoordinate3*)outline->getPart("coordinate3", TRUE);
  float s = camera ? YqnUtil::scaleFromScreen(camera, 0.05f)
                   : YqnUtil::scaleFromScreen(_lastVolume, 0.05f);
  if (s > 0) {
    // A single point, or several in one place: s = 0.4 gives a margin of 0.2 on each side, a box
    // 0.4 wide.
    if (low.equals(high, 1.0e-6f)) {
      margin.setValue(s / 2, s / 2, s / 2);
    } else if (c->point.getNum() >= 3) {
      SbVec3f d = high - low;
      // Thin axes borrow from the outline, whose points 0 and 2 are opposite corners: with s =
      // 0.4, d = 0.1 and h = 0.5 the margin is 0.4, making 0.9 in all. A negative result becomes 0
      // below.
      SbVec3f h = (c->point[0] - c->point[2]) / 2;
      for (int a = 0; a < 3; a++)
        if (d[a] < s) margin[a] = std::fabs(h[a]) - d[a];
    }
  }
  // A box flat along an axis cannot be picked or scaled: it gets depth.
  for (int a = 0; a < 3; a++) {
    margin[a] = std::max(0.0f, margin[a]);
    if (high[a] - low[a] + 2 * margin[a] < 1.0e-6f && s > 0) margin[a] = s / 2;
  }
  // Three points take the place of the drag rectangle: both corners and the middle. Invisible
  // shapes still count for bounding boxes, so the handle can fit round them.
  c->point.setNum(3);
  c->point.set1Value(0, low - margin);
  c->point.set1Value(1, (low + high) / 2);
  c->point.set1Value(2, high + margin);
  ((SoDrawStyle*)outline->getPart("drawStyle", TRUE))->style = SoDrawStyle::INVISIBLE;
  SoTransform* plain = new SoTransform;
  rectangle->replaceChild(0, plain);
  boxManip->translation.setValue(0, 0, 0);
  boxManip->rotation.setValue(SbRotation::identity());
  boxManip->scaleFactor.setValue(1, 1, 1);
  boxManip->replaceNode(boxPath);
  boxManipAttached = 1;
}

void YqtBoxManip::detachBoxManip() {
  if (!boxManipAttached) return;
  if (boxPath && yqnFullTail(boxPath) == boxManip)
    boxManip->replaceManip(boxPath, new SoTransform);
  // replaceManip passes the handle's motion to the transform it puts in. The points have moved
  // already, so a fresh transform takes its place, or the outline would be moved a second time.
  rectangle->replaceChild(0, new SoTransform);
  boxManipAttached = 0;
}

static SbMatrix manipMatrix(SoTransformerManip* m) {
  SbMatrix result;
  result.setTransform(m->translation.getValue(), m->rotation.getValue(), m->scaleFactor.getValue(),
                      m->scaleOrientation.getValue(), m->center.getValue());
  return result;
}

void YqtBoxManip::boxManipStartCB(void* data, SoDragger*) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  if (!self->coords) return;
  YqtUndoCoords* step = new YqtUndoCoords(YqtUndoCoords::MOVE, &self->coords->point, -1,
                                          &self->selection, nullptr, boxManipUndoCB, self, 1);
  YqtUndo::set(step, 0);
  self->currentStep = recorded(step);
  self->dragging = 1;
  // Motion is measured from here, so what the handle already holds is not applied again.
  self->dragStartMatrix = manipMatrix(self->boxManip);
}

void YqtBoxManip::boxMotion() {
  if (!coords) return;
  // Worked out from selPositions, not from the points as last written, so motion events do not add
  // up: a handle moved from 0 to 2 in x takes x = 1 to 3, however many events came in between.
  SbMatrix motion = dragStartMatrix.inverse() * manipMatrix(boxManip);
  int n = selection.getNum();
  SbVec3f* p = coords->point.startEditing();
  SbVec3f mean(0, 0, 0);
  for (int k = 0; k < n; k++) {
    int index = selection[k];
    if (index < 0 || index >= coords->point.getNum()) continue;
    SbVec3f moved;
    motion.multVecMatrix(selPositions[k], moved);
    for (int a = 0; a < 3; a++)
      if (!dof[a]) moved[a] = selPositions[k][a];
    p[index] = moved;
    mean += moved;
  }
  coords->point.finishEditing();
  if (xyzText && n) {
    mean /= float(n);
    SbRotation r = boxManip->rotation.getValue();
    SbVec3f s = boxManip->scaleFactor.getValue();
    xyzText->setValue(&mean, &r, &s);
  }
  SoMFInt32* list = &selection;
  if (continuousCallbacks && boxValCB) boxValCB(userData, list);
}

void YqtBoxManip::boxManipValCB(void* data, SoDragger*) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  if (self->dragging) self->boxMotion();
}

void YqtBoxManip::boxManipFinishCB(void* data, SoDragger*) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  if (!self->dragging || !self->coords) return;
  self->dragging = 0;
  // The order matters: the last motion, then the grid, then the test whether anything moved. With
  // continuousCallbacks on, boxValCB runs within boxMotion and once more below with the snapped
  // points.
  self->boxMotion();
  YqxGrid::snap(self->coords->point, self->selection, 0);
  self->dropStepIfUnmoved();
  SoMFInt32* list = &self->selection;
  if (self->boxValCB) self->boxValCB(self->userData, list);
  ((SoDrawStyle*)self->outline->getPart("drawStyle", TRUE))->style = SoDrawStyle::INVISIBLE;
  // Makes the new positions the base and sets a fresh handle round them; without this the next
  // drag would start from the old places.
  self->selectCoordsInBox();
  self->attachBoxManip();
}

// The step just handed to the undo manager, while the history holds it (it
// destroys steps recorded while disabled or undoing).
YqtUndoData* YqtBoxManip::recorded(YqtUndoData* step) {
  return YqtUndo::getData(1, -1) == step ? step : nullptr;
}

// A press and release that moved nothing leaves no step behind.
void YqtBoxManip::dropStepIfUnmoved() {
  YqtUndoCoords* step = (YqtUndoCoords*)currentStep;
  currentStep = nullptr;
  if (!step || YqtUndo::getData(1, -1) != step) return;
  // One point that differs from its stored value, or an index no longer valid, keeps the step; the
  // comparison is exact.
  for (int i = 0; i < step->indices->getNum() && i < step->values->getNum(); i++) {
    int k = (*step->indices)[i];
    if (k < 0 || k >= coords->point.getNum() || coords->point[k] != (*step->values)[i]) return;
  }
  YqtUndo::resetData(1, (int)YqtUndo::getList(1)->size() - 1);
}

void YqtBoxManip::boxManipUndoCB(void* data, YqtUndoData* step) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  SoMFInt32* list = ((YqtUndoCoords*)step)->indices;
  if (self->boxValCB) self->boxValCB(self->userData, list);
  self->currentStep = nullptr;
  // The handle and selPositions fit the points as they were before the undo, so both go, and the
  // selection with them.
  self->resetBox(0);
}

// ---- the vertex handle ------------------------------------------------------------

void YqtBoxManip::locateVert(SoHandleEventAction* action) {
  if (!coords) return;
  if (action->getGrabber() != this) findCamera(action);
  const SoPickedPoint* picked = action->getPickedPoint();
  SoPath* path = picked ? picked->getPath() : nullptr;
  // Over the handle itself nothing changes; otherwise it would be removed just before it could be
  // grabbed.
  if (path && path->containsNode(vertManip)) return;
  SoNode* pointSet = markers ? markers->getPart("shape", FALSE) : nullptr;
  if (path && pointSet && path->containsNode(pointSet) && picked->getDetail() &&
      picked->getDetail()->isOfType(SoPointDetail::getClassTypeId())) {
    createManipPaths();
    locatedVertex = ((const SoPointDetail*)picked->getDetail())->getCoordinateIndex();
    if (vertexSep->findChild(vertManip) < 0) vertexSep->addChild(vertManip);
    SbVec3f world;
    localToGlobal.multVecMatrix(coords->point[locatedVertex], world);
    const SbViewportRegion& vp = action->getViewportRegion();
    SbVec2s size = vp.getViewportSizePixels();
    // Five pixels as a part of the longer side: 0.005 in a view of 1000 by 800.
    float pixels = 5.0f / std::max(size[0], size[1]);
    float worldSize = _lastVolume.getWorldToScreenScale(world, pixels);
    float invScale = 1.0f;
    if (xform) {
      SbVec3f sf = xform->scaleFactor.getValue();
      // The handle sits below the matrix of xform, which would enlarge it; a scale of (2, 1, 1)
      // gives invScale 0.5. The floor of 1.0e-6 keeps a zero scale from dividing by zero.
      invScale = 1.0f / std::max(1.0e-6f, std::max(std::fabs(sf[0]), std::max(std::fabs(sf[1]), std::fabs(sf[2]))));
    }
    SbVec3f scale(worldSize * invScale, worldSize * invScale, worldSize * invScale);
    vertManip->attach(&coords->point, locatedVertex, &scale);
    if (xyzText) xyzText->setValue(&coords->point[locatedVertex], nullptr, nullptr);
    int index = locatedVertex;
    if (vertSelCB) vertSelCB(userData, index);
  } else if (!dragging) {
    // Not reached during a drag, when the pointer may leave the marker while the handle is still
    // in use.
    detachVertManip();
    if (xyzText && action->getEvent()->isOfType(SoLocation2Event::getClassTypeId())) {
      SbVec3f world, local;
      YqnUtil::projectMouse(action->getEvent()->getNormalizedPosition(action->getViewportRegion()),
                            _lastVolume, world);
      globalToLocal.multVecMatrix(world, local);
      xyzText->setValue(&local, nullptr, nullptr);
    }
  }
}

void YqtBoxManip::vertManipStartCB(void* data, SoDragger*) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  if (!self->coords || self->locatedVertex < 0) return;
  YqtUndoCoords* step = new YqtUndoCoords(YqtUndoCoords::MOVE, &self->coords->point,
                                          self->locatedVertex, nullptr, nullptr, vertManipUndoCB,
                                          self, 1);
  // Kept so that locked axes, and Ctrl in an orthographic view, can go back to it during the drag.
  self->vertStart = self->coords->point[self->locatedVertex];
  YqtUndo::set(step, 0);
  self->currentStep = recorded(step);
  self->dragging = 1;
}

void YqtBoxManip::vertManipValCB(void* data, SoDragger* dragger) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  int k = self->locatedVertex;
  if (!self->dragging || !self->coords || k < 0 || k >= self->coords->point.getNum()) return;
  // Read back from the field the handle was attached to; this callback only corrects what is
  // there.
  SbVec3f v = self->coords->point[k];
  SbVec3f old = self->vertStart;
  bool ortho = self->camera && self->camera->isOfType(SoOrthographicCamera::getClassTypeId());
  const SoEvent* event = dragger ? dragger->getEvent() : nullptr;
  if (ortho && event && event->wasCtrlDown()) {
    v = old;
  } else {
    for (int a = 0; a < 3; a++)
      if (!self->dof[a]) v[a] = old[a];
  }
  if (v != self->coords->point[k]) self->coords->point.set1Value(k, v);
  if (self->xyzText) self->xyzText->setValue(&v, nullptr, nullptr);
  int index = k;
  if (self->continuousCallbacks && self->vertValCB) self->vertValCB(self->userData, index);
}

void YqtBoxManip::vertManipFinishCB(void* data, SoDragger*) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  int k = self->locatedVertex;
  if (self->coords && k >= 0 && k < self->coords->point.getNum()) {
    SbVec3f snapped;
    YqxGrid::snap(self->coords->point[k], snapped, 0);
    self->coords->point.set1Value(k, snapped);
    // Comes after the snap, which may bring a small move back to the start.
    self->dropStepIfUnmoved();
  }
  self->dragging = 0;
  int index = k;
  // The index is passed on even when it is -1, so vertValCB must allow for that.
  if (self->vertValCB) self->vertValCB(self->userData, index);
}

void YqtBoxManip::vertManipUndoCB(void* data, YqtUndoData* step) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  // The text shows the vertex under the handle, which need not be the one undone; vertValCB gets
  // the first index of the step, or -1 when the step has none.
  int k = self->locatedVertex;
  if (self->xyzText && self->coords && k >= 0 && k < self->coords->point.getNum())
    self->xyzText->setValue(&self->coords->point[k], nullptr, nullptr);
  int index = ((YqtUndoCoords*)step)->indices->getNum() ? (*((YqtUndoCoords*)step)->indices)[0] : -1;
  if (self->vertValCB) self->vertValCB(self->userData, index);
}

void YqtBoxManip::xyzTextValCB(void* data, SoTransform* typed) {
  YqtBoxManip* self = (YqtBoxManip*)data;
  if (!typed || self->selection.getNum() == 0 || !self->boxManip || !self->coords) return;
  SbVec3f mean(0, 0, 0);
  for (int i = 0; i < self->selPositions.getNum(); i++) mean += self->selPositions[i];
  mean /= float(self->selPositions.getNum());
  // Taken before the fields change, as at the start of a drag, since boxMotion applies the
  // difference.
  self->dragStartMatrix = manipMatrix(self->boxManip);
  // The typed translation is where the middle of the selection is to go: with mean (1, 0, 0) and
  // typed (4, 0, 0) the handle moves by 3 in x, and so do the points when rotation and scale are
  // unchanged.
  self->boxManip->translation.setValue(self->boxManip->translation.getValue() +
                                       typed->translation.getValue() - mean);
  self->boxManip->rotation.setValue(typed->rotation.getValue());
  self->boxManip->scaleFactor.setValue(typed->scaleFactor.getValue());
  self->currentStep = nullptr;
  self->boxMotion();
  self->selectCoordsInBox();
  self->attachBoxManip();
}
