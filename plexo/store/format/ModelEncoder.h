// Writes the binary model file: the primitives (big-endian words, strings,
// size fields) and each item's layout, gathered in a buffer and written to
// the stream in large blocks. A failed write is kept and reported by Flush.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "FileTokens.h"
#include "ModelBuilder.h"

namespace modelformat {

// The fields of a polygon's header item.
struct PolygonHeader {
  int material = 0;
  int lighting = 0;
  const float *normal = nullptr;  // written when given
  bool textured = false;
  int32_t texture = 0;
  int textureMaterial = 0;
  int32_t lightGroup = 0;  // written when not 0
  int flags = 0;           // written when not 0
};

class ModelEncoder {
 public:
  // Writes to `file`, which stays the caller's to close.
  explicit ModelEncoder(FILE *file) : file_(file) { buffer_.reserve(BlockSize + 256); }
  ModelEncoder(const ModelEncoder &) = delete;
  ModelEncoder &operator=(const ModelEncoder &) = delete;

  bool Failed() const { return failed_; }
  // Writes out what is gathered; false once any write failed.
  bool Flush();

  void Text(const char *text);
  void Byte(int value) {
    buffer_.push_back(static_cast<unsigned char>(value));
    if (buffer_.size() >= BlockSize) Flush();
  }
  void Short(int value);
  void Ints(const int32_t *values, int count) { Words(values, count); }
  void Floats(const float *values, int count) { Words(values, count); }
  void Int(int32_t value) { Words(&value, 1); }
  void Float(float value) { Words(&value, 1); }
  // A string ends with a newline, so one inside the text becomes a blank.
  void String(const char *text);
  void Size(uint32_t size);
  void Matrix(const float *m) { Floats(m, 16); }

  // The first line and the file-kind byte.
  void Header(const char *version);
  // Every field of the material, whatever `fields` says, named `name`.
  void Material(const MaterialItem &material, const char *name);
  // A texture reference naming the image `name`.
  void TextureRef(const TextureItem &texture, const char *name);
  void TextureDir(const char *folder);
  void View(const ViewItem &view);
  void DataInt(int kind, int32_t value);
  void DataString(int kind, const char *text);
  // An object's header; its lists and sub objects follow, then End().
  void ObjectBegins(const char *name, int32_t id, int32_t attributes);
  void VertexListBegins(int32_t count) {
    Byte(FVList);
    Int(count);
  }
  void Vertex(const float *xyz) { Floats(xyz, 3); }
  void SubObjectBegins(const char *name, int32_t id);
  void LodBegins(const char *name, float switchOut);
  void LodMember(int32_t subObjectId);
  void LodMemberVisible(int32_t visible);
  // A polygon's header; its corners and child polygons follow, then End().
  void PolygonBegins(const PolygonHeader &header);
  void CornerAt(const float *xyz, const float *normal, const float *uv);
  void CornerOfList(int32_t index, const float *normal, const float *uv);
  // The end of a list.
  void End() { Byte(0); }
  // Scene tree: a branch's name, its placed object, the start and end of its
  // children, and the step to its next sibling.
  void BranchName(const char *name) { String(name); }
  void BranchState(int32_t visible, int32_t folded);
  void BranchObject(int32_t objectId, const float *m);
  void Push() { Byte(FScenePush); }
  void Pop() { Byte(FScenePop); }
  void NextBranch() { Byte(FSceneBranch); }

 private:
  static const size_t BlockSize = 1 << 16;

  template <typename T>
  void Words(const T *values, int count) {
    static_assert(sizeof(T) == 4, "model files hold 32-bit words");
    for (int i = 0; i < count; i++) {
      uint32_t w;
      memcpy(&w, &values[i], 4);
      unsigned char b[4] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                            static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
      buffer_.insert(buffer_.end(), b, b + 4);
    }
    if (buffer_.size() >= BlockSize) Flush();
  }

  FILE *file_;
  std::vector<unsigned char> buffer_;
  bool failed_ = false;
};

}  // namespace modelformat
