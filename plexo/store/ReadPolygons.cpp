#include "store/ReadPolygons.h"

#include "store/ModelReader.h"
#include "store/Structure.h"

int PolygonRunThreads = 4;

namespace {

// Puts the list from `first` to `last` in front of the list whose head is
// `*head`.
template <typename T, T *T::*Next, T *T::*Prev>
void PutInFront(T *first, T *last, T **head) {
  if (!first) return;
  last->*Next = *head;
  if (*head) (*head)->*Prev = last;
  *head = first;
}

}  // namespace

// The polygons of one part of a run, in lists of their own whose last
// records are the part's first: the lists the store would have had, had
// the part been read alone.
class PolygonPart : public PolygonFields<modelformat::PolygonBuilder> {
 public:
  explicit PolygonPart(const RunSetting &setting) : setting_(setting) {}

  void SkippedUnknown() override { skippedUnknown_ = true; }

  void *PolygonBegins(void *parent) override {
    Polygon *polygon = pools->NewPolygon();
    Polygon *above = static_cast<Polygon *>(parent);
    LinkPolygonAt(polygon, above, &first_, setting_.sub, &subFirst_);
    polygon->SubObject = setting_.sub;
    polygon->NormalMaterial = setting_.normalMaterial;
    polygon->Lighting = setting_.lighting;
    if (!last_) last_ = polygon;
    if (!above && !subLast_) subLast_ = polygon;
    return polygon;
  }

  // Joins the part's records to the store's, and what it found to `survey`,
  // `pending` and the lost information; false when the pending textures
  // could not be kept.
  bool Join(CornerSurvey &survey, TrackedTable<PendingTexture> &pending) {
    Object *object = setting_.object;
    PutInFront<Polygon, &Polygon::Next, &Polygon::Prev>(first_, last_, &object->FirstPolygon);
    PutInFront<Polygon, &Polygon::NextInOwner, &Polygon::PrevInOwner>(subFirst_, subLast_, &setting_.sub->FirstPolygon);
    PutInFront<Vertex, &Vertex::Next, &Vertex::Prev>(vertexFirst_, vertexLast_, &object->FirstVertex);
    for (unsigned i = 0; i < used_.size(); i++)
      if (used_[i]) setting_.materials[i]->Used = 1;
    survey.looseCorners |= corners_.looseCorners;
    survey.repeatedCorner |= corners_.repeatedCorner;
    if (skippedUnknown_) InformationLost = 1;
    for (const PendingTexture &texture : pendingTextures_)
      if (!pending.Push(texture)) return false;
    return true;
  }

  RecordPools *pools = nullptr;  // of the thread reading the part

 protected:
  // The mark goes on when the part joins: the material is shared by all.
  Material *UseMaterial(int index) override {
    if (static_cast<unsigned>(index) >= setting_.materialCount || !setting_.materials[index]) return nullptr;
    if (used_.empty()) used_.resize(setting_.materialCount);
    used_[static_cast<unsigned>(index)] = true;
    return setting_.materials[index];
  }
  bool PendTexture(const PendingTexture &texture) override {
    pendingTextures_.push_back(texture);
    return true;
  }
  Vertex *NewLooseVertex(const float *xyz) override {
    Vertex *vertex = pools->NewVertex(xyz[0], xyz[1], xyz[2]);
    LinkVertexAt(vertex, &vertexFirst_);
    if (!vertexLast_) vertexLast_ = vertex;
    return vertex;
  }
  Vertex *ListVertex(int index) override { return setting_.listVertices.At(index); }
  PolygonBead *NewBead() override { return pools->NewPolygonBead(); }

 private:
  const RunSetting setting_;
  Polygon *first_ = nullptr, *last_ = nullptr;        // the polygon list
  Polygon *subFirst_ = nullptr, *subLast_ = nullptr;  // the sub-object's
  Vertex *vertexFirst_ = nullptr, *vertexLast_ = nullptr;
  std::vector<bool> used_;  // materials by number
  std::vector<PendingTexture> pendingTextures_;
  bool skippedUnknown_ = false;
};

PolygonRunParts::PolygonRunParts(modelformat::PolygonBuilder &owner, CornerSurvey &survey,
                         TrackedTable<PendingTexture> &pending)
    : owner_(owner), survey_(survey), pending_(pending) {}

PolygonRunParts::~PolygonRunParts() = default;

void PolygonRunParts::RunBegins(int mostParts) {
  parts_.clear();
  parts_.resize(static_cast<size_t>(mostParts));
  pools_.clear();
  for (int i = 0; i < Threads(); i++) pools_.push_back(std::make_unique<RecordPools>());
  start_ = MarkRecords();
}

// Each part is made by the one thread that reads it.
modelformat::PolygonBuilder &PolygonRunParts::Part(int part, int thread) {
  std::unique_ptr<PolygonPart> &builder = parts_[static_cast<size_t>(part)];
  builder = std::make_unique<PolygonPart>(setting_);
  builder->pools = pools_[static_cast<size_t>(thread)].get();
  return *builder;
}

void PolygonRunParts::RunCounted(const modelformat::PolygonRunRecords &records) {
  ExpectRecords(start_, records.coordinates, records.corners, records.polygons, Threads());
}

// The parts join in file order even after a failure: the store stays whole
// for its release.
void PolygonRunParts::RunEnds(int parts, int) {
  ExpectAnyRecords();
  bool kept = true;
  for (int part = 0; part < parts; part++) kept = parts_[static_cast<size_t>(part)]->Join(survey_, pending_) && kept;
  for (std::unique_ptr<RecordPools> &pools : pools_) AdoptRecords(*pools);
  setting_.object->ConnectionsOK = 0;
  parts_.clear();
  pools_.clear();
  if (!kept) owner_.in->Fail(modelformat::BadPolygon);
}
