/*
 * Edits the triangle strips of a shape kit: selects faces, builds new ones vertex by vertex, and
 * deletes, flips or splits the selected ones. An event goes to the child nodes first, the box
 * manipulator among them, and then handleEvent acts on it according to `mode`. `selFaces` holds
 * the positions in coordIndex where the selected faces start, so a change to that list must clear
 * the selection or rebuild the highlight. A face in progress lives in `newPoints`, `newIndices`
 * and the rubber line until addFace commits it. Face edits call setUndo before touching the data
 * and dataChanged once they have succeeded.
 */
#include "YqtFacesManip.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoOneShotSensor.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnUtil.h"
#include "YqtBoxManip.h"
#include "YqtFacesSnapshot.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxGrid.h"

SO_NODE_SOURCE(YqtFacesManip);

namespace {

// The manipulators alive now: an undo step outliving its manipulator (the
// operation went idle) still restores the object, but reports to no one.
std::vector<YqtFacesManip*>& liveManips() {
  static std::vector<YqtFacesManip*> live;
  return live;
}

// Only compares addresses, so it may be asked about a manipulator that is already destroyed.
bool isLive(YqtFacesManip* manip) {
  auto& live = liveManips();
  return std::find(live.begin(), live.end(), manip) != live.end();
}

void setValues(SoMFInt32& field, const std::vector<int32_t>& values) {
  // Writing values alone never shortens a field, so the length is set first: 3 values written over
  // 8 leave 3.
  field.setNum((int)values.size());
  if (!values.empty()) field.setValues(0, (int)values.size(), values.data());
}

}  // namespace

void YqtFacesManip::initClass() { SO_NODE_INIT_CLASS(YqtFacesManip, SoSeparator, "Separator"); }

YqtFacesManip::YqtFacesManip(SoGroup* r, SoShapeKit* k, int most, int showEdges, int startSelect,
                             void* data, ChangedCB changed, ChangedCB selected, YqtXYZText* text)
    : root(r), kit(k), coords(nullptr), shape(nullptr), maxVerts(most), userData(data),
      changedCB(changed), selectionCB(selected), mode(startSelect ? SELECT : BUILD), changeType(0),
      doBoxManip(1), boxManip(nullptr), rubber(nullptr), highlightKit(nullptr),
      highlight(nullptr), edges(nullptr), modeSensor(nullptr) {
  SO_NODE_CONSTRUCTOR(YqtFacesManip);
  liveManips().push_back(this);
  selFaces.setNum(0);
  newIndices.setNum(0);
  newPoints.setNum(0);
  if (!kit) return;  // the node factory's instance
  // Held until the destructor, since undo steps, edits and the child kits all work on its parts.
  kit->ref();
  coords = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
  SoNode* part = kit->getPart("shape", FALSE);
  if (!part || !part->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
    part = new SoIndexedTriangleStripSet;
    ((SoIndexedTriangleStripSet*)part)->coordIndex.setNum(0);
    kit->setPart("shape", part);
  }
  shape = (SoIndexedTriangleStripSet*)part;
  // A new coordinate node holds one default point. Clearing it gives the first vertex built index
  // 0 instead of 1; both lists must be too short for a triangle before anything is dropped.
  if (coords->point.getNum() < 3 && shape->coordIndex.getNum() < 3) {
    coords->point.setNum(0);
    shape->coordIndex.setNum(0);
  }
  SoTransform* xform = (SoTransform*)kit->getPart("transform", FALSE);

  boxManip = new YqtBoxManip(root, coords, xform, 1, 0, 1, this, boxSelectionCB, boxValueChangedCB,
                             1, nullptr, vertValueChangedCB, 1, 1, text);
  // Added ahead of the marker space, so that the matrix there applies only to the rubber line,
  // highlight and edges that follow.
  addChild(boxManip);
  YqtBoxManip::addMarkerSpace(this, root, xform);

  rubber = new SoShapeKit;
  rubber->setPart("shape", new SoLineSet);
  rubber->set("pickStyle { style UNPICKABLE } material { diffuseColor 0.0 1.0 0.0 }");
  rubberPoints().setNum(0);
  addChild(rubber);

  highlightKit = new SoShapeKit;
  highlight = new SoIndexedTriangleStripSet;
  highlight->coordIndex.setNum(0);
  highlightKit->setPart("shape", highlight);
  // The highlight shares the object's coordinate node, so moved points show without copying. Its
  // index list is its own and has to be rebuilt.
  highlightKit->setPart("coordinate3", coords);
  highlightKit->set(
      "material { diffuseColor 1.0 1.0 0.0 } pickStyle { style UNPICKABLE } "
      "drawStyle { style LINES lineWidth 3 }");
  addChild(highlightKit);

  edges = new SoShapeKit;
  edges->setPart("shape", shape);
  edges->setPart("coordinate3", coords);
  edges->set("material { diffuseColor 1.0 0.0 0.0 } pickStyle { style UNPICKABLE } drawStyle { lineWidth 2 }");
  setDoEdges(showEdges);
  addChild(edges);

  modeSensor = new SoOneShotSensor(setModeCB, this);
  // Delay-queue sensors run in ascending order of this number, so those with smaller numbers go
  // first.
  modeSensor->setPriority(10001);
}

YqtFacesManip::~YqtFacesManip() {
  auto& live = liveManips();
  // From here on, undo steps that still point to this manipulator restore the object without
  // calling it.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  delete modeSensor;
  if (kit) kit->unref();
}

SoMFVec3f& YqtFacesManip::rubberPoints() {
  return ((SoCoordinate3*)rubber->getPart("coordinate3", TRUE))->point;
}

void YqtFacesManip::setRubberDrawn(int count) {
  ((SoLineSet*)rubber->getPart("shape", TRUE))->numVertices.setValue(count);
}

void YqtFacesManip::setDoEdges(int on) {
  if (!edges) return;
  ((SoDrawStyle*)edges->getPart("drawStyle", TRUE))->style =
      on ? SoDrawStyle::LINES : SoDrawStyle::INVISIBLE;
}

void YqtFacesManip::setDoBoxManip(int on) {
  doBoxManip = on ? 1 : 0;
  if (boxManip) boxManip->setDoBoxManip(doBoxManip);
}

SoMFInt32* YqtFacesManip::getSelCoordsIx() {
  if (!boxManip || boxManip->getSelection().getNum() == 0) return nullptr;
  // Points into the box manipulator's own list, so the contents change with its selection. An
  // empty selection gives null.
  return (SoMFInt32*)&boxManip->getSelection();
}

// ---- modes ----------------------------------------------------------------------------------

void YqtFacesManip::setMode(Mode m, int notify) {
  if (m == mode) return;
  mode = m;
  // Leaving BUILD throws away the unfinished face; a caller that wants to keep it must call
  // addFace first.
  if (mode != BUILD) resetLineCoords();
  if (notify && changedCB && modeSensor) modeSensor->schedule();
}

// The owner answers a requested mode change outside the event that asked.
void YqtFacesManip::setModeCB(void* data, SoSensor*) {
  YqtFacesManip* self = (YqtFacesManip*)data;
  self->ref();  // the owner may take the node out of the scene
  self->dataChanged(MODE_REQUESTED);
  self->unref();
}

void YqtFacesManip::resetLineCoords() {
  newPoints.setNum(0);
  newIndices.setNum(0);
  if (rubber) {
    rubberPoints().setNum(0);
    setRubberDrawn(-1);
  }
}

// ---- events ---------------------------------------------------------------------------------

void YqtFacesManip::handleEvent(SoHandleEventAction* action) {
  if (mode == OFF || !kit) return;
  // The children go first, so the located vertex and the box selection are up to date when the
  // code below reads them.
  SoSeparator::handleEvent(action);
  const SoEvent* event = action->getEvent();
  // Holding Ctrl means building. The first event of any kind without it commits the pending
  // vertices and returns to selecting; with fewer than three, addFace just drops them.
  if (mode == SELECT && event->wasCtrlDown()) {
    setMode(BUILD, 0);
  } else if (mode == BUILD && !event->wasCtrlDown()) {
    SoMFVec3f points;
    SoMFInt32 indices;
    points.copyFrom(newPoints);
    indices.copyFrom(newIndices);
    addFace(&points, &indices);
    setMode(SELECT, 0);
  }
  if (mode == BUILD && SO_MOUSE_PRESS_EVENT(event, BUTTON2)) {
    // Abandons the unfinished face, because setMode clears the pending vertices. A later event
    // with Ctrl held starts building again.
    setMode(SELECT, 0);
  } else if (event->isOfType(SoLocation2Event::getClassTypeId())) {
    if (mode == BUILD) locateVert(action);
  } else if (SO_MOUSE_PRESS_EVENT(event, BUTTON1)) {
    if (mode == SELECT)
      selectPart(action);
    else
      createVert(action);
  } else if (SO_KEY_PRESS_EVENT(event, BACKSPACE) || SO_KEY_PRESS_EVENT(event, DELETE) ||
             (SO_KEY_PRESS_EVENT(event, D) && !event->wasCtrlDown())) {
    // Vertices are pending only while Ctrl is held, so Backspace and Delete can take back the last
    // one. A plain D gets here after the pending face has been committed or dropped, and so
    // deletes faces.
    if (newIndices.getNum() == 0)
      deleteSelFaces();
    else
      removeVert();
  } else if (SO_KEY_PRESS_EVENT(event, S) && !event->wasCtrlDown()) {
    splitSelFaces();
  } else if (SO_KEY_PRESS_EVENT(event, F) && !event->wasCtrlDown()) {
    flipSelFaces();
  } else if (SO_KEY_PRESS_EVENT(event, I) && !event->wasCtrlDown()) {
    // Later events are ignored once the mode is OFF. The owner hears of it through the sensor,
    // after this event.
    setMode(OFF, 1);
  }
  action->setHandled();
}

// ---- face selection ---------------------------------------------------------------------------

int YqtFacesManip::faceStart(int face, int& count) const {
  // A run of -1 counts as one separator and leading ones are skipped. In 0 1 2 -1 2 1 3 -1, face 1
  // starts at 4 with a count of 3. A face number past the end gives -1.
  const SoMFInt32& index = shape->coordIndex;
  const int n = index.getNum();
  int p = 0;
  for (int f = 0; f < face && p < n; p++)
    if (index[p] < 0 && p > 0 && index[p - 1] >= 0) f++;
  while (p < n && index[p] < 0) p++;
  count = 0;
  while (p + count < n && index[p + count] >= 0) count++;
  return count ? p : -1;
}

void YqtFacesManip::rebuildHighlight() {
  const SoMFInt32& index = shape->coordIndex;
  const int n = index.getNum();
  const int32_t* ix = index.getValues(0);
  std::vector<int32_t> faces;
  faces.reserve(selFaces.getNum() * 4);
  for (int i = 0; i < selFaces.getNum(); i++) {
    // The copy stops at the separator or at the end of the list. With the start 4 in 0 1 2 -1 2 1
    // 3 -1 it yields 2 1 3, closed by the -1 below.
    for (int p = selFaces[i]; p >= 0 && p < n && ix[p] >= 0; p++) faces.push_back(ix[p]);
    faces.push_back(-1);
  }
  setValues(highlight->coordIndex, faces);
}

void YqtFacesManip::notifySelection() {
  // A newly clicked face is appended, so the order is restored here, before the highlight and the
  // owner's callback use the list.
  int32_t* starts = selFaces.startEditing();
  if (!std::is_sorted(starts, starts + selFaces.getNum())) std::sort(starts, starts + selFaces.getNum());
  selFaces.finishEditing();
  rebuildHighlight();
  if (selectionCB) selectionCB(userData, this);
}

void YqtFacesManip::deselectFaces(int resetBox) {
  selFaces.setNum(0);
  if (highlight) highlight->coordIndex.setNum(0);
  // reselect passes 0 to keep the box manipulator's state, which reselectBox needs afterwards.
  if (resetBox && boxManip) boxManip->resetBox(0);
  if (selectionCB) selectionCB(userData, this);
}

void YqtFacesManip::reselect() {
  deselectFaces(0);
  if (boxManip) boxManip->reselectBox();
}

void YqtFacesManip::selectPart(SoHandleEventAction* action) {
  int face = -1;
  YqnUtil::getSelectedPart(action, nullptr, nullptr, shape, face);
  // A press that hits no face clears the selection only if there is no box selection, no attached
  // box and no vertex under the cursor. Otherwise, pressing on a handle would lose the selected
  // faces.
  bool noRectangle = boxManip->getSelection().getNum() == 0 && !boxManip->isBoxManipAttached();
  if (face >= 0 || (noRectangle && boxManip->getLocatedVertex() < 0))
    selectFace(face, action->getEvent()->wasShiftDown());
}

void YqtFacesManip::selectFace(int face, int add) {
  if (face < 0) {
    deselectFaces(1);
    return;
  }
  // Emptying first makes a plain click select, while a click with `add` toggles. From starts 0 and
  // 4, clicking the face at 4 leaves only 4, or only 0 with `add`.
  if (!add) selFaces.setNum(0);
  int count = 0;
  int start = faceStart(face, count);
  if (start < 0) {
    // The list may have just been emptied, so highlight and owner are updated even when the face
    // does not exist.
    notifySelection();
    return;
  }
  int at = selFaces.find(start);
  if (at >= 0)
    selFaces.deleteValues(at, 1);
  else
    selFaces.set1Value(selFaces.getNum(), start);
  notifySelection();
}

void YqtFacesManip::selectFaces(SoMFInt32* points, int add) {
  if (!points) {
    deselectFaces(1);
    return;
  }
  if (!add) selFaces.setNum(0);
  SoMFInt32 found;
  YqnFacesUtil::getFaces(nullptr, shape->coordIndex, *points, found, 1);
  if (selFaces.getNum() == 0) {
    selFaces.copyFrom(found);  // ascending already
  } else {
    std::vector<int32_t> starts(selFaces.getValues(0), selFaces.getValues(0) + selFaces.getNum());
    // set_union needs both ranges sorted. Unlike selectFace, this joins and does not toggle:
    // starts 0 and 8 with 4 and 8 found give 0, 4, 8.
    std::sort(starts.begin(), starts.end());
    std::vector<int32_t> merged;
    std::set_union(starts.begin(), starts.end(), found.getValues(0), found.getValues(0) + found.getNum(),
                   std::back_inserter(merged));
    setValues(selFaces, merged);
  }
  notifySelection();
}

// ---- editing --------------------------------------------------------------------------------

void YqtFacesManip::setUndo(const char* label) {
  // undoCB restores the kit from the copy held in this step, so call this before the first change
  // to the data.
  YqtUndo::set(new YqtUndoNode(label, kit, nullptr, undoCB, this, 0, 1, 1, 0), 0);
}

void YqtFacesManip::undoCB(void* data, YqtUndoData* undone) {
  YqtUndoNode* step = (YqtUndoNode*)undone;
  if (step->nodes.getLength() < 1 || step->copies.getLength() < 1) return;
  YqtFacesManip* self = (YqtFacesManip*)data;
  bool live = isLive(self);
  if (live) {
    // Pending vertices and selected starts refer to the lists about to be replaced, so they are
    // cleared before the restore.
    self->resetLineCoords();
    self->deselectFaces(1);
  }
  // Uses the kit held by the step, since the manipulator may be gone by now.
  YqtFacesSnapshot::restore((SoShapeKit*)step->nodes[0], step->copies[0]);
  if (live) self->dataChanged(UNDONE);
}

void YqtFacesManip::deleteSelFaces() {
  if (selFaces.getNum() == 0) return;
  setUndo("Delete Faces");
  SoMFInt32 faces;
  faces.copyFrom(selFaces);
  YqnFacesUtil::deleteFaces(kit, faces);
  // The stored starts no longer match the shortened index list, so the selection has to go.
  deselectFaces(1);
  dataChanged(FACES_DELETED);
}

void YqtFacesManip::flipSelFaces() {
  if (selFaces.getNum() == 0) return;
  setUndo("Flip Faces");
  YqnFacesUtil::flipFaces(&coords->point, shape->coordIndex, selFaces);
  // The selection stays after a flip, but the highlight holds its own copy of the indices and must
  // be refreshed.
  rebuildHighlight();
  dataChanged(POINTS_MOVED);
}

void YqtFacesManip::splitSelFaces() {
  if (selFaces.getNum() == 0) return;
  setUndo("Split Faces");
  SoMFInt32 faces;
  faces.copyFrom(selFaces);
  YqnFacesUtil::splitFaces(kit, faces);
  deselectFaces(1);
  dataChanged(FACES_ADDED);
}

void YqtFacesManip::addFace(const SoMFVec3f* points, const SoMFInt32* indices) {
  if (!indices || indices->getNum() <= 2) {
    resetLineCoords();
    return;
  }
  setUndo("Add Faces");
  SoMFVec3f& point = coords->point;
  const int formerPoints = point.getNum();
  // New vertices were numbered from the former point count, so they must be appended here in the
  // same order. With 10 points present, two new ones are 10 and 11.
  if (points && points->getNum())
    point.setValues(formerPoints, points->getNum(), points->getValues(0));
  std::vector<int32_t> face(indices->getValues(0), indices->getValues(0) + indices->getNum());
  // Vertices clicked as 3, 7, 9 are passed to triangulate as 9 7 3 -1.
  std::reverse(face.begin(), face.end());
  face.push_back(-1);
  SoMFInt32& index = shape->coordIndex;
  const int before = index.getNum();
  const char* error = YqnFacesUtil::triangulate(point, face.data(), nullptr, 0, index, 1);
  const int added = index.getNum() - before;
  if (!error && added > 0) {
    // Each new triangle takes the last material entry; on an empty list,
    // every face takes entry 0.
    SoMFInt32& materials = shape->materialIndex;
    SoMaterialBinding* bound = (SoMaterialBinding*)kit->getPart("materialBinding", FALSE);
    int binding = bound ? bound->value.getValue() : SoMaterialBinding::OVERALL;
    // Per-face binding needs one entry for each face, per-vertex binding one for each coordIndex
    // entry, separators included. Other bindings need no growth.
    int grow = binding == SoMaterialBinding::PER_FACE_INDEXED     ? YqnFacesUtil::getNumFaces(index)
               : binding == SoMaterialBinding::PER_VERTEX_INDEXED ? index.getNum()
                                                                  : 0;
    if (grow) {
      // A single negative entry is the field's default and counts as empty. Growing 0 2 to four
      // entries gives 0 2 2 2, and a list that is already longer is not cut.
      int have = materials.getNum() == 1 && materials[0] < 0 ? 0 : materials.getNum();
      int32_t last = have ? materials[have - 1] : 0;
      materials.setNum(std::max(have, grow));
      for (int i = have; i < grow; i++) materials.set1Value(i, last);
    }
    resetLineCoords();
    dataChanged(FACES_ADDED);
  } else {
    // On failure, both lists return to their former lengths, which removes the appended points and
    // any indices added behind the old ones.
    point.setNum(formerPoints);
    index.setNum(before);
    resetLineCoords();
  }
}

// ---- building a face ------------------------------------------------------------------------

void YqtFacesManip::projectMouse(SoHandleEventAction* action, SbVec3f& result) {
  boxManip->projectMouse(action, result);
}

void YqtFacesManip::locateVert(SoHandleEventAction* action) {
  projectMouse(action, cursorPoint);
  int n = newIndices.getNum();
  // With n vertices placed, the rubber line holds n + 2 points: the vertices, the cursor at
  // position n, and the first vertex again to close the outline.
  if (n > 0 && rubberPoints().getNum() >= n + 2) rubberPoints().set1Value(n, cursorPoint);
}

void YqtFacesManip::createVert(SoHandleEventAction* action) {
  int located = boxManip->getLocatedVertex();
  if (located >= 0 && located < coords->point.getNum()) {
    // Reusing the located point's index lets the new face share that vertex with its neighbours,
    // and its position is not snapped again.
    addNewVert(located, coords->point[located]);
    return;
  }
  projectMouse(action, cursorPoint);
  SbVec3f snapped;
  YqxGrid::snap(cursorPoint, snapped, 0);
  cursorPoint = snapped;
  // The index the point will have once addFace appends the pending points.
  addNewVert(coords->point.getNum() + newPoints.getNum(), cursorPoint);
}

void YqtFacesManip::addNewVert(int index, const SbVec3f& position) {
  SoMFVec3f& line = rubberPoints();
  const int n = newIndices.getNum();
  // Clicking the last vertex again finishes the face. With only one or two vertices placed, the
  // click is ignored.
  if (n > 0 && position.equals(line[n - 1], 1.0e-6f)) {
    if (n > 2) {
      SoMFVec3f points;
      SoMFInt32 indices;
      points.copyFrom(newPoints);
      indices.copyFrom(newIndices);
      addFace(&points, &indices);
    }
    return;
  }
  if (n == 0) {
    line.setNum(3);
    for (int i = 0; i < 3; i++) line.set1Value(i, position);
    // With one vertex placed, only the line from it to the cursor is drawn; the closing point is
    // left out.
    setRubberDrawn(2);
  } else {
    // Keeps the closing point last: v0, cursor, v0 becomes v0, v1, cursor, v0, with the cursor
    // starting at v1.
    line.insertSpace(n, 1);
    line.set1Value(n, position);
    line.set1Value(n + 1, position);
    setRubberDrawn(-1);
  }
  if (index >= coords->point.getNum()) newPoints.set1Value(newPoints.getNum(), position);
  newIndices.set1Value(n, index);
  // Commits by itself when the limit is reached; a limit of zero or less means faces end only on
  // request.
  if (maxVerts > 0 && newIndices.getNum() == maxVerts) {
    SoMFVec3f points;
    SoMFInt32 indices;
    points.copyFrom(newPoints);
    indices.copyFrom(newIndices);
    addFace(&points, &indices);
  }
}

void YqtFacesManip::removeVert() {
  const int n = newIndices.getNum();
  if (n == 0) return;
  // Only a vertex that brought its own point takes one out of `newPoints`. With 10 points in the
  // object, removing index 10 does so, removing index 4 does not.
  if (newIndices[n - 1] >= coords->point.getNum() && newPoints.getNum())
    newPoints.deleteValues(newPoints.getNum() - 1, 1);
  newIndices.deleteValues(n - 1, 1);
  SoMFVec3f& line = rubberPoints();
  if (n == 1) {
    line.setNum(0);
    setRubberDrawn(-1);
    return;
  }
  // Removing v2 from v0 v1 v2 cursor v0 leaves v0 v1 cursor v0, so the cursor is now at n - 1 and
  // is refreshed there.
  line.deleteValues(n - 1, 1);
  line.set1Value(n - 1, cursorPoint);
  setRubberDrawn(n == 2 ? 2 : -1);
}

// ---- reports --------------------------------------------------------------------------------

void YqtFacesManip::dataChanged(int code) {
  // The callback has to read `changeType` during the call, as it is zeroed afterwards. The node
  // must therefore outlive the callback, and setModeCB holds a reference for that.
  changeType = code;
  if (changedCB) changedCB(userData, this);
  changeType = 0;
}

// A null selection from the box manipulator clears the faces; the Shift state kept there decides
// between adding and replacing.
void YqtFacesManip::boxSelectionCB(void* data, SoMFInt32*& selection) {
  ((YqtFacesManip*)data)->selectFaces(selection, YqtBoxManip::_manipShiftDown);
}

void YqtFacesManip::boxValueChangedCB(void* data, SoMFInt32*&) {
  ((YqtFacesManip*)data)->dataChanged(POINTS_MOVED);
}

void YqtFacesManip::vertValueChangedCB(void* data, int&) {
  ((YqtFacesManip*)data)->dataChanged(VERTEX_MOVED);
}
