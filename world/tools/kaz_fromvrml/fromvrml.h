// The converter's state and the writers of the world text blocks, shared by
// the traversal hooks. Output goes to the standard output, messages to the
// standard error.
#pragma once

#include <string>
#include <vector>

#include "QvNodes.h"
#include "QvState.h"
#include "matrix_h.h"

// The converter state; Init_VRML resets it.
extern std::string fileprefix;
extern int tmp_texture_files;
extern int default_printed;
extern int node_count;
extern int trilist_count;
extern int polyline_count;
extern int light_count;
extern int light_material_count;
extern std::vector<QvMaterial*> Mat_table;
extern std::vector<QvTexture2*> Text_table;

void Init_VRML(const char* base_name, int tmp_flag);
// Resets the caches of generated primitives.
void reset_primitive_caches();
void reset_sphere_cache();

void analyseState(QvNode* node, QvState* state, const char* class_name);
void AnalyseMatrixStack(QvState* state, MH3D_Matrix M);
void AnalyseTexture2Transform(QvState* state, MH3D_Matrix T);
int is_identity(const MH3D_Matrix M);
// The rotation by angle radians about the axis, for row vectors; the
// identity for an axis of length 0.
void rotation_matrix(const float axis[3], float angle, MH3D_Matrix R);
// Writes the head and body of a Node block; the caller writes its end.
void PrintNodeCommon(QvState* state, const MH3D_Matrix M, const char* prefix, int first, int last);
// The four frame lines with the given indentation of the first and the
// continuation lines.
void print_frame(const MH3D_Matrix M, const char* first, const char* rest);
const char* CheckMaterialBindings(QvState* state);
const char* CheckNormalBindings(QvState* state);
const char* CheckShapeHints(QvState* state);
// Ends the process after a failure that leaves the output incomplete.
[[noreturn]] void fail_exit();

int get_material_index(QvState* state);
int get_texture_index(QvState* state);
void PrintMaterial(QvState* state);
void PrintDefaultMaterial();
void PrintTexture(QvState* state);
// The material block for a shape: its material, or the default once.
void print_shape_material(QvState* state);

void ParseIndexedFaceSet(QvState* state, QvIndexedFaceSet* node);
void ParseIndexedLineSet(QvState* state, QvIndexedLineSet* node);
void PrintDirectionalLightInfo(QvState* state, QvDirectionalLight* node);
void PrintPointLightInfo(QvState* state, QvPointLight* node);
void PrintSpotLightInfo(QvState* state, QvSpotLight* node);
void PrintPerspCameraInfo(QvState* state, QvPerspectiveCamera* node);
void IncludeWorld(QvState* state, QvWWWInline* node);
void DrawCube(QvState* state, QvCube* node);
void DrawCone(QvState* state, QvCone* node);
void DrawCylinder(QvState* state, QvCylinder* node);
void DrawSphere(QvState* state, QvSphere* node);

// Writes (u, v, 0) of each texture point transformed by T, all nine results.
void PrintTextureLine(float t[3][3], const MH3D_Matrix T);
// The first entry of a colour field, or the fallback when it is empty.
const float* first_colour(const QvMFColor& field, const float* fallback);
float first_value(const QvMFFloat& field, float fallback);

// The program's whole run (main.cpp's main calls it); returns its status.
int fromvrml_main(int argc, char** argv);
