// Polygons are laid one after another in large zeroed blocks: a polygon's
// coordinates or vertex numbers, then a trailer that ends in its corner
// count, so that a run of them is read from its end backwards. Each sub
// object keeps the runs that hold its polygons; a run grows while no other
// sub object's polygon comes between.
#include "PackedPolygons.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <unordered_map>

#include "tv_bulkmem.h"

namespace {

using Run = PackedPolygonsOf::Run;

// After a polygon's corners. The corner count comes last, to be found
// first when reading backwards; materials are numbered by the store.
struct Trailer {
  uint32_t materialAndLighting;  // material number times 4, plus the lighting
  int32_t lightGroup;
  uint32_t corners;
};

class Store {
 public:
  void Add(MSubObjectPtr s, const PackedPolygon& p) {
    size_t corners = p.table ? size_t(p.corners) * sizeof(uint32_t) : size_t(p.corners) * 3 * sizeof(real);
    size_t bytes = corners + sizeof(Trailer);
    if (size_t(end_ - next_) < bytes) Grow(bytes);
    std::vector<Run>& runs = RunsOf(s);
    if (runs.empty() || runs.back().end != next_ || runs.back().table != p.table)
      runs.push_back({next_, next_, p.table});
    memcpy(next_, p.table ? static_cast<const void*>(p.vertices) : p.coordinates, corners);
    Trailer t{MaterialNumber(p.material) << 2 | uint32_t(p.lighting), p.lightGroup, p.corners};
    memcpy(next_ + corners, &t, sizeof t);
    next_ += bytes;
    runs.back().end = next_;
  }

  // The polygon that ends at `end` in a run of `table`; `begin` is set to
  // where it starts.
  void Read(const char* end, const real* table, PackedPolygon* p, const char** begin) const {
    Trailer t;
    memcpy(&t, end - sizeof t, sizeof t);
    size_t corners = table ? size_t(t.corners) * sizeof(uint32_t) : size_t(t.corners) * 3 * sizeof(real);
    *begin = end - sizeof t - corners;
    *p = {materials_[t.materialAndLighting >> 2],
          PolygonLighting(t.materialAndLighting & 3),
          t.lightGroup,
          t.corners,
          table ? nullptr : reinterpret_cast<const real*>(*begin),
          table ? reinterpret_cast<const uint32_t*>(*begin) : nullptr,
          table};
  }

  const std::vector<Run>* Find(MSubObjectPtr s) const {
    auto found = runs_.find(s);
    return found == runs_.end() ? nullptr : &found->second;
  }

  void Forget(MSubObjectPtr s) {
    if (runs_.empty() || !runs_.erase(s)) return;
    if (last_ == s) last_ = nullptr;
    if (runs_.empty()) Release();
  }

 private:
  uint32_t MaterialNumber(MMaterialPtr m) {
    if (m != lastMaterial_ || materials_.empty()) {
      // Looked up before anything is made: emplace would allocate a node
      // for every change of material, only to free it again.
      auto found = materialNumbers_.find(m);
      if (found == materialNumbers_.end()) {
        found = materialNumbers_.emplace(m, uint32_t(materials_.size())).first;
        materials_.push_back(m);
      }
      lastMaterial_ = m;
      lastMaterialNumber_ = found->second;
    }
    return lastMaterialNumber_;
  }

  std::vector<Run>& RunsOf(MSubObjectPtr s) {
    if (s != last_) {
      lastRuns_ = &runs_[s];  // the map's values stay where they are
      last_ = s;
    }
    return *lastRuns_;
  }

  // Blocks double from 256 KiB, so that a small model stays small, to 64 MiB;
  // a polygon larger than the next block gets a block of its own size.
  static constexpr size_t kFirstBlock = size_t(256) << 10, kLargestBlock = size_t(64) << 20;

  void Grow(size_t bytes) {
    size_t size = std::max(block_, bytes);
    next_ = static_cast<char*>(tvmem::mapZeroed(size));
    if (!next_) throw std::bad_alloc();
    end_ = next_ + size;
    blocks_.push_back({next_, size});
    if (block_ < kLargestBlock) block_ *= 2;
  }

  void Release() {
    for (const Block& b : blocks_) tvmem::unmapZeroed(b.start, b.bytes);
    blocks_.clear();
    block_ = kFirstBlock;
    materials_.clear();
    materialNumbers_.clear();
    lastMaterial_ = nullptr;
    next_ = end_ = nullptr;
  }

  struct Block {
    char* start;
    size_t bytes;
  };
  std::vector<Block> blocks_;
  size_t block_ = kFirstBlock;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::unordered_map<MSubObjectPtr, std::vector<Run>> runs_;
  MSubObjectPtr last_ = nullptr;
  std::vector<Run>* lastRuns_ = nullptr;
  std::vector<MMaterialPtr> materials_;
  std::unordered_map<MMaterialPtr, uint32_t> materialNumbers_;
  MMaterialPtr lastMaterial_ = nullptr;
  uint32_t lastMaterialNumber_ = 0;
};

Store store;

}  // namespace

void PackPolygon(MSubObjectPtr s, const PackedPolygon& p) { store.Add(s, p); }

void ForgetPackedPolygons(MSubObjectPtr s) { store.Forget(s); }

PackedPolygonsOf::PackedPolygonsOf(MSubObjectPtr s) : runs_(store.Find(s)) {
  if (runs_) run_ = runs_->size();
}

bool PackedPolygonsOf::Next(PackedPolygon* p) {
  if (!runs_) return false;
  while (!at_ || at_ == (*runs_)[run_].begin) {
    if (run_ == 0) return false;
    at_ = (*runs_)[--run_].end;
  }
  store.Read(at_, (*runs_)[run_].table, p, &at_);
  return true;
}
