/*
 * Runs the iv_to_Plexo converter on small scenes and on the installed Inventor data, and checks
 * the model or the error text that comes back. Most tests hand the scene text to an Import, make
 * sure its error is empty, then walk the polygons of the first sub object, which come in the order
 * the file made them. Expected points are in the model's axes: Inventor (x, y, z) is read as (x,
 * -z, y). The test over the installed data takes Open Inventor itself as the judge, comparing
 * polygon counts, while the last tests feed in damaged text and scenes in the form Plexo_to_iv
 * writes.
 */
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTriangleStripSet.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <cmath>
#include <dirent.h>
#include <functional>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// The bead's position rounded to thousandths, so that float noise from the transforms does not
// break an exact comparison. Adding 0.0f turns a negative zero, which the axis change can produce,
// into a plain 0 in failure messages.
std::vector<float> At(MPolygonBeadPtr b) {
  std::vector<float> v(b->Coordinate, b->Coordinate + 3);
  for (float& x : v) x = std::round(x * 1000) / 1000 + 0.0f;
  return v;
}

// Looks only at the first sub object of the first object, which is where the reader puts the
// polygons of the scenes used here. Assert an empty error first, since the pointers are followed
// unchecked.
std::vector<MPolygonPtr> Polygons(const Import& in) { return polygons(in.model()->FirstObject->FirstSubObject); }

// The first point (1, 2, 3) is moved by the translation to (1, 2, 4), then the axis change gives
// (1, -4, 2). The object and its sub object both take the file's name without its extension.
TEST(InventorReader, FaceSetInATransform) {
  Import in("iv_to_Plexo", "tri.iv",
            "#Inventor V2.1 ascii\n"
            "Separator { Transform { translation 0 0 1 }\n"
            "  Coordinate3 { point [ 1 2 3, 4 5 6, 7 8 9 ] }\n"
            "  FaceSet { numVertices 3 } }\n");
  ASSERT_EQ(in.error, "");
  PlexoObjectPtr o = in.model()->FirstObject;
  EXPECT_STREQ(o->Name, "tri");
  EXPECT_STREQ(o->FirstSubObject->Name, "tri");
  auto list = Polygons(in);
  ASSERT_EQ(list.size(), 1u);
  // Inventor's y axis becomes the model's z axis.
  EXPECT_EQ(At(list[0]->FirstBead), (std::vector<float>{1, -4, 2}));
  // The scene has no Normal node, so the polygon is lit flat.
  EXPECT_EQ(list[0]->Lighting, Lit);
}

// The name must reach the converter with the dash as its first character, so the program runs
// inside the work folder and gets a relative name; a full path would begin with a slash and test
// nothing. The model and the error file go to a second folder, named by TMPDIR.
TEST(InventorReader, ANameBeginningWithADashIsAFileName) {
  tvtest::ScratchDir scratch, work;
  work.write("-n.iv", "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [ 1 2 3, 4 5 6, 7 8 9 ] }\n"
                      "  FaceSet { numVertices 3 } }\n");
  tvtest::ProgramRun run;
  run.program = converterPath("iv_to_Plexo");
  run.args = {"-n.iv", scratch.file("Plexo_importDash")};
  run.env["TMPDIR"] = scratch.path();
  run.cwd = work.path();
  tvtest::run(run);
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), "");
  EXPECT_EQ(countPolygons(readModel(scratch.file("Plexo_importDash"))->FirstObject->FirstSubObject), 1);
}

// Polygons 0 and 1 are the red scope and the scope nested in it, 2 follows its closing brace, 3
// and 4 share the BaseColor, and 5 and 6 are coloured per face: 1 + 1 + 1 + 2 + 2 = 7.
TEST(InventorReader, MaterialsFollowTheScopes) {
  Import in("iv_to_Plexo", "scopes.iv",
            "#Inventor V2.1 ascii\n"
            "Separator {\n"
            "  Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
            "  Separator { Material { diffuseColor 1 0 0 transparency 0.25 shininess 0.5 }\n"
            "    FaceSet { numVertices 3 }\n"
            "    Separator { FaceSet { numVertices 3 } } }\n"
            "  FaceSet { numVertices 3 }\n"
            "  BaseColor { rgb 1 0.5 0 }\n"
            "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 2, 3, 0, -1 ] }\n"
            "  MaterialBinding { value PER_FACE }\n"
            "  Material { diffuseColor [ 0 0 1, 0 1 0 ] }\n"
            "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 2, 3, 0 ] }\n"
            "}\n");
  ASSERT_EQ(in.error, "");
  auto list = Polygons(in);  // read back in the order made
  ASSERT_EQ(list.size(), 7u);
  MMaterialPtr red = list[0]->NormalMaterial;
  EXPECT_EQ(red->Diffuse[0], 1);
  // Transparency is turned round into opacity: 1 - 0.25 = 0.75.
  EXPECT_EQ(red->Alpha, 0.75f);
  EXPECT_EQ(red->Shine, 0.5f);
  EXPECT_STREQ(red->Name, "Unnamed");
  EXPECT_EQ(list[1]->NormalMaterial, red);  // the nested scope too
  // The red material ended with its Separator, so this face has Inventor's default colours again.
  MMaterialPtr plain = list[2]->NormalMaterial;
  EXPECT_EQ(plain->Diffuse[0], 0.8f);
  EXPECT_EQ(plain->Ambient[0], 0.2f);
  MMaterialPtr orange = list[3]->NormalMaterial;
  EXPECT_EQ(list[4]->NormalMaterial, orange);
  EXPECT_EQ(orange->Diffuse[1], 0.5f);
  EXPECT_FLOAT_EQ(orange->Ambient[1], 0.3f);
  EXPECT_EQ(list[5]->NormalMaterial->Diffuse[2], 1);  // per face: the first colour
  EXPECT_EQ(list[6]->NormalMaterial->Diffuse[1], 1);  // and the second, without a closing -1
  // Red, default, orange, blue and green make five. Polygons with equal values share one material,
  // so seven polygons must not give seven.
  int materials = 0;
  for (MMaterialPtr m = in.model()->FirstMaterial; m; m = m->Next) ++materials;
  EXPECT_EQ(materials, 5);  // one per set of values
}

// The polygons in order: 0 to 2 from the plain strip, 3 to 5 from the indexed strip, 6 with
// normals, 7 without a normal index, 8 after the Rotation. A strip of n vertices gives n - 2
// triangles, so five vertices give three.
TEST(InventorReader, StripsTexturesAndNormals) {
  tvtest::ScratchDir dir;
  // The image must exist before the import, and the scene names it by its full path.
  writeImageFile(dir.file("wood.rgb"));
  std::string wood = dir.file("wood.rgb");
  Import in("iv_to_Plexo", "strips.iv",
            "#Inventor V2.1 ascii\n"
            "Separator {\n"
            "  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0, 0 2 0 ] }\n"
            "  TriangleStripSet { numVertices 5 }\n"
            "  Texture2 { filename \"" + wood + "\" }\n"
            "  TextureCoordinate2 { point [ 0 0, 1 0, 0 1, 1 1, 0 2 ] }\n"
            "  IndexedTriangleStripSet { coordIndex [ 0, 1, 2, -2, 3, 4, -1 ] textureCoordIndex [ 0, 1, 2, 0, 3, 4, 0 ] }\n"
            "  Texture2 { filename \"" + wood + "\" }\n"
            "  NormalBinding { value PER_VERTEX_INDEXED }\n"
            "  Normal { vector [ 0 0 1, 0 0 -1 ] }\n"
            "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] normalIndex [ 0, 1, 0, -1 ] }\n"
            "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n"
            "  Texture2 { filename \"" + wood + "\" wrapS CLAMP }\n"
            "  Rotation { rotation 0 0 1 1.57 }\n"
            "  FaceSet { numVertices 3 }\n"
            "}\n");
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  auto list = polygons(file->FirstObject->FirstSubObject);
  ASSERT_EQ(list.size(), 3u + 3u + 1u + 1u + 1u);
  // The second triangle of a strip swaps its first two vertices to keep the facing of the first.
  // Vertex 2 is (0, 1, 0) in the file, so (0, 0, 1) here.
  EXPECT_EQ(At(list[1]->FirstBead), (std::vector<float>{0, 0, 1}));  // (2, 1, 3): vertex 2 first
  EXPECT_EQ(At(list[2]->FirstBead->Next->Next), (std::vector<float>{0, 0, 2}));  // (2, 3, 4)
  // After -2 the winding turns: the third triangle runs (3, 1, 4), not (2, 3, 4).
  EXPECT_EQ(At(list[5]->FirstBead), (std::vector<float>{1, 0, 1}));
  // The texture index list has a filler entry where the coordinate list has -2. It must be stepped
  // over: vertex 3 then takes texture point 3, which is (1, 1), while reading the filler instead
  // would give point 0 and a 0 here.
  EXPECT_EQ(list[5]->FirstBead->TextureCoord[1], 1);
  // The last bead is vertex 4 with texture point 4, (0, 2).
  EXPECT_EQ(list[5]->FirstBead->Next->Next->TextureCoord[1], 2);
  // One texture for one file and clamps; a clamped one is another.
  ASSERT_NE(file->FirstTexture, nullptr);
  // Three Texture2 nodes name the same image, yet only two textures may result: the first two
  // nodes agree in everything, the third differs in wrapS.
  ASSERT_NE(file->FirstTexture->Next, nullptr);
  EXPECT_EQ(file->FirstTexture->Next->Next, nullptr);
  EXPECT_EQ(list[3]->Texture, file->FirstTexture);
  EXPECT_EQ(list[6]->Texture, file->FirstTexture);
  EXPECT_EQ(list[8]->Texture, file->FirstTexture->Next);
  EXPECT_EQ(file->FirstTexture->Next->ClampX, 1);
  // Normals per vertex: smooth, light group = the shape's number (4th shape).
  EXPECT_EQ(list[6]->Lighting, Smooth);
  EXPECT_EQ(list[6]->LightGroup, 3);
  // Without a normal index the normals are dropped: lit flat.
  EXPECT_EQ(list[7]->Lighting, Lit);
  // A Rotation changes nothing.
  EXPECT_EQ(At(list[8]->FirstBead->Next), (std::vector<float>{1, 0, 0}));
}

// The reader takes its text in blocks: numbers and names that cross from
// one block into the next are read whole.
TEST(InventorReader, ALongFileIsReadWholeAcrossItsBlocks) {
  // The points alone come to some 187 kB of text, far more than one 64 kB block of the tokenizer,
  // so block ends fall at places the test need not know.
  std::string text = "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [\n";
  const int points = 9999;
  for (int i = 0; i < points; i++)
    text += std::to_string(i) + " " + std::to_string(i) + ".5 -" + std::to_string(i) + ",\n";
  text += "] }\n FaceSet { numVertices [";
  for (int i = 0; i < points / 3; i++) text += " 3,";
  text += " ] } }\n";
  Import in("iv_to_Plexo", "long.iv", text);
  ASSERT_EQ(in.error, "");
  auto list = Polygons(in);
  ASSERT_EQ(list.size(), size_t(points / 3));
  // The count i runs on through all polygons, so bead i must be point i. For i = 7 the file says
  // (7, 7.5, -7), which becomes (7, 7, 7.5). A number cut at a block end would shift or change the
  // points after it. Mismatches are counted rather than reported singly, to avoid thousands of
  // messages.
  int i = 0, wrong = 0;
  for (MPolygonPtr polygon : list)
    for (MPolygonBeadPtr b = polygon->FirstBead; b; b = b->Next, i++)
      if (At(b) != std::vector<float>{float(i), float(i), i + 0.5f}) wrong++;
  EXPECT_EQ(i, points);
  EXPECT_EQ(wrong, 0);
}

// Covers both forms of name: a bare "+0", and "tri+1", a word followed by a number. The tokenizer
// drops the plus sign when reading and puts it back when it builds the macro's name.
TEST(InventorReader, DefAndUse) {
  Import in("iv_to_Plexo", "def.iv",
            "#Inventor V2.1 ascii\n"
            "Separator {\n"
            "  DEF +0 Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
            "  DEF tri+1 FaceSet { numVertices 3 }\n"
            "  Coordinate3 { point [ 5 5 5, 6 5 5, 6 6 5 ] }\n"
            "  USE +0\n"
            "  USE tri+1\n"
            "  Translation { translation 0 0 1 } ResetTransform { }\n"
            "  FaceSet { numVertices 3 }\n"
            "}\n");
  ASSERT_EQ(in.error, "");
  auto list = Polygons(in);
  ASSERT_EQ(list.size(), 3u);
  // USE +0 must bring back the first points before USE tri+1 draws with them. Had the second
  // Coordinate3 stayed in force, this bead would be (6, -5, 5).
  EXPECT_EQ(At(list[1]->FirstBead->Next), (std::vector<float>{1, 0, 0}));
  // ResetTransform cancels the Translation before it; otherwise the bead would be (1, -1, 0).
  EXPECT_EQ(At(list[2]->FirstBead->Next), (std::vector<float>{1, 0, 0}));
}

// Must match the converter's message to the letter. The closing newline is added where the text is
// compared.
const char kNoFaceSets[] =
    "File holds no face sets or triangle strips: a model holds polygons only "
    "(Cube, Cone, Cylinder, Sphere, text, lines and points are not read)";

// A failed import must do two things: report exactly the expected line, and leave no model behind.
// Expectations rather than assertions let the remaining cases run after one fails.
TEST(InventorReader, Failures) {
  struct Case {
    const char* name;
    std::string content;
    std::string error;
  } cases[] = {
      {"not Inventor", "hello\n", "Not an Inventor file"},
      // ivcat refuses what it cannot read.
      {"use of nothing", "#Inventor V2.1 ascii\nSeparator { USE +7 }\n", "Not an Inventor file"},
      {"node that uses itself", "#Inventor V2.1 ascii\nDEF +0 Separator { USE +0 }\n", "Not an Inventor file"},
      {"no point field", "#Inventor V2.1 ascii\nSeparator { Coordinate3 { } }\n", "Error in file!"},
      {"VRML 2.0", "#VRML V2.0 utf8\nShape { geometry Box { } }\n",
       "Not an Inventor file: the file is VRML 2.0; only VRML 1.0 is read"},
      {"primitives only", "#VRML V1.0 ascii\nSeparator { Cube { } Sphere { } }\n", kNoFaceSets},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("iv_to_Plexo", "bad.iv", c.content);
    EXPECT_EQ(in.error, c.error + "\n");
    EXPECT_FALSE(in.wroteModel());
  }
}

// The binary form is made here from text by ivcat, so the test needs that program on the path; the
// assertion on its status keeps a failed ivcat from looking like a reader error.
TEST(InventorReader, BinaryFilesAreNormalisedByIvcat) {
  tvtest::ScratchDir dir;
  std::string text = dir.write("t.iv",
                               "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }"
                               " FaceSet { numVertices 3 } }\n");
  tvtest::ProgramRun ivcat;
  ivcat.program = "ivcat";
  ivcat.args = {"-b", "-o", dir.file("binary.iv"), text};
  ASSERT_EQ(tvtest::run(ivcat).status, 0);
  Import binary("iv_to_Plexo", "binary.iv", tvtest::readFile(dir.file("binary.iv")));
  ASSERT_EQ(binary.error, "");
  EXPECT_EQ(Polygons(binary).size(), 1u);
}

// Polygons of the four shapes the reader takes, as Open Inventor counts them.
int InventorPolygons(const std::string& path) {
  SoDB::init();
  SoNodeKit::init();
  SoInput input;
  if (!input.openFile(path.c_str())) return -1;
  SoSeparator* root = SoDB::readAll(&input);
  if (!root) return -1;
  // Nodes start with a reference count of zero. Without this reference, a search that refers to
  // the root and lets go again would delete the scene; the unref at the end frees it.
  root->ref();
  int polygons = 0;
  // Calls count once per path, not per node: a shape used twice in the scene is counted twice,
  // just as the reader plays a USE back each time. Searching all also reaches children that a
  // traversal would skip, such as those a Switch leaves out.
  auto each = [&](SoType type, const std::function<void(SoNode*)>& count) {
    SoSearchAction search;
    search.setType(type);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    for (int i = 0; i < search.getPaths().getLength(); ++i) count(search.getPaths()[i]->getTail());
  };
  // The minimum only selects the rule: 3 counts a run of three or more as one face, another value
  // counts length - 2 triangles. So [0, 1, 2, -1, 2, 3, 0] is two faces, and a strip run of five
  // is three triangles.
  auto runs = [&](const SoMFInt32& index, int minimum) {  // runs split by -1
    int n = 0, length = 0;
    // Goes one step past the last index to close a run that has no -1 after it. The end test comes
    // first in the condition so that the index is not read there; after a closing -1 the length is
    // 0 and nothing is added.
    for (int i = 0; i <= index.getNum(); ++i) {
      if (i == index.getNum() || index[i] < 0) {
        n += minimum == 3 ? (length >= 3) : std::max(0, length - 2);
        length = 0;
      } else {
        ++length;
      }
    }
    return n;
  };
  each(SoFaceSet::getClassTypeId(), [&](SoNode* n) {
    auto* f = static_cast<SoFaceSet*>(n);
    // A negative count means all the remaining points, which is one face.
    for (int i = 0; i < f->numVertices.getNum(); ++i) polygons += f->numVertices[i] >= 3 || f->numVertices[i] < 0;
  });
  each(SoIndexedFaceSet::getClassTypeId(),
       [&](SoNode* n) { polygons += runs(static_cast<SoIndexedFaceSet*>(n)->coordIndex, 3); });
  each(SoTriangleStripSet::getClassTypeId(), [&](SoNode* n) {
    auto* s = static_cast<SoTriangleStripSet*>(n);
    for (int i = 0; i < s->numVertices.getNum(); ++i) polygons += std::max(0, int(s->numVertices[i]) - 2);
  });
  each(SoIndexedTriangleStripSet::getClassTypeId(),
       [&](SoNode* n) { polygons += runs(static_cast<SoIndexedTriangleStripSet*>(n)->coordIndex, 2); });
  root->unref();
  return polygons;
}

// Appends to the list and does not clear it, as the recursion needs. A folder that cannot be
// opened adds nothing, so the caller has to check that enough files were found.
void ModelFiles(const std::string& folder, std::vector<std::string>& out) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name, path = folder + "/" + name;
    // Also leaves out "." and "..", without which the recursion would not end.
    if (name[0] == '.') continue;
    if (e->d_type == DT_DIR)
      ModelFiles(path, out);
    else if (name.size() > 3 && name.substr(name.size() - 3) == ".iv")
      out.push_back(path);
  }
  closedir(d);
}

// What is expected depends on two outside judgements, taken in this order: whether ivcat can read
// the file at all, then whether Open Inventor finds any polygons in it. Only a file that passes
// both must convert.
TEST(InventorReader, EveryModelOfTheInventorDataConverts) {
  std::vector<std::string> files;
  ModelFiles("/usr/share/inventor/data/models", files);
  ASSERT_GT(files.size(), 50u);
  // One folder serves all the files, so each branch that expects an error removes Plexo_error
  // before going on. A leftover would fail the check for a later file that converts well.
  tvtest::ScratchDir scratch;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::string temporary = scratch.file("Plexo_importInv");
    auto r = runConverter("iv_to_Plexo", {file, temporary}, scratch.path());
    tvtest::ProgramRun ivcat;
    ivcat.program = "ivcat";
    ivcat.args = {"-f", "-o", scratch.file("check.iv"), file};
    if (tvtest::run(ivcat).status != 0) {  // files ivcat itself cannot read
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), "Not an Inventor file\n");
      remove(scratch.file("Plexo_error").c_str());
      continue;
    }
#ifdef __SANITIZE_ADDRESS__
    // Open Inventor's own rotor engine faults under the address sanitizer.
    if (tvtest::readFile(scratch.file("check.iv")).find("Rotor") != std::string::npos) {
      remove(scratch.file("Plexo_error").c_str());
      continue;
    }
#endif
    int theirs = InventorPolygons(scratch.file("check.iv"));  // File nodes expanded as for us
    if (theirs == 0) {  // a scene of primitives, lines or text
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), std::string(kNoFaceSets) + "\n");
      remove(scratch.file("Plexo_error").c_str());
      continue;
    }
    // Asserted, not merely expected: after a failed run the model from an earlier file could still
    // lie under the same name and be counted instead.
    ASSERT_EQ(r.status, 0);
    ASSERT_FALSE(tvtest::fileExists(scratch.file("Plexo_error")))
        << tvtest::readFile(scratch.file("Plexo_error"));
    PlexoFilePtr model = readModel(temporary);
    int ours = countPolygons(model->FirstObject->FirstSubObject);
    Plexo_FreeFile(model);
    EXPECT_EQ(ours, theirs);
  }
}

}  // namespace

namespace {

// Starts from one of the installed sample models, so this test too needs the Inventor data on the
// machine.
TEST(InventorReader, DamagedFilesEndWithAnError) {
  ExpectDamageHandled("iv_to_Plexo", "damaged.iv",
                      tvtest::readFile("/usr/share/inventor/data/models/simple/indexedFaceSet.iv"), 40);
}

}  // namespace

namespace {

// A round trip through both converters. The model is built through the library's current position,
// so the order matters: file, material, object, level of detail, sub object, then polygons.
TEST(InventorReader, ReadsWhatPlexoToIvWrites) {
  NewPlexoFile();
  MMaterialPtr red = Plexo_AddMaterial("red");
  // Green is set to 0 so that the material can be told from Inventor's default grey, whose green
  // is 0.8, after the way back.
  red->Diffuse[1] = 0;
  Plexo_AddObject("o");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("s"));
  addPolygon({{0, 0, 0}, {1, 0, 0}, {1, 2, 3}});
  addPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})->Lighting = Lit;
  Export out("Plexo_to_iv", "o.iv");
  ASSERT_EQ(out.error, "");
  Import back("iv_to_Plexo", "o.iv", out.text());
  ASSERT_EQ(back.error, "");
  auto list = Polygons(back);
  ASSERT_EQ(list.size(), 2u);
  // The two polygons may come back in either order, so the triangle is found by its three beads;
  // the other one must then have four.
  MPolygonPtr triangle = countBeads(list[0]) == 3 ? list[0] : list[1];
  EXPECT_EQ(countBeads(triangle == list[0] ? list[1] : list[0]), 4);
  // Written y-up, read back into the model's z-up axes: the same point.
  EXPECT_EQ(At(triangle->FirstBead->Next->Next), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(triangle->NormalMaterial->Diffuse[1], 0);
}

// Debian's ivcat dies on a run-length SGI texture (the gallery's, which
// plexo's models name): the model Plexo_to_iv wrote is read all the same,
// with its texture.
TEST(InventorReader, ReadsWhatPlexoToIvWritesWithARunLengthTexture) {
  // A textured triangle as Plexo_to_iv writes it.
  const std::string text =
      "#Inventor V1.0 ascii\n\nSeparator {\n    Info {\n\tstring \"Object written by Plexo 1.3\"\n    }\n"
      "    Separator {\n\tCoordinate3 {\n\t    point [\n\t\t 0.000000e+00  0.000000e+00  0.000000e+00,\n"
      "\t\t 1.000000e+00  0.000000e+00  0.000000e+00,\n\t\t 1.000000e+00  1.000000e+00  0.000000e+00, ]\n\t}\n"
      "\tTexture2 {\n\t    filename \"checker.rgb\"\n\t}\n\tTextureCoordinate2 {\n\t    point [\n"
      "\t\t 0.000000e+00  0.000000e+00,\n\t\t 1.000000e+00  0.000000e+00,\n\t\t 1.000000e+00  1.000000e+00, ]\n\t}\n"
      "\tFaceSet {\n\t    numVertices [ 3, ]\n\t}\n    }\n}\n";
  tvtest::ScratchDir dir;
  // The scene names its texture without a folder, so both are put side by side in the same folder.
  std::string source = dir.write("o.iv", text);
  // The texture gallery's images are run-length SGI images.
  std::string gallery = tvtest::readFile(tvtest::stagePath("subsystems/textures/Tarvo_gallery/checker.rgb"));
  // Guards the premise of the test: the SGI magic number followed by storage type 1, run-length.
  // With an uncompressed image the test would pass without trying the difficult case.
  ASSERT_EQ(gallery.substr(0, 3), std::string("\x01\xda\x01", 3));
  dir.write("checker.rgb", gallery);
  std::string model = dir.file("o.plexo");
  tvtest::ProgramResult result = runConverter("iv_to_Plexo", {source, model}, dir.path());
  EXPECT_EQ(tvtest::readFile(dir.file("Plexo_error")), "") << result.err;
  std::string dump = dumpModel(model);
  // The search text starts at the file's own name and includes the closing quote, so it holds
  // whatever folder the reader puts in front.
  EXPECT_NE(dump.find("checker.rgb\" minfilter"), std::string::npos) << dump << result.err;
  EXPECT_NE(dump.find("polygon beads 3 material 0 texturematerial 0 texture 0 "), std::string::npos) << dump;
}

}  // namespace
