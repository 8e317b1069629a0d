// The typed settings store: registration, typed access by name, the error
// texts, and the resource file written and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YquUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// One line of the resource file: the value begins at the 35th character.
std::string line(const std::string& name, const std::string& value) {
  // The star, the name, the colon and the padding add up to 34 characters: Test.int has 8, so 24
  // spaces follow the colon. Names of 32 characters or more get no padding.
  std::string pad = name.size() < 32 ? std::string(32 - name.size(), ' ') : "";
  return "*" + name + ":" + pad + value + "\n";
}

// The callback is a plain function without a fixture to write to, so its results go into variables
// shared by the tests.
int calls = 0;
std::string lastValue;
// Values arrive as text whatever the type of the setting: 0.25 is recorded as 0.250000. A null
// value is recorded as empty text.
void recordCB(const char*, void*, void* value) {
  calls++;
  lastValue = value ? (const char*)value : "";
}

// Registers one setting of each type with a known default. The tests rely on these names, their
// order and the default values.
class ResourceStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // These texts reappear later: the name and version in the header of a written file, the last
    // one as the name of the factory settings file.
    YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "notice", "Tarvo2rc");
    calls = 0;
    int i = 7, b = 1;
    float f = 2.5f;
    float v[3] = {1, 2, 3};
    // Numbers and vectors are passed by address and strings as the pointer itself. The numbers are
    // locals that are gone when a test runs, so the store must not depend on their addresses
    // later.
    store.create("Test.int", recordCB, YqmResourceMgr::INT, &i, nullptr);
    store.create("Test.float", recordCB, YqmResourceMgr::FLOAT, &f, nullptr);
    store.create("Test.bool", recordCB, YqmResourceMgr::BOOLEAN, &b, nullptr);
    store.create("Test.string", recordCB, YqmResourceMgr::STRING, "hello", nullptr);
    store.create("Test.vector", recordCB, YqmResourceMgr::VECTOR, v, nullptr);
  }
  YqmResourceMgr store;
};

TEST_F(ResourceStore, ReadsAndSetsEachTypeByName) {
  EXPECT_EQ(store.getInt("Test.int"), 7);
  EXPECT_FLOAT_EQ(store.getFloat("Test.float"), 2.5f);
  EXPECT_EQ(store.getBoolean("Test.bool"), 1);
  EXPECT_STREQ(store.getString("Test.string"), "hello");
  EXPECT_EQ(store.getVector("Test.vector"), SbVec3f(1, 2, 3));
  // Floats are kept as text with six decimals, and a vector is three of them separated by single
  // spaces.
  EXPECT_STREQ(store.getValue("Test.float"), "2.500000");
  EXPECT_STREQ(store.getValue("Test.vector"), "1.000000 2.000000 3.000000");

  // The last argument decides whether the callback runs. The count is still 0 here, which also
  // shows that registering a setting calls nothing.
  EXPECT_EQ(store.setInt("Test.int", 9, 0), 1);
  EXPECT_EQ(calls, 0) << "a setter without the call flag runs no callback";
  EXPECT_EQ(store.setFloat("Test.float", 0.25f, 1), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastValue, "0.250000");
  store.setBoolean("Test.bool", 0);
  store.setString("Test.string", "two words");
  store.setVector("Test.vector", SbVec3f(4, 5, 6));
  EXPECT_EQ(store.getInt("Test.int"), 9);
  EXPECT_EQ(store.getBoolean("Test.bool"), 0);
  EXPECT_STREQ(store.getString("Test.string"), "two words");
  EXPECT_EQ(store.getVector("Test.vector"), SbVec3f(4, 5, 6));
  // Resetting returns the registered default, not the value set a few lines above.
  EXPECT_STREQ(store.resetValue("Test.string"), "hello");
}

TEST_F(ResourceStore, WrongTypeAndUnknownNameAreReported) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(store.setString("Test.int", "x"), 0);
  EXPECT_EQ(store.setInt("Test.nothing", 1), 0);
  EXPECT_EQ(store.getInt("Test.nothing"), 0);
  EXPECT_EQ(store.getString("Test.nothing"), nullptr);
  EXPECT_EQ(store.getVector("Test.nothing"), SbVec3f(1, 1, 1));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "Internal Error: Resource [Test.int]: Trying to set string value for a resource that "
            "is of a different type.\n"
            "Could not find resource [Test.nothing].\n"
            "Could not find resource [Test.nothing].\n"
            "Could not find resource [Test.nothing].\n");
  EXPECT_EQ(store.getInt("Test.int"), 7) << "a refused set changes nothing";
  EXPECT_EQ(store.resetValue("Test.nothing"), nullptr);
}

TEST_F(ResourceStore, WrongTypeOnGetEndsTheProcess) {
  // Unlike a setter, a getter of the wrong type does not return. The death test runs it in a child
  // process, so this one carries on.
  EXPECT_EXIT(store.getString("Test.int"), ::testing::ExitedWithCode(255),
              "Trying to get string value for a resource that is of a different type. Fatal");
}

// Any other number of words, or null, gives the zero vector; this differs from the vector of ones
// that getVector returns for an unknown name.
TEST(ResourceStoreVector, ConvertsExactlyThreeWords) {
  EXPECT_EQ(YqmResourceMgr::getVectorFromString("1 2 3"), SbVec3f(1, 2, 3));
  EXPECT_EQ(YqmResourceMgr::getVectorFromString("1 2"), SbVec3f(0, 0, 0));
  EXPECT_EQ(YqmResourceMgr::getVectorFromString("1 2 3 4"), SbVec3f(0, 0, 0));
  EXPECT_EQ(YqmResourceMgr::getVectorFromString(nullptr), SbVec3f(0, 0, 0));
}

TEST_F(ResourceStore, WritesTheFileLayoutAndReadsItBack) {
  int zero = 0;
  // This name is too long for padding, so its value stands directly behind the colon.
  store.create("Test.aNameThatIsExactly32Chars.xx", nullptr, YqmResourceMgr::INT, &zero, nullptr);
  tvtest::ScratchDir dir;
  std::string path = dir.file("rc");
  // The User line of the header is expected to show this name.
  setenv("LOGNAME", "tester", 1);
  FILE* f = fopen(path.c_str(), "w");
  store.write(f);
  fclose(f);
  std::string text = tvtest::readFile(path);
  // The creation time changes from run to run, so the exact comparison stops before it and resumes
  // behind the header.
  EXPECT_EQ(text.find("!!\n!! Tarvo Version 2.0  application resources\n!!      User:\ttester\n"
                      "!!    Created:\t"),
            0u);
  // The header ends with a bare !! line and an empty line. The first line of the file is also a
  // bare !!, but another header line follows it, so it does not match. The offset of 4 below skips
  // the marker itself.
  size_t body = text.find("!!\n\n");
  ASSERT_NE(body, std::string::npos);
  // Settings are written in the order of registration, numbers and booleans bare, strings and
  // vectors in quotes.
  EXPECT_EQ(text.substr(body + 4), line("Test.int", "7") + line("Test.float", "2.500000") +
                                       line("Test.bool", "1") + line("Test.string", "\"hello\"") +
                                       line("Test.vector", "\"1.000000 2.000000 3.000000\"") +
                                       "*Test.aNameThatIsExactly32Chars.xx:0\n");
  EXPECT_EQ(line("Test.int", "7").find('7'), 34u);

  YqmResourceMgr other;
  int i = 0, b = 0;
  float fl = 0, v[3] = {0, 0, 0};
  other.create("Test.int", nullptr, YqmResourceMgr::INT, &i, nullptr);
  other.create("Test.float", nullptr, YqmResourceMgr::FLOAT, &fl, nullptr);
  other.create("Test.bool", nullptr, YqmResourceMgr::BOOLEAN, &b, nullptr);
  other.create("Test.string", nullptr, YqmResourceMgr::STRING, "", nullptr);
  other.create("Test.vector", nullptr, YqmResourceMgr::VECTOR, v, nullptr);
  // The file holds six settings, but the long name is not registered in this store, so five are
  // taken.
  EXPECT_EQ(other.read(path.c_str()), 5);
  EXPECT_EQ(other.getInt("Test.int"), 7);
  EXPECT_FLOAT_EQ(other.getFloat("Test.float"), 2.5f);
  EXPECT_EQ(other.getBoolean("Test.bool"), 1);
  EXPECT_STREQ(other.getString("Test.string"), "hello");
  EXPECT_EQ(other.getVector("Test.vector"), SbVec3f(1, 2, 3));
}

TEST_F(ResourceStore, ReadingSkipsWhatIsNotASettingLine) {
  tvtest::ScratchDir dir;
  std::string path = dir.write(
      "rc",
      "!! *Test.int: 1\n"
      "Test.int: 2\n"
      "\n"
      "*Test.int:\n"
      "*Test.string: two words\n"     // a bare value with further words: ignored
      "*#Test.float: 3\n"             // a comment
      "*Test.str: \"quoted words\"\n"  // a prefix reaches the first match
      "*Test.integerLonger: 5\n"      // longer than any name: no match
      "*Test.b: 0\n");
  // Two lines count: Test.str reaches Test.string and Test.b reaches Test.bool. Test.int keeps its
  // 7 because its lines lack the leading star, are commented out or have no value.
  EXPECT_EQ(store.read(path.c_str()), 2);
  EXPECT_EQ(store.getInt("Test.int"), 7);
  EXPECT_STREQ(store.getString("Test.string"), "quoted words");
  EXPECT_EQ(store.getBoolean("Test.bool"), 0);
  EXPECT_EQ(calls, 2) << "every taken line runs the set callback";
}

TEST(ResourceStoreFiles, AMissingFileFallsBackToTheFactoryFileUntilTheFirstInterfaceRead) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("resources").c_str(), 0755);
  dir.write("resources/Tarvo2rc", "*Test.int: 42\n");
  setenv("VADADEVIZ", dir.path().c_str(), 1);
  YqmResourceMgr store;
  int zero = 0;
  store.create("Test.int", nullptr, YqmResourceMgr::INT, &zero, nullptr);
  // The count of 1 comes from the factory file below VADADEVIZ, since the requested file does not
  // exist.
  EXPECT_EQ(store.read(dir.file("missing").c_str()), 1);
  EXPECT_EQ(store.getInt("Test.int"), 42);
  // The interface read ends the fallback even though its own file is missing. The next read
  // therefore takes nothing, and the value 1 set in between survives instead of going back to 42.
  store.readUI(dir.file("missing").c_str());
  EXPECT_EQ(store.fallback(), 0);
  store.setInt("Test.int", 1);
  EXPECT_EQ(store.read(dir.file("missing").c_str()), 0);
  EXPECT_EQ(store.getInt("Test.int"), 1);
}

TEST(ResourceStoreFiles, WindowSettingsAreReadOnlyByTheInterfaceReadAndAlwaysWritten) {
  tvtest::ScratchDir dir;
  YqmResourceMgr store;
  int zero = 0;
  // Registered by hand, so it does not appear among the window settings, although its name starts
  // like theirs.
  store.create("File.user", nullptr, YqmResourceMgr::INT, &zero, nullptr);
  store.createWindowResources();
  ASSERT_EQ(store.windows().size(), 32u);
  EXPECT_STREQ(store.windows()[0].name, "File.import");
  EXPECT_STREQ(store.windows()[31].name, "Cuecards.onContext");
  std::string path = dir.write("rc", "*File.import: \"FOO\"\n");
  // The plain read passes over the window setting and leaves its default INVISIBLE; the same file
  // read with readUI delivers FOO.
  store.read(path.c_str());
  EXPECT_STREQ(store.getString("File.import"), "INVISIBLE");
  store.readUI(path.c_str());
  EXPECT_STREQ(store.getString("File.import"), "FOO");
  FILE* f = fopen(dir.file("out").c_str(), "w");
  // Writing first asks for the present state of the windows. None is open here, so the FOO just
  // read is replaced by INVISIBLE and does not reach the file.
  store.write(f);
  fclose(f);
  std::string text = tvtest::readFile(dir.file("out"));
  EXPECT_NE(text.find(line("File.import", "\"INVISIBLE\"")), std::string::npos)
      << "the update callback stores each window's state before writing";
  EXPECT_NE(text.find(line("Cuecards.onContext", "\"INVISIBLE\"")), std::string::npos);
}

}  // namespace
