// The converter state, the composition of the two transformation stacks and
// the binding names the shape writers read.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fromvrml.h"
#include "gl_matrix.h"
#include "world_text.h"

// Starts the name of the numbered blocks and of the image files. Init_VRML replaces this value
// with a name made from the input's.
std::string fileprefix = "nul";
int tmp_texture_files = 0;
int default_printed = 0;
int node_count = 0;
int trilist_count = 0;
int polyline_count = 0;
int light_count = 0;
int light_material_count = 0;
// A material's or texture's place in its table is the number in its printed name, so entries must
// not be moved or removed during a conversion.
std::vector<QvMaterial*> Mat_table;
std::vector<QvTexture2*> Text_table;

// Has to run before each conversion: it restarts the numbering and forgets which blocks were
// already written. Clearing the tables drops the pointers but deletes no nodes.
void Init_VRML(const char* base_name, int tmp_flag) {
  fileprefix = wt_safe_name(base_name);
  tmp_texture_files = tmp_flag;
  default_printed = node_count = trilist_count = polyline_count = 0;
  light_count = light_material_count = 0;
  reset_primitive_caches();
  Mat_table.clear();
  Text_table.clear();
}

// Does not return. Callers such as write_image rely on that, as their next lines would use a file
// that could not be opened.
void fail_exit() {
  fflush(stdout);
  exit(1);
}

// Builds the matrix from the half-angle quaternion (c, x, y, z), for row vectors and an angle in
// radians. The axis may have any length but zero, which leaves the identity. A quarter turn about
// z has c = z = 0.7071, so R[0][0] = 0 and R[0][1] = 1: the x axis goes to y.
void rotation_matrix(const float axis[3], float angle, MH3D_Matrix R) {
  MH3D_identity(R);
  float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (length == 0.0f) return;
  float s = std::sin(angle / 2), c = std::cos(angle / 2);
  float x = s * axis[0] / length, y = s * axis[1] / length, z = s * axis[2] / length;
  R[0][0] = 1 - 2 * y * y - 2 * z * z;
  R[0][1] = 2 * x * y + 2 * c * z;
  R[0][2] = 2 * x * z - 2 * c * y;
  R[1][0] = 2 * x * y - 2 * c * z;
  R[1][1] = 1 - 2 * x * x - 2 * z * z;
  R[1][2] = 2 * y * z + 2 * c * x;
  R[2][0] = 2 * x * z + 2 * c * y;
  R[2][1] = 2 * y * z - 2 * c * x;
  R[2][2] = 1 - 2 * x * x - 2 * y * y;
}

namespace {

// M = M x Q for each matrix of the list, in order.
void multiply_all(MH3D_Matrix M, std::initializer_list<const float (*)[4]> list) {
  // M is an operand and the result at once, so MH3D_mul has to allow that. With row vectors the
  // first matrix of the list acts first.
  for (const float(*Q)[4] : list) MH3D_mul(M, M, Q);
}

// The scale and the rotation act about the center, and the scale along axes turned by
// scaleOrientation; the translation comes last. With center (1,0,0) and a scale of 2, the point
// (3,0,0) goes to 2, then 4, then back to 5, while the center itself stays put.
void transform_matrix(const QvTransform* t, MH3D_Matrix Q) {
  MH3D_Matrix to_origin, back, unorient, scale, orient, rotate, move;
  MH3D_gl_translate(-t->center.value[0], -t->center.value[1], -t->center.value[2], to_origin);
  rotation_matrix(t->scaleOrientation.axis, -t->scaleOrientation.angle, unorient);
  MH3D_gl_scale(t->scaleFactor.value[0], t->scaleFactor.value[1], t->scaleFactor.value[2], scale);
  rotation_matrix(t->scaleOrientation.axis, t->scaleOrientation.angle, orient);
  rotation_matrix(t->rotation.axis, t->rotation.angle, rotate);
  MH3D_gl_translate(t->center.value[0], t->center.value[1], t->center.value[2], back);
  MH3D_gl_translate(t->translation.value[0], t->translation.value[1], t->translation.value[2], move);
  MH3D_copy(Q, to_origin);
  multiply_all(Q, {unorient, scale, orient, rotate, back, move});
}

}  // namespace

// Walks from the newest element to the oldest and multiplies each on the right, so the
// transformation nearest to the shape acts first. A Translation followed by a Scale gives M =
// Scale x Translation. An empty stack gives the identity.
void AnalyseMatrixStack(QvState* state, MH3D_Matrix M) {
  MH3D_identity(M);
  for (QvElement* e = state->getTopElement(QvState::TransformationIndex); e != nullptr; e = e->next) {
    MH3D_Matrix Q;
    switch (e->type) {
      case QvElement::MatrixTransform:
        MH3D_copy(Q, static_cast<QvMatrixTransform*>(e->data)->matrix.value);
        break;
      case QvElement::Rotation: {
        const QvSFRotation& r = static_cast<QvRotation*>(e->data)->rotation;
        rotation_matrix(r.axis, r.angle, Q);
        break;
      }
      case QvElement::Scale: {
        const float* s = static_cast<QvScale*>(e->data)->scaleFactor.value;
        MH3D_gl_scale(s[0], s[1], s[2], Q);
        break;
      }
      case QvElement::Transform:
        transform_matrix(static_cast<QvTransform*>(e->data), Q);
        break;
      case QvElement::Translation: {
        const float* t = static_cast<QvTranslation*>(e->data)->translation.value;
        MH3D_gl_translate(t[0], t[1], t[2], Q);
        break;
      }
      // An element of another type leaves M as it is.
      default:
        MH3D_identity(Q);
        break;
    }
    MH3D_mul(M, M, Q);
  }
}

// The same walk for texture coordinates: z is not moved or scaled and the rotation is about the z
// axis, so the flat transformation fits the 4 x 4 functions.
void AnalyseTexture2Transform(QvState* state, MH3D_Matrix T) {
  MH3D_identity(T);
  for (QvElement* e = state->getTopElement(QvState::Texture2TransformationIndex); e != nullptr; e = e->next) {
    const QvTexture2Transform* t = static_cast<QvTexture2Transform*>(e->data);
    MH3D_Matrix to_origin, scale, rotate, back, move, Q;
    const float z_axis[3] = {0.0f, 0.0f, 1.0f};
    MH3D_gl_translate(-t->center.value[0], -t->center.value[1], 0.0f, to_origin);
    MH3D_gl_scale(t->scaleFactor.value[0], t->scaleFactor.value[1], 1.0f, scale);
    rotation_matrix(z_axis, t->rotation.value, rotate);
    MH3D_gl_translate(t->center.value[0], t->center.value[1], 0.0f, back);
    MH3D_gl_translate(t->translation.value[0], t->translation.value[1], 0.0f, move);
    MH3D_copy(Q, to_origin);
    multiply_all(Q, {scale, rotate, back, move});
    MH3D_mul(T, T, Q);
  }
}

// Each entry may be off by 1e-5, since products of sines and cosines seldom give exact zeros and
// ones.
int is_identity(const MH3D_Matrix M) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(M[i][j] - (i == j ? 1.0f : 0.0f)) > 1e-5f) return 0;
  return 1;
}

namespace {

// The stack must be one of the two binding stacks, as anything but MaterialBindingIndex is cast to
// a normal binding. "DEFAULT" stands for a property that was never set.
const char* binding_of(QvState* state, QvState::StackIndex stack) {
  QvElement* top = state->getTopElement(stack);
  if (top == nullptr) return "DEFAULT";
  if (stack == QvState::MaterialBindingIndex) return static_cast<QvMaterialBinding*>(top->data)->value.valueName;
  return static_cast<QvNormalBinding*>(top->data)->value.valueName;
}

}  // namespace

const char* CheckMaterialBindings(QvState* state) { return binding_of(state, QvState::MaterialBindingIndex); }

const char* CheckNormalBindings(QvState* state) { return binding_of(state, QvState::NormalBindingIndex); }

// Without hints the answer is "DEFAULT", which the face set writer matches with neither ordering.
const char* CheckShapeHints(QvState* state) {
  QvElement* top = state->getTopElement(QvState::ShapeHintsIndex);
  if (top == nullptr) return "DEFAULT";
  return static_cast<QvShapeHints*>(top->data)->vertexOrdering.valueName;
}

// The result points into the field or is the fallback itself, so it is valid only as long as they
// are. Further colours are ignored.
const float* first_colour(const QvMFColor& field, const float* fallback) {
  return field.num() > 0 ? field.values.data() : fallback;
}

float first_value(const QvMFFloat& field, float fallback) {
  return field.num() > 0 ? field.values[0] : fallback;
}
