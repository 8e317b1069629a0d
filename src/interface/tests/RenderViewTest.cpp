// Test Render sees what the main view shows: the scene it hands to the ray
// tracer holds the view's camera, and the traced picture covers the same
// part of the image as the view's own picture, from a perspective, an
// orthographic and a saved viewpoint, lit, and fogged alike.
#include "SceneDialogsRun.h"  // gtest before the X headers

#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "YqcCameraControl.h"
#include "YqcCommands.h"
#include "YqiTitleBar.h"
#include "YqkCameraControl.h"
#include "YqlEnvironment.h"
#include "YqlLight.h"
#include "YqlRenderOptions.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"

using namespace scenedialogs;

namespace {

const char kEngine[] = "/usr/share/inventor/data/models/engine.iv";

YqlRenderOptions* renderOptions() {
  return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
}

// An RGB picture, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int sum(int x, int y) const {
    const unsigned char* p = &rgb[3 * ((size_t)y * width + x)];
    return p[0] + p[1] + p[2];
  }
};

// What of a picture differs from its background (the corner's colour).
struct Coverage {
  double fraction = 0;                       // of all pixels
  double left = 1, right = 0, top = 1, bottom = 0;  // bounding box, in parts of the size
  double centreX = 0, centreY = 0;
};

Coverage coverage(const Picture& p) {
  Coverage c;
  int background = p.sum(0, 0);
  long count = 0;
  double sx = 0, sy = 0;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      if (std::abs(p.sum(x, y) - background) <= 24) continue;
      count++;
      double fx = (x + 0.5) / p.width, fy = (y + 0.5) / p.height;
      sx += fx;
      sy += fy;
      c.left = std::min(c.left, fx);
      c.right = std::max(c.right, fx);
      c.top = std::min(c.top, fy);
      c.bottom = std::max(c.bottom, fy);
    }
  c.fraction = (double)count / ((double)p.width * p.height);
  if (count) {
    c.centreX = sx / count;
    c.centreY = sy / count;
  }
  return c;
}

Picture viewPicture() {
  SoXtViewer* viewer = YQM_MAIN.mainWindow->getViewer()->getToolkitViewer();
  viewer->render();
  settle(100);
  Widget area = viewer->getNormalWidget();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  Picture p;
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return p;
  p.width = w;
  p.height = h;
  p.rgb.resize((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      unsigned long pixel = XGetPixel(image, x, y);
      unsigned char* q = &p.rgb[3 * ((size_t)y * w + x)];
      q[0] = (pixel >> 16) & 0xff;
      q[1] = (pixel >> 8) & 0xff;
      q[2] = pixel & 0xff;
    }
  XDestroyImage(image);
  return p;
}

Picture utahPicture(const std::string& file) {
  tvtest::ProgramRun decode;
  decode.program = "rletopnm";
  decode.args = {file};
  std::istringstream in(tvtest::run(decode).out);
  std::string magic;
  Picture p;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (magic != "P6" || (long)data.size() < (long)p.width * p.height * 3) return Picture();
  p.rgb.assign(data.begin(), data.begin() + (long)p.width * p.height * 3);
  return p;
}

// The three numbers after `word` at the start of a line of the scene.
bool numbersOf(const std::string& scene, const std::string& word, SbVec3f& v) {
  std::istringstream in(scene);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(word + " ", 0) == 0) {
      std::istringstream numbers(line.substr(word.size()));
      numbers >> v[0] >> v[1] >> v[2];
      return !numbers.fail();
    }
  return false;
}

class RenderView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    // Nothing covers the view: the project dialog of the start goes.
    YqmXt::closeWindows({});
    settle(100);
    // The render program only waits: the test traces the scene it was given.
    std::string folder = root + "/subsystems/render/rayshade";
    ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
    std::ofstream(folder + "/rayshade.yq") << "#!/bin/sh\nsleep 5\n";
    chmod((folder + "/rayshade.yq").c_str(), 0755);
  }
};

TEST_F(RenderView, TheTestRenderShowsWhatTheViewShows) {
  confirmAnswer = 0;  // the engine becomes the modeller's objects
  ASSERT_TRUE(YQM_MAIN.projectMgr->loadFile(kEngine));
  settle(100);
  YQM_MAIN.mainWindow->getViewer()->getGrid()->set(0);  // the render has none
  YQM_MAIN.projectMgr->deselectAll();
  // Seen from above, front and right, where the ray tracer's default light
  // comes from, and moved so that the engine lies left of the middle: a
  // picture from behind would put it on the right.
  SoXtViewer* viewer = YQM_MAIN.mainWindow->getViewer()->getToolkitViewer();
  SoCamera* camera = viewer->getCamera();
  ASSERT_TRUE(camera && camera->isOfType(SoPerspectiveCamera::getClassTypeId()));
  camera->orientation = SbRotation(SbVec3f(0, 0, -1), SbVec3f(-1, -1, -1));
  viewer->viewAll();
  SbVec3f right;
  camera->orientation.getValue().multVec(SbVec3f(1, 0, 0), right);
  camera->position = camera->position.getValue() + right * (0.25f * camera->focalDistance.getValue());
  settle(100);
  Picture view = viewPicture();
  ASSERT_GT(view.width, 100);
  renderOptions()->setWidth(view.width);
  renderOptions()->setHeight(view.height);

  renderOptions()->processList.marker = scratch->path();
  messages.clear();
  push(YqcTestRender);
  EXPECT_TRUE(messages.empty()) << messages.front();
  std::string work = renderOptions()->lastWorkFolder;
  std::string scene = tvtest::readFile(work + "/Rayshade.ray");
  ASSERT_FALSE(scene.empty());

  // The view's camera, as the ray tracer reads it.
  SbVec3f eye, look, up, direction;
  ASSERT_TRUE(numbersOf(scene, "eyep", eye)) << scene.substr(0, 400);
  ASSERT_TRUE(numbersOf(scene, "lookp", look));
  ASSERT_TRUE(numbersOf(scene, "up", up));
  EXPECT_LT((eye - camera->position.getValue()).length(), 1e-3f * camera->focalDistance.getValue());
  camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
  SbVec3f seen = look - eye;
  seen.normalize();
  EXPECT_GT(seen.dot(direction), 0.9999f);
  SbVec3f viewUp;
  camera->orientation.getValue().multVec(SbVec3f(0, 1, 0), viewUp);
  EXPECT_GT(up.dot(viewUp), 0.9999f);
  EXPECT_NE(scene.find("\nfov "), std::string::npos);
  EXPECT_NE(scene.find("directional"), std::string::npos) << "the default light is kept";

  tvtest::ProgramRun trace;
  trace.program = tvtest::stagePath("subsystems/render/rayshade/rayshade");
  trace.args = {"Rayshade.ray", "-O", "traced.rle"};
  trace.cwd = work;
  trace.env["DISPLAY"] = std::nullopt;
  trace.timeoutSeconds = 240;
  tvtest::ProgramResult traced = tvtest::run(trace);
  ASSERT_EQ(traced.status, 0) << traced.err;
  Picture picture = utahPicture(work + "/traced.rle");
  ASSERT_GT(picture.width, 0);
  EXPECT_NEAR((double)picture.width / picture.height, (double)view.width / view.height, 0.02);

  // Within 3 % of the size for the box, 2 % for the centre and 10 % for the
  // area (the view has a head light, the render the default light; measured:
  // 0.120 of the picture against the view's 0.122, edges within 0.5 %).
  Coverage shown = coverage(view), rendered = coverage(picture);
  ASSERT_GT(shown.fraction, 0.05) << "the view shows the engine";
  EXPECT_GT(rendered.fraction, 0.05) << "the render is not blank";
  EXPECT_NEAR(rendered.fraction / shown.fraction, 1.0, 0.10);
  EXPECT_NEAR(rendered.left, shown.left, 0.03);
  EXPECT_NEAR(rendered.right, shown.right, 0.03);
  EXPECT_NEAR(rendered.top, shown.top, 0.03);
  EXPECT_NEAR(rendered.bottom, shown.bottom, 0.03);
  EXPECT_LT(shown.centreX, 0.45);
  EXPECT_NEAR(rendered.centreX, shown.centreX, 0.02) << "not seen from behind";
  EXPECT_NEAR(rendered.centreY, shown.centreY, 0.02);
}


// A cube of six faces of four corners each with the all-zero normals of a
// model file written without normals.
std::string zeroNormalCube() {
  const char* faces[6][4] = {{"-1 -1 -1", "-1 1 -1", "1 1 -1", "1 -1 -1"},
                             {"-1 -1 1", "1 -1 1", "1 1 1", "-1 1 1"},
                             {"-1 -1 -1", "1 -1 -1", "1 -1 1", "-1 -1 1"},
                             {"1 -1 -1", "1 1 -1", "1 1 1", "1 -1 1"},
                             {"1 1 -1", "-1 1 -1", "-1 1 1", "1 1 1"},
                             {"-1 1 -1", "-1 -1 -1", "-1 -1 1", "-1 1 1"}};
  std::string points, zeros;
  for (auto& face : faces)
    for (const char* corner : face) {
      points += std::string(corner) + ",";
      zeros += "0 0 0,";
    }
  return "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [" + points +
         "] } Normal { vector [" + zeros +
         "] } NormalBinding { value PER_VERTEX } Material { diffuseColor 0.8 0.8 0.8 } "
         "FaceSet { numVertices [4,4,4,4,4,4] } }\n";
}

// A picture in a coarse grid of cells: how much of each cell the objects
// cover, and their mean brightness there.
struct Cells {
  static const int COLUMNS = 16, ROWS = 12;
  double covered[ROWS][COLUMNS] = {};
  double brightness[ROWS][COLUMNS] = {};
};

Cells cells(const Picture& p) {
  Cells c;
  int background = p.sum(0, 0);
  long count[Cells::ROWS][Cells::COLUMNS] = {}, object[Cells::ROWS][Cells::COLUMNS] = {};
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      int row = y * Cells::ROWS / p.height, column = x * Cells::COLUMNS / p.width;
      count[row][column]++;
      if (std::abs(p.sum(x, y) - background) <= 24) continue;
      object[row][column]++;
      c.brightness[row][column] += p.sum(x, y) / 3.0;
    }
  for (int r = 0; r < Cells::ROWS; r++)
    for (int k = 0; k < Cells::COLUMNS; k++) {
      c.covered[r][k] = count[r][k] ? (double)object[r][k] / count[r][k] : 0;
      if (object[r][k]) c.brightness[r][k] /= object[r][k];
    }
  return c;
}

// The cells where one picture shows the objects and the other does not
// (cells mostly covered against mostly empty; the edges may differ).
int cellsDiffering(const Cells& a, const Cells& b) {
  int differing = 0;
  for (int r = 0; r < Cells::ROWS; r++)
    for (int k = 0; k < Cells::COLUMNS; k++)
      if ((a.covered[r][k] > 0.7 && b.covered[r][k] < 0.3) ||
          (a.covered[r][k] < 0.3 && b.covered[r][k] > 0.7))
        differing++;
  return differing;
}

// The brightness of the objects in the cells both pictures cover fully.
std::vector<double> sharedBrightness(const Cells& shown, const Cells& rendered) {
  std::vector<double> values;
  for (int r = 0; r < Cells::ROWS; r++)
    for (int k = 0; k < Cells::COLUMNS; k++)
      if (shown.covered[r][k] > 0.95 && rendered.covered[r][k] > 0.95)
        values.push_back(rendered.brightness[r][k]);
  return values;
}

class RenderedPictures : public RenderView {
 protected:
  virtual std::string sceneText() { return zeroNormalCube(); }

  void SetUp() override {
    messages.clear();
    std::string file = scratch->file("cube.iv");
    tvtest::writeFile(file, sceneText());
    confirmAnswer = 0;
    ASSERT_TRUE(YQM_MAIN.projectMgr->loadFile(file.c_str()));
    settle(100);
    messages.clear();
    // One light for the view and the render: each face in a shade of its own.
    YQM_MAIN.mainWindow->getViewer()->setHeadlight(0);
    YqlLight* lights = YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT);
    ASSERT_NE(lights->create(YqlLight::DIRECTIONAL, ""), nullptr);
    SoNode* light = lights->getLightEntry(lights->getNumLights() - 1)->light;
    ASSERT_TRUE(light->isOfType(SoDirectionalLight::getClassTypeId()));
    ((SoDirectionalLight*)light)->direction = SbVec3f(-0.4f, -0.7f, -1.0f);
    settle(100);
    YQM_MAIN.mainWindow->getViewer()->getGrid()->set(0);
    YQM_MAIN.projectMgr->deselectAll();
  }
  void TearDown() override { YQM_MAIN.mainWindow->getViewer()->setViewer(YqxViewer::EXAMINER); }

  static SoXtViewer* viewer() { return YQM_MAIN.mainWindow->getViewer()->getToolkitViewer(); }

  // The cube seen from front, right and above, where the ray tracer's
  // default light comes from.
  static void lookAtTheCorner() {
    SoCamera* camera = viewer()->getCamera();
    camera->orientation = SbRotation(SbVec3f(0, 0, -1), SbVec3f(-1, -1.2f, -1.4f));
    viewer()->viewAll();
    settle(100);
  }

  // Test Render traced by the staged ray tracer, at the view's size.
  Picture testRender(const Picture& view) {
    renderOptions()->setWidth(view.width);
    renderOptions()->setHeight(view.height);
    renderOptions()->processList.marker = scratch->path();
    push(YqcTestRender);
    EXPECT_TRUE(messages.empty()) << messages.front();
    std::string work = renderOptions()->lastWorkFolder;
    tvtest::ProgramRun trace;
    trace.program = tvtest::stagePath("subsystems/render/rayshade/rayshade");
    trace.args = {"Rayshade.ray", "-O", "traced.rle"};
    trace.cwd = work;
    trace.env["DISPLAY"] = std::nullopt;
    trace.env["PATH"] = "/usr/bin:/bin";
    trace.env["HOME"] = scratch->path();
    trace.env["TMPDIR"] = scratch->path();
    trace.timeoutSeconds = 240;
    tvtest::ProgramResult traced = tvtest::run(trace);
    EXPECT_EQ(traced.status, 0) << traced.err;
    return utahPicture(work + "/traced.rle");
  }

  // The render covers the cells the view covers, and its faces are lit:
  // they differ in brightness and the brightest is well above the ambient.
  void expectTheSamePicture(const Picture& view, const Picture& render, bool facesDiffer) {
    ASSERT_GT(render.width, 0);
    Cells shown = cells(view), rendered = cells(render);
    EXPECT_LE(cellsDiffering(shown, rendered), 6) << "another part of the picture";
    std::vector<double> lit = sharedBrightness(shown, rendered);
    ASSERT_GE(lit.size(), 3u) << "the render and the view share no object cells";
    double low = *std::min_element(lit.begin(), lit.end());
    double high = *std::max_element(lit.begin(), lit.end());
    EXPECT_GT(high, 110) << "the objects are unlit";
    if (facesDiffer) EXPECT_GT(high - low, 20) << "one flat shade: the faces are not shaded";
  }
};

TEST_F(RenderedPictures, APerspectiveViewRendersShaded) {
  lookAtTheCorner();
  Picture view = viewPicture();
  expectTheSamePicture(view, testRender(view), true);
}

TEST_F(RenderedPictures, AnOrthographicViewRendersAsShown) {
  lookAtTheCorner();
  YQM_MAIN.mainWindow->getViewer()->setViewer(YqxViewer::FRONT);
  settle(100);
  ASSERT_TRUE(viewer()->getCamera()->isOfType(SoOrthographicCamera::getClassTypeId()));
  Picture view = viewPicture();
  expectTheSamePicture(view, testRender(view), false);
}

TEST_F(RenderedPictures, ASavedViewpointRendersAsShown) {
  lookAtTheCorner();
  YqkCameraControl* viewpoints =
      YqmToolMgr::toolOf<YqkCameraControl>(YqmToolMgr::CAMERA_CONTROL);
  viewpoints->create("corner");
  // Another view, then back to the viewpoint.
  viewer()->getCamera()->orientation = SbRotation(SbVec3f(0, 0, 1), 0.0f);
  viewer()->viewAll();
  settle(100);
  ASSERT_TRUE(viewpoints->select("corner"));
  settle(100);
  Picture view = viewPicture();
  expectTheSamePicture(view, testRender(view), true);
}

// Fog makes the render as much darker as it makes the view: the share of
// the clear picture's brightness that the fog leaves agrees.
TEST_F(RenderedPictures, FogIsAsDenseInTheRenderAsInTheView) {
  lookAtTheCorner();
  YqlEnvironment* environment =
      YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
  Picture clearView = viewPicture();
  Picture clearRender = testRender(clearView);
  float distance = viewer()->getCamera()->focalDistance.getValue();
  environment->setType(YqlEnvironment::FOG);
  environment->setColor(SbColor(0, 0, 0));
  environment->setVisibility(4.0f * distance);
  Picture foggyView = viewPicture();
  Picture foggyRender = testRender(foggyView);
  environment->setType(YqlEnvironment::NONE);

  auto remaining = [](const Picture& clear, const Picture& foggy) {
    Cells before = cells(clear), after = cells(foggy);
    double sumBefore = 0, sumAfter = 0;
    for (int r = 0; r < Cells::ROWS; r++)
      for (int k = 0; k < Cells::COLUMNS; k++)
        if (before.covered[r][k] > 0.95) {
          sumBefore += before.brightness[r][k];
          sumAfter += foggy.width ? after.brightness[r][k] : 0;
        }
    return sumBefore > 0 ? sumAfter / sumBefore : 0;
  };
  double view = remaining(clearView, foggyView), render = remaining(clearRender, foggyRender);
  ASSERT_GT(view, 0.1);
  ASSERT_LT(view, 0.8) << "the view shows the fog";
  EXPECT_NEAR(render, view, 0.12) << "the view keeps " << view << " of its light, the render " << render;
}

// Three cubes side by side, each farther back than the one before, in
// grey fog of the visibility 50: fog is measured from the camera, so the
// near cube shows clearly and the far one fades, in the render as in the
// view, from an orthographic view and from a perspective one.
class FogInDepth : public RenderedPictures {
 protected:
  static constexpr float kDepth = 8;  // between the cubes
  static constexpr double kFogGrey = 127.5;

  std::string sceneText() override {
    std::string cubes;
    for (int i = 0; i < 3; i++)
      cubes += "Separator { Translation { translation " + std::to_string((i - 1) * 6) + " 0 " +
               std::to_string(-kDepth * i) + " } Cube { width 4 height 4 depth 4 } } ";
    return "#Inventor V2.1 ascii\nSeparator { Material { diffuseColor 0.9 0.9 0.9 } " + cubes +
           "}\n";
  }
  void TearDown() override {
    environment()->setType(YqlEnvironment::NONE);
    RenderedPictures::TearDown();
  }
  static YqlEnvironment* environment() {
    return YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
  }
  static void setFog(bool on) {
    environment()->setType(on ? YqlEnvironment::FOG : YqlEnvironment::NONE);
    if (!on) return;
    environment()->setColor(SbColor(0.5f, 0.5f, 0.5f));
    environment()->setVisibility(50);
  }

  // Seen from in front of the near cube, along the row.
  static void lookAlongTheRow() {
    SoCamera* camera = viewer()->getCamera();
    ASSERT_TRUE(camera->isOfType(SoPerspectiveCamera::getClassTypeId()));
    camera->orientation = SbRotation(SbVec3f(0, 1, 0), 0.1f);
    camera->position = SbVec3f(1.5f, 0, 14);
    ((SoPerspectiveCamera*)camera)->heightAngle = (float)M_PI / 4;
    settle(100);
  }

  // The mean brightness around the middle of each cube's front face, where
  // the view's camera shows it now.
  static std::vector<double> frontFaces(const Picture& p) {
    SoCamera* camera = viewer()->getCamera();
    SbViewVolume volume = camera->getViewVolume((float)p.width / p.height);
    std::vector<double> result;
    for (int i = 0; i < 3; i++) {
      SbVec3f screen;
      volume.projectToScreen(SbVec3f((i - 1) * 6.0f, 0, 2 - kDepth * i), screen);
      int cx = (int)(screen[0] * p.width), cy = (int)((1 - screen[1]) * p.height);
      int r = std::max(2, p.height / 80);
      double sum = 0;
      int n = 0;
      for (int y = cy - r; y <= cy + r; y++)
        for (int x = cx - r; x <= cx + r; x++)
          if (x >= 0 && y >= 0 && x < p.width && y < p.height) {
            sum += p.sum(x, y) / 3.0;
            n++;
          }
      result.push_back(n ? sum / n : -1);
    }
    return result;
  }

  // The share of each face's clear light that the fog lets through.
  static std::vector<double> seenThroughFog(const Picture& clear, const Picture& foggy) {
    std::vector<double> before = frontFaces(clear), after = frontFaces(foggy), result;
    for (int i = 0; i < 3; i++)
      result.push_back((after[i] - kFogGrey) / (before[i] - kFogGrey));
    return result;
  }

  // The fog in the view and in its render, clear and fogged: the view shows
  // the near cube clearer than the far one, and the render agrees face by
  // face.
  void expectTheFogOfTheView() {
    setFog(false);
    Picture clearView = viewPicture();
    Picture clearRender = testRender(clearView);
    setFog(true);
    Picture foggyView = viewPicture();
    Picture foggyRender = testRender(foggyView);
    ASSERT_GT(foggyRender.width, 0);
    std::vector<double> view = seenThroughFog(clearView, foggyView);
    std::vector<double> render = seenThroughFog(clearRender, foggyRender);
    ASSERT_GT(view[0], view[2] + 0.15) << "the view shows the fog deepen";
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(render[i], view[i], 0.12)
          << "cube " << i << ": the view lets " << view[i] << " through, the render "
          << render[i];
  }
};

TEST_F(FogInDepth, AnOrthographicViewRendersItsFog) {
  YQM_MAIN.mainWindow->getViewer()->setViewer(YqxViewer::FRONT);
  viewer()->viewAll();
  settle(100);
  ASSERT_TRUE(viewer()->getCamera()->isOfType(SoOrthographicCamera::getClassTypeId()));
  expectTheFogOfTheView();
}

TEST_F(FogInDepth, APerspectiveViewRendersItsFog) {
  lookAlongTheRow();
  expectTheFogOfTheView();
}

// In the Viewpoints window: a saved perspective viewpoint, chosen and "Set
// to View" pressed while the view is Front, then chosen again: the view
// shows the viewpoint as saved, and its render shows that picture, fog and
// all.
TEST_F(FogInDepth, AViewpointSetFromTheFrontViewKeepsItsPictureAndItsRender) {
  YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
  setFog(true);
  lookAlongTheRow();
  Picture saved = viewPicture();  // before the window covers the view
  XtCallCallbacks(yqiTitleCameraControl, XmNactivateCallback, nullptr);
  settle();
  ASSERT_NE(YqcCameraControlGetDialog(), nullptr);
  push(YqcCameraVantageCreate);
  XmTextFieldSetString(yqiCameraNameField, (char*)"row");
  push(YqcCameraVantageNameOk);
  for (bool setFirst : {false, true}) {
    view->setViewer(YqxViewer::FRONT);
    settle(100);
    messages.clear();
    if (setFirst) {
      push(YqcCameraVantageSet);
      EXPECT_EQ(messages,
                (std::vector<std::string>{"Cannot create camera viewpoint for a Plane Viewer"}));
      messages.clear();
    }
    choose(yqiCameraList, "row");
    settle(100);
  }
  push(YqcCancelCameraControl);
  Picture shown = viewPicture();
  ASSERT_TRUE(viewer()->getCamera()->isOfType(SoPerspectiveCamera::getClassTypeId()));
  EXPECT_EQ(cellsDiffering(cells(saved), cells(shown)), 0) << "not the saved picture";
  std::vector<double> before = frontFaces(saved), after = frontFaces(shown);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(after[i], before[i], 3) << "cube " << i;

  Picture render = testRender(shown);
  ASSERT_GT(render.width, 0);
  EXPECT_LE(cellsDiffering(cells(shown), cells(render)), 6) << "another part of the picture";
  std::vector<double> fogged = frontFaces(render);
  EXPECT_GT(std::abs(fogged[0] - kFogGrey), std::abs(fogged[2] - kFogGrey) + 10)
      << "the render's near cube is no clearer than its far one";
}

}  // namespace
