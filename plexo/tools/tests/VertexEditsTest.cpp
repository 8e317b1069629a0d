// Vertex files, the vertex clipboard's cut and the vertex editing
// commands, without a display.
#include <cmath>
#include <cstring>

#include "StoreTest.h"
#include "shell/standins/StandIns.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "tools/ClosePairs.h"
#include "tools/VertexClipboard.h"
#include "tools/VertexEdits.h"
#include "tools/VertexFile.h"

namespace {

class VertexEdits : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    FirstLod();
  }
  void TearDown() override { FreeVertexPaste(); }
  static void Select(std::initializer_list<Vertex *> vertices) {
    for (Vertex *v : vertices) v->Selected = 1;
    *VertexSelectionChanged() = 1;
    CleanUpObject();
  }
  // Every bead's vertex is one of the object's.
  static bool BeadsOnLiveVertices() {
    for (Polygon *p = *FirstPolygon(); p; p = p->Next)
      for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
        bool found = false;
        for (Vertex *v = *FirstVertex(); v && !found; v = v->Next) found = v == b->Vertex;
        if (!found) return false;
      }
    return true;
  }
};

TEST_F(VertexEdits, VertexFileLinesReadAsTwoOrThreeNumbers) {
  struct Case {
    const char *line;
    int threeD;
    int read;
    double x, y, z;
  } cases[] = {
      {"1.5,2,3", 1, 1, 1.5, 2, 3},   {"1 2 3", 0, 1, 1, 2, 0},  {"1 2", 1, 0, 0, 0, 0},
      {"  -4 ,5 ", 0, 1, -4, 5, 0},   {"nan 1 2", 1, 0, 0, 0, 0}, {"1 inf 2", 1, 0, 0, 0, 0},
      {"1 2 1e50", 1, 0, 0, 0, 0},    {"x 1 2", 0, 0, 0, 0, 0},  {"", 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    char line[64];
    strcpy(line, c.line);
    double v[3] = {9, 9, 9};
    ASSERT_EQ(ParseVertexLine(line, c.threeD, v), c.read) << c.line;
    if (!c.read) continue;
    EXPECT_DOUBLE_EQ(v[0], c.x) << c.line;
    EXPECT_DOUBLE_EQ(v[1], c.y) << c.line;
    EXPECT_DOUBLE_EQ(v[2], c.z) << c.line;
  }
  char text[] = "1 2 3\nbad\n4,5,6\n7 8\nnan nan nan\n0.25 0.5 0.75\n";
  FILE *f = fmemopen(text, strlen(text), "r");
  EXPECT_EQ(ReadVertexFile(f, 1), 3);
  fclose(f);
  EXPECT_EQ(CountVertices(), 3);
}

TEST_F(VertexEdits, CuttingAVertexDeletesItsPolygonsAndRehangsSurvivors) {
  Polygon *top = MakePolygon({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
  Polygon *middle = MakePolygon({{1, 1, 0}, {7, 1, 0}, {7, 7, 0}, {1, 7, 0}}, top);
  Polygon *inner = MakePolygon({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}, middle);
  Polygon *other = MakePolygonOf({middle->FirstBead->Vertex, AddVertex(20, 0, 0), AddVertex(20, 20, 0)});
  Select({middle->FirstBead->Vertex});
  CutVertices();
  // The middle and the other polygon used the vertex; the inner one moves
  // up to the top polygon.
  EXPECT_EQ(CountPolygons(), 2);
  EXPECT_EQ(inner->Parent, top);
  EXPECT_EQ(CountVertices(), 4 + 3 + 3 + 2);
  ASSERT_NE(VertexPaste, nullptr);
  EXPECT_EQ(VertexPaste->Next, nullptr);
  EXPECT_DOUBLE_EQ(VertexPaste->SavedCoordinate[0], 1);
  EXPECT_TRUE(BeadsOnLiveVertices());
  (void)other;
}

TEST_F(VertexEdits, JoinGivesTheCentroidAndTwoCommandsInOnePassStayConsistent) {
  Vertex *a = AddVertex(0, 0, 0), *b = AddVertex(3, 0, 0), *c = AddVertex(0, 3, 3);
  MakePolygonOf({a, b, AddVertex(1, 1, 0)});
  MakePolygonOf({c, AddVertex(5, 5, 0), AddVertex(6, 5, 0)});
  Select({a});
  JoinVertices();  // one vertex: nothing
  EXPECT_EQ(CountVertices(), 6);
  EXPECT_EQ((*CurrentObject())->UndoCopy, nullptr);
  Select({a, b, c});
  JoinVertices();
  ASSERT_EQ(CountVertices(), 4);
  Vertex *kept = FirstSelectedVertex();
  EXPECT_DOUBLE_EQ(kept->Coordinate[0], 1);
  EXPECT_DOUBLE_EQ(kept->Coordinate[1], 1);
  EXPECT_DOUBLE_EQ(kept->Coordinate[2], 1);
  // No redraw between: the cut reads the chains as they stand now, not
  // through the joined vertices that are gone.
  CutVertices();
  EXPECT_EQ(CountPolygons(), 0);
  EXPECT_EQ(VertexPaste->Next, nullptr);
  EXPECT_TRUE(BeadsOnLiveVertices());
}

TEST_F(VertexEdits, AMoveLeavesOtherLevelsOfDetailAndCancelKeepsTheSplit) {
  Polygon *here = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Vertex *shared = here->FirstBead->Vertex;
  SubObject *mine = *SelectedSubObject();
  // A second sub-object in a second level of detail uses the same vertex.
  SubObject *elsewhere = AddSubObject("Far");
  Polygon *there = MakePolygonOf({shared, AddVertex(0, 0, 5), AddVertex(1, 0, 5)});
  *SelectedSubObject() = mine;
  Lod *near = *SelectedLod();
  Lod *far = AddLod("Far");
  *SelectedLod() = far;
  AddLodBead(elsewhere);
  *SelectedLod() = near;
  Select({shared});
  ASSERT_EQ(StartVertexMove(), 1);
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1};
  ApplyVertexMove(m, 0);
  EXPECT_DOUBLE_EQ(here->FirstBead->Vertex->Coordinate[2], 2);
  EXPECT_DOUBLE_EQ(there->FirstBead->Vertex->Coordinate[2], 0);
  CancelVertexMove();
  EXPECT_DOUBLE_EQ(shared->Coordinate[2], 0);
  EXPECT_NE(there->FirstBead->Vertex, shared);  // the split stays

  // Done: one undo step back to the positions before the move.
  ASSERT_EQ(StartVertexMove(), 1);
  ApplyVertexMove(m, 0);
  FinishVertexMove();
  EXPECT_DOUBLE_EQ(shared->Coordinate[2], 2);
  Undo();
  CleanUpObject();
  double highest = -1;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    if (p->SubObject && p->SubObject->Name && strcmp(p->SubObject->Name, "Far") != 0)
      for (PolygonBead *b = p->FirstBead; b; b = b->Next) highest = std::fmax(highest, b->Vertex->Coordinate[2]);
  EXPECT_DOUBLE_EQ(highest, 0);
}

TEST_F(VertexEdits, AmalgamationMergesOnlyPairsCloserThanTheTolerance) {
  // The box's corners set the radius, and so the tolerance.
  AddVertex(10, 10, 10);
  AddVertex(-10, -10, -10);
  CleanUpObject();
  double t = *ObjectRadius() * 0.001;
  Vertex *a = AddVertex(0, 0, 0), *b = AddVertex(t * 0.5, 0, 0);
  Vertex *c = AddVertex(0, -7, 0), *d = AddVertex(t, -7, 0);  // exactly that far: kept apart
  Vertex *e = AddVertex(0, 5, 0), *f = AddVertex(0, 5, t * 0.9), *g = AddVertex(0, 5 + t * 0.1, 0);
  CleanUpObject();
  ASSERT_DOUBLE_EQ(*ObjectRadius() * 0.001, t);
  Amalgamation am;
  ASSERT_EQ(StartAmalgamation(&am), 1);
  MarkAmalgamation(&am);
  EXPECT_TRUE(a->Selected && b->Selected);
  EXPECT_FALSE(c->Selected || d->Selected);
  EXPECT_TRUE(e->Selected && f->Selected && g->Selected);
  // The user deselects g: it stays, but counts in its group's mean.
  g->Selected = 0;
  DoAmalgamation(&am);
  EXPECT_EQ(CountVertices(), 9 - 2);
  EXPECT_TRUE(BeadsOnLiveVertices());
  FreeAmalgamation(&am);
}

TEST_F(VertexEdits, DeletingUnusedVerticesTakesAnUndoCopyOnlyWhenOneGoes) {
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  DeleteUnusedVertices();
  EXPECT_EQ((*CurrentObject())->UndoCopy, nullptr);
  AddVertex(4, 4, 4);
  DeleteUnusedVertices();  // no redraw since: the use counts are made fresh
  EXPECT_EQ(CountVertices(), 3);
  EXPECT_NE((*CurrentObject())->UndoCopy, nullptr);
}

TEST(ClosePairs, TheCellsFindWhatEveryPairCompared) {
  // Clustered points, a flat sheet that shares one x, points on cell
  // borders, huge and not finite ones.
  srand48(52);
  for (int shape = 0; shape < 3; shape++) {
    std::vector<double> xyz;
    for (int i = 0; i < 1500; i++) {
      double x = shape == 1 ? 0 : std::floor(drand48() * 40) * 0.25;
      xyz.insert(xyz.end(), {x, std::floor(drand48() * 40) * 0.25 + drand48() * 0.3, drand48() * (shape == 2 ? 1e-3 : 2)});
    }
    xyz.insert(xyz.end(), {1e300, 0, 0, 1e300, 0, 0, NAN, 0, 0, 0.5, 0.5, 0.5});
    const double t = 0.25;
    std::vector<std::pair<int, int>> brute;
    size_t n = xyz.size() / 3;
    for (size_t i = 0; i < n; i++)
      for (size_t j = i + 1; j < n; j++) {
        double d2 = 0;
        for (int k = 0; k < 3; k++) d2 += (xyz[i * 3 + k] - xyz[j * 3 + k]) * (xyz[i * 3 + k] - xyz[j * 3 + k]);
        if (d2 < t * t) brute.push_back({int(i), int(j)});
      }
    EXPECT_EQ(FindClosePairs(xyz, t), brute) << shape;
  }
  EXPECT_TRUE(FindClosePairs({0, 0, 0, 0, 0, 0}, 0).empty());
}

}  // namespace
