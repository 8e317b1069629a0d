// Box selection of faces over a grid of 500,000 points (about a million
// triangles): the faces manipulator's rectangle (button 2 pressed, dragged
// and released through an event action, as a view sends them, with the
// selection box on as the Face Builder starts) beside a
// plain linear scan peer that projects every point to the screen with the
// view volume, marks those inside the rectangle and then takes every face
// whose three corners are marked. Wall-clock, median of 7 runs after one
// warm-up run on each side; both selected-face counts are checked equal.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSetup.h"
#include "YqnTarvoKit.h"
#include "YqtFacesManip.h"

namespace {

const int kSide = 708;  // 501,264 points
const SbViewportRegion kViewport(1000, 1000);

void send(SoHandleEventAction& action, SoNode* root, SoEvent* event, int x, int y) {
  event->setPosition(SbVec2s(x, y));
  event->setTime(SbTime::getTimeOfDay());
  action.setEvent(event);
  action.apply(root);
  delete event;
}

SoMouseButtonEvent* button2(SoButtonEvent::State state) {
  SoMouseButtonEvent* e = new SoMouseButtonEvent;
  e->setButton(SoMouseButtonEvent::BUTTON2);
  e->setState(state);
  return e;
}

}  // namespace

int main() {
  initFacesBench();

  SoSeparator* root = new SoSeparator;
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  camera->position.setValue(0, 0, 10);
  camera->height = 2.2f;  // the grid spans -1 .. 1
  camera->nearDistance = 1;
  camera->farDistance = 20;
  root->addChild(camera);
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  std::vector<SbVec3f> points;
  std::vector<int32_t> index;
  for (int r = 0; r < kSide; r++)
    for (int c = 0; c < kSide; c++) points.push_back(SbVec3f(2.0f * c / (kSide - 1) - 1, 2.0f * r / (kSide - 1) - 1, 0));
  for (int r = 0; r + 1 < kSide; r++)
    for (int c = 0; c + 1 < kSide; c++) {
      int a = r * kSide + c;
      index.insert(index.end(), {a, a + 1, a + kSide + 1, -1, a, a + kSide + 1, a + kSide, -1});
    }
  SoMFVec3f& coords = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  coords.setValues(0, (int)points.size(), points.data());
  SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
  strips->coordIndex.setValues(0, (int)index.size(), index.data());
  kit->setPart("shape", strips);
  root->addChild(kit);
  YqtFacesManip* manip = new YqtFacesManip(root, kit, -1, 1, 1, nullptr, nullptr, nullptr);
  root->addChild(manip);

  const int x0 = 200, y0 = 250, x1 = 700, y1 = 800;
  const int runs = 7;
  SoHandleEventAction action(kViewport);
  std::vector<double> ours;
  int ourFaces = 0;
  for (int run = 0; run <= runs; run++) {
    auto start = std::chrono::steady_clock::now();
    send(action, root, button2(SoButtonEvent::DOWN), x0, y0);
    send(action, root, new SoLocation2Event, x1, y1);
    send(action, root, button2(SoButtonEvent::UP), x1, y1);
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run > 0) ours.push_back(t);
    ourFaces = manip->getSelFaceStarts().getNum();
  }

  const SbViewVolume volume = camera->getViewVolume(kViewport.getViewportAspectRatio());
  std::vector<double> peer;
  int peerFaces = 0;
  for (int run = 0; run <= runs; run++) {
    auto start = std::chrono::steady_clock::now();
    std::vector<char> inside(points.size());
    const float lx = x0 / 1000.0f, hx = x1 / 1000.0f, ly = y0 / 1000.0f, hy = y1 / 1000.0f;
    for (size_t i = 0; i < points.size(); i++) {
      SbVec3f s;
      volume.projectToScreen(points[i], s);
      inside[i] = s[0] >= lx && s[0] <= hx && s[1] >= ly && s[1] <= hy;
    }
    std::vector<int32_t> faces;
    for (size_t p = 0; p + 3 < index.size(); p += 4)
      if (inside[index[p]] && inside[index[p + 1]] && inside[index[p + 2]]) faces.push_back((int32_t)p);
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run > 0) peer.push_back(t);
    peerFaces = (int)faces.size();
  }

  printf("box-select over %zu points (%zu triangles), median of %d runs after a warm-up:\n", points.size(),
         index.size() / 4, runs);
  printf("  ours (faces manipulator rectangle) %8.2f ms  %d faces\n", median(ours) * 1e3, ourFaces);
  printf("  peer (linear scan)                 %8.2f ms  %d faces\n", median(peer) * 1e3, peerFaces);
  printf("  counts equal: %s\n", ourFaces == peerFaces ? "yes" : "NO");
  root->unref();
  return ourFaces == peerFaces ? 0 : 1;
}
