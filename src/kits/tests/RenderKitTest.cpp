// The render kit: defaults, texture layers, their sizes and components, and
// the texture mode that shows layer 0 in the view.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoTexture2.h>

#include "KitInit.h"
#include "TextureFile.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "tvtest/ScratchDir.h"

namespace {

// Checks how a render kit grows and shrinks its list of texture layers and how layer 0 reaches an
// object's own texture node. Each test gets a fresh kit, held by one reference from SetUp() to
// TearDown(), so layers made in one test are not seen in the next.
class RenderKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  void SetUp() override {
    kit = new YqnRenderKit;
    kit->ref();
  }
  void TearDown() override { kit->unref(); }
  YqnRenderKit* kit = nullptr;
  tvtest::ScratchDir dir;
};

TEST_F(RenderKit, DefaultsAndLayers) {
  EXPECT_EQ(kit->getNumTextures(), 0);
  EXPECT_EQ(kit->getTextureMode(), 1);
  EXPECT_EQ(kit->getTextureSize(0), 5.0f);
  EXPECT_EQ(kit->getTextureComponent(0), 0);
  SoTexture2* first = kit->getTexture(0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->getName().getString(), "Tarvo_Internal");
  // Asking for a layer creates it only when the index equals the present count: with one layer,
  // index 2 gives null and adds nothing, while 1 and then 2 below add one each.
  EXPECT_EQ(kit->getTexture(2), nullptr);
  EXPECT_EQ(kit->getNumTextures(), 1);
  kit->getTexture(1);
  kit->getTexture(2);
  kit->setTextureSize(2, 1.5f);
  ASSERT_EQ(kit->textureSize.getNum(), 3);
  // Setting the size of layer 2 stretched the field to three entries, and the entry for layer 0
  // still reads as the default.
  EXPECT_EQ(kit->getTextureSize(0), 5.0f);
  EXPECT_EQ(kit->getTextureSize(2), 1.5f);
  // Layer 5 does not exist, so the field must stay empty instead of growing to six entries.
  kit->setTextureComponent(5, 3);
  EXPECT_EQ(kit->textureComponent.getNum(), 0);
  EXPECT_EQ(kit->removeTexture(3), 0);
  EXPECT_EQ(kit->removeTexture(1), 1);
  EXPECT_EQ(kit->getNumTextures(), 2);
  EXPECT_NE(kit->getTextureTransform(0), nullptr);
  EXPECT_EQ(kit->getTextureTransform(2), nullptr);
}

TEST_F(RenderKit, TextureModeShowsTheFirstLayer) {
  YqnTarvoKit* object = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  object->ref();
  SoTexture2* shown = (SoTexture2*)object->getPart("texture2", TRUE);
  shown->filename = "keep.rgb";
  // With no layers yet, mode 1 must leave the object's own texture alone.
  kit->setTextureMode(object, 1);
  EXPECT_EQ(shown->filename.getValue(), SbString("keep.rgb"));
  // A layer read from a 2 x 2 image file.
  std::string path = dir.path() + "/layer.rgb";
  ASSERT_TRUE(writeTextureFile(path));
  SoTexture2* layer = kit->getTexture(0);
  layer->model = SoTexture2::DECAL;
  layer->filename = path.c_str();
  SbVec2s size;
  int components;
  // Makes sure the layer itself has pixels before they are looked for in the object's texture.
  ASSERT_NE(layer->image.getValue(size, components), nullptr);
  kit->setTextureMode(object, 1);
  EXPECT_EQ(shown->model.getValue(), SoTexture2::DECAL);
  const unsigned char* pixels = shown->image.getValue(size, components);
  EXPECT_EQ(size, SbVec2s(2, 2));
  EXPECT_EQ(components, 3);
  ASSERT_NE(pixels, nullptr);
  kit->setTextureMode(object, 0);
  EXPECT_EQ(shown->filename.getValue(), SbString(""));
  EXPECT_EQ(kit->getTextureMode(), 0);
  object->unref();
}

}  // namespace
