// A model whose square carries an SGI image opens textured in the main window.
#include <set>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "ViewTesting.h"
#include "store/TextureDefinition.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "tvtest/ScratchDir.h"

namespace {

using viewtest::ModelWindow;

// Putting the pixels in a set leaves each colour once, so the size is the number of different
// colours.
size_t Colours(const std::vector<uint32_t> &picture) {
  return std::set<uint32_t>(picture.begin(), picture.end()).size();
}

TEST_F(ModelWindow, AModelWithATexturedSquareOpensTextured) {
  tvtest::ScratchDir scratch;
  // 32 x 32 colours of every kind, run-length stored.
  ImageSpec spec;
  spec.Width = spec.Height = 32;
  spec.RunLength = true;
  // Mixing x, y and the channel makes neighbouring pixels differ, so a textured square shows many
  // colours. At x = 1, y = 0 the first channel is 8 and the second 8 + 85 = 93.
  std::string image = WriteImage(scratch, "colours.rgb", spec,
                                 [](int x, int y, int z) { return unsigned((x * 8 + z * 85) ^ (y * 8)) & 255; });
  TextureDir[0] = '\0';
  Polygon *square = MakeSquareAt(0, 0);
  square->Texture = AddTexture(image.c_str());
  square->TextureMaterial = square->NormalMaterial;
  float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int i = 0;
  // The count stops the walk after four beads, which matters when the last bead links back to the
  // first.
  for (PolygonBead *b = square->FirstBead; b && i < 4; b = b->Next, ++i) {
    b->TextureCoord[0] = uv[i][0];
    b->TextureCoord[1] = uv[i][1];
  }
  std::string model = scratch.file("square.plexo");
  ASSERT_EQ(WritePlexo(model.c_str()), 1);

  // With the earlier bindings gone, opening the model has to define the texture afresh rather than
  // reuse one, and the log then has the message looked for below.
  FreeBoundTextures();
  FILE *saved = debug, *log = tmpfile();
  debug = log;
  InitialiseStorage();
  int read = ReadPlexo(model.c_str());
  // The stream is restored before the first assertion that could leave the test, so a failed read
  // does not keep the log in use.
  debug = saved;
  ASSERT_EQ(read, 1);
  std::string text;
  rewind(log);
  for (int c; (c = fgetc(log)) != EOF;) text += char(c);
  fclose(log);
  EXPECT_NE(text.find("Defining texture:"), std::string::npos) << text;
  ASSERT_NE(*FirstTexture(), nullptr);
  EXPECT_EQ((*FirstTexture())->Width, 32);

  Refresh();
  View *top = TopView();
  // The same view is drawn with texturing off and then on. The margin of 20 colours keeps a small
  // difference in shading from passing as a texture.
  TextureOn = 0;
  size_t plain = Colours(Picture(top));
  TextureOn = 1;
  size_t textured = Colours(Picture(top));
  EXPECT_GT(textured, plain + 20) << plain << " colours untextured";
}

}  // namespace
