// The transformer manipulator that builds its dragger when used: until then
// it shows and is picked as a transformer manipulator's handles, and the
// pointer on its handles builds the dragger, which then takes the press.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SceneTestSetup.h"
#include "YqtLazyTransformerManip.h"

namespace {

const SbViewportRegion kViewport(200, 200);

// A camera, a light and an object of a transform and a box; the transform
// turned about a slanted axis when asked; the object's separator drawn
// into a render cache from the first time when asked.
struct Scene {
  // `height` is the camera's: 4 shows the object 200 pixels across.
  explicit Scene(bool turned, bool cached = false, float height = 4) {
    root = newOrthographicRoot();
    ((SoOrthographicCamera*)root->getChild(0))->height = height;
    root->addChild(new SoDirectionalLight);
    // The object two groups down, as objects are in the modeller's scene:
    // nearer the root, a dragger's surround scale measured for the pick
    // culling of its separators cannot copy the path it is given.
    SoSeparator* objects = new SoSeparator;
    root->addChild(objects);
    SoSeparator* group = new SoSeparator;
    objects->addChild(group);
    SoSeparator* object = new SoSeparator;
    if (cached) object->renderCaching = SoSeparator::ON;
    group->addChild(object);
    transform = new SoTransform;
    transform->translation.setValue(0.2f, 0.1f, 0);
    if (turned) transform->rotation.setValue(SbVec3f(1, 1, 0.5f), 0.4f);
    transform->scaleFactor.setValue(1, 1.2f, 0.9f);
    object->addChild(transform);
    SoCube* box = new SoCube;
    box->width = 1;
    box->height = 0.8f;
    box->depth = 0.6f;
    object->addChild(box);
  }
  ~Scene() { root->unref(); }
  SoPath* pathToTransform() {
    SoPath* path = new SoPath(root);
    path->append(2);
    path->append(0);
    path->append(0);
    path->append(0);
    return path;
  }
  // The last of `times` pictures drawn in one GL context.
  std::string picture(int times = 1) {
    SoOffscreenRenderer renderer(kViewport);
    for (int i = 0; i < times; i++)
      if (!renderer.render(root)) return "";
    return std::string((const char*)renderer.getBuffer(), 200 * 200 * 3);
  }
  SbBox3f box() {
    SoGetBoundingBoxAction action(kViewport);
    action.apply(root);
    return action.getBoundingBox();
  }
  SoTransform* current() {
    SoPath* path = pathToTransform();
    path->ref();
    SoTransform* tail = (SoTransform*)path->getTail();
    path->unref();
    return tail;
  }
  SoSeparator* root;
  SoTransform* transform;
};

SoTransformerManip* transformer(Scene& scene) {
  SoTransformerManip* manip = new SoTransformerManip;
  SoPath* path = scene.pathToTransform();
  path->ref();
  EXPECT_TRUE(manip->replaceNode(path));
  path->unref();
  return manip;
}

YqtLazyTransformerManip* lazy(Scene& scene) {
  YqtLazyTransformerManip* manip = new YqtLazyTransformerManip;
  SoPath* path = scene.pathToTransform();
  path->ref();
  EXPECT_TRUE(manip->replaceTransform(path));
  path->unref();
  return manip;
}

class LazyManipulator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initSceneClasses(); }
};

TEST_F(LazyManipulator, ShowsTheTransformersHandlesUntilUsed) {
  // The first handles drawn in a GL context are drawn while the object's
  // render cache is being made, when cached.
  // Seen close enough for the knobs' shapes to show.
  for (auto [turned, cached] : {std::pair{false, false}, {true, false}, {false, true}}) {
    Scene plain(turned, cached, 1), withTransformer(turned, cached, 1), withLazy(turned, cached, 1);
    // Its knobs sized for its matrix, as the lazy one's are.
    transformer(withTransformer)->unsquishKnobs();
    YqtLazyTransformerManip* manip = lazy(withLazy);
    EXPECT_EQ(withLazy.current(), manip);
    // Drawn twice, the second time from what the first made.
    std::string handles = withTransformer.picture(2);
    ASSERT_FALSE(handles.empty());
    EXPECT_NE(handles, plain.picture()) << "the handles show";
    // A transformer manipulator works its knobs' sizes out once, for the
    // matrix of its first traversal; the lazy one for the matrix of each:
    // they may differ by a fraction of a pixel at the knobs' edges.
    std::string lazyPicture = withLazy.picture(2);
    int differ = 0;
    for (size_t i = 0; i < handles.size(); i += 3) differ += lazyPicture.compare(i, 3, handles, i, 3) != 0;
    EXPECT_LE(differ, 20) << (turned ? "turned" : "straight") << (cached ? ", cached" : "");
    SbVec3f low, high, lowLazy, highLazy;
    withTransformer.box().getBounds(low, high);
    withLazy.box().getBounds(lowLazy, highLazy);
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_NEAR(low[axis], lowLazy[axis], 0.005f);
      EXPECT_NEAR(high[axis], highLazy[axis], 0.005f);
    }
    EXPECT_FALSE(manip->isAwake());
  }
}

// A sleeping manipulator keeps the knobs' sizing for its matrix between
// traversals: moved, turned or scaled after drawing, it draws and boxes its
// handles as one given those values from the start.
TEST_F(LazyManipulator, MovedTurnedOrScaledItFitsItsHandlesAgain) {
  const struct {
    const char* what;
    void (*change)(SoTransform*);
  } cases[] = {
      {"moved", [](SoTransform* t) { t->translation.setValue(-0.3f, 0.25f, 0.1f); }},
      {"turned", [](SoTransform* t) { t->rotation.setValue(SbVec3f(0.2f, 1, 0.3f), 0.7f); }},
      {"scaled", [](SoTransform* t) { t->scaleFactor.setValue(1.4f, 0.7f, 1); }},
  };
  for (const auto& c : cases) {
    Scene drawnFirst(false, false, 1), fresh(false, false, 1);
    YqtLazyTransformerManip* manip = lazy(drawnFirst);
    ASSERT_FALSE(drawnFirst.picture(2).empty());
    drawnFirst.box();
    c.change(manip);
    c.change(lazy(fresh));
    // The object's surround is measured at the first traversal: the two
    // may differ by a fraction of a pixel at the handles' edges.
    std::string mine = drawnFirst.picture(2), theirs = fresh.picture(2);
    ASSERT_EQ(mine.size(), theirs.size());
    int differ = 0;
    for (size_t i = 0; i < mine.size(); i += 3) differ += mine.compare(i, 3, theirs, i, 3) != 0;
    EXPECT_LE(differ, 20) << c.what;
    SbVec3f low, high, lowFresh, highFresh;
    drawnFirst.box().getBounds(low, high);
    fresh.box().getBounds(lowFresh, highFresh);
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_NEAR(low[axis], lowFresh[axis], 0.001f) << c.what;
      EXPECT_NEAR(high[axis], highFresh[axis], 0.001f) << c.what;
    }
  }
}

// The primitives (triangles, lines, points) GL makes of what is drawn
// between the two callbacks.
struct PrimitiveCount {
  GLuint query = 0;
  GLuint count = 0;
  static void begin(void* data, SoAction* action) {
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
    PrimitiveCount* self = (PrimitiveCount*)data;
    glGenQueries(1, &self->query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, self->query);
  }
  static void end(void* data, SoAction* action) {
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
    PrimitiveCount* self = (PrimitiveCount*)data;
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(self->query, GL_QUERY_RESULT, &self->count);
    glDeleteQueries(1, &self->query);
  }
};

// The primitives that drawing `root` gives GL, the second time it is drawn
// in a context.
int primitivesDrawn(SoNode* root) {
  SoOffscreenRenderer renderer(kViewport);
  if (!renderer.render(root)) return -1;
  PrimitiveCount counted;
  SoSeparator* watched = new SoSeparator;
  watched->ref();
  SoCallback* begin = new SoCallback;
  begin->setCallback(PrimitiveCount::begin, &counted);
  SoCallback* end = new SoCallback;
  end->setCallback(PrimitiveCount::end, &counted);
  watched->addChild(begin);
  watched->addChild(root);
  watched->addChild(end);
  bool drawn = renderer.render(watched);
  watched->unref();
  return drawn ? (int)counted.count : -1;
}

// The pixels where `picture` differs from `plain`.
std::vector<bool> footprint(const std::string& picture, const std::string& plain) {
  std::vector<bool> on(200 * 200);
  for (size_t i = 0; i < on.size(); i++) on[i] = picture.compare(i * 3, 3, plain, i * 3, 3) != 0;
  return on;
}

// How many pixels of `a` have none of `b` within `reach` pixels.
int beyond(const std::vector<bool>& a, const std::vector<bool>& b, int reach) {
  int count = 0;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 200; x++) {
      if (!a[y * 200 + x]) continue;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; dy++)
        for (int dx = -reach; dx <= reach && !near; dx++) {
          int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < 200 && ny < 200 && b[ny * 200 + nx];
        }
      count += !near;
    }
  return count;
}

// Handles whose knobs are too small on the screen for their shapes to show
// are drawn as lines and points, no polygons. Where the knobs show, the
// picture is the transformer's; below, it covers the pixels the
// transformer's handles cover, within a pixel.
TEST_F(LazyManipulator, SmallHandlesAreDrawnAtTheDetailTheScreenShows) {
  // The knobs are about 8.4 pixels across under a camera 1 high, 4.2 under 2.
  // The object's render cache is made with the handles in it at the first
  // picture, when cached.
  for (float height : {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 8.0f, 16.0f, 40.0f}) {
    for (auto [turned, cached] : {std::pair{false, false}, {true, false}, {false, true}}) {
      const bool partsShow = height <= 2;
      std::string at = "camera height " + std::to_string(height) + (turned ? ", turned" : "") +
                       (cached ? ", cached" : "");
      Scene plain(turned, cached, height), withTransformer(turned, cached, height), withLazy(turned, cached, height);
      transformer(withTransformer)->unsquishKnobs();
      lazy(withLazy);
      std::string full = withTransformer.picture(2), mine = withLazy.picture(2), none = plain.picture();
      ASSERT_FALSE(full.empty());
      int handlePrimitives = primitivesDrawn(withLazy.root) - primitivesDrawn(plain.root);
      if (partsShow) {
        EXPECT_TRUE(mine == full) << at;
        EXPECT_GT(handlePrimitives, 500) << at;
        continue;
      }
      // Their lines and a point a knob.
      if (!cached) EXPECT_LT(handlePrimitives, 100) << at;
      std::vector<bool> fullOn = footprint(full, none), mineOn = footprint(mine, none);
      EXPECT_LE(beyond(mineOn, fullOn, 1), 2) << at;
      EXPECT_LE(beyond(fullOn, mineOn, 1), 2) << at;
      EXPECT_GT(std::count(mineOn.begin(), mineOn.end(), true), 30) << at;
    }
  }
}

// Whether the pick at a pixel meets the handles of `manip`.
bool onHandles(Scene& scene, SoNode* manip, SbVec2s at) {
  SoRayPickAction pick(kViewport);
  pick.setPoint(at);
  pick.apply(scene.root);
  const SoPickedPoint* hit = pick.getPickedPoint();
  return hit && hit->getPath()->containsNode(manip);
}

// Picks over the whole view meet the lazy manipulator's handles where they
// meet a transformer manipulator's, also once it has moved (a pick tests the
// box of the handles first, kept while its matrix stays).
TEST_F(LazyManipulator, PicksMeetItsHandlesWhereTheyMeetATransformers) {
  for (bool turned : {false, true}) {
    Scene withTransformer(turned), withLazy(turned);
    SoTransformerManip* full = transformer(withTransformer);
    full->unsquishKnobs();
    YqtLazyTransformerManip* manip = lazy(withLazy);
    for (float moved : {0.0f, 0.3f}) {
      if (moved != 0) {
        full->translation = full->translation.getValue() + SbVec3f(moved, 0, 0);
        manip->translation = manip->translation.getValue() + SbVec3f(moved, 0, 0);
      }
      int differ = 0, hits = 0;
      for (short x = 2; x < 200; x += 4)
        for (short y = 2; y < 200; y += 4) {
          bool lazyHit = onHandles(withLazy, manip, SbVec2s(x, y));
          hits += lazyHit;
          differ += lazyHit != onHandles(withTransformer, full, SbVec2s(x, y));
        }
      EXPECT_GT(hits, 100) << (turned ? "turned" : "straight") << ", moved " << moved;
      // The knobs' sizes may differ by a fraction of a pixel at their edges.
      EXPECT_LE(differ, 6) << (turned ? "turned" : "straight") << ", moved " << moved;
    }
    EXPECT_FALSE(manip->isAwake());
  }
}

SoMouseButtonEvent* button(SoButtonEvent::State state) {
  SoMouseButtonEvent* event = new SoMouseButtonEvent;
  event->setButton(SoMouseButtonEvent::BUTTON1);
  event->setState(state);
  return event;
}

TEST_F(LazyManipulator, ThePointerOnItsHandlesBuildsTheDraggerWhichTakesThePress) {
  for (bool moveFirst : {true, false}) {
    Scene scene(false);
    YqtLazyTransformerManip* manip = lazy(scene);
    manip->ref();
    int woken = 0;
    manip->setWakeCallback([](void* data, YqtLazyTransformerManip* m) {
      EXPECT_TRUE(m->isAwake());
      ++*(int*)data;
    }, &woken);
    // The middle of the front face, a translator: (0.2, 0.1) is pixel (110, 105).
    SbVec2s at(110, 105);
    ASSERT_TRUE(onHandles(scene, manip, at));
    SoHandleEventAction action(kViewport);
    // Elsewhere the pointer leaves it as it is.
    sendEvent(action, scene.root, new SoLocation2Event, SbVec2s(2, 2));
    EXPECT_FALSE(manip->isAwake());
    if (moveFirst) {
      sendEvent(action, scene.root, new SoLocation2Event, at);
      EXPECT_TRUE(manip->isAwake()) << "the pointer came onto the handles";
    }
    sendEvent(action, scene.root, button(SoButtonEvent::DOWN), at);
    EXPECT_TRUE(manip->isAwake());
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(action.getGrabber(), manip->getDragger()) << "the dragger takes the press";
    sendEvent(action, scene.root, button(SoButtonEvent::UP), at);
    EXPECT_EQ(action.getGrabber(), nullptr);
    manip->unref();
  }
}

}  // namespace
