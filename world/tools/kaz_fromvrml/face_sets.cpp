// An IndexedFaceSet becomes one triangle list of fan triangles and a Node
// block that places it.
#include <cstdio>
#include <cstring>
#include <utility>

#include "shape_data.h"

namespace {

// One corner of a triangle: point, normal, colour and texture coordinates. The last three are
// filled and printed only if the shape has them.
struct Corner {
  float p[3], n[3], c[3], t[3];
};

void print_group(const char* head, const float* a, const float* b, const float* c, const char* tail) {
  printf("%s%f %f %f %f %f %f %f %f %f%s", head, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], tail);
}

}  // namespace

// Cuts each face into a fan around its first corner, looks up the data of the three corners, puts
// them in the right order and prints them. Missing coordinates end the program before any of the
// list is printed.
static void PrintTriangles(QvState* state, QvIndexedFaceSet* node, float determinant,
                           const char* material_binding, const char* normal_binding) {
  Shape_Data data;
  if (!data.read(state, node->coordIndex, node->materialIndex, node->normalIndex, node->textureCoordIndex)) {
    fprintf(stderr, "ERROR: Cannot find Coordinates\n");
    fail_exit();
  }
  const bool with_normals = data.normals != nullptr;
  const bool with_textures = data.texture_points != nullptr;
  // With an OVERALL or DEFAULT binding the corners get no colours, since one material covers the
  // whole shape.
  const bool with_colours = data.colours != nullptr && strcmp(material_binding, "OVERALL") != 0 &&
                            strcmp(material_binding, "DEFAULT") != 0;
  const char* ordering = CheckShapeHints(state);
  const bool clockwise = strcmp(ordering, "CLOCKWISE") == 0;
  const bool counterclockwise = strcmp(ordering, "COUNTERCLOCKWISE") == 0;

  // Counted before printing, so the first list is number 1. ParseIndexedFaceSet uses the same
  // value afterwards to refer to this list.
  ++trilist_count;
  printf("Trianglelist %s_trilist_%d {\n", fileprefix.c_str(), trilist_count);

  const QvMFLong& index = node->coordIndex;
  for_each_index_run(index, [&](int start, int end, int face) {
    const int n = end - start;
    // A face of five corners gives (0,1,2), (0,2,3) and (0,3,4). A run of fewer than three indices
    // gives no triangle.
    for (int k = 1; k + 1 < n; ++k) {
      const int at[3] = {start, start + k, start + k + 1};
      Corner v[3];
      int agreeing = 0;
      for (int i = 0; i < 3; ++i) {
        long coord = index.values[static_cast<size_t>(at[i])];
        data.point(coord, v[i].p);
        if (with_normals) {
          long ni = data.binding_index(normal_binding, data.normal_index, at[i], coord, face);
          // Here -2 reports a binding name that binding_index does not know.
          if (ni == -2) unknown_binding("Normal");
          data.normal(ni, v[i].n);
        }
        if (with_colours) {
          long ci = data.binding_index(material_binding, data.material_index, at[i], coord, face);
          if (ci == -2) unknown_binding("Material");
          data.colour(ci, v[i].c);
        }
        if (with_textures) data.texture(at[i], coord, v[i].t);
      }
      if (with_normals) {
        float a[3], b[3], N[3];
        // Both edges start at corner 1, so N points away from the side on which the corners run
        // counterclockwise. For (0,0,0), (1,0,0), (1,1,0) it is (0,0,-1). Normals that agree with
        // N therefore speak for a clockwise order.
        for (int k2 = 0; k2 < 3; ++k2) {
          a[k2] = v[0].p[k2] - v[1].p[k2];
          b[k2] = v[2].p[k2] - v[1].p[k2];
        }
        N[0] = a[1] * b[2] - a[2] * b[1];
        N[1] = a[2] * b[0] - a[0] * b[2];
        N[2] = a[0] * b[1] - a[1] * b[0];
        for (int i = 0; i < 3; ++i)
          if (N[0] * v[i].n[0] + N[1] * v[i].n[1] + N[2] * v[i].n[2] > 0) ++agreeing;
      }
      // A negative determinant means that the matrix mirrors the shape and turns the order round.
      // The triangle above with normals along +z has agreeing = 0: it stays as it is for a
      // positive determinant and is flipped for a negative one. A determinant of zero never flips.
      bool flip = ((clockwise || agreeing >= 2) && determinant > 0) ||
                  ((counterclockwise || agreeing <= 1) && determinant < 0);
      if (flip) {
        printf("# flip\n");
        // Swaps whole corners, so normals, colours and texture coordinates stay with their points.
        std::swap(v[1], v[2]);
      }
      print_group("\ttriangle   p  ", v[0].p, v[1].p, v[2].p, " ");
      if (with_normals) print_group("\\\n\t     n  ", v[0].n, v[1].n, v[2].n, " ");
      if (with_colours) print_group("\\\n\t     c  ", v[0].c, v[1].c, v[2].c, "");
      if (with_textures) print_group("\\\n\t     t  ", v[0].t, v[1].t, v[2].t, " ");
      printf("\n");
    }
  });
  printf("}\n\n");
  // Goes to standard error, as standard output carries the converted world.
  if (data.bad_indices > 0)
    fprintf(stderr, "Warning: %ld indices beyond their lists in %s_trilist_%d\n", data.bad_indices,
            fileprefix.c_str(), trilist_count);
}

// The material and texture blocks have to be finished before the triangle list begins, because
// each is a block of its own in the same output. The Node block comes last, since it names the
// list by its number.
void ParseIndexedFaceSet(QvState* state, QvIndexedFaceSet* node) {
  const char* material_binding = CheckMaterialBindings(state);
  const char* normal_binding = CheckNormalBindings(state);
  print_shape_material(state);
  if (!state->isEmpty(QvState::Texture2Index)) PrintTexture(state);
  MH3D_Matrix M;
  AnalyseMatrixStack(state, M);
  // Only the sign is used, to tell whether the matrix mirrors the shape.
  float d = MH3D_determinant(M);
  PrintTriangles(state, node, d, material_binding, normal_binding);
  std::string prefix = fileprefix + "_trilist_";
  PrintNodeCommon(state, M, prefix.c_str(), trilist_count, trilist_count);
  // Closes the block that PrintNodeCommon began.
  printf("}\n\n");
}
