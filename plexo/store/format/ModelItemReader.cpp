// The item grammar of the binary model file, read once for every builder:
// which tags each list holds, the version rules of each item, the bounds
// of counts and nesting, and the skipping of items of later versions.
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "FileTokens.h"
#include "ModelBuilder.h"

namespace modelformat {

namespace {

// Deeper nesting of child polygons or scene branches is taken as damage: it
// would otherwise exhaust the stack.
const int MaxNesting = 1000;

// A run of polygon items shorter than this is read on the reader's thread:
// threads would cost more than they save. Longer runs are cut into parts of
// about PartBytes, more parts than threads, so that a thread held up by
// the system holds up little.
const size_t LeastRunBytes = 4u << 20;
const size_t PartBytes = 1u << 20;

// What a field of a polygon or corner holds after its tag: a fixed number
// of bytes, or a size field and data (an item of a later version).
const size_t Sized = ~size_t{0};

size_t CornerFieldBytes(int tag) {
  switch (tag) {
    case FVCoord: return 12;
    case FVIndex: return 4;
    case FVTexture: return 8;
    case FVNormal: return 12;
    case FVColour: return 4;
    default: return Sized;
  }
}

size_t PolygonFieldBytes(int tag, int version) {
  switch (tag) {
    case FPMaterial:
    case FPTextureMat: return version >= 300 ? 2 : 1;
    case FPLighting: return 1;
    case FPNormal: return 12;
    case FPTexture: return 4;
    case FPLightGroup: return 4;
    case FPFlags: return 1;
    default: return Sized;
  }
}

// Passes over a field's `bytes`; false when the data ends first.
bool PassField(const unsigned char *&p, const unsigned char *end, size_t bytes) {
  if (bytes == Sized) {
    if (p == end) return false;
    if (*p != 0) {
      bytes = 1 + size_t{*p};
    } else {
      if (end - p < 5) return false;
      bytes = 5 + static_cast<uint32_t>(WordAt(p + 1));
    }
  }
  if (static_cast<size_t>(end - p) < bytes) return false;
  p += bytes;
  return true;
}

// Passes over what follows a corner's tag as ReadCorner reads it; false
// where reading it would fail for the bytes alone (the data ends, an item
// cannot be passed over). Counts the corner into `records`.
bool SkipCorner(const unsigned char *&p, const unsigned char *end, PolygonRunRecords &records) {
  records.corners++;
  for (;;) {
    if (p == end) return false;
    int tag = *p++;
    if (tag == BlockEnd) return true;
    if (tag == FVCoord) records.coordinates++;
    if (!PassField(p, end, CornerFieldBytes(tag))) return false;
  }
}

// Passes over what follows a polygon's tag as ReadPolygon reads it, in the
// same terms.
bool SkipPolygon(const unsigned char *&p, const unsigned char *end, int version, int depth,
                 PolygonRunRecords &records) {
  if (depth > MaxNesting) return false;
  records.polygons++;
  for (;;) {
    if (p == end) return false;
    int tag = *p++;
    bool passed;
    switch (tag) {
      case BlockEnd: return true;
      case FVertex: passed = SkipCorner(p, end, records); break;
      case FPolygon: passed = SkipPolygon(p, end, version, depth + 1, records); break;
      default: passed = PassField(p, end, PolygonFieldBytes(tag, version)); break;
    }
    if (!passed) return false;
  }
}

// The consecutive polygon items from `first` (at a polygon's tag) that can
// be passed over, cut into parts at about every PartBytes: found on the
// reader's thread while other threads read the parts already found.
class PolygonRunCuts {
 public:
  PolygonRunCuts(const unsigned char *first, const unsigned char *end, int version)
      : cuts_(static_cast<size_t>(end - first) / PartBytes + 2), at_(first), end_(end), version_(version) {
    cuts_[0] = first;
  }

  // The most parts the run can have.
  int MostParts() const { return static_cast<int>(cuts_.size()) - 1; }
  // Passes over polygon items until the run is `least` bytes long; false
  // when it ends before.
  bool ScanTo(size_t least) {
    while (static_cast<size_t>(at_ - cuts_[0]) < least)
      if (!Step()) return false;
    return true;
  }
  // Passes over the rest of the run.
  void ScanRest() {
    while (Step()) {
    }
    std::lock_guard<std::mutex> hold(lock_);
    if (at_ != cuts_[count_ - 1]) cuts_[count_++] = at_;
    done_ = true;
    found_.notify_all();
  }
  // The end of the items passed over: after ScanRest, of the run.
  const unsigned char *End() const { return at_; }
  // What the items passed over make.
  const PolygonRunRecords &Records() const { return records_; }
  int Parts() const { return static_cast<int>(count_) - 1; }
  // The bytes of part `part`, once found; false when the run has fewer.
  bool Part(int part, const unsigned char **from, const unsigned char **to) {
    std::unique_lock<std::mutex> hold(lock_);
    const size_t last = static_cast<size_t>(part) + 1;
    found_.wait(hold, [&] { return count_ > last || done_; });
    if (count_ <= last) return false;
    *from = cuts_[last - 1];
    *to = cuts_[last];
    return true;
  }

 private:
  // Passes over one polygon item; false at the end of the run.
  bool Step() {
    if (at_ >= end_ || *at_ != FPolygon) return false;
    const unsigned char *next = at_ + 1;
    PolygonRunRecords records;
    if (!SkipPolygon(next, end_, version_, 0, records)) return false;
    records_.polygons += records.polygons;
    records_.corners += records.corners;
    records_.coordinates += records.coordinates;
    at_ = next;
    if (static_cast<size_t>(at_ - cuts_[count_ - 1]) >= PartBytes) {
      std::lock_guard<std::mutex> hold(lock_);
      cuts_[count_++] = at_;
      found_.notify_all();
    }
    return true;
  }

  std::vector<const unsigned char *> cuts_;  // written by the scanning thread alone
  size_t count_ = 1;                         // cuts found
  bool done_ = false;
  const unsigned char *at_;
  const unsigned char *const end_;
  const int version_;
  PolygonRunRecords records_;  // of the polygons passed over whole
  std::mutex lock_;
  std::condition_variable found_;
};

class ItemReader {
 public:
  ItemReader(ModelDecoder &in, ModelBuilder &builder) : in_(in), b_(builder), p_(builder), rules_(builder.Rules()) {
    p_.in = &in;
  }
  // A reader of part of a run of polygons of `whole`, with the vertex list
  // they use; it reads polygons alone.
  ItemReader(ModelDecoder &in, PolygonBuilder &part, const ItemReader &whole)
      : in_(in), b_(whole.b_), p_(part), rules_(whole.rules_), list_(whole.list_), listRead_(whole.listRead_) {
    p_.in = &in;
  }
  ~ItemReader() { p_.in = nullptr; }
  ItemReader(const ItemReader &) = delete;
  ItemReader &operator=(const ItemReader &) = delete;

  // Reads the polygon items that are all of a part's bytes.
  void ReadPolygons() {
    int tag;
    while (in_.Left() > 0 && in_.Byte(&tag)) ReadPolygon(nullptr, 0);
  }

  bool ReadAll() {
    int tag;
    while (in_.Byte(&tag)) {
      switch (tag) {
        case BlockEnd: return true;
        case FMaterials: ReadMaterials(); break;
        case FTextureDir:
          if (in_.String(name_, LongNameSize)) b_.TextureDirRead(name_);
          break;
        case FTexture: ReadTextureRef(false); break;
        case FTextureRef: ReadTextureRef(true); break;
        case FObject: ReadObject(); break;
        case FScenePush:
          b_.TreeBegins();
          ReadTree(b_.SceneRoot(), 0);
          b_.TreeEnds();
          break;
        case FData: ReadData(); break;
        case FView: ReadView(); break;
        default: SkipUnknown(BadThing); break;
      }
    }
    return false;
  }

 private:
  // Passes over an item of a later version; a list whose item cannot be
  // passed over is damaged.
  void SkipUnknown(int listError) {
    if (in_.SkipSized())
      p_.SkippedUnknown();
    else
      in_.Fail(listError);
  }

  // A material number of a polygon: a short from 3.00 on, a byte before.
  bool PolygonMaterialNumber(int *number) { return in_.Version() >= 300 ? in_.Short(number) : in_.Byte(number); }

  void ReadMaterials() {
    b_.MaterialTableBegins();
    int tag;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      if (tag != FMat) {
        SkipUnknown(BadMaterial);
        continue;
      }
      MaterialItem item;
      if (in_.Version() >= 302) {
        if (!in_.Ints(&item.number, 1)) return;
      } else {
        int number;
        if (!in_.Byte(&number)) return;
        item.number = number;
      }
      if (item.number < 0 || item.number > rules_.maxMaterialNumber) {
        in_.Fail(BadMaterialIndex);
        return;
      }
      ReadMaterial(item);
      if (!in_.Failed()) b_.MaterialRead(item);
    }
  }

  void ReadMaterial(MaterialItem &item) {
    int tag;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FMAmbient: Field(item, MaterialItem::Ambient, in_.Floats(item.ambient, 3)); break;
        case FMDiffuse: Field(item, MaterialItem::Diffuse, in_.Floats(item.diffuse, 3)); break;
        case FMSpecular: Field(item, MaterialItem::Specular, in_.Floats(item.specular, 3)); break;
        case FMEmissive: Field(item, MaterialItem::Emissive, in_.Floats(item.emissive, 3)); break;
        case FMShine: Field(item, MaterialItem::Shine, in_.Floats(&item.shine, 1)); break;
        case FMAlpha: Field(item, MaterialItem::Alpha, in_.Floats(&item.alpha, 1)); break;
        case FMName: Field(item, MaterialItem::Name, in_.String(item.name, ShortNameSize)); break;
        default: SkipUnknown(BadMaterial); break;
      }
    }
  }
  static void Field(MaterialItem &item, unsigned field, bool read) {
    if (read) item.fields |= field;
  }

  // Files before 3.00 give the filters and the fast flag a size field.
  bool OldSizeField() {
    uint32_t size;
    return in_.Version() >= 300 || in_.Size(&size);
  }

  void ReadTextureRef(bool withAttributes) {
    TextureItem item;
    if (!in_.Ints(&item.id, 1) || !in_.String(item.name, LongNameSize)) return;
    int tag;
    while (withAttributes && in_.Byte(&tag) && tag != BlockEnd) {
      uint32_t size;
      switch (tag) {
        case FMinFilter:
          if (OldSizeField()) in_.Floats(&item.minFilter, 1);
          break;
        case FMagFilter:
          if (OldSizeField()) in_.Floats(&item.magFilter, 1);
          break;
        case FFastTex:
          if (OldSizeField()) in_.Ints(&item.fast, 1);
          break;
        case FOldClamp:
          if (in_.Size(&size) && in_.Ints(&item.clampX, 1)) item.clampY = item.clampX;
          break;
        case FClampTexX:
          if (in_.Ints(&item.clampX, 1) && rules_.clampXSetsBoth) item.clampY = item.clampX;
          break;
        case FClampTexY: in_.Ints(&item.clampY, 1); break;
        default: SkipUnknown(BadTexture); break;
      }
    }
    if (!in_.Failed()) b_.TextureRead(item);
  }

  void ReadView() {
    ViewItem view;
    if (!in_.Ints(&view.id, 1)) return;
    int tag;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FViewThreeDee: in_.Byte(&view.threeDee); break;
        case FViewAxis: in_.Byte(&view.axis); break;
        case FViewViewMatrix: in_.Matrix(view.viewMatrix); break;
        case FViewProjectMatrix: in_.Matrix(view.projectMatrix); break;
        case FViewGridMatrix: in_.Matrix(view.gridMatrix); break;
        case FViewMagnification: in_.Floats(&view.magnification, 1); break;
        case FViewCOG:
          if (in_.Floats(view.cog, 3)) view.hasCOG = true;
          break;
        default: SkipUnknown(BadView); break;
      }
    }
    if (!in_.Failed()) b_.ViewRead(view);
  }

  void ReadData() {
    int kind;
    uint32_t size;
    if (!in_.Byte(&kind) || !in_.Size(&size)) return;
    const unsigned char *payload = in_.Span(size);
    if (payload) b_.DataRead(kind, payload, size);
  }

  // A vertex list: a count the rest of the file can hold, then three floats
  // for each vertex.
  void ReadVertexList() {
    int32_t count;
    if (!in_.Ints(&count, 1)) return;
    if (count < 0 || static_cast<size_t>(count) > in_.Left() / 12) {
      in_.Fail(rules_.vertexCountError);
      return;
    }
    const unsigned char *bytes = in_.Span(12 * static_cast<size_t>(count));
    if (!bytes) return;
    list_ = VertexList(bytes, count, &in_);
    listRead_ = true;
    b_.VertexListRead(list_);
  }

  void ReadObject() {
    if (!in_.String(name_, LongNameSize)) return;
    b_.ObjectBegins(name_);
    if (rules_.listPerObject) {  // indices never reach the vertices of another object
      list_ = VertexList();
      listRead_ = false;
    }
    int tag;
    int32_t value;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FObjectId:
          if (in_.Ints(&value, 1)) b_.ObjectId(value);
          break;
        case FObjectAttributes:
          if (in_.Ints(&value, 1)) b_.ObjectAttributes(value);
          break;
        case FGridIndex:
          if (in_.Ints(&value, 1)) b_.ObjectGridIndex(value);
          break;
        case FGridSteps:
          if (in_.Ints(&value, 1)) b_.ObjectGridSteps(value);
          break;
        case FVList: ReadVertexList(); break;
        case FSubObject: ReadSubObject(); break;
        case FLod: ReadLod(); break;
        case FView: ReadView(); break;
        default: SkipUnknown(BadFile); break;
      }
    }
    if (!in_.Failed()) b_.ObjectEnds();
  }

  void ReadSubObject() {
    char name[ShortNameSize];
    if (!in_.String(name, ShortNameSize)) return;
    b_.SubObjectBegins(name);
    int tag;
    int32_t id;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FVList: ReadVertexList(); break;
        case FPolygon:
          if (!ReadPolygonRun()) ReadPolygon(nullptr, 0);
          break;
        case FSubObjectId:
          if (in_.Ints(&id, 1)) b_.SubObjectId(id);
          break;
        default: SkipUnknown(BadSubObject); break;
      }
    }
  }

  // Reads a long run of polygon items, the first one's tag just read, on
  // several threads when the builder can take it. False when it was not
  // read: too short, or damaged where the bytes alone show it (the usual
  // path then reads it and meets the damage where it would have).
  bool ReadPolygonRun() {
    PolygonRunBuilder *runs = b_.PolygonRuns();
    if (!runs || in_.At() < shortRunEnd_ || in_.Left() < LeastRunBytes) return false;
    PolygonRunCuts cuts(in_.At() - 1, in_.End(), in_.Version());
    if (!cuts.ScanTo(LeastRunBytes)) {
      shortRunEnd_ = cuts.End();  // its other polygons are not scanned again
      return false;
    }
    std::vector<int> errors(static_cast<size_t>(cuts.MostParts()), -1);
    std::atomic<int> nextPart{0};
    auto readParts = [&](int thread) {
      const unsigned char *from, *to;
      for (int part; cuts.Part(part = nextPart++, &from, &to);) {
        ModelDecoder partIn(from, static_cast<size_t>(to - from), in_.Version());
        ItemReader(partIn, runs->Part(part, thread), *this).ReadPolygons();
        if (partIn.Failed()) errors[static_cast<size_t>(part)] = partIn.Error();
        in_.ForgetSpan(from, to);
      }
    };
    runs->RunBegins(cuts.MostParts());
    std::vector<std::thread> helpers;
    try {
      for (int thread = 1; thread < runs->Threads(); thread++) helpers.emplace_back(readParts, thread);
    } catch (const std::system_error &) {
      // fewer threads to be had: those running share the parts
    }
    cuts.ScanRest();
    runs->RunCounted(cuts.Records());
    readParts(0);
    for (std::thread &helper : helpers) helper.join();
    const int parts = cuts.Parts();
    int failedPart = -1;
    for (int part = 0; part < parts && failedPart < 0; part++)
      if (errors[static_cast<size_t>(part)] >= 0) failedPart = part;
    runs->RunEnds(parts, failedPart);
    if (failedPart >= 0)
      in_.Fail(errors[static_cast<size_t>(failedPart)]);
    else
      in_.Skip(static_cast<size_t>(cuts.End() - in_.At()));
    return true;
  }

  void ReadLod() {
    char name[ShortNameSize];
    if (!in_.String(name, ShortNameSize)) return;
    b_.LodBegins(name);
    int tag;
    int32_t value;
    float distance;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FSwitchOut:
          if (in_.Floats(&distance, 1)) b_.LodSwitchOut(std::fabs(distance));
          break;
        case FSubObjectId:
          if (in_.Ints(&value, 1) && !b_.LodMemberById(value)) in_.Fail(SubObjectNotFound);
          break;
        case FSubObject:
          if (in_.String(name, ShortNameSize) && !b_.LodMemberByName(name)) in_.Fail(SubObjectNotFound);
          break;
        case FBeadVisible:
          if (in_.Ints(&value, 1)) b_.LodMemberVisible(value);
          break;
        default: SkipUnknown(BadLod); break;
      }
    }
    b_.LodEnds();
  }

  void ReadPolygon(void *parent, int depth) {
    if (depth > MaxNesting) {
      in_.Fail(BadPolygon);
      return;
    }
    void *polygon = p_.PolygonBegins(parent);
    void *last = nullptr;
    int tag, value;
    int32_t word;
    float normal[3];
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FVertex: ReadCorner(polygon, &last); break;
        case FPolygon: ReadPolygon(polygon, depth + 1); break;
        case FPMaterial:
        case FPTextureMat:
          if (PolygonMaterialNumber(&value) && !p_.PolygonMaterial(polygon, value, tag == FPTextureMat))
            in_.Fail(BadMaterialInPoly);
          break;
        case FPLighting:
          if (!in_.Byte(&value)) break;
          p_.PolygonLighting(polygon, value);
          if (value > 2) in_.Fail(BadLighting);
          break;
        case FPNormal:
          if (!in_.Floats(normal, 3)) break;
          in_.Untwisted(normal);
          p_.PolygonNormal(polygon, normal);
          break;
        case FPTexture:
          if (in_.Ints(&word, 1)) p_.PolygonTexture(polygon, word);
          break;
        case FPLightGroup:
          if (in_.Ints(&word, 1)) p_.PolygonLightGroup(polygon, word);
          break;
        case FPFlags:
          if (in_.Byte(&value)) p_.PolygonFlags(polygon, value);
          break;
        default: SkipUnknown(BadPolygon); break;
      }
    }
    p_.PolygonEnds(polygon);
  }

  // One corner: a coordinate or an index into the vertex list, then its
  // texture coordinate and normal.
  void ReadCorner(void *polygon, void **last) {
    void *corner = nullptr;
    int tag;
    int32_t index;
    float v[3];
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FVCoord:
          if (corner) {
            in_.Fail(BadVertex);
            break;
          }
          if (!in_.Floats(v, 3)) break;
          in_.Untwisted(v);
          corner = *last = p_.CornerAt(polygon, *last, v);
          break;
        case FVIndex:
          if (corner || !listRead_) in_.Fail(BadVertex);
          if (!in_.Ints(&index, 1)) break;
          if (index < 0 || index >= list_.Count())
            in_.Fail(BadVertexIndex);
          else
            corner = *last = p_.CornerOfList(polygon, *last, index, list_);
          break;
        case FVTexture:
          if (!corner) in_.Fail(BadVertex);
          if (in_.Floats(v, 2)) p_.CornerTexture(corner, v);
          break;
        case FVNormal:
          if (!corner) in_.Fail(BadVertex);
          if (!in_.Floats(v, 3)) break;
          in_.Untwisted(v);
          p_.CornerNormal(corner, v);
          break;
        case FVColour: in_.Ints(&index, 1); break;
        default: SkipUnknown(BadVertex); break;
      }
    }
  }

  void ReadTree(void *parent, int depth) {
    if (depth > MaxNesting) {
      in_.Fail(BadTree);
      return;
    }
    if (!in_.String(name_, LongNameSize)) return;
    void *current = b_.BranchBegins(parent, 0, name_);
    int tag;
    int32_t value;
    float m[16];
    while (in_.Byte(&tag) && tag != FScenePop) {
      switch (tag) {
        case FScenePush: ReadTree(current, depth + 1); break;
        case FSceneBranch:
          if (!in_.String(name_, LongNameSize)) {
            in_.Fail(BadTree);
            break;
          }
          current = b_.BranchBegins(current, 1, name_);
          break;
        case FSceneObject:
          if (in_.Ints(&value, 1) && !b_.BranchObject(current, value)) in_.Fail(BadObject);
          break;
        case FSceneMatrix:
          if (in_.Matrix(m)) b_.BranchMatrix(current, m);
          break;
        case FSceneVisible:
          if (in_.Ints(&value, 1)) b_.BranchVisible(current, value);
          break;
        case FSceneFolded:
          if (in_.Ints(&value, 1)) b_.BranchFolded(current, value);
          break;
        default: SkipUnknown(BadTree); break;
      }
    }
  }

  ModelDecoder &in_;
  ModelBuilder &b_;    // not called by a part's reader
  PolygonBuilder &p_;  // of polygon items and what they hold
  const FormatRules rules_;
  VertexList list_;
  bool listRead_ = false;
  const unsigned char *shortRunEnd_ = nullptr;  // of the last run of polygons too short for threads
  char name_[LongNameSize];  // names used at once, not kept across calls
};

}  // namespace

bool ReadModelItems(ModelDecoder &in, ModelBuilder &builder) { return ItemReader(in, builder).ReadAll(); }

}  // namespace modelformat
