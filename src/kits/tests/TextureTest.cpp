// Texture files named by scenes and render layers: compressed SGI files are
// read with the system's own reader, and the scene keeps naming the file.
#include <gtest/gtest.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoTexture2.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KitInit.h"
#include "TextureFile.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnTexture.h"
#include "YqnUtil.h"
#include "YquScratch.h"
#include "tvtest/ScratchDir.h"

namespace {

std::string pixelsOf(const SoTexture2* texture) {
  SbVec2s size(0, 0);
  int components = 0;
  const unsigned char* bytes = texture->image.getValue(size, components);
  return bytes ? std::string((const char*)bytes, size_t(size[0]) * size[1] * components)
               : std::string();
}

SoTexture2* firstTexture(SoNode* scene) {
  if (scene->isOfType(SoTexture2::getClassTypeId())) return (SoTexture2*)scene;
  if (!scene->isOfType(SoGroup::getClassTypeId())) return nullptr;
  SoGroup* group = (SoGroup*)scene;
  for (int i = 0; i < group->getNumChildren(); i++)
    if (SoTexture2* found = firstTexture(group->getChild(i))) return found;
  return nullptr;
}

// The scene read as the scene reader reads it (referenced): its texture
// shows the layer's pixels and still names the file. Null when it does not.
SoNode* readShowingTheLayer(const std::string& scenePath) {
  SoNode* scene = YqnUtil::readFile(scenePath.c_str());
  if (!scene) return nullptr;
  scene->ref();
  SoTexture2* texture = firstTexture(scene);
  if (texture && pixelsOf(texture) == kTexturePixels && texture->filename.getValue() == SbString("layer.rgb"))
    return scene;
  scene->unref();
  return nullptr;
}

class Texture : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  tvtest::ScratchDir dir;
};

// The scene sits in a folder of its own and names its texture relative to
// it; the test runs elsewhere.
TEST_P(Texture, ScenesShowTheFileTheyNameAndKeepNamingIt) {
  std::string folder = dir.file("scene");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_TRUE(writeTextureFile(folder + "/layer.rgb", GetParam()));
  std::string scenePath = dir.write(
      "scene/scene.iv",
      "#Inventor V2.1 ascii\nSeparator { Texture2 { filename \"layer.rgb\" model DECAL } Cube {} }\n");
  SoNode* scene = readShowingTheLayer(scenePath);
  ASSERT_NE(scene, nullptr);

  std::string saved = dir.file("saved.iv");
  ASSERT_TRUE(YqnUtil::writeFile(saved.c_str(), scene, 0, 6));
  std::string text = tvtest::readFile(saved);
  EXPECT_NE(text.find("Texture2 {"), std::string::npos) << text;
  EXPECT_NE(text.find("\"layer.rgb\""), std::string::npos) << text;
  EXPECT_EQ(text.find("image"), std::string::npos) << "the pixels stay in the file\n" << text;
  EXPECT_EQ(text.find("fields"), std::string::npos) << text;

  // A copy takes the pixels and the name without reading the file again; a
  // copy through the file format reads it as the scene reader finds it.
  SoInput::addDirectoryFirst(folder.c_str());
  SoNode* written = YqnUtil::copyNodeWrite(scene);
  SoInput::removeDirectory(folder.c_str());
  ASSERT_EQ(unlink((folder + "/layer.rgb").c_str()), 0);
  for (SoNode* copy : {written, scene->copy()}) {
    ASSERT_NE(copy, nullptr);
    copy->ref();
    SoTexture2* copied = firstTexture(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(pixelsOf(copied), kTexturePixels);
    EXPECT_EQ(copied->filename.getValue(), SbString("layer.rgb"));
    EXPECT_EQ(copied->model.getValue(), SoTexture2::DECAL);
    copy->unref();
  }
  scene->unref();
}

INSTANTIATE_TEST_SUITE_P(StoredAs, Texture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "RunLength" : "Verbatim";
                         });

// A version 1.0 scene (plexo's Inventor export writes one) has its texture
// nodes made by Inventor's upgrade, which reads the image with the
// library's own reader: the run-length file reaches it as a verbatim copy,
// removed once the scene is read.
TEST_P(Texture, VersionOneScenesShowTheirTexturesToo) {
  std::string folder = dir.file("scene");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_TRUE(writeTextureFile(folder + "/layer.rgb", GetParam()));
  std::string scenePath = dir.write("scene/scene.iv",
                                    "#Inventor V1.0 ascii\n\nSeparator {\n    Texture2 {\n\tfilename \"layer.rgb\"\n"
                                    "    }\n    Cube {\n    }\n}\n");
  SoNode* scene = readShowingTheLayer(scenePath);
  ASSERT_NE(scene, nullptr);
  scene->unref();
  DIR* scratch = opendir(YquScratch::folder());
  ASSERT_NE(scratch, nullptr);
  while (dirent* entry = readdir(scratch))
    EXPECT_NE(std::string(entry->d_name).rfind(".tarvoTextures", 0), 0u) << "a copy's folder stayed";
  closedir(scratch);
}

TEST_P(Texture, RenderLayerShowsItsFileInTheView) {
  std::string path = dir.file("layer.rgb");
  ASSERT_TRUE(writeTextureFile(path, GetParam()));
  YqnRenderKit* kit = new YqnRenderKit;
  kit->ref();
  YqnTarvoKit* object = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  object->ref();
  SoTexture2* layer = kit->getTexture(0);
  YqnTexture::setFilename(layer, path.c_str());
  EXPECT_EQ(pixelsOf(layer), kTexturePixels);
  EXPECT_EQ(layer->filename.getValue(), SbString(path.c_str()));
  kit->setTextureMode(object, 1);
  SoTexture2* shown = (SoTexture2*)object->getPart("texture2", FALSE);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(pixelsOf(shown), kTexturePixels);
  EXPECT_EQ(shown->filename.getValue(), SbString(path.c_str()));
  object->unref();
  kit->unref();
}

// A compressed file cut short is refused by the system's reader: the
// texture keeps its name and shows nothing.
TEST(CompressedTexture, DamagedFileLeavesTheTextureEmpty) {
  initKitClasses();
  tvtest::ScratchDir dir;
  std::string path = dir.file("cut.rgb");
  ASSERT_TRUE(writeTextureFile(path, true));
  ASSERT_EQ(truncate(path.c_str(), 520), 0);
  SoTexture2* texture = new SoTexture2;
  texture->ref();
  YqnTexture::setFilename(texture, path.c_str());
  EXPECT_EQ(pixelsOf(texture), "");
  EXPECT_EQ(texture->filename.getValue(), SbString(path.c_str()));
  texture->unref();
}

}  // namespace
