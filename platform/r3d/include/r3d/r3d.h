// The 3D rasteriser (R3d) and geometry (G3d) calls that the real-time
// library makes, drawing through GLX and OpenGL, or recorded call by call for
// tests (r3d/Recorder.h).
//
// Conventions of this layer:
// - Matrices are 16 floats, element [row][column] at 4 * row + column, for
//   column vectors (p' = M p): the translation is in elements 3, 7 and 11.
// - Each graphics context has transform stacks (0 to 3), 32 deep; a post-
//   multiplication forms top = top x M. Stack 0 places what is drawn.
// - G3dRotateTransform turns clockwise about the axis as seen from its tip
//   (the rotation of -angle in the right-handed sense).
// - The camera: eye, view direction (its Z) and up (its Y); its X is up x
//   direction. The view window is given in camera coordinates as left,
//   right, top and bottom edges at the near distance.
#pragma once

#include <stdint.h>

#include "win32/windows.h"

struct R3dContext;
struct G3dContext;
typedef R3dContext* R3dHandle;  // rendering context, on a window's drawable
typedef G3dContext* G3dHandle;  // graphics context, on a rendering context

// Rasteriser states for R3dSetState.
enum {
  R3D_ENABLE = 1,         // value: a capability bit below, switched on
  R3D_DISABLE = 2,        // value: a capability bit, switched off
  R3D_BLEND_SOURCE = 5,   // value: a blend factor
  R3D_BLEND_DEST = 6,     // value: a blend factor
  R3D_BACKGROUND = 51,    // value: 0xAABBGGRR
  R3D_TEXTURE = 55,       // value: a texture handle
};
// Capability bits.
enum {
  R3D_SMOOTH = 1,          // smooth shading
  R3D_TEXTURING = 2,       // texture mapping
  R3D_MODULATE = 4,        // texture colour times the primitive's colour
  R3D_DEPTH = 8,           // depth test
  R3D_DITHER = 512,        // dithering (no effect here)
  R3D_BLENDING = 1024,     // blending by the blend factors
  R3D_ALPHA_TEST = 16384,  // fragments with alpha 0 are dropped
};
// Blend factors. R3D_TRANSPARENCY is the source alpha as the destination's
// factor, for textures whose alpha says how transparent they are.
enum { R3D_TRANSPARENCY = 0, R3D_ONE = 1, R3D_SRC_ALPHA = 4, R3D_ONE_MINUS_SRC_ALPHA = 5 };
// R3dClearBuffers bits.
enum { R3D_CLEAR_COLOR = 1, R3D_CLEAR_DEPTH = 4 };

// G3dSetState states.
enum { G3D_LIGHTING = 3 };  // value: pointer to an int, 1 on, 0 off
// G3dSetCameraProjection kinds.
enum { G3D_ORTHOGRAPHIC = 1, G3D_PERSPECTIVE = 2 };
// G3dSetLight codes.
enum {
  G3D_LIGHT_ENABLE = 0,     // 1 float: on when not 0
  G3D_LIGHT_AMBIENT = 1,    // 3 floats
  G3D_LIGHT_DIFFUSE = 2,    // 3 floats
  G3D_LIGHT_SPECULAR = 3,   // 3 floats
  G3D_LIGHT_DIRECTION = 4,  // 4 floats: the direction towards the light, 0
  G3D_LIGHT_CONSTANT = 8,   // attenuation factors, 1 float each
  G3D_LIGHT_LINEAR = 9,
  G3D_LIGHT_QUADRATIC = 10,
};
// G3dSetMatt groups of material 1.
enum {
  G3D_MATT_AMBIENT = 0,    // 3 floats
  G3D_MATT_DIFFUSE = 1,    // 4 floats
  G3D_MATT_SPECULAR = 2,   // 3 floats
  G3D_MATT_EMISSION = 3,   // 3 floats
  G3D_MATT_SHININESS = 4,  // 1 float, 0 to 1
};
// Primitive kinds of G3dBeginPrim.
enum { G3D_POINTS = 4, G3D_LINE = 5, G3D_OUTLINE = 6, G3D_POLYGON = 9 };

// Rendering contexts. Mode 1: double-buffered RGB with depth.
R3dHandle R3dCreateRC(HDC dc, int mode);
void R3dDeleteRC(R3dHandle rc);
void R3dSetState(R3dHandle rc, int state, uint32_t value);
void R3dClearBuffers(R3dHandle rc, int buffers);
void R3dSwapBuffers(R3dHandle rc, int flags);

// Graphics contexts.
G3dHandle G3dCreateGC(R3dHandle rc);
void G3dDeleteGC(G3dHandle gc);
void G3dSetState(G3dHandle gc, int state, const void* value);
void G3dSetCameraProjection(G3dHandle gc, int kind);
void G3dSetCameraView(G3dHandle gc, float left, float right, float top, float bottom,
                      float nearDistance, float farDistance);
void G3dSetWindowSize(G3dHandle gc, float width, float height);
// The pixel rectangle the view window maps to: its right, left, bottom and
// top edges.
void G3dSetCameraPort(G3dHandle gc, float right, float left, float bottom, float top);
void G3dSetCameraPosition(G3dHandle gc, const float eye[4], const float direction[3],
                          const float up[3]);

// Matrices and transform stacks.
void G3dIdentityMatrix(float matrix[16]);
void G3dTransformPointF(const float in[3], float out[3], const float matrix[16]);
void G3dSetActiveStack(G3dHandle gc, int stack);
void G3dPushTransform(G3dHandle gc);
void G3dPopTransform(G3dHandle gc);
void G3dIdentityTransform(G3dHandle gc);
void G3dPostMultTransform(G3dHandle gc, const float matrix[16]);
void G3dGetTransform(G3dHandle gc, float matrix[16]);
void G3dRotateTransform(G3dHandle gc, float angle, const float axis[3]);

// Lights 0 to 7 and material 1.
void G3dSetLight(G3dHandle gc, int light, int code, const float* values);
void G3dSetMatt(G3dHandle gc, int material, int group, const float* values);
// 1: primitives are lit with material 1; 0: with their own colours.
void G3dSetCurrentMatt(G3dHandle gc, int material);

// Immediate primitives: normal and texture coordinate may be null.
void G3dBeginPrim(G3dHandle gc, int kind, int vertexCount);
void G3dAddPrimVtxF(G3dHandle gc, const float position[3], const float normal[3],
                    const float texCoord[3], const float color[4]);
void G3dEndPrim(G3dHandle gc);
