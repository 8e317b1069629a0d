/*
 * Builds big-endian bin files in memory, imports them, and checks the polygons or the error that
 * come out. A header is made first and squares are appended to the same buffer, whose order is the
 * order of the polygons checked. Odd vertex counts, short files and damaged bytes are covered as
 * well as the choice of corner order.
 */
#include <gtest/gtest.h>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// A unit square in the z = 0 plane, counter-clockwise seen from +z, with all
// vertex normals `nz` along z.
Bytes& Square(Bytes& b, float nz, bool clockwise = false) {
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const float* c = corners[clockwise ? 3 - i : i];
    b.floats({0, 0, nz, c[0], c[1], 0});
  }
  return b;
}

Bytes Header(int vertices, int magic = 0x5423) { return Bytes().intBE(magic).intBE(vertices).intBE(0); }

// Folds each corner into one number, ten times x plus y, so (1, 1) reads 11 and a plain list shows
// the corner order.
std::vector<float> Xs(MPolygonPtr p) {
  std::vector<float> xs;
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) xs.push_back(b->Coordinate[0] * 10 + b->Coordinate[1]);
  return xs;
}

TEST(BinReader, QuadrilateralsFaceTheirNormals) {
  Bytes b = Header(16);
  Square(b, 1);                    // agrees: kept
  Square(b, 1, true);              // clockwise: reversed
  Square(b, -1);                   // normals the other way: reversed
  Square(b, 0);                    // no direction at all: reversed
  Import in("bin_to_Plexo", "quads.bin", b.data());
  ASSERT_EQ(in.error, "");
  PlexoObjectPtr o = in.model()->FirstObject;
  EXPECT_STREQ(o->FirstSubObject->Name, "quads");
  auto quads = polygons(o->FirstSubObject);
  ASSERT_EQ(quads.size(), 4u);
  // A reversed square starts from its last corner, as the reader then adds corner 3 - i. For the
  // third square the positions give a normal of z = 2 and the vertex normals sum to z = -4; the
  // product, -8, is not above zero, so it is turned.
  const std::vector<float> ccw = {0, 10, 11, 1}, reversed = {1, 11, 10, 0};
  EXPECT_EQ(Xs(quads[0]), ccw);
  EXPECT_EQ(Xs(quads[1]), ccw);  // clockwise in the file, turned round
  EXPECT_EQ(Xs(quads[2]), reversed);
  EXPECT_EQ(Xs(quads[3]), reversed);
  EXPECT_EQ(quads[0]->Lighting, Smooth);
}

TEST(BinReader, CountsAndShortFiles) {
  Bytes six = Header(6);
  Square(six, 1);
  Bytes cut = Header(8);
  Square(cut, 1).floats({0, 0, 1, 0, 0, 0, 0, 0, 1});  // ends inside the second
  Bytes few = Header(3);
  // A count of -8 gives -2 quadrilaterals, so the reading loop never runs and the import still
  // succeeds, with no polygons.
  Bytes negative = Header(-8);
  struct Case {
    const char* name;
    std::string bytes;
    size_t quads;
  } cases[] = {{"remainder ignored", six.data(), 1},
               {"ends in the second", cut.data(), 1},
               {"fewer than four", few.data(), 0},
               {"negative count", negative.data(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("bin_to_Plexo", "q.bin", c.bytes);
    ASSERT_EQ(in.error, "");
    EXPECT_EQ(polygons(in.model()->FirstObject->FirstSubObject).size(), c.quads);
  }
}

TEST(BinReader, Failures) {
  Bytes firstCut = Header(4);
  firstCut.floats({0, 0, 1, 0, 0, 0});
  // Each of these makes ReadBin return 0: a wrong magic number, ten bytes of a twelve-byte header,
  // a first quadrilateral cut short, and no bytes.
  for (const std::string& bytes :
       {Header(4, 0x2354).data(), Header(4).data().substr(0, 10), firstCut.data(), std::string()}) {
    Import in("bin_to_Plexo", "bad.bin", bytes);
    EXPECT_EQ(in.error, "Error during conversion!\n");
    EXPECT_FALSE(in.wroteModel());
  }
}

}  // namespace

namespace {

TEST(BinReader, DamagedFilesEndWithAnError) {
  Bytes b = Header(12);
  Square(b, 1);
  Square(b, -1);
  Square(b, 1, true);
  ExpectDamageHandled("bin_to_Plexo", "damaged.bin", b.data(), 100);
}

}  // namespace
