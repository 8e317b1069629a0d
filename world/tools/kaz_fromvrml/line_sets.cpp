// An IndexedLineSet becomes one line list of segments and a Node block that
// places it.
#include <cstdio>
#include <cstring>

#include "shape_data.h"

namespace {

// The values of one end of a segment. Only p is filled for every segment; n, c and t stay
// uninitialised unless their with_ flag is on, so printing must test the same flags.
struct End {
  float p[3], n[3], c[3], t[3];
};

// Heads for the optional values begin with a backslash and newline, so the line above is continued
// only when another value really follows.
void print_pair(const char* head, const float* a, const float* b, const char* tail) {
  printf("%s%f %f %f  %f %f %f%s", head, a[0], a[1], a[2], b[0], b[1], b[2], tail);
}

}  // namespace

static void PrintPolyLines(QvState* state, QvIndexedLineSet* node, const char* material_binding,
                           const char* normal_binding) {
  Shape_Data data;
  if (!data.read(state, node->coordIndex, node->materialIndex, node->normalIndex, node->textureCoordIndex)) {
    fprintf(stderr, "ERROR: Cannot find Coordinates\n");
    fail_exit();
  }
  bool with_normals = data.normals != nullptr && data.normals->num() > 0;
  const bool with_textures = data.texture_points != nullptr;
  const bool overall = strcmp(material_binding, "OVERALL") == 0 || strcmp(material_binding, "DEFAULT") == 0;
  // A single overall colour is written only when there are no normals. DEFAULT counts as overall
  // here, although binding_index would treat it as indexed per vertex, so end_at must test overall
  // first.
  const bool with_colours = data.colours != nullptr && (!overall || !with_normals);

  ++polyline_count;
  printf("LineList %s_line_list_%d {\n", fileprefix.c_str(), polyline_count);

  // The values of the vertex at a position of the polyline.
  auto end_at = [&](int position, int polyline, End* e) {
    long coord = node->coordIndex.values[static_cast<size_t>(position)];
    data.point(coord, e->p);
    if (with_colours) {
      long ci = overall ? 0 : data.binding_index(material_binding, data.material_index, position, coord, polyline);
      // Only -2 means an unknown binding. An index of -1 goes on to colour, which gives zeros and
      // counts it.
      if (ci == -2) unknown_binding("Material");
      data.colour(ci, e->c);
    }
    if (with_textures) data.texture(position, coord, e->t);
  };
  auto normal_index = [&](int position, int polyline) {
    long coord = node->coordIndex.values[static_cast<size_t>(position)];
    long ni = data.binding_index(normal_binding, data.normal_index, position, coord, polyline);
    if (ni == -2) unknown_binding("Normal");
    return ni;
  };

  // Each run is one polyline joined vertex to vertex: indices 4 5 6 -1 give the segments 4-5 and
  // 5-6. A run with fewer than two vertices draws nothing but still takes a polyline number, which
  // keeps later per-part bindings in step.
  for_each_index_run(node->coordIndex, [&](int start, int end, int polyline) {
    for (int k = start + 1; k < end; ++k) {
      End a, b;
      end_at(k - 1, polyline, &a);
      end_at(k, polyline, &b);
      if (with_normals) {
        long na = normal_index(k - 1, polyline), nb = normal_index(k, polyline);
        // The range is tested before calling normal, which would give zeros instead. The first
        // failure clears with_normals for the rest of the list, so the warning appears once;
        // segments already written keep their normals.
        if (na < 0 || nb < 0 || na >= data.normals->num() || nb >= data.normals->num()) {
          fprintf(stderr, "Warning: Insufficient normals...\n");
          with_normals = false;
        } else {
          data.normal(na, a.n);
          data.normal(nb, b.n);
        }
      }
      print_pair("\tline p ", a.p, b.p, "");
      if (with_normals) print_pair("\\\n\t     n  ", a.n, b.n, " ");
      if (with_colours) print_pair("\\\n\t     c  ", a.c, b.c, "");
      if (with_textures) print_pair("\\\n\t     t  ", a.t, b.t, " ");
      printf("\n");
    }
  });
  printf("}\n\n");
  if (data.bad_indices > 0)
    fprintf(stderr, "Warning: %ld indices beyond their lists in %s_line_list_%d\n", data.bad_indices,
            fileprefix.c_str(), polyline_count);
}

void ParseIndexedLineSet(QvState* state, QvIndexedLineSet* node) {
  const char* material_binding = CheckMaterialBindings(state);
  const char* normal_binding = CheckNormalBindings(state);
  if (!state->isEmpty(QvState::Texture2Index)) PrintTexture(state);
  print_shape_material(state);
  MH3D_Matrix M;
  AnalyseMatrixStack(state, M);
  // This call raises polyline_count, so it must come before PrintNodeCommon, which then names the
  // new list as both first and last.
  PrintPolyLines(state, node, material_binding, normal_binding);
  std::string prefix = fileprefix + "_line_list_";
  PrintNodeCommon(state, M, prefix.c_str(), polyline_count, polyline_count);
  printf("}\n\n");
}
