// Scene files through the project manager: plain Inventor files into
// objects, saving and reopening, plain and VRML export, import through the
// installation's translators (run without a shell), compressed and failed
// saves, auto-save, remote scenes, grouping, duplicates and undo.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/SoInput.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TextureFile.h"
#include "YqcRegistration.h"
#include "YqlDisplayStyle.h"
#include "YqlTextureEditor.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YquSystem.h"
#include "tvtest/LoopbackHttp.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The model is read from the machine's Inventor data folder, not from the scratch folder, so the
// test that loads it needs that data to be installed.
const char kModel[] = "/usr/share/inventor/data/models/household/trackLights.iv";

// Each test gets a fresh fixture with its own folder tree, but the environment, the working folder
// and YQM_MAIN belong to the whole process. SetUp therefore assigns them anew each time, and
// TearDown puts back TMPDIR and clears the two pointers. VADADEVIZ and CONFIRM_LOG keep their last
// values until the next SetUp overwrites them.
class SceneFiles : public ::testing::Test {
 protected:
  // Runs once before the first test. The database is started first because node kits and
  // interaction nodes register their types in it, and no scene node may be made before that.
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqnUtil::init();
    // 3D text is drawn with the installation's fonts (read once).
    setenv("FL_FONT_PATH", tvtest::stagePath("fonts").c_str(), 1);
  }
  // Folders and environment come first, then the manager, then the tool manager that is built on
  // the manager's selection. A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    // An installation of the test's own: the staged converters and
    // translator folders, and a confirm tool that answers $CONFIRM_ANSWER.
    install = dir.file("install");
    // mkdir makes one level at a time, so the parent has to exist before bin.
    mkdir(install.c_str(), 0755);
    mkdir((install + "/bin").c_str(), 0755);
    // The programs are linked one by one into a real bin folder, so a test can add scripts such as
    // vrmlpreview beside them without writing into the staged tree.
    for (const char* program : {"quarn", "marlin", "lanyard"})
      symlink(tvtest::stagePath(std::string("bin/") + program).c_str(),
              (install + "/bin/" + program).c_str());
    // The whole folder is one link into the staged tree. Tests that bring their own translators
    // therefore build another root and point VADADEVIZ at it instead of writing below this one.
    symlink(tvtest::stagePath("subsystems").c_str(), (install + "/subsystems").c_str());
    // Each question adds one line with all its words to the log, and the answer goes to standard
    // output. The ":-" form gives Ok when CONFIRM_ANSWER is unset and also when it is empty.
    dir.write("install/bin/YqConfirm",
              "#!/bin/sh\necho \"$*\" >> \"$CONFIRM_LOG\"\necho \"${CONFIRM_ANSWER:-Ok}\"\n");
    chmod((install + "/bin/YqConfirm").c_str(), 0755);
    setenv("VADADEVIZ", install.c_str(), 1);
    setenv("CONFIRM_LOG", dir.file("confirm.log").c_str(), 1);
    // A test that answered "Cancel" leaves the variable set in this process. Without this line the
    // next test would have its questions refused.
    unsetenv("CONFIRM_ANSWER");
    mkdir(dir.file("scratch").c_str(), 0755);
    // The value is copied into a string before setenv, since the pointer from getenv may no longer
    // be good once the variable changes.
    const char* scratch = getenv("TMPDIR");
    oldTmp = scratch ? scratch : "";
    setenv("TMPDIR", dir.file("scratch").c_str(), 1);
    mkdir(dir.file("projects").c_str(), 0755);
    YqmProject::_projectDirName = dir.file("projects");
    // Files written under a relative name by the code being tested, or by programs it starts, land
    // in the scratch folder and not where the test was launched.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    YqtUndo::init(nullptr);
    manager = new YqmProjectMgr;
    // The manager is made known to the program before the callbacks are registered and before the
    // tool manager takes its selection.
    YQM_MAIN.projectMgr = manager;
    YqcRegisterCallbacks();  // the tool makers
    YQM_MAIN.toolMgr = new YqmToolMgr(manager->getSelection());
    // Every test begins with an open project, so tmpDir and sceneDir can be asked for at once, and
    // with no objects of an earlier test.
    ASSERT_EQ(manager->newProject(nullptr, 0), 1);
    manager->loadResize = 0;  // objects keep the placement of their files
  }
  // The reverse of SetUp: the tool manager was given the manager's selection, so it goes first,
  // while that selection still exists.
  void TearDown() override {
    delete YQM_MAIN.toolMgr;
    YQM_MAIN.toolMgr = nullptr;
    delete manager;
    YQM_MAIN.projectMgr = nullptr;
    // An empty oldTmp stands for a variable that was not set, so it is removed again rather than
    // left set to an empty text.
    if (oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", oldTmp.c_str(), 1);
    // The process must not stay in the scratch folder, because the dir member is destroyed only
    // after TearDown returns. ADD_FAILURE records the problem and lets the rest go on.
    if (chdir("/") != 0) ADD_FAILURE();
  }
  // Being a set, the result hides repeated names: two objects called "Box" give one entry.
  // Comparing its size with objectCount() therefore shows whether the names are unique.
  std::set<std::string> objectNames() {
    std::set<std::string> names;
    SoSwitch* objects = manager->getObjectsSwitch();
    for (int i = 0; i < objects->getNumChildren(); i++)
      names.insert(YqnUtil::getName(objects->getChild(i)));
    return names;
  }
  int objectCount() { return manager->getObjectsSwitch()->getNumChildren(); }
  // The cast is not checked: the index must be below objectCount(), and the child must really be a
  // kit of this class.
  YqnTarvoKit* object(int i) { return (YqnTarvoKit*)manager->getObjectsSwitch()->getChild(i); }
  // The script appends, so this holds every question since the test began and not just the last
  // one.
  std::string confirmLog() { return tvtest::readFile(dir.file("confirm.log")); }
  // Runs ivcat on a file; its status.
  int ivcat(const std::string& file) {
    // The converted text is thrown away. Only the exit status counts, as a sign that Inventor's
    // own reader accepts the file.
    tvtest::ProgramRun run;
    run.program = "ivcat";
    run.args = {"-o", "/dev/null", file};
    return tvtest::run(run).status;
  }
  // Inventor picks its parser by the first line, so the header must come before anything else in
  // the file.
  std::string scene(const std::string& body) {
    return "#Inventor V2.1 ascii\n" + body + "\n";
  }

  tvtest::ScratchDir dir;
  // The root that VADADEVIZ names unless a test points it elsewhere.
  std::string install;
  // TMPDIR as it was before the test, empty when it was not set.
  std::string oldTmp;
  // Owned by the fixture and deleted in TearDown. YQM_MAIN.projectMgr holds the same pointer, so
  // both must change together.
  YqmProjectMgr* manager = nullptr;
};

// A round trip: load, save, reopen, then compare the count and the names with those taken before
// the save.
TEST_F(SceneFiles, APlainInventorModelBecomesNamedObjectsThatSaveAndReopen) {
  ASSERT_EQ(manager->loadFile(kModel), 1);
  // The file's shapes arrive as objects of their own, named from the file.
  ASSERT_GT(objectCount(), 1);
  // The names are kept for the comparison at the end, because newProject replaces the objects they
  // were read from.
  std::set<std::string> names = objectNames();
  EXPECT_GT(names.size(), 1u);
  // The conversion question was asked once, in the user's words.
  EXPECT_NE(confirmLog().find("Convert to TARVO-INVENTOR format?"), std::string::npos);

  // The name is given without an ending and saveFile adds ".scene.iv", so "lights" is written as
  // "lights.scene.iv". The test adds the same ending before it looks for the file.
  std::string saved = dir.file("lights");
  ASSERT_EQ(manager->saveFile(saved.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  saved += ".scene.iv";
  ASSERT_TRUE(tvtest::fileExists(saved));
  EXPECT_EQ(ivcat(saved), 0);
  // Taken before newProject, which empties the scene before it reads the saved file.
  int count = objectCount();
  ASSERT_EQ(manager->newProject(saved.c_str(), 0), 1);
  EXPECT_EQ(objectCount(), count);
  EXPECT_EQ(objectNames(), names);
}

// Names get a prefix on export and lose it on import: Lamp is written as Tarvo_Lamp and comes back
// as Lamp. The text is checked for the first step and the reloaded objects for the second.
TEST_F(SceneFiles, PlainExportKeepsNoClassOfOursAndReimportsTheNames) {
  dir.write("in.iv", scene("Separator { DEF Lamp Cube {} Translation { translation 3 0 0 } "
                           "DEF Shade Cone {} }"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  ASSERT_EQ(objectCount(), 2);  // a file's group that was only a container is unpacked
  // The checks below search the file as text, which a binary scene would not allow.
  manager->saveBinary = 0;
  manager->saveFileFormat = "OPEN-INVENTOR.iv";
  std::string out = dir.file("plain.iv");
  ASSERT_EQ(manager->saveFile(out.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  std::string text = tvtest::readFile(out);
  EXPECT_EQ(text.find("Yqn"), std::string::npos);
  // The prefix must be put on once: the scene root is Tarvo_Scene, not that name with a further
  // suffix. The blank that ends the next search text makes it match the whole name.
  EXPECT_EQ(text.find("Tarvo_Scene_Tarvo"), std::string::npos);
  EXPECT_NE(text.find("DEF Tarvo_Scene "), std::string::npos);
  EXPECT_NE(text.find("DEF Tarvo_Lamp "), std::string::npos);
  EXPECT_EQ(ivcat(out), 0);
  // Through the scene optimiser, run without a shell on a file name with a
  // blank and a quote.
  manager->saveOptimize = 1;
  std::string optimised = dir.file("it's fixed.iv");
  ASSERT_EQ(manager->saveFile(optimised.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  // The header is 20 characters long, so compare gives 0 only if the file starts with it. A file
  // left empty or filled with an error message would fail here.
  EXPECT_EQ(tvtest::readFile(optimised).compare(0, 20, "#Inventor V2.1 ascii"), 0);
  EXPECT_EQ(ivcat(optimised), 0);
  manager->saveOptimize = 0;
  // The scene is emptied first because a loaded object whose name is already taken gets a number.
  // With the old objects still there, Lamp could not come back as plain Lamp.
  ASSERT_EQ(manager->newProject(nullptr, 0), 1);
  ASSERT_EQ(manager->loadFile(out.c_str()), 1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Lamp", "Shade"}));
}

// The texture file is compressed as the system's image writer saves it; the
// scene names it relative to its own folder.
TEST_F(SceneFiles, AModelNamingACompressedTextureShowsItAndSavesTheName) {
  // The same pixels are looked for twice, after the first load and after reopening the saved
  // scene, so both the reading of the compressed file and the saved name are put to use.
  mkdir(dir.file("model").c_str(), 0755);
  ASSERT_TRUE(writeTextureFile(dir.file("model/bricks.rgb"), true));
  dir.write("model/wall.iv", scene("Separator { Texture2 { filename \"bricks.rgb\" } Cube {} }"));
  // Gives the raw pixels, or an empty string when the object has no texture part or no image.
  // FALSE asks for the part without creating it. The byte count is width times height times
  // components, with size_t first so the product is formed in the wide type; the explicit length
  // also keeps zero bytes.
  auto shownPixels = [](YqnTarvoKit* kit) {
    SoTexture2* texture = (SoTexture2*)kit->getPart("texture2", FALSE);
    SbVec2s size(0, 0);
    int components = 0;
    const unsigned char* bytes = texture ? texture->image.getValue(size, components) : nullptr;
    return bytes ? std::string((const char*)bytes, size_t(size[0]) * size[1] * components)
                 : std::string();
  };
  ASSERT_EQ(manager->loadFile(dir.file("model/wall.iv").c_str()), 1);
  ASSERT_EQ(objectCount(), 1);
  EXPECT_EQ(shownPixels(object(0)), kTexturePixels);

  std::string saved = dir.file("model/wall");
  manager->saveBinary = 0;
  ASSERT_EQ(manager->saveFile(saved.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  saved += ".scene.iv";
  std::string text = tvtest::readFile(saved);
  // Loading named the image by its absolute path (and linked it into the
  // scene folder).
  EXPECT_NE(text.find("/model/bricks.rgb\""), std::string::npos);
  // A scene that carried the pixels would have an image field. Its absence shows that the pixels
  // found after reopening were read from the texture file.
  EXPECT_EQ(text.find(" image "), std::string::npos) << "the pixels stay in their file";
  ASSERT_EQ(manager->newProject(saved.c_str(), 0), 1);
  ASSERT_EQ(objectCount(), 1);
  EXPECT_EQ(shownPixels(object(0)), kTexturePixels);
}

TEST_F(SceneFiles, TranslatorsImportDxfAndLightWave) {
  // DXF is made of line pairs, a group code and then its value. Code 8 gives the layer, here Wall,
  // which becomes the object's name. Codes 10, 20, 30 to 13, 23, 33 give the corners (0,0,0),
  // (1,0,0), (1,1,0) and (0,1,0).
  dir.write("face.dxf",
            "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nWall\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
            "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(manager->loadFile(dir.file("face.dxf").c_str()), 1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Wall"}));
  // A LightWave object: one triangle on surface "Skin".
  auto be16 = [](int v) { return std::string{char(v >> 8), char(v & 0xff)}; };
  // The high half is written first, as the format is big-endian on every machine: 36 becomes the
  // bytes 00 00 00 24.
  auto be32 = [&](unsigned v) { return be16(v >> 16) + be16(v & 0xffff); };
  // memcpy takes the bits of the float as they are, where a cast would convert the value. 1.0
  // gives 3f 80 00 00.
  auto f32 = [&](float f) {
    unsigned bits;
    memcpy(&bits, &f, 4);
    return be32(bits);
  };
  // A chunk is a four-letter id, the length of its data and the data. No padding byte is added, so
  // callers must pass data of even length; the three below have 36, 6 and 10 bytes.
  auto chunk = [&](const std::string& id, const std::string& data) {
    return id + be32((unsigned)data.size()) + data;
  };
  // Three points of three floats each: (0,0,0), (1,0,0) and (0,1,0).
  std::string points = f32(0) + f32(0) + f32(0) + f32(1) + f32(0) + f32(0) + f32(0) + f32(1) + f32(0);
  // The length 6 is needed because the name holds zero bytes, at which a plain C string would end.
  // The polygon says 3 corners, then points 0, 1 and 2, then surface 1, as surfaces are counted
  // from one.
  std::string body = chunk("PNTS", points) + chunk("SRFS", std::string("Skin\0\0", 6)) +
                     chunk("POLS", be16(3) + be16(0) + be16(1) + be16(2) + be16(1));
  // The FORM length covers the four letters LWOB and all chunks with their 8-byte heads: 4 + 44 +
  // 14 + 18 = 80. It leaves out FORM and the length itself.
  dir.write("thing.lwo", "FORM" + be32((unsigned)(4 + body.size())) + "LWOB" + body);
  ASSERT_EQ(manager->loadFile(dir.file("thing.lwo").c_str()), 1);
  // Loading adds to the open project, so the DXF object is still counted beside the new one.
  EXPECT_EQ(objectCount(), 2);
}

TEST_F(SceneFiles, TranslatorsGetTheirWordsWithoutAShellAndStaleOutputNeverPasses) {
  // A recording translator sorted before the real one for ".dxf".
  std::string root = dir.file("own");
  // The program is found by the folder's name with ".trn" added, so folder and file must be
  // renamed together.
  std::string folder = root + "/subsystems/translatorsIn/A.dxf";
  ASSERT_TRUE(YquSystem::mkdir(folder.c_str()));
  std::string log = dir.file("args.log");
  // Each argument is printed on a line of its own, so a name split at its blank would show as two
  // lines. The scene is written to "$2" because the arguments arrive as -o, output, input.
  dir.write("own/subsystems/translatorsIn/A.dxf/A.dxf.trn",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + log +
                "\nprintf '#Inventor V2.1 ascii\\nDEF Made Cube {}\\n' > \"$2\"\n");
  chmod((folder + "/A.dxf.trn").c_str(), 0755);
  mkdir((root + "/bin").c_str(), 0755);
  // The new root has its own bin, so the confirm script must be linked there too or the import
  // could not ask its questions.
  symlink((install + "/bin/YqConfirm").c_str(), (root + "/bin/YqConfirm").c_str());
  setenv("VADADEVIZ", root.c_str(), 1);
  // A shell would split this name at the blank and start a second command after the semicolon.
  // Passed directly, it stays one argument.
  std::string odd = dir.write("a b;touch x.dxf", "not really a drawing\n");
  ASSERT_EQ(manager->loadFile(odd.c_str()), 1);
  std::string scratch = manager->getProject()->tmpDir + "/Tmp.iv";
  char resolved[1024];
  // The translator is given the absolute path, so the expected log line is built from the resolved
  // name.
  YquSystem::getAbsolutePath(odd.c_str(), resolved, nullptr);
  EXPECT_EQ(tvtest::readFile(log), "-o\n" + scratch + "\n" + resolved + "\n");
  EXPECT_FALSE(tvtest::fileExists(dir.file("x")));
  EXPECT_FALSE(tvtest::fileExists(manager->getProject()->tmpDir + "/x"));
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Made"}));

  // A translator that exits 0 but writes nothing: the scratch scene left by
  // the last import does not count, and no other translator is tried
  // without asking (the answer here is "Cancel").
  dir.write("own/subsystems/translatorsIn/A.dxf/A.dxf.trn", "#!/bin/sh\nexit 0\n");
  // Placed at the very path where the translator should have written. If the import looked only
  // for a file there, an object named Stale would appear.
  tvtest::writeFile(scratch, "#Inventor V2.1 ascii\nDEF Stale Cube {}\n");
  setenv("CONFIRM_ANSWER", "Cancel", 1);
  EXPECT_EQ(manager->loadFile(odd.c_str()), 0);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Made"}));
}

// Inventor reads no node of a VRML 2.0 file: its import says so, once, and
// brings nothing into the scene.
TEST_F(SceneFiles, AVrml2FileIsRefusedAsWhatItIs) {
  // The file holds a shape, so an empty scene afterwards comes from the refusal and not from a
  // file with nothing to show.
  std::string scene = dir.write("scene.wrl",
                                "#VRML V2.0 utf8\nNavigationInfo { type \"EXAMINE\" }\n"
                                "Shape { geometry Box { } }\n");
  setenv("CONFIRM_ANSWER", "Cancel", 1);
  EXPECT_EQ(manager->loadFile(scene.c_str()), 0);
  EXPECT_EQ(objectCount(), 0);
  std::string log = confirmLog();
  EXPECT_NE(log.find("the file is VRML 2.0; only VRML 1.0 is read"), std::string::npos) << log;
  // The other translators are offered as such: one for the type was there.
  EXPECT_NE(log.find("The translator for the type of this file could not read it."), std::string::npos) << log;
  EXPECT_EQ(log.find("No translator is installed"), std::string::npos) << log;
}

TEST_F(SceneFiles, UnknownFilesAskBeforeOtherTranslatorsAreTried) {
  std::string odd = dir.write("notes.xyz", "plain words\n");
  // The load stops at the question: with "Cancel" it returns 0 and adds nothing. The default "Ok"
  // would go on to the other translators.
  setenv("CONFIRM_ANSWER", "Cancel", 1);
  EXPECT_EQ(manager->loadFile(odd.c_str()), 0);
  EXPECT_NE(confirmLog().find("Try the other installed translators?"), std::string::npos);
  EXPECT_EQ(objectCount(), 0);
}

TEST_F(SceneFiles, PublishWritesVrmlThroughTheExportTranslator) {
  dir.write("in.iv", scene("DEF Ball Sphere {}"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  manager->saveFileFormat = "VRML.wrl";
  // For VRML only ".wrl" is added, without the ".scene" of the native format: "ball" becomes
  // "ball.wrl". The folder is made before the save, which does not create one.
  std::string out = dir.file("publish/ball");
  mkdir(dir.file("publish").c_str(), 0755);
  ASSERT_EQ(manager->saveFile(out.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  std::string text = tvtest::readFile(out + ".wrl");
  // The first 17 characters are the 16 of the header and its line end, so a longer header line
  // would not pass.
  EXPECT_EQ(text.compare(0, 17, "#VRML V1.0 ascii\n"), 0) << text.substr(0, 40);
  EXPECT_EQ(ivcat(out + ".wrl"), 0);
  EXPECT_NE(text.find("Tarvo_Ball"), std::string::npos);
}

// The triangles the scene toolkit (ivview's reader) sees in a file.
int inventorTriangles(const std::string& file) {
  // A file that cannot be opened or read gives -1, which no real count equals. A readable scene
  // without shapes gives 0.
  SoInput in;
  if (!in.openFile(file.c_str())) return -1;
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return -1;
  // The root comes back with no reference. Without this one, applying the action could bring its
  // count back to zero and delete it, and the unref below would touch freed memory.
  root->ref();
  int count = 0;
  SoCallbackAction counter;
  // The action wants a plain function, so the lambda captures nothing and reaches the counter
  // through the user data pointer. It is called once for each triangle of each shape.
  counter.addTriangleCallback(SoShape::getClassTypeId(),
                              [](void* n, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                                 const SoPrimitiveVertex*) { ++*(int*)n; },
                              &count);
  counter.apply(root);
  root->unref();
  return count;
}

// Export, publish and the previewer's file are VRML 1.0: Faces objects
// (triangle strips) become indexed face sets, nodes VRML lacks stay out, and
// the suite's VRML reader and the toolkit's see the same triangles (of
// shapes both tessellate alike: primitives each make in their own way).
TEST_F(SceneFiles, VrmlOutputHoldsOnlyVrmlNodesWithEveryTriangle) {
  // A strip of n corners makes n - 2 triangles: the strips of Sheet give 4 and 1, wait for Fan's
  // 1, and the total is 6. The Complexity node is there to be left out of the export.
  dir.write("in.iv", scene("DEF Sheet Separator { Complexity { value 0.3 } Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, "
                           "1 1 0, 0 2 0, 1 2 0] } IndexedTriangleStripSet { coordIndex [0, 1, 2, 3, 4, 5, -1, 0, "
                           "1, 3, -1] } } DEF Fan Separator { Coordinate3 { point [0 0 1, 1 0 1, 1 1 1] } TriangleStripSet { "
                           "numVertices [3] } }"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  // Counted in the source and asserted to be 6 first, so the later comparisons cannot agree on a
  // wrong number.
  int source = inventorTriangles(dir.file("in.iv"));
  ASSERT_EQ(source, 6);
  manager->saveFileFormat = "VRML.wrl";
  mkdir(dir.file("out").c_str(), 0755);
  std::string exported = dir.file("out/export");
  ASSERT_EQ(manager->saveFile(exported.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  // previewVRML starts this program, so a script that just succeeds lets it return 1 without a
  // viewer. The file it wrote stays in the scene folder for the loop below.
  dir.write("install/bin/vrmlpreview", "#!/bin/sh\nexit 0\n");
  chmod((install + "/bin/vrmlpreview").c_str(), 0755);
  ASSERT_EQ(manager->previewVRML(), 1);
  // Both ways of writing VRML go through the same checks, and SCOPED_TRACE names the file in a
  // failure.
  for (const std::string& file : {exported + ".wrl", manager->getProject()->sceneDir + "/Preview.scene.wrl"}) {
    SCOPED_TRACE(file);
    std::string text = tvtest::readFile(file);
    ASSERT_EQ(text.compare(0, 17, "#VRML V1.0 ascii\n"), 0) << text.substr(0, 40);
    EXPECT_EQ(text.find("TriangleStripSet"), std::string::npos);
    EXPECT_EQ(text.find("Complexity"), std::string::npos);
    EXPECT_NE(text.find("IndexedFaceSet"), std::string::npos);
    EXPECT_EQ(inventorTriangles(file), source);
    tvtest::ProgramRun world;
    world.program = tvtest::stagePath("bin/kaz_fromvrml");
    // The converter takes the scene on standard input. It has to end with status 0 and also print
    // nothing on its error output.
    world.input = text;
    world.cwd = dir.path();
    tvtest::ProgramResult read = tvtest::run(world);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err, "");
    size_t triangles = 0;
    // Counts the triangle entries of the converter's output. The tab and the blank keep longer
    // words from matching, and starting again at at + 1 counts each entry once.
    for (size_t at = read.out.find("\ttriangle "); at != std::string::npos; at = read.out.find("\ttriangle ", at + 1))
      triangles++;
    EXPECT_EQ((int)triangles, source);
  }
}

// Textures (with their coordinates and transform) and 3D text reach VRML
// 1.0 readers: the suite's world converter and its VRML converter.
TEST_F(SceneFiles, VrmlOutputKeepsTexturesAndTextForVrmlReaders) {
  ASSERT_TRUE(writeTextureFile(dir.file("bricks.rgb")));
  // The points are numbered row by row, so the face takes them as 0, 1, 3, 2 to go round the
  // square; 0, 1, 2, 3 would cross itself. The text is lifted by 3 so its triangles can be told
  // from the wall's by height.
  dir.write("in.iv", scene("DEF Wall Separator { Texture2 { filename \"bricks.rgb\" } Texture2Transform { "
                           "scaleFactor 2 2 } Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, 1 1 0] } "
                           "TextureCoordinate2 { point [0 0, 1 0, 0 1, 1 1] } IndexedFaceSet { coordIndex "
                           "[0, 1, 3, 2, -1] textureCoordIndex [0, 1, 3, 2, -1] } } DEF Title Separator { "
                           "Translation { translation 0 3 0 } Text3 { string \"Hi\" parts ALL } }"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  ASSERT_EQ(objectCount(), 2);
  manager->saveFileFormat = "VRML.wrl";
  mkdir(dir.file("out").c_str(), 0755);
  std::string exported = dir.file("out/export");
  ASSERT_EQ(manager->saveFile(exported.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  exported += ".wrl";
  std::string text = tvtest::readFile(exported);
  EXPECT_NE(text.find("Texture2 {"), std::string::npos) << text;
  EXPECT_NE(text.find("bricks.rgb"), std::string::npos);
  EXPECT_NE(text.find("Texture2Transform {"), std::string::npos);
  EXPECT_NE(text.find("TextureCoordinate2 {"), std::string::npos);
  // VRML 1.0 has no Text3, so the letters must arrive as ordinary faces. A "fields [" list is how
  // a file describes nodes foreign to the format, and none may be needed.
  EXPECT_EQ(text.find("Text3"), std::string::npos);
  EXPECT_EQ(text.find("fields ["), std::string::npos);

  // The world converter: one texture, the wall's two triangles and the text's.
  tvtest::ProgramRun world;
  world.program = tvtest::stagePath("bin/kaz_fromvrml");
  world.input = text;
  world.cwd = dir.file("out");
  tvtest::ProgramResult read = tvtest::run(world);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("Texture "), std::string::npos) << read.out.substr(0, 2000);
  size_t triangles = 0;
  for (size_t at = read.out.find("\ttriangle "); at != std::string::npos; at = read.out.find("\ttriangle ", at + 1))
    triangles++;
  // The wall gives 2 triangles, so more than 22 in all means that over 20 came from the letters. A
  // lower bound is used because the exact number depends on how the font outlines are divided.
  EXPECT_GT((int)triangles, 2 + 20) << "the wall and the text's letters";

  // The VRML converter: an Inventor scene with the texture, its transform
  // and coordinates, and the text's triangles above the wall.
  tvtest::ProgramRun inventor;
  inventor.program = tvtest::stagePath("bin/lanyard");
  inventor.args = {exported, dir.file("out/back.iv")};
  inventor.cwd = dir.file("out");
  tvtest::ProgramResult converted = tvtest::run(inventor);
  ASSERT_EQ(converted.status, 0) << converted.err;
  SoInput in;
  ASSERT_TRUE(in.openFile(dir.file("out/back.iv").c_str()));
  SoSeparator* back = SoDB::readAll(&in);
  ASSERT_NE(back, nullptr);
  back->ref();
  // Filled in by the callback: triangles that show the wall's image, triangles high enough to be
  // text, and whether the doubled texture scale was met.
  struct Seen {
    int textured = 0, high = 0;
    bool scaled = false;
  } seen;
  SoCallbackAction look;
  look.addTriangleCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction* action, const SoPrimitiveVertex* a, const SoPrimitiveVertex*,
         const SoPrimitiveVertex*) {
        Seen* seen = (Seen*)data;
        SbVec2s size;
        int components = 0;
        // The width of 2 picks out the texture made for this test. Letters without a texture do
        // not count.
        if (action->getTextureImage(size, components) && size[0] == 2) {
          seen->textured++;
          // The first element of the matrix is the scale along the image's width, which is 2 when
          // the scaleFactor of the source survived both conversions.
          if (action->getTextureMatrix()[0][0] == 2.0f) seen->scaled = true;
        }
        SbVec3f world;
        // Points are given in the shape's own space, so the model matrix is applied before the
        // height is judged. The wall ends at 1 and the text starts near 3, which puts the limit of
        // 2.5 between them.
        action->getModelMatrix().multVecMatrix(a->getPoint(), world);
        if (world[1] > 2.5f) seen->high++;
      },
      &seen);
  look.apply(back);
  back->unref();
  // The square is split into two triangles, and both must carry the image.
  EXPECT_EQ(seen.textured, 2);
  EXPECT_TRUE(seen.scaled);
  EXPECT_GT(seen.high, 20);
}

// The textures that shapes of an Inventor file show, in the order reached:
// width, height and components of each shape's texture image.
std::vector<std::string> textureImages(const std::string& file) {
  // A file that cannot be opened or read gives an empty list, which differs from any list a test
  // expects.
  std::vector<std::string> seen;
  SoInput in;
  if (!in.openFile(file.c_str())) return seen;
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return seen;
  root->ref();
  SoCallbackAction look;
  // A pre-callback runs once for each shape, before its geometry, so a cube adds one entry and not
  // one for each of its triangles.
  look.addPreCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction* action, const SoNode*) {
        // Starting from zero makes a shape without a texture appear as "0x0x0", so it is seen in
        // the comparison instead of being passed over.
        SbVec2s size(0, 0);
        int components = 0;
        action->getTextureImage(size, components);
        ((std::vector<std::string>*)data)
            ->push_back(std::to_string(size[0]) + "x" + std::to_string(size[1]) + "x" + std::to_string(components));
        return SoCallbackAction::CONTINUE;
      },
      &seen);
  look.apply(root);
  root->unref();
  return seen;
}

// Every kind of image the texture tool puts on an object (the gallery's
// run-length SGI brick, a verbatim SGI file, PPM, GIF and JPEG) is kept in
// the VRML export, and both VRML readers of the suite find it there.
TEST_F(SceneFiles, VrmlExportKeepsEveryKindOfTextureImage) {
  const std::string gallery = tvtest::stagePath("subsystems/textures/Tarvo_gallery");
  const std::string sunset = gallery + "/sunset.ppm";
  // JPEG images are read through the installation's djpeg.
  ASSERT_EQ(symlink(tvtest::stagePath("sbin").c_str(), (install + "/sbin").c_str()), 0);
  // The programs started below get exactly these variables. PATH must lead to the image
  // converters, and VADADEVIZ to the installation whose sbin was just linked.
  std::map<std::string, std::optional<std::string>> env = {{"PATH", "/usr/bin:/bin"},
                                                           {"HOME", dir.path()},
                                                           {"TMPDIR", dir.file("scratch")},
                                                           {"VADADEVIZ", install}};
  // Runs a converter, stores its standard output under the given name in the scratch folder and
  // returns the full path. The status is checked with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  auto convert = [&](const std::string& program, std::vector<std::string> args, const std::string& out) {
    tvtest::ProgramRun run;
    run.program = program;
    run.args = args;
    run.env = env;
    tvtest::ProgramResult made = tvtest::run(run);
    EXPECT_EQ(made.status, 0) << program << ": " << made.err;
    dir.write(out, made.out);
    return dir.file(out);
  };
  // The order matters below: entries 0 and 1 are SGI files that the export names by path, while 2
  // to 4 are images it writes into the scene itself.
  const std::vector<std::string> images = {
      gallery + "/brick.rgb", convert("pnmtosgi", {"-verbatim", sunset}, "sunset.rgb"), sunset,
      convert("ppmtogif", {sunset}, "sunset.gif"), convert("cjpeg", {sunset}, "sunset.jpg")};
  std::string body;
  // One cube for each image, Box0 to Box4, each a separate object so that each can take its own
  // texture.
  for (size_t i = 0; i < images.size(); i++) body += "DEF Box" + std::to_string(i) + " Cube {}\n";
  dir.write("in.iv", scene(body));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  ASSERT_EQ(objectCount(), (int)images.size());
  // TRUE creates the texture part, since a plain cube comes without one.
  for (size_t i = 0; i < images.size(); i++)
    YqlTextureEditor::setFilename((SoTexture2*)object((int)i)->getPart("texture2", TRUE), images[i].c_str(),
                                  nullptr, nullptr);
  manager->saveFileFormat = "VRML.wrl";
  mkdir(dir.file("out").c_str(), 0755);
  std::string exported = dir.file("out/boxes");
  ASSERT_EQ(manager->saveFile(exported.c_str(), nullptr, YqmProjectMgr::SCENE), 1) << YqmError::lastMessage();
  exported += ".wrl";
  std::string text = tvtest::readFile(exported);
  ASSERT_EQ(text.compare(0, 17, "#VRML V1.0 ascii\n"), 0) << text.substr(0, 40);
  // The quotes on both sides make sure that the whole path is named and not just the end of a
  // longer one.
  EXPECT_NE(text.find("\"" + images[0] + "\""), std::string::npos);
  EXPECT_NE(text.find("\"" + images[1] + "\""), std::string::npos);

  // The world converter: the two named files and the three images it
  // writes out of the scene, each with its own texture.
  tvtest::ProgramRun world;
  world.program = tvtest::stagePath("bin/kaz_fromvrml");
  world.input = text;
  world.cwd = dir.file("out");
  world.env = env;
  tvtest::ProgramResult read = tvtest::run(world);
  EXPECT_EQ(read.status, 0) << read.err;
  for (const std::string& named : {images[0], images[1]})
    EXPECT_NE(read.out.find("\tImage   \"" + named + "\""), std::string::npos) << read.out.substr(0, 3000);
  // The converter numbers the images it writes. Which numbers it uses is left open: names it did
  // not mention are skipped, and the total counted below shows whether any image is lacking.
  for (int i = 0; i < 5; i++) {
    std::string written = "nul_text_" + std::to_string(i) + ".rgb";
    if (read.out.find("\tImage   \"" + written + "\"") == std::string::npos) continue;
    // Each written image is put on a cube in a small scene and read back through Inventor. The
    // scene lies in the same folder as the image, so the bare file name is found.
    EXPECT_EQ(textureImages(dir.write("out/" + written + ".iv", scene("Texture2 { filename \"" + written +
                                                                      "\" } Cube {}"))),
              std::vector<std::string>{"64x64x3"});
  }
  // Two named files and three written ones must give five entries, so no image is dropped and none
  // is listed twice.
  size_t textures = 0;
  for (size_t at = read.out.find("\tImage   "); at != std::string::npos; at = read.out.find("\tImage   ", at + 1))
    textures++;
  EXPECT_EQ(textures, images.size()) << read.out.substr(0, 3000);

  // The VRML converter: every box shows its 64 x 64 image again.
  tvtest::ProgramRun inventor;
  inventor.program = tvtest::stagePath("bin/lanyard");
  inventor.args = {exported, dir.file("out/back.iv")};
  inventor.cwd = dir.file("out");
  inventor.env = env;
  tvtest::ProgramResult converted = tvtest::run(inventor);
  ASSERT_EQ(converted.status, 0) << converted.err;
  // Five equal entries: every box must have an image of the full size, and an untextured one would
  // show as "0x0x0".
  EXPECT_EQ(textureImages(dir.file("out/back.iv")), std::vector<std::string>(images.size(), "64x64x3"));
}

// An export into a folder that is not there says so, naming the folder.
TEST_F(SceneFiles, AnExportIntoAMissingFolderSaysTheFolderIsMissing) {
  dir.write("in.iv", scene("DEF Ball Sphere {}"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  manager->saveFileFormat = "VRML.wrl";
  std::string folder = dir.file("nowhere");
  EXPECT_EQ(manager->saveFile((folder + "/ball").c_str(), nullptr, YqmProjectMgr::SCENE), 0);
  // The whole message is compared, with its leading blank and the ".wrl" that the save had added
  // to the name.
  EXPECT_EQ(std::string(YqmError::lastMessage()),
            " Could not write " + folder + "/ball.wrl: the folder " + folder + " does not exist");
  // The failed save must not have made the folder on its own.
  EXPECT_FALSE(tvtest::fileExists(folder));
}

TEST_F(SceneFiles, CompressedSavesAndFailedSavesLeaveTheOldFile) {
  dir.write("in.iv", scene("DEF Box Cube {}"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  manager->saveCompress = 1;
  ASSERT_EQ(manager->saveFile(dir.file("packed").c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  EXPECT_TRUE(tvtest::fileExists(dir.file("packed.scene.iv.gz")));
  // Only the packed file may remain, or a later load could find an older plain scene beside it.
  EXPECT_FALSE(tvtest::fileExists(dir.file("packed.scene.iv")));
  ASSERT_EQ(manager->newProject(nullptr, 0), 1);
  ASSERT_EQ(manager->loadFile(dir.file("packed.scene.iv.gz").c_str()), 1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Box"}));

  // A folder that cannot be written: the save fails and the old file stays.
  manager->saveCompress = 0;
  mkdir(dir.file("locked").c_str(), 0755);
  std::string old = dir.write("locked/old.scene.iv", "old contents\n");
  // Without write permission on the folder no file can be created, renamed or removed in it, even
  // though the old file itself may be writable.
  chmod(dir.file("locked").c_str(), 0555);
  {
    // The super-user writes anywhere: the save runs in a child as nobody.
    chmod(dir.path().c_str(), 0755);
    // The child runs as another user, who has to pass through the test folder and write scratch
    // files. The sticky bit still keeps users from removing each other's files.
    chmod(dir.file("scratch").c_str(), 01777);
    // The change of user cannot be taken back, so it happens in a child that has its own copy of
    // the manager. The parent keeps its rights for the rest of the test.
    pid_t pid = fork();
    if (pid == 0) {
      if (geteuid() == 0) {
        struct passwd* nobody = getpwnam("nobody");
        // The group is changed first, since the right to do so is lost with the user id. Status 97
        // tells a failed change of user from a failed save, which gives 1.
        if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(97);
      }
      int saved = manager->saveFile(old.c_str(), nullptr, YqmProjectMgr::SCENE);
      // Messages begin with a blank, so the text is found at position 1 and not 0.
      bool reported = std::string(YqmError::lastMessage()).find("Could not write file ") == 1;
      // _exit leaves at once, without running the fixture's destructors or the test program's exit
      // work a second time in the child.
      _exit(saved == 0 && reported ? 0 : 1);
    }
    // The starting value does not count as a normal exit, so a waitpid that fails cannot pass for
    // success.
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(tvtest::readFile(old), "old contents\n");
  }
  // Write permission comes back so that the old file can be removed from the folder again.
  chmod(dir.file("locked").c_str(), 0755);
  // A failing export translator leaves the old file as well.
  std::string exportFolder = dir.file("own/subsystems/translators/Broken.brk");
  ASSERT_TRUE(YquSystem::mkdir(exportFolder.c_str()));
  // The script leaves output and then fails, so the exit status alone tells that the export is not
  // to be used. Export translators lie under "translators", import ones under "translatorsIn".
  dir.write("own/subsystems/translators/Broken.brk/Broken.brk.trn",
            "#!/bin/sh\necho partial > \"$2\"\nexit 3\n");
  chmod((exportFolder + "/Broken.brk.trn").c_str(), 0755);
  mkdir(dir.file("own/bin").c_str(), 0755);
  symlink((install + "/bin/YqConfirm").c_str(), dir.file("own/bin/YqConfirm").c_str());
  setenv("VADADEVIZ", dir.file("own").c_str(), 1);
  manager->saveFileFormat = "Broken.brk";
  std::string target = dir.write("out.brk", "previous\n");
  EXPECT_EQ(manager->saveFile(target.c_str(), nullptr, YqmProjectMgr::SCENE), 0);
  EXPECT_EQ(tvtest::readFile(target), "previous\n");
}

TEST_F(SceneFiles, AutoSaveAfterOperationsAndOnTheTimer) {
  // The path is worked out once, and whether a file exists there is the sign of an automatic save
  // in all three steps.
  std::string copy = manager->getProject()->sceneDir + "/" +
                     manager->getProject()->getSceneFileName(1);
  manager->setAutoSave(YqmProjectMgr::AUTO_OFF);
  // The same call is made with saving off and then on, so the setting alone decides whether the
  // copy appears.
  manager->autoSave(0);
  EXPECT_FALSE(tvtest::fileExists(copy));
  manager->setAutoSave(YqmProjectMgr::AUTO_AFTER_OPERATION);
  manager->autoSave(0);
  EXPECT_TRUE(tvtest::fileExists(copy));
  // The copy of the previous step is removed, or the loop below would end at once without the
  // timer having fired.
  unlink(copy.c_str());
  // The timer: a very short interval, then the sensor queue until it fires.
  manager->setAutoSaveInterval(0.0005f);
  manager->setAutoSave(YqmProjectMgr::AUTO_TIMER);
  // The limit of ten seconds turns a timer that never fires into a failed check instead of an
  // endless loop.
  SbTime end = SbTime::getTimeOfDay() + 10.0;
  // No event loop runs in a test, and Inventor's timers fire only when the queue is processed, so
  // the loop does it by hand.
  while (!tvtest::fileExists(copy) && SbTime::getTimeOfDay() < end)
    SoDB::getSensorManager()->processTimerQueue();
  EXPECT_TRUE(tvtest::fileExists(copy));
  // Switching the timer off keeps the interval for the next time.
  manager->setAutoSave(YqmProjectMgr::AUTO_OFF);
  EXPECT_FLOAT_EQ(manager->autoSaveInterval, 0.0005f);
}

TEST_F(SceneFiles, RemoteScenesComeOverHttpAndFailuresChangeNothing) {
  std::string plain = dir.write("a.wrl", "#VRML V1.0 ascii\nDEF Remote Separator { Cube {} }\n");
  std::string packed = dir.file("a.wrl.gz");
  {
    // gzip writes to standard output, which is joined to this descriptor. It is closed before the
    // file is read back.
    int fd = open(packed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* argv[] = {"gzip", "-c", plain.c_str(), nullptr};
    ASSERT_EQ(YquSystem::run(argv, 1, -1, fd), 0);
    close(fd);
  }
  std::string body = tvtest::readFile(packed);
  // The handler uses body by reference, so body is declared first and outlives the server. A
  // request for any other path gets a 404 with an empty body.
  tvtest::LoopbackHttp server([&](const std::string& request) {
    if (request.find("GET /a.wrl.gz") == 0)
      return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return std::string("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  });
  ASSERT_EQ(manager->loadFile(server.url("/a.wrl.gz").c_str()), 1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Remote"}));
  EXPECT_EQ(manager->loadFile(server.url("/missing.wrl").c_str()), 0);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Remote"}));
  // Only the start of the message is compared, so a reason may follow the address.
  EXPECT_EQ(std::string(YqmError::lastMessage()).find(" Could not fetch remote URL: " +
                                                      server.url("/missing.wrl")),
            0u)
      << YqmError::lastMessage();
  // No local copy is left in the scratch folder or in /tmp's fixed name.
  struct dirent** entries = nullptr;
  // The caller owns the list: each entry is freed in the loop and the array after it. With no
  // entries the loop is skipped.
  int n = YquSystem::ls(dir.file("scratch").c_str(), &entries, nullptr);
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(std::string(entries[i]->d_name).find(".remoteVRML"), std::string::npos);
    free(entries[i]);
  }
  free(entries);
}

TEST_F(SceneFiles, GroupingDuplicatesAndUndo) {
  // The Translation stands before B only, so A sits at the origin and B at (2, 4, 6).
  dir.write("two.iv", scene("Separator { DEF A Cube {} Translation { translation 2 4 6 } DEF B Sphere {} }"));
  ASSERT_EQ(manager->loadFile(dir.file("two.iv").c_str()), 1);
  ASSERT_EQ(objectCount(), 2);
  manager->selectAll();
  ASSERT_EQ(manager->group(), 1);
  ASSERT_EQ(objectCount(), 1);
  YqnTarvoKit* group = object(0);
  EXPECT_STREQ(group->getName().getString(), "Group001");
  // Cube and sphere both reach 1 from their middle, so the pair spans -1 to 3, -1 to 5 and -1 to
  // 7. The group is placed at the centre, (1, 2, 3).
  EXPECT_EQ(((SoTransform*)group->getPart("transform", FALSE))->translation.getValue(),
            SbVec3f(1, 2, 3));
  // The argument chooses the direction: 1 takes the last operation back, 0 does it again.
  YqtUndo::undo(1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"A", "B"}));
  YqtUndo::undo(0);  // redo: the same group again
  ASSERT_EQ(objectCount(), 1);
  // The pointer is compared and not just the name: redo has to bring back the same node, so that
  // pointers held elsewhere still fit.
  EXPECT_EQ(object(0), group);
  EXPECT_STREQ(object(0)->getName().getString(), "Group001");
  YqtUndo::undo(1);
  ASSERT_EQ(objectCount(), 2);
  // Members keep their place in the world after grouping and ungrouping.
  for (int i = 0; i < 2; i++) {
    // The order of the objects after an undo is left open, so either place is accepted. Inventor
    // compares the squared distance with the tolerance, so 1e-5 allows about 0.003 units.
    SbVec3f t = ((SoTransform*)object(i)->getPart("transform", FALSE))->translation.getValue();
    EXPECT_TRUE(t.equals(SbVec3f(0, 0, 0), 1e-5) || t.equals(SbVec3f(2, 4, 6), 1e-5));
  }

  // Clearing the selection first makes sure that A alone is duplicated.
  manager->deselectAll();
  manager->selectObj("A");
  manager->duplicate();
  ASSERT_EQ(objectCount(), 3);
  // Three names for three objects: the copy got a name of its own.
  EXPECT_EQ(objectNames().size(), 3u);
  YqtUndo::undo(1);
  EXPECT_EQ(objectCount(), 2);
}

TEST_F(SceneFiles, DuplicatesGetTheDefaultDrawStyle) {
  dir.write("one.iv", scene("DEF A Cube {}"));
  ASSERT_EQ(manager->loadFile(dir.file("one.iv").c_str()), 1);
  YqnTarvoKit* original = object(0);
  // The original gets a style other than the default set below, so the copy's style shows which of
  // the two it was taken from.
  YqlDisplayStyle::setDrawStyle(original, YqlDisplayStyle::WIREFRAME);
  // The default is shared by the whole process. It is put back right after the duplicate and
  // before any ASSERT, which could leave the test early and pass POINTS on to later tests.
  int before = YqlDisplayStyle::_defaultStyle;
  YqlDisplayStyle::_defaultStyle = YqlDisplayStyle::POINTS;
  manager->deselectAll();
  manager->selectObj("A");
  manager->duplicate();
  YqlDisplayStyle::_defaultStyle = before;
  ASSERT_EQ(objectCount(), 2);
  auto style = [](YqnTarvoKit* kit) {
    // The dotted name reaches through the appearance kit to the part inside it, and TRUE creates
    // the part if the object has none yet.
    return ((SoDrawStyle*)kit->getPart("appearance.drawStyle", TRUE))->style.getValue();
  };
  // Duplicating selects the new object alone, which is how the test tells the copy from the
  // original.
  ASSERT_EQ(manager->getNumSelected(), 1);
  YqnTarvoKit* copy = manager->getSelectedObj(0);
  ASSERT_NE(copy, original);
  EXPECT_EQ(style(copy), SoDrawStyle::POINTS);
  EXPECT_EQ(style(original), SoDrawStyle::LINES);
}

TEST_F(SceneFiles, UndoingALoadLeavesTheClipboardAlone) {
  dir.write("one.iv", scene("DEF Kept Cube {}"));
  ASSERT_EQ(manager->loadFile(dir.file("one.iv").c_str()), 1);
  manager->selectAll();
  manager->copySel(0);
  // The holder is the clipboard. It has to contain the copy before the load, or the check after
  // the undo would prove nothing.
  ASSERT_EQ(manager->getCopyHolder()->getNumChildren(), 1);
  dir.write("two.iv", scene("DEF Loaded Cone {}"));
  ASSERT_EQ(manager->loadFile(dir.file("two.iv").c_str()), 1);
  ASSERT_EQ(objectCount(), 2);
  // The last operation is the load of the second file, so the undo must remove Loaded and touch
  // neither the first object nor the copied one.
  YqtUndo::undo(1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Kept"}));
  ASSERT_EQ(manager->getCopyHolder()->getNumChildren(), 1);
  EXPECT_STREQ(manager->getCopyHolder()->getChild(0)->getName().getString(), "Kept");
}


// Loaded objects take the names of their nodes, else the file's, made unique
// among the registered objects; Inventor then knows each by that name alone.
TEST_F(SceneFiles, LoadedObjectsAreKnownByTheirUniqueNamesAlone) {
  // One load gives six objects: three without a name take the file's, two share wheel, and the
  // colon in it:s_a becomes an underscore. Loaded twice, that makes six names from parts, four
  // from wheel and two from it_s_a.
  dir.write("parts.iv", scene("Cube {} Sphere {} Cone {}\n"
                              "DEF wheel Separator { Cylinder {} } DEF wheel Separator { Cube {} }\n"
                              "DEF it:s_a Separator { Cube {} }"));
  ASSERT_EQ(manager->loadFile(dir.file("parts.iv").c_str()), 1);
  ASSERT_EQ(manager->loadFile(dir.file("parts.iv").c_str()), 1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"parts", "parts_1", "parts_2", "parts_3", "parts_4", "parts_5",
                                                  "wheel", "wheel_1", "wheel_2", "wheel_3", "it_s_a", "it_s_a_1"}));
  for (int i = 0; i < objectCount(); i++) {
    // Inventor's own name table is asked as well. A count above 1 would mean that another node,
    // such as one read from the file, still carries the object's name.
    SoNodeList named;
    EXPECT_EQ(SoNode::getByName(object(i)->getName(), named), 1) << object(i)->getName().getString();
    EXPECT_EQ(named.getLength() > 0 ? named[0] : nullptr, (SoNode*)object(i));
    // The manager's lookup must lead to the same object as Inventor's, so a name can be used with
    // either.
    EXPECT_EQ(manager->getObj(YqnUtil::getName(object(i))), (SoSeparatorKit*)object(i));
  }
}
TEST_F(SceneFiles, PreviewsGoToThePreviewerWithTheFirstCallMarked) {
  std::string log = dir.file("preview.log");
  // The brackets show where each argument begins and ends, and each call adds one line, so the log
  // keeps the calls in order.
  dir.write("install/bin/vrmlpreview",
            "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> " + log +
                "\necho >> " + log + "\n");
  chmod((install + "/bin/vrmlpreview").c_str(), 0755);
  dir.write("in.iv", scene("DEF Ball Sphere {}"));
  ASSERT_EQ(manager->loadFile(dir.file("in.iv").c_str()), 1);
  ASSERT_EQ(manager->previewVRML(), 1);
  std::string preview = manager->getProject()->sceneDir + "/Preview.scene.wrl";
  EXPECT_EQ(tvtest::readFile(preview).compare(0, 16, "#VRML V1.0 ascii"), 0);
  // The content is no real compressed data, which shows that the file goes to the previewer as it
  // is, without being read here.
  std::string picked = dir.write("picked.wrl.gz", "x");
  ASSERT_EQ(manager->previewFile(picked.c_str()), 1);
  // The first call carries -1 and the second does not, so the manager has to remember between
  // calls that the previewer was started.
  EXPECT_EQ(tvtest::readFile(log), "[" + preview + "][-1][netscape][-remote]\n[" + picked +
                                       "][netscape][-remote]\n");
  // Another scene file is read aside: the project keeps its objects.
  dir.write("other.iv", scene("DEF Other Cube {}"));
  ASSERT_EQ(manager->previewFile(dir.file("other.iv").c_str()), 1);
  EXPECT_EQ(objectNames(), (std::set<std::string>{"Ball"}));
}

TEST_F(SceneFiles, LoadedScenesAreFittedToTheGridWhenAsked) {
  dir.write("big.iv", scene("DEF Big Cube { width 400 height 400 depth 400 }"));
  // SetUp turned this off so that the other tests can compare placements with their files; here
  // the fitting itself is tested.
  manager->loadResize = 1;
  ASSERT_EQ(manager->loadFile(dir.file("big.iv").c_str()), 1);
  SbVec3f scale = ((SoTransform*)object(0)->getPart("transform", FALSE))->scaleFactor.getValue();
  // A scale below 0.1 brings the cube from 400 units to under 40. The exact factor is left open.
  EXPECT_LT(scale[0], 0.1f);
}

TEST_F(SceneFiles, SaveFileNames) {
  // The rows cover a bare name, a name that is already complete, one that ends as its format asks,
  // no format at all, and plain Inventor. The native format and a null one put the kind before
  // ".iv", while "car" as plain Inventor becomes "car.iv" without it.
  struct Case {
    const char* name;
    const char* format;
    const char* kind;
    const char* result;
  } cases[] = {
      {"car", "TARVO-INVENTOR.iv", ".scene", "car.scene.iv"},
      {"car.scene.iv.gz", "TARVO-INVENTOR.iv", ".scene", "car.scene.iv.gz"},
      {"car.wrl", "VRML.wrl", ".scene", "car.wrl"},
      {"car", nullptr, ".object", "car.object.iv"},
      {"car", "OPEN-INVENTOR.iv", ".object", "car.iv"},
  };
  // All rows are checked even if one fails, and the message gives the name that went in.
  for (const Case& c : cases)
    EXPECT_STREQ(YqmProjectMgr::setSaveFileName(c.name, c.format, c.kind), c.result) << c.name;
}

}  // namespace
