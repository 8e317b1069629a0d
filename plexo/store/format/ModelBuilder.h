// What the item reader hands to whoever builds a model from a model file:
// the items it decoded, and the records it needs back (polygons, corners,
// branches) as opaque handles. The builder may record an error of its own
// through `in`.
#pragma once

#include <cstdint>

#include "ModelDecoder.h"

namespace modelformat {

// Names of materials, sub objects and levels of detail are cut to this.
const int ShortNameSize = 128;
// Names of objects, branches and paths are cut to this.
const int LongNameSize = 4096;

struct MaterialItem {
  enum Field { Ambient = 1, Diffuse = 2, Specular = 4, Emissive = 8, Shine = 16, Alpha = 32, Name = 64 };
  int32_t number = 0;
  unsigned fields = 0;  // the Field bits the file gave
  char name[ShortNameSize] = {};
  float ambient[3] = {}, diffuse[3] = {}, specular[3] = {}, emissive[3] = {};
  float shine = 0, alpha = 0;
};

struct TextureItem {
  int32_t id = 0;
  char name[LongNameSize] = {};
  float minFilter = 0, magFilter = 0;
  int32_t fast = 0, clampX = 0, clampY = 0;
};

// A view item; what the file leaves out is 0.
struct ViewItem {
  int32_t id = 0;
  int threeDee = 0;
  int axis = 0;  // the byte as stored
  float viewMatrix[16] = {}, projectMatrix[16] = {}, gridMatrix[16] = {};
  float magnification = 0;
  bool hasCOG = false;
  float cog[3] = {};
};

// The latest vertex list of the object being read, decoded on demand.
class VertexList {
 public:
  VertexList() = default;
  VertexList(const unsigned char *bytes, int count, const ModelDecoder *in) : bytes_(bytes), count_(count), in_(in) {}
  int Count() const { return count_; }
  // The coordinate of vertex `i` (0 <= i < Count()), in the new axes.
  void At(int i, float *xyz) const {
    const unsigned char *b = bytes_ + 12 * static_cast<size_t>(i);
    for (int k = 0; k < 3; k++) {
      int32_t word = WordAt(b + 4 * k);
      memcpy(&xyz[k], &word, 4);
    }
    in_->Untwisted(xyz);
  }
  // Lets the system drop the file's pages that hold nothing but the list;
  // At reads them again if it is called after.
  void Forget() const {
    if (in_) in_->ForgetSpan(bytes_, bytes_ + 12 * static_cast<size_t>(count_));
  }

 private:
  const unsigned char *bytes_ = nullptr;
  int count_ = 0;
  const ModelDecoder *in_ = nullptr;
};

// Where the modeller and the model-file library read the format apart.
struct FormatRules {
  int vertexCountError = BadVertex;  // of a vertex count the rest of the file cannot hold
  bool listPerObject = true;         // a vertex list serves only the object it is in
  bool clampXSetsBoth = false;       // FClampTexX sets the y clamp too
  int32_t maxMaterialNumber = 65535;  // a larger material number is damage
};

// The callbacks of polygon items, all that a builder of part of a run of
// polygons is given.
class PolygonBuilder {
 public:
  virtual ~PolygonBuilder() = default;
  ModelDecoder *in = nullptr;  // set while the reader runs

  // An item of a later version was passed over.
  virtual void SkippedUnknown() {}

  // A new polygon below `parent` (null for one of the sub object).
  virtual void *PolygonBegins(void *parent) = 0;
  // False when the file has no material of that number.
  virtual bool PolygonMaterial(void *polygon, int number, bool forTexture) = 0;
  virtual void PolygonLighting(void *polygon, int lighting) = 0;
  virtual void PolygonNormal(void *polygon, const float *normal) = 0;
  virtual void PolygonTexture(void *polygon, int32_t id) = 0;
  virtual void PolygonLightGroup(void *polygon, int32_t group) = 0;
  virtual void PolygonFlags(void *polygon, int flags) = 0;
  virtual void PolygonEnds(void *) {}
  // A corner appended after `last` (null before the first); returns it.
  virtual void *CornerAt(void *polygon, void *last, const float *xyz) = 0;
  virtual void *CornerOfList(void *polygon, void *last, int index, const VertexList &list) = 0;
  virtual void CornerTexture(void *corner, const float *uv) = 0;
  virtual void CornerNormal(void *corner, const float *normal) = 0;
};

// The records a run of polygon items makes, counted as its items are passed
// over before they are read.
struct PolygonRunRecords {
  size_t polygons = 0;     // child polygons included
  size_t corners = 0;
  size_t coordinates = 0;  // corners that give a coordinate of their own
};

// A builder that makes the polygons of one long run of a sub object's
// polygon items on several threads at once. The run is cut into parts at
// polygon items; each part is read in file order by a builder of its own,
// on one thread at a time; the parts' records join the model in part order
// when the run ends.
class PolygonRunBuilder {
 public:
  virtual ~PolygonRunBuilder() = default;
  // How many threads may read parts at once, the reader's own counted.
  virtual int Threads() const = 0;
  // A run of at most `mostParts` parts begins.
  virtual void RunBegins(int mostParts) = 0;
  // The builder of part `part`, read on thread `thread` (0 is the reader's).
  virtual PolygonBuilder &Part(int part, int thread) = 0;
  // The whole run was passed over, while parts may already be being read;
  // on the reader's thread, before RunEnds.
  virtual void RunCounted(const PolygonRunRecords &) {}
  // The first `parts` parts were read, and no more; `failedPart` is the
  // first whose reading failed, or -1. Then the decoder fails with that
  // part's error, if there is one.
  virtual void RunEnds(int parts, int failedPart) = 0;
};

class ModelBuilder : public PolygonBuilder {
 public:
  virtual FormatRules Rules() const { return FormatRules(); }

  // A material table begins; its entries follow.
  virtual void MaterialTableBegins() = 0;
  virtual void MaterialRead(const MaterialItem &item) = 0;
  virtual void TextureDirRead(const char *) {}
  virtual void TextureRead(const TextureItem &item) = 0;
  virtual void ViewRead(const ViewItem &) {}
  // A data item: its kind and its whole payload.
  virtual void DataRead(int kind, const unsigned char *payload, uint32_t size) = 0;

  virtual void ObjectBegins(const char *name) = 0;
  virtual void ObjectId(int32_t id) = 0;
  virtual void ObjectAttributes(int32_t attributes) = 0;
  virtual void ObjectGridIndex(int32_t) {}
  virtual void ObjectGridSteps(int32_t) {}
  // The object was read to its end without an error.
  virtual void ObjectEnds() = 0;
  virtual void VertexListRead(const VertexList &) {}
  virtual void SubObjectBegins(const char *name) = 0;
  virtual void SubObjectId(int32_t id) = 0;
  virtual void LodBegins(const char *name) = 0;
  virtual void LodSwitchOut(float distance) = 0;
  // False when no sub object has that id or name.
  virtual bool LodMemberById(int32_t id) = 0;
  virtual bool LodMemberByName(const char *name) = 0;
  virtual void LodMemberVisible(int32_t) {}
  virtual void LodEnds() {}

  // Null when polygons are made on the reader's thread alone.
  virtual PolygonRunBuilder *PolygonRuns() { return nullptr; }

  // A scene tree begins below `SceneRoot()`; branches are handles.
  virtual void TreeBegins() {}
  virtual void TreeEnds() {}
  virtual void *SceneRoot() = 0;
  // A branch below (`across` 0) or after (1) `base`.
  virtual void *BranchBegins(void *base, int direction, const char *name) = 0;
  // False when no object has that id.
  virtual bool BranchObject(void *branch, int32_t id) = 0;
  virtual void BranchMatrix(void *branch, const float *m) = 0;
  virtual void BranchVisible(void *, int32_t) {}
  virtual void BranchFolded(void *, int32_t) {}
};

// Reads the items after the file-kind byte up to the final 0 into
// `builder`. True when the final 0 was reached without an error; the
// decoder holds the error otherwise.
bool ReadModelItems(ModelDecoder &in, ModelBuilder &builder);

}  // namespace modelformat
