// The Face Builder on a project of its own: converting and merging into
// Faces objects, detaching faces, material indices, and the reduction toward
// a triangle count with its undo step.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "MeshChecks.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsFaces.h"
#include "YqtBoxManip.h"
#include "YqtFacesManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqtUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// Drives the Face Builder tool through small meshes and checks what is left in the scene and on
// the undo list. The helpers build a mesh, add it to the project and select it, so that the
// following activate() edits it; from then on the tests change the tool's settings, or the
// selection in its manipulator, and read the result straight from the kit's point and index
// fields. Raw index lists serve where the order counts, surface() where only the triangles do. The
// manipulator exists after activation, so selections come after activate().
class FaceBuilder : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    if (HasFatalFailure()) return;
    faces = YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES);
  }
  void TearDown() override {
    // A test may end with the tool still open, so it is closed while the project it edits still
    // exists.
    if (faces->active) faces->deactivate(0);
    ProjectFixture::TearDown();
  }
  YqnTarvoKit* addFaces(const char* name, const std::vector<SbVec3f>& points, const std::vector<int32_t>& index) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    SoMFVec3f& p = pointsOf(kit);
    // setValues grows a field but never shrinks it, so the default entries of the new nodes are
    // cleared first; an index left empty is allowed.
    p.setNum(0);
    p.setValues(0, (int)points.size(), points.data());
    SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
    shape->coordIndex.setNum(0);
    if (!index.empty()) shape->coordIndex.setValues(0, (int)index.size(), index.data());
    kit->setPart("shape", shape);
    manager->addObj(kit, name, nullptr);
    manager->selectObj(kit);
    return kit;
  }
  YqnTarvoKit* cube(const char* name) {
    SoMFVec3f points;
    SoMFInt32 index;
    points.setNum(0);
    index.setNum(0);
    addCube(points, index, 0.5f);
    return addFaces(name, std::vector<SbVec3f>(points.getValues(0), points.getValues(0) + points.getNum()),
                    std::vector<int32_t>(index.getValues(0), index.getValues(0) + index.getNum()));
  }
  // A wavy n x n grid of points, two triangles per square.
  YqnTarvoKit* grid(const char* name, int n, int extra = 0) {
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++)
        points.push_back(SbVec3f(c, r, 0.3f * std::sin(c * 0.7f) * std::cos(r * 0.5f)));
    for (int r = 0; r + 1 < n; r++)
      for (int c = 0; c + 1 < n; c++) {
        // For n = 21, the square at r = 1, c = 2 has a = 23 and the corners 24, 45 and 44; both
        // triangles share the diagonal 23-45.
        int a = r * n + c;
        for (int32_t v : {a, a + 1, a + n + 1, -1, a, a + n + 1, a + n, -1}) index.push_back(v);
      }
    // Each extra triangle hangs on the edge between points 0 and n with one new point of its own,
    // so the count can be made odd: n = 21 with 201 extra gives 800 + 201 = 1001.
    for (int i = 0; i < extra; i++) {
      points.push_back(SbVec3f(-1.0f - i, 0, 0));
      for (int32_t v : {0, (int32_t)points.size() - 1, n, -1}) index.push_back(v);
    }
    return addFaces(name, points, index);
  }
  // A closed rippled torus, a cone whose apex has 40 faces and an open
  // sheet folded along a sharp ridge: smooth, boundary, crease and corner
  // vertices, convex and concave holes, small fans and large ones.
  YqnTarvoKit* partLike(const char* name) {
    // Three separate pieces in one index: 2 * 90 * 40 = 7200 triangles for the torus, 40 for the
    // cone and 2 * 59 * 59 = 6962 for the sheet, 14202 together. The recorded checksums rest on
    // this exact order of points and triangles, so a change here invalidates them.
    std::vector<SbVec3f> p;
    std::vector<int32_t> ix;
    auto triangle = [&](int a, int b, int c) { ix.insert(ix.end(), {a, b, c, -1}); };
    const int U = 90, V = 40;
    for (int i = 0; i < U; i++)
      for (int j = 0; j < V; j++) {
        double u = 2 * M_PI * i / U, v = 2 * M_PI * j / V;
        // Whole multiples of u and v make the ripple meet itself without a step where the torus
        // closes.
        double r = 0.35 * (1 + 0.15 * std::sin(5 * u) * std::sin(3 * v)), R = 1.0 + r * std::cos(v);
        p.push_back(SbVec3f(float(R * std::cos(u)), float(R * std::sin(u)), float(r * std::sin(v))));
      }
    // Wrapping both indices closes the tube: t(90, 0) is point 0 again, so no seam has doubled
    // points.
    auto t = [&](int i, int j) { return (i % U) * V + (j % V); };
    for (int i = 0; i < U; i++)
      for (int j = 0; j < V; j++) {
        triangle(t(i, j), t(i + 1, j), t(i + 1, j + 1));
        triangle(t(i, j), t(i + 1, j + 1), t(i, j + 1));
      }
    const int S = 40, apex = (int)p.size();
    p.push_back(SbVec3f(4, 0, 1));
    for (int s = 0; s < S; s++) {
      double a = 2 * M_PI * s / S;
      p.push_back(SbVec3f(float(4 + 0.5 * std::cos(a)), float(0.5 * std::sin(a)), 0));
    }
    // The modulo joins the last rim point, 3640, to the first, 3601; the base stays open, which
    // gives the cone a boundary.
    for (int s = 0; s < S; s++) triangle(apex, apex + 1 + s, apex + 1 + (s + 1) % S);
    const int N = 60, sheet = (int)p.size();
    for (int r = 0; r < N; r++)
      for (int c = 0; c < N; c++) {
        // Past column 30 the sheet climbs 0.08 for each 0.1 across, a slope of about 39 degrees
        // against the nearly flat half, which makes the ridge.
        float z = c > N / 2 ? (c - N / 2) * 0.08f : 0.02f * std::sin(r * 0.9f) * std::cos(c * 0.7f);
        p.push_back(SbVec3f(2.5f + c * 0.1f, 2 + r * 0.1f, z));
      }
    for (int r = 0; r + 1 < N; r++)
      for (int c = 0; c + 1 < N; c++) {
        int a = sheet + r * N + c;
        triangle(a, a + 1, a + N + 1);
        triangle(a, a + N + 1, a + N);
      }
    return addFaces(name, p, ix);
  }
  // FNV-1a over the object's points (their bits) and face list.
  static uint64_t checksum(SoSeparatorKit* kit) {
    // Two results match only when points and triangles also come in the same order, which is what
    // the reduction test wants; a last-bit change in one coordinate gives another sum.
    uint64_t h = 1469598103934665603ull;
    auto add = [&](const void* data, size_t size) {
      for (size_t i = 0; i < size; i++) h = (h ^ ((const unsigned char*)data)[i]) * 1099511628211ull;
    };
    add(pointsOf(kit).getValues(0), sizeof(SbVec3f) * pointsOf(kit).getNum());
    add(indexOf(kit).getValues(0), sizeof(int32_t) * indexOf(kit).getNum());
    return h;
  }
  static SoMFVec3f& pointsOf(SoSeparatorKit* kit) {
    return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  }
  static SoMFInt32& indexOf(SoSeparatorKit* kit) {
    return ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
  }
  static std::vector<int32_t> values(const SoMFInt32& f) {
    return std::vector<int32_t>(f.getValues(0), f.getValues(0) + f.getNum());
  }
  // The triangles, each turned to begin at its smallest corner, sorted:
  // the same surface whether packed into strips or not.
  static std::vector<std::vector<int32_t>> surface(SoSeparatorKit* kit) {
    std::vector<std::vector<int32_t>> out = triangles(indexOf(kit));
    // Turning keeps the winding: (5, 2, 9) becomes (2, 9, 5), while the flipped (5, 9, 2) becomes
    // (2, 5, 9) and stays different.
    for (auto& t : out) std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string undoLabel() {
    YqtUndoData* step = YqtUndo::getData(1, -1);
    return step && step->label ? step->label : "";
  }
  YqsFaces* faces = nullptr;
};

TEST_F(FaceBuilder, MergingConvertsAPrimitiveInPlaceAndKeepsAFacesObject) {
  YqnTarvoKit* box = cube("box");
  EXPECT_EQ(faces->merge(1, 1), box);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr) << "a Faces object needs no step";

  manager->deselectAll();
  YqnTarvoKit* prim = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  prim->setPart("shape", new SoCube);
  manager->addObj(prim, "prim", nullptr);
  manager->selectObj(prim);
  YqmError::addToDontRepeatList("Selected object is not of type \"Faces\".\nYou may lose Potter, Spline, 3D text, "
                                "Group\nand other information. Ok?",
                                0);
  ASSERT_EQ(faces->merge(1, 1), prim);
  EXPECT_EQ(YqnTarvoKit::getType(prim), YqnTarvoKit::FACES);
  EXPECT_FLOAT_EQ(((SoComplexity*)prim->getPart("complexity", TRUE))->value.getValue(), 0.5f);
  EXPECT_EQ(YqnFacesUtil::getNumFaces(indexOf(prim)), 12);
  EXPECT_EQ(undoLabel(), "Face Builder");
  YqtUndo::undo(1);
  SoSeparatorKit* back = manager->getObj("prim");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(back), YqnTarvoKit::PRIMITIVE);
}

TEST_F(FaceBuilder, MergingSeveralObjectsMakesOneFacesObjectThatUndoSplitsAgain) {
  YqnTarvoKit* a = cube("a");
  YqnTarvoKit* b = cube("b");
  // Moves corner 0 of b from z -0.5 to -0.6; otherwise the two cubes would coincide point for
  // point.
  pointsOf(b).set1Value(0, SbVec3f(-0.5f, -0.5f, -0.6f));
  manager->deselectAll();
  manager->selectObj(a);
  manager->selectObj(b);
  SoSeparatorKit* merged = faces->merge(0, 1);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(YqnFacesUtil::getNumFaces(indexOf(merged)), 24);
  EXPECT_EQ(manager->getObj("b"), nullptr);
  EXPECT_EQ(undoLabel(), "Face Builder");
  YqtUndo::undo(1);
  ASSERT_NE(manager->getObj("a"), nullptr);
  ASSERT_NE(manager->getObj("b"), nullptr);
  EXPECT_EQ(YqnFacesUtil::getNumFaces(indexOf(manager->getObj("b"))), 12);
}

TEST_F(FaceBuilder, ActivationEditsTheSelectionWithAManipulatorOrMakesANewObject) {
  YqnTarvoKit* box = cube("box");
  ASSERT_EQ(faces->activate(), 1);
  EXPECT_EQ(faces->object, box);
  EXPECT_EQ(faces->getMode(), YqsFaces::POLYGONS);
  ASSERT_NE(faces->getFacesManip(), nullptr);
  EXPECT_EQ(faces->getFacesManip()->getMode(), YqtFacesManip::SELECT);
  EXPECT_EQ(faces->getNumTriangles(nullptr), 12);
  faces->setMode(YqsFaces::IDLE);
  EXPECT_EQ(faces->getFacesManip(), nullptr);
  faces->deleteSelFaces();  // nothing to forward to
  faces->deactivate(0);

  manager->deselectAll();
  ASSERT_EQ(faces->activate(), 1);
  SoSeparatorKit* made = faces->object;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(made), YqnTarvoKit::FACES);
  EXPECT_EQ(std::string(faces->objectName), "Faces001");
  faces->deactivate(0);
  EXPECT_EQ(manager->getObj("Faces001"), nullptr) << "an empty new object is dropped";
}

TEST_F(FaceBuilder, DetachMovesTheSelectedFacesIntoANewObjectAndUndoPutsThemBack) {
  YqnTarvoKit* box = cube("box");
  ASSERT_EQ(faces->activate(), 1);
  const auto before = surface(box);
  YqmError::addToDontRepeatList("Please select one or more (but not all) faces to detach", 1);
  faces->detachSelFaces();  // none selected
  EXPECT_EQ(surface(box), before);
  for (int f = 0; f < 12; f++) faces->getFacesManip()->selectFace(f, 1);
  faces->detachSelFaces();  // all of them
  EXPECT_EQ(surface(box), before);
  EXPECT_EQ(manager->getObj("box_D"), nullptr);

  // With 0 the call replaces the selection, with 1 it adds to it: twelve selected faces shrink to
  // face 3 alone.
  faces->getFacesManip()->selectFace(3, 0);
  ASSERT_EQ(faces->getFacesManip()->getSelFaceStarts().getNum(), 1);
  faces->detachSelFaces();
  SoSeparatorKit* copy = manager->getObj("box_D");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(surface(copy).size(), 1u);
  EXPECT_EQ(pointsOf(copy).getNum(), 3) << "the copy keeps only its own points";
  EXPECT_EQ(surface(box).size(), 11u) << "the source lost the face";
  EXPECT_EQ(faces->object, copy) << "the operation goes on with the copy";
  EXPECT_EQ(undoLabel(), "Detach Faces");
  YqtUndo::undo(1);
  EXPECT_EQ(manager->getObj("box_D"), nullptr);
  EXPECT_EQ(surface(box), before);
}

TEST_F(FaceBuilder, AssigningAMaterialGivesASharedIndexANewNumberOnce) {
  YqnTarvoKit* box = cube("box");
  ASSERT_EQ(faces->activate(), 1);
  faces->setMaterialBinding(box, SoMaterialBinding::PER_FACE_INDEXED);
  SoMFInt32& materials = ((SoIndexedTriangleStripSet*)box->getPart("shape", TRUE))->materialIndex;
  EXPECT_EQ(materials.getNum(), 12);
  SoMaterial* material = new SoMaterial;
  // The material is in no scene, so this reference keeps it alive through the calls until the
  // unref at the end.
  material->ref();
  // Colours 0 to 2 are taken, which makes 3 the next new index.
  material->diffuseColor.setNum(3);
  faces->getFacesManip()->selectFace(2, 0);
  faces->getFacesManip()->selectFace(5, 1);
  EXPECT_EQ(faces->getMaterialFace(material, 1), 3) << "others use index 0 too: the next new index";
  EXPECT_EQ(materials[2], 3);
  EXPECT_EQ(materials[5], 3);
  EXPECT_EQ(materials[0], 0);
  // The selected faces 2 and 5 now differ, 1 and 3. The call still answers 3 and leaves face 2 at
  // 1.
  materials.set1Value(2, 1);
  EXPECT_EQ(faces->getMaterialFace(material, 1), 3) << "the known index is returned as it is";
  EXPECT_EQ(materials[2], 1);
  faces->setMaterialBinding(box, SoMaterialBinding::OVERALL);
  EXPECT_EQ(values(materials), (std::vector<int32_t>{-1}));
  EXPECT_EQ(faces->getCurrentMaterialIndex(), -1);

  // Per vertex: every index entry of a selected point takes the new index.
  faces->setMaterialBinding(box, SoMaterialBinding::PER_VERTEX_INDEXED);
  // The material list runs parallel to the coordinate index, separators included, so entry i of
  // one belongs to entry i of the other; the loop below relies on it.
  EXPECT_EQ(materials.getNum(), indexOf(box).getNum());
  SoMFInt32 corner;
  corner.set1Value(0, 7);
  faces->getFacesManip()->getBoxManip()->selectCoords(&corner, 0);
  // With 0 the call only reports the index in use; with 1 it gives the vertex a new one.
  EXPECT_EQ(faces->getMaterialVertex(material, 0), 0);
  EXPECT_EQ(faces->getMaterialVertex(material, 1), 3);
  // Point 7 sits in several triangles and every one of its entries must change, while the other
  // corners keep 0. Separators carry no corner and are left out.
  for (int i = 0; i < indexOf(box).getNum(); i++)
    if (indexOf(box)[i] >= 0) EXPECT_EQ(materials[i], indexOf(box)[i] == 7 ? 3 : 0) << i;
  material->unref();
}

TEST_F(FaceBuilder, ReductionNearsTheTargetAndOneUndoRestoresTheObject) {
  YqnTarvoKit* kit = grid("wave", 21);  // 800 triangles
  ASSERT_EQ(faces->activate(), 1);
  const std::vector<int32_t> index = values(indexOf(kit));
  const int points = pointsOf(kit).getNum();
  // The 1 makes the value a percentage: half of 800 is 400.
  EXPECT_EQ(faces->reduceSetThreshold(50, 1), 400);
  faces->reduceType = YqsFaces::REDUCE_ALL;
  ASSERT_EQ(faces->reduceStart(), 1);
  int reached = faces->getNumTriangles(nullptr);
  EXPECT_LT(reached, 800);
  EXPECT_NEAR(reached, 400, 400 * 0.05) << "near the target";
  EXPECT_LT(pointsOf(kit).getNum(), points) << "unused points are purged";
  // An index kept from before the purge would point past the shortened list; the -1 separators
  // pass by themselves.
  for (int i = 0; i < indexOf(kit).getNum(); i++) ASSERT_LT(indexOf(kit)[i], pointsOf(kit).getNum());
  EXPECT_EQ(undoLabel(), "Reduce Faces");
  YqtUndo::undo(1);
  EXPECT_EQ(values(indexOf(kit)), index);
  EXPECT_EQ(pointsOf(kit).getNum(), points);
}

// The reduction's result depends on the order of its removals and on every
// measure on the way: the faces of a part-like object, reduced in each way,
// are the ones recorded when the reduction was last changed on purpose.
TEST_F(FaceBuilder, ReducingAPartGivesTheKnownFaces) {
  // The target is a count of triangles here, and selected says whether points are chosen first;
  // for REDUCE_DELETE the selection decides, not the target.
  struct Case {
    int type, preserve, target;
    bool selected;
    uint64_t expected;
  } cases[] = {
      {YqsFaces::REDUCE_ALL, 1, 1100, false, 0x4571c31b0ee37f9cull},
      {YqsFaces::REDUCE_ALL, 0, 1100, false, 0x3e035523e1c5f629ull},
      {YqsFaces::REDUCE_ALL, 1, 300, false, 0x63c57506a29012f5ull},
      {YqsFaces::REDUCE_UNSELECTED, 1, 2500, true, 0xa48fed8e02661680ull},
      {YqsFaces::REDUCE_SELECTED, 0, 6000, true, 0xb3ac86a879409cbfull},
      {YqsFaces::REDUCE_DELETE, 1, 0, true, 0x120b26db96850ab4ull},
  };
  for (const Case& c : cases) {
    manager->deselectAll();
    YqnTarvoKit* kit = partLike("part");
    ASSERT_EQ(faces->activate(), 1);
    ASSERT_EQ(faces->getNumTriangles(nullptr), 14202);
    if (c.selected) {
      SoMFInt32 chosen;
      // Every third point beyond x = 1.2: scattered over the cone, the sheet and one outer side of
      // the torus, so selected and unselected points lie side by side.
      for (int v = 0; v < pointsOf(kit).getNum(); v += 3)
        if (pointsOf(kit)[v][0] > 1.2f) chosen.set1Value(chosen.getNum(), v);
      faces->getFacesManip()->getBoxManip()->selectCoords(&chosen, 0);
    }
    faces->reduceType = c.type;
    faces->preserveEdges = c.preserve;
    faces->reduceSetThreshold(c.target, 0);
    ASSERT_EQ(faces->reduceStart(), 1);
    EXPECT_EQ(checksum(kit), c.expected) << c.type << " " << c.preserve << " " << c.target;
    faces->deactivate(0);
  }
}

TEST_F(FaceBuilder, TargetsFollowPercentOrCountAndComplexityOneChangesNothing) {
  YqnTarvoKit* kit = grid("odd", 21, 201);  // 1001 triangles
  ASSERT_EQ(faces->activate(), 1);
  EXPECT_EQ(faces->getNumTriangles(nullptr), 1001);
  // Half of 1001 is 500.5, which rounds up to 501.
  EXPECT_EQ(faces->reduceSetThreshold(50, 1), 501);
  EXPECT_EQ(faces->reduceSetThreshold(77, 0), 77);
  // Complexity 1 means no reduction: the call returns 0 and the 77 set just before is not applied.
  EXPECT_EQ(faces->changeComplexity(kit, 1.0f), 0);
  EXPECT_EQ(faces->getNumTriangles(nullptr), 1001);
  faces->deactivate(0);

  // The complexity tool reduces a Faces object the Face Builder is not editing.
  YqnTarvoKit* other = grid("other", 11);  // 200 triangles
  ASSERT_EQ(faces->changeComplexity(other, 0.5f), 1);
  // Complexity acts as the share to keep: 0.5 * 200 = 100.
  EXPECT_EQ(faces->getReduceTarget(), 100);
  EXPECT_LT(YqnUtil::getNumTriangles(other), 200);
  EXPECT_EQ(faces->object, nullptr);
  EXPECT_EQ(undoLabel(), "Reduce Faces");
  YqtUndo::undo(1);
  EXPECT_EQ(YqnUtil::getNumTriangles(other), 200);
}

TEST_F(FaceBuilder, DeletingTheSelectedRegionNeedsASelection) {
  YqnTarvoKit* kit = grid("wave", 11);
  ASSERT_EQ(faces->activate(), 1);
  faces->reduceType = YqsFaces::REDUCE_DELETE;
  EXPECT_EQ(faces->reduceStart(), 0) << "nothing selected";
  EXPECT_EQ(faces->getNumTriangles(nullptr), 200);

  // Deleting takes the whole selected region, whatever the target.
  SoMFInt32 middle;
  // A 3 x 3 block of points at rows and columns 4 to 6 of the 11-wide grid: row 4, column 4 is 4 *
  // 11 + 4 = 48. Thirty triangles touch it.
  for (int32_t v : {48, 49, 50, 59, 60, 61, 70, 71, 72}) middle.set1Value(middle.getNum(), v);
  std::vector<SbVec3f> gone;
  // Positions are saved before the reduction, since purging renumbers the points and the indices
  // in middle would then mean others.
  for (int i = 0; i < middle.getNum(); i++) gone.push_back(pointsOf(kit)[middle[i]]);
  faces->getFacesManip()->getBoxManip()->selectCoords(&middle, 0);
  faces->reduceSetThreshold(199, 0);
  ASSERT_EQ(faces->reduceStart(), 1);
  // A run that stopped near its target of 199 would fail this bound.
  EXPECT_LT(faces->getNumTriangles(nullptr), 190);
  for (int i = 0; i < indexOf(kit).getNum(); i++)
    if (indexOf(kit)[i] >= 0)
      for (const SbVec3f& p : gone) EXPECT_NE(pointsOf(kit)[indexOf(kit)[i]], p) << "a deleted point stays";
  YqtUndo::undo(1);
  ASSERT_EQ(faces->getNumTriangles(nullptr), 200);
  faces->getFacesManip()->deselectFaces(1);

  // Preserving a selected corner: its faces keep their triangles.
  SoMFInt32 corner;
  // Rows and columns 0 to 2. Point 12 is row 1, column 1, and its six neighbours 0, 1, 11, 13, 23
  // and 24 are all in the block, so its triangles lie wholly inside the selection.
  for (int32_t v : {0, 1, 2, 11, 12, 13, 22, 23, 24}) corner.set1Value(corner.getNum(), v);
  faces->getFacesManip()->getBoxManip()->selectCoords(&corner, 0);
  faces->reduceType = YqsFaces::REDUCE_UNSELECTED;
  faces->reduceSetThreshold(60, 0);
  ASSERT_EQ(faces->reduceStart(), 1);
  EXPECT_LT(faces->getNumTriangles(nullptr), 200);
  // The corner's inner point 12 still has its six triangles.
  int around = 0;
  const SoMFInt32& index = indexOf(kit);
  // Points may have been renumbered, so point 12 is found by its place: x and y must be 1, and the
  // height is compared with itself and so ignored. An entry counts as one triangle, which fits a
  // list without strips.
  for (int i = 0; i < index.getNum(); i++)
    if (index[i] >= 0 && pointsOf(kit)[index[i]].equals(SbVec3f(1, 1, pointsOf(kit)[index[i]][2]), 1e-6f)) around++;
  EXPECT_EQ(around, 6);
}

}  // namespace
