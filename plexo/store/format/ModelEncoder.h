// Writes the binary model file: the primitives (big-endian words, strings,
// size fields) and each item's layout, gathered in a buffer and written to
// the stream in large blocks. A failed write is kept and reported by Flush.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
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
  explicit ModelEncoder(FILE *file) : file_(file), buffer_(BlockSize + 256) {}
  ModelEncoder(const ModelEncoder &) = delete;
  ModelEncoder &operator=(const ModelEncoder &) = delete;

  bool Failed() const { return failed_; }
  // Writes out what is gathered; false once any write failed.
  bool Flush();

  void Text(const char *text);
  void Byte(int value) {
    *Room(1) = static_cast<unsigned char>(value);
    Commit(1);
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
  void CornerAt(const float *xyz, const float *normal, const float *uv) {
    unsigned char *start = Room(14 + CornerDetailsMost), *out = start;
    *out++ = FVertex;
    *out++ = FVCoord;
    out = PutWords(out, xyz, 3);
    Commit(size_t(CornerDetails(out, normal, uv) - start));
  }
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

  // Space for `bytes` more bytes at the end of the buffer; Commit(bytes)
  // keeps what was put there, and writes the buffer out once it is a block.
  unsigned char *Room(size_t bytes) {
    if (used_ + bytes > buffer_.size()) {
      Flush();
      if (bytes > buffer_.size()) buffer_.resize(bytes);
    }
    return buffer_.data() + used_;
  }
  void Commit(size_t bytes) {
    used_ += bytes;
    if (used_ >= BlockSize) Flush();
  }
  template <typename T>
  static unsigned char *PutWords(unsigned char *out, const T *values, int count) {
    static_assert(sizeof(T) == 4, "model files hold 32-bit words");
    for (int i = 0; i < count; i++, out += 4) {
      uint32_t w;
      memcpy(&w, &values[i], 4);
      w = __builtin_bswap32(w);
      memcpy(out, &w, 4);
    }
    return out;
  }
  // A corner's optional normal and texture coordinate, and its end.
  static constexpr size_t CornerDetailsMost = 13 + 9 + 1;
  static unsigned char *CornerDetails(unsigned char *out, const float *normal, const float *uv) {
    if (normal) {
      *out++ = FVNormal;
      out = PutWords(out, normal, 3);
    }
    if (uv) {
      *out++ = FVTexture;
      out = PutWords(out, uv, 2);
    }
    *out++ = 0;
    return out;
  }
  template <typename T>
  void Words(const T *values, int count) {
    PutWords(Room(size_t(count) * 4), values, count);
    Commit(size_t(count) * 4);
  }

  FILE *file_;
  std::vector<unsigned char> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace modelformat
