/*
 * Exports small models with the Plexo_to_iv program and checks the result both as text, for layout
 * and numbers, and through Open Inventor, for the polygons and corners that arrive. The building
 * calls add to what was added last, so an object comes before its level of detail, then the sub
 * object, then its polygons. Constructing Export converts the model as it stands, so changes must
 * come before it. The failure test looks at error texts, the exit status and the absent target.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// Nine different values, so a swapped or negated axis shows in the output: (1, 2, 3) must arrive
// as (1, 3, -2).
const std::vector<std::vector<float>> kTriangle = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

// Polygons and the corners of all face sets, as Open Inventor reads the file.
std::pair<int, int> InventorCounts(const std::string& path) {
  SoDB::init();
  SoInput in;
  // {-1, -1} tells an unreadable file from a scene without face sets, which gives {0, 0}.
  if (!in.openFile(path.c_str())) return {-1, -1};
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return {-1, -1};
  // readAll returns a node nobody holds yet. This reference keeps the scene alive while the found
  // paths are used, and unref then frees it.
  root->ref();
  SoSearchAction search;
  search.setType(SoFaceSet::getClassTypeId());
  // The default interest stops at the first match, but each group has a face set of its own.
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  int polygons = 0, corners = 0;
  for (int i = 0; i < search.getPaths().getLength(); ++i) {
    auto* faces = static_cast<SoFaceSet*>(search.getPaths()[i]->getTail());
    polygons += faces->numVertices.getNum();
    for (int k = 0; k < faces->numVertices.getNum(); ++k) corners += faces->numVertices[k];
  }
  root->unref();
  return {polygons, corners};
}

// Compares the whole file, which pins the indentation, node order and number formats. The model
// has no scene, hence the "Object written by" text and no MatrixTransform.
TEST(InventorWriter, OneObjectLaidOutNodeByNode) {
  NewPlexoFile();
  MMaterialPtr m = Plexo_AddMaterial("clay");
  // Gives the transparency 1 - 0.25 = 0.75 below. The ambient, diffuse, specular and shininess
  // values expected there are those a new material starts with.
  m->Alpha = 0.25f;
  m->Emissive[0] = 0.5f;
  Plexo_AddObject("pot");
  Plexo_AddLod("near");
  Plexo_AddLodBead(Plexo_AddSubObject("body"));
  MPolygonPtr p = addPolygon(kTriangle);
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) b->Normal[2] = 1;
  Export out("Plexo_to_iv", "pot.iv");
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.text(),
            "#Inventor V1.0 ascii\n\n"
            "Separator {\n"
            "    Info {\n"
            "\tstring \"Object written by Plexo 1.5b\"\n"
            "    }\n"
            "    Separator {\n"
            "\tLabel {\n"
            "\t    label \"Object: pot\"\n"
            "\t}\n"
            "\tSeparator {\n"
            "\t    Label {\n"
            "\t\tlabel \"SubObject: body\"\n"
            "\t    }\n"
            "\t    Separator {\n"
            "\t\tLabel {\n"
            "\t\t    label \"Material: clay\"\n"
            "\t\t}\n"
            "\t\tCoordinate3 {\n"
            "\t\t    point [\n"
            "\t\t\t 1.000000e+00  3.000000e+00 -2.000000e+00,\n"
            "\t\t\t 4.000000e+00  6.000000e+00 -5.000000e+00,\n"
            "\t\t\t 7.000000e+00  9.000000e+00 -8.000000e+00, ]\n"
            "\t\t}\n"
            "\t\tNormal {\n"
            "\t\t    vector [\n"
            "\t\t\t 0.000000e+00  0.000000e+00 -0.000000e+00,\n"
            "\t\t\t 0.000000e+00  0.000000e+00 -0.000000e+00,\n"
            "\t\t\t 0.000000e+00  0.000000e+00 -0.000000e+00, ]\n"
            "\t\t}\n"
            "\t\tNormalBinding {\n"
            "\t\t    value PER_VERTEX\n"
            "\t\t}\n"
            "\t\tMaterial {\n"
            "\t\t    ambientColor 0.300000 0.300000 0.300000\n"
            "\t\t    diffuseColor 0.500000 0.500000 0.500000\n"
            "\t\t    specularColor 1.000000 1.000000 1.000000\n"
            "\t\t    shininess 64.000000\n"
            "\t\t    emissiveColor 0.500000 0.000000 0.000000\n"
            "\t\t    transparency 0.750000\n"
            "\t\t}\n"
            "\t\tMaterialBinding {\n"
            "\t\t    value OVERALL\n"
            "\t\t}\n"
            "\t\tFaceSet {\n"
            "\t\t    numVertices [\n"
            "\t\t\t  3, ]\n"
            "\t\t}\n"
            "\t    }\n"
            "\t}\n"
            "    }\n"
            "}\n");
}

TEST(InventorWriter, PolygonsAreGroupedByMaterialLightingAndTexture) {
  tvtest::ScratchDir dir;
  // Open Inventor loads the image named by a Texture2 node when it reads the scene, so the name
  // must lead to a real file.
  writeImageFile(dir.file("wood.rgb"));
  NewPlexoFile();
  MMaterialPtr plain = Plexo_AddMaterial("plain");
  plain->Shine = 0;
  MMaterialPtr red = Plexo_AddMaterial("red");
  MTexturePtr wood = Plexo_AddTexture(dir.file("wood.rgb").c_str());
  wood->ClampX = 1;
  Plexo_AddObject("shed");
  Plexo_AddLod("near");
  Plexo_AddLodBead(Plexo_AddSubObject("walls"));
  for (int i = 0; i < 10; ++i) addPolygon(kTriangle);  // ten of one kind
  addPolygon(kTriangle)->NormalMaterial = red;       // a second material
  // Its four corners make the total that Open Inventor reads 12 * 3 + 4 = 40. Lit is not Smooth,
  // so this group brings the PER_FACE normals.
  MPolygonPtr lit = addPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  lit->Lighting = Lit;
  MPolygonPtr textured = addPolygon(kTriangle);
  textured->NormalMaterial = red;
  textured->Texture = wood;
  textured->TextureMaterial = red;
  textured->Flags = 1;
  Plexo_AddSubObject("hidden");  // not in the level of detail: not written
  addPolygon(kTriangle);

  Export out("Plexo_to_iv", "shed.iv");
  ASSERT_EQ(out.error, "");
  std::string text = out.text();
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // The groups are the ten plain triangles, the red one, the lit quad and the textured triangle,
  // which shares red but differs in texture.
  EXPECT_EQ(count("FaceSet {"), 4);
  EXPECT_EQ(count("Label {"), 6);  // object, sub object, four groups
  // Ten counts: eight on the first line, two on the second.
  EXPECT_NE(text.find("numVertices [\n\t\t\t  3,  3,  3,  3,  3,  3,  3,  3,\n\t\t\t  3,  3, ]"),
            std::string::npos);
  EXPECT_NE(text.find("value PER_FACE"), std::string::npos);
  // Shine 0: no specular colour at all.
  size_t plainAt = text.find("label \"Material: plain\"");
  size_t redAt = text.find("label \"Material: red\"");
  // substr below throws when its start is npos, so the test has to stop here if the label is
  // missing.
  ASSERT_NE(plainAt, std::string::npos);
  ASSERT_NE(redAt, std::string::npos);
  // The search ends at the first red label, since red does have a specular colour.
  EXPECT_EQ(text.substr(plainAt, redAt - plainAt).find("specularColor"), std::string::npos);
  // The closing brace right after wrapS also shows that no wrapT line comes out, as ClampY was
  // left unset.
  EXPECT_NE(text.find("filename \"" + dir.file("wood.rgb") + "\"\n\t\t    wrapS CLAMP\n\t\t}"),
            std::string::npos);
  EXPECT_NE(text.find("TextureCoordinateEnvironment {\n\t\t}"), std::string::npos);
  EXPECT_EQ(text.find("TextureCoordinate2"), std::string::npos);

  // Open Inventor reads it with the same polygons (13 in the shown sub object).
  EXPECT_EQ(InventorCounts(out.targetPath), std::make_pair(13, 40));
  tvtest::ProgramRun ivcat;
  ivcat.program = "ivcat";
  ivcat.args = {out.targetPath};
  auto r = tvtest::run(ivcat);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("FaceSet"), std::string::npos);
}

TEST(InventorWriter, TheScenePlacesEachObjectWithItsMatrix) {
  NewPlexoFile();
  PlexoObjectPtr post = Plexo_AddObject("post");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("s"));
  addPolygon(kTriangle);
  PlexoObjectPtr unused = Plexo_AddObject("unplaced");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("s"));
  addPolygon(kTriangle);
  (void)unused;
  MBranchPtr fence = Plexo_AddBranch(*Scene(), 0);  // a group: no node of its own
  MMatrix left = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-2, 5, 7, 1}};
  // Sends x to y and y to -x.
  MMatrix turned = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Plexo_AttachObject(fence, post, left);
  Plexo_AttachObject(fence, post, turned);
  Export out("Plexo_to_iv", "fence.iv");
  ASSERT_EQ(out.error, "");
  std::string text = out.text();
  EXPECT_NE(text.find("Scene written by Plexo 1.5b"), std::string::npos);
  EXPECT_EQ(text.find("unplaced"), std::string::npos);
  // The z-up placement turned into y-up: the translation (-2, 5, 7) becomes
  // (-2, 7, -5); a quarter turn about z becomes the same turn about y.
  EXPECT_NE(text.find("\t    MatrixTransform {\n\t\tmatrix\n"
                      "\t\t    1.000000 0.000000 -0.000000 0.000000\n"
                      "\t\t    0.000000 1.000000 -0.000000 0.000000\n"
                      "\t\t    -0.000000 -0.000000 1.000000 0.000000\n"
                      "\t\t    -2.000000 7.000000 -5.000000 1.000000\n"
                      "\t    }\n"),
            std::string::npos)
      << text;
  // Row 0, (0, 1, 0), prints as 0 0 -1. Row 2 is the negated old row 1, (1, -0, -0): its last
  // printed zero is negated twice and loses the sign, while the one before it keeps it.
  EXPECT_NE(text.find("\t\t    0.000000 0.000000 -1.000000 0.000000\n"
                      "\t\t    0.000000 1.000000 -0.000000 0.000000\n"
                      "\t\t    1.000000 -0.000000 0.000000 0.000000\n"),
            std::string::npos)
      << text;
  // One polygon for each placement of the same object; the count would be 1 if the marks of the
  // first writing were not cleared before the second.
  EXPECT_EQ(InventorCounts(out.targetPath).first, 2);
}

// Three ways to fail: a model that does not load, a source that is a folder, and a target that
// cannot be opened.
TEST(InventorWriter, Failures) {
  tvtest::ScratchDir scratch;
  std::string bad = scratch.write("Plexo_exportBad", "Compatibility: 9.99\n");
  runConverter("Plexo_to_iv", {bad, scratch.file("x.iv")}, scratch.path());
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), "Error in Plexo file!\n");
  // A folder is no empty model: it is refused, named.
  std::string folder = scratch.file("Plexo_exportFolder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  tvtest::ProgramResult r = runConverter("Plexo_to_iv", {folder, scratch.file("y.iv")}, scratch.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot read " + folder + ": Is a directory"), std::string::npos) << r.err;
  // The source is read before the target is opened, so a refused source leaves no file behind.
  EXPECT_FALSE(tvtest::fileExists(scratch.file("y.iv")));

  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  Export out("Plexo_to_iv", "no/such/folder/x.iv");
  EXPECT_EQ(out.error, "Failed to write file!\nreason:No such file or directory\n\n");
}

}  // namespace
