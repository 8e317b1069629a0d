#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "StoreTest.h"
#include "irisgl/gl.h"
#include "store/MaterialFile.h"
#include "store/TextureDefinition.h"
#include "store/TextureFile.h"
#include "toolkit/ProgramState.h"
#include "shell/standins/StandIns.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/RecordLife.h"
#include "tvtest/ScratchDir.h"

namespace {

// Flushing first makes buffered messages readable, and rewinding makes each call return the whole
// log, not just what was added since the last call. The character stays an int until after the EOF
// test, so a byte of 255 does not end the loop early.
std::string Slurp(FILE *file) {
  fflush(file);
  rewind(file);
  std::string text;
  for (int c; (c = fgetc(file)) != EOF;) text += char(c);
  return text;
}

// Gives the file names in list order, which lets a test check count, order and duplicates in one
// comparison.
std::vector<std::string> TextureFiles() {
  std::vector<std::string> files;
  for (Texture *t = *FirstTexture(); t; t = t->Next) files.push_back(t->File);
  return files;
}

class TextureFile : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // With LoadTexturesOnNew at 0 a new model starts without textures, so the counts in the tests
    // include only what they add themselves.
    StartingUp = 0;
    LoadTexturesOnNew = 0;
    FreeBoundTextures();
    StandInTextures.clear();
    // The scratch directory becomes the home directory, so a default.plexo_textures written there
    // by a test is the one found as the default list.
    CopyBounded(HomeDir, scratch.path().c_str(), PathBufferSize);
    image = WriteImage(scratch, "brick.rgb", ImageSpec());
    saved = debug;
    debug = log = tmpfile();
  }
  void TearDown() override {
    // The stream is put back before the log is closed, so later messages cannot go to a closed
    // file.
    debug = saved;
    fclose(log);
    FreeLoadedTextures();
    FreeBoundTextures();
  }

  // The lines may be any subset of an entry's settings, which is how the leniency cases leave some
  // out.
  std::string Entry(const std::string &file, const std::string &lines) {
    return "Texture: " + file + "\n" + lines;
  }
  // Merges whatever was read even when reading is refused, so a refused file can be checked by the
  // textures it leaves in the model. The result is that of the read alone.
  int Merge(const std::string &text) {
    std::string path = scratch.write("in.plexo_textures", text);
    int read = ReadTextureFile(path.c_str());
    MergeLoadedTextures();
    return read;
  }

  tvtest::ScratchDir scratch;
  std::string image;
  FILE *saved, *log;
  const std::string header = "Plexo textures version 1.00\n\n\n";
};

TEST_F(TextureFile, WritesAndReadsBackFiltersAndFlags) {
  Texture *texture = AddTexture(image.c_str());
  ASSERT_NE(texture, nullptr);
  texture->MinFilter = TX_MIPMAP_TRILINEAR;
  texture->MagFilter = TX_BILINEAR;
  texture->ClampX = 1;
  Texture *odd = AddTexture(WriteImage(scratch, "odd.rgb", ImageSpec()).c_str());
  // A value without a name in the file format is expected to be written as "Default" and not as a
  // number.
  odd->MinFilter = 2.5f;  // not in the table
  odd->Fast = 1;
  std::string path = scratch.file("out.plexo_textures");
  ASSERT_EQ(WriteTextureFile(path.c_str()), 1);
  // The whole file is compared, so a change in spacing, order of settings or blank lines between
  // entries fails here.
  EXPECT_EQ(tvtest::readFile(path),
            header + Entry(image, "Minfilter: Mipmap trilinear\nMagfilter: Bilinear\nFast: FALSE\n"
                                  "Clamp X: TRUE\nClamp Y: FALSE\n\n\n") +
                Entry(scratch.file("odd.rgb"),
                      "Minfilter: Default\nMagfilter: Default\nFast: TRUE\nClamp X: FALSE\nClamp Y: FALSE\n\n\n"));

  // Storage starts anew, so what is read next cannot be confused with the textures added above.
  InitialiseStorage();
  ASSERT_EQ(ReadTextureFile(path.c_str()), 1);
  // Nothing has been merged yet, so the result is looked up in the loaded list and not with
  // FirstTexture.
  Texture *read = FirstLoadedTexture();
  EXPECT_EQ(read->MinFilter, float(TX_MIPMAP_TRILINEAR));
  EXPECT_EQ(read->MagFilter, float(TX_BILINEAR));
  EXPECT_EQ(read->Fast, 0);
  EXPECT_EQ(read->ClampX, 1);
  EXPECT_EQ(read->ClampY, 0);
  // The last entry read leaves its path split in two: the name "odd.rgb" and the folder, without a
  // slash at its end.
  EXPECT_STREQ(LastTextureName, "odd.rgb");
  EXPECT_EQ(LastTextureFolder, scratch.path());
}

TEST_F(TextureFile, ReaderLeniencyAndRefusals) {
  // Each case gives the file text, the number of textures expected and the settings of the first
  // one. Only the first letter of a flag counts, in either case: "tough" is on, "yes" is off. A
  // bad filter name ends the settings of its entry, so "Fast: TRUE" after "Fuzzy" still gives 0.
  // The lines of a missing image must not leak into the next entry, so the texture after
  // missing.rgb keeps its defaults.
  struct Case {
    const char *name;
    std::string text;
    int textures;
    float minFilter, magFilter;
    int fast, clampX, clampY;
  } cases[] = {
      {"flags: FALSE, false and x off, t and True on",
       header + Entry(image, "MINFILTER: BILINEAR\nmagfilter:  point\nFast: false\nClamp X: tough\nClamp Y: True\n"),
       1, TX_BILINEAR, TX_POINT, 0, 1, 1},
      {"a word not starting with t is off", header + Entry(image, "Minfilter: Point\nMagfilter: Point\nFast: x\n"
                                                                 "Clamp X: FALSE\nClamp Y: yes\n"),
       1, TX_POINT, TX_POINT, 0, 0, 0},
      {"unknown filter keeps the texture with defaults",
       header + Entry(image, "Minfilter: Fuzzy\nMagfilter: Point\nFast: TRUE\nClamp X: TRUE\nClamp Y: TRUE\n"), 1,
       0, 0, 0, 0, 0},
      {"a filter name followed by blanks is not read",
       header + Entry(image, "Minfilter: Point \nMagfilter: Point\n"), 1, 0, 0, 0, 0, 0},
      {"unreadable image dropped with its lines",
       header + Entry(scratch.file("missing.rgb"), "Minfilter: Point\n") + "Texture: " + image + "\n", 1, 0, 0, 0,
       0, 0},
      {"no header", Entry(image, "Minfilter: Point\n"), 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    InitialiseStorage();
    Merge(c.text);
    ASSERT_EQ(int(TextureFiles().size()), c.textures) << c.name;
    // A file without its header leaves the list empty, and the checks below would then follow a
    // null pointer.
    if (!c.textures) continue;
    Texture *t = *FirstTexture();
    EXPECT_EQ(t->File, image) << c.name;
    EXPECT_EQ(t->MinFilter, c.minFilter) << c.name;
    EXPECT_EQ(t->MagFilter, c.magFilter) << c.name;
    EXPECT_EQ(t->Fast, c.fast) << c.name;
    EXPECT_EQ(t->ClampX, c.clampX) << c.name;
    EXPECT_EQ(t->ClampY, c.clampY) << c.name;
  }
}

TEST_F(TextureFile, LoadingTwiceAddsOnceAndAnotherFilterAgain) {
  const std::string rest = "Magfilter: Point\nFast: FALSE\nClamp X: FALSE\nClamp Y: FALSE\n";
  // Two entries for one image that differ only in the minifying filter count as two textures, so
  // the first merge adds both and the second adds none.
  std::string file = header + Entry(image, "Minfilter: Point\n" + rest) + Entry(image, "Minfilter: Bilinear\n" + rest);
  EXPECT_EQ(Merge(file), 1);
  EXPECT_EQ(Merge(file), 1);
  EXPECT_EQ(TextureFiles(), (std::vector<std::string>{image, image}));
  // The texture merged last is the current one, even after a merge that added nothing.
  EXPECT_EQ(*CurrentTexture(), (*FirstTexture())->Next);
  // One board definition each, however often merged.
  EXPECT_EQ(StandInTextures.size(), 2u);
}

// The definition is shared by content, not by record: the twin first reuses number 1, then setting
// ClampX makes it differ and it gets number 2. The log shows the three steps in that order.
TEST_F(TextureFile, IdenticalTexturesShareOneDefinition) {
  Texture *first = NewTexture();
  first->File = CopyOfString(image.c_str());
  first->MinFilter = TX_BICUBIC;
  first->MagFilter = TX_SHARPEN;
  first->Fast = 1;
  first->ClampY = 1;
  DefineTexture(first);
  Texture *twin = NewTexture();
  twin->File = CopyOfString(image.c_str());
  twin->MinFilter = TX_BICUBIC;
  twin->MagFilter = TX_SHARPEN;
  twin->Fast = 1;
  twin->ClampY = 1;
  DefineTexture(twin);
  twin->ClampX = 1;
  DefineTexture(twin);
  EXPECT_EQ(first->GLIndex, 1);
  EXPECT_EQ(twin->GLIndex, 2);
  EXPECT_EQ(Slurp(log), "Defining texture:1\nReused texture 1\nDefining texture:2\n");
  ASSERT_EQ(StandInTextures.size(), 2u);
  // The first definition was made from the 5 by 3 image with three channels, and the reuse must
  // not have added another, so index 0 belongs to both records' first state.
  const StandInTextureDefinition &defined = StandInTextures[0];
  EXPECT_EQ(defined.Channels, 3);
  EXPECT_EQ(defined.Width, 5);
  EXPECT_EQ(defined.Height, 3);
  // Not a RealityEngine: no bicubic, sharpen or fast format; clamping is sent.
  EXPECT_EQ(defined.Properties, (std::vector<float>{TX_WRAP_T, TX_CLAMP, TX_NULL}));
  EXPECT_FLOAT_EQ(first->Aspect, 5.0f / 3.0f);
  FreeTexture(first);
  FreeTexture(twin);
}

// An image that cannot be decoded still gets a definition and an index, so the texture can be
// bound. It is a single-channel picture 16 wide with an aspect of 1, and the point filter asked
// for is not passed on.
TEST_F(TextureFile, UnreadableImageGetsThePlaceholder) {
  Texture *texture = NewTexture();
  texture->File = CopyOfString(scratch.write("broken.rgb", "not an image").c_str());
  texture->MinFilter = TX_POINT;
  DefineTexture(texture);
  ASSERT_EQ(StandInTextures.size(), 1u);
  EXPECT_EQ(StandInTextures[0].Channels, 1);
  EXPECT_EQ(StandInTextures[0].Width, 16);
  EXPECT_EQ(StandInTextures[0].Properties, std::vector<float>{TX_NULL});
  EXPECT_EQ(texture->Aspect, 1.0f);
  EXPECT_EQ(texture->GLIndex, 1);
  FreeTexture(texture);
}

TEST_F(TextureFile, AddTextureKeepsTheModelsOwn) {
  Texture *texture = AddTexture(image.c_str());
  texture->ClampX = 1;
  // The existing record is found by its file name alone: ClampX was changed in between and the
  // same pointer still comes back, with the change kept.
  EXPECT_EQ(AddTexture(image.c_str()), texture);
  // A file that is not an image gives null and leaves the list at one texture.
  EXPECT_EQ(AddTexture(scratch.write("text.rgb", "hello").c_str()), nullptr);
  EXPECT_EQ(TextureFiles().size(), 1u);
}

TEST_F(TextureFile, NewModelLoadsTheDefaultListWhenAsked) {
  MakeDefaultMaterials();
  LoadDefaultTextures();
  EXPECT_TRUE(TextureFiles().empty());

  LoadTexturesOnNew = 1;
  LoadDefaultTextures();  // no default file
  EXPECT_TRUE(TextureFiles().empty());
  EXPECT_EQ(*CurrentTexture(), nullptr);

  scratch.write("default.plexo_textures", header + Entry(image, "Minfilter: Point\n"));
  // After the reset, the access to CurrentObject alone must bring in the default list.
  // LoadDefaultTextures is not called again here.
  InitialiseStorage();
  (void)*CurrentObject();
  EXPECT_EQ(TextureFiles(), std::vector<std::string>{image});
  EXPECT_EQ(*CurrentTexture(), *FirstTexture());
  EXPECT_EQ((*FirstTexture())->GLIndex, 1);
}

// A model whose polygon carries a texture is defined on the board as it opens.
TEST_F(TextureFile, ModelWithATexturedPolygonOpensTextured) {
  (void)*CurrentObject();
  Texture *texture = AddTexture(image.c_str());
  Polygon *square = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  square->Texture = texture;
  square->TextureMaterial = *FirstMaterial();
  std::string model = scratch.file("square.plexo");
  ASSERT_EQ(WritePlexo(model.c_str()), 1);
  // Forgetting the definitions recorded so far makes the count of one below refer to opening the
  // model only.
  StandInTextures.clear();
  InitialiseStorage();
  ASSERT_EQ(ReadPlexo(model.c_str()), 1);
  // The log is searched rather than compared, because other messages may precede the definition.
  EXPECT_NE(Slurp(log).find("Defining texture:1\n"), std::string::npos);
  ASSERT_EQ(StandInTextures.size(), 1u);
  EXPECT_EQ(StandInTextures[0].Width, 5);
  ASSERT_NE(*FirstTexture(), nullptr);
  EXPECT_EQ((*FirstTexture())->GLIndex, 1);
  EXPECT_EQ((*FirstTexture())->Components, 3);
}

}  // namespace
