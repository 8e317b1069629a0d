/*
 * Keeps camera viewpoints as named children of the project's camera switch and copies views
 * between them and the viewer's camera. selectedIndex says which child is meant: create and select
 * set it, remove steps it back, and set, getName and setName work on it. Views travel both ways
 * through copyView, from the viewer in set and to the viewer in select and remove. The switch and
 * the viewer's camera are looked up afresh for each operation, and either may be null.
 */
#include "YqkCameraControl.h"

#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqnUtil.h"
#include "YqxViewer.h"

YqkCameraControl::YqkCameraControl(SoSelection* sel) : YqmTool(sel) {
  snprintf(toolName, sizeof toolName, "CameraViewpoints");
}

namespace {

// One camera takes another's view. Between a perspective and an orthographic
// camera (the viewer's camera type button switches them) only the common
// fields go over, and the view's height at the focal distance stands for
// the angle: field by field, an angle would be taken for a height.
void copyView(SoCamera* to, SoCamera* from) {
  if (to->getTypeId() == from->getTypeId()) {
    // FALSE leaves field connections behind, so only the values are copied.
    to->copyFieldValues(from, FALSE);
    return;
  }
  to->viewportMapping = from->viewportMapping.getValue();
  to->position = from->position.getValue();
  to->orientation = from->orientation.getValue();
  to->aspectRatio = from->aspectRatio.getValue();
  to->nearDistance = from->nearDistance.getValue();
  to->farDistance = from->farDistance.getValue();
  to->focalDistance = from->focalDistance.getValue();
  // With a focal distance of 10, an angle of 90 degrees gives a height of 2 * 10 * tan(45) = 20,
  // and a height of 20 gives 2 * atan(20 / 20) = 90 degrees back. The way back divides by the
  // focal distance, so at zero or below the angle is left as it was.
  float focal = from->focalDistance.getValue();
  if (to->isOfType(SoOrthographicCamera::getClassTypeId()) &&
      from->isOfType(SoPerspectiveCamera::getClassTypeId()))
    ((SoOrthographicCamera*)to)->height =
        2 * focal * tanf(((SoPerspectiveCamera*)from)->heightAngle.getValue() / 2);
  else if (to->isOfType(SoPerspectiveCamera::getClassTypeId()) &&
           from->isOfType(SoOrthographicCamera::getClassTypeId()) && focal > 0)
    ((SoPerspectiveCamera*)to)->heightAngle =
        2 * atanf(((SoOrthographicCamera*)from)->height.getValue() / (2 * focal));
}

}  // namespace

int YqkCameraControl::activate() {
  YqmTool::activate();
  return 1;
}

int YqkCameraControl::deactivate(int) { return YqmTool::deactivate(0); }

SoSwitch* YqkCameraControl::cameras() {
  return YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getCameraSwitch() : nullptr;
}

SoCamera* YqkCameraControl::current() {
  YqxViewer* view = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  return view ? view->getCamera() : nullptr;
}

// Gives null for a bad index and for a child that is not a camera, so callers need just one test.
SoCamera* YqkCameraControl::getCamera(int index) {
  SoSwitch* group = cameras();
  if (!group || index < 0 || index >= group->getNumChildren()) return nullptr;
  SoNode* child = group->getChild(index);
  return child->isOfType(SoCamera::getClassTypeId()) ? (SoCamera*)child : nullptr;
}

// Reports the clash to the user itself, so callers simply stop when it returns 1.
int YqkCameraControl::nameExists(const char* name) {
  SoSwitch* group = cameras();
  if (!group || !name) return 0;
  for (int i = 0; i < group->getNumChildren(); i++)
    if (!strcmp(group->getChild(i)->getName().getString(), name)) {
      YqmError::userError("Camera with name '", name, "' already exists. Please enter another name!");
      return 1;
    }
  return 0;
}

// Names are tested as the scene will store them.
void YqkCameraControl::create(const char* name) {
  std::string clean = YqnUtil::storedName(name);
  if (nameExists(clean.c_str())) return;
  SoCamera* camera = current();
  SoSwitch* group = cameras();
  if (!camera || !camera->isOfType(SoPerspectiveCamera::getClassTypeId())) {
    YqmError::userError("Cannot create camera viewpoint for a Plane Viewer");
    return;
  }
  if (!group) return;
  SoNode* copy = YqnUtil::copyNode(camera);
  // The extra reference keeps the new node alive while it is added and named. After the unref at
  // the end, the switch's own reference holds it.
  copy->ref();
  group->addChild(copy);
  YqnUtil::setName(copy, clean.c_str());
  int at = group->findChild(copy);
  selectedIndex = at < 0 ? 0 : at;
  copy->unref();
}

// A viewpoint holds a perspective view: a plane view (Front, Top, ...) would
// give it a picture that neither it nor the render shows.
void YqkCameraControl::set() {
  SoCamera* viewpoint = getCamera(selectedIndex);
  SoCamera* camera = current();
  if (!viewpoint || !camera) return;
  if (!camera->isOfType(SoPerspectiveCamera::getClassTypeId()) &&
      viewpoint->isOfType(SoPerspectiveCamera::getClassTypeId())) {
    YqmError::userError("Cannot create camera viewpoint for a Plane Viewer");
    return;
  }
  copyView(viewpoint, camera);
}

int YqkCameraControl::select(const char* name) {
  SoSwitch* group = cameras();
  for (int i = 0; group && name && i < group->getNumChildren(); i++) {
    if (strcmp(group->getChild(i)->getName().getString(), name) != 0) continue;
    selectedIndex = i;
    // A perspective viewpoint is shown by the perspective view, as saved.
    YqxViewer* view = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
    // The viewer may have to change to a perspective one first, so its camera is asked for only
    // after that; one fetched earlier could belong to the previous view.
    SoCamera* viewpoint = getCamera(i);
    if (view && viewpoint && viewpoint->isOfType(SoPerspectiveCamera::getClassTypeId()) &&
        !view->is3D(YqxViewer::CURRENT))
      view->setViewer(YqxViewer::EXAMINER);
    SoCamera* camera = current();
    if (camera && viewpoint) copyView(camera, viewpoint);
    return 1;
  }
  YqmError::userError("Camera with name '", name ? name : "", "' not found!");
  return 0;
}

const char* YqkCameraControl::remove() {
  if (selectedIndex == 0) {
    YqmError::userError("Cannot remove current camera!");
    return nullptr;
  }
  SoSwitch* group = cameras();
  // An index past the end, as when the switch now has fewer children, is reset to the first
  // viewpoint and nothing is removed.
  if (!group || selectedIndex >= group->getNumChildren()) {
    selectedIndex = 0;
    return nullptr;
  }
  group->removeChild(selectedIndex);
  // The selection falls to the viewpoint before: removing 3 selects 2 and shows it. Index 0 was
  // refused above, so this cannot go negative.
  selectedIndex--;
  SoCamera* camera = current();
  if (camera && getCamera(selectedIndex)) copyView(camera, getCamera(selectedIndex));
  return getName();
}

// The pointer stays good after the temporary name object is gone, because Inventor keeps name
// strings in a table of its own. Do not free it.
const char* YqkCameraControl::getName() {
  SoSwitch* group = cameras();
  if (!group || selectedIndex < 0 || selectedIndex >= group->getNumChildren()) return nullptr;
  return group->getChild(selectedIndex)->getName().getString();
}

int YqkCameraControl::setName(const char* name) {
  std::string clean = YqnUtil::storedName(name);
  if (nameExists(clean.c_str())) return 0;
  SoCamera* viewpoint = getCamera(selectedIndex);
  if (!viewpoint) return 0;
  YqnUtil::setName(viewpoint, clean.c_str());
  return 1;
}

// Hands out one name per call and null at the end. traverseAt is not rewound here, so a new pass
// needs it set back first. A nameless child is given a name in the scene itself, which lasts
// beyond the pass.
const char* YqkCameraControl::traverseCameraNames() {
  SoSwitch* group = cameras();
  if (!group || traverseAt >= group->getNumChildren()) return nullptr;
  SoNode* child = group->getChild(traverseAt++);
  if (child->getName().getLength() == 0) child->setName("EntryView");
  return child->getName().getString();
}
