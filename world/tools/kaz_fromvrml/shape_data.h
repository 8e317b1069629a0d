// What the face-set and line-set writers read from the state for a shape:
// the lists in force and the lookups of a vertex's normal, colour and
// texture coordinate by the bindings. Indices outside their lists give
// zeros and are counted, never read.
#pragma once

#include <string>

#include "fromvrml.h"

// Calls visit(start, end, number) for each run of an index list whose runs
// are closed by -1 entries and by the end of the list: positions start to
// end - 1, run number counted from 0. Empty runs between two -1 entries
// are visited (they count); the empty run after a final -1 is not.
template <class Visit>
void for_each_index_run(const QvMFLong& list, Visit visit) {
  const int count = list.num();
  int start = 0, number = 0;
  for (int position = 0; position <= count; ++position) {
    if (position < count && list.values[static_cast<size_t>(position)] != -1) continue;
    if (position == count && start == count) break;
    visit(start, position, number++);
    start = position + 1;
  }
}

// "Error: <what> Binding unknown. Exiting", then the process ends.
[[noreturn]] void unknown_binding(const char* what);

struct Shape_Data {
  const QvMFVec3f* points = nullptr;
  const QvMFVec3f* normals = nullptr;
  const QvMFVec2f* texture_points = nullptr;
  const QvMFColor* colours = nullptr;
  const QvMFLong* coord_index = nullptr;
  const QvMFLong* material_index = nullptr;
  const QvMFLong* normal_index = nullptr;
  const QvMFLong* texture_index = nullptr;
  MH3D_Matrix texture_matrix;
  long bad_indices = 0;

  // Reads the lists of the state; false when no Coordinate3 is in force.
  bool read(QvState* state, const QvMFLong& coords, const QvMFLong& materials, const QvMFLong& normals,
            const QvMFLong& textures);

  void point(long index, float out[3]);
  // Divided by its length when that exceeds 1e-6.
  void normal(long index, float out[3]);
  void colour(long index, float out[3]);
  // The vertex's texture coordinate (u, v, 0) transformed by the texture
  // matrix, with 0 as its third component.
  void texture(int position, long coord, float out[3]);

  // The normal or colour index of a vertex at the position, with the
  // coordinate index and the face (or polyline) number, by the binding;
  // -2 for a binding outside the table.
  long binding_index(const char* binding, const QvMFLong* list, int position, long coord, int face) const;
  // The entry of a list at a position, or -1 when it is beyond the list.
  static long entry(const QvMFLong* list, int position);
  static bool absent(const QvMFLong* list);
};
