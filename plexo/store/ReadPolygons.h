// The records that polygon items of a model file make: filled the same way
// on the model reader's own thread and, for a long run of a sub-object's
// polygons, on several threads at once, each part into records and lists of
// its own that join the store's in file order when the run ends.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "store/Records.h"
#include "store/RecordLife.h"
#include "store/format/ModelBuilder.h"
#include "toolkit/TrackedTable.h"

// A polygon read with a texture id, and the id.
struct PendingTexture {
  Polygon *polygon;
  int id;
};

// What the corners read so far give the duplicate-vertex merge to do.
struct CornerSurvey {
  bool looseCorners = false;    // corners with their own vertex
  bool repeatedCorner = false;  // a ring with one vertex on neighbouring corners
};

// The callbacks that fill polygons and their corners; where the records come
// from is the subclass's.
template <typename Builder>
class PolygonFields : public Builder {
 public:
  bool PolygonMaterial(void *polygon, int index, bool forTexture) override {
    Material *material = UseMaterial(index);
    if (!material) return false;
    if (forTexture)
      static_cast<Polygon *>(polygon)->TextureMaterial = material;
    else
      static_cast<Polygon *>(polygon)->NormalMaterial = material;
    return true;
  }
  void PolygonLighting(void *polygon, int lighting) override {
    static_cast<Polygon *>(polygon)->Lighting = static_cast<unsigned char>(lighting);
  }
  void PolygonNormal(void *polygon, const float *normal) override {
    memcpy(static_cast<Polygon *>(polygon)->Normal, normal, 3 * sizeof(float));
  }
  void PolygonTexture(void *polygon, int32_t id) override {
    if (!PendTexture(PendingTexture{static_cast<Polygon *>(polygon), id})) this->in->Fail(modelformat::BadPolygon);
  }
  void PolygonLightGroup(void *polygon, int32_t group) override { static_cast<Polygon *>(polygon)->LightGroup = group; }
  void PolygonFlags(void *polygon, int flags) override {
    static_cast<Polygon *>(polygon)->Flags = static_cast<unsigned char>(flags);
  }
  void *CornerAt(void *polygon, void *last, const float *xyz) override {
    corners_.looseCorners = true;
    return AppendCorner(static_cast<Polygon *>(polygon), last, NewLooseVertex(xyz));
  }
  void *CornerOfList(void *polygon, void *last, int index, const modelformat::VertexList &) override {
    return AppendCorner(static_cast<Polygon *>(polygon), last, ListVertex(index));
  }
  // A ring that closes on the vertex it starts with repeats a corner.
  void PolygonEnds(void *polygon) override {
    PolygonBead *first = static_cast<Polygon *>(polygon)->FirstBead;
    if (!first || !first->Next) return;
    PolygonBead *last = first->Next;
    while (last->Next) last = last->Next;
    if (last->Vertex == first->Vertex) corners_.repeatedCorner = true;
  }
  void CornerTexture(void *corner, const float *uv) override {
    memcpy(static_cast<PolygonBead *>(corner)->TextureCoord, uv, 2 * sizeof(float));
  }
  void CornerNormal(void *corner, const float *normal) override {
    memcpy(static_cast<PolygonBead *>(corner)->Normal, normal, 3 * sizeof(float));
  }

 protected:
  // The file's material of that number, now used; null when there is none.
  virtual Material *UseMaterial(int index) = 0;
  // False when the memory for it cannot be had.
  virtual bool PendTexture(const PendingTexture &pending) = 0;
  virtual Vertex *NewLooseVertex(const float *xyz) = 0;
  virtual Vertex *ListVertex(int index) = 0;
  virtual PolygonBead *NewBead() = 0;

  CornerSurvey corners_;

 private:
  // `last` is the polygon's last corner so far (null before the first): the
  // ring grows at its end without walking it.
  PolygonBead *AppendCorner(Polygon *polygon, void *last, Vertex *vertex) {
    PolygonBead *previous = static_cast<PolygonBead *>(last);
    if (previous && previous->Vertex == vertex) corners_.repeatedCorner = true;
    PolygonBead *bead = NewBead();
    bead->Vertex = vertex;
    (previous ? previous->Next : polygon->FirstBead) = bead;
    bead->Owner = polygon;
    return bead;
  }
};

// The vertices of the object's vertex list by index: one run of records,
// or a table of them where they could not be taken side by side.
struct ListVertices {
  Vertex *run = nullptr;
  Vertex *const *table = nullptr;
  Vertex *At(int index) const { return run ? run + index : table[index]; }
};

// What the polygons of a run are made with, fixed while it is read.
struct RunSetting {
  Object *object;
  SubObject *sub;             // the selected sub-object, which the polygons join
  Material *normalMaterial;   // a new polygon's material
  unsigned char lighting;     // a new polygon's lighting
  Material *const *materials;  // the file's materials by number
  unsigned materialCount;
  ListVertices listVertices;
};

class PolygonPart;

// Threads that read a long run of polygons, the reader's own counted; with 1
// every polygon is read on the reader's thread.
extern int PolygonRunThreads;

// The parts of runs of polygons read on several threads, for the store's
// builder `owner`, whose corner survey, pending textures and lost
// information they add to when a run ends.
class PolygonRunParts : public modelformat::PolygonRunBuilder {
 public:
  PolygonRunParts(modelformat::PolygonBuilder &owner, CornerSurvey &survey, TrackedTable<PendingTexture> &pending);
  ~PolygonRunParts() override;

  // Fixes what the next run's polygons are made with.
  void Set(const RunSetting &setting) { setting_ = setting; }

  int Threads() const override { return PolygonRunThreads; }
  void RunBegins(int mostParts) override;
  modelformat::PolygonBuilder &Part(int part, int thread) override;
  void RunCounted(const modelformat::PolygonRunRecords &records) override;
  void RunEnds(int parts, int failedPart) override;

 private:
  modelformat::PolygonBuilder &owner_;
  CornerSurvey &survey_;
  TrackedTable<PendingTexture> &pending_;
  RunSetting setting_ = {};
  std::vector<std::unique_ptr<PolygonPart>> parts_;
  std::vector<std::unique_ptr<RecordPools>> pools_;  // one for each thread
  RecordsMark start_ = {};                           // of the run's records
};
