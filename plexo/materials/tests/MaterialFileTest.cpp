/*
 * Tests the material file format and the material list of a new model, using files in a scratch
 * folder that also stands in for the home folder. Reading fills a separate list of loaded
 * materials, and merging then moves the new ones into the model, so the tests compare names before
 * and after that pair of calls. InitialiseStorage empties the model between the halves of a test,
 * so what appears afterwards has to come from the file. Failed writes are checked for their
 * message and for what they leave on disk.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "StoreTest.h"
#include "store/MaterialFile.h"
#include "toolkit/ProgramState.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/MaterialServices.h"
#include "tvtest/ScratchDir.h"

namespace {

// This is both input for the reader and the exact text expected from the writer for the default
// Grey, so its spacing, decimals and blank lines matter.
const char *const GreyLines =
    "Material: Grey\n"
    "Ambient:0.30,0.30,0.30\n"
    "Diffuse:0.50,0.50,0.50\n"
    "Specular:1.00,1.00,1.00\n"
    "Emissive:0.00,0.00,0.00\n"
    "Shine:64\n"
    "Alpha: 1.00\n\n\n";

std::vector<std::string> MaterialNames() {
  std::vector<std::string> names;
  for (Material *m = *FirstMaterial(); m; m = m->Next) names.push_back(m->Name);
  return names;
}

// The diagnostic log of one test, read back.
class DebugLog {
 public:
  // Points the global log at a temporary file for the life of the object.
  DebugLog() : saved_(debug), file_(tmpfile()) { debug = file_; }
  ~DebugLog() {
    // The global is restored before the file is closed, so it does not point at a closed stream.
    debug = saved_;
    fclose(file_);
  }
  std::string Text() {
    // Written text has to be flushed and the position rewound before the same stream can be read.
    fflush(file_);
    rewind(file_);
    std::string text;
    int c;
    while ((c = fgetc(file_)) != EOF) text += char(c);
    return text;
  }

 private:
  FILE *saved_, *file_;
};

int Count(const std::string &text, const std::string &what) {
  int n = 0;
  // The search resumes one character on, so overlapping matches count too: "aa" occurs twice in
  // "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// Gives each test clean storage, no default file unless it asks for one, and a home folder of its
// own.
class MaterialFile : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    StartingUp = 0;
    LoadMaterialsOnNew = 0;
    CopyBounded(HomeDir, scratch.path().c_str(), PathBufferSize);
  }
  // Materials that were read but not merged are released here.
  void TearDown() override { FreeLoadedMaterials(); }

  // Reads and merges in one step. The merge runs even when the read fails, so refusal cases can
  // check that nothing was added. The reader's own result is returned.
  int Merge(const std::string &text) {
    std::string path = scratch.write("in.plexo_materials", text);
    int read = ReadMaterialFile(path.c_str());
    MergeLoadedMaterials();
    return read;
  }

  tvtest::ScratchDir scratch;
};

// Start-up and the first object both ask for the defaults: one set, logged once.
TEST_F(MaterialFile, NewModelGetsTheFourDefaultsOnce) {
  DebugLog log;
  MakeDefaultMaterials();
  (void)*CurrentObject();
  // The second call must find the materials already there and neither add to the list nor log
  // again.
  MakeDefaultMaterials();
  EXPECT_EQ(MaterialNames(), (std::vector<std::string>{"Grey", "Red", "Green", "Blue"}));
  EXPECT_EQ(*CurrentMaterial(), *FirstMaterial());
  EXPECT_EQ(Count(log.Text(), "Default materials made...\n"), 1);
  Material *red = (*FirstMaterial())->Next;
  EXPECT_FLOAT_EQ(red->Ambient[0], 0.3f);
  EXPECT_FLOAT_EQ(red->Diffuse[1], 0.1f);
  EXPECT_FLOAT_EQ(red->Specular[2], 0.8f);
}

TEST_F(MaterialFile, NewModelTakesTheDefaultFileWhenAsked) {
  scratch.write("default.plexo_materials",
                std::string("Plexo materials version 1.00\n\n\n") + GreyLines +
                    "Material: Chalk\nAmbient:1,1,1\nDiffuse:1,1,1\nSpecular:0,0,0\nEmissive:0,0,0\nShine:5\n"
                    "Alpha: 0.5\n");
  LoadMaterialsOnNew = 1;
  MakeDefaultMaterials();
  // Two names, not six, show that the file replaces the built-in set instead of adding to it.
  EXPECT_EQ(MaterialNames(), (std::vector<std::string>{"Grey", "Chalk"}));
  EXPECT_STREQ((*CurrentMaterial())->Name, "Grey");
  // Merging leaves the loaded list empty.
  EXPECT_EQ(FirstLoadedMaterial(), nullptr);

  // No default file: the built-in four.
  InitialiseStorage();
  CopyBounded(HomeDir, (scratch.path() + "/nowhere").c_str(), PathBufferSize);
  MakeDefaultMaterials();
  EXPECT_EQ(MaterialNames().size(), 4u);
}

TEST_F(MaterialFile, WritesTheFormatAndReadsItBack) {
  MakeDefaultMaterials();
  Material *odd = NewMaterial();
  AddMaterial(odd);
  MakeFallbackMaterial(odd, 6);
  RenameMaterial(odd, "Odd one");
  // These values show how each field is written: Shine is cut to 12, while 0.126 is rounded to
  // 0.13.
  odd->Shine = 12.9f;
  odd->Alpha = 0.25f;
  odd->Emissive[1] = 0.126f;
  std::string path = scratch.file("all.plexo_materials");
  ASSERT_EQ(WriteMaterialFile(path.c_str()), 1);
  std::string text = tvtest::readFile(path);
  EXPECT_EQ(text.substr(0, 30), "Plexo materials version 1.00\n\n");
  // The header line and its blank lines take 31 characters, so the first material starts at 31.
  EXPECT_EQ(text.substr(31, std::string(GreyLines).size()), GreyLines);
  EXPECT_NE(text.find("Material: Odd one\nAmbient:0.00,0.30,0.30\n"), std::string::npos);
  EXPECT_NE(text.find("Emissive:0.00,0.13,0.00\nShine:12\nAlpha: 0.25\n"), std::string::npos);

  InitialiseStorage();
  ASSERT_EQ(ReadMaterialFile(path.c_str()), 1);
  MergeLoadedMaterials();
  EXPECT_EQ(MaterialNames(), (std::vector<std::string>{"Grey", "Red", "Green", "Blue", "Odd one"}));
  Material *read = (*FirstMaterial())->Next->Next->Next->Next;
  // What comes back is the value as written, not the 12.9 set above.
  EXPECT_FLOAT_EQ(read->Shine, 12.0f);
  EXPECT_FLOAT_EQ(read->Emissive[1], 0.13f);
  // The merged materials still have to be defined for drawing, and this flag asks for it.
  EXPECT_EQ(MaterialsNeedDefining, 1);
}

TEST_F(MaterialFile, LoadingTwiceAddsOnce) {
  MakeDefaultMaterials();
  // The second Grey differs from the first only in diffuse blue, 0.6 against 0.5, so equality must
  // cover the values as well as the name.
  std::string file = std::string("Plexo materials version 1.00\n\n\n") + GreyLines +
                     "Material: Grey\nAmbient:0.3,0.3,0.3\nDiffuse:0.5,0.5,0.6\nSpecular:1,1,1\n"
                     "Emissive:0,0,0\nShine:64\nAlpha: 1\n";
  EXPECT_EQ(Merge(file), 1);
  EXPECT_EQ(Merge(file), 1);
  // The first Grey is the model's own; the one of other values is added once.
  EXPECT_EQ(MaterialNames(), (std::vector<std::string>{"Grey", "Red", "Green", "Blue", "Grey"}));
}

TEST_F(MaterialFile, ReaderLeniencyAndRefusals) {
  const std::string header = "Plexo materials version 9\n";
  const std::string chalk = "Ambient:1,1,1\nDiffuse:1,1,1\nSpecular:0,0,0\nEmissive:0,0,0\nShine:5\nAlpha: 1\n";
  // Each case starts from an empty model, so the names listed are the whole list expected. An
  // incomplete entry is dropped without stopping the next one, and an empty name is accepted.
  struct Case {
    const char *name;
    std::string text;
    std::vector<std::string> added;
  } cases[] = {
      {"no header", std::string("Material: A\n") + chalk, {}},
      {"header, no entry", "junk\n" + header + "\n\n", {}},
      {"missing Shine, next entry read",
       header + "Material: A\nAmbient:1,1,1\nDiffuse:1,1,1\nSpecular:0,0,0\nEmissive:0,0,0\nAlpha: 1\n"
                "Material: B\n" + chalk,
       {"B"}},
      {"labels in any case, blanks and fractions",
       header + "Material: C\nAMBIENT: 1 , 1,1\ndiffuse:1,1,1 trailing\nSpecular:0,0,0\nEmissive:0,0,0\n"
                "SHINE: 5.5\nalpha: 1\n",
       {"C"}},
      {"lower-case material: starts nothing", header + "material: D\n" + chalk, {}},
      {"empty name", header + "Material: \n" + chalk, {""}},
      {"value missing after the label", header + "Material: E\nAmbient:\n" + chalk, {}},
  };
  for (const Case &c : cases) {
    InitialiseStorage();
    Merge(c.text);
    EXPECT_EQ(MaterialNames(), c.added) << c.name;
  }
}

TEST_F(MaterialFile, FileChosenAddsTheExtensionOnlyWhenSaving) {
  MakeDefaultMaterials();
  // A first argument of 1 saves and 0 loads.
  MaterialFileChosen(1, scratch.path().c_str(), "mine");
  EXPECT_TRUE(tvtest::fileExists(scratch.file("mine.plexo_materials")));
  MaterialFileChosen(1, scratch.path().c_str(), "kept.plexo_materials");
  EXPECT_TRUE(tvtest::fileExists(scratch.file("kept.plexo_materials")));
  InitialiseStorage();
  MaterialFileChosen(0, scratch.path().c_str(), "mine.plexo_materials");
  EXPECT_EQ(MaterialNames().size(), 4u);
  MaterialFileChosen(0, scratch.path().c_str(), "mine");  // used unchanged: no such file
  // Loading the name without its extension must leave the four materials as they were.
  EXPECT_EQ(MaterialNames().size(), 4u);
}

// A file that cannot be written is reported and leaves what was there.
TEST_F(MaterialFile, FailedWriteKeepsTheOldFileAndLeavesNoDebris) {
  MakeDefaultMaterials();
  std::string blocked = scratch.file("blocked.plexo_materials");
  ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
  // A folder with a file in it cannot be replaced by a plain file, so the write fails even for a
  // user who ignores permissions.
  scratch.write("blocked.plexo_materials/inside", "x");
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteMaterialFile(blocked.c_str()), 0);
  // This second failure has another cause: the parent folder does not exist.
  EXPECT_EQ(WriteMaterialFile(scratch.file("no/such/folder.plexo_materials").c_str()), 0);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Couldn't write material file " + blocked + "\nReason: "), std::string::npos);
  EXPECT_NE(errors.find("Couldn't write material file " + scratch.file("no/such")), std::string::npos);
  EXPECT_EQ(tvtest::readFile(blocked + "/inside"), "x");
  // Only the blocked folder remains beside the scratch's own files.
  std::vector<std::string> entries;
  DIR *folder = opendir(scratch.path().c_str());
  while (dirent *entry = readdir(folder))
    if (entry->d_name[0] != '.') entries.push_back(entry->d_name);
  closedir(folder);
  EXPECT_EQ(entries, std::vector<std::string>{"blocked.plexo_materials"});
}

}  // namespace
