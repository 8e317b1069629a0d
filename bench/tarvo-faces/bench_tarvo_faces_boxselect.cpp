// Box selection of faces over grids of 500,000, 1,000,000 and 2,000,000
// points (about 1, 2 and 4 million triangles): the faces manipulator's
// rectangle (button 2 pressed, dragged and released through an event action,
// as a view sends them, with the selection box on as the Face Builder starts)
// beside a box-tree query: Boost.Geometry's R-tree of the triangles' bounding
// boxes (bulk-loaded once, untimed, as an index kept beside the model would
// be) asked for the boxes within the rectangle's box in the view's plane,
// each found triangle then checked by projecting its three corners to the
// screen with the view volume's matrix. The two take turns, one selection each per round, 7 rounds after a
// warm-up of each; medians, ratio and growth; both selected-face counts are
// checked equal.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSetup.h"
#include "YqnTarvoKit.h"
#include "YqtFacesManip.h"
#include "tvbench/Turns.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point2 = bg::model::point<float, 2, bg::cs::cartesian>;
using Box2 = bg::model::box<Point2>;
using FaceBox = std::pair<Box2, int32_t>;  // a triangle's box, its start in the index

const int kSide = 708;  // 501,264 points at 1x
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

// One size: the grid of side x side points as a Faces object under its
// manipulator, both sides taking turns; false when the counts differ.
bool measure(int side, const tvbench::TurnsResult* before, tvbench::TurnsResult* result) {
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
  for (int r = 0; r < side; r++)
    for (int c = 0; c < side; c++) points.push_back(SbVec3f(2.0f * c / (side - 1) - 1, 2.0f * r / (side - 1) - 1, 0));
  for (int r = 0; r + 1 < side; r++)
    for (int c = 0; c + 1 < side; c++) {
      int a = r * side + c;
      index.insert(index.end(), {a, a + 1, a + side + 1, -1, a, a + side + 1, a + side, -1});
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
  SoHandleEventAction action(kViewport);
  int ourFaces = 0, peerFaces = 0;
  auto ours = [&] {
    return tvbench::millisecondsOf([&] {
      send(action, root, button2(SoButtonEvent::DOWN), x0, y0);
      send(action, root, new SoLocation2Event, x1, y1);
      send(action, root, button2(SoButtonEvent::UP), x1, y1);
      ourFaces = manip->getSelFaceStarts().getNum();
    });
  };

  // The peer's index: each triangle's box in the view's plane (the camera
  // looks down z), bulk-loaded.
  std::vector<FaceBox> boxes;
  for (size_t p = 0; p + 3 < index.size(); p += 4) {
    Box2 box(Point2(points[index[p]][0], points[index[p]][1]), Point2(points[index[p]][0], points[index[p]][1]));
    for (int k = 1; k < 3; k++) bg::expand(box, Point2(points[index[p + k]][0], points[index[p + k]][1]));
    boxes.emplace_back(box, int32_t(p));
  }
  bgi::rtree<FaceBox, bgi::quadratic<16>> tree(boxes.begin(), boxes.end());
  const SbViewVolume volume = camera->getViewVolume(kViewport.getViewportAspectRatio());
  // The view volume's projection, as its projectToScreen makes it: a point
  // times the matrix, divided by w, from -1 .. 1 to 0 .. 1.
  const SbMatrix toScreen = volume.getMatrix();
  const float lx = x0 / 1000.0f, hx = x1 / 1000.0f, ly = y0 / 1000.0f, hy = y1 / 1000.0f;
  auto peer = [&] {
    return tvbench::millisecondsOf([&] {
      // The rectangle's corners on the plane z = 0, through the view volume.
      SbLine near, far;
      SbVec3f a, b;
      volume.projectPointToLine(SbVec2f(lx, ly), near);
      volume.projectPointToLine(SbVec2f(hx, hy), far);
      SbPlane(SbVec3f(0, 0, 1), 0).intersect(near, a);
      SbPlane(SbVec3f(0, 0, 1), 0).intersect(far, b);
      Box2 query(Point2(std::min(a[0], b[0]), std::min(a[1], b[1])), Point2(std::max(a[0], b[0]), std::max(a[1], b[1])));
      std::vector<int32_t> faces;
      faces.reserve(boxes.size());
      auto within = [&](const SbVec3f& p) {
        float x = p[0] * toScreen[0][0] + p[1] * toScreen[1][0] + p[2] * toScreen[2][0] + toScreen[3][0];
        float y = p[0] * toScreen[0][1] + p[1] * toScreen[1][1] + p[2] * toScreen[2][1] + toScreen[3][1];
        float w = p[0] * toScreen[0][3] + p[1] * toScreen[1][3] + p[2] * toScreen[2][3] + toScreen[3][3];
        x = (x / w + 1) / 2, y = (y / w + 1) / 2;
        return x >= lx && x <= hx && y >= ly && y <= hy;
      };
      for (auto f = tree.qbegin(bgi::within(query)); f != tree.qend(); ++f)
        if (within(points[index[f->second]]) && within(points[index[f->second + 1]]) &&
            within(points[index[f->second + 2]]))
          faces.push_back(f->second);
      peerFaces = int(faces.size());
    });
  };
  double startLoad = tvbench::loadAverageNow();
  *result = tvbench::takeTurns(ours, peer, 7);
  char label[64];
  snprintf(label, sizeof label, "%zu points", points.size());
  tvbench::printTurnsLine(label, *result, before, "ms");
  printf("  %zu triangles; faces selected: ours %d, peer %d%s; load average %.1f before, %.1f after\n",
         index.size() / 4, ourFaces, peerFaces, ourFaces == peerFaces ? " (equal)" : "  MISMATCH", startLoad,
         tvbench::loadAverageNow());
  fflush(stdout);
  root->unref();
  return ourFaces == peerFaces;
}

}  // namespace

int main() {
  initFacesBench();
  printf("box-select: the faces manipulator's rectangle beside an R-tree query of the triangles' boxes (index "
         "bulk-loaded untimed) with each found triangle's corners checked; taking turns, medians of 7\n");
  bool same = true;
  tvbench::TurnsResult results[3];
  const int sides[3] = {kSide, 1001, 1416};  // 1x, 2x and 4x the points
  for (int step = 0; step < 3; step++) same = measure(sides[step], step ? &results[step - 1] : nullptr, &results[step]) && same;
  return same ? 0 : 1;
}
