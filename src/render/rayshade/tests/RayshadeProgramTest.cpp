// The render program rayshade.yq, run from the staged installation the way
// the modeller starts it: usage, the Rayshade scene it writes, rendering into
// an image file of the chosen format, the work folder it removes, and scene
// values that must never reach a shell.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <sys/stat.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sgiimage.h"
#include "tv_process.h"
#include "tvtest/PrivateSshd.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

const char* const PROGRAM = "subsystems/render/rayshade/rayshade.yq";

// Lights, a material, a model from inventor-data and a textured object kit.
const char* const SCENE_HEAD = R"(#Inventor V2.1 ascii

Separator {
  PerspectiveCamera {
    position 0 0.5 6
    orientation 1 0 0 -0.08
    focalDistance 6
    heightAngle 0.7
  }
  Environment {
    ambientIntensity 0.5
    ambientColor 1 1 0.8
  }
)";
const char* const SCENE_TAIL = R"(
  DirectionalLight {
    direction -1 -1 -1
  }
  Switch {
    whichChild -3
    Scale { scaleFactor 2 2 2 }
    PointLight { location 1 1.5 2  intensity 0.6 }
    Scale { scaleFactor 0.5 0.5 0.5 }
  }
  SpotLight { on FALSE }
  Separator {
    Translation { translation -1.2 0 0 }
    Material { diffuseColor 0.9 0.7 0.1 specularColor 0.5 0.5 0.5 shininess 0.4 }
    File { name "/usr/share/inventor/data/models/star.iv" }
  }
  DEF Brick YqnTarvoKit {
    type 5
    transform Transform { translation 1.4 0 0 rotation 0 1 0 0.6 }
    appearance AppearanceKit {
      material Material { diffuseColor 1 1 1 }
      texture2 Texture2 { filename "brick.rgb" }
    }
    shape Cube { width 1.5 height 1.5 depth 1.5 }
  }
}
)";

std::string settingsKit(const std::string& fields) {
  return "  YqnPhotorealInfoKit {\n    notifyType 0\n" + fields + "  }\n";
}

// A scene folder holding scene.iv and the brick texture. Open Inventor
// reads only uncompressed SGI images, so the packaged one is rewritten.
void writeScene(const tvtest::ScratchDir& dir, const std::string& kit) {
  mkdir(dir.file("scene").c_str(), 0755);
  tvtest::writeFile(dir.file("scene/scene.iv"), SCENE_HEAD + kit + SCENE_TAIL);
  IMAGE* in = iopen("/usr/share/inventor/data/textures/brick.rgb", "r");
  ASSERT_NE(in, nullptr);
  IMAGE* out = iopen(dir.file("scene/brick.rgb").c_str(), "w", VERBATIM(1), 3, in->xsize,
                     in->ysize, in->zsize);
  ASSERT_NE(out, nullptr);
  std::vector<unsigned short> row(in->xsize);
  for (int z = 0; z < in->zsize; z++)
    for (int y = 0; y < in->ysize; y++) {
      getrow(in, row.data(), y, z);
      putrow(out, row.data(), y, z);
    }
  iclose(in);
  iclose(out);
}

tvtest::ProgramResult render(const std::vector<std::string>& args, const std::string& cwd = "",
                             const std::string& installation = tvtest::stageDir(),
                             const std::string& sshConfig = "") {
  tvtest::ProgramRun request;
  request.env["VADADEVIZ"] = installation;
  if (!sshConfig.empty()) request.env["TV_SSH_CONFIG"] = sshConfig;
  request.program = tvtest::stagePath(PROGRAM);
  request.args = args;
  request.cwd = cwd;
  // No message boxes and nobody logged in to show the image to.
  request.env["DISPLAY"] = std::nullopt;
  request.env["LOGNAME"] = "tv-render-test-user";
  request.timeoutSeconds = 120;
  return tvtest::run(request);
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.' || (entry->d_name[1] && entry->d_name[1] != '.'))
      names.push_back(entry->d_name);
  closedir(dir);
  return names;
}

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Pixels {
  int width = 0, height = 0;
  std::set<unsigned> colours;
};

// Decodes the image with netpbm (giftopnm, ...) and counts its colours.
Pixels decode(const std::string& decoder, const std::string& file) {
  tvtest::ProgramRun request;
  request.program = decoder;
  request.args = {file};
  tvtest::ProgramResult result = tvtest::run(request);
  Pixels pixels;
  std::istringstream in(result.out);
  std::string magic;
  int maxval;
  in >> magic >> pixels.width >> pixels.height >> maxval;
  in.get();
  if (magic != "P6") return Pixels();
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i + 2 < data.size(); i += 3)
    pixels.colours.insert((unsigned char)data[i] << 16 | (unsigned char)data[i + 1] << 8 |
                          (unsigned char)data[i + 2]);
  return pixels;
}

TEST(RayshadeProgram, WrongCommandLinesPrintTheUsageAndExitWith1) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"-h"}, {"-d"}, {"-image", "images", "out.rgb"}, {"scene.iv", "-o"}};
  for (const auto& args : cases) {
    tvtest::ProgramResult result = render(args);
    bool help = args.size() == 1 && args[0] == "-h";
    EXPECT_EQ(result.status, help ? 0 : 1) << args.size();
    const std::string& usage = help ? result.out : result.err;
    EXPECT_EQ((help ? result.err : result.out), "");
    EXPECT_EQ(usage.rfind("Usage: rayshade.yq [-d <work directory>] [-o <output file> "
                          "[-f <render image file>] [-norender] [-r] [-t] "
                          "[-remote <command> <folder> <host>] [-confirm] [-h] <file.iv>\n\n",
                          0),
              0u)
        << usage;
    EXPECT_NE(usage.find("    -image <image dir> <image file> <image format>    image path\n"),
              std::string::npos);
  }
}

// By hand or from a script the program says its errors on the error stream
// and waits on no confirm box, even with a display; the modeller asks for
// the box with -confirm.
TEST(RayshadeProgram, ShowsItsErrorsInABoxOnlyWhenAsked) {
  tvtest::ScratchDir installation;
  mkdir(installation.file("bin").c_str(), 0755);
  std::string tool = installation.write("bin/YqConfirm",
                                        "#!/bin/sh\n"
                                        "printf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/../confirm-args\"\n"
                                        "printf Continue\n");
  chmod(tool.c_str(), 0755);
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath(PROGRAM);
    request.env["VADADEVIZ"] = installation.path();
    request.env["TMPDIR"] = installation.path();
    request.env["DISPLAY"] = ":0";
    request.args = {"-nocopyright", installation.file("nosuch.iv")};
    if (asked) request.args.insert(request.args.begin(), "-confirm");
    tvtest::ProgramResult result = tvtest::run(request);
    EXPECT_EQ(result.status, 255);
    EXPECT_NE(result.err.find("[Rayshade] ERROR: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(installation.file("nosuch.iv")), std::string::npos) << result.err;
    EXPECT_EQ(tvtest::fileExists(installation.file("confirm-args")), asked);
  }
  // A remote host that does not answer (nothing listens on port 1).
  std::string config = installation.write("ssh_config",
                                          "Host far\n  HostName 127.0.0.1\n  Port 1\n"
                                          "  StrictHostKeyChecking no\n  UserKnownHostsFile /dev/null\n");
  std::string scene = installation.write("scene.iv", "#Inventor V2.1 ascii\nSeparator { Cube {} }\n");
  for (const char* folder : {"work", "remote"}) mkdir(installation.file(folder).c_str(), 0755);
  unlink(installation.file("confirm-args").c_str());
  tvtest::ProgramRun remote;
  remote.program = tvtest::stagePath(PROGRAM);
  remote.env = {{"VADADEVIZ", installation.path()}, {"TMPDIR", installation.path()}, {"DISPLAY", ":0"},
                {"HOME", installation.path()}, {"TV_SSH_CONFIG", config},
                {"PATH", tvtest::stagePath("bin") + ":/usr/bin:/bin"}};
  remote.args = {"-nocopyright", "-tofile", "-d", installation.file("work"), "-remote", "rsh far rayshade",
                 installation.file("remote"), "far", scene};
  tvtest::ProgramResult result = tvtest::run(remote);
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("[Rayshade] ERROR: "), std::string::npos) << result.err;
  EXPECT_FALSE(tvtest::fileExists(installation.file("confirm-args")));
}

// The golden file pins the whole scene language, and with it that light
// positions are taken through the scale nodes above them (the point light
// at 1 1.5 2 under a scale of 2 is written at 2 3 4).
TEST(RayshadeProgram, WritesTheRayshadeSceneOfTheGoldenFile) {
  tvtest::ScratchDir dir;
  writeScene(dir, settingsKit("    backgroundColor 0.1 0.1 0.3\n"));
  mkdir(dir.file("work").c_str(), 0755);
  tvtest::ProgramResult result =
      render({"-nocopyright", "-norender", "-s", dir.file("scene"), "-d", dir.file("work"),
              dir.file("scene/scene.iv")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  std::string written = tvtest::readFile(dir.file("work/Rayshade.ray"));
  std::string golden =
      tvtest::readFile(std::string(TV_SOURCE_DIR) + "/src/render/rayshade/tests/golden/Rayshade.ray");
  ASSERT_FALSE(golden.empty());
  // The first line ends with the date and time of writing.
  const std::string head = "/* Generated by Quennel Software's Rayshade ";
  ASSERT_EQ(written.rfind(head, 0), 0u);
  written = head + "DATE" + written.substr(written.find('\n'));
  EXPECT_EQ(written, golden);
  // The texture is linked into the work folder under its base name.
  char target[4096] = "";
  ssize_t n = readlink(dir.file("work/brick.rgb").c_str(), target, sizeof target - 1);
  ASSERT_GT(n, 0);
  target[n] = 0;
  EXPECT_EQ(std::string(target), dir.file("scene/brick.rgb"));
}

// Only "-h" itself asks for help: "-h.iv" is a scene, also after "--"; a
// relative name of any length is made absolute whole.
TEST(RayshadeProgram, NamesLikeOptionsAndLongRelativeNamesAreScenes) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  std::string deep = "scene";
  for (int i = 0; i < 12; ++i) {
    deep += "/" + std::string(100, 'a' + i);
    ASSERT_EQ(mkdir(dir.file(deep).c_str(), 0755), 0);
  }
  ASSERT_EQ(link(dir.file("scene/scene.iv").c_str(), dir.file(deep + "/-h.iv").c_str()), 0);
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{deep + "/-h.iv"}, std::vector<std::string>{"--", deep + "/-h.iv"}}) {
    std::vector<std::string> args = {"-nocopyright", "-norender", "-s", dir.file("scene"), "-d", dir.file("work")};
    args.insert(args.end(), names.begin(), names.end());
    mkdir(dir.file("work").c_str(), 0755);
    tvtest::ProgramResult result = render(args, dir.path());
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("Usage: "), std::string::npos);
    EXPECT_NE(tvtest::readFile(dir.file("work/Rayshade.ray")).find("Generated by"), std::string::npos);
    unlink(dir.file("work/Rayshade.ray").c_str());
  }
}

// Started in a folder of nearly the longest name the system takes, a
// relative input name whose absolute form is longer still is read.
TEST(RayshadeProgram, ARelativeNameLongerThanThePathLimitWhenAbsoluteIsAScene) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  std::string start = dir.path();
  while (start.size() < PATH_MAX - 150) {
    start += "/" + std::string(std::min<size_t>(250, PATH_MAX - 150 - start.size() + 1), 's');
    ASSERT_EQ(mkdir(start.c_str(), 0755), 0) << start.size();
  }
  // Made from the starting folder: the whole name is too long to be given.
  int here = open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(here, 0);
  std::string relative = std::string(200, 'r');
  ASSERT_EQ(mkdirat(here, relative.c_str(), 0755), 0);
  relative += "/scene.iv";
  ASSERT_EQ(linkat(AT_FDCWD, dir.file("scene/scene.iv").c_str(), here, relative.c_str(), 0), 0);
  close(here);
  ASSERT_GE(start.size() + 1 + relative.size(), size_t(PATH_MAX));
  mkdir(dir.file("work").c_str(), 0755);
  tvtest::ProgramResult result =
      render({"-nocopyright", "-norender", "-s", dir.file("scene"), "-d", dir.file("work"), relative}, start);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(tvtest::readFile(dir.file("work/Rayshade.ray")).find("Generated by"), std::string::npos);
  // The scratch folder's removal takes whole names only.
  here = open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  unlinkat(here, relative.c_str(), 0);
  unlinkat(here, std::string(200, 'r').c_str(), AT_REMOVEDIR);
  close(here);
}

// plexo's Inventor export is a version 1.0 scene naming the gallery's
// run-length SGI textures, which Inventor's own reader of such scenes
// cannot read: the scene is translated all the same.
TEST(RayshadeProgram, TranslatesAVersionOneSceneWithARunLengthTexture) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("work").c_str(), 0755);
  // The texture gallery's images are run-length SGI images.
  std::string gallery = tvtest::readFile(tvtest::stagePath("subsystems/textures/Tarvo_gallery/checker.rgb"));
  ASSERT_EQ(gallery.substr(0, 3), std::string("\x01\xda\x01", 3));
  dir.write("checker.rgb", gallery);
  std::string scene = dir.write("model.iv",
                                "#Inventor V1.0 ascii\n\nSeparator {\n    Texture2 {\n\tfilename \"checker.rgb\"\n    }\n"
                                "    Coordinate3 {\n\tpoint [ 0 0 0, 1 0 0, 1 1 0 ]\n    }\n"
                                "    FaceSet {\n\tnumVertices [ 3 ]\n    }\n}\n");
  tvtest::ProgramResult result =
      render({"-nocopyright", "-norender", "-s", dir.path(), "-d", dir.file("work"), scene}, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(tvtest::readFile(dir.file("work/Rayshade.ray")).find("triangle"), std::string::npos);
}

TEST(RayshadeProgram, AFailedWriteOrAFolderAsInputEndsWith1) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  mkdir(dir.file("work").c_str(), 0755);
  tvtest::ProgramRun limited;
  limited.env["VADADEVIZ"] = tvtest::stageDir();
  limited.env["DISPLAY"] = std::nullopt;
  limited.program = "prlimit";
  limited.args = {"--fsize=2000", tvtest::stagePath(PROGRAM), "-nocopyright", "-norender", "-s", dir.file("scene"),
                  "-d", dir.file("work"), dir.file("scene/scene.iv")};
  tvtest::ProgramResult result = tvtest::run(limited);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Internal error writing to file " + dir.file("work/Rayshade.ray") + ": File too large"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("work/Rayshade.ray")));
  tvtest::writeFile(dir.file("work/Rayshade.ray"), "old");
  EXPECT_EQ(tvtest::run(limited).status, 1);
  EXPECT_EQ(tvtest::readFile(dir.file("work/Rayshade.ray")), "old");

  result = render({"-nocopyright", "-norender", "-d", dir.file("work"), dir.file("scene")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("The input " + dir.file("scene") + " is a folder"), std::string::npos) << result.err;
}

TEST(RayshadeProgram, RendersIntoAGifAndRemovesItsWorkFolder) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  mkdir(dir.file("work").c_str(), 0755);
  mkdir(dir.file("images").c_str(), 0755);
  tvtest::ProgramResult result =
      render({"-nocopyright", "-tofile", "-status", "1", "-r", "-s", dir.file("scene"), "-d",
              dir.file("work"), "-image", dir.file("images"), "out.gif", "gif",
              dir.file("scene/scene.iv")});
  ASSERT_EQ(result.status, 0) << result.err;

  Pixels image = decode("giftopnm", dir.file("images/out.gif"));
  EXPECT_EQ(image.width, 389);
  EXPECT_EQ(image.height, 267);
  EXPECT_GT(image.colours.size(), 20u) << "the objects are not visible";

  EXPECT_FALSE(isFolder(dir.file("work")));
  // An input outside the work folder is left alone.
  EXPECT_TRUE(tvtest::fileExists(dir.file("scene/scene.iv")));
  std::string report;
  for (const std::string& name : entries(dir.file("images")))
    if (name.rfind("REPORT.", 0) == 0) report = tvtest::readFile(dir.file("images/" + name));
  EXPECT_NE(report.find("\n\nR E N D E R   I M A G E  I N F O R M A T I O N\n\n"
                        "Image file:    out.gif\nImage folder:  " +
                        dir.file("images") + "\n\n"),
            std::string::npos)
      << report;
}

// A finished render of the modeller's shown on screen: the user at an X
// display is shown the image even when who does not list them, and is told
// where it is.
TEST(RayshadeProgram, AFinishedRenderIsShownAndSaysWhereTheImageIs) {
  tvtest::ScratchDir dir;
  writeScene(dir, "  YqnPhotorealInfoKit {\n    notifyType 1\n    width 40\n    height 30\n"
                  "    imageFile \"shown.rgb\"\n    imageDir \"" + dir.file("images") + "\"\n  }\n");
  for (const char* folder : {"work", "images", "bin", "home", "install", "install/bin"})
    mkdir(dir.file(folder).c_str(), 0755);
  dir.write("bin/ipaste", "#!/bin/sh\necho \"$@\" >> \"$SHOWN\"\n");
  chmod(dir.file("bin/ipaste").c_str(), 0755);
  // The modeller's render (-confirm) says it in the confirm box: here an
  // installation whose box records what it was given.
  dir.write("install/bin/YqConfirm", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$BOX\"\nprintf Continue\n");
  chmod(dir.file("install/bin/YqConfirm").c_str(), 0755);
  ASSERT_EQ(symlink(tvtest::stagePath("subsystems").c_str(), dir.file("install/subsystems").c_str()), 0);
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath(PROGRAM);
  request.args = {"-nocopyright", "-confirm", "-tofile", "-r", "-s", dir.file("scene"), "-d", dir.file("work"),
                  dir.file("scene/scene.iv")};
  request.env = {{"DISPLAY", ":97"},
                 {"LOGNAME", "tv-render-test-user"},
                 {"PATH", dir.file("bin") + ":/usr/bin:/bin"},
                 {"HOME", dir.file("home")},
                 {"TMPDIR", dir.path()},
                 {"VADADEVIZ", dir.file("install")},
                 {"SHOWN", dir.file("shown.log")},
                 {"BOX", dir.file("box.log")}};
  request.timeoutSeconds = 120;
  tvtest::ProgramResult result = tvtest::run(request);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string image = dir.file("images/shown.rgb");
  std::string box = tvtest::readFile(dir.file("box.log"));
  EXPECT_NE(box.find("rendering completed. Bringing up render report/final rendered image  '" + image + "'..."),
            std::string::npos)
      << box << result.err;
  // The viewer runs on its own, after the render has ended.
  std::string shown;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       (shown = tvtest::readFile(dir.file("shown.log"))).empty() && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(shown, image + "\n");
}

// An input that cannot be opened is named with the reason and fails.
TEST(RayshadeProgram, AMissingInputIsNamedWithTheReason) {
  tvtest::ScratchDir dir;
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath(PROGRAM);
  request.args = {"-nocopyright", "/nosuch/x.iv"};
  request.env = {{"DISPLAY", std::nullopt}, {"PATH", "/usr/bin:/bin"}, {"HOME", dir.path()},
                 {"TMPDIR", dir.path()}, {"VADADEVIZ", tvtest::stageDir()}};
  tvtest::ProgramResult result = tvtest::run(request);
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("Internal error opening input file /nosuch/x.iv: No such file or directory"),
            std::string::npos)
      << result.err;
}

TEST(RayshadeProgram, AnImageFileNameFromTheSceneIsOnlyEverAFileName) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("images").c_str(), 0755);
  mkdir(dir.file("work").c_str(), 0755);
  writeScene(dir, settingsKit("    imageFile \"a;touch pwned.rgb\"\n    imageDir \"" +
                              dir.file("images") + "\"\n"));
  tvtest::ProgramResult result =
      render({"-nocopyright", "-tofile", "-s", dir.file("scene"), "-d", dir.file("work"),
              dir.file("scene/scene.iv")},
             dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  IMAGE* image = iopen(dir.file("images/a;touch pwned.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->xsize, 389);
  iclose(image);
  for (const std::string& folder : {dir.path(), dir.file("images"), dir.file("work"),
                                    dir.file("scene")})
    for (const std::string& name : entries(folder)) EXPECT_NE(name, "pwned") << folder;
}

// Names longer than the render's fields, from the command line or from the
// scene's render settings, end the run with a message, never cut short.
TEST(RayshadeProgram, NamesTooLongForTheRenderAreRefusedWithAMessage) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("work").c_str(), 0755);
  std::string images = dir.file("images");
  while (images.size() < 1100) images += "/" + std::string(100, 'i');
  writeScene(dir, settingsKit("    imageFile \"out.rgb\"\n    imageDir \"" + images + "\"\n"));
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"-s", dir.file("scene") + "/" + std::string(1100, '.')}, "The scene folder name is too long (1"},
      {{"-image", dir.file("images"), std::string(1500, 'f') + ".rgb", "rgb"}, "The image file name is too long"},
      {{"-s", dir.file("scene")}, "The image folder name is too long (1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-nocopyright", "-tofile", "-d", dir.file("work")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(dir.file("scene/scene.iv"));
    tvtest::ProgramResult result = render(args, dir.path());
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  }
  // The scene's translation is written whole before its settings refuse.
  for (const std::string& name : entries(dir.file("work")))
    EXPECT_NE(name.rfind("Rayshade.ray.", 0), 0u) << "a half-written " << name << " is left";
}

TEST(RayshadeProgram, RefusesAnUnknownImageFormatBeforeRendering) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  mkdir(dir.file("work").c_str(), 0755);
  tvtest::ProgramResult result =
      render({"-nocopyright", "-tofile", "-s", dir.file("scene"), "-d", dir.file("work"),
              "-image", dir.path(), "out.x", "x;ls", dir.file("scene/scene.iv")});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("Unknown image format \"x;ls\""), std::string::npos) << result.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("work/tarvoRender")));
}

// Without -d the work files go to a folder of the run's own in the scratch
// folder: "-r" removes it, else the program says where it is. "-d ." names
// the current folder, which "-r" never empties.
TEST(RayshadeProgram, WithoutAWorkFolderTheRunMakesItsOwn) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  mkdir(dir.file("tmp").c_str(), 0755);
  auto run = [&](const std::vector<std::string>& args) {
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath(PROGRAM);
    request.args = args;
    request.cwd = dir.file("scene");
    request.env = {{"VADADEVIZ", tvtest::stageDir()}, {"TMPDIR", dir.file("tmp")}, {"HOME", dir.path()},
                   {"PATH", tvtest::stagePath("bin") + ":/usr/bin:/bin"}, {"DISPLAY", std::nullopt},
                   {"LOGNAME", "tv-render-test-user"}};
    request.timeoutSeconds = 120;
    return tvtest::run(request);
  };
  tvtest::ProgramResult removed = run({"-nocopyright", "-tofile", "-r", "-o", "out.ray", "-s", ".", "scene.iv"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  std::vector<std::string> names = entries(dir.file("scene"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"brick.rgb", "out.ray", "scene.iv"}));
  EXPECT_TRUE(entries(dir.file("tmp")).empty());

  tvtest::ProgramResult kept = run({"-nocopyright", "-tofile", "-o", "again.ray", "-s", ".", "scene.iv"});
  EXPECT_EQ(kept.status, 0) << kept.err;
  std::vector<std::string> folders = entries(dir.file("tmp"));
  ASSERT_EQ(folders.size(), 1u);
  std::string work = dir.file("tmp/" + folders[0]);
  EXPECT_EQ(folders[0].rfind("rayshade.yq.", 0), 0u);
  EXPECT_NE(kept.err.find("The render's work files are kept in " + work), std::string::npos) << kept.err;
  for (const char* name : {"REPORT", "tarvo.rgb", "tarvoRender"}) EXPECT_TRUE(tvtest::fileExists(work + "/" + name)) << name;
  EXPECT_FALSE(tvtest::fileExists(dir.file("scene/tarvo.rgb")));

  tvtest::ProgramResult here = run({"-nocopyright", "-tofile", "-r", "-d", ".", "-o", "out.ray", "-s", ".", "scene.iv"});
  EXPECT_EQ(here.status, 0) << here.err;
  EXPECT_TRUE(tvtest::fileExists(dir.file("scene/scene.iv")));
  EXPECT_NE(here.err.find("was not removed"), std::string::npos) << here.err;
}

// The user's own files beside the output stay as they were: the report,
// the raw image and the default image go to the work folder of -d, and a
// render to a file shows no picture.
TEST(RayshadeProgram, WritesNothingBesideTheOutputButTheOutput) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  for (const char* folder : {"lt", "bin", "tmp"}) mkdir(dir.file(folder).c_str(), 0755);
  for (const char* name : {"REPORT", "tarvo.rgb", "secret.txt"}) dir.write(name, std::string("the user's ") + name);
  dir.write("bin/ipaste", "#!/bin/sh\necho \"$@\" >> \"$SHOWN\"\n");
  chmod(dir.file("bin/ipaste").c_str(), 0755);
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath(PROGRAM);
  request.args = {"-nocopyright", "-d", "lt", "-o", "r.ray", "-f", "r.rle", "-s", dir.file("scene"),
                  dir.file("scene/scene.iv")};
  request.cwd = dir.path();
  request.env = {{"VADADEVIZ", tvtest::stageDir()}, {"TMPDIR", dir.file("tmp")}, {"HOME", dir.path()},
                 {"PATH", dir.file("bin") + ":/usr/bin:/bin"}, {"DISPLAY", ":97"},
                 {"LOGNAME", "tv-render-test-user"}, {"SHOWN", dir.file("shown.log")}};
  request.timeoutSeconds = 120;
  tvtest::ProgramResult result = tvtest::run(request);
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<std::string> names = entries(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"REPORT", "bin", "lt", "r.ray", "scene", "secret.txt", "tarvo.rgb", "tmp"}));
  for (const char* name : {"REPORT", "tarvo.rgb", "secret.txt"})
    EXPECT_EQ(tvtest::readFile(dir.file(name)), std::string("the user's ") + name);
  for (const char* name : {"REPORT", "tarvo.rgb", "r.rle"}) EXPECT_TRUE(tvtest::fileExists(dir.file(std::string("lt/") + name))) << name;
  EXPECT_EQ(result.err.find("Bringing up"), std::string::npos) << result.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("shown.log")));
}

TEST(RayshadeProgram, ReportsScenesWithoutShapesAndFailedRenders) {
  tvtest::ScratchDir dir;
  dir.write("empty.iv", "#Inventor V2.1 ascii\nSeparator { PointLight {} }\n");
  tvtest::ProgramResult empty =
      render({"-nocopyright", "-tofile", "-d", dir.path(), dir.file("empty.iv")});
  EXPECT_NE(empty.status, 0);
  EXPECT_NE(empty.err.find("Nothing to be rendered."), std::string::npos) << empty.err;

  // With "-nooutput" the input is the ray tracer's scene, rendered even
  // with "-norender".
  dir.write("bad.ray", "screen 20 10\nlight 1 1 1 laser 0 0 0\n");
  tvtest::ProgramResult bad = render(
      {"-nocopyright", "-tofile", "-nooutput", "-norender", "-d", dir.path(), dir.file("bad.ray")});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Error while rendering. No rendered image produced."), std::string::npos);

  // An installation without the ray tracer: the start fails, loudly.
  tvtest::ProgramResult missing =
      render({"-nocopyright", "-tofile", "-nooutput", "-d", dir.path(), dir.file("bad.ray")}, "",
             dir.path());
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("Error starting rendering process"), std::string::npos)
      << missing.err;
}

// A test render's report goes to a private scratch file and is mailed with
// the address from the scene as one word.
TEST(RayshadeProgram, MailsTheTestRenderReportFromAPrivateFile) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("bin").c_str(), 0755);
  mkdir(dir.file("tmp").c_str(), 0755);
  mkdir(dir.file("work").c_str(), 0755);
  dir.write("bin/Mail", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$MAIL_LOG\"\ncat >> \"$MAIL_LOG\"\n");
  chmod(dir.file("bin/Mail").c_str(), 0755);
  writeScene(dir, settingsKit("    notifyType 2\n    notifyEmail \"someone@example.org\"\n"
                              "    imageFile \"test.rgb\"\n    imageDir \"" + dir.path() + "\"\n"));
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath(PROGRAM);
  request.args = {"-nocopyright", "-t", "-status", "1", "-s", dir.file("scene"), "-d",
                  dir.file("work"), dir.file("scene/scene.iv")};
  request.env["DISPLAY"] = std::nullopt;
  request.env["LOGNAME"] = "tv-render-test-user";
  request.env["TMPDIR"] = dir.file("tmp");
  request.env["MAIL_LOG"] = dir.file("mail.log");
  request.env["PATH"] = dir.file("bin") + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  request.timeoutSeconds = 120;
  tvtest::ProgramResult result = tvtest::run(request);
  ASSERT_EQ(result.status, 0) << result.err;
  std::string mail = tvtest::readFile(dir.file("mail.log"));
  EXPECT_EQ(mail.rfind("-s|Test Render Report|someone@example.org|", 0), 0u) << mail;
  EXPECT_NE(mail.find("Rayshade ray tracer report"), std::string::npos);
  EXPECT_NE(mail.find("Image file:    test.rgb\n"), std::string::npos);
  std::vector<std::string> reports = entries(dir.file("tmp"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind(".testRenderReport_tv-render-test-user", 0), 0u);
  EXPECT_GT(reports[0].size(), std::string(".testRenderReport_tv-render-test-user").size());
  struct stat st;
  ASSERT_EQ(stat(dir.file("tmp/" + reports[0]).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The test render is 270 pixels wide.
  IMAGE* image = iopen(dir.file("test.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->xsize, 270);
  EXPECT_EQ(image->ysize, 185);
  iclose(image);
}

// The modeller stops a render with a hang-up: the ray tracer is stopped and
// the work folder removed.
TEST(RayshadeProgram, AHangUpStopsTheRayTracerAndRemovesTheWorkFolder) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  mkdir(dir.file("work").c_str(), 0755);
  // An installation whose ray tracer says it started and then waits.
  std::string folder = dir.file("install/subsystems/render/rayshade");
  for (const std::string& part : {"install", "install/subsystems", "install/subsystems/render",
                                  "install/subsystems/render/rayshade"})
    mkdir(dir.file(part).c_str(), 0755);
  dir.write("install/subsystems/render/rayshade/rayshade",
            "#!/bin/sh\necho started > \"$STARTED\"\nexec sleep 120\n");
  chmod((folder + "/rayshade").c_str(), 0755);
  std::string fifo = dir.file("started");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  std::string program = tvtest::stagePath(PROGRAM);
  std::vector<std::string> words = {program, "-nocopyright", "-tofile", "-r", "-s",
                                    dir.file("scene"), "-d", dir.file("work"),
                                    dir.file("scene/scene.iv")};
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"VADADEVIZ=" + dir.file("install"), "STARTED=" + fifo,
                                          "LOGNAME=tv-render-test-user",
                                          std::string("PATH=") + getenv("PATH")};
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  tvproc::Spawn how;
  how.environment = envp.data();
  int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  how.stdoutFd = quiet;
  how.stderrFd = quiet;
  pid_t pid;
  ASSERT_EQ(tvproc::start(argv.data(), how, &pid), 0);
  close(quiet);

  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  char text[16] = "";
  ssize_t n = 0;
  for (;;) {
    struct pollfd wait = {reader, POLLIN, 0};
    if (poll(&wait, 1, 60000) <= 0) break;
    n = read(reader, text, sizeof text - 1);
    if (n != 0) break;  // 0: no writer has opened it yet
    close(reader);
    reader = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);  // blocks until the writer opens
  }
  close(reader);
  ASSERT_GT(n, 0) << "the ray tracer did not start";
  EXPECT_TRUE(isFolder(dir.file("work")));

  kill(pid, SIGHUP);
  tvproc::Outcome outcome = tvproc::wait(pid, 30000);
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_FALSE(outcome.succeeded());
  EXPECT_FALSE(isFolder(dir.file("work")));
}

// Remote rendering on this machine: the work folder is copied to the remote
// scratch folder, rendered there, the image fetched back, both removed.
TEST(RayshadeProgram, RendersThroughTheRemoteShellAndCopy) {
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  for (const char* folder : {"work", "remote", "images"}) mkdir(dir.file(folder).c_str(), 0755);
  std::string command =
      "rsh localhost " + tvtest::stagePath("subsystems/render/rayshade/rayshade");
  tvtest::ProgramResult result =
      render({"-nocopyright", "-tofile", "-r", "-s", dir.file("scene"), "-d", dir.file("work"),
              "-image", dir.file("images"), "out.rgb", "rgb", "-remote", command,
              dir.file("remote"), "localhost", dir.file("scene/scene.iv")});
  ASSERT_EQ(result.status, 0) << result.err;
  IMAGE* image = iopen(dir.file("images/out.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ysize, 267);
  iclose(image);
  EXPECT_TRUE(entries(dir.file("remote")).empty());
  EXPECT_FALSE(isFolder(dir.file("work")));

  // Without -r the work folder here stays; its copy there goes all the same.
  mkdir(dir.file("work").c_str(), 0755);
  result = render({"-nocopyright", "-tofile", "-s", dir.file("scene"), "-d", dir.file("work"), "-image",
                   dir.file("images"), "kept.rgb", "rgb", "-remote", command, dir.file("remote"), "localhost",
                   dir.file("scene/scene.iv")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(tvtest::fileExists(dir.file("images/kept.rgb")));
  EXPECT_TRUE(entries(dir.file("remote")).empty());
  EXPECT_FALSE(entries(dir.file("work")).empty());
}

// Remote rendering on another host (a private OpenSSH server on 127.0.0.1,
// named "tvremote"): the work folder goes over with rcp, the ray tracer runs
// through rsh, the image comes back, and both work folders are removed. A
// host that cannot be reached is a failure with ssh's reason.
TEST(RayshadeProgram, RendersOnAnotherHostThroughOpenSsh) {
  tvtest::PrivateSshd sshd;
  ASSERT_EQ(sshd.failure(), "");
  tvtest::ScratchDir dir;
  writeScene(dir, "");
  for (const char* folder : {"work", "remote", "images"}) mkdir(dir.file(folder).c_str(), 0755);
  std::string command = "rsh tvremote " + tvtest::stagePath("subsystems/render/rayshade/rayshade");
  tvtest::ProgramResult result =
      render({"-nocopyright", "-tofile", "-r", "-s", dir.file("scene"), "-d", dir.file("work"), "-image",
              dir.file("images"), "out.rgb", "rgb", "-remote", command, dir.file("remote"), "tvremote",
              dir.file("scene/scene.iv")},
             "", tvtest::stageDir(), sshd.clientConfig());
  ASSERT_EQ(result.status, 0) << result.err;
  IMAGE* image = iopen(dir.file("images/out.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ysize, 267);
  iclose(image);
  EXPECT_TRUE(entries(dir.file("remote")).empty());
  EXPECT_FALSE(isFolder(dir.file("work")));

  mkdir(dir.file("work").c_str(), 0755);
  std::string closed = "rsh tvclosed " + tvtest::stagePath("subsystems/render/rayshade/rayshade");
  tvtest::ProgramResult refused =
      render({"-nocopyright", "-tofile", "-r", "-s", dir.file("scene"), "-d", dir.file("work"), "-image",
              dir.file("images"), "again.rgb", "rgb", "-remote", closed, dir.file("remote"), "tvclosed",
              dir.file("scene/scene.iv")},
             "", tvtest::stageDir(), sshd.clientConfig());
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("Connection refused"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("Could not make a work folder in " + dir.file("remote") + " on tvclosed."),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("images/again.rgb")));
}

// A remote render started by hand from the user's folder, with a bare -o
// name: the remote folder receives only the run's scene and its texture, in
// a folder of the run's own, and keeps nothing once the image is back; on
// this machine directly and through ssh alike.
TEST(RayshadeProgram, ARemoteRenderSendsOnlyTheRunsOwnFiles) {
  tvtest::PrivateSshd sshd;
  ASSERT_EQ(sshd.failure(), "");
  for (const char* host : {"localhost", "tvremote"}) {
    SCOPED_TRACE(host);
    tvtest::ScratchDir dir;
    writeScene(dir, "");
    for (const char* folder : {"remote", "bin", "user", "user/lt", "user/.ssh", "tmp"})
      mkdir(dir.file(folder).c_str(), 0755);
    dir.write("user/secret.txt", "secret");
    dir.write("user/.ssh/id_ed25519", "key");
    // The run's folder there is named after the work folder, unless that
    // name is taken.
    bool taken = std::string(host) == "tvremote";
    if (taken) {
      mkdir(dir.file("remote/lt").c_str(), 0755);
      dir.write("remote/lt/keep.txt", "kept");
    }
    // The ray tracer there first lists what reached the remote folder.
    dir.write("bin/listing-rayshade", "#!/bin/sh\nfind '" + dir.file("remote") + "' | sort > '" +
                                          dir.file("remote.list") + "'\nexec '" +
                                          tvtest::stagePath("subsystems/render/rayshade/rayshade") + "' \"$@\"\n");
    chmod(dir.file("bin/listing-rayshade").c_str(), 0755);
    std::string command = std::string("rsh ") + host + " " + dir.file("bin/listing-rayshade");
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath(PROGRAM);
    request.args = {"-nocopyright", "-d", "lt", "-o", "r.ray", "-f", "r.rle", "-s", dir.file("scene"),
                    "-remote", command, dir.file("remote"), host, dir.file("scene/scene.iv")};
    request.cwd = dir.file("user");
    request.env = {{"VADADEVIZ", tvtest::stageDir()}, {"TMPDIR", dir.file("tmp")}, {"HOME", dir.path()},
                   {"PATH", tvtest::stagePath("bin") + ":/usr/bin:/bin"}, {"DISPLAY", std::nullopt},
                   {"LOGNAME", "tv-render-test-user"}, {"TV_SSH_CONFIG", sshd.clientConfig()}};
    request.timeoutSeconds = 120;
    tvtest::ProgramResult result = tvtest::run(request);
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream listed(tvtest::readFile(dir.file("remote.list")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(listed, line);)
      if (line.rfind(dir.file("remote/lt/keep.txt"), 0) != 0 && (!taken || line != dir.file("remote/lt")))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << tvtest::readFile(dir.file("remote.list"));
    EXPECT_EQ(lines[0], dir.file("remote"));
    std::string own = lines[1];
    if (taken)
      EXPECT_EQ(own.rfind(dir.file("remote/rayshade.yq."), 0), 0u) << own;
    else
      EXPECT_EQ(own, dir.file("remote/lt"));
    EXPECT_EQ(lines[2], own + "/brick.rgb");
    EXPECT_EQ(lines[3], own + "/r.ray");
    EXPECT_EQ(entries(dir.file("remote")), taken ? std::vector<std::string>{"lt"} : std::vector<std::string>{});
    if (taken) EXPECT_EQ(tvtest::readFile(dir.file("remote/lt/keep.txt")), "kept");
    EXPECT_TRUE(tvtest::fileExists(dir.file("user/lt/r.rle")));
    std::vector<std::string> names = entries(dir.file("user"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".ssh", "lt", "r.ray", "secret.txt"}));
  }
}

}  // namespace

namespace {

// A scene as the modeller saves it: its render settings kit keeps the
// default image folder "/usr/tmp", which the file does not name.
TEST(RayshadeProgram, TheCommandLinesImageBeatsTheScenesAndUsrTmpIsTheScratchFolder) {
  tvtest::ScratchDir dir;
  writeScene(dir, settingsKit(""));
  for (const char* folder : {"tmp", "home", "images", "work", "work2"})
    mkdir(dir.file(folder).c_str(), 0755);
  auto run = [&](const std::vector<std::string>& args) {
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath(PROGRAM);
    request.args = args;
    request.env["VADADEVIZ"] = tvtest::stageDir();
    request.env["PATH"] = tvtest::stagePath("bin") + ":/usr/bin:/bin";
    request.env["HOME"] = dir.file("home");
    request.env["TMPDIR"] = dir.file("tmp");
    request.env["DISPLAY"] = std::nullopt;
    request.env["LOGNAME"] = "tv-render-test-user";
    request.timeoutSeconds = 120;
    return tvtest::run(request);
  };
  tvtest::ProgramResult given =
      run({"-nocopyright", "-tofile", "-s", dir.file("scene"), "-d", dir.file("work"), "-image",
           dir.file("images"), "out.gif", "gif", dir.file("scene/scene.iv")});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.err.find("/usr/tmp"), std::string::npos) << given.err;
  EXPECT_EQ(decode("giftopnm", dir.file("images/out.gif")).width, 389);

  // Without one, the scene's "/usr/tmp" is the scratch folder.
  tvtest::ProgramResult scenes = run({"-nocopyright", "-tofile", "-s", dir.file("scene"), "-d",
                                      dir.file("work2"), dir.file("scene/scene.iv")});
  EXPECT_EQ(scenes.status, 0) << scenes.err;
  EXPECT_EQ(scenes.err.find("/usr/tmp"), std::string::npos) << scenes.err;
  IMAGE* image = iopen(dir.file("tmp/tarvo.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr) << scenes.err;
  EXPECT_EQ(image->xsize, 389);
  iclose(image);
}

}  // namespace
