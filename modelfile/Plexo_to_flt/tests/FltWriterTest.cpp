/*
 * Converts small models with Plexo_to_flt and checks the OpenFlight file record by record. Export
 * runs the converter on the current model; Records then cuts the file at its length fields and Of
 * picks the records of one opcode, whose fields are read at fixed offsets. Other tests send the
 * file through flt_to_Plexo and osgconv, so that the result is also judged by readers. The current
 * model is shared state, so a test starts it afresh with NewPlexoFile or OneObject.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ModelTesting.h"

using namespace mftest;

namespace {

struct Record {
  int opcode;
  std::string bytes;
  // Bytes pass through uint8_t so that values above 127 are not sign-extended into their
  // neighbours; the sign comes from the final cast alone.
  int32_t i32(size_t at) const {
    return int32_t(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                   uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]));
  }
  int i16(size_t at) const { return int16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])); }
  float f32(size_t at) const {
    int32_t w = i32(at);
    float f;
    memcpy(&f, &w, 4);
    return f;
  }
};

std::vector<Record> Records(const std::string& file) {
  std::vector<Record> list;
  for (size_t at = 0; at + 4 <= file.size();) {
    int opcode = uint8_t(file[at]) << 8 | uint8_t(file[at + 1]);
    size_t length = size_t(uint8_t(file[at + 2]) << 8 | uint8_t(file[at + 3]));
    // A length below 4 could not cover its own header, and 0 would loop for ever. Reading stops
    // there, or at a record cut short, and the tests notice the missing records.
    if (length < 4 || at + length > file.size()) break;
    list.push_back({opcode, file.substr(at, length)});
    at += length;
  }
  return list;
}

// The pointers lead into the list, so the caller must keep the list alive and unchanged while
// using them.
std::vector<const Record*> Of(const std::vector<Record>& list, int opcode) {
  std::vector<const Record*> found;
  for (const Record& r : list)
    if (r.opcode == opcode) found.push_back(&r);
  return found;
}

// The long sub object name is there to be cut to seven characters in its record.
void OneObject(const char* name, std::vector<std::vector<float>> corners) {
  NewPlexoFile();
  Plexo_AddObject(name);
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("LongSubObjectName"));
  addPolygon(corners);
}

TEST(FltWriter, HeaderScaleAndVertices) {
  OneObject("box", {{1.5f, 0, 0}, {10, 0, 0}, {0, -10, 2}});
  Export out("Plexo_to_flt", "box.flt");
  ASSERT_EQ(out.error, "");
  auto records = Records(out.text());
  ASSERT_GE(records.size(), 3u);
  const Record& header = records[0];
  EXPECT_EQ(header.opcode, 1);
  EXPECT_EQ(header.bytes.size(), 320u);
  EXPECT_EQ(header.bytes.substr(4, 8), std::string("Plexo!\0\0", 8));
  EXPECT_EQ(header.i32(12), 6);
  EXPECT_EQ(header.bytes[44], '\n');  // 24 characters of date, then a newline
  EXPECT_EQ(header.i16(56), 1);       // objects
  EXPECT_EQ(header.i16(58), 1);       // faces
  EXPECT_EQ(header.i16(60), -32768);  // largest magnitude 10: scale 32768
  EXPECT_EQ(records[1].opcode, 32);
  EXPECT_EQ(records[1].bytes.size(), 532u);
  EXPECT_EQ(records[2].opcode, 66);
  EXPECT_EQ(records[2].bytes.size(), 11780u);
  EXPECT_FLOAT_EQ(records[2].f32(4 + 12), 0.5f);  // the one material, "default": its diffuse red
  // The table has a fixed size, so the slot after the last material exists and holds zeros.
  EXPECT_FLOAT_EQ(records[2].f32(4 + 184 + 12), 0);  // no second one
  auto vertices = Of(records, 9);
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_EQ(vertices[0]->i32(4), 49152);  // 1.5 times 32768
  // The third corner's y of -10 times 32768, which also checks that negative values keep their
  // sign.
  EXPECT_EQ(vertices[2]->i32(8), -327680);
  EXPECT_EQ(vertices[0]->i16(16), 0);  // smooth
  auto objects = Of(records, 4);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->bytes.substr(4, 8), std::string("LongSub\0", 8));
  auto faces = Of(records, 5);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0]->bytes.substr(4, 3), std::string("p0\0", 3));
  EXPECT_EQ(faces[0]->i16(28), -1);
}

TEST(FltWriter, LargeModelsGetSmallScales) {
  OneObject("big", {{5e8f, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  Export out("Plexo_to_flt", "big.flt");
  // Doubling 5e8 once reaches the limit of 1e9, so the scale stops at 2.
  EXPECT_EQ(Records(out.text())[0].i16(60), -2);
}

TEST(FltWriter, LevelsOfDetailTexturesAndSubfaces) {
  tvtest::ScratchDir images;
  writeImageFile(images.file("bark.rgb"));
  NewPlexoFile();
  MTexturePtr bark = Plexo_AddTexture(images.file("bark.rgb").c_str());
  bark->MinFilter = 0x220;
  bark->ClampY = 1;
  PlexoObjectPtr tree = Plexo_AddObject("tree");
  MSubObjectPtr a = Plexo_AddSubObject("a");
  MPolygonPtr textured = addPolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  textured->Texture = bark;
  textured->TextureMaterial = textured->NormalMaterial;
  MPolygonPtr mapped = addPolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mapped->Texture = bark;
  mapped->TextureMaterial = mapped->NormalMaterial;
  mapped->Flags = 1;  // an environment map: written untextured
  // A small triangle given to Plexo_AddPolygon with the mapped polygon as its parent, so that it
  // is written as a subface.
  MPolygonBeadPtr beads = nullptr;
  for (float x : {0.1f, 0.2f, 0.3f}) {
    real v[3] = {x, 0.1f, 0};
    Plexo_AddPolygonBead(&beads, v, nullptr);
  }
  Plexo_AddPolygon(beads, mapped);
  MSubObjectPtr b = Plexo_AddSubObject("b");
  addPolygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  // Near and mid share sub object a while far shows b, so a and everything in it is written twice.
  for (auto [name, distance] : {std::pair{"near", 10.0f}, {"mid", 50.0f}, {"far", 200.0f}}) {
    Plexo_AddLod(name)->SwitchOut = distance;
    Plexo_AddLodBead(distance < 100 ? a : b);
  }
  MMatrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
  Plexo_AttachObject(*Scene(), tree, m);
  Export out("Plexo_to_flt", "tree.flt");
  ASSERT_EQ(out.error, "");
  auto records = Records(out.text());
  // The scale is read from the header, where it stands negated, so the expected distances don't
  // depend on the extents of this model.
  int32_t scale = -Records(out.text())[0].i16(60);
  auto lods = Of(records, 3);
  ASSERT_EQ(lods.size(), 3u);
  EXPECT_EQ(lods[0]->i32(12), 10 * scale);
  EXPECT_EQ(lods[0]->i32(16), 0);
  EXPECT_EQ(lods[1]->i32(16), 10 * scale);
  EXPECT_EQ(lods[2]->i32(12), 200 * scale);
  // A level starts at the switch distance of the level before it; the first one starts at 0.
  EXPECT_EQ(lods[2]->i32(16), 50 * scale);
  EXPECT_EQ(lods[1]->i32(32), 2 * scale);  // the placement's translation
  auto palette = Of(records, 64);
  ASSERT_EQ(palette.size(), 1u);
  EXPECT_EQ(palette[0]->i32(84), 1);
  EXPECT_EQ(palette[0]->bytes.substr(4, images.file("bark.rgb").size()), images.file("bark.rgb"));
  // Faces (sub object a twice, b once) and their vertex records.
  auto faces = Of(records, 5);
  // Sub object a has two polygons and one subface, which makes 2 * 3 faces, and b adds one.
  ASSERT_EQ(faces.size(), 2u * 3u + 1u);
  int texturedFaces = 0;
  for (const Record* f : faces) texturedFaces += f->i16(28) == 1;
  // The textured polygon of a, once in near and once in mid. The mapped one has the same texture
  // but must give -1.
  EXPECT_EQ(texturedFaces, 2);
  EXPECT_EQ(Of(records, 19).size(), 2u);  // subface pushes
  size_t longVertices = 0;
  for (const Record* v : Of(records, 9)) longVertices += v->bytes.size() == 40;
  // Vertex records grow from 32 to 40 bytes when they carry texture coordinates, so two textured
  // triangles give six long ones.
  EXPECT_EQ(longVertices, 2u * 3u);
  // The texture attribute file beside the image.
  std::string attributes = tvtest::readFile(images.file("bark.rgb.attr"));
  ASSERT_EQ(attributes.size(), 128u);
  Record attr{0, attributes};
  EXPECT_EQ(attr.i32(0), 0);  // the test image's header gives no size
  EXPECT_EQ(attr.i32(8), 10000);
  EXPECT_EQ(attr.i32(28), 1);  // 0x220
  EXPECT_EQ(attr.i32(32), 2);
  // ClampY is the last of the twelve values, at 11 * 4 = 44.
  EXPECT_EQ(attr.i32(44), 1);
  EXPECT_NE(out.result.out.find("Creating texture attribute file for: "), std::string::npos);
  // A second conversion leaves the attribute file alone.
  Export again("Plexo_to_flt", "tree.flt");
  EXPECT_EQ(again.result.out.find("Creating texture attribute file"), std::string::npos);
}

TEST(FltWriter, OurReaderAndOsgReadTheFile) {
  NewPlexoFile();
  PlexoObjectPtr o = Plexo_AddObject("cube");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("faces"));
  const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Corner numbers into c for the six sides of a unit cube.
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) {
    std::vector<std::vector<float>> corners;
    for (int i : q) corners.push_back({c[i][0], c[i][1], c[i][2]});
    addPolygon(corners);
  }
  MMatrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}};
  Plexo_AttachObject(*Scene(), o, m);
  Export out("Plexo_to_flt", "cube.flt");
  ASSERT_EQ(out.error, "");

  Import back("flt_to_Plexo", "cube.flt", out.text());
  ASSERT_EQ(back.error, "");
  PlexoFilePtr file = back.model();
  MBranchPtr placed = file->Scene->Across;
  ASSERT_NE(placed, nullptr);
  int polygons = 0;
  real low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  for (MSubObjectPtr s = placed->Obj->FirstSubObject; s; s = s->Next)
    for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) {
      ++polygons;
      for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next)
        for (int k = 0; k < 3; ++k) {
          // Adding just the fourth row of the matrix gives scene positions as long as the
          // placement read back neither turns nor scales. The sum is the same whether the shift of
          // 10 sits in the coordinates or in the matrix.
          low[k] = std::min(low[k], b->Coordinate[k] + placed->Trans[3][k]);
          high[k] = std::max(high[k], b->Coordinate[k] + placed->Trans[3][k]);
        }
    }
  EXPECT_EQ(polygons, 6);
  EXPECT_FLOAT_EQ(low[0], 10);  // in scene space, placement applied
  EXPECT_FLOAT_EQ(high[0], 11);
  EXPECT_FLOAT_EQ(high[2], 1);

  tvtest::ProgramRun osg;
  osg.program = "osgconv";
  osg.args = {out.targetPath, out.work.file("cube.obj")};
  auto r = tvtest::run(osg);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string obj = tvtest::readFile(out.work.file("cube.obj"));
  int faces = 0;
  // Face lines in an OBJ file start with the letter f and a space; searching with the newline
  // before it keeps other text from being counted.
  for (size_t at = obj.find("\nf "); at != std::string::npos; at = obj.find("\nf ", at + 1)) ++faces;
  EXPECT_EQ(faces, 12);  // osg writes each quadrilateral as two triangles
}

TEST(FltWriter, Failures) {
  tvtest::ScratchDir scratch;
  std::string bad = scratch.write("Plexo_exportBad", "garbage\n");
  runConverter("Plexo_to_flt", {bad, scratch.file("x.flt")}, scratch.path());
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), "Error in Plexo file!\n");

  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("s"));
  Export empty("Plexo_to_flt", "empty.flt");
  // The error file adds a newline to the message. This message brings its own, so there are two,
  // while the one for an unreadable model ends in a single newline.
  EXPECT_EQ(empty.error, "File empty, nothing written\n\n");

  // 64 materials fill the material table, in their order: reading the model
  // adds none of its own.
  OneObject("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});  // the polygon makes "default"
  MMaterialPtr last = nullptr;
  // With "default" these make exactly 64, the most the converter accepts.
  for (int i = 0; i < 63; ++i) last = Plexo_AddMaterial("m");
  // Marks the last material, so that finding 0.25 in slot 63 proves both the order and that no
  // slot was lost. Diffuse starts 12 bytes into a slot, after the three ambient floats.
  last->Diffuse[0] = 0.25f;
  Export full("Plexo_to_flt", "full.flt");
  EXPECT_EQ(full.error, "");
  auto records = Records(full.text());
  ASSERT_GE(records.size(), 3u);
  ASSERT_EQ(records[2].opcode, 66);
  EXPECT_FLOAT_EQ(records[2].f32(4 + 63 * 184 + 12), 0.25f);
  // The 65th material must stop the conversion.
  Plexo_AddMaterial("m");
  Export many("Plexo_to_flt", "many.flt");
  EXPECT_EQ(many.error, "File has more then 64 materials!\n\n");
}

}  // namespace

namespace {

// Plexo_to_flt, then flt_to_Plexo, as the modeller runs them.
std::string ThroughFlt(const std::string& model, tvtest::ScratchDir& scratch, const std::string& name) {
  std::string flt = scratch.file(name + ".flt"), back = scratch.file("Plexo_import" + name);
  runConverter("Plexo_to_flt", {model, flt}, scratch.path());
  runConverter("flt_to_Plexo", {flt, back}, scratch.path());
  // Returns the path of the model read back, so that it can be the input of the next pass; the
  // OpenFlight file stays in the scratch folder under the given name.
  return back;
}

TEST(FltWriter, AWrittenFileReadsBackToTheSameModel) {
  NewPlexoFile();
  Plexo_AddObject("pyramid");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("sides"));
  addPolygon({{0, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 1}});
  addPolygon({{1, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 1}});
  addPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  tvtest::ScratchDir scratch;
  std::string model = scratch.file("Plexo_exportM");
  ASSERT_TRUE(WritePlexo(model.c_str()));
  // The first pass names objects after the file's groups; from then on a
  // pass gives the same OpenFlight file again, but for the date.
  std::string once = ThroughFlt(model, scratch, "1");
  std::string twice = ThroughFlt(once, scratch, "2");
  // The model this pass returns is not needed, only the 3.flt it leaves behind.
  ThroughFlt(twice, scratch, "3");
  std::string second = tvtest::readFile(scratch.file("2.flt")), third = tvtest::readFile(scratch.file("3.flt"));
  ASSERT_GT(second.size(), 320u);
  // Bytes 20 to 51 of the header hold the time of writing, which can differ between the two
  // passes, so they are blanked in both. The size check above makes sure that the header is there.
  for (std::string* file : {&second, &third}) file->replace(20, 32, 32, '\0');
  EXPECT_EQ(second, third);
  PlexoFilePtr file = readModel(twice);
  // Equal files could both have lost the same faces, so the polygons are counted as well.
  EXPECT_EQ(countPolygons(file->FirstObject->FirstSubObject), 3);
}

}  // namespace
