/*
 * Builds the line and label nodes of a grid and hangs the same nodes in every view's scene, so one
 * rebuild reaches all views. The first grid made, or the first call for a geometry node, runs
 * initClass, which creates the shared nodes; each grid then reads its own scene text and puts them
 * into it. The division setters change a static, queue a rebuild and write the setting to the
 * store, whose callback comes back through the same setters. Snapping needs the statics alone. The
 * code finds nodes by child position, so scene texts and indices must change together.
 */
#include "YqxGrid.h"
#include "YqxViewHooks.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoOneShotSensor.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>
#include <algorithm>

#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqnUtil.h"

int YqxGrid::_sNumDivs = 100;
int YqxGrid::_sNumSubDivs = 10;
int YqxGrid::_sAxisNumSubDivs = 1;
float YqxGrid::_sDivSize = 1.0f;
int YqxGrid::_sSnapToGrid = 0;
int YqxGrid::_sSnapNum = 1;
SoSeparator* YqxGrid::_geometry[5] = {};
int YqxGrid::_initialized = 0;
int YqxGrid::_rebuilds = 0;
SoOneShotSensor* YqxGrid::_rebuildSensor = nullptr;

namespace {

// The first plane defines three switches and the other two reuse them, so filling the front plane
// fills all three, and the ruler and subdivision switches act on every plane at once. The last
// four children must stay front, ground, side and axes, in that order, because partSwitch counts
// back from the end. UNPICKABLE keeps the lines from being picked in place of the model.
const char* const gridSceneText =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  Transform { scaleFactor 1 1 1 }\n"
    "  PickStyle { style UNPICKABLE }\n"
    "  LightModel { model BASE_COLOR }\n"
    "  Switch { whichChild -1 Separator { Transform { }\n"
    "    DEF Tarvo_GridDivisions Switch { whichChild -3 BaseColor { rgb 0.9 0.4 0.9 } }\n"
    "    DEF Tarvo_GridRuler Switch { whichChild -3 BaseColor { rgb 0 1 0 } }\n"
    "    DEF Tarvo_GridSubdivisions Switch { whichChild -3 BaseColor { rgb 0.4 0.1 0.4 } } } }\n"
    "  Switch { whichChild -1 Separator { Transform { rotation 1 0 0 1.5708 }\n"
    "    USE Tarvo_GridDivisions USE Tarvo_GridRuler USE Tarvo_GridSubdivisions } }\n"
    "  Switch { whichChild -1 Separator { Transform { rotation 0 -1 0 1.5708 }\n"
    "    USE Tarvo_GridDivisions USE Tarvo_GridRuler USE Tarvo_GridSubdivisions } }\n"
    "  Switch { whichChild -1 Separator { } }\n"
    "}\n";

// The leading Transform must stay child 0, as setAxisNumSubDivs scales it. The letters stand at
// 0.2, the length to which the second Transform shrinks the unit arms.
const char* const axesText =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  Transform { scaleFactor 1 1 1 }\n"
    "  LightModel { model BASE_COLOR }\n"
    "  MaterialBinding { value OVERALL }\n"
    "  BaseColor { rgb 0 1 0 }\n"
    "  Separator { Translation { translation 0.2 0 0 } Text2 { string \"X\" } }\n"
    "  Separator { Translation { translation 0 0.2 0 } Text2 { string \"Y\" } }\n"
    "  Separator { Translation { translation 0 0 0.2 } Text2 { string \"Z\" } }\n"
    "  Transform { scaleFactor 0.2 0.2 0.2 }\n"
    "  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 0 0 1, -1 0 0, 0 -1 0, 0 0 -1 ] }\n"
    "  BaseColor { rgb 0 0 1 }\n"
    "  IndexedLineSet { coordIndex [ 1, 0, 2, -1, 0, 3 ] }\n"
    "  IndexedLineSet { coordIndex [ 4, 0, 5, -1, 0, 6 ] }\n"
    "}\n";

// Until this holds, the setters keep their value in the statics and write no setting.
int applicationReady() { return YqmMain::_isInit && YQM_MAIN.resourceMgr; }

void cacheAll(SoSeparator* s) {
  s->renderCaching = SoSeparator::ON;
  s->boundingBoxCaching = SoSeparator::ON;
  s->renderCulling = SoSeparator::ON;
}

// Takes the points in pairs, each pair a line of its own, so count must be even: 4 points give 2
// lines of 2 vertices.
SoSeparator* lineSet(const SbVec3f* points, int count) {
  SoSeparator* s = new SoSeparator;
  SoCoordinate3* c = new SoCoordinate3;
  c->point.setValues(0, count, points);
  SoLineSet* lines = new SoLineSet;
  lines->numVertices.setNum(count / 2);
  int32_t* n = lines->numVertices.startEditing();
  for (int i = 0; i < count / 2; i++) n[i] = 2;
  lines->numVertices.finishEditing();
  s->addChild(c);
  s->addChild(lines);
  return s;
}

// The geometry node keeps its draw style as child 0; child 1 is replaced.
void replaceGeometry(SoSeparator* node, SoNode* geometry) {
  if (node->getNumChildren() > 1)
    node->replaceChild(1, geometry);
  else
    node->addChild(geometry);
}

SoNode* label(float x, float y, float value) {
  SoSeparator* s = new SoSeparator;
  SoTranslation* t = new SoTranslation;
  t->translation.setValue(x, y, 0);
  SoText2* text = new SoText2;
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%.0f", value);
  text->string.setValue(buffer);
  text->justification = SoText2::CENTER;
  s->addChild(t);
  s->addChild(text);
  return s;
}

}  // namespace

YqxGrid::YqxGrid(YqxViewer* o) : owner(o), gridSwitch(nullptr), shown(1), parts{0, 1, 0, 1, 0, 0},
                                  kind(6) {
  if (!_initialized) initClass();
  buildScene();
}

// Only the view's own switch is released; the shared nodes keep the reference taken in initClass
// for the rest of the program.
YqxGrid::~YqxGrid() {
  if (gridSwitch) gridSwitch->unref();
}

void YqxGrid::initClass() {
  for (int i = 0; i < 4; i++) {
    _geometry[i] = new SoSeparator;
    _geometry[i]->ref();
    SoDrawStyle* style = new SoDrawStyle;
    style->style = SoDrawStyle::LINES;
    style->setOverride(TRUE);
    _geometry[i]->addChild(style);
  }
  _rebuildSensor = new SoOneShotSensor(rebuildCB, nullptr);
  buildGridScene();
  SoNode* axes = YqnUtil::readString(axesText);
  // If the text cannot be read, an empty separator takes its place, so the code that hangs the
  // axes into a view still has a node.
  _geometry[4] = axes && axes->isOfType(SoSeparator::getClassTypeId()) ? (SoSeparator*)axes
                                                                        : new SoSeparator;
  _geometry[4]->ref();
  for (SoSeparator* s : _geometry) cacheAll(s);
  if (YQM_MAIN.resourceMgr) {
    YqmResourceMgr* r = YQM_MAIN.resourceMgr;
    r->create("Grid.snap", resourceCB, YqmResourceMgr::BOOLEAN, &_sSnapToGrid, nullptr);
    r->create("Grid.numDivisions", resourceCB, YqmResourceMgr::INT, &_sNumDivs, nullptr);
    r->create("Grid.numSubDivisions", resourceCB, YqmResourceMgr::INT, &_sNumSubDivs, nullptr);
    r->create("Grid.snapNumSubDivisions", resourceCB, YqmResourceMgr::INT, &_sSnapNum, nullptr);
    r->create("Grid.axisNumSubDivisions", resourceCB, YqmResourceMgr::INT, &_sAxisNumSubDivs,
              nullptr);
  }
  // Set last: a setter that runs before this point changes its static without queuing a rebuild.
  _initialized = 1;
}

SoSeparator* YqxGrid::geometry(int which) {
  if (!_initialized) initClass();
  return which >= 0 && which < 5 ? _geometry[which] : nullptr;
}

void YqxGrid::buildGridScene() {
  _rebuilds++;
  const int n = _sNumDivs, m = std::max(1, _sNumSubDivs);
  const float s = _sDivSize;
  const int h = n / 2;
  const float E = s * h;

  // Divisions and their ruler, horizontal lines first, then vertical ones.
  std::vector<SbVec3f> points;
  points.reserve(4 * (n + 1));
  SoSeparator* ruler = new SoSeparator;
  ruler->renderCaching = SoSeparator::ON;
  for (int i = 0; i <= n; i++) {
    if (i == h) continue;
    float y = -E + i * s;
    points.emplace_back(-E, y, 0);
    points.emplace_back(E, y, 0);
    ruler->addChild(label(0, y, y));
  }
  for (int i = 0; i <= n; i++) {
    if (i == h) continue;
    float x = -E + i * s;
    points.emplace_back(x, -E, 0);
    points.emplace_back(x, E, 0);
    ruler->addChild(label(x, 0, x));
  }
  replaceGeometry(_geometry[0], lineSet(points.data(), (int)points.size()));
  replaceGeometry(_geometry[3], ruler);

  // Subdivisions: m - 1 lines inside each division, both ways.
  const float F = s * n / 2.0f, t = s / m;
  points.clear();
  points.reserve(4 * n * (m - 1));
  for (int pass = 0; pass < 2; pass++) {
    float v = -F;
    // The first step goes onto the first subdivision, and the last step of the inner loop lands on
    // the next division line, which is passed over. With 10 subdivisions t is 0.1: the first
    // division gets lines from -49.9 to -49.1, then v stands at -49. With m = 1 no line is made.
    for (int d = 0; d < n; d++) {
      v += t;
      for (int k = 0; k < m - 1; k++, v += t) {
        if (pass == 0) {
          points.emplace_back(-F, v, 0);
          points.emplace_back(F, v, 0);
        } else {
          points.emplace_back(v, -F, 0);
          points.emplace_back(v, F, 0);
        }
      }
    }
  }
  replaceGeometry(_geometry[1], lineSet(points.data(), (int)points.size()));

  SbVec3f zero[4] = {SbVec3f(-E, 0, 0), SbVec3f(E, 0, 0), SbVec3f(0, -E, 0), SbVec3f(0, E, 0)};
  replaceGeometry(_geometry[2], lineSet(zero, 4));
}

// Sliders report many changes a second; the geometry is built once before
// the next redraw (idle sensors run before the viewers draw) or on demand.
void YqxGrid::scheduleRebuild() {
  if (_rebuildSensor && !_rebuildSensor->isScheduled()) _rebuildSensor->schedule();
}

void YqxGrid::rebuildCB(void*, SoSensor*) { buildGridScene(); }

void YqxGrid::rebuildNow() {
  if (!_initialized) return;
  // The sensor is taken off the queue first, so the waiting change is not built a second time.
  if (_rebuildSensor && _rebuildSensor->isScheduled()) {
    _rebuildSensor->unschedule();
    buildGridScene();
  }
}

void YqxGrid::buildScene() {
  gridSwitch = new SoSwitch;
  gridSwitch->ref();
  SoNode* scene = YqnUtil::readString(gridSceneText);
  // Without a scene the switch stays empty and partSwitch returns null, so the part setters go on
  // recording their state without drawing anything.
  if (!scene) return;
  gridSwitch->addChild(scene);
  SoSeparator* root = (SoSeparator*)scene;
  int count = root->getNumChildren();
  // This is the front plane. Its child 0 is an empty Transform, so children 1 to 3 are the
  // division, ruler and subdivision switches.
  SoSeparator* front = (SoSeparator*)((SoSwitch*)root->getChild(count - 4))->getChild(0);
  SoSwitch* divisions = (SoSwitch*)front->getChild(1);
  // A colour node applies to what follows it, so the lines go in right behind theirs, and the
  // second colour and the zero lines are appended after them.
  divisions->insertChild(_geometry[0], 1);
  // Division lines in purple, then the zero lines in blue.
  SoNode* blue = YqnUtil::readString("#Inventor V2.1 ascii\nBaseColor { rgb 0 0 1 }");
  if (blue) divisions->addChild(blue);
  divisions->addChild(_geometry[2]);
  ((SoSwitch*)front->getChild(2))->addChild(_geometry[3]);
  ((SoSwitch*)front->getChild(3))->addChild(_geometry[1]);
  ((SoSeparator*)((SoSwitch*)root->getChild(count - 1))->getChild(0))->addChild(_geometry[4]);
  set(shown);
  setPartsForViewer(kind);
}

SoNode* YqxGrid::getSceneGraph() { return gridSwitch; }

// Hides the grid as a whole without touching the part switches, so the parts come back as they
// were.
void YqxGrid::set(int on) {
  shown = on ? 1 : 0;
  if (gridSwitch) gridSwitch->whichChild = shown ? SO_SWITCH_ALL : SO_SWITCH_NONE;
}

// Parts 0-3 are the last four children of the grid's separator; the ruler
// and subdivision switches are the front plane's last two children.
SoSwitch* YqxGrid::partSwitch(int part) {
  if (!gridSwitch || gridSwitch->getNumChildren() == 0) return nullptr;
  SoSeparator* root = (SoSeparator*)gridSwitch->getChild(0);
  int count = root->getNumChildren();
  if (part >= 0 && part <= 3) return (SoSwitch*)root->getChild(count - 4 + part);
  SoSeparator* front = (SoSeparator*)((SoSwitch*)root->getChild(count - 4))->getChild(0);
  int n = front->getNumChildren();
  if (part == SUBDIVISIONS) return (SoSwitch*)front->getChild(n - 1);
  if (part == RULER) return (SoSwitch*)front->getChild(n - 2);
  return nullptr;
}

// Kinds 0 and 3 look at the front plane, 1 and 4 at the side plane, and the others get the ground
// plane. The axes are turned on and the subdivisions and ruler off, so parts chosen by hand do not
// outlast a change of kind.
void YqxGrid::setPartsForViewer(int viewKind) {
  kind = viewKind;
  parts[FRONT] = parts[GROUND] = parts[SIDE] = 0;
  switch (viewKind) {
    case 0: case 3: parts[FRONT] = 1; break;
    case 1: case 4: parts[SIDE] = 1; break;
    default: parts[GROUND] = 1; break;
  }
  parts[AXES] = 1;
  parts[SUBDIVISIONS] = 0;
  parts[RULER] = 0;
  for (int p = 0; p < 6; p++)
    if (SoSwitch* s = partSwitch(p)) s->whichChild = parts[p] ? SO_SWITCH_ALL : SO_SWITCH_NONE;
}

void YqxGrid::setPartOn(int part, int on) {
  if (part < 0 || part > 5) return;
  // A fixed view keeps its own plane.
  if (part <= SIDE && kind >= 0 && kind <= 5) return;
  parts[part] = on ? 1 : 0;
  if (SoSwitch* s = partSwitch(part)) s->whichChild = on ? SO_SWITCH_ALL : SO_SWITCH_NONE;
}

// A count that is already the grid's (a settings file read at start-up)
// rebuilds nothing.
void YqxGrid::setNumDivs(int n) {
  bool changed = n != _sNumDivs;
  _sNumDivs = n;
  if (_initialized && changed) scheduleRebuild();
  if (applicationReady()) YQM_MAIN.resourceMgr->setInt("Grid.numDivisions", n);
}

void YqxGrid::setNumSubDivs(int n) {
  bool changed = n != _sNumSubDivs;
  _sNumSubDivs = n;
  if (_initialized && changed) scheduleRebuild();
  if (applicationReady()) YQM_MAIN.resourceMgr->setInt("Grid.numSubDivisions", n);
}

// The axes are scaled by the ratio of the new count to the old instead of being rebuilt: from 1 to
// 5 the arms grow from 0.2 to 1.0. The count is raised to at least 1 because it is the divisor at
// the next change.
void YqxGrid::setAxisNumSubDivs(int n) {
  if (n < 1) n = 1;
  if (_initialized && _geometry[4]->getNumChildren() > 0 &&
      _geometry[4]->getChild(0)->isOfType(SoTransform::getClassTypeId())) {
    SoTransform* t = (SoTransform*)_geometry[4]->getChild(0);
    t->scaleFactor.setValue(t->scaleFactor.getValue() * (float(n) / _sAxisNumSubDivs));
  }
  _sAxisNumSubDivs = n;
  if (applicationReady()) YQM_MAIN.resourceMgr->setInt("Grid.axisNumSubDivisions", n);
}

void YqxGrid::setSnapToGrid(int on) {
  _sSnapToGrid = on ? 1 : 0;
  if (applicationReady()) {
    YQM_MAIN.resourceMgr->setBoolean("Grid.snap", _sSnapToGrid);
    YQU_HOOK(YqxViewHooks, snapShown)();
  }
}

void YqxGrid::setSnapNum(int n) {
  _sSnapNum = n;
  if (applicationReady()) YQM_MAIN.resourceMgr->setInt("Grid.snapNumSubDivisions", n);
}

// Size 1 with 10 subdivisions and 1 snap step gives 0.1; 2 snap steps give 0.05. Counts below 1
// act as 1, which keeps the divisions valid.
float YqxGrid::snapStep() {
  return (_sDivSize / std::max(1, _sNumSubDivs)) / std::max(1, _sSnapNum);
}

void YqxGrid::snap(const SbVec3f& in, SbVec3f& out, int force) {
  if (!force && !_sSnapToGrid) {
    out = in;
    return;
  }
  double step = snapStep();
  // Each coordinate goes to the nearest multiple of the step: 0.26 at step 0.1 is 2.6 steps,
  // rounded to 3, so 0.3. In the default rounding mode an exact half goes to the even multiple.
  for (int c = 0; c < 3; c++) out[c] = float(std::nearbyint(in[c] / step) * step);
}

// Snaps the centre of the group and adds its offset to the vertices, because rounding each vertex
// by itself would bend the shape. Indices outside the coordinates, such as the -1 that ends a
// face, count neither for the centre nor for the move.
void YqxGrid::snap(SoMFVec3f& coords, const SoMFInt32& indices, int force) {
  if (coords.getNum() == 0 || indices.getNum() == 0) return;
  if (!force && !_sSnapToGrid) return;
  SbVec3f centre(0, 0, 0);
  int count = 0;
  for (int i = 0; i < indices.getNum(); i++) {
    int k = indices[i];
    if (k < 0 || k >= coords.getNum()) continue;
    centre += coords[k];
    count++;
  }
  if (!count) return;
  centre /= float(count);
  SbVec3f snapped;
  snap(centre, snapped, 1);
  SbVec3f move = snapped - centre;
  // Editing the values in place sends one change notice for the whole group.
  SbVec3f* p = coords.startEditing();
  for (int i = 0; i < indices.getNum(); i++) {
    int k = indices[i];
    if (k >= 0 && k < coords.getNum()) p[k] += move;
  }
  coords.finishEditing();
}

// Null means the scene needs no change or has no extent. The limit is a quarter of the division
// count, 25 for 100 divisions. A box 50 long gets the factor 2 / 50 = 0.04, so its longest side
// becomes 2; a smaller box whose low corner lies beyond the limit is moved at its own size. The
// new node has no reference yet, so the caller must take one.
SoTransform* YqxGrid::resizeScene(SoNode* scene) {
  if (!scene) return nullptr;
  SoGetBoundingBoxAction* bbox = (SoGetBoundingBoxAction*)YqnUtil::getAction(YqnUtil::BBOX);
  bbox->apply(scene);
  SbBox3f box = bbox->getBoundingBox();
  if (box.isEmpty()) return nullptr;
  SbVec3f low, high;
  box.getBounds(low, high);
  SbVec3f size = high - low;
  float e = std::max(size[0], std::max(size[1], size[2]));
  float a = std::max(std::fabs(low[0]), std::max(std::fabs(low[1]), std::fabs(low[2])));
  float limit = _sNumDivs / 4.0f;
  float factor = 1.0f;
  if (e > limit) factor = std::fabs(e) < 1.0e-6f ? 0.0f : 2.0f / e;
  if (e <= limit && a <= limit) return nullptr;
  SoTransform* t = new SoTransform;
  if (e > limit) t->scaleFactor.setValue(factor, factor, factor);
  // SoTransform scales before it translates, so the corner is scaled here too and lands on the
  // origin.
  t->translation.setValue(-low * factor);
  return t;
}

// Values arrive as text whatever the type of the setting, and a null value counts as 0.
void YqxGrid::resourceCB(const char* name, void*, void* value) {
  int v = value ? atoi((const char*)value) : 0;
  if (!strcmp(name, "Grid.snap")) {
    // "TRUE"/"FALSE" texts as well as numbers.
    const char* text = (const char*)value;
    if (text && (!strcasecmp(text, "TRUE") || !strcasecmp(text, "ON"))) v = 1;
    YQU_HOOK(YqxViewHooks, snapResource)(v);
  } else if (!strcmp(name, "Grid.numDivisions")) {
    setNumDivs(v);
  } else if (!strcmp(name, "Grid.numSubDivisions")) {
    setNumSubDivs(v);
  } else if (!strcmp(name, "Grid.snapNumSubDivisions")) {
    setSnapNum(v);
  } else if (!strcmp(name, "Grid.axisNumSubDivisions")) {
    setAxisNumSubDivs(v);
  }
}
