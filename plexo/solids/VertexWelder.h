// New vertices for a generator's polygons, one per single-precision
// position: corners that neighbouring polygons share are made once, so the
// vertex merge that follows has only the object's own vertices to join.
#pragma once

#include <cstddef>
#include <vector>

struct Vertex;

class VertexWelder {
 public:
  // `expected`: about how many corners will be asked for.
  explicit VertexWelder(size_t expected = 1024);
  // The vertex at the position, made on first use.
  Vertex *At(const double position[3]);

 private:
  struct Slot {
    float x, y, z;
    Vertex *vertex;  // null while the slot is free
  };
  void Grow();
  std::vector<Slot> slots_;
  size_t used_ = 0;
};
