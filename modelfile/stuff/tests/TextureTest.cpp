// Texture references are stored relative to the model and found again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// Makes a model with one textured triangle and leaves it as the current one, ready for WritePlexo.
// The texture material is set to the normal material that the polygon got when it was added.
void TexturedModel(const std::string& image) {
  NewPlexoFile();
  MTexturePtr t = Plexo_AddTexture(image.c_str());
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  MPolygonBeadPtr list = nullptr;
  for (int i = 0; i < 3; ++i) {
    real v[3] = {float(i), 0, 0};
    Plexo_AddPolygonBead(&list, v, nullptr);
  }
  MPolygonPtr p = Plexo_AddPolygon(list, nullptr);
  p->Texture = t;
  p->TextureMaterial = p->NormalMaterial;
}

TEST(Texture, StoredBesideTheModelAndFoundAfterAMove) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("a").c_str(), 0700);
  mkdir(dir.file("b").c_str(), 0700);
  writeImageFile(dir.file("a/brick.rgb"));
  TexturedModel(dir.file("a/brick.rgb"));
  ASSERT_TRUE(WritePlexo(dir.file("a/m.plexo").c_str()));
  std::string bytes = tvtest::readFile(dir.file("a/m.plexo"));
  // The reference holds the path from the model's folder, not the full one, and ends with a
  // newline.
  EXPECT_NE(bytes.find("./brick.rgb\n"), std::string::npos);

  tvtest::writeFile(dir.file("b/m.plexo"), bytes);
  // The first image is still in folder a, so the path in b expected below shows that the search
  // starts from where the model is now.
  writeImageFile(dir.file("b/brick.rgb"));
  PlexoFilePtr file = readModel(dir.file("b/m.plexo"));
  ASSERT_NE(file->FirstTexture, nullptr);
  EXPECT_EQ(file->FirstTexture->File, dir.file("b") + "/brick.rgb");
  EXPECT_EQ(file->FirstObject->FirstSubObject->FirstPolygon->Texture, file->FirstTexture);
}

TEST(Texture, FoundThroughTheTextureFolder) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("lib").c_str(), 0700);
  mkdir(dir.file("lib/stone").c_str(), 0700);
  writeImageFile(dir.file("lib/stone/wall.rgb"));
  // Set before writing, as the stored path depends on it: an image outside the model's folder is
  // written relative to this one, here "./stone/wall.rgb".
  snprintf(Plexo_TextureDir, sizeof Plexo_TextureDir, "%s", dir.file("lib").c_str());
  mkdir(dir.file("models").c_str(), 0700);
  TexturedModel(dir.file("lib/stone/wall.rgb"));
  ASSERT_TRUE(WritePlexo(dir.file("models/m.plexo").c_str()));
  EXPECT_NE(tvtest::readFile(dir.file("models/m.plexo")).find("./stone/wall.rgb\n"),
            std::string::npos);
  PlexoFilePtr file = readModel(dir.file("models/m.plexo"));
  ASSERT_NE(file->FirstTexture, nullptr);
  EXPECT_EQ(file->FirstTexture->File, dir.file("lib") + "/stone/wall.rgb");
  // The folder is a global, so it is cleared for the tests that follow.
  Plexo_TextureDir[0] = 0;
}

TEST(Texture, AMissingImageIsAWarningAndLeavesPolygonsUntextured) {
  tvtest::ScratchDir dir;
  writeImageFile(dir.file("gone.rgb"));
  TexturedModel(dir.file("gone.rgb"));
  ASSERT_TRUE(WritePlexo(dir.file("m.plexo").c_str()));
  // Removed after writing, so that it is the reading that misses the image. The warning gives its
  // name without the folder.
  remove(dir.file("gone.rgb").c_str());
  testing::internal::CaptureStderr();
  PlexoFilePtr file = readModel(dir.file("m.plexo"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: texture gone.rgb not found\n");
  EXPECT_EQ(file->FirstTexture, nullptr);
  EXPECT_EQ(file->FirstObject->FirstSubObject->FirstPolygon->Texture, nullptr);
}

}  // namespace
