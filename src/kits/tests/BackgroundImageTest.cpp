// The background-image node: fitting, zoom limits and reading the image at
// its displayed size.
#include <gtest/gtest.h>

#include <fstream>

#include "KitInit.h"
#include "YqnBackgroundImage.h"
#include "YquImageRec.h"
#include "tvtest/ScratchDir.h"

namespace {

// A fixed square window, so the scales expected below follow from the image size alone.
void windowSize(void*, short size[2]) {
  size[0] = 400;
  size[1] = 400;
}

class BackgroundImage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  void SetUp() override {
    path = dir.path() + "/back.ppm";
    std::ofstream out(path, std::ios::binary);
    // A binary PPM of 200 by 100 pixels at three bytes each, 60000 bytes after the header.
    out << "P6\n200 100\n255\n" << std::string(200 * 100 * 3, '\x80');
    node = new YqnBackgroundImage(windowSize, nullptr);
    node->ref();
  }
  void TearDown() override { node->unref(); }
  tvtest::ScratchDir dir;
  std::string path;
  YqnBackgroundImage* node = nullptr;
};

TEST_F(BackgroundImage, FitKeepsOrIgnoresTheAspect) {
  node->setFilename(path.c_str());
  ASSERT_TRUE(node->hasImage());
  // Filling 400 by 400 from 200 by 100 takes a scale of 2 across and 4 up. Keeping the aspect uses
  // the smaller, 2, for both.
  EXPECT_EQ(node->scale.getValue(), SbVec2f(2, 4));
  node->setMaintainAspect(1);
  EXPECT_EQ(node->scale.getValue(), SbVec2f(2, 2));
  EXPECT_EQ(node->location.getValue(), SbVec2f(-1, -1));
  node->setFilename("");
  EXPECT_FALSE(node->hasImage());
}

TEST_F(BackgroundImage, CustomZoomHasAFloor) {
  node->setScaleType(YqnBackgroundImage::CUSTOM);
  SbVec2f requested(0.0005f, 2.0f);
  node->setScale(requested);
  // setScale writes the corrected value back into its argument, so the caller sees 0.0005 raised
  // to 0.001 as well.
  EXPECT_EQ(requested, SbVec2f(0.001f, 2.0f));
  EXPECT_EQ(node->scale.getValue(), SbVec2f(0.001f, 2.0f));
  node->setScaleType(YqnBackgroundImage::IMAGE_SIZE);
  EXPECT_EQ(node->scale.getValue(), SbVec2f(1, 1));
}

TEST_F(BackgroundImage, CachingReadsTheImageAtItsShownSize) {
  node->setScaleType(YqnBackgroundImage::CUSTOM);
  node->setFilename(path.c_str());
  SbVec2f one(1, 1);
  node->setScale(one);
  node->setCache(1);
  EXPECT_EQ(node->getImage()->width, 200);
  SbVec2f half(0.5f, 0.5f);
  node->setScale(half);
  node->setCache(1);
  ASSERT_TRUE(node->hasImage());
  // At half scale the cached image is read as 100 by 50. Turning the cache off must bring back the
  // full width of 200, not an enlarged small copy.
  EXPECT_EQ(node->getImage()->width, 100);
  EXPECT_EQ(node->getImage()->height, 50);
  node->setCache(0);
  EXPECT_EQ(node->getImage()->width, 200);
}

}  // namespace
