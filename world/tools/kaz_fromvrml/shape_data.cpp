/*
 * Collects the lists in force for a shape and fetches the values of single vertices from them.
 * read must succeed before any lookup, because it stores the pointers they use; these point into
 * the state's nodes and the caller's index fields, which must outlive the object. A writer gets an
 * index from binding_index and passes it to normal or colour. Their range checks turn the -1 of a
 * missing entry into zeros and raise bad_indices, which a writer can report at the end.
 */
#include "shape_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void zero(float out[3]) { out[0] = out[1] = out[2] = 0.0f; }

}  // namespace

void unknown_binding(const char* what) {
  fprintf(stderr, "Error: %s Binding unknown. Exiting\n", what);
  fail_exit();
}

bool Shape_Data::read(QvState* state, const QvMFLong& coords, const QvMFLong& materials,
                      const QvMFLong& normal_list, const QvMFLong& textures) {
  QvElement* c = state->getTopElement(QvState::Coordinate3Index);
  // Only the coordinates are required. The other lists stay null when nothing is in force, and the
  // lookups test for that.
  if (c == nullptr) return false;
  points = &static_cast<QvCoordinate3*>(c->data)->point;
  QvElement* n = state->getTopElement(QvState::NormalIndex);
  normals = n ? &static_cast<QvNormal*>(n->data)->vector : nullptr;
  QvElement* t = state->getTopElement(QvState::TextureCoordinate2Index);
  texture_points = t ? &static_cast<QvTextureCoordinate2*>(t->data)->point : nullptr;
  QvElement* m = state->getTopElement(QvState::MaterialIndex);
  colours = m ? &static_cast<QvMaterial*>(m->data)->diffuseColor : nullptr;
  coord_index = &coords;
  material_index = &materials;
  normal_index = &normal_list;
  texture_index = &textures;
  AnalyseTexture2Transform(state, texture_matrix);
  return true;
}

void Shape_Data::point(long index, float out[3]) {
  if (index < 0 || index >= points->num()) {
    ++bad_indices;
    return zero(out);
  }
  // Values lie flat, three to a point, so index 2 starts at element 6.
  memcpy(out, &points->values[static_cast<size_t>(index) * 3], 3 * sizeof(float));
}

void Shape_Data::normal(long index, float out[3]) {
  if (normals == nullptr || index < 0 || index >= normals->num()) {
    ++bad_indices;
    return zero(out);
  }
  memcpy(out, &normals->values[static_cast<size_t>(index) * 3], 3 * sizeof(float));
  float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  // Shorter vectors keep their length, which avoids dividing by zero or nearly zero.
  if (length > 1e-6f)
    for (int k = 0; k < 3; ++k) out[k] /= length;
}

void Shape_Data::colour(long index, float out[3]) {
  if (colours == nullptr || index < 0 || index >= colours->num()) {
    ++bad_indices;
    return zero(out);
  }
  memcpy(out, &colours->values[static_cast<size_t>(index) * 3], 3 * sizeof(float));
}

void Shape_Data::texture(int position, long coord, float out[3]) {
  // Without its own index list a vertex uses its coordinate index for the texture point too.
  long index = absent(texture_index) ? coord : entry(texture_index, position);
  if (texture_points == nullptr || index < 0 || index >= texture_points->num()) {
    ++bad_indices;
    return zero(out);
  }
  float uv[3] = {texture_points->values[static_cast<size_t>(index) * 2],
                 texture_points->values[static_cast<size_t>(index) * 2 + 1], 0.0f};
  MH3D_transform_point_3D(uv, texture_matrix, uv);
  out[0] = uv[0];
  out[1] = uv[1];
  // The transform may give a third component, which is dropped here.
  out[2] = 0.0f;
}

long Shape_Data::entry(const QvMFLong* list, int position) {
  return position >= 0 && position < list->num() ? list->values[static_cast<size_t>(position)] : -1;
}

// A list that starts with -1 counts as absent. The length is tested first, as an empty list has no
// first value.
bool Shape_Data::absent(const QvMFLong* list) { return list->num() == 0 || list->values[0] == -1; }

long Shape_Data::binding_index(const char* binding, const QvMFLong* list, int position, long coord,
                               int face) const {
  std::string b = binding;
  // For coordinates 7 8 9 and no index list, the vertex at position 1 gets 8 here, 1 under
  // PER_VERTEX and 0 under PER_FACE, being in the first face.
  if (b == "PER_VERTEX_INDEXED" || b == "DEFAULT") return absent(list) ? coord : entry(list, position);
  if (b == "OVERALL") return 0;
  if (b == "PER_PART" || b == "PER_FACE") return face;
  if (b == "PER_FACE_INDEXED") return absent(list) ? entry(coord_index, face) : entry(list, face);
  if (b == "PER_VERTEX") return position;
  return -2;
}
