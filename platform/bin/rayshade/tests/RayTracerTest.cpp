// The ray tracer stand-ins and the image converter, run from the staged
// installation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "sgiimage.h"
#include "tv_process.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

const std::string FOLDER = "subsystems/render/rayshade/";

tvtest::ProgramResult runIn(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath(FOLDER + program);
  request.args = args;
  request.cwd = cwd;
  request.env["DISPLAY"] = std::nullopt;
  request.timeoutSeconds = 120;
  return tvtest::run(request);
}

// The size netpbm reads from a Utah RLE image, "" when it reads none.
std::string rleSize(const std::string& file) {
  tvtest::ProgramRun request;
  request.program = "rletopnm";
  request.args = {file};
  tvtest::ProgramResult result = tvtest::run(request);
  std::istringstream in(result.out);
  std::string magic, width, height;
  in >> magic >> width >> height;
  if (result.status != 0 || magic != "P6") return "";
  return width + " " + height;
}

// The pixels of a Utah RLE image as netpbm reads them: RGB, rows from the
// top; "" when it reads none.
std::string rgbOf(const std::string& file) {
  tvtest::ProgramRun request;
  request.program = "rletopnm";
  request.args = {file};
  std::istringstream in(tvtest::run(request).out);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  if (magic != "P6") return "";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const SCENE =
    "/* a red ball and a grey floor */\n"
    "report quiet REPORT\n"
    "screen 40 30\n"
    "eyep 0 -6 2\nlookp 0 0 0\nup 0 0 1\nfov 40\n"
    "light 0.2 0.2 0.2 ambient\n"
    "light 1 1 1 point 3 -3 5\n"
    "surface red ambient 0.1 0 0 diffuse 0.9 0.1 0.1 specular 0.5 0.5 0.5 specpow 20\n"
    "grid 5 5 5\napplysurf red\nsphere 1 0 0 1\nend\n"
    "list\n"
    "triangle ambient 0.4 0.4 0.4 diffuse 0.8 0.8 0.8 specular 0 0 0 transp 0\n"
    "-4 -4 0 0 0 1 \n4 -4 0 0 0 1 \n4 4 0 0 0 1 \n"
    "box -0.5 -0.5 -0.5 0.5 0.5 0.5 transform 1 0 0 0 1 0 0 0 1 2 0 0.5\n"
    "end\n";

TEST(RayTracerStandIn, RendersTheSceneIntoAUtahImageAndWritesTheReport) {
  tvtest::ScratchDir dir;
  dir.write("scene.ray", SCENE);
  for (bool shadows : {true, false}) {
    std::vector<std::string> args = {"scene.ray", "-O", "out.rle", "-u"};
    if (!shadows) args.insert(args.begin() + 1, "-n");
    tvtest::ProgramResult result = runIn("rayshade", args, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(rleSize(dir.file("out.rle")), "40 30");
    std::string report = tvtest::readFile(dir.file("REPORT"));
    EXPECT_NE(report.find("Screen:          40 x 30\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Objects:         2 (3 primitives, 1 triangles)\n"), std::string::npos);
    EXPECT_NE(report.find(shadows ? "Shadows:         on\n" : "Shadows:         off\n"),
              std::string::npos);
  }
}

// Only the window (columns 10 to 20, rows 5 to 15 from the bottom) is
// traced; the rest of the image stays black.
TEST(RayTracerStandIn, RendersOnlyTheWindow) {
  tvtest::ScratchDir dir;
  dir.write("scene.ray", "screen 40 30\nwindow 10 20 5 15\nbackground 1 1 1\n"
                         "light 1 1 1 point 0 0 10\nsphere 0.1 0 0 -100\n");
  ASSERT_EQ(runIn("rayshade", {"scene.ray", "-O", "out.rle"}, dir.path()).status, 0);
  std::string pixels = rgbOf(dir.file("out.rle"));
  ASSERT_EQ(pixels.size(), 40u * 30 * 3);
  auto grey = [&](int x, int rowFromTop) { return (unsigned char)pixels[(rowFromTop * 40 + x) * 3]; };
  EXPECT_EQ(grey(0, 0), 0);
  EXPECT_EQ(grey(39, 29), 0);
  EXPECT_EQ(grey(9, 20), 0);
  EXPECT_EQ(grey(15, 20), 255);   // row 10 from the bottom
  EXPECT_EQ(grey(15, 10), 0);     // row 20 from the bottom, above the window
}

// Where the scene names no camera and no ambient light, Rayshade's own
// defaults hold: the eye at (0, -8, 0) looks at the origin with z up, and
// the ambient light is white, so a ball at the origin without lights shows
// in the middle of the image in its surface's ambient colour.
TEST(RayTracerStandIn, RayshadesDefaultsHoldWhereTheSceneNamesNone) {
  struct Case {
    const char* lights;
    int middle;  // the grey of the middle pixel, within 6
  } cases[] = {{"", 25}, {"light 0 0 0 ambient\n", 0}, {"light 0.5 0.5 0.5 ambient\n", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lights);
    tvtest::ScratchDir dir;
    dir.write("scene.ray", std::string("screen 41 31\n") + c.lights + "sphere 1 0 0 0\n");
    ASSERT_EQ(runIn("rayshade", {"scene.ray", "-O", "out.rle"}, dir.path()).status, 0);
    std::string pixels = rgbOf(dir.file("out.rle"));
    ASSERT_EQ(pixels.size(), 41u * 31 * 3);
    auto grey = [&](int x, int y) { return (int)(unsigned char)pixels[(y * 41 + x) * 3]; };
    EXPECT_NEAR(grey(20, 15), c.middle, 6);
    EXPECT_EQ(grey(0, 0), 0) << "the ball stays in the middle";
    EXPECT_EQ(grey(40, 30), 0);
  }
}

// Our "orthographic" statement: parallel rays, with fog measured from the
// camera plane, which lies the given distance before the look point however
// far back the eye for a perspective reader is. Three white balls of one
// size, left to right ever farther back, in black fog, and a small one
// above them behind the camera plane, which the view shows too.
TEST(RayTracerStandIn, AnOrthographicCameraSeesInParallelFromItsPlane) {
  tvtest::ScratchDir dir;
  dir.write("scene.ray",
            "screen 60 20\neyep 0 -10000 0\nlookp 0 0 0\nup 0 0 1\nfov 0.0344\n"
            "orthographic 6 2 5\nlight 1 1 1 ambient\natmosphere fog 0 0 0 4 4 4\n"
            "surface white ambient 1 1 1 diffuse 1 1 1\napplysurf white\n"
            "sphere 0.8 -2 -3 0\nsphere 0.8 0 0 0\nsphere 0.8 2 3 0\nsphere 0.5 0 -8 0.9\n");
  tvtest::ProgramResult result = runIn("rayshade", {"scene.ray", "-O", "out.rle"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  std::string pixels = rgbOf(dir.file("out.rle"));
  ASSERT_EQ(pixels.size(), 60u * 20 * 3);
  auto grey = [&](int x, int row = 10) {
    return (int)(unsigned char)pixels[(row * 60 + x) * 3];
  };
  // The balls' fronts lie 1.2, 4.2 and 7.2 from the plane: exp(-d/4) of
  // white is 189, 89 and 42.
  const int middle[3] = {10, 30, 50}, expected[3] = {189, 89, 42};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(grey(middle[i]), expected[i], 12) << "ball " << i;
    // 0.8 wide to each side, 10 pixels to the unit, at every depth.
    EXPECT_GT(grey(middle[i] + 6), 0) << "ball " << i;
    EXPECT_EQ(grey(middle[i] + 9), 0) << "ball " << i;
  }
  EXPECT_GT(grey(30, 2), 100) << "the ball behind the camera plane";
}

// Nothing to trace, or an image that cannot be written, is a failure that
// says why; no picture reaches the standard output.
TEST(RayTracerStandIn, NothingToTraceOrAnUnwritableImageFailsSayingWhy) {
  tvtest::ScratchDir dir;
  dir.write("ball.ray", SCENE);
  ASSERT_EQ(runIn("rayshade", {"ball.ray", "-O", "ball.rle"}, dir.path()).status, 0);
  std::string lost = std::string(SCENE).replace(std::string(SCENE).find("REPORT"), 6, "/proc/x/REPORT");
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string input, message;
  };
  const std::vector<Case> cases = {
      {"rayshade", {}, "", "rayshade: (standard input): no scene to trace\n"},
      {"rayshade", {"-O", "/proc/x/y"}, SCENE, "rayshade: cannot write /proc/x/y: No such file or directory\n"},
      {"rayshade", {"-O", "out.rle"}, lost,
       "rayshade: cannot write the report /proc/x/REPORT: No such file or directory\n"},
      {"fromutah", {"-o", "/proc/x/y", "ball.rle"}, "", "fromutah: cannot write /proc/x/y: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath(FOLDER + c.program);
    request.args = c.args;
    request.input = c.input;
    request.cwd = dir.path();
    request.env = {{"DISPLAY", std::nullopt}, {"PATH", "/usr/bin:/bin"}, {"HOME", dir.path()},
                   {"TMPDIR", dir.path()}, {"VADADEVIZ", tvtest::stageDir()}};
    request.timeoutSeconds = 120;
    tvtest::ProgramResult result = tvtest::run(request);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(RayTracerStandIn, AParseErrorNamesTheLineAndWritesNoImage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"screen 10\n", "line 1"},
      {"screen 10 10\nlight 1 1 1 laser 0 0 0\n", "line 2: unknown light kind"},
      {"grid 5 5 5\ntriangle 0 0 0 1 1 1\nend\n", "line 2: triangle needs 9 or 18"},
      {"screen 10 10\n\n/* never closed\n", "line 3: comment not closed"},
      {"end\n", "line 1"},
      {"grid 5 5 5\nsphere 1 0 0 0\n", "line 2: object not closed with \"end\""},
      {"sphere 1 0 0 0\napplysurf nothing\n", "line 2: unknown surface"},
      {"screen 10 10\nfrobnicate 3\n", "line 2: unknown statement \"frobnicate\""},
      {"screen 10 10\northographic 0 2 5\n", "line 2: orthographic view size must be positive"},
      {"screen 1e300 10\n", "line 1: expected a whole number"},
      {"screen 10 10\nmaxdepth nan\n", "line 2: expected a whole number"},
  };
  for (const auto& [text, message] : cases) {
    tvtest::ScratchDir dir;
    dir.write("bad.ray", text);
    tvtest::ProgramResult result = runIn("rayshade", {"bad.ray", "-O", "out.rle"}, dir.path());
    EXPECT_NE(result.status, 0) << text;
    EXPECT_NE(result.err.find("bad.ray: " + message), std::string::npos) << result.err;
    EXPECT_FALSE(tvtest::fileExists(dir.file("out.rle")));
  }
}

TEST(FromUtah, ConvertsAUtahImageIntoAnSgiImageTheRightWayUp) {
  tvtest::ScratchDir dir;
  // Two rows: red over blue.
  std::string ppm = "P6\n2 2\n255\n";
  ppm += std::string("\xff\0\0\xff\0\0", 6) + std::string("\0\0\xff\0\0\xff", 6);
  dir.write("in.ppm", ppm);
  tvtest::ProgramRun toRle;
  toRle.program = "pnmtorle";
  toRle.args = {"-o", dir.file("in.rle"), dir.file("in.ppm")};
  ASSERT_EQ(tvtest::run(toRle).status, 0);

  tvtest::ProgramResult result = runIn("fromutah", {"-o", "out.rgb", "in.rle"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  IMAGE* image = iopen(dir.file("out.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->xsize, 2);
  EXPECT_EQ(image->ysize, 2);
  EXPECT_EQ(image->zsize, 3);
  std::vector<unsigned short> row(2);
  getrow(image, row.data(), 1, 0);  // the top row, red channel
  EXPECT_EQ(row[0], 255);
  getrow(image, row.data(), 0, 2);  // the bottom row, blue channel
  EXPECT_EQ(row[1], 255);
  iclose(image);

  EXPECT_EQ(runIn("fromutah", {"-o", "x.rgb", "in.ppm"}, dir.path()).status, 1);
  EXPECT_EQ(runIn("fromutah", {"in.rle"}, dir.path()).status, 1);
}

// Glass balls before a white sky, deep enough in reflections that tracing
// takes a while.
std::string slowScene(int width, int height) {
  std::string text = "screen " + std::to_string(width) + " " + std::to_string(height) +
                     "\neyep 0 -12 0\nlookp 0 0 0\nup 0 0 1\nfov 50\nmaxdepth 6\n"
                     "background 1 1 1\nlight 1 1 1 point 4 -8 6\n"
                     "surface glass ambient 0.1 0.1 0.1 diffuse 0.2 0.3 0.4 specular 0.6 0.6 0.6 "
                     "specpow 40 reflect 0.6 transp 0.7 index 1.5\napplysurf glass\n";
  for (int x = -4; x <= 4; x++)
    for (int z = -3; z <= 3; z++)
      for (int y = 0; y < 3; y++)
        text += "sphere 0.9 " + std::to_string(x * 1.3) + " " + std::to_string(y * 2) + " " +
                std::to_string(z * 1.3) + "\n";
  return text;
}

// Pixels of the image that are black and that are not.
std::pair<long, long> blackAndLit(const std::string& rle) {
  std::string pixels = rgbOf(rle);
  long black = 0, lit = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    (pixels[i] || pixels[i + 1] || pixels[i + 2] ? lit : black)++;
  return {black, lit};
}

// While it traces, the image file holds what is traced so far, black
// elsewhere, and is always a whole image.
TEST(RayTracerStandIn, TheImageFileShowsWhatIsTracedSoFar) {
  tvtest::ScratchDir dir;
  dir.write("scene.ray", slowScene(800, 600));
  std::string program = tvtest::stagePath(FOLDER + "rayshade");
  const char* argv[] = {program.c_str(), "scene.ray", "-k", "-O", "out.rle", nullptr};
  tvproc::Spawn how;
  how.folder = dir.path().c_str();
  pid_t pid;
  ASSERT_EQ(tvproc::start(argv, how, &pid), 0);
  tvproc::Outcome outcome;
  bool ended = false;
  while (!(ended = tvproc::poll(pid, &outcome)) && !tvtest::fileExists(dir.file("out.rle")))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(ended) << "the render ended before it showed a part";
  EXPECT_EQ(rleSize(dir.file("out.rle")), "800 600");
  auto [black, lit] = blackAndLit(dir.file("out.rle"));
  EXPECT_GT(lit, 0) << "traced blocks";
  EXPECT_GT(black, 0) << "blocks not traced yet";
  kill(pid, SIGHUP);
  outcome = tvproc::wait(pid, 30000);
  EXPECT_EQ(outcome.shellStatus(), 128 + SIGHUP);
  EXPECT_EQ(rleSize(dir.file("out.rle")), "800 600") << "the traced part stays";
}

// raypaint asked to keep the finished image shows it in a window; a
// hang-up ends it.
TEST(RayPaint, KeepsTheImageInAWindowUntilStopped) {
  const char* display = getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  tvtest::ScratchDir dir;
  dir.write("scene.ray", SCENE);
  std::string program = tvtest::stagePath(FOLDER + "raypaint");
  const char* argv[] = {program.c_str(), "scene.ray", "-k", "-O", "out.rle", nullptr};
  tvproc::Spawn how;
  how.folder = dir.path().c_str();
  pid_t pid;
  ASSERT_EQ(tvproc::start(argv, how, &pid), 0);
  // Asks xdotool until the window is there; a search can also fail on its
  // own when another test's window goes away during its walk of the tree.
  const char* search[] = {"xdotool", "search", "--name", "^raypaint: scene.ray$", nullptr};
  bool shown = false;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !shown && std::chrono::steady_clock::now() < end;) {
    char* text = nullptr;
    size_t length = 0;
    tvproc::Outcome found = tvproc::capture(search, &text, &length, tvproc::Spawn(), 10000);
    free(text);
    shown = found.succeeded() && length > 0;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(rleSize(dir.file("out.rle")), "40 30");
  kill(pid, SIGHUP);
  tvproc::Outcome outcome = tvproc::wait(pid, 30000);
  EXPECT_FALSE(outcome.timedOut);
}

}  // namespace
