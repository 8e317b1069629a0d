// Lights and fog made in the running modeller reach the ray tracer: the
// test render's scene, rayshade.yq on the saved project, its image, and
// fog in the view.
#include "SceneDialogsRun.h"  // gtest before the X headers

#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoLinearProfile.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoTransform.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "YqcCommands.h"
#include "YqcLights.h"
#include "YqiTitleBar.h"
#include "YqlEnvironment.h"
#include "YqlLight.h"
#include "YqlRenderOptions.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnTarvoKit.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"

using namespace scenedialogs;

namespace {

YqlLight* lights() { return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT); }
YqlRenderOptions* renderOptions() {
  return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
}
YqlEnvironment* environment() {
  return YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
}

// The point light lines of a Rayshade scene, as their six numbers.
std::vector<std::vector<float>> pointLights(const std::string& scene) {
  std::vector<std::vector<float>> result;
  std::istringstream in(scene);
  std::string line;
  while (std::getline(in, line)) {
    // Both tests are needed: the ambient line also starts with "light ", and only the word " point
    // " tells the two kinds apart. Other lines of the scene are passed over, so a scene without
    // point lights gives an empty vector.
    if (line.rfind("light ", 0) != 0 || line.find(" point ") == std::string::npos) continue;
    // Skips the six characters of "light ", so reading starts at the first number. "light 1 1 1
    // point -3 0 1.5" becomes {1, 1, 1, -3, 0, 1.5}: the word between is read into a string and
    // dropped, and the position sits at indices 3 to 5.
    std::istringstream words(line.substr(6));
    std::vector<float> v(6);
    std::string point;
    words >> v[0] >> v[1] >> v[2] >> point >> v[3] >> v[4] >> v[5];
    result.push_back(v);
  }
  return result;
}

tvtest::ProgramResult rayshade(const std::vector<std::string>& args) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("subsystems/render/rayshade/rayshade.yq");
  request.args = args;
  request.env["VADADEVIZ"] = tvtest::stageDir();
  request.env["PATH"] = tvtest::stagePath("bin") + ":" + tvtest::stagePath("sbin") + ":/usr/bin:/bin";
  request.env["DISPLAY"] = std::nullopt;
  request.env["LOGNAME"] = "tv-lit-render-test";
  request.timeoutSeconds = 120;
  return tvtest::run(request);
}

// The mean brightness of the image's left and right thirds.
bool thirds(const std::string& gif, double& left, double& right) {
  tvtest::ProgramRun decode;
  decode.program = "giftopnm";
  decode.args = {gif};
  std::istringstream in(tvtest::run(decode).out);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  // Takes the single whitespace byte that ends the PNM header. Left in the stream, it would become
  // the first sample and shift every colour channel by one.
  in.get();
  // P6 is the binary RGB form, three bytes a pixel, which the indexing below relies on. Below
  // three columns, width / 3 is 0 and the left third would be empty.
  if (magic != "P6" || width < 3) return false;
  // Stream buffer iterators copy raw bytes; formatted reading would skip samples that happen to
  // equal whitespace characters.
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if ((int)data.size() < width * height * 3) return false;
  double sums[2] = {0, 0};
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // For a width of 100, columns 0 to 32 count as left, 66 to 99 as right, and the middle gets
      // -1 and is skipped.
      int part = x < width / 3 ? 0 : x >= 2 * width / 3 ? 1 : -1;
      if (part < 0) continue;
      // The cast matters where char is signed: a sample of 200 would otherwise be added as -56.
      for (int c = 0; c < 3; c++) sums[part] += (unsigned char)data[3 * (y * width + x) + c];
    }
  // The results are plain sums of samples, not divided by the pixel count. They grow with the
  // image size, so compare them with each other or with zero, not with a fixed brightness.
  left = sums[0];
  right = sums[1];
  return true;
}

// The main view's pixels as drawn now.
std::string viewPixels() {
  SoXtViewer* viewer = YQM_MAIN.mainWindow->getViewer()->getToolkitViewer();
  // Draws at once instead of waiting for a scheduled redraw, so the pixels fetched below include
  // scene changes made just before the call.
  viewer->render();
  settle(100);
  Widget area = viewer->getNormalWidget();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return "";
  // The length is given explicitly because pixel data contains zero bytes. Row padding is copied
  // too, so the string serves only to compare two captures of the same window.
  std::string bytes(image->data, image->bytes_per_line * image->height);
  XDestroyImage(image);
  return bytes;
}

// The program is started once for the suite and only the messages are cleared between tests.
// Objects, lights, the headlight setting and files in the scratch folder carry over from one test
// to the next.
class LitRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    // The render program of the test render only waits: the test reads
    // the scene it was given.
    std::string folder = root + "/subsystems/render/rayshade";
    ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
    std::ofstream(folder + "/rayshade.yq") << "#!/bin/sh\nsleep 5\n";
    // The temporary stream above is closed at the end of its statement, so the script is complete
    // before it is made executable.
    chmod((folder + "/rayshade.yq").c_str(), 0755);
    mkdir(scratch->file("images").c_str(), 0755);
  }
  void SetUp() override { messages.clear(); }
};

TEST_F(LitRender, ALightMadeInTheWindowLightsTheRenderedScene) {
  // A wall facing the view, lit only by the light made below.
  YqnTarvoKit* wall = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  SoCube* cube = new SoCube;
  // The cube is centred on the origin, so the wall spans x from -4 to 4 and its front face lies at
  // z = 0.1. The light placed later at (-3, 0, 1.5) is in front of it, 1 unit from the left edge
  // and 7 from the right.
  cube->width = 8;
  cube->height = 4;
  cube->depth = 0.2f;
  wall->setPart("shape", cube);
  YQM_MAIN.projectMgr->addObj(wall, "wall", nullptr);
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.mainWindow->getViewer()->viewAll(1.1f, YqxViewer::CURRENT);
  settle(100);

  YqcTransform(nullptr, nullptr, nullptr);
  XtCallCallbacks(yqiLightsMenu, XmNactivateCallback, nullptr);
  settle();
  choose(yqiLightList, "HeadLight");
  // With the headlight off, the point light must be the only one in the written scene; the count
  // of one below depends on this.
  click(yqiLightOnOff, false);
  EXPECT_FALSE(YQM_MAIN.mainWindow->getViewer()->isHeadlight());
  click(yqiPointLight);
  push(YqcLightAccept);
  ASSERT_STREQ(lights()->getName(), "PointLight001");
  // Placed through the Transform window, which now moves the light.
  YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  EXPECT_EQ(transform->getTargetKind(), YqmTransform::LIGHT);
  EXPECT_EQ(transform->getType(), YqmTransform::TRANSLATE);
  transform->setValue(0, -3);
  transform->setValue(1, 0);
  transform->setValue(2, 1.5f);
  YqlLight::Data* light = lights()->getLightEntry(0);
  SbVec3f world;
  ASSERT_TRUE(lights()->getLightPosition(world));
  EXPECT_TRUE((world - SbVec3f(-3, 0, 1.5f)).length() < 1e-4f);
  EXPECT_NE(light->inner->scaleFactor.getValue()[0], 1.0f) << "the icon is scaled to the view";

  // Test Render: the scene it hands on holds the light where the view has it.
  renderOptions()->processList.marker = scratch->path();
  push(YqcTestRender);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages.empty()) << messages.front();
  std::string written = tvtest::readFile(renderOptions()->lastWorkFolder + "/Rayshade.ray");
  ASSERT_FALSE(written.empty());
  auto found = pointLights(written);
  ASSERT_EQ(found.size(), 1u) << written;
  EXPECT_NEAR(found[0][3], -3, 1e-3);
  EXPECT_NEAR(found[0][4], 0, 1e-3);
  EXPECT_NEAR(found[0][5], 1.5, 1e-3);
  EXPECT_NE(written.find("light 0.000000 0.000000 0.000000 ambient"), std::string::npos);
  EXPECT_EQ(written.find("directional"), std::string::npos) << "no default light is added";

  // rayshade.yq on the saved project writes the same light and renders it
  // into the project's image file.
  renderOptions()->setImageDir(scratch->file("images").c_str());
  renderOptions()->setImageFile("lit.gif");
  renderOptions()->setImageFormat("gif");
  renderOptions()->setRenderToFile(1);
  YQM_MAIN.projectMgr->getPhotorealKit()->imageDir = scratch->file("images").c_str();
  std::string scene = scratch->file("lit.scene.iv");
  ASSERT_TRUE(YQM_MAIN.projectMgr->saveSceneFile(scene.c_str(), 0, 1, 0));
  std::string work = scratch->file("work");
  mkdir(work.c_str(), 0755);
  tvtest::ProgramResult result =
      rayshade({"-nocopyright", "-norender", "-s", scratch->path(), "-d", work, scene});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("No light found"), std::string::npos) << result.err;
  auto again = pointLights(tvtest::readFile(work + "/Rayshade.ray"));
  ASSERT_EQ(again.size(), 1u);
  // Compares the first three numbers as well as the position, so both ways of writing the scene
  // must agree on the whole light.
  for (int i = 0; i < 6; i++) EXPECT_NEAR(again[0][i], found[0][i], 1e-3) << i;

  // A fresh work folder keeps the files of this full render apart from those of the run without
  // rendering.
  std::string work2 = scratch->file("work2");
  mkdir(work2.c_str(), 0755);
  result = rayshade({"-nocopyright", "-tofile", "-status", "1", "-r", "-s", scratch->path(), "-d",
                     work2, "-image", scratch->file("images"), "lit.gif", "gif", scene});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("No light found"), std::string::npos) << result.err;
  double left = 0, right = 0;
  ASSERT_TRUE(thirds(scratch->file("images/lit.gif"), left, right)) << result.out << result.err;
  // Tells a black image apart from one that is lit but evenly so, which only the next check would
  // catch.
  EXPECT_GT(left, 0) << "the image is lit";
  EXPECT_GT(left, 1.5 * right) << "brighter where the light falls";
}

TEST_F(LitRender, FogReachesTheRayTracerAndTheView) {
  YqnTarvoKit* wall = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  wall->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(wall, "wall", nullptr);
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.mainWindow->getViewer()->viewAll(1.1f, YqxViewer::CURRENT);
  // The previous test switches the headlight off in the same running program, so it is set again
  // here.
  YQM_MAIN.mainWindow->getViewer()->setHeadlight(1);
  lights()->create(YqlLight::POINT, "");
  settle(100);
  // Taken after the wall, headlight and light are in place, so that only the environment differs
  // between the two captures.
  std::string clear = viewPixels();
  ASSERT_FALSE(clear.empty());

  environment()->setType(YqlEnvironment::FOG);
  environment()->setVisibility(2.0f);
  std::string foggy = viewPixels();
  EXPECT_NE(foggy, clear) << "the view shows the fog";

  // The scratch folder is shared by the suite, hence names different from the first test's scene
  // and work folder.
  std::string scene = scratch->file("fog.scene.iv");
  ASSERT_TRUE(YQM_MAIN.projectMgr->saveSceneFile(scene.c_str(), 0, 1, 0));
  std::string work = scratch->file("fogwork");
  mkdir(work.c_str(), 0755);
  tvtest::ProgramResult result =
      rayshade({"-nocopyright", "-norender", "-s", scratch->path(), "-d", work, scene});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string written = tvtest::readFile(work + "/Rayshade.ray");
  // The leading newline demands that the statement begins a line, so the word inside a comment or
  // a name does not count.
  EXPECT_NE(written.find("\natmosphere "), std::string::npos) << written;
  EXPECT_NE(written.find(" fog "), std::string::npos);
}

// A light from the viewer lights the fronts of 3D text as it lights other
// objects.
TEST_F(LitRender, TheFrontsOf3DTextAreLitFromTheFront) {
  YqnTarvoKit* title = YqmProjectMgr::newTarvoKit(YqnTarvoKit::TEXT3D);
  SoText3* text = new SoText3;
  text->string = "HH";
  text->parts = SoText3::ALL;
  title->setPart("shape", text);
  // The bevel of a new text: straight, 0.4 deep.
  SoProfileCoordinate2* bevel = new SoProfileCoordinate2;
  SbVec2f ends[2] = {SbVec2f(-0.2f, 0), SbVec2f(0.2f, 0)};
  bevel->point.setValues(0, 2, ends);
  title->setPart("profileCoordinate2", bevel);
  SoLinearProfile* profile = new SoLinearProfile;
  // setValues copies the numbers, so the temporary vector may go at the end of the statement.
  profile->index.setValues(0, 2, std::vector<int32_t>{0, 1}.data());
  ((SoNodeKitListPart*)title->getPart("profileList", TRUE))->addChild(profile);
  YQM_MAIN.projectMgr->addObj(title, "title", nullptr);

  SbViewportRegion region(200, 100);
  SoSeparator* view = new SoSeparator;
  // Render and camera actions reference and release the node they are applied to; without this
  // reference the count would fall back to zero and delete the separator.
  view->ref();
  SoPerspectiveCamera* camera = new SoPerspectiveCamera;
  view->addChild(camera);
  // Must come before the title, since a light affects only what is traversed after it. Its default
  // direction is (0, 0, -1), the way a new camera looks.
  view->addChild(new SoDirectionalLight);  // along the view, as the headlight
  view->addChild(title);
  camera->viewAll(title, region);
  SoOffscreenRenderer renderer(region);
  renderer.setBackgroundColor(SbColor(0, 0, 0));
  ASSERT_TRUE(renderer.render(view));
  const unsigned char* rgb = renderer.getBuffer();
  int bright = 0;
  for (int i = 0; i < 200 * 100; i++)
    if (rgb[3 * i] > 100 && rgb[3 * i + 1] > 100 && rgb[3 * i + 2] > 100) bright++;
  view->unref();
  // The picture has 20000 pixels, so more than 500 must exceed 100 of 255 in all three channels.
  // The background is black and cannot add to the count.
  EXPECT_GT(bright, 200 * 100 / 40) << "the text's fronts are dark";
}

}  // namespace
