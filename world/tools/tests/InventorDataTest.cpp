// Models of Inventor's sample data, written as VRML 1.0 by the test (each
// shape's triangles as a face set under its modelling matrix), convert with
// as many triangles as Inventor generates for the scene.
#include <Inventor/SbLinear.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ProgramsSupport.h"

using namespace worldtools_test;

namespace {

// User data of the three callbacks and the result of write_as_vrml. The vrml text and both
// triangle counts grow over the whole scene, while points, indices and shape_corners belong to the
// shape being traversed and start again with the next one.
struct Scene_Text {
  // The Separator opened here stays open while shapes are appended; write_as_vrml adds its closing
  // brace after the traversal.
  std::string vrml = "#VRML V1.0 ascii\nSeparator {\n";
  std::string points, indices;
  int shape_corners = 0;
  int triangles = 0;
  int degenerate = 0;  // triangles without area
};

std::string number(float v) {
  char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

SoCallbackAction::Response begin_shape(void* data, SoCallbackAction*, const SoNode*) {
  Scene_Text* s = static_cast<Scene_Text*>(data);
  s->points.clear();
  s->indices.clear();
  s->shape_corners = 0;
  return SoCallbackAction::CONTINUE;
}

// Corners are not shared: each triangle writes three new points, so the index list runs 0, 1, 2,
// -1, 3, 4, 5, -1 and so on.
void add_triangle(void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
                  const SoPrimitiveVertex* c) {
  Scene_Text* s = static_cast<Scene_Text*>(data);
  for (const SoPrimitiveVertex* v : {a, b, c}) {
    const SbVec3f& p = v->getPoint();
    s->points += number(p[0]) + " " + number(p[1]) + " " + number(p[2]) + ",\n";
    s->indices += std::to_string(s->shape_corners++) + ", ";
  }
  s->indices += "-1,\n";
  ++s->triangles;
  // The cross product of two edges is as long as twice the triangle's area, so an exact zero means
  // the corners coincide or lie on one line.
  SbVec3f normal = (b->getPoint() - a->getPoint()).cross(c->getPoint() - a->getPoint());
  if (normal.length() == 0.0f) ++s->degenerate;
}

SoCallbackAction::Response end_shape(void* data, SoCallbackAction* action, const SoNode*) {
  Scene_Text* s = static_cast<Scene_Text*>(data);
  // A shape that generated no triangles adds no face set.
  if (s->shape_corners == 0) return SoCallbackAction::CONTINUE;
  // The callback's points are in the shape's own space, so its matrix goes along. MatrixTransform
  // reads its numbers row by row, the order of these loops.
  const SbMatrix& m = action->getModelMatrix();
  s->vrml += "Separator {\nMatrixTransform { matrix ";
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s->vrml += number(m[i][j]) + " ";
  s->vrml += "}\nCoordinate3 { point [\n" + s->points + "] }\nIndexedFaceSet { coordIndex [\n" + s->indices + "] }\n}\n";
  return SoCallbackAction::CONTINUE;
}

bool write_as_vrml(const std::string& path, Scene_Text* text) {
  SoInput in;
  if (!in.openFile(path.c_str())) return false;
  SoSeparator* root = SoDB::readAll(&in);
  if (root == nullptr) return false;
  // Nodes from readAll start with a reference count of zero. Without this reference, applying the
  // action would delete the scene when it lets go of the root.
  root->ref();
  SoCallbackAction action;
  action.addPreCallback(SoShape::getClassTypeId(), begin_shape, text);
  action.addTriangleCallback(SoShape::getClassTypeId(), add_triangle, text);
  action.addPostCallback(SoShape::getClassTypeId(), end_shape, text);
  action.apply(root);
  root->unref();
  text->vrml += "}\n";
  return true;
}

TEST(FromVrmlInventorData, TrianglesMatchTheInventorScene) {
  SoDB::init();
  const char* models[] = {"food/apple.iv", "machines/compressor.iv", "robots/robotcop.iv", "chess/king.iv",
                          "CyberHeads/josie.iv", "buildings/temple.iv", "simple/tet.iv"};
  for (const char* model : models) {
    Scene_Text text;
    ASSERT_TRUE(write_as_vrml(std::string("/usr/share/inventor/data/models/") + model, &text)) << model;
    // Without a triangle in the scene, the count comparisons below would hold for an empty
    // conversion too.
    ASSERT_GT(text.triangles, 0) << model;
    tvtest::ProgramResult r = run_in("/tmp", "kaz_fromvrml", {"model"}, text.vrml);
    EXPECT_EQ(r.status, 0) << model << ": " << r.err;
    EXPECT_EQ(occurrences(r.out, "\ttriangle   p  "), text.triangles) << model;
    // As many lists must be defined as nodes refer to.
    EXPECT_EQ(occurrences(r.out, "Trianglelist model_trilist_"), occurrences(r.out, "\t    geometry model_trilist_"))
        << model;

    // The filter tool loads the VRML file through the converter; it drops
    // triangles without area.
    tvtest::ScratchDir dir;
    dir.write("model.wrl", text.vrml);
    std::string world = load_with_filter(dir.path(), "model.wrl");
    EXPECT_EQ(summary_count(world, "LOD 0 triangles"), text.triangles - text.degenerate) << model;
  }
}

}  // namespace
