// Outline fonts: per character its advance, the triangles that fill it and
// the edges of its outline (each with the lighting of the side wall built
// along it). A font file is a stream of records: 0 character (code byte,
// advance), 1 triangle (six floats), 2 edge (four floats, smooth byte),
// 3 end; floats are big-endian IEEE singles and one em is one unit.
#pragma once

#include <cstddef>

struct GlyphEdge {
  GlyphEdge *Next;
  float x1, y1, x2, y2;
  int SmoothEdge;
};

struct GlyphTriangle {
  GlyphTriangle *Next;
  float x1, y1, x2, y2, x3, y3;
};

struct Glyph {
  int Defined;
  float Advance;
  GlyphEdge *Edges;
  GlyphTriangle *Triangles;
};

struct OutlineFont {
  Glyph Glyphs[128];
};

const int FontCharacter = 0, FontTriangle = 1, FontEdge = 2, FontEnd = 3;

// The font, or null with the reason on the error stream.
OutlineFont *ReadOutlineFont(const char *path);
// The same from bytes in memory; `name` is used in the messages.
OutlineFont *ReadOutlineFontData(const unsigned char *data, size_t size, const char *name);
void FreeFontTable(OutlineFont *font);
