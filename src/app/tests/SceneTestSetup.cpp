/*
 * Builds the common ground of the scene tests: initialised classes, a root with a fixed camera,
 * events sent through an action, and a ready spline surface. The classes have to be initialised
 * before any of the others creates a node. The spline helper also needs YQM_MAIN.projectMgr to be
 * set.
 */
#include "SceneTestSetup.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoEvent.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <Inventor/fields/SoMFVec3f.h>

#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnSplineSurfCatRomKit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqtUtil.h"

void initSceneClasses() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
}

SoSeparator* newOrthographicRoot() {
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  // Looks down the z axis and sees z from 9 to -10, so geometry around the origin is inside the
  // clipping range.
  camera->position.setValue(0, 0, 10);
  camera->height = 4;
  camera->nearDistance = 1;
  camera->farDistance = 20;
  root->addChild(camera);
  return root;
}

void sendEvent(SoHandleEventAction& action, SoNode* root, SoEvent* event, SbVec2s at, bool shift, bool ctrl) {
  event->setPosition(at);
  event->setShiftDown(shift);
  event->setCtrlDown(ctrl);
  event->setTime(SbTime::getTimeOfDay());
  action.setEvent(event);
  action.apply(root);
  // The action still points to the deleted event until the next call sets a new one.
  delete event;
}

YqnSplineSurfSetKit* addSelectedSplinePatch() {
  YqnSplineSurfSetKit* set = new YqnSplineSurfSetKit;
  set->type = YqnTarvoKit::SPLINE;
  SoMFVec3f& ctrl = set->getCtrl();
  // The 25 points lie row by row: u = 2, v = 1 goes to index 7 at (2, 1, 0).
  ctrl.setNum(25);
  for (int v = 0; v < 5; v++)
    for (int u = 0; u < 5; u++) ctrl.set1Value(v * 5 + u, SbVec3f(u, v, 0));
  YqnSplineSurfCatRomKit* patch = new YqnSplineSurfCatRomKit;
  patch->numCtrlPtsRow = 5;
  patch->numCtrlPtsU = 5;
  patch->numCtrlPtsV = 5;
  patch->numTessStepsU = 2;
  patch->numTessStepsV = 2;
  set->addSplineSurf(patch);
  set->numSurfU = 1;
  set->numSurfV = 1;
  set->numCtrlPtsRow = 5;
  // Comes after the points, the patch and the counts, which describe the net to be tessellated.
  set->tessellate(nullptr);
  YQM_MAIN.projectMgr->addObj(set, "surface", nullptr);
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(set);
  return set;
}
