// Scene reading through the guard: words that would overrun Inventor's
// reader are a read error, whatever their position and whether the scene
// comes as text, from a file, in binary form or through a File node.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSubNode.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "YqnSceneGuard.h"
#include "YqnSceneHandBack.h"
#include "YqnUtil.h"
#include "sgiimage.h"
#include "tvtest/ScratchDir.h"

// A node class the program registers after a scene was read ahead.
class LateNode : public SoNode {
  SO_NODE_HEADER(LateNode);

 public:
  static void initClass() { SO_NODE_INIT_CLASS(LateNode, SoNode, "Node"); }
  LateNode() { SO_NODE_CONSTRUCTOR(LateNode); }

 private:
  ~LateNode() override {}
};
SO_NODE_SOURCE(LateNode);

namespace {

const std::string kHeader = "#Inventor V2.1 ascii\n\n";

std::string repeat(char c, size_t n) { return std::string(n, c); }

std::vector<std::string> errors;
void keepError(const SoError* error, void*) {
  errors.push_back(error->getDebugString().getString());
}

class SceneGuard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqnUtil::init();
  }
  void SetUp() override {
    errors.clear();
    SoReadError::setHandlerCallback(keepError, nullptr);
  }
  void TearDown() override { SoReadError::setHandlerCallback(nullptr, nullptr); }

  // Reads the scene from a file of the scratch folder; owns the result.
  SoNode* readFile(const std::string& text, const std::string& name = "scene.iv") {
    SoNode* node = YqnUtil::readFile(dir.write(name, text).c_str());
    if (node) {
      node->ref();
      held.push_back(node);
    }
    return node;
  }
  SoNode* find(SoNode* root, SoType type) {
    SoSearchAction search;
    search.setType(type);
    search.setSearchingAll(TRUE);
    search.apply(root);
    return search.getPath() ? search.getPath()->getTail() : nullptr;
  }
  ~SceneGuard() override {
    for (SoNode* node : held) node->unref();
  }

  tvtest::ScratchDir dir;
  std::vector<SoNode*> held;
};

// Each of these overran Inventor's reader (from memory, from a file or
// both) and ended the program before the guard.
TEST_F(SceneGuard, OverlongWordsInEveryPositionAreReadErrors) {
  struct Case {
    const char* what;
    std::string scene;
  } cases[] = {
      {"real of 60 digits", "Coordinate3 { point [ " + repeat('1', 60) + " 0 0 ] }\n"},
      {"real with a long exponent", "Coordinate3 { point [ 1e-" + repeat('0', 60) + " 0 0 ] }\n"},
      {"integer of 100 digits", "IndexedFaceSet { coordIndex [ " + repeat('1', 100) + " ] }\n"},
      {"image value of 60 digits", "Texture2 { image 1 1 3 0x" + repeat('1', 60) + " }\n"},
      {"quoted digits where an integer is due", "Switch { whichChild \"" + repeat('1', 80) + "\" }\n"},
      {"boolean of 90 letters", "DirectionalLight { on " + repeat('T', 90) + " }\n"},
      {"node type of 400 letters", repeat('A', 400) + " { }\n"},
      {"field type of 300 letters", "Foo { fields [ " + repeat('S', 300) + " a ] }\n"},
      {"defined name of 200 letters", "DEF " + repeat('a', 200) + " Cube { }\n"},
      {"number of 33 characters", "Cube { width " + repeat('1', 33) + " }\n"},
      // Quoted text that Inventor reads otherwise than as a string.
      {"a long string in a comment", "# \"" + repeat('a', 200) + "\"\nCube { }\n"},
      {"a quote inside an unquoted word", "Info { string abc\"" + repeat('a', 200) + "\" }\n"},
      {"a long string where a field name is due", "Cube { \"" + repeat('a', 200) + "\" 1 }\n"},
      {"a quote in a comment pairing with later ones",
       "# don't \"\nInfo { string \"x\" } DEF " + repeat('a', 200) + " Cube { } Info { string \"y\" }\n"},
  };
  for (const Case& c : cases) {
    std::string scene = kHeader + c.scene;
    EXPECT_EQ(YqnUtil::readBuffer(scene.data(), scene.size()), nullptr) << c.what;
    EXPECT_EQ(readFile(kHeader + c.scene), nullptr) << c.what;
  }
  std::string longHeader = "#Inventor V2.1 ascii" + repeat(' ', 300) + "\nCube { }\n";
  EXPECT_EQ(readFile(longHeader), nullptr);
}

// A quoted string of any length reads whole (a texture's file name of
// 20,000 letters); its quotes, backslashes and line breaks stay, and so do
// the lines that read errors after it name.
TEST_F(SceneGuard, LongStringsAreReadWhole) {
  const std::string name = repeat('t', 20000) + ".rgb";
  const std::string said = "a \\\"quoted\\\" line\n" + repeat('w', 300) + "\\n";
  SoNode* read = readFile(kHeader + "Separator {\n Texture2 { filename \"" + name + "\" }\n Info { string \"" + said +
                          "\" }\n}\n");
  ASSERT_NE(read, nullptr) << (errors.empty() ? "" : errors[0]);
  SoTexture2* texture = (SoTexture2*)find(read, SoTexture2::getClassTypeId());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->filename.getValue().getString(), name);
  SoInfo* info = (SoInfo*)find(read, SoInfo::getClassTypeId());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::string(info->string.getValue().getString()), "a \"quoted\" line\n" + repeat('w', 300) + "\\n");
  errors.clear();
  EXPECT_EQ(readFile(kHeader + "Info { string \"" + repeat('a', 500) + "\n\n\" }\nCube { size 1 }\n"), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Unknown field \"size\" in line 6"), std::string::npos) << errors[0];
}

TEST_F(SceneGuard, WordsWithinTheLimitsLongPathsAndCommentsAreRead) {
  std::string path;
  for (int i = 0; i < 6; i++) path += "/" + repeat('p', 50);
  std::string name = repeat('n', YqnSceneGuard::kLongestName);
  std::string number = "0." + repeat('5', YqnSceneGuard::kLongestNumber - 2);
  SoNode* scene = readFile(kHeader + "#" + repeat('-', 100) + "\nSeparator {\n  DEF " + name +
                           " Cube { width " + number + " }\n  Info { string \"" + path +
                           "\" }\n  Info { string \"" + repeat('w', 20) + " " +
                           repeat('w', 20) + "\" }\n}\n");
  ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors[0]);
  SoCube* cube = (SoCube*)find(scene, SoCube::getClassTypeId());
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->getName().getString(), name);
  EXPECT_FLOAT_EQ(cube->width.getValue(), 0.5555555f);
}

TEST_F(SceneGuard, ReadErrorsNameTheirCause) {
  EXPECT_EQ(readFile(kHeader + "Cube {\n  width " + repeat('9', 50) + "\n}\n"), nullptr);
  // Inventor's own error, met in the child that reads the scene.
  EXPECT_EQ(readFile(kHeader + "Cube {\n  depth 1 nonsense 2\n}\n"), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  // A refusal names the file and the bound.
  EXPECT_NE(errors[0].find(dir.file("scene.iv") + ": a number of 50 characters in line 4 is longer than the 32 "
                                                 "characters Inventor can read"),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("Unknown field \"nonsense\" in line 4"), std::string::npos) << errors[1];
}

// A binary name: its length as a big-endian word, then the characters
// padded to a multiple of four.
std::string binaryName(const std::string& text, uint32_t length) {
  std::string out = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
  out += text;
  out.append((4 - text.size() % 4) % 4, '\0');
  return out;
}
std::string binaryName(const std::string& text) { return binaryName(text, text.size()); }

TEST_F(SceneGuard, BinaryScenesAreReadApartAndChecked) {
  SoNode* cube = YqnUtil::readString("#Inventor V2.1 ascii\nDEF Box Cube { width 0.1234567 }");
  ASSERT_NE(cube, nullptr);
  cube->ref();
  std::string binary = dir.file("binary.iv");
  ASSERT_TRUE(YqnUtil::writeFile(binary.c_str(), cube, 1, 6));
  cube->unref();
  SoNode* read = YqnUtil::readFile(binary.c_str());
  ASSERT_NE(read, nullptr);
  read->ref();
  ASSERT_TRUE(read->isOfType(SoCube::getClassTypeId()));
  EXPECT_EQ(((SoCube*)read)->width.getValue(), 0.1234567f);
  EXPECT_STREQ(read->getName().getString(), "Box");
  read->unref();

  // A node type name of 300 characters, and a name whose length is near
  // 2^31, each ended Inventor's binary reader.
  const std::string header = "#Inventor V2.1 binary  \n";
  std::string longType = header + binaryName(repeat('A', 300)) + std::string(8, '\0');
  std::string hugeName = header + binaryName("DEF") + binaryName("Box", 0x7fffffff);
  for (const std::string& scene : {longType, hugeName}) {
    EXPECT_EQ(YqnUtil::readBuffer(scene.data(), scene.size()), nullptr);
    EXPECT_EQ(readFile(scene), nullptr);
  }
}

// The child hands the scene back in binary form: a float that eight
// significant digits cannot give back (1000.00006 came back as 1000.0001)
// is read as Inventor read the file, from text or binary alike.
TEST_F(SceneGuard, EveryFloatIsReadAsInventorReadIt) {
  const std::string text = kHeader + "Cube { width 1000.00006 height -3.40282347e+38 }\n";
  SoInput input;
  input.setBuffer((void*)text.data(), text.size());
  SoNode* direct = SoDB::readAll(&input);
  ASSERT_NE(direct, nullptr);
  direct->ref();
  std::string binary = dir.file("exact.iv");
  ASSERT_TRUE(YqnUtil::writeFile(binary.c_str(), direct, 1, 6));
  SoCube* expected = (SoCube*)find(direct, SoCube::getClassTypeId());
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(expected->width.getValue(), 1000.00006f);
  for (const std::string& scene : {text, tvtest::readFile(binary)}) {
    SoNode* read = readFile(scene, "scene.iv");
    ASSERT_NE(read, nullptr);
    SoCube* cube = (SoCube*)find(read, SoCube::getClassTypeId());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->width.getValue(), expected->width.getValue());
    EXPECT_EQ(cube->height.getValue(), expected->height.getValue());
  }
  direct->unref();
}

// Binary names may hold any bytes, text names may not: such a scene reads,
// but not its text form, and Inventor loses the group it was reading on that
// read error (a leak the fuzzer found). The guard refuses the scene.
TEST_F(SceneGuard, BinaryScenesWhoseTextDoesNotReadBackAreRefused) {
#ifdef __SANITIZE_ADDRESS__
  // Under the address sanitizer Open Inventor faults reading the fields of
  // an unknown node (in SoFieldData::read), here and in the guard's child
  // alike. The fuzz target's kept crasher replays this case under the
  // sanitizers through the guard.
  GTEST_SKIP() << "unknown nodes with fields fault in Inventor under the address sanitizer";
#endif
  SoNode* scene = YqnUtil::readString(
      "#Inventor V2.1 ascii\nSeparator { DEF Boxy Foo { fields [ SFFloat size ] size 2 } }");
  ASSERT_NE(scene, nullptr);
  scene->ref();
  std::string path = dir.file("names.iv");
  ASSERT_TRUE(YqnUtil::writeFile(path.c_str(), scene, 1, 6));
  scene->unref();
  const std::string binary = tvtest::readFile(path);
  // An unknown node type and a defined name of letters read as they are.
  SoNode* read = readFile(binary, "letters.iv");
  ASSERT_NE(read, nullptr) << (errors.empty() ? "" : errors[0]);
  ASSERT_TRUE(read->isOfType(SoGroup::getClassTypeId()));
  ASSERT_EQ(((SoGroup*)read)->getNumChildren(), 1);
  EXPECT_STREQ(((SoGroup*)read)->getChild(0)->getName().getString(), "Boxy");

  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"node type name", "Foo", "\x89oo"},
      {"field name", "size", "\x89ize"},
  };
  for (const Case& c : cases) {
    std::string changed = binary;
    size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    for (; at != std::string::npos; at = changed.find(c.from, at))
      changed.replace(at, c.from.size(), c.to);
    errors.clear();
    EXPECT_EQ(readFile(changed, "bytes.iv"), nullptr) << c.what;
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("the binary scene holds what Inventor cannot read as text"),
              std::string::npos)
        << c.what << ": " << errors[0];
  }
}

// The program's work while the child reads is handed the scene's bytes and
// told when the child has answered; the scene is read as without it, and a
// scene the child's check refuses is refused for the same reason.
std::string workedOn;
bool sawAnswer = false;
void workUntilAnswered(const char* data, size_t size, const std::function<bool()>& answered) {
  workedOn.assign(data, size);
  while (!answered()) {
  }
  sawAnswer = true;
}

TEST_F(SceneGuard, TheProgramWorksWhileTheChildReads) {
  YqnSceneGuard::setWhileReading(workUntilAnswered, nullptr);
  const std::string scene = kHeader + "Cube { width 2 }";
  SoNode* read = readFile(scene);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(((SoCube*)read)->width.getValue(), 2.0f);
  EXPECT_EQ(workedOn, scene);
  EXPECT_TRUE(sawAnswer);
  YqnSceneGuard::setWhileReading(nullptr, nullptr);
  const std::string refused = kHeader + "Cube { width " + repeat('1', 60) + " }";
  EXPECT_EQ(readFile(refused), nullptr);
  std::vector<std::string> alone = errors;
  errors.clear();
  YqnSceneGuard::setWhileReading(workUntilAnswered, nullptr);
  EXPECT_EQ(readFile(refused), nullptr);
  EXPECT_EQ(errors, alone);
  YqnSceneGuard::setWhileReading(nullptr, nullptr);
}

TEST_F(SceneGuard, IncludedFilesAreReadThroughTheGuard) {
  mkdir(dir.file("parts").c_str(), 0755);
  dir.write("parts/box.iv", kHeader + "Cube { width 4 }\n");
  dir.write("parts/long.iv", kHeader + "IndexedFaceSet { coordIndex [ " + repeat('1', 100) + " ] }\n");
  dir.write("parts/self.iv", kHeader + "Separator { File { name \"self.iv\" } }\n");

  SoNode* scene = readFile(kHeader + "Separator { File { name \"box.iv\" } }\n", "parts/top.iv");
  ASSERT_NE(scene, nullptr);
  auto width = [](SoNode* node) {
    float x, y, z;
    YqnUtil::computeBBox(node).getSize(x, y, z);
    return x;
  };
  EXPECT_EQ(width(scene), 4.0f);
  // A copy keeps the children read, and never reads the file again the
  // unguarded way.
  dir.write("parts/box.iv", kHeader + "IndexedFaceSet { coordIndex [ " + repeat('2', 100) + " ] }\n");
  SoNode* copy = YqnUtil::copyNode(scene);
  ASSERT_NE(copy, nullptr);
  copy->ref();
  EXPECT_EQ(width(copy), 4.0f);
  copy->unref();

  EXPECT_EQ(readFile(kHeader + "File { name \"long.iv\" }\n", "parts/top2.iv"), nullptr);
  EXPECT_EQ(readFile(kHeader + "File { name \"self.iv\" }\n", "parts/top3.iv"), nullptr);
  EXPECT_EQ(readFile(kHeader + "File { name \"missing.iv\" }\n", "parts/top4.iv"), nullptr);
}

// Reading from memory keeps finding the files a scene names beside it.
TEST_F(SceneGuard, TexturesAreFoundBesideTheSceneFile) {
  mkdir(dir.file("scene").c_str(), 0755);
  IMAGE* image = iopen(dir.file("scene/tex.rgb").c_str(), "w", VERBATIM(1), 3, 2, 2, 3);
  ASSERT_NE(image, nullptr);
  unsigned short row[2] = {255, 0};
  for (int z = 0; z < 3; z++)
    for (int y = 0; y < 2; y++) putrow(image, row, y, z);
  iclose(image);
  SoNode* scene = readFile(kHeader + "Texture2 { filename \"tex.rgb\" }\n", "scene/scene.iv");
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->isOfType(SoTexture2::getClassTypeId()));
  SbVec2s size;
  int components = 0;
  ((SoTexture2*)scene)->image.getValue(size, components);
  EXPECT_EQ(size, SbVec2s(2, 2));
  EXPECT_EQ(components, 3);
}

// A scene read ahead gives what reading it at its turn would give: the
// reading proper takes the child's result only for the same bytes, and reads
// anew where the child could not read.
TEST_F(SceneGuard, ASceneReadAheadGivesWhatReadingItAtItsTurnGives) {
  auto width = [](SoNode* node) {
    float x, y, z;
    YqnUtil::computeBBox(node).getSize(x, y, z);
    return x;
  };
  mkdir(dir.file("a").c_str(), 0755);
  dir.write("a/top.iv", kHeader + "Separator { File { name \"box.iv\" } }\n");
  dir.write("a/box.iv", kHeader + "Cube { width 4 }\n");

  // Files a scene includes are read again by the reading proper.
  YqnUtil::readFileAhead(dir.file("a/top.iv").c_str());
  dir.write("a/box.iv", kHeader + "Cube { width 2 }\n");
  SoNode* scene = readFile(kHeader + "Separator { File { name \"box.iv\" } }\n", "a/top.iv");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(width(scene), 2.0f);

  // A file changed after the reading ahead is read as it is now.
  YqnUtil::readFileAhead(dir.file("a/top.iv").c_str());
  scene = readFile(kHeader + "Cube { width 8 }\n", "a/top.iv");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(width(scene), 8.0f);

  // A class registered after the reading ahead is unknown to the child.
  dir.write("late.iv", kHeader + "LateNode { }\n");
  YqnUtil::readFileAhead(dir.file("late.iv").c_str());
  LateNode::initClass();
  scene = YqnUtil::readFile(dir.file("late.iv").c_str());
  ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(scene->isOfType(LateNode::getClassTypeId()));
  scene->ref();
  scene->unref();

  // A scene Inventor cannot read stays a read error with its cause.
  errors.clear();
  dir.write("bad.iv", kHeader + "Cube {\n  depth 1 nonsense 2\n}\n");
  YqnUtil::readFileAhead(dir.file("bad.iv").c_str());
  EXPECT_EQ(YqnUtil::readFile(dir.file("bad.iv").c_str()), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Unknown field \"nonsense\" in line 4"), std::string::npos) << errors[0];
  YqnSceneGuard::dropReadAhead();
}

}  // namespace

namespace {

// The hand-back's bound on the binary form holds for the node classes that
// cost most: for a scene of many nodes of any one class, and for a node kit
// with any one of its parts.
TEST_F(SceneGuard, TheBinaryFormOfEveryNodeClassFitsTheHandBacksBound) {
  SoTypeList types;
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), types);
  auto fits = [](const std::string& body) {
    const std::string scene = kHeader + body;
    std::string binary, error;
    if (!YqnSceneGuard::readApart(scene.data(), scene.size(), binary, error)) return;  // not read alone
    EXPECT_LE(binary.size(), YqnSceneHandBack::longestBinaryForm(scene.size() - kHeader.size())) << body;
  };
  int kits = 0;
  for (int i = 0; i < types.getLength(); i++) {
    if (!types[i].canCreateInstance()) continue;
    const std::string name = types[i].getName().getString();
    std::string many = "Separator{";
    for (int k = 0; k < 20; k++) many += name + "{}";
    fits(many + "}");
    if (!types[i].isDerivedFrom(SoBaseKit::getClassTypeId())) continue;
    kits++;
    SoBaseKit* kit = (SoBaseKit*)types[i].createInstance();
    kit->ref();
    const SoNodekitCatalog* parts = kit->getNodekitCatalog();
    for (int k = 1; k < parts->getNumEntries(); k++)
      if (parts->getDefaultType(k).canCreateInstance())
        fits(name + "{" + parts->getName(k).getString() + " " + parts->getDefaultType(k).getName().getString() + "{}}");
    kit->unref();
  }
  EXPECT_GT(kits, 20);
}

}  // namespace
