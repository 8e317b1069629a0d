// Flattening scenes into one welded triangle list, and every model of the
// inventor-data package without a crash.
#include <gtest/gtest.h>

#include "tvtest/ScratchDir.h"
#include <Inventor/SoInput.h>
#include <Inventor/SoLists.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>
#include <dirent.h>

#include <string>
#include <vector>

#include "KitInit.h"
#include "YqnFacesUtil.h"
#include "YqnUtil.h"

namespace {

// Flattens scenes with YqnFacesUtil::makeFaces, which gives one list of points and one index of
// triangles, each closed by -1. The first tests use cubes whose counts can be worked out by hand.
// The last one walks the installed Inventor models and checks only what must hold for any scene:
// whole groups of four entries and no index past the points.
class Flatten : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
};

TEST_F(Flatten, TouchingCubesShareTheirCommonCorners) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->addChild(new SoCube);
  SoTranslation* move = new SoTranslation;
  // A default cube is 2 wide, so the first spans x from -1 to 1 and the second from 1 to 3: they
  // meet in one face with four corners.
  move->translation.setValue(2, 0, 0);
  root->addChild(move);
  root->addChild(new SoCube);
  SoMFVec3f coords;
  SoMFInt32 index;
  EXPECT_EQ(YqnFacesUtil::makeFaces(root, nullptr, coords, index, 0), 1);
  // Two cubes, each of 12 triangles, each with three point numbers and a -1.
  EXPECT_EQ(index.getNum(), 2 * 12 * 4);
  EXPECT_EQ(coords.getNum(), 12);  // 8 + 8 corners, 4 of them shared
  for (int i = 0; i < index.getNum(); i++)
    EXPECT_TRUE(i % 4 == 3 ? index[i] == -1 : index[i] >= 0 && index[i] < 12);

  // Only the first shape with the first-shape-only flag.
  EXPECT_EQ(YqnFacesUtil::makeFaces(root, nullptr, coords, index, 1), 1);
  // The same two fields are passed again and hold one cube afterwards, so the old content is
  // replaced, not added to.
  EXPECT_EQ(index.getNum(), 12 * 4);
  EXPECT_EQ(coords.getNum(), 8);
  root->unref();
}

TEST_F(Flatten, ObjectsComeOutInTheSpaceOfTheFirst) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoSeparator* first = new SoSeparator;
  SoTranslation* away = new SoTranslation;
  away->translation.setValue(10, 0, 0);
  // The shift stands above both separators, so both cubes lie at x = 10 and neither is moved
  // against the other.
  root->addChild(away);
  root->addChild(first);
  first->addChild(new SoCube);
  SoSeparator* second = new SoSeparator;
  root->addChild(second);
  second->addChild(new SoCube);
  SoNodeList objects;
  objects.append(first);
  objects.append(second);
  SoMFVec3f coords;
  SoMFInt32 index;
  YqnFacesUtil::makeFaces(root, &objects, coords, index, 0);
  // Both cubes sit at the same place: every corner is shared.
  EXPECT_EQ(coords.getNum(), 8);
  EXPECT_EQ(index.getNum(), 2 * 12 * 4);
  root->unref();
}

TEST_F(Flatten, EveryInventorDataModelFlattens) {
  const char* folder = "/usr/share/inventor/data/models";
  std::vector<std::string> files;
  // Folders still to be read wait in this list, so subfolders of any depth are covered without
  // recursion.
  std::vector<std::string> folders = {folder};
  while (!folders.empty()) {
    std::string current = folders.back();
    folders.pop_back();
    DIR* dir = opendir(current.c_str());
    if (!dir) continue;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string path = current + "/" + name;
      if (entry->d_type == DT_DIR)
        folders.push_back(path);
      else if (name.size() > 3 && name.compare(name.size() - 3, 3, ".iv") == 0)
        files.push_back(path);
    }
    closedir(dir);
  }
  // A missing folder is passed over quietly above, so without this the test would succeed with no
  // models at all.
  ASSERT_GT(files.size(), 10u);
  int flattened = 0;
  for (const std::string& path : files) {
#ifdef __SANITIZE_ADDRESS__
    // Open Inventor's own rotor engine faults under the address sanitizer.
    if (tvtest::readFile(path).find("Rotor") != std::string::npos) continue;
#endif
    SoNode* model = YqnUtil::readFile(path.c_str());
    // A model that cannot be read is passed over here and only counts against the limit at the
    // end.
    if (!model) continue;
    model->ref();
    SoMFVec3f coords;
    SoMFInt32 index;
    EXPECT_EQ(YqnFacesUtil::makeFaces(model, nullptr, coords, index, 0), 1) << path;
    EXPECT_EQ(index.getNum() % 4, 0) << path;
    for (int i = 0; i < index.getNum(); i++)
      if (index[i] >= coords.getNum()) {
        ADD_FAILURE() << path << " names point " << index[i];
        break;
      }
    model->unref();
    flattened++;
  }
  // At most five models may be left out, whatever the reason for skipping them.
  EXPECT_GE(flattened + 5, (int)files.size());
}

}  // namespace
