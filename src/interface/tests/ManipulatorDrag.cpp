/*
 * Finds the manipulator that the Transform tool keeps for an object, and drags it without any
 * pointer input. The lookup walks the tool's manipulator list and matches each entry's path to the
 * object. The drag rebuilds the path from the scene root to the dragger, gives the dragger an
 * event action to work with, and sets its motion matrix between the setup and the cleanup of a
 * grab.
 */
#include "ManipulatorDrag.h"

#include <gtest/gtest.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnTarvoKit.h"
#include "YqtManipList.h"
#include "YqxViewer.h"
#include "tvtest/XEvents.h"

namespace scenetest {

SoTransformManip* manipOf(YqnTarvoKit* kit) {
  YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  YqtManipList* manips = transform ? transform->getManipList() : nullptr;
  for (int i = 0; manips && i < manips->getLength(); i++) {
    YqtManipList::Entry* entry = manips->get(i);
    if (entry->manip && entry->path && YqnTarvoKit::getTarvoKitFromTail(entry->path, 0) == kit)
      return entry->manip;
  }
  return nullptr;
}

void dragHandles(SoTransformManip* manip, const SbVec3f& by) {
  ASSERT_NE(manip, nullptr);
  SoDragger* dragger = manip->getDragger();
  SoXtViewer* viewer = YQM_MAIN.mainWindow->getViewer()->getToolkitViewer();
  // A search skips what lies inside node kits unless this flag is on. It is global to Inventor, so
  // its old value goes back right after the search.
  SbBool kits = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setNode(manip);
  search.setSearchingAll(TRUE);
  search.apply(viewer->getSceneManager()->getSceneGraph());
  SoBaseKit::setSearchingChildren(kits);
  ASSERT_NE(search.getPath(), nullptr);
  // The found path belongs to the search action, so a referenced copy is extended down to the
  // dragger.
  SoPath* toDragger = search.getPath()->copy();
  toDragger->ref();
  toDragger->append(dragger);
  SoHandleEventAction handling(viewer->getViewportRegion());
  SoLocation2Event motion;
  handling.setEvent(&motion);
  dragger->setHandleEventAction(&handling);
  dragger->setTempPathToThis(toDragger);
  dragger->grabEventsSetup();
  SbMatrix moved;
  moved.setTranslate(by);
  dragger->setMotionMatrix(moved);
  dragger->grabEventsCleanup();
  toDragger->unref();
  tvtest::processEvents(XtWidgetToApplicationContext(YQM_MAIN.shell), 50);
}

}  // namespace scenetest
