/*
 * Edits an object whose surface is built from a section, a profile, a twist and an axis curve,
 * with a spline manipulator for the curve at hand. Activation takes or creates the kit, makes a
 * scene root for the flat curves, attaches manipulators and shows two curves in a big and a small
 * viewer. A changed curve comes back through a callback that brings the kit's section data up to
 * date and then tessellates. Edits to the whole object first record it with setUndo, and undoCB
 * swaps the recorded copy in and restarts the session on it. The manipulators, roots and viewer
 * choices last for one session; the viewers and autoUpdate outlive it.
 */
#include "YqsPotter.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcPotter.h"
#include "YqlDisplayStyle.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXYZText.h"
#include "YqnFullPath.h"
#include "YqnLineSetKit.h"
#include "YqnPotterKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsPrimitive.h"
#include "YqsSurfaceEdits.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxGrid.h"
#include "YqxViewer.h"

namespace {

// Indexed by curve type, as is kSplineTitles, so the order must follow the enum; the axis has no
// entry in either.
const char kCurveNames[3][10] = {"Section", "Profile", "Twist"};
const char* kSpline = "Potter Spline";
const char* kSplineTitles[3] = {"Potter Section", "Potter Profile", "Potter Twist"};

// The surface holds points, or has no control net to hold any.
bool surfaceFits(YqnPotterKit* kit) {
  // Asked after tessellating: control points without surface points mean that the surface was not
  // built, which the callers take as too many points.
  SoCoordinate3* points = (SoCoordinate3*)kit->getPart("coordinate3", FALSE);
  return kit->getCtrl().getNum() == 0 || (points && points->point.getNum() > 0);
}

void dropLastStepIf(YqtUndoData* step) {
  // The list is cut just when its last entry is still this step, so a step recorded by someone
  // else isn't lost.
  if (YqtUndo::getData(1, -1) == step) YqtUndo::resetData(1, (int)YqtUndo::getList(1)->size() - 1);
}

}  // namespace

YqsPotter::YqsPotter(SoSelection* sel)
    : YqmOperation(sel, 0), bigViewer(nullptr), smallViewer(nullptr), autoUpdate(1),
      setting{"Potter.autoUpdate", &autoUpdate, 1} {
  cancelCB = YqcChiselCancelPotter;
  strcpy(baseName, "Potter");
  nullSession();
  autoUpdate = 1;
  // The registered setting holds the address of autoUpdate, so the destructor has to withdraw it
  // before the member goes.
  YqsRegisterSettings(&setting, 1);
}

YqsPotter::~YqsPotter() {
  // Done here because the base destructor could no longer reach this class's deactivateOp, and
  // before the viewers are deleted, since the session still has to take its scenes out of them.
  if (active) deactivate(0);
  YqsRemoveSettings(&setting, 1);
  delete bigViewer;
  delete smallViewer;
}

// Forgets the pointers without releasing them, so destroySession must have dropped its references
// first.
void YqsPotter::nullSession() {
  for (int i = 0; i < 4; i++) {
    curveManips[i] = nullptr;
    curveRoots[i] = nullptr;
  }
  // The big viewer starts on the profile so that the first setCurrTemplate(SECTION) finds a
  // different curve there and really swaps the two scenes and the coordinate text.
  viewerCurve[0] = PROFILE;
  viewerCurve[1] = SECTION;
  currCurve = SECTION;
  isLocal = 0;
  currSection = 0;
  holeMode = 0;
}

// Null when nothing is being edited or the object is of another kind; callers test for it.
YqnPotterKit* YqsPotter::getPotter() {
  return object && object->isOfType(YqnPotterKit::getClassTypeId()) ? (YqnPotterKit*)object : nullptr;
}

// ---- taking an object --------------------------------------------------------------------

SoSeparatorKit* YqsPotter::canEditObject(SoNode* node, int ask) {
  // With no node the answer is a marker that just says yes: activateOp then creates a new object.
  // It is no real pointer and must not be dereferenced.
  if (!node) return (SoSeparatorKit*)1;
  int type = YqnTarvoKit::getType(node);
  bool lathe = type == YqnTarvoKit::POTTER && node->isOfType(YqnPotterKit::getClassTypeId());
  // With ask 0 this is a silent question: a primitive is returned as it stands, neither converted
  // nor recorded.
  if (!ask) return lathe || type == YqnTarvoKit::PRIMITIVE ? (SoSeparatorKit*)node : nullptr;
  if (lathe) return (SoSeparatorKit*)node;
  if (type == YqnTarvoKit::PRIMITIVE) {
    if (!YqmError::userYesNo("If you edit the selected object, you may lose Primitive information. Ok?"))
      return nullptr;
    // The step is made before the conversion and belongs to this method until YqtUndo::set takes
    // it, so the failing path deletes it.
    YqtUndoNode* step = new YqtUndoNode("Potter", node, nullptr, YqmOperation::undoCB, nullptr, 1, 0, 1, 0);
    YqnPotterKit* made = makePotter(node, 1);
    if (!made || !YQM_MAIN.projectMgr) {
      delete step;
      return nullptr;
    }
    // The replacement exists just now, so the step learns here which object the undo has to work
    // on.
    step->callbackData = made;
    YqtUndo::set(step, 0);
    YQM_MAIN.projectMgr->replaceObj((SoSeparatorKit*)node, made, 1);
    return made;
  }
  // A negative ask refuses without a message, though a primitive still brings up the question
  // above.
  if (ask > 0) YqmError::userError("Selected object cannot be edited by \"Potter\"");
  return nullptr;
}

// Returns a Potter kit as it is, or makes one from a primitive; null when the primitive can't be
// turned into such a kit. With keep 0 the kit also loses its Potter state and is built again
// without it.
YqnPotterKit* YqsPotter::makePotter(SoNode* node, int keep) {
  if (!node) return nullptr;
  YqnPotterKit* lathe = nullptr;
  int type = YqnTarvoKit::getType(node);
  if (type == YqnTarvoKit::POTTER && node->isOfType(YqnPotterKit::getClassTypeId())) {
    lathe = (YqnPotterKit*)node;
  } else if (type == YqnTarvoKit::PRIMITIVE && YQM_MAIN.toolMgr) {
    YqsPrimitive* primitives = YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
    YqnTarvoKit* made = primitives ? primitives->makeVertexObj((YqnTarvoKit*)node) : nullptr;
    // Getting the same node back means that no conversion took place, and changing its type would
    // alter the original.
    if (!made || made == node || !made->isOfType(YqnPotterKit::getClassTypeId())) return nullptr;
    lathe = (YqnPotterKit*)made;
    lathe->type = YqnTarvoKit::POTTER;
    lathe->tessellate(nullptr);
  }
  if (lathe && !keep) {
    lathe->setIsPotter(0);
    lathe->tessellate(nullptr);
  }
  return lathe;
}

int YqsPotter::selectionCallback(SoPath* path) {
  if (!YqmOperation::selectionCallback(path)) return 0;
  if (YqnTarvoKit::getType(yqnFullTail(path)) == YqnTarvoKit::POTTER) YqcPotterNew(nullptr, nullptr, nullptr);
  return 1;
}

// ---- the session -------------------------------------------------------------------------

void YqsPotter::activateOp(SoNode* node) {
  // The base runs first; then a given node is taken over, while a null node leads to a new default
  // object.
  YqmOperation::activateOp(node);
  if (node) {
    object = (SoSeparatorKit*)node;
    select(object);
  } else {
    YqnPotterKit* kit = YqnPotterKit::newDefault();
    YqlDisplayStyle::setDefaultParts(kit);
    object = kit;
    create("Potter", kit, 1);
  }
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
  for (int type = SECTION; type <= TWIST; type++) {
    curveRoots[type] = new SoSelection;
    // These references are given back in destroySession.
    curveRoots[type]->ref();
  }
  // The axis is edited in the main scene itself. This root is borrowed and not ref'd, which is why
  // the loops that release roots stop at TWIST.
  curveRoots[AXIS] = selection;
  // The profile goes first because attaching the section looks at the points selected on the
  // profile.
  attachManip(PROFILE, 0);
  attachManip(SECTION, 0);
  // The viewers are given the roots made above, so they can't be built or filled earlier.
  buildViewers();
  holeMode = 0;
  currCurve = SECTION;
  setCurrTemplate(SECTION, 0);
}

void YqsPotter::deactivateOp(int) { destroySession(); }

// Takes the session down in order: the manipulators leave their roots while the roots are still
// there, the viewers let go of the scenes, and then the roots are released.
void YqsPotter::destroySession() {
  // Steps in list 1 refer to curves of this session and would have nothing to work on after it.
  YqtUndo::reset(1);
  setShowAxis(0);
  for (int type = SECTION; type <= TWIST; type++) removeManip(type);
  for (YqxViewer* viewer : {bigViewer, smallViewer})
    if (viewer) viewer->setSceneGraph(nullptr);
  for (int type = SECTION; type <= TWIST; type++)
    if (curveRoots[type]) curveRoots[type]->unref();
  int keptAuto = autoUpdate;
  nullSession();
  autoUpdate = keptAuto;
}

void YqsPotter::buildViewers() {
  // Made once and kept for later sessions. Without its frame a viewer stays null, so its users
  // test for that.
  if (!bigViewer && yqiPotterBigFrame) {
    bigViewer = new YqxViewer(yqiPotterBigFrame, YqxViewer::FRONT, nullptr, "potterBigViewer", 1, 5);
    XtAddEventHandler(bigViewer->getWidget(), LeaveWindowMask, False, leaveBigCB, this);
  }
  if (!smallViewer && yqiPotterSmallFrame) {
    smallViewer = new YqxViewer(yqiPotterSmallFrame, YqxViewer::FRONT, nullptr, "potterSmallViewer", 1, 0);
    XtAddEventHandler(smallViewer->getWidget(), LeaveWindowMask, False, leaveSmallCB, this);
  }
  int which = 0;
  for (YqxViewer* viewer : {bigViewer, smallViewer}) {
    if (viewer) {
      viewer->setDecoration(0);
      if (YqxGrid* grid = viewer->getGrid()) {
        // The big viewer alone shows the grid.
        grid->set(which == 0 ? 1 : 0);
        grid->setPart(YqxGrid::AXES, 0);
        grid->setPart(YqxGrid::SUBDIVISIONS, 1);
      }
      viewer->setSceneGraph(curveRoots[viewerCurve[which]]);
      viewer->show();
      viewer->setPtEditMode(1);
    }
    // Counted even when a viewer is missing, so that the small one still finds its own entry in
    // viewerCurve.
    which++;
  }
}

void YqsPotter::leaveBigCB(Widget, XtPointer data, XEvent*, Boolean* goOn) {
  ((YqsPotter*)data)->clearManipHilite(BIG_VIEWER);
  *goOn = True;
}

void YqsPotter::leaveSmallCB(Widget, XtPointer data, XEvent*, Boolean* goOn) {
  ((YqsPotter*)data)->clearManipHilite(SMALL_VIEWER);
  *goOn = True;
}

void YqsPotter::clearManipHilite(int viewer) {
  // Once the pointer has left the window no motion arrives to clear the highlight, so the leave
  // handlers do it here.
  if (YqtSplineManip* m = getCurveManip(viewerCurve[viewer ? 1 : 0])) m->hltClear();
}

// ---- the curves ---------------------------------------------------------------------------

int YqsPotter::setCurrTemplate(int type, int local) {
  if (type < SECTION || type > AXIS) return 0;
  currCurve = type;
  isLocal = local;
  YqnPotterKit* kit = getPotter();
  if (!kit) return 0;
  // The axis is edited in the main viewers, so the two curve viewers keep what they show.
  if (type == AXIS) {
    setShowAxis(1);
    return 1;
  }
  // The small viewer shows the curve needed for orientation: the section beside the profile, and
  // the profile beside the section or the twist.
  int reference = type == PROFILE ? SECTION : PROFILE;
  if (type == SECTION) {
    YqtSplineManip* profile = curveManips[PROFILE];
    int selected = profile ? profile->getSelection().getNum() : 0;
    // A local section belongs to certain profile points, so without a selection there is nothing
    // to attach it to.
    if (local && !selected) {
      YqmError::userError("Please box-select one or more profile points for Local Section.");
      return 0;
    }
    // Going to the main section with points selected makes attachManip put those points back on
    // section 0, which takes their local sections away; hence the question first.
    if (!local && selected && kit->getNumSections() >= 2 &&
        !YqmError::userYesNo("You have one or profile points box-selected. Ok to remove their Local Sections?"))
      return 0;
  }
  // The section manipulator is made anew on each call because the section it edits depends on the
  // current profile selection; the others are kept if present.
  if (!curveManips[type] || type == SECTION) attachManip(type, local);
  if (!curveManips[reference]) attachManip(reference, 0);
  if (!curveManips[type] || !curveManips[reference]) return 0;
  setShowAxis(0);
  // Scenes and coordinate text change places just when the big viewer gets another curve. The text
  // follows the curve in the big viewer, and the other one gives it up.
  if (viewerCurve[BIG_VIEWER] != type) {
    if (bigViewer) bigViewer->setSceneGraph(curveRoots[type]);
    if (smallViewer) smallViewer->setSceneGraph(curveRoots[reference]);
    curveManips[type]->setXYZText(getXYZText(1, kSpline));
    curveManips[reference]->setXYZText(nullptr);
  }
  viewerCurve[BIG_VIEWER] = type;
  viewerCurve[SMALL_VIEWER] = reference;
  showCaptions();
  for (YqxViewer* viewer : {bigViewer, smallViewer})
    if (viewer) viewer->viewAll(2.0f, YqxViewer::CURRENT);
  return 1;
}

void YqsPotter::showCaptions() {
  // For a local section this gives " Local Section", otherwise the plain curve name after a blank.
  std::string big = std::string(" ") + (currCurve == SECTION && isLocal ? "Local " : "") +
                    kCurveNames[viewerCurve[BIG_VIEWER] % 3];
  if (bigViewer) bigViewer->setOverlayText(big.c_str(), 20, 20);
  if (smallViewer) smallViewer->setOverlayText(kCurveNames[viewerCurve[SMALL_VIEWER] % 3], 20, 20);
}

void YqsPotter::removeManip(int type) {
  YqtSplineManip* m = curveManips[type];
  if (!m) return;
  SoGroup* root = curveRoots[type];
  int at = root ? root->findChild(m) : -1;
  if (at >= 0) root->removeChild(at);
  // Gives back the reference taken in attachManip. A type without a manipulator returns early, so
  // repeated calls do nothing.
  m->unref();
  curveManips[type] = nullptr;
}

// Replaces the manipulator of one curve and picks its callback and editing rights by type. When
// the kit has no such curve the slot stays null, and setCurrTemplate tests for that.
void YqsPotter::attachManip(int type, int local) {
  YqnPotterKit* kit = getPotter();
  if (!kit || !curveRoots[type]) return;
  removeManip(type);
  YqnSplineSetKit* curve = nullptr;
  SoTransform* xform = nullptr;
  YqtSplineManip::ChangedCB changed = potChangeCB;
  int allowAdd = 1, addEnds = 1;
  switch (type) {
    case AXIS:
      curve = kit->getAxis();
      xform = (SoTransform*)kit->getPart("transform", TRUE);
      addEnds = 0;
      break;
    case TWIST:
      // The twist curve is made on demand, the first time it is to be edited.
      if (!kit->getTwist()) kit->setDoTwist(1);
      curve = kit->getTwist();
      addEnds = 0;
      break;
    case PROFILE:
      curve = kit->getProfile(0);
      changed = profileChangeCB;
      break;
    default: {
      // Chosen afresh from the profile selection: with local set, the points' own section is
      // looked up; without it they go back to section 0. A missing profile manipulator counts as
      // no selection.
      currSection = 0;
      YqtSplineManip* profile = curveManips[PROFILE];
      SoMFInt32 points;
      if (profile) points.copyFrom(profile->getSelection());
      if (points.getNum() > 0) {
        if (local)
          currSection = kit->getLocalSectionIndex(&points);
        else if (kit->getNumSections() >= 2)
          kit->setLocalSectionIndex(&points, 0);
      }
      curve = kit->getSection(currSection);
      // Points may be added just while section 0 stands alone. With two sections, adding to one
      // would make their point counts differ, so both flags become 0.
      allowAdd = addEnds = currSection == 0 && kit->getNumSections() < 2 ? 1 : 0;
      changed = sectionChangeCB;
    }
  }
  if (!curve) return;
  YqtXYZText* text = nullptr;
  if (type == AXIS)
    text = getXYZText(0, "Potter Axis");
  else if (type == currCurve)
    text = getXYZText(1, kSplineTitles[type]);
  YqtSplineManip* m = new YqtSplineManip(curveRoots[type], curve, xform, 1, allowAdd, addEnds, 1, 1, 1, 0, -1,
                                         changed, this, autoUpdate, 0, text);
  m->ref();
  // The axis keeps the manipulator's own degrees of freedom; the flat curves get these.
  if (type != AXIS) m->setDOF(1, 1, 0, 1);
  curveRoots[type]->insertChild(m, 0);
  curveManips[type] = m;
  if (type == AXIS || type == TWIST) {
    tessellate();
    if (type == AXIS && YQM_MAIN.info)
      YQM_MAIN.info->info("To ensure trouble-free interaction, first move cursor over the base of the arrow "
                          "before doing anything else\n");
  } else {
    // Runs the callback once as if the curve had changed, so the section data and the surface
    // match the newly attached curve.
    changed(this, m);
  }
}

void YqsPotter::sectionChangeCB(void* data, YqtSplineManip*) {
  YqsPotter* self = (YqsPotter*)data;
  // currSection names the section that the manipulator was attached to, so it must not change
  // without a new attachManip. The kit hears of the change before the surface is built from it.
  if (YqnPotterKit* kit = self->getPotter()) kit->sectionChanged(self->currSection);
  self->tessellate();
}

// The kit's per-point section entries follow the profile's points: one
// point added or deleted shifts them; any other change of the point count
// numbers them afresh.
void YqsPotter::profileChangeCB(void* data, YqtSplineManip* manip) {
  YqsPotter* self = (YqsPotter*)data;
  YqnPotterKit* kit = self->getPotter();
  if (kit && manip && kit->sectionIndex.getNum() > 0) {
    int index = manip->getLastChangeIndex();
    switch (manip->getLastChange()) {
      case YqtSplineManip::ADD_PTS:
        if (index >= 0) kit->updateSectionIndex(index, 1);
        break;
      case YqtSplineManip::DEL_PTS:
        if (index >= 0) kit->updateSectionIndex(index, 0);
        break;
      default:
        break;
    }
    // Catches changes of more than one point. If 8 points become 5, a single deletion leaves 7
    // entries; 7 differs from 5, so -1 asks for a new numbering.
    if (kit->sectionIndex.getNum() != manip->getSplineSet()->getCtrl().getNum()) kit->updateSectionIndex(-1, 1);
  }
  self->tessellate();
}

void YqsPotter::potChangeCB(void* data, YqtSplineManip*) { ((YqsPotter*)data)->tessellate(); }

void YqsPotter::tessellate() {
  // The surface is built from the curves as they are now, so curve and section updates have to
  // come before this call.
  if (object) ((YqnTarvoKit*)object)->tessellate(nullptr);
}

// ---- the axis -----------------------------------------------------------------------------

void YqsPotter::setShowAxis(int on) {
  // Shows or hides the axis manipulator alone; switching it off leaves the kit's axis in force.
  // Point editing in the main viewers follows it.
  if (!on) {
    if (curveManips[AXIS]) {
      removeManip(AXIS);
      if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setViewersPtEditMode(0);
    }
    return;
  }
  // Takes away an earlier manipulator first, so showing twice doesn't leave two in the scene.
  setShowAxis(0);
  YqnPotterKit* kit = getPotter();
  if (!kit) return;
  // The axis is switched on before attachManip asks the kit for its curve.
  kit->setDoAxis(1);
  attachManip(AXIS, 0);
  if (YqtSplineManip* axis = curveManips[AXIS]) {
    axis->setLineMaterial("diffuseColor 1.0 0.0 0.0");
    axis->setLineWidth(3);
  }
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setViewersPtEditMode(1);
}

void YqsPotter::setDoAxis(int on) {
  // Unlike setShowAxis, this also switches the axis in the kit, so with 0 the object loses its
  // bend and is built again.
  setShowAxis(on);
  if (YqnPotterKit* kit = getPotter()) kit->setDoAxis(on);
  tessellate();
}

// ---- curve edits --------------------------------------------------------------------------

int YqsPotter::clear() {
  YqnPotterKit* kit = getPotter();
  if (!kit) return 0;
  // The curves that the recorded steps refer to are about to be emptied or replaced.
  YqtUndo::reset(1);
  if (currCurve == AXIS) {
    setDoAxis(0);
    setDoAxis(1);
    return 1;
  }
  if (currCurve == TWIST) {
    kit->setDoTwist(0);
    // attachManip switches the twist on again if the line above has left no twist curve.
    attachManip(TWIST, 0);
    return 1;
  }
  if (currCurve == SECTION && kit->getNumSections() >= 2) {
    if (!YqmError::userYesNo("This will remove all local sections also. Ok?")) return 0;
    YqnSplineSetKit* main = kit->getSection(0);
    // setSection with -1 clears the kit's sections, so this reference keeps the main one alive
    // until it is back in place.
    main->ref();
    kit->setSection(main, -1);
    main->unref();
    attachManip(SECTION, 0);
  }
  if (YqtSplineManip* m = getCurrManip()) m->clear();
  setShowAxis(0);
  return 1;
}

void YqsPotter::deletePiece(int whole) {
  YqtSplineManip* m = getCurrManip();
  // With two or more pieces one can go and a curve remains; a single piece is handled as clearing
  // the whole curve.
  if (!whole && m && m->getSplineSet()->getNumSplinePieces() >= 2)
    m->delVerts(nullptr, 1);
  else
    clear();
}

void YqsPotter::deleteRegion() {
  if (YqtSplineManip* m = getCurrManip()) m->delVerts(nullptr, 0);
}

void YqsPotter::subdivide() {
  if (YqtSplineManip* m = getCurrManip()) m->subdivide(nullptr);
}

void YqsPotter::selectPiece() {
  if (YqtSplineManip* m = getCurrManip()) m->selectVerts(nullptr, 0, 1);
}

void YqsPotter::setSplineType(YqtSplineManip::splineType type) {
  if (YqtSplineManip* m = getCurrManip()) m->setSplineType(type);
}

// One step: the manipulator's own "Join Ends" step restores the curve, so
// no second step of the same label is recorded here.
void YqsPotter::joinEnds(int join) {
  YqtSplineManip* m = getCurrManip();
  if (!m || m->getSplineSet()->getCtrl().getNum() == 0) return;
  m->joinEnds(join, 1);
}

int YqsPotter::getTemplateSteps() {
  YqtSplineManip* m = getCurrManip();
  return m ? m->getNumSteps() : 0;
}

// Sets the new step count, looks at the result and goes back if the surface no longer fits. Counts
// below 1 and the axis are passed over.
void YqsPotter::setTemplateSteps(int steps) {
  YqnPotterKit* kit = getPotter();
  YqtSplineManip* m = getCurrManip();
  if (currCurve == AXIS || !kit || !m || steps < 1) return;
  int old = m->getNumSteps();
  if (old == steps) return;
  YqtUndoData* step = new YqtUndoNode("Spline Steps", m->getSplineSet(), nullptr, undoCB, this, 1, 1, 1, 0);
  // Recorded before the change, so the step holds the curve with its old count.
  YqtUndo::set(step, 0);
  auto apply = [&](int n) {
    m->setNumSteps(n);
    if (currCurve == SECTION)
      for (int i = 1; i < kit->getNumSections(); i++) kit->getSection(i)->setNumSteps(n);
    tessellate();
  };
  apply(steps);
  if (surfaceFits(kit)) return;
  // With 10 steps set and 40 asked for, a surface that came out empty is built again with 10. The
  // step is then dropped, so undo doesn't offer a change that didn't last.
  apply(old);
  dropLastStepIf(step);
  char text[160];
  snprintf(text, sizeof text,
           "The object would have more than %d points with %d spline steps; the steps stay at %d.",
           (int)YqnSplineSetKit::MAX_POINTS, steps, old);
  YqmError::userError(text);
}

// ---- templates ----------------------------------------------------------------------------

int YqsPotter::saveTemplate(const char* path) {
  YqnPotterKit* kit = getPotter();
  YqnSplineSetKit* curve = nullptr;
  if (kit) {
    // Saves the section being edited, which may be a local one. The twist has no template, so it
    // ends in the message below.
    if (currCurve == SECTION) curve = kit->getSection(currSection);
    if (currCurve == PROFILE) curve = kit->getProfile(0);
    if (currCurve == AXIS) curve = kit->getAxis();
  }
  if (!curve) {
    YqmError::userError("No potter template to save");
    return 0;
  }
  return YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->saveFile(path, curve, YqmProjectMgr::NODE) : 0;
}

int YqsPotter::loadTemplatePrimitive(const char* name) {
  const char* root = getenv("VADADEVIZ");
  // The name star gives splines/star.spline.iv under the directory in the variable; with the
  // variable unset the path starts at the file system's root.
  std::string path = std::string(root ? root : "") + "/splines/" + (name ? name : "") + ".spline.iv";
  return loadTemplate(path.c_str());
}

// The template's own text beside it.
void YqsPotter::infoTemplatePrimitive(const char* name) {
  const char* root = getenv("VADADEVIZ");
  std::string path = std::string(root ? root : "") + "/splines/" + (name ? name : "") + ".info";
  YqmError::userInfoText(path.c_str(), nullptr);
}

namespace {

// Whether the curve has the spline pieces the Potter builds from: at least
// one spline, each on control points the curve holds.
bool holdsPieces(YqnSplineSetKit* curve) {
  int points = curve->getCtrl().getNum();
  if (points == 0 || curve->getNumSplines() == 0) return false;
  for (int i = 0; i < curve->getNumSplines(); i++) {
    YqnSplineKit* spline = curve->getSpline(i);
    int start = spline->startCtrlPts.getValue(), count = spline->numCtrlPts.getValue();
    // The numbers come from a file, so the end is tested by subtracting, which can't overflow.
    // With 10 points, start 6 and count 4 just fit, and start 7 doesn't.
    if (start < 0 || count < 1 || start > points - count) return false;
  }
  return true;
}

}  // namespace

// Reads a curve file and puts it in place of the current curve, or adds it as a hole. Returns 1
// when the curve was taken, and 0 when it was refused by a test or by the user.
int YqsPotter::loadTemplate(const char* path) {
  YqnPotterKit* kit = getPotter();
  if (!kit) return 0;
  SoNode* root = path && *path ? YqnUtil::readFile(path) : nullptr;
  if (!root) {
    YqmError::userError("Could not read file ", path ? path : "");
    return 0;
  }
  // A freshly read node has no owner; this reference keeps it through the tests, and unref then
  // frees it if nobody took it over.
  root->ref();
  YqnSplineSetKit* curve = nullptr;
  if (root->isOfType(YqnSplineSetKit::getClassTypeId()))
    curve = (YqnSplineSetKit*)root;
  else if (root->isOfType(YqnLineSetKit::getClassTypeId()))
    curve = (YqnSplineSetKit*)((YqnLineSetKit*)root)->getPart("spline", TRUE);
  if (!curve || !holdsPieces(curve)) {
    YqmError::userError("File does not contain a valid spline template. Please load another file");
    root->unref();
    return 0;
  }
  curve->ref();
  int result = 0;
  // A block run once: break leaves it from the middle and still reaches the two unref calls below.
  do {
    if (currCurve == TWIST) break;
    if (currCurve == SECTION && !holeMode) {
      // A local section has to go with the existing ones, so the kit judges the curve first; a new
      // main section removes the local ones instead, after a question.
      if (currSection > 0) {
        if (const char* problem = kit->isLocalSectionOk(curve)) {
          YqmError::userError(problem);
          break;
        }
      } else if (kit->getNumSections() >= 2) {
        if (!YqmError::userYesNo("Loading a Section template will remove all local sections. Ok?")) break;
      }
    }
    if (currCurve == SECTION && holeMode && !isValidHole(curve)) break;
    // Comes after the tests and questions, so a refused file leaves no undo step, and before the
    // first change, so the step holds the old object.
    setUndo("Load Spline");
    if (currCurve == SECTION && !holeMode && currSection == 0 && kit->getNumSections() >= 2) {
      YqnSplineSetKit* main = kit->getSection(0);
      main->ref();
      kit->setSection(main, -1);
      main->unref();
    }
    if (currCurve == PROFILE) {
      kit->setProfile(curve, 0);
      // The entries belonged to the points of the old profile. With none left, profileChangeCB has
      // nothing to shift when the new manipulator is attached.
      kit->sectionIndex.setNum(0);
      attachManip(PROFILE, 0);
    } else if (currCurve == AXIS) {
      // The manipulator works on the old axis curve, so it goes before the exchange and is made
      // anew on the new one.
      setShowAxis(0);
      kit->setAxis(curve);
      setShowAxis(1);
    } else if (holeMode) {
      addHole(curve);
    } else {
      kit->setSection(curve, currSection);
      attachManip(SECTION, currSection > 0);
    }
    tessellate();
    if (currCurve != AXIS && bigViewer) bigViewer->viewAll(1.5f, YqxViewer::CURRENT);
    result = 1;
  } while (false);
  curve->unref();
  root->unref();
  return result;
}

// ---- holes --------------------------------------------------------------------------------

int YqsPotter::hasHoles() {
  YqnPotterKit* kit = getPotter();
  YqnSplineSetKit* main = kit ? kit->getSection(0) : nullptr;
  // The first piece is the outer outline and the others are holes, so two pieces mean one hole.
  return main && main->getNumSplinePieces() >= 2 ? 1 : 0;
}

// Tests a curve before it is added as a hole, and tells the user the reason when it returns 0.
int YqsPotter::isValidHole(YqnSplineSetKit* spline) {
  if (!spline) return 0;
  if (spline->getNumSplinePieces() > 1) {
    YqmError::userError("Hole cannot have more than one piece");
    return 0;
  }
  if (!spline->isJoinEnds.getValue() || spline->getCtrl().getNum() < 4) {
    YqmError::userError("Hole should be a \"join-ended\" spline with at least 4 points. Please load another spline.");
    return 0;
  }
  return 1;
}

// Changes the spline it is given, so a caller who needs the curve unchanged must pass a copy. The
// spline is turned round, fitted to the outline, added as a piece of the main section and left
// selected.
int YqsPotter::addHole(YqnSplineSetKit* spline) {
  YqnPotterKit* kit = getPotter();
  YqnSplineSetKit* main = kit ? kit->getSection(0) : nullptr;
  if (!main || !spline) return 0;
  // The caller may hand over a node without an owner, as doubleSkinSection does; the matching
  // unref frees it if nothing else holds it.
  spline->ref();
  // Keeps the first piece alone. This matters when the curve is a copy of a section that already
  // has holes.
  spline->delExtraPieces();
  // Hole and outer outline have to run in opposite directions, and both start out running the same
  // way when the hole is a copy.
  spline->reverse();
  SbBox3f box;
  YqnUtil::computeBBoxCoords(main->getCtrl(), box);
  SbVec3f centre = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getCenter();
  float sx = 0, sy = 0, sz = 0;
  if (!box.isEmpty()) box.getSize(sx, sy, sz);
  // Sized by the shorter side of the section: an outline of 4 by 2 gives a scale of 0.5.
  spline->transform(centre, 0.25f * std::min(sx, sy));
  int before = main->getCtrl().getNum();
  main->addSplinePiece(spline);
  spline->unref();
  kit->sectionChanged(0);
  // A new manipulator is needed to show the added piece, and the selection below has to be made on
  // that one.
  attachManip(SECTION, currSection > 0);
  if (YqtSplineManip* m = curveManips[SECTION]) {
    SoMFInt32 points;
    // The new points lie behind the old ones: with 12 before and 18 after, points 12 to 17 are
    // selected, so the user can move the hole at once.
    int count = main->getCtrl().getNum() - before;
    points.setNum(count);
    for (int i = 0; i < count; i++) points.set1Value(i, before + i);
    m->selectVerts(&points, 0, 0);
  }
  tessellate();
  return 1;
}

void YqsPotter::doubleSkinSection() {
  YqnPotterKit* kit = getPotter();
  YqnSplineSetKit* main = kit ? kit->getSection(0) : nullptr;
  if (!main) return;
  setUndo("Copy Outer Section");
  // addHole reverses and scales its argument, so it gets a copy and the outer outline stays as it
  // is.
  addHole((YqnSplineSetKit*)YqnUtil::copyNode(main));
}

void YqsPotter::deleteHoles() {
  YqnPotterKit* kit = getPotter();
  YqnSplineSetKit* main = kit ? kit->getSection(0) : nullptr;
  if (!main) return;
  setUndo("Delete All Holes");
  main->delExtraPieces();
  // Holes belong to section 0, so that one is reported whichever section is being edited.
  kit->sectionChanged(0);
  attachManip(SECTION, currSection > 0);
  tessellate();
}

// ---- parts, update, complexity -----------------------------------------------------------

int YqsPotter::getPart(int part) { return YqsGetSurfacePart(getPotter(), part); }

void YqsPotter::setPart(int part, int on) {
  // A part that was already in the wanted state costs no new surface.
  if (YqsSetSurfacePart(getPotter(), part, on)) tessellate();
}

void YqsPotter::setAutoUpdate(int on) {
  autoUpdate = on ? 1 : 0;
  // Manipulators attached later get the value through their constructor.
  for (YqtSplineManip* m : curveManips)
    if (m) m->setContinuousNotify(autoUpdate);
  // Catches up with edits made while continuous notification was off.
  tessellate();
}

// Sets the step counts, builds the surface and tells whether it fits. The kit keeps these counts
// either way, so the caller has to go back by a second call.
int YqsPotter::stepsFit(YqnPotterKit* kit, int profileSteps, int sectionSteps) {
  bool edited = kit == object;
  YqnSplineSetKit* profile = kit->getProfile(0);
  if (!profile) return 0;
  // For the object being edited the change goes through the manipulator, so its drawn curve
  // follows as well.
  if (edited && curveManips[PROFILE])
    curveManips[PROFILE]->setNumSteps(profileSteps);
  else
    profile->setNumSteps(profileSteps);
  for (int i = 0; i < kit->getNumSections(); i++) kit->getSection(i)->setNumSteps1(sectionSteps);
  // A section manipulator on one step is left at one step.
  if (edited && curveManips[SECTION] && curveManips[SECTION]->getNumSteps() != 1)
    curveManips[SECTION]->setNumSteps(sectionSteps);
  // The kit hears of the changed sections before tessellate builds from them.
  for (int i = 0; i < kit->getNumSections(); i++) kit->sectionChanged(i);
  kit->tessellate(nullptr);
  return surfaceFits(kit) ? 1 : 0;
}

// Scales the profile and section steps by a factor and returns 1 when the triangle count has
// changed. It also serves kits outside the session, which get an undo step of their own.
int YqsPotter::changeComplexity(YqnPotterKit* kit, float factor) {
  if (!kit || !kit->getProfile(0) || !kit->getSection(0)) return 0;
  int P = kit->getProfile(0)->getNumSteps1(), S = kit->getSection(0)->getNumSteps1();
  // One step on both curves leaves nothing to scale.
  if (P == 1 && S == 1) return 0;
  int newS = S, newP = P;
  YqsScaleSteps(S, P, factor, newS, newP);
  bool edited = kit == object;
  if (!edited) YqtUndo::set(new YqtUndoNode("Change Complexity", kit, nullptr, undoCB, this, 1, 0, 1, 0), 0);
  int packed = kit->isPacked();
  // A packed kit is unpacked for the work and packed again at the end; both triangle counts are
  // taken in between, so they compare like with like.
  if (packed) kit->pack(0);
  int before = YqnUtil::getNumTriangles(kit);
  if (!stepsFit(kit, newP, newS)) {
    // The old counts are put back, and the user is told. Before and after are then equal, and the
    // result is 0.
    stepsFit(kit, P, S);
    YqsReportStepsKept(kit);
  }
  int after = YqnUtil::getNumTriangles(kit);
  if (packed) kit->pack(1);
  if (edited && active) YqcPotterInitUI();
  return before != after ? 1 : 0;
}

// ---- undo ---------------------------------------------------------------------------------

void YqsPotter::setUndo(const char* label) {
  if (!object) return;
  // Earlier steps in list 1 may refer to single curves that the coming edit replaces.
  YqtUndo::reset(1);
  YqtUndo::set(new YqtUndoNode(label, object, nullptr, undoCB, this, 1, 0, 1, 0), 0);
}

void YqsPotter::undoCB(void* data, YqtUndoData* undone) {
  YqsPotter* self = (YqsPotter*)data;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  if (!self || !step || step->nodes.getLength() == 0) return;
  SoNode* node = step->nodes[0];
  if (node->isOfType(YqnSplineSetKit::getClassTypeId())) {
    // A step for a single curve goes to the manipulator that holds this very curve; if none does,
    // nothing happens.
    for (YqtSplineManip* m : self->curveManips)
      if (m && m->getSplineSet() == node) YqtSplineManip::genericUndoCB(m, step);
    return;
  }
  if (step->copies.getLength() == 0 || !YQM_MAIN.projectMgr) return;
  SoSeparatorKit* current = (SoSeparatorKit*)node;
  SoSeparatorKit* copy = (SoSeparatorKit*)step->copies[0];
  // Taken now because the session is ended further down and no longer tells afterwards.
  bool edited = self->active && current == self->object;
  // Redo puts back what this replaces, through here again.
  SoNode* partner = step->partners.getLength() ? step->partners[0] : nullptr;
  YqtUndoData* redo = YqtUndoNode::swapBack(step, copy, partner, current);
  // Ending the session resets undo list 1, so it comes before the redo step is handed over.
  if (edited) self->deactivate(1);
  YqtUndo::setInverse(redo);
  YQM_MAIN.projectMgr->replaceObj(current, copy, 1);
  YqnTarvoKit::geomChanged(copy);
  if (edited) {
    YQM_MAIN.projectMgr->deselectAll();
    YQM_MAIN.projectMgr->selectObj(copy);
    // The session starts again on the swapped-in copy, which has to be selected by then; with a
    // dialog the dialog's own setup does it.
    if (YqcPotterGetDialog())
      YqcPotterInit();
    else
      self->activate();
  }
}
