// kaz_fromvrml end to end: VRML 1.0 on the standard input, world text on the
// standard output.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "ProgramsSupport.h"

using namespace worldtools_test;

namespace {

// The body as one scene; each top-level node would start with a fresh state.
tvtest::ProgramResult convert(const std::string& body, const std::vector<std::string>& args = {},
                              const std::string& dir = "/tmp", const std::string& tmpdir = {}) {
  // Group does not save and restore the state as Separator does, so a Material or a transformation
  // in the body still holds for the siblings after it. Tests that need isolation write their own
  // Separator.
  return run_in(dir, "kaz_fromvrml", args, "#VRML V1.0 ascii\nGroup {\n" + body + "\n}\n", tmpdir);
}

// The body's nodes as top-level nodes.
tvtest::ProgramResult convert_nodes(const std::string& body) {
  // Without the enclosing Group each node is converted by itself: what an earlier node wrote stays
  // in the output when a later one fails, and the state does not carry over while the numbering
  // does.
  return run_in("/tmp", "kaz_fromvrml", {}, "#VRML V1.0 ascii\n" + body);
}

// Counter-clockwise seen from +z, so the cross product of its edges is +z and an untransformed
// copy is not flipped. The index list has no closing -1: the end of the list ends the face too. It
// brings its own Coordinate3 and so can be put anywhere in a body.
const char kTriangle[] = "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } IndexedFaceSet { coordIndex [0, 1, 2] }";

// With no argument the base name is "nul". Nodes are counted from 0 but triangle lists from 1, so
// the first shape is node 0 with list 1; many expectations below rest on this offset.
TEST(FromVrml, NamesBeginWithTheBaseName) {
  tvtest::ProgramResult plain = convert(kTriangle);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("Node nul_node_0 {\n"), std::string::npos);
  EXPECT_NE(plain.out.find("Trianglelist nul_trilist_1 {\n"), std::string::npos);
  EXPECT_NE(plain.out.find("\t    material default_material\n\t    geometry nul_trilist_1 \n}\n\n"), std::string::npos);
  // No frame lines for an identity matrix.
  EXPECT_EQ(plain.out.find("frame"), std::string::npos);
  // Only the first -tmp is taken as the option; the second is the base name and keeps its dash in
  // the names.
  EXPECT_NE(convert(kTriangle, {"-tmp", "-tmp"}).out.find("Node -tmp_node_0 {"), std::string::npos);
  // The option is also accepted after the base name.
  EXPECT_NE(convert(kTriangle, {"scene", "-tmp"}).out.find("Node scene_node_0 {"), std::string::npos);
  // A base name cannot open a block of its own.
  EXPECT_NE(convert(kTriangle, {"a {b}"}).out.find("Node a__b__node_0 {"), std::string::npos);
  // A scene without shapes, lights or cameras gives no text at all, not even a header or a default
  // material.
  EXPECT_EQ(convert("Separator { Info { string \"x\" } }").out, "");
}

TEST(FromVrml, TransformationsApplyInnermostFirst) {
  // The Scale stands nearer to the shape and so acts first: a point p becomes 2p + (1, 2, 3), and
  // the vertex (1, 0, 0) lands on (3, 2, 3). In the opposite order the translation would be
  // doubled to 2 4 6.
  tvtest::ProgramResult r = convert(std::string("Separator { Translation { translation 1 2 3 } "
                                                "Scale { scaleFactor 2 2 2 } ") + kTriangle + " }");
  EXPECT_EQ(r.status, 0) << r.err;
  // The matrix is written for row vectors: the first three rows are the images of the axes and the
  // fourth is the translation. A backslash continues the statement on the next line, so the last
  // row has none.
  EXPECT_NE(r.out.find("\t    frame      m 2.000000 0.000000 0.000000 \\\n"
                       "\t                 0.000000 2.000000 0.000000 \\\n"
                       "\t                 0.000000 0.000000 2.000000 \\\n"
                       "\t                 1.000000 2.000000 3.000000 \n"),
            std::string::npos);
  // Transformations stay inside a TransformSeparator, materials leave it.
  tvtest::ProgramResult ts = convert(std::string("TransformSeparator { Translation { translation 5 0 0 } "
                                                 "Material { diffuseColor 1 0 0 } } ") + kTriangle);
  // With the translation undone the matrix is the identity again, which is written as no frame at
  // all.
  EXPECT_EQ(ts.out.find("frame"), std::string::npos);
  EXPECT_NE(ts.out.find("\t    material nul_mat_0\n"), std::string::npos);
  // Unlike TransformSeparator, Separator restores the material as well, so the triangle after it
  // falls back to the default.
  tvtest::ProgramResult sep = convert(std::string("Separator { Material { diffuseColor 1 0 0 } } ") + kTriangle);
  EXPECT_NE(sep.out.find("\t    material default_material\n"), std::string::npos);
}

TEST(FromVrml, SwitchesAndLevelsOfDetailChooseTheirChildren) {
  // Each child is a complete shape that yields one Node block, so the number of blocks tells how
  // many children were taken.
  const std::string two = std::string("Separator { ") + kTriangle + " } Separator { " + kTriangle + " }";
  struct Case {
    std::string group;
    int nodes;
  };
  // whichChild counts from 0, with -3 for all children and -1 for none. 1 is therefore the second
  // child, and 7 is past the end of the two and selects nothing rather than failing. The LOD has
  // two children for its single range and gives just one of them, not a node for each level.
  const Case cases[] = {{"Switch { whichChild -3 " + two + " }", 2},
                        {"Switch { whichChild -1 " + two + " }", 0},
                        {"Switch { whichChild 1 " + two + " }", 1},
                        {"Switch { whichChild 7 " + two + " }", 0},
                        {"LOD { range [10] " + two + " }", 1}};
  for (const Case& c : cases) EXPECT_EQ(occurrences(convert(c.group).out, "Node nul_node_"), c.nodes) << c.group;
}

TEST(FromVrml, AnchorsGiveTheirUrlToTheShapesInside) {
  // After the C++ escapes the scene holds \" inside the name, so the URL's value contains a bare
  // quote. The writer has to escape it again, or the quote would end the string in the world text.
  tvtest::ProgramResult r =
      convert(std::string("WWWAnchor { name \"http://a/b\\\"c\" Separator { ") + kTriangle +
              " } WWWInline { name \"part.wrl\" } } Separator { " + kTriangle + " }");
  EXPECT_EQ(r.status, 0) << r.err;
  // Once for the triangle and once for the inline file, both inside the anchor. The last Separator
  // is outside it and must not add a third.
  EXPECT_EQ(occurrences(r.out, "\t    Url      \"http://a/b\\\"c\"\n"), 2);
  EXPECT_NE(r.out.find("Import file {\n\t    Url      \"http://a/b\\\"c\"\n\t    File \"part.wrl\" \n}\n\n"),
            std::string::npos);
  // Node 1 is the shape after the anchor, so the rest of the text must be free of the URL. If that
  // node were absent, find would give npos and substr would throw, so the check cannot pass on an
  // empty remainder.
  std::string after = r.out.substr(r.out.find("Node nul_node_1"));
  EXPECT_EQ(after.find("Url"), std::string::npos);

  // A URL cannot start a statement of its own.
  tvtest::ProgramResult crafted =
      convert("WWWInline { name \"x\\\"\n}\nCamera c {\n\" }");
  // The line breaks in the name come out as the two characters \n and the quote stays escaped. The
  // whole name thus remains one string on one line, and "Camera c {" is text within it, not a new
  // block.
  EXPECT_NE(crafted.out.find("\t    File \"x\\\"\\n}\\nCamera c {\\n\" \n"), std::string::npos) << crafted.out;
}

TEST(FromVrml, MaterialsAreWrittenOnceByContent) {
  // The first two materials differ only in their second diffuse colour. With the default binding a
  // shape uses the first colour alone, so both give the same block and share one name; the third
  // differs in shininess.
  tvtest::ProgramResult r = convert(std::string("Separator { Material { shininess 0.2 transparency 0.25 "
                                                "diffuseColor [0.5 0.5 0.5, 1 0 0] } ") +
                                    kTriangle + " } Separator { Material { shininess 0.2 transparency 0.25 "
                                                "diffuseColor [0.5 0.5 0.5, 0 1 0] } " +
                                    kTriangle + " } Separator { Material { shininess 2 } " + kTriangle + " }");
  EXPECT_EQ(r.status, 0) << r.err;
  // Shininess 0.2 is scaled by 128 to 25.6, and transparency 0.25 becomes alpha 1 - 0.25 = 0.75.
  // The fields that the scene leaves out show VRML's defaults, such as ambient 0.2.
  EXPECT_NE(r.out.find("Material nul_mat_0  {\n"
                       "\tAmbient    0.200000 0.200000 0.200000\n"
                       "\tDiffuse    0.500000 0.500000 0.500000\n"
                       "\tEmission   0.000000 0.000000 0.000000\n"
                       "\tSpecular   0.000000 0.000000 0.000000\n"
                       "\tShininess  25.600000\n"
                       "\tAlpha      0.750000 \n"
                       "}\n"),
            std::string::npos);
  // The value 2 lies above VRML's range of 0 to 1 and is written as it is; scaled it would be 256.
  EXPECT_NE(r.out.find("\tShininess  2.000000\n"), std::string::npos);
  // Three shapes, two distinct materials: the block is written once, while both shapes that use it
  // refer to it by name.
  EXPECT_EQ(occurrences(r.out, "Material nul_mat_"), 2);
  EXPECT_EQ(occurrences(r.out, "\t    material nul_mat_0\n"), 2);
  // The default material is written only on need, and here each shape has a material of its own.
  EXPECT_EQ(occurrences(r.out, "Material default_material"), 0);
}

TEST(FromVrml, InlineImagesBecomeImageFiles) {
  // The first image is 2 by 2 pixels with 3 components, one number for each pixel. The second
  // Texture2 is empty and must still be accepted.
  const std::string scene = std::string("Separator { Texture2 { image 2 2 3 0xff0000 0x00ff00 0x0000ff 0xffffff } ") +
                            kTriangle + " } Separator { Texture2 { } " + kTriangle + " }";
  tvtest::ScratchDir dir;
  // The image file gets a relative name, so the program runs in a scratch folder, where the file
  // lands and is removed with it.
  tvtest::ProgramResult kept = convert(scene, {}, dir.path());
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.out.find("Texture nul_text_0  {\n\tImage   \"nul_text_0.rgb\"\n}\n\n"), std::string::npos);
  // A texture without an image still takes a number and a block, only without an Image line.
  EXPECT_NE(kept.out.find("Texture nul_text_1  {\n}\n\n"), std::string::npos);
  EXPECT_NE(kept.out.find("\t    texture nul_text_0\n"), std::string::npos);
  std::string image = tvtest::readFile(dir.file("nul_text_0.rgb"));
  // The header of an SGI image is 512 bytes long. The assertion has to come first, since the next
  // check indexes into the text.
  ASSERT_GE(image.size(), 512u);
  // The magic number of SGI images, stored with the high byte first: 1 * 256 + 218 = 474.
  EXPECT_EQ(static_cast<unsigned char>(image[0]) * 256 + static_cast<unsigned char>(image[1]), 474);

  // A second folder serves as the temporary one, apart from the working folder, which already
  // holds the image of the first run.
  tvtest::ScratchDir scratch;
  tvtest::ProgramResult temporary = convert(scene, {"-tmp"}, dir.path(), scratch.path());
  EXPECT_EQ(temporary.status, 0) << temporary.err;
  // Only the beginning of the file's name is fixed, so the search stops there and the closing
  // quote is not looked for.
  size_t at = temporary.out.find("\tTmpimage   \"" + scratch.path() + "/KAZTX");
  EXPECT_NE(at, std::string::npos) << temporary.out.substr(0, 200);
  DIR* folder = opendir(scratch.path().c_str());
  int files = 0;
  while (dirent* e = readdir(folder))
    if (std::string(e->d_name).rfind("KAZTX", 0) == 0) ++files;
  closedir(folder);
  // One file for two textures: the empty one makes none. The test with rfind at position 0 accepts
  // only names that begin with the prefix.
  EXPECT_EQ(files, 1);

  // An image that cannot be written ends the conversion with a failure.
  tvtest::ProgramResult failed = convert(scene, {"no/such/folder/x"}, dir.path());
  // The base name is also the start of the image's path, so a missing folder in it makes the
  // opening fail. That has to reach the exit status, because the world would name an image that
  // does not exist.
  EXPECT_NE(failed.status, 0);
  EXPECT_NE(failed.err.find("can't open image in write mode\n"), std::string::npos);
}

TEST(FromVrml, LightsAndCamerasGetTheirFrames) {
  // A light's material carries the number of its light, and lights count from 1 in the order of
  // the scene: point, spot, directional.
  tvtest::ProgramResult r = convert(
      "PerspectiveCamera { heightAngle 0.5 position 0 0 0 } PointLight { location 1 2 3 } "
      "SpotLight { cutOffAngle 0.5 } DirectionalLight { }");
  EXPECT_EQ(r.status, 0) << r.err;
  // Angles are radians in VRML and degrees here: 0.5 * 180 / pi = 28.647890. The camera stands at
  // the origin with the default orientation, so its perspective line follows the opening brace
  // with no frame between.
  EXPECT_NE(r.out.find("Camera nul_camera {\n\tperspective  28.647890 1.0 0.01 50000.0 0.0\n}\n\n"), std::string::npos);
  // The location becomes the translation row of the frame. The angle tells the kinds of light
  // apart: 180 shines in all directions, a spot light gives its cut-off angle, and 0 is a
  // directional light.
  EXPECT_NE(r.out.find("Light nul_light_1 {\n"
                       "\tframe      m 1.000000 0.000000 0.000000 \\\n"
                       "\t             0.000000 1.000000 0.000000 \\\n"
                       "\t             0.000000 0.000000 1.000000 \\\n"
                       "\t             1.000000 2.000000 3.000000 \n"
                       "\tmaterial     nul_lightmat_1\n"
                       "\tangle        180.0\n}\n\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\tmaterial     nul_lightmat_2\n\tangle        28.647890\n"), std::string::npos);
  EXPECT_NE(r.out.find("Light nul_light_3 {\n\tmaterial     nul_lightmat_3\n\tangle        0.0\n}\n\n"),
            std::string::npos);
  // A light's colour is stored as the emission of its material, with ambient and diffuse black.
  // The default light is white at full intensity, hence 1 1 1.
  EXPECT_NE(r.out.find("Material nul_lightmat_3 {\n\tAmbient    0.0 0.0 0.0\n\tDiffuse    0.0 0.0 0.0\n"
                       "\tEmission   1.000000 1.000000 1.000000\n"),
            std::string::npos);
}

TEST(FromVrml, FaceSetsAreFannedWithTheirBindings) {
  // A quadrilateral, a two-vertex face and a pentagon, coloured per face.
  tvtest::ProgramResult r = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0, 2 2 0] } "
      "Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } MaterialBinding { value PER_FACE } "
      "IndexedFaceSet { coordIndex [0, 1, 2, 3, -1, 0, 1, -1, 0, 1, 2, 4, 3] }");
  EXPECT_EQ(r.status, 0) << r.err;
  // A face of n vertices is fanned into n - 2 triangles: 2 for the quadrilateral, none for the
  // two-vertex face and 3 for the pentagon. The skipped face still counts for PER_FACE, otherwise
  // the pentagon would take the second colour.
  EXPECT_EQ(occurrences(r.out, "\ttriangle   p  "), 5);
  // The second triangle of the quadrilateral's fan, with vertices 0, 2 and 3. The fan keeps its
  // first vertex, and the face's colour is repeated for each corner.
  EXPECT_NE(r.out.find("\ttriangle   p  0.000000 0.000000 0.000000 1.000000 1.000000 0.000000 0.000000 1.000000 "
                       "0.000000 \\\n\t     c  1.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 "
                       "0.000000 0.000000\n"),
            std::string::npos);
  // The pentagon is face 2: its colour is the third.
  EXPECT_EQ(occurrences(r.out, "\\\n\t     c  0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 0.000000 "
                               "0.000000 1.000000\n"),
            3);

  // PER_VERTEX normals count the separators; normals along the clockwise
  // cross product flip the triangle.
  tvtest::ProgramResult normals = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } Normal { vector [0 0 1, 0 0 1, 0 0 1, 0 0 -1, 0 0 -2, 0 0 -1, 0 0 -1] } "
      "NormalBinding { value PER_VERTEX } IndexedFaceSet { coordIndex [0, 1, 2, -1, 0, 1, 2] }");
  EXPECT_EQ(normals.status, 0) << normals.err;
  // The normals are taken by position in coordIndex, and the -1 at position 3 uses up the entry 0
  // 0 -1. The second face therefore takes entries 4 to 6. They point to -z while its vertices turn
  // towards +z, so this triangle alone is flipped.
  EXPECT_EQ(occurrences(normals.out, "# flip\n"), 1);
  // Flipping swaps the last two corners, giving the order 0, 2, 1. The normal 0 0 -2 is written as
  // 0 0 -1, so normals are brought to unit length.
  EXPECT_NE(normals.out.find("# flip\n\ttriangle   p  0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 "
                             "1.000000 0.000000 0.000000 \\\n\t     n  0.000000 0.000000 -1.000000 0.000000 0.000000 "
                             "-1.000000 0.000000 0.000000 -1.000000 \n"),
            std::string::npos);

  // A mirroring transform without normals flips every triangle.
  tvtest::ProgramResult mirrored = convert(std::string("Scale { scaleFactor -1 1 1 } ") + kTriangle);
  // A scale of -1 on one axis has a negative determinant and turns the winding round. With no
  // normals to compare against, the transformation alone decides; the plain triangle below is the
  // counter-check.
  EXPECT_EQ(occurrences(mirrored.out, "# flip\n\ttriangle"), 1);
  EXPECT_EQ(occurrences(convert(kTriangle).out, "# flip"), 0);

  tvtest::ProgramResult textured = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } TextureCoordinate2 { point [0 0, 1 0, 0 1] } "
      "Texture2Transform { translation 0.5 0 } IndexedFaceSet { coordIndex [0, 1, 2] }");
  // The translation is applied to the coordinates themselves: the s values 0, 1, 0 become 0.5,
  // 1.5, 0.5. The values are not wrapped at 1, and a third coordinate of 0 is added.
  EXPECT_NE(textured.out.find("\\\n\t     t  0.500000 0.000000 0.000000 1.500000 0.000000 0.000000 0.500000 1.000000 "
                              "0.000000 \n"),
            std::string::npos);
}

TEST(FromVrml, LineSetsBecomeSegments) {
  tvtest::ProgramResult r = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0] } Material { diffuseColor [0.5 0.25 1, 1 1 1] } "
      "MaterialBinding { value OVERALL } IndexedLineSet { coordIndex [0, 1, 2, -1, 3, 4, -1] }");
  EXPECT_EQ(r.status, 0) << r.err;
  // A run of n indices gives n - 1 segments, and -1 starts a new run, so nothing joins point 2 to
  // point 3 and the closing -1 adds nothing. OVERALL takes the first colour for both ends of each
  // segment and leaves the second unused.
  EXPECT_NE(r.out.find("LineList nul_line_list_1 {\n"
                       "\tline p 0.000000 0.000000 0.000000  1.000000 0.000000 0.000000\\\n"
                       "\t     c  0.500000 0.250000 1.000000  0.500000 0.250000 1.000000\n"
                       "\tline p 1.000000 0.000000 0.000000  2.000000 0.000000 0.000000\\\n"
                       "\t     c  0.500000 0.250000 1.000000  0.500000 0.250000 1.000000\n"
                       "\tline p 3.000000 0.000000 0.000000  4.000000 0.000000 0.000000\\\n"
                       "\t     c  0.500000 0.250000 1.000000  0.500000 0.250000 1.000000\n"
                       "}\n\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\t    geometry nul_line_list_1 \n"), std::string::npos);

  tvtest::ProgramResult few = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 2 0 0] } Normal { vector [0 0 1] } "
      "IndexedLineSet { coordIndex [0, 0, 1, 2] }");
  EXPECT_EQ(few.status, 0);
  // Too few normals are only a warning: the segments are still written and the status stays 0.
  EXPECT_NE(few.err.find("Warning: Insufficient normals...\n"), std::string::npos);
  // The repeated index 0 gives a segment of no length, which is kept: 0-0, 0-1 and 1-2. The single
  // normal serves one of them, and the others are written without.
  EXPECT_EQ(occurrences(few.out, "\tline p "), 3);
  EXPECT_EQ(occurrences(few.out, "     n  "), 1);
}

TEST(FromVrml, FailuresEndWithAFailureStatus) {
  tvtest::ProgramResult no_coordinates = convert("Separator { Material { } IndexedFaceSet { coordIndex [0, 1, 2] } }");
  EXPECT_NE(no_coordinates.status, 0);
  EXPECT_NE(no_coordinates.err.find("ERROR: Cannot find Coordinates\n"), std::string::npos);
  // The material is written before the coordinates are looked up, so a failed run can leave text
  // behind. Only the status tells whether the world is complete.
  EXPECT_NE(no_coordinates.out.find("Material nul_mat_0"), std::string::npos);

  tvtest::ProgramResult binding = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } Material { } MaterialBinding { value PER_PART_INDEXED } "
      "IndexedFaceSet { coordIndex [0, 1, 2] }");
  EXPECT_NE(binding.status, 0);
  EXPECT_NE(binding.err.find("Error: Material Binding unknown. Exiting\n"), std::string::npos);
  // The error comes after the list has been opened, so the output ends inside a block.
  EXPECT_NE(binding.out.find("Trianglelist nul_trilist_1 {\n"), std::string::npos);

  // Shapes before the error stay written.
  tvtest::ProgramResult broken = convert_nodes(std::string("Separator { ") + kTriangle + " } Separator { Cube { size 2 } }");
  // Cube has no field named size, so the second node fails while it is read. By then the first
  // top-level node has already been converted and written.
  EXPECT_NE(broken.status, 0);
  EXPECT_EQ(broken.err.rfind("VRML read error: ", 0), 0u) << broken.err;
  EXPECT_NE(broken.out.find("Node nul_node_0"), std::string::npos);
  // A closing brace without an opening one is an error even after a complete node.
  EXPECT_EQ(convert_nodes("Separator { } }").status, 1);

  // The header is checked before anything is converted, so here, unlike in the cases above, the
  // output stays empty.
  tvtest::ProgramResult header = run_in("/tmp", "kaz_fromvrml", {}, "#Inventor V2.1 ascii\nCube { }\n");
  EXPECT_NE(header.status, 0);
  EXPECT_EQ(header.err.rfind("VRML read error: ", 0), 0u);
  EXPECT_EQ(header.out, "");
  tvtest::ProgramResult vrml2 = run_in("/tmp", "kaz_fromvrml", {}, "#VRML V2.0 utf8\nShape { geometry Box { } }\n");
  EXPECT_EQ(vrml2.status, 1);
  // The whole message is compared, including the padding of the line number.
  EXPECT_EQ(vrml2.err, "VRML read error: The file is VRML 2.0; only VRML 1.0 is read\nOccurred at line   1\n");
  EXPECT_EQ(vrml2.out, "");

  // Indices beyond their lists are never read.
  tvtest::ProgramResult outside = convert(
      "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } Normal { vector [0 0 1] } "
      "IndexedFaceSet { coordIndex [0, 1, 2000000000] normalIndex [0, 5, -7] }");
  EXPECT_EQ(outside.status, 0);
  // The bad vertex index does not remove the triangle: the face still gives its one. What is
  // written in place of the missing values is not fixed here.
  EXPECT_EQ(occurrences(outside.out, "\ttriangle   p  "), 1);
}

TEST(FromVrml, CommandLinesOutsideTheOptionsAreRefused) {
  tvtest::ScratchDir dir;
  // The file really exists, so the case that names it shows that an argument is not opened as the
  // input.
  dir.write("scene.wrl", "#VRML V1.0 ascii\nCube { }\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {{"-h"}, 0, "usage: kaz_fromvrml [-tmp] [BASE] < SCENE.wrl > WORLD.3d\n", ""},
      {{"--help"}, 0, "usage: kaz_fromvrml", ""},
      {{"-x"}, 1, "", "unexpected argument '-x'\nusage: kaz_fromvrml"},
      {{"a", "b"}, 1, "", "unexpected argument 'b'"},
      // The scene named as an argument: the input (empty here) is what is read.
      {{"scene.wrl"}, 1, "", "the scene is read from standard input ('scene.wrl' is the base name)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    tvtest::ProgramResult r = run_in(dir.path(), "kaz_fromvrml", c.args, "");
    EXPECT_EQ(r.status, c.status);
    // Both texts are compared loosely: out must be the beginning of the output, err may stand
    // anywhere. An empty string matches whatever is there, so an empty entry leaves that stream
    // open.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // A second -tmp is a base name, as the world loader's calls allow.
  tvtest::ProgramResult twice = run_in(dir.path(), "kaz_fromvrml", {"-tmp", "-tmp"},
                                       std::string("#VRML V1.0 ascii\nSeparator { ") + kTriangle + " }\n");
  EXPECT_EQ(twice.status, 0) << twice.err;
  EXPECT_NE(twice.out.find("Node -tmp_node_0"), std::string::npos) << twice.out;
}

TEST(FromVrml, NodesOutsideTheKitAreSkipped) {
  // The skipped nodes cover a known kind, one that declares its own fields, and an unknown one
  // with a brace inside a string. If that brace were counted, the skipping would end too early and
  // the triangle would be lost.
  tvtest::ProgramResult r = convert(std::string("Complexity { value 0.5 } Extra { fields [ SFFloat size ] size 2 } "
                                                "Unknown { child { \"}\" } } ") + kTriangle);
  EXPECT_EQ(r.status, 0) << r.err;
  // Skipping is silent. Only the shapes of the next test are treated as failures.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(occurrences(r.out, "\ttriangle   p  "), 1);
}

// A shape of Open Inventor's in a file headed as VRML is not skipped
// silently: the world would hold only what surrounds it.
TEST(FromVrml, InventorShapesUnderAVrmlHeaderAreAFailureNamingTheNode) {
  for (const char* shape : {"IndexedTriangleStripSet { coordIndex [0, 1, 2, -1] }",
                            "TriangleStripSet { numVertices [3] }", "QuadMesh { }", "Text3 { string \"a\" }"}) {
    SCOPED_TRACE(shape);
    // Coordinates are supplied, so that the failure comes from the node itself and not from a
    // missing Coordinate3.
    tvtest::ProgramResult r = convert(std::string("Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } ") + shape);
    EXPECT_EQ(r.status, 1);
    // The node's name is the first word of the case, and the message has to repeat it.
    std::string name = std::string(shape).substr(0, std::string(shape).find(' '));
    EXPECT_NE(r.err.find("kaz_fromvrml: cannot read the shape " + name + ": it is an Open Inventor node"),
              std::string::npos)
        << r.err;
  }
}

TEST(FromVrml, AFullOutputIsAFailure) {
  // The shell is needed only to redirect the output to /dev/full, where each write fails for lack
  // of space. The argument after the script is its $0, the program; exec puts it in the shell's
  // place, so the status is the program's own.
  tvtest::ProgramRun request;
  request.program = "/bin/sh";
  request.args = {"-c", "exec \"$0\" >/dev/full", tvtest::stagePath("bin/kaz_fromvrml")};
  request.input = std::string("#VRML V1.0 ascii\nSeparator { ") + kTriangle + " }\n";
  tvtest::ProgramResult r = tvtest::run(request);
  EXPECT_EQ(r.status, 1);
  // With buffered output a world this small may not meet the error before the last flush, so that
  // flush has to be checked as well.
  EXPECT_EQ(r.err, "kaz_fromvrml: cannot write the world: No space left on device\n");
}

TEST(FromVrml, TopLevelNodesContinueTheNumbering) {
  tvtest::ProgramResult r = convert_nodes(std::string("Separator { ") + kTriangle + " } Separator { " + kTriangle +
                                          " Cube { } } Cube { width 4 }");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Node nul_node_1 {"), std::string::npos);
  EXPECT_NE(r.out.find("Trianglelist nul_trilist_2 {"), std::string::npos);
  // The unit cube is written once.
  EXPECT_EQ(occurrences(r.out, "Trianglelist nul_cube_"), 1);
  // The shared cube reaches from -1 to 1, so a width of 4 becomes a scale of 4 / 2 = 2 in the
  // node's frame. The default cube, of width 2, needs no scale.
  EXPECT_NE(r.out.find("\t    frame      m 2.000000 0.000000 0.000000 \\\n"), std::string::npos);
}

TEST(FromVrml, PrimitivesAreCachedUntexturedAndWrittenTextured) {
  tvtest::ProgramResult cubes = convert("Cube { width 2 height 4 depth 6 } Cube { }");
  EXPECT_EQ(occurrences(cubes.out, "Trianglelist nul_cube_1 {\n"), 1);
  // Two cubes, but the 12 triangles of only one: the sizes 2, 4 and 6 are halved into the scale 1,
  // 2, 3 of the frame, and the geometry is shared.
  EXPECT_EQ(occurrences(cubes.out, "\ttriangle p "), 12);
  EXPECT_EQ(occurrences(cubes.out, "\t         n"), 0);
  EXPECT_NE(cubes.out.find("\t    frame      m 1.000000 0.000000 0.000000 \\\n"
                           "\t                 0.000000 2.000000 0.000000 \\\n"
                           "\t                 0.000000 0.000000 3.000000 \\\n"),
            std::string::npos);
  EXPECT_EQ(occurrences(cubes.out, "\t    geometry nul_cube_1 \n"), 2);

  tvtest::ProgramResult cones = convert("Cone { parts SIDES } Cone { parts ALL } Cone { parts SIDES height 7 }");
  // Each cone has four levels of detail, and the parts value decides what can be shared: SIDES and
  // ALL give 2 * 4 = 8 lists. The height of 7 goes into the frame, so the third cone reuses the
  // first one's lists.
  EXPECT_EQ(occurrences(cones.out, "Trianglelist nul_cone_"), 8);
  // Levels are numbered from the coarsest but listed from the finest.
  EXPECT_EQ(occurrences(cones.out, "\t    geometry nul_cone_4 nul_cone_3 nul_cone_2 nul_cone_1 \n"), 2);
  EXPECT_EQ(occurrences(cones.out, "\t    geometry nul_cone_8 nul_cone_7 nul_cone_6 nul_cone_5 \n"), 1);
  EXPECT_EQ(occurrences(block(cones.out, "Trianglelist nul_cone_1 {"), "\ttriangle p "), 6);
  EXPECT_EQ(occurrences(block(cones.out, "Trianglelist nul_cone_4 {"), "\ttriangle p "), 24);
  EXPECT_EQ(occurrences(cones.out, "\t         n  "), 2 * (6 + 12 + 18 + 24));  // sides of two parts values

  tvtest::ProgramResult cylinder = convert("Cylinder { }");
  EXPECT_EQ(occurrences(block(cylinder.out, "Trianglelist nul_cylinder_1 {"), "\ttriangle p "), 24);

  // The first two spheres share lists 1 to 4, as the radius only scales the frame. After Texture2,
  // even an empty one, each sphere writes its own four: 5 to 8 and 9 to 12.
  tvtest::ProgramResult spheres = convert("Sphere { } Sphere { radius 3 } Texture2 { } Sphere { } Sphere { }");
  // Each level splits every triangle into four: 8, 32, 128, 512.
  const int sizes[] = {8, 32, 128, 512};
  for (int level = 0; level < 4; ++level)
    EXPECT_EQ(occurrences(block(spheres.out, "Trianglelist nul_sphere_" + std::to_string(level + 1) + " {"),
                          "\ttriangle p "),
              sizes[level]);
  EXPECT_EQ(occurrences(spheres.out, "Trianglelist nul_sphere_"), 12);
  EXPECT_EQ(occurrences(spheres.out, "\t    geometry nul_sphere_4 nul_sphere_3 nul_sphere_2 nul_sphere_1 \n"), 2);
  EXPECT_EQ(occurrences(spheres.out, "\t    geometry nul_sphere_12 nul_sphere_11 nul_sphere_10 nul_sphere_9 \n"), 1);
}

TEST(FromVrml, ScenesLoadInTheFilterTool) {
  tvtest::ScratchDir dir, scratch;
  dir.write("scene.wrl",
            "#VRML V1.0 ascii\nSeparator { Texture2 { image 2 2 3 0xff0000 0x00ff00 0x0000ff 0xffffff } "
            "Cube { } Sphere { } Cone { } Cylinder { } PointLight { } PerspectiveCamera { } "
            "WWWAnchor { name \"http://a/\" Separator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } "
            "IndexedFaceSet { coordIndex [0, 1, 2] } IndexedLineSet { coordIndex [0, 1, 2] } } } }\n");
  // The scratch folder takes the temporary files, so that what is left in it afterwards can be
  // counted.
  std::string world = load_with_filter(dir.path(), "scene.wrl", scratch.path());
  ASSERT_FALSE(world.empty());
  EXPECT_EQ(summary_count(world, "cameras"), 1);
  EXPECT_EQ(summary_count(world, "lights"), 1);
  // The four primitives, the face set and the line set. The light and the camera are counted
  // apart, and the line set adds no triangles to the sum below.
  EXPECT_EQ(summary_count(world, "shapes"), 6);
  // The finest levels: 12 + 512 + 48 + 96 + 1.
  EXPECT_EQ(summary_count(world, "LOD 0 triangles"), 669);
  EXPECT_EQ(summary_count(world, "textures"), 1);
  // The filter removes the converter's image file after loading it.
  DIR* folder = opendir(scratch.path().c_str());
  int files = 0;
  while (dirent* e = readdir(folder))
    if (e->d_name[0] != '.') ++files;
  closedir(folder);
  // Names that begin with a point are passed over, which leaves out the entries for the folder
  // itself and its parent.
  EXPECT_EQ(files, 0);
}

// A broad check over files written by other programs: each must convert with status 0 and give at
// least one node. Their geometry is not compared.
TEST(FromVrml, RealFilesConvert) {
  const char* files[] = {"castle_cones.wrl", "castle_instancing.wrl", "castle_materials.wrl",
                         "castle_non_convex_face.wrl", "castle_normals.wrl", "castle_vrml_sample1.wrl",
                         "dime_Bug01_dxf2vrml.wrl", "dime_Bug04_dxf2vrml.wrl"};
  for (const char* name : files) {
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath("bin/kaz_fromvrml");
    // The program takes no input path, so the file's text is handed over on the standard input.
    request.input = tvtest::readFile(tvtest::fixturePath(std::string("vrml1/") + name));
    request.cwd = "/tmp";
    tvtest::ProgramResult r = tvtest::run(request);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_NE(r.out.find("Node nul_node_0 {"), std::string::npos) << name;
  }
}

}  // namespace
