// The Node block that places a geometry: frame, material, texture, levels
// and the URL of the innermost anchor.
#include <cstdio>

#include "fromvrml.h"
#include "world_text.h"

// Only the first three columns are written; the fourth row holds the translation, as M is for row
// vectors.
void print_frame(const MH3D_Matrix M, const char* first, const char* rest) {
  printf("%sm %f %f %f \\\n", first, M[0][0], M[0][1], M[0][2]);
  printf("%s%f %f %f \\\n", rest, M[1][0], M[1][1], M[1][2]);
  printf("%s%f %f %f \\\n", rest, M[2][0], M[2][1], M[2][2]);
  printf("%s%f %f %f \n", rest, M[3][0], M[3][1], M[3][2]);
}

void PrintNodeCommon(QvState* state, const MH3D_Matrix M, const char* prefix, int first, int last) {
  // The number is used before the count rises, so node_count holds the number of the next node,
  // whereas polyline_count holds the last one used.
  printf("Node %s_node_%d {\n", fileprefix.c_str(), node_count);
  ++node_count;
  if (!is_identity(M)) print_frame(M, "\t    frame      ", "\t                 ");

  // Both an empty material stack and a negative index from the lookup end in default_material.
  int material = state->isEmpty(QvState::MaterialIndex) ? -1 : get_material_index(state);
  if (material >= 0) printf("\t    material %s_mat_%d\n", fileprefix.c_str(), material);
  else printf("\t    material default_material\n");

  int texture = state->isEmpty(QvState::Texture2Index) ? -1 : get_texture_index(state);
  if (texture >= 0) printf("\t    texture %s_text_%d\n", fileprefix.c_str(), texture);

  printf("\t    geometry ");
  // The range is inclusive and may run downwards: first 8 and last 5 write 8 7 6 5. The loop stops
  // on equality, so equal ends write one name.
  int step = first <= last ? 1 : -1;
  for (int n = first;; n += step) {
    printf("%s%d ", prefix, n);
    if (n == last) break;
  }
  printf("\n");

  QvElement* anchor = state->getTopElement(QvState::WWWAnchorIndex);
  if (anchor != nullptr)
    printf("\t    Url      %s\n", wt_quoted(static_cast<QvWWWAnchor*>(anchor->data)->name.getString()).c_str());
}
