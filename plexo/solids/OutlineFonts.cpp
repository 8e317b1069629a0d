/*
 * Turns a stream of font records into a table of 128 glyphs whose edges and triangles hang on
 * linked lists. ReadOutlineFont loads the whole file and passes the bytes to ReadOutlineFontData,
 * which takes them apart through a Reader. Each shape record belongs to the glyph named by the
 * last character record before it. Only a stream that reaches its end record undamaged gives a
 * font; otherwise the partly filled table is freed and the result is null. The caller owns the
 * font and releases it with FreeFontTable.
 */
#include "solids/OutlineFonts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"

namespace {

// The position never passes the size, so the subtraction in Floats cannot wrap. A read that fails
// consumes nothing.
class Reader {
 public:
  Reader(const unsigned char *data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  bool Byte(int *out) {
    if (at_ >= size_) return false;
    *out = data_[at_++];
    return true;
  }
  bool Floats(float *out, int count) {
    if (size_ - at_ < size_t(count) * 4) return false;
    for (int i = 0; i < count; ++i, at_ += 4) {
      // The shifts give the same value on a host of either byte order: 3F 80 00 00 becomes
      // 0x3F800000, which is 1.0.
      uint32_t bits = uint32_t(data_[at_]) << 24 | uint32_t(data_[at_ + 1]) << 16 |
                      uint32_t(data_[at_ + 2]) << 8 | uint32_t(data_[at_ + 3]);
      memcpy(&out[i], &bits, 4);
    }
    return true;
  }

 private:
  const unsigned char *data_;
  size_t size_;
  size_t at_ = 0;
};

OutlineFont *NewFontTable() {
  OutlineFont *font = static_cast<OutlineFont *>(Allocate(sizeof(OutlineFont)));
  // Zeroed memory makes every glyph undefined with empty lists; both the search for a list's tail
  // and the freeing rely on those nulls.
  memset(font, 0, sizeof *font);
  return font;
}

const char *LastComponent(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

void FreeFontTable(OutlineFont *font) {
  if (!font) return;
  for (Glyph &g : font->Glyphs) {
    for (GlyphEdge *e = g.Edges, *n; e; e = n) {
      // The link is read before its node is freed.
      n = e->Next;
      Free(e);
    }
    for (GlyphTriangle *t = g.Triangles, *n; t; t = n) {
      n = t->Next;
      Free(t);
    }
  }
  Free(font);
}

OutlineFont *ReadOutlineFontData(const unsigned char *data, size_t size, const char *name) {
  OutlineFont *font = NewFontTable();
  Reader in(data, size);
  Glyph *current = nullptr;
  // The tail of each list of the current glyph, so appending is constant.
  GlyphEdge **edgeTail = nullptr;
  GlyphTriangle **triangleTail = nullptr;
  bool complete = false, damaged = false;
  int code;
  while (!damaged && !complete && in.Byte(&code)) {
    switch (code) {
      case FontCharacter: {
        int c;
        float advance;
        // A code above 127 would index past the glyph table.
        if (!in.Byte(&c) || c > 127 || !in.Floats(&advance, 1)) {
          damaged = true;
          break;
        }
        current = &font->Glyphs[c];
        current->Advance = advance;
        current->Defined = 1;
        // A character may occur twice: the later advance replaces the earlier one, but new shapes
        // are added behind those already there.
        edgeTail = &current->Edges;
        while (*edgeTail) edgeTail = &(*edgeTail)->Next;
        triangleTail = &current->Triangles;
        while (*triangleTail) triangleTail = &(*triangleTail)->Next;
        break;
      }
      case FontTriangle: {
        float p[6];
        // A shape with no character before it has no list to join, so it counts as damage.
        if (!current || !in.Floats(p, 6)) {
          damaged = true;
          break;
        }
        GlyphTriangle *t = static_cast<GlyphTriangle *>(Allocate(sizeof(GlyphTriangle)));
        *t = GlyphTriangle{nullptr, p[0], p[1], p[2], p[3], p[4], p[5]};
        *triangleTail = t;
        triangleTail = &t->Next;
        break;
      }
      case FontEdge: {
        float p[4];
        int smooth;
        if (!current || !in.Floats(p, 4) || !in.Byte(&smooth)) {
          damaged = true;
          break;
        }
        GlyphEdge *e = static_cast<GlyphEdge *>(Allocate(sizeof(GlyphEdge)));
        *e = GlyphEdge{nullptr, p[0], p[1], p[2], p[3], smooth};
        *edgeTail = e;
        edgeTail = &e->Next;
        break;
      }
      case FontEnd:
        complete = true;
        break;
      default:
        break;
    }
  }
  // Running out of bytes before the end record is a failure too; bytes after that record are not
  // read.
  if (!complete || damaged) {
    fprintf(stderr, "Error in font: %s\a\n", name);
    FreeFontTable(font);
    return nullptr;
  }
  fprintf(debug, "Font %s loaded\n", name);
  return font;
}

OutlineFont *ReadOutlineFont(const char *path) {
  const char *name = LastComponent(path);
  FILE *f = fopen(path, "rb");
  if (!f) {
    // Saved at once, as the first fprintf may change errno.
    int error = errno;
    fprintf(stderr, "Error: Couldn't load font: %s\n", name);
    fprintf(stderr, "reason: %s\n", strerror(error));
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  unsigned char block[65536];
  size_t got;
  while ((got = fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
  fclose(f);
  return ReadOutlineFontData(bytes.data(), bytes.size(), name);
}
