// Long runs of polygons read on several threads make the store, and meet
// the errors, that reading them on one thread does; so do the vertices of a
// list taken side by side or over spare records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "StoreTest.h"
#include "store/FileFormat.h"
#include "store/MaterialLists.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/ReadPolygons.h"
#include "store/RecordLife.h"
#include "tvtest/ScratchDir.h"

namespace {

class Bytes {
 public:
  Bytes &Tag(int tag) { return Byte(tag); }
  Bytes &Byte(int value) {
    text.push_back(static_cast<char>(value));
    return *this;
  }
  Bytes &Word(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<int>(value >> shift & 0xff));
    return *this;
  }
  Bytes &Float(float value) {
    uint32_t word;
    memcpy(&word, &value, 4);
    return Word(word);
  }
  Bytes &Line(const std::string &line) {
    text += line + "\n";
    return *this;
  }
  std::string text;
};

// A model of three sub-objects, the first two with long runs of polygons of
// every kind the reader knows: corners from the list and of their own,
// texture coordinates, normals, child polygons, textures, light groups,
// flags, several materials and items of a later version.
std::string ModelWithLongRuns() {
  std::mt19937 random(7);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  Bytes b;
  b.Line("Compatibility: 3.05").Byte(BinaryFile).Tag(FMaterials);
  for (int m = 0; m < 3; m++) b.Tag(FMat).Word(m).Tag(FMName).Line("M" + std::to_string(m)).Tag(BlockEnd);
  b.Tag(BlockEnd);
  b.Tag(FObject).Line("Runs").Tag(FObjectId).Word(7);
  const int listed = 3000;
  b.Tag(FVList).Word(listed);
  for (int v = 0; v < listed; v++) b.Float(random() % 40).Float(random() % 40).Float(random() % 3);
  std::function<void(int)> polygon = [&](int depth) {
    b.Tag(FPolygon).Tag(FPMaterial).Byte(0).Byte(static_cast<int>(random() % 3));
    b.Tag(FPLighting).Byte(static_cast<int>(random() % 3));
    if (chance(50)) b.Tag(FPNormal).Float(0).Float(1).Float(0);
    if (chance(5)) b.Tag(FPTexture).Word(1).Tag(FPTextureMat).Byte(0).Byte(2);
    if (chance(5)) b.Tag(FPLightGroup).Word(3);
    if (chance(5)) b.Tag(FPFlags).Byte(1);
    if (chance(1)) b.Tag(FNextOne).Byte(2).Byte('x').Byte('y');
    for (int c = 3 + static_cast<int>(random() % 3); c > 0; c--) {
      b.Tag(FVertex);
      if (chance(10))
        b.Tag(FVCoord).Float(random() % 5).Float(random() % 5).Float(0);
      else
        b.Tag(FVIndex).Word(random() % listed);
      if (chance(30)) b.Tag(FVTexture).Float(0.25f).Float(0.5f);
      if (chance(50)) b.Tag(FVNormal).Float(0).Float(0).Float(1);
      if (chance(1)) b.Tag(FNextOne).Byte(0).Word(1).Byte('z');
      b.Tag(BlockEnd);
    }
    if (depth < 2 && chance(3)) polygon(depth + 1);
    b.Tag(BlockEnd);
  };
  for (int sub = 0, polygons = 60000; sub < 3; sub++, polygons /= 4) {
    b.Tag(FSubObject).Line("S" + std::to_string(sub)).Tag(FSubObjectId).Word(sub);
    for (int p = 0; p < polygons; p++) polygon(0);
    b.Tag(BlockEnd);
  }
  b.Tag(BlockEnd).Tag(BlockEnd);
  return b.text;
}

// The read's outcome and every list of the store, records named by their
// places in the lists.
std::string Outcome(int ok) {
  std::string out = std::to_string(ok) + " " + std::to_string(PlexoErrorType) + " " + std::to_string(InformationLost);
  for (Object *object = *FirstObject(); object; object = object->Next) {
    std::map<const void *, int> place;
    int n = 0;
    for (Vertex *v = object->FirstVertex; v; v = v->Next) place[v] = n++;
    for (Material *m = *FirstMaterial(); m; m = m->Next) place[m] = n++;
    for (SubObject *s = object->FirstSubObject; s; s = s->Next) place[s] = n++;
    for (Polygon *p = object->FirstPolygon; p; p = p->Next) place[p] = n++;
    auto at = [&](const void *record) { return record ? std::to_string(place.at(record)) : std::string("-"); };
    for (Vertex *v = object->FirstVertex; v; v = v->Next)
      out += " v" + std::to_string(v->Coordinate[0]) + "," + std::to_string(v->Coordinate[1]) + at(v->Prev);
    for (Material *m = *FirstMaterial(); m; m = m->Next) out += " m" + std::to_string(m->Used);
    for (SubObject *s = object->FirstSubObject; s; s = s->Next) {
      out += " s" + at(s->FirstPolygon);
      for (Polygon *p = s->FirstPolygon; p; p = p->NextInOwner) out += "," + at(p) + at(p->PrevInOwner);
    }
    for (Polygon *p = object->FirstPolygon; p; p = p->Next) {
      out += " p" + at(p->Prev) + at(p->Parent) + at(p->FirstChild) + at(p->NextInOwner) + at(p->SubObject) +
             at(p->NormalMaterial) + at(p->TextureMaterial) + std::to_string(p->Lighting) + std::to_string(p->Flags) +
             std::to_string(p->LightGroup) + std::to_string(p->Normal[1]);
      for (PolygonBead *bead = p->FirstBead; bead; bead = bead->Next)
        out += ":" + at(bead->Vertex) + (bead->Owner == p ? "" : "!") + std::to_string(bead->TextureCoord[1]) +
               std::to_string(bead->Normal[2]);
    }
    out += " c" + std::to_string(object->ConnectionsOK) + std::to_string(object->NormalsOK);
  }
  return out;
}

class PolygonRuns : public StoreTest {
 protected:
  void TearDown() override { PolygonRunThreads = threads; }

  // The outcome of reading `bytes` on `count` threads.
  std::string ReadOn(int count, const std::string &bytes) {
    PolygonRunThreads = count;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int ok = ReadPlexo(scratch.write("in.plexo", bytes).c_str());
    std::string outcome = Outcome(ok);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return outcome;
  }

  const int threads = PolygonRunThreads;
  tvtest::ScratchDir scratch;
};

TEST_F(PolygonRuns, ThreadsReadWhatOneThreadReads) {
  const std::string model = ModelWithLongRuns();
  ASSERT_GT(model.size(), size_t{6} << 20);  // the first run long enough for threads, the others not
  std::string alone = ReadOn(1, model);
  ASSERT_EQ(alone.substr(0, 6), "1 0 1 ");
  EXPECT_EQ(ReadOn(4, model), alone);
  EXPECT_EQ(ReadOn(3, model), alone);
}

// Damage anywhere in a run: the parts read beside each other report the
// error, and leave the store, as the single thread does.
TEST_F(PolygonRuns, DamagedRunsFailAsOnOneThread) {
  const std::string model = ModelWithLongRuns();
  std::mt19937 random(11);
  for (int trial = 0; trial < 6; trial++) {
    std::string damaged = model;
    size_t at = 100000 + random() % (model.size() - 100000);
    if (trial % 3 == 0)
      damaged.resize(at);
    else
      for (int i = 0; i < trial % 3 * 3; i++) damaged[100000 + random() % (model.size() - 100000)] = "\0\36\24\33\177\5"[random() % 6];
    SCOPED_TRACE("trial " + std::to_string(trial) + " at " + std::to_string(at));
    EXPECT_EQ(ReadOn(4, damaged), ReadOn(1, damaged));
  }
}

// With no spare vertex left a list's vertices are taken side by side and a
// corner finds its vertex from the index; over the spare records of a freed
// store they are taken one by one and found through a table.
TEST_F(PolygonRuns, ListVerticesFreshOrOverSparesReadTheSame) {
  const std::string model = ModelWithLongRuns();
  std::string first;
  for (int count : {1, 4}) {
    SCOPED_TRACE(count);
    Quitting = 1;
    ResetStorage();
    Quitting = 0;
    InitialiseStorage();
    ASSERT_EQ(SpareVertices, nullptr);
    std::string fresh = ReadOn(count, model);
    ResetStorage();
    ASSERT_NE(SpareVertices, nullptr);
    EXPECT_EQ(ReadOn(count, model), fresh);
    if (first.empty()) first = fresh;
    EXPECT_EQ(fresh, first);
  }
}

}  // namespace
