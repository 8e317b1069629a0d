// Light, Camera and Import blocks, written each time traversal reaches
// their node.
#include <cmath>
#include <cstdio>

#include "fromvrml.h"
#include "gl_matrix.h"
#include "world_text.h"

namespace {

const double kDegreesPerRadian = 180.0 / 3.141592653589793;

// Raises light_material_count before writing, so the count names this block until the next call,
// and print_light relies on that. Intensity is folded into the emission, the one non-zero colour:
// (1, 0.5, 0) at intensity 0.5 gives 0.5 0.25 0. The caller's end text must close the block.
void print_light_material(const float* color, float intensity, const char* end) {
  ++light_material_count;
  printf("Material %s_lightmat_%d {\n", fileprefix.c_str(), light_material_count);
  printf("\tAmbient    0.0 0.0 0.0\n");
  printf("\tDiffuse    0.0 0.0 0.0\n");
  printf("\tEmission   %f %f %f\n", color[0] * intensity, color[1] * intensity, color[2] * intensity);
  printf("\tSpecular   0.0 0.0 0.0\n");
  printf("\tShininess  0.0\n");
  printf("\tAlpha      1.0 \n");
  printf("%s", end);
}

// F = inverse(lookat from the eye towards the point) x M.
void looking_frame(QvState* state, const float eye[3], const float at[3], MH3D_Matrix F) {
  MH3D_Matrix L, M;
  MH3D_gl_lookat(eye[0], eye[1], eye[2], at[0], at[1], at[2], 0, L);
  // The lookat matrix takes the surroundings into the viewer's space; its inverse places the
  // viewer in the surroundings, which is what a frame needs.
  MH3D_invert(L, MH3D_determinant(L), L);
  AnalyseMatrixStack(state, M);
  MH3D_mul(F, L, M);
}

// Call it after print_light_material for the same light, because the material line uses the
// current light_material_count. An identity frame is left out.
void print_light(const MH3D_Matrix F, const char* angle_line) {
  ++light_count;
  printf("Light %s_light_%d {\n", fileprefix.c_str(), light_count);
  if (!is_identity(F)) print_frame(F, "\tframe      ", "\t             ");
  printf("\tmaterial     %s_lightmat_%d\n", fileprefix.c_str(), light_material_count);
  printf("%s", angle_line);
  printf("}\n\n");
}

}  // namespace

void PrintDirectionalLightInfo(QvState* state, QvDirectionalLight* node) {
  print_light_material(node->color.value, node->intensity.value, "}\n\n");
  // With the eye at the origin, the direction vector itself is the point to look at.
  const float eye[3] = {0.0f, 0.0f, 0.0f};
  MH3D_Matrix F;
  looking_frame(state, eye, node->direction.value, F);
  print_light(F, "\tangle        0.0\n");
}

void PrintPointLightInfo(QvState* state, QvPointLight* node) {
  print_light_material(node->color.value, node->intensity.value, "}\n");
  MH3D_Matrix T, M, F;
  const float* l = node->location.value;
  MH3D_gl_translate(l[0], l[1], l[2], T);
  AnalyseMatrixStack(state, M);
  // For row vectors the left factor acts first, so the location is applied in the node's own space
  // and M then carries it into the world.
  MH3D_mul(F, T, M);
  print_light(F, "\tangle        180.0\n");
}

void PrintSpotLightInfo(QvState* state, QvSpotLight* node) {
  print_light_material(node->color.value, node->intensity.value, "}\n");
  const float* l = node->location.value;
  const float* d = node->direction.value;
  // The target lies one direction vector beyond the location: location (1, 2, 3) with direction
  // (0, 0, -1) looks at (1, 2, 2).
  const float at[3] = {l[0] + d[0], l[1] + d[1], l[2] + d[2]};
  MH3D_Matrix F;
  looking_frame(state, l, at, F);
  char angle[64];
  // The angle is held in radians and written in degrees, so 0.785398 becomes about 45.
  snprintf(angle, sizeof angle, "\tangle        %f\n", node->cutOffAngle.value * kDegreesPerRadian);
  print_light(F, angle);
}

void PrintPerspCameraInfo(QvState* state, QvPerspectiveCamera* node) {
  MH3D_Matrix R, T, M, F;
  rotation_matrix(node->orientation.axis, node->orientation.angle, R);
  const float* p = node->position.value;
  MH3D_gl_translate(p[0], p[1], p[2], T);
  AnalyseMatrixStack(state, M);
  // The order is rotate, translate, then M. Swapping the first two would swing the position around
  // the origin by the camera's orientation.
  MH3D_mul(F, R, T);
  MH3D_mul(F, F, M);
  printf("Camera %s_camera {\n", fileprefix.c_str());
  if (!is_identity(F)) print_frame(F, "\tframe      ", "\t             ");
  printf("\tperspective  %f 1.0 0.01 50000.0 0.0\n", node->heightAngle.value * kDegreesPerRadian);
  printf("}\n\n");
}

void IncludeWorld(QvState* state, QvWWWInline* node) {
  MH3D_Matrix M;
  AnalyseMatrixStack(state, M);
  printf("Import file {\n");
  if (!is_identity(M)) print_frame(M, "\t    frame      ", "\t                 ");
  // A null element means that no anchor is in force, and the Url line is then left out.
  QvElement* anchor = state->getTopElement(QvState::WWWAnchorIndex);
  if (anchor != nullptr)
    printf("\t    Url      %s\n", wt_quoted(static_cast<QvWWWAnchor*>(anchor->data)->name.getString()).c_str());
  printf("\t    File %s \n", wt_quoted(node->name.getString()).c_str());
  printf("}\n\n");
}
