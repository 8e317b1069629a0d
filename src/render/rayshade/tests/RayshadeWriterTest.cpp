// The Rayshade scene writer as the modeller uses it: a writer without a
// command line that writes a scene graph into a stream.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "YqlRayShade.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YquScratch.h"
#include "sgiimage.h"
#include "tvtest/ScratchDir.h"

namespace {

class RayshadeWriter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    YqlRayShade writer;
    writer.initDbase();
  }

  // Writes the scene with a fresh writer whose work folder is ours.
  std::string write(SoNode* root, int testRender = 0) {
    YqlRayShade writer;
    writer.testRender = testRender;
    writer.workDir = work.path();
    snprintf(writer.sceneFolder, sizeof writer.sceneFolder, "%s", work.path().c_str());
    char* text = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&text, &length);
    root->ref();
    writer.write(root, stream);
    root->unref();
    fclose(stream);
    std::string result(text, length);
    free(text);
    emptyScene = writer.isEmpty;
    return result;
  }

  std::string write(const std::string& scene, int testRender = 0) {
    SoInput input;
    std::string text = "#Inventor V2.1 ascii\n" + scene;
    input.setBuffer((void*)text.c_str(), text.size());
    SoNode* root = SoDB::readAll(&input);
    EXPECT_NE(root, nullptr) << scene;
    return root ? write(root, testRender) : "";
  }

  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
  }

  tvtest::ScratchDir work;
  int emptyScene = 1;
};

TEST_F(RayshadeWriter, WritesPrimitivesNativelyWithTheirTransforms) {
  struct Case {
    const char* scene;
    std::vector<std::pair<std::string, int>> counts;
  };
  const std::vector<Case> cases = {
      {"Separator { Translation { translation 1 2 3 } Sphere { radius 2 } }",
       {{"sphere 2.000000 0.000000 0.000000 0.000000 transform 1.000000 0.000000 0.000000 "
         "0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 1.000000 2.000000 3.000000\n",
         1},
        {"triangle", 0}}},
      {"Cone { parts BOTTOM height 2 }",
       {{"disc 1.000000 0.000000 -1.000000 0.000000 0.000000 -1.000000 0.000000\ntransform", 1},
        {"cone ", 0},
        {"transform ", 1}}},
      {"Cylinder { height 4 }",
       {{"cylinder 1.000000 0.000000 -2.000000 0.000000 0.000000 2.000000 0.000000\n", 1},
        {"disc ", 2},
        {"transform ", 3}}},
      {"Cube { width 2 }",
       {{"box -1.000000 -1.000000 -1.000000 1.000000 1.000000 1.000000\ntransform ", 1}}},
      // Three objects, each with its own named surface.
      {"Separator { Cube {} Sphere {} Cone {} }",
       {{"surface material1 ambient", 1},
        {"applysurf material3\n", 1},
        {"material4", 0},
        {"grid 5 5 5\n", 3},
        {"end\n", 3}}},
      // A shape that carries its own coordinates is an object, too.
      {"IndexedFaceSet { vertexProperty VertexProperty { vertex [ 0 0 0, 1 0 0, 0 1 0 ] } "
       "coordIndex [ 0, 1, 2, -1 ] }",
       {{"grid 5 5 5\n", 1}, {"triangle ", 1}, {"sphere 0.010000", 0}}},
  };
  for (const Case& c : cases) {
    std::string text = write(c.scene);
    for (const auto& [part, n] : c.counts) EXPECT_EQ(count(text, part), n) << c.scene << "\n" << text;
    EXPECT_EQ(emptyScene, 0) << c.scene;
  }
}

TEST_F(RayshadeWriter, LightsAndTheDefaultLight) {
  // A light that is off counts for nothing: the default light is added.
  std::string off = write("Separator { PointLight { on FALSE } Cube {} }");
  EXPECT_EQ(count(off, "light 1.0 1.0 1.0 directional 1.0 1.0 1.0\n"), 1);
  EXPECT_EQ(count(off, " point "), 0);

  // Positions and directions are taken through the model matrix.
  std::string lit = write(
      "Separator { Scale { scaleFactor 2 2 2 } PointLight { location 1 0 0 color 1 0 0 } "
      "SpotLight { location 0 1 0 direction 0 0 -1 cutOffAngle 0.5 dropOffRate 0.25 } "
      "DirectionalLight { direction 0 -1 0 intensity 0.5 } Cube {} }");
  EXPECT_EQ(count(lit, "light 1.0 1.0 1.0 directional"), 0);
  EXPECT_EQ(count(lit, "light 1.000000 0.000000 0.000000 point 2.000000 0.000000 0.000000\n"), 1)
      << lit;
  EXPECT_EQ(count(lit, "light 1.000000 1.000000 1.000000 spot 0.000000 2.000000 0.000000 "
                       "0.000000 2.000000 -1.000000 0.250000 0.000000 28.647890\n"),
            1)
      << lit;
  EXPECT_EQ(count(lit, "light 0.500000 0.500000 0.500000 directional -0.000000 2.000000 -0.000000\n"),
            1)
      << lit;
}

// The normals of the "triangle" lines, one a vertex.
std::vector<SbVec3f> triangleNormals(const std::string& scene) {
  std::vector<SbVec3f> normals;
  std::istringstream in(scene);
  std::string line;
  int vertices = 0;
  while (std::getline(in, line)) {
    if (line.rfind("triangle ", 0) == 0) {
      line = line.substr(9);
      vertices = 3;
    }
    if (vertices == 0) continue;
    vertices--;
    std::istringstream numbers(line);
    float p[3], n[3];
    numbers >> p[0] >> p[1] >> p[2] >> n[0] >> n[1] >> n[2];
    normals.push_back(SbVec3f(n[0], n[1], n[2]));
  }
  return normals;
}

// A face set of the cube's six faces, each of its own four corners, with
// the all-zero normals a model file without normals gives.
std::string zeroNormalCube(const std::string& hints) {
  const char* faces[6][4] = {{"-1 -1 -1", "-1 1 -1", "1 1 -1", "1 -1 -1"},
                             {"-1 -1 1", "1 -1 1", "1 1 1", "-1 1 1"},
                             {"-1 -1 -1", "1 -1 -1", "1 -1 1", "-1 -1 1"},
                             {"1 -1 -1", "1 1 -1", "1 1 1", "1 -1 1"},
                             {"1 1 -1", "-1 1 -1", "-1 1 1", "1 1 1"},
                             {"-1 1 -1", "-1 -1 -1", "-1 -1 1", "-1 1 1"}};
  std::string points, zeros;
  for (auto& face : faces)
    for (const char* corner : face) {
      points += std::string(corner) + ",";
      zeros += "0 0 -0,";
    }
  return "Separator { " + hints + " Coordinate3 { point [" + points + "] } Normal { vector [" +
         zeros + "] } NormalBinding { value PER_VERTEX } FaceSet { numVertices [4,4,4,4,4,4] } "
         "FaceSet { numVertices [4,4,4,4,4,4] } }";
}

TEST_F(RayshadeWriter, ShapesWithoutNormalsGetTheNormalsTheViewDrawsThemWith) {
  // Without shape hints each face is flat: its corners take its outward
  // normal, as Inventor's default crease angle gives. Both shapes get them:
  // the state is put back after each.
  std::vector<SbVec3f> flat = triangleNormals(write(zeroNormalCube("")));
  ASSERT_EQ(flat.size(), 2u * 6 * 2 * 3);
  for (size_t i = 0; i < flat.size(); i++) {
    EXPECT_NEAR(flat[i].length(), 1.0f, 1e-4f) << i;
    float largest = std::max(std::fabs(flat[i][0]), std::max(std::fabs(flat[i][1]), std::fabs(flat[i][2])));
    EXPECT_NEAR(largest, 1.0f, 1e-4f) << "a face normal at " << i;
  }
  // The scene's crease angle smooths across the edges: corner normals.
  std::vector<SbVec3f> smooth = triangleNormals(
      write(zeroNormalCube("ShapeHints { creaseAngle 1.6 vertexOrdering COUNTERCLOCKWISE }")));
  ASSERT_EQ(smooth.size(), flat.size());
  for (size_t i = 0; i < smooth.size(); i++)
    for (int k = 0; k < 3; k++) EXPECT_NEAR(std::fabs(smooth[i][k]), 0.57735f, 1e-3f) << i;
  // Normals of the shape's own stay as they are.
  std::vector<SbVec3f> given = triangleNormals(write(
      "Separator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } Normal { vector [0 0.6 0.8] } "
      "NormalBinding { value OVERALL } FaceSet { numVertices 3 } }"));
  ASSERT_EQ(given.size(), 3u);
  for (const SbVec3f& n : given) EXPECT_TRUE(n.equals(SbVec3f(0, 0.6f, 0.8f), 1e-5f));
}

// The corners of the triangles, in order: the numbers of each corner. The
// first stands after the word, or on the next line after a material.
std::vector<std::vector<float>> triangleCorners(const std::string& scene) {
  std::vector<std::vector<float>> corners;
  std::istringstream in(scene);
  std::string line;
  int left = 0;
  while (std::getline(in, line)) {
    if (line.rfind("triangle", 0) == 0) {
      left = 3;
      line = line.substr(line.find(' ') + 1);
      if (line.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) continue;
    }
    if (left == 0) continue;
    left--;
    std::istringstream numbers(line);
    std::vector<float> corner;
    for (float value; numbers >> value;) corner.push_back(value);
    corners.push_back(corner);
  }
  return corners;
}

TEST_F(RayshadeWriter, ACornerIsWrittenAsEachFaceAndShapeHasIt) {
  // Corners 0 and 1 belong to two flat faces that meet at a right angle,
  // and the same faces stand again moved up: every corner takes its own
  // face's normal and its own shape's place.
  std::string scene = write(
      "Separator { Separator { DEF Points Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 0 1] } "
      "DEF Faces IndexedFaceSet { coordIndex [0, 1, 2, -1, 0, 3, 1, -1] } } "
      "Separator { Translation { translation 0 0 5 } USE Points USE Faces } }");
  std::vector<std::vector<float>> corners = triangleCorners(scene);
  ASSERT_EQ(corners.size(), 12u) << scene;
  for (size_t i = 0; i < corners.size(); i += 3) {
    SbVec3f p[3], n[3];
    for (int k = 0; k < 3; k++) {
      ASSERT_EQ(corners[i + k].size(), 6u) << scene;
      p[k].setValue(corners[i + k][0], corners[i + k][1], corners[i + k][2]);
      n[k].setValue(corners[i + k][3], corners[i + k][4], corners[i + k][5]);
    }
    SbVec3f face = (p[1] - p[0]).cross(p[2] - p[0]);
    face.normalize();
    for (int k = 0; k < 3; k++) EXPECT_TRUE(n[k].equals(face, 1e-5f)) << "triangle " << i / 3 << "\n" << scene;
    for (int k = 0; k < 3 && i >= 6; k++)
      for (int c = 0; c < 3; c++)
        EXPECT_FLOAT_EQ(corners[i + k][c], corners[i - 6 + k][c] + (c == 2 ? 5 : 0)) << scene;
  }
  // A corner met with two texture coordinates keeps each.
  scene = write(
      "Separator { Texture2 { image 1 1 3 0xff0000 } Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } "
      "TextureCoordinate2 { point [0 0, 1 0, 1 1, 0.25 0.75] } "
      "IndexedFaceSet { coordIndex [0, 1, 2, -1, 0, 2, 3, -1] textureCoordIndex [0, 1, 2, -1, 3, 2, 3, -1] } }");
  corners = triangleCorners(scene);
  ASSERT_EQ(corners.size(), 6u) << scene;
  const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0.25f, 0.75f}, {1, 1}, {0.25f, 0.75f}};
  for (int i = 0; i < 6; i++) {
    ASSERT_EQ(corners[i].size(), 8u) << scene;
    EXPECT_FLOAT_EQ(corners[i][6], uv[i][0]) << i << "\n" << scene;
    EXPECT_FLOAT_EQ(corners[i][7], uv[i][1]) << i << "\n" << scene;
  }
}

// The material texts of the "triangle" lines, in order.
std::vector<std::string> triangleMaterials(const std::string& scene) {
  std::vector<std::string> texts;
  std::istringstream in(scene);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("triangle ", 0) == 0) texts.push_back(line.substr(9));
  return texts;
}

// Faces coloured by index: red, green (half transparent) and blue (a
// quarter), faces 2, 0, 2, 1, or averaged by the corners' indices.
SoNode* colouredFaces(const char* binding, const char* materialIndex) {
  std::string text = std::string("#Inventor V2.1 ascii\nIndexedFaceSet { vertexProperty VertexProperty { "
                                 "vertex [0 0 0, 1 0 0, 1 1 0, 0 1 0] "
                                 "orderedRGBA [0xff0000ff, 0x00ff0080, 0x0000ffc0] materialBinding ") +
                     binding + " } coordIndex [0,1,2,-1, 0,2,3,-1, 0,1,3,-1, 1,2,3,-1] materialIndex [" +
                     materialIndex + "] }";
  SoInput input;
  input.setBuffer((void*)text.c_str(), text.size());
  SoNode* node = nullptr;
  EXPECT_TRUE(SoDB::read(&input, node) && node);
  return node;
}

TEST_F(RayshadeWriter, EachFaceTakesTheTextOfItsOwnMaterial) {
  // The same faces in two objects that reflect differently and outside
  // any object, then with the corners' materials averaged.
  SoSeparator* root = new SoSeparator;
  SoNode* faces = colouredFaces("PER_FACE_INDEXED", "2, 0, 2, 1");
  for (float reflect : {0.25f, 0.75f}) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->setPart("shape", faces);
    ((YqnRenderKit*)kit->getPart("render", TRUE))->reflect = reflect;
    root->addChild(kit);
  }
  root->addChild(faces);
  root->addChild(colouredFaces("PER_VERTEX_INDEXED", "0,1,2,-1, 0,0,0,-1, 1,1,2,-1, 2,2,2,-1"));
  std::string scene = write(root);
  std::vector<std::string> texts = triangleMaterials(scene);
  ASSERT_EQ(texts.size(), 16u) << scene;
  const char* colours[] = {"diffuse 1.000000 0.000000 0.000000 specular 0.000000 0.000000 0.000000 transp 0.000000",
                           "diffuse 0.000000 1.000000 0.000000 specular 0.000000 0.000000 0.000000 transp 0.498039",
                           "diffuse 0.000000 0.000000 1.000000 specular 0.000000 0.000000 0.000000 transp 0.247059"};
  const int order[] = {2, 0, 2, 1};
  const char* kits[] = {" specpow 25 reflect 0.250000 ", " specpow 25 reflect 0.750000 ", nullptr};
  for (int shape = 0; shape < 3; shape++)
    for (int face = 0; face < 4; face++) {
      const std::string& text = texts[4 * shape + face];
      EXPECT_NE(text.find(colours[order[face]]), std::string::npos) << shape << " " << face << ": " << text;
      if (kits[shape])
        EXPECT_NE(text.find(kits[shape]), std::string::npos) << text;
      else
        EXPECT_EQ(text.find("reflect"), std::string::npos) << text;
    }
  const char* averaged[] = {"diffuse 0.333333 0.333333 0.333333 specular 0.000000 0.000000 0.000000 transp 0.248366",
                            colours[0],
                            "diffuse 0.000000 0.666667 0.333333 specular 0.000000 0.000000 0.000000 transp 0.414379",
                            colours[2]};
  for (int face = 0; face < 4; face++)
    EXPECT_NE(texts[12 + face].find(averaged[face]), std::string::npos) << face << ": " << texts[12 + face];
}

TEST_F(RayshadeWriter, EnvironmentAndRenderSettingsComeFromTheSettingsKit) {
  // Without the settings kit there are no render settings and no
  // environment.
  std::string plain = write("Separator { Environment {} Cube {} }");
  EXPECT_EQ(count(plain, "screen"), 0);
  EXPECT_EQ(count(plain, "report"), 0);
  EXPECT_EQ(count(plain, "ambient\n"), 0);

  std::string foggy = write(
      "Separator { Environment { ambientIntensity 0.5 } YqnPhotorealInfoKit { fog 1 fogDensity "
      "400 fogRefraction 0.5 backgroundColor 0.001 0.001 0.001 optimize 1 gaussianFilter 1 } "
      "Cube {} }");
  EXPECT_EQ(count(foggy, "report quiet REPORT\nscreen 389 267\n"), 1) << foggy;
  EXPECT_EQ(count(foggy, "filter gauss\n"), 1);
  // Fog at the visibility 400 lets 1/e through at 100, as the view's does.
  EXPECT_EQ(count(foggy, "atmosphere 1.000000 fog 0.000000 0.000000 0.000000 100.000000 100.000000 "
                         "100.000000\n"),
            1)
      << foggy;
  EXPECT_EQ(count(foggy, "background"), 0);
  EXPECT_EQ(count(foggy, "light 0.500000 0.500000 0.500000 ambient\n"), 1);
  EXPECT_EQ(count(foggy, "list\n"), 1);

  std::string coloured = write(
      "Separator { YqnPhotorealInfoKit { backgroundColor 0.002 0 0 } Environment {} Cube {} }");
  EXPECT_EQ(count(coloured, "background 0.002000 0.000000 0.000000\n"), 1) << coloured;

  // A test render is 270 pixels wide, in the kit's proportions.
  std::string test = write("Separator { YqnPhotorealInfoKit { } Cube {} }", 1);
  EXPECT_EQ(count(test, "screen 270 185\n"), 1) << test;
  EXPECT_EQ(count(test, "maxdepth 1\n"), 1);
}

// An orthographic camera is stated as such, with the view's size at the
// look point and the camera's own distance before it; the far-back eye and
// narrow angle stay for a reader that sees in perspective only.
TEST_F(RayshadeWriter, AnOrthographicCameraIsStatedWithItsSizeAndPlane) {
  struct Case {
    const char* size;
    const char* camera;
  };
  const std::vector<Case> cases = {
      // 400 by 200: the height 4 spans the height, the width twice that.
      {"width 400 height 200",
       "eyep 1.000000 2.000000 8004.000000\nlookp 1.000000 2.000000 4.000000\n"
       "fov 0.057296\nup 0.000000 1.000000 0.000000\nfocaldist 8000.000000\n"
       "orthographic 8.000000 4.000000 6.000000\n"},
      // 200 by 400: the height spans the width.
      {"width 200 height 400",
       "eyep 1.000000 2.000000 4004.000000\nlookp 1.000000 2.000000 4.000000\n"
       "fov 0.057296\nup 0.000000 1.000000 0.000000\nfocaldist 4000.000000\n"
       "orthographic 4.000000 8.000000 6.000000\n"},
  };
  for (const Case& c : cases) {
    std::string text = write(std::string("Separator { YqnPhotorealInfoKit { ") + c.size +
                             " } OrthographicCamera { position 1 2 10 focalDistance 6 height 4 } "
                             "Cube {} }");
    EXPECT_EQ(count(text, c.camera), 1) << text;
  }
  std::string perspective = write(
      "Separator { YqnPhotorealInfoKit { } PerspectiveCamera { position 1 2 10 } Cube {} }");
  EXPECT_EQ(count(perspective, "eyep 1.000000 2.000000 10.000000\n"), 1) << perspective;
  EXPECT_EQ(count(perspective, "orthographic"), 0);
}

TEST_F(RayshadeWriter, TexturedObjectsBecomeUvTrianglesWithTheirImageSaved) {
  const char* scene =
      "Separator { DEF Painted YqnTarvoKit { appearance AppearanceKit { texture2 Texture2 { "
      "image 2 1 3 0xff0000 0x00ff00 } } shape Sphere { } } Separator { Sphere { } } }";
  std::string text = write(scene);
  EXPECT_EQ(count(text, "/*------------------- (Painted) -------------------*/\n"), 1);
  EXPECT_GT(count(text, "triangleuv "), 10);
  EXPECT_EQ(count(text, "texture image Texture_0.rgb map uv component diffuse smooth\n"), 1);
  // The plain sphere after the object takes neither its name nor its
  // texture.
  EXPECT_EQ(count(text, "sphere 1.000000 0.000000 0.000000 0.000000 transform"), 1) << text;
  IMAGE* image = iopen(work.file("Texture_0.rgb").c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->xsize, 2);
  EXPECT_EQ(image->ysize, 1);
  std::vector<unsigned short> row(2);
  getrow(image, row.data(), 0, 0);
  EXPECT_EQ(row[0], 255);
  EXPECT_EQ(row[1], 0);
  iclose(image);
}

TEST_F(RayshadeWriter, RenderKitLayersWithComponentsAndPlacement) {
  SoSeparator* root = new SoSeparator;
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  kit->setPart("shape", new SoCube);
  root->addChild(kit);
  YqnRenderKit* render = (YqnRenderKit*)kit->getPart("render", TRUE);
  render->refract = 0.0f;
  render->getTexture(0);  // a layer without file name or image
  unsigned char pixel[3] = {10, 20, 30};
  render->getTexture(1)->image.setValue(SbVec2s(1, 1), 3, pixel);
  SoTexture2* named = render->getTexture(2);
  named->filename.setValue("../up/marble.rgb");
  named->wrapS = SoTexture2::CLAMP;
  render->textureComponent.setValues(0, 3, std::vector<short>{0, 3, 5}.data());
  render->textureSize.setValues(0, 3, std::vector<float>{0, 2, 0.5}.data());
  for (int i = 0; i < 3; i++) {
    SoTexture2Transform* transform = new SoTexture2Transform;
    transform->scaleFactor.setValue(0, 0.5f);
    render->insertTextureTransform(transform);
  }
  std::string text = write(root);
  EXPECT_EQ(count(text, "index 0.010000 "), 1) << text;
  EXPECT_EQ(count(text, " translucency "), 1);
  // Last layer first; the empty first layer writes nothing.
  std::string expected =
      "texture image marble.rgb map uv component bump smooth range 0.500000 0.000000\n"
      "tile 1 1\n"
      "scale 10000.000253 2.000000 1.000000 rotate 0 0 1 0.000000 translate -0.000000 0.000000 "
      "0.000000\n"
      "texture image Texture_0.rgb map uv component reflect smooth range 2.000000 0.000000\n"
      "scale 10000.000253 2.000000 1.000000 ";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_EQ(count(text, "texture image"), 2);
  // The link from a name with folders stays inside the work folder.
  char target[4096] = "";
  ssize_t n = readlink(work.file("marble.rgb").c_str(), target, sizeof target - 1);
  ASSERT_GT(n, 0);
  target[n] = 0;
  EXPECT_EQ(std::string(target), work.path() + "/../up/marble.rgb");
}

TEST(RenderWorkFolder, RemovesOnlyARealWorkFolderAndNotWhatItLinksTo) {
  tvtest::ScratchDir dir;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  YqlRender::startFolder();
  for (const char* refused : {"", ".", "/", "./", (const char*)here, YquScratch::folder()}) {
    EXPECT_EQ(YqlRender::removeWorkFolder(refused), 0) << refused;
  }
  EXPECT_TRUE(tvtest::fileExists(here));
  std::string work = dir.file("rayshade1");
  mkdir(work.c_str(), 0755);
  std::string kept = dir.write("kept.txt", "kept");
  ASSERT_EQ(symlink(kept.c_str(), (work + "/link").c_str()), 0);
  ASSERT_EQ(symlink(dir.path().c_str(), (work + "/folderLink").c_str()), 0);
  EXPECT_EQ(YqlRender::removeWorkFolder(work.c_str()), 1);
  EXPECT_FALSE(tvtest::fileExists(work));
  EXPECT_EQ(tvtest::readFile(kept), "kept");
}

}  // namespace
