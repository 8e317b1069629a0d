// Plain polygons (coordinates only: no normals, texture coordinates or
// children) kept packed per sub object: a triangle takes 48 bytes here, or
// 24 when its corners are numbers into a vertex table, against 208 as a
// linked polygon with its beads; for models of millions of polygons that is
// most of the fresh memory a conversion clears.
#pragma once

#include <cstddef>
#include <vector>

#include "PlexoLibrary.h"

struct PackedPolygon {
  MMaterialPtr material;
  PolygonLighting lighting;
  int32_t lightGroup;
  uint32_t corners;
  // Either three coordinates per corner, or a vertex number per corner
  // into `table` (three reals a vertex).
  const real* coordinates;
  const uint32_t* vertices;
  const real* table;

  const real* Corner(uint32_t i) const { return table ? table + size_t(vertices[i]) * 3 : coordinates + 3 * i; }
};

// Adds a polygon to `s`; its coordinates or vertex numbers are copied.
void PackPolygon(MSubObjectPtr s, const PackedPolygon& p);

// Drops the packed polygons of `s`; the memory goes back once no sub object
// holds any.
void ForgetPackedPolygons(MSubObjectPtr s);

// The packed polygons of one sub object, the newest first (the order in
// which Plexo_AddPolygon's list holds its polygons).
class PackedPolygonsOf {
 public:
  explicit PackedPolygonsOf(MSubObjectPtr s);
  bool Next(PackedPolygon* p);

  // Polygons laid one after another, all with coordinates or all numbering
  // the vertices of one table.
  struct Run {
    const char* begin;
    const char* end;
    const real* table;
  };

 private:
  const std::vector<Run>* runs_ = nullptr;
  size_t run_ = 0;  // runs left to read, counted from the end
  const char* at_ = nullptr;
};
