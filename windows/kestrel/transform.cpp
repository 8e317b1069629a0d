// The transform module: model and projection matrices, the viewport, and
// vertices turned into screen vertices with clip flags and a screen bounding
// box. Matrices multiply row vectors on the left (v' = v M).
#include <cmath>

#include "values.h"

namespace {

// The header must stay first: the service functions cast a DdiModule pointer straight to this
// type. The memory comes zeroed and no constructor runs, so both shape flags start at 0 and select
// the full product until matrices are set.
struct TransformModule {
  DdiModule header;
  DdiViewport viewport;
  RLDDIValue projection[4][4];
  RLDDIValue model[4][4];
  // Nonzero when the last column is 0, 0, 0, 1, which keeps w at 1 after the model matrix.
  int32_t modelAffine;
  // Nonzero when the projection scales x and y, maps z by [2][2] and [3][2], and sets w' = z.
  // Translation in x and y is not ruled out here; transform() tests it separately.
  int32_t projectionSimple;
  RLDDIValue left, right, top, bottom;
  RLDDIValue depthFloor, scaleX, scaleY;
  RLDDIValue centreX, centreY;
};

const RLDDIValue Zero = 0;

// Keeps the whole viewport for its guard factors and derives the edges and centre once, so that
// transform() need not convert them for each batch.
void setViewport(TransformModule* t, const DdiViewport* v) {
  t->viewport = *v;
#ifdef RLDDI_FIXED
  t->left = v->x * 65536;
  t->right = t->left + v->width * 65536;
  // Multiplying by 32768 is half the width in 16.16, so odd sizes keep their half pixel: a width
  // of 301 gives 150.5.
  t->centreX = t->left + int16_t(v->width) * 32768;
  t->top = v->y * 65536;
  t->bottom = t->top + v->height * 65536;
  t->centreY = t->top + int16_t(v->height) * 32768;
#else
  t->left = float(v->x);
  t->right = float(v->x + v->width);
  t->top = float(v->y);
  t->bottom = float(v->y + v->height);
  t->centreX = float(v->width / 2.0 + v->x);
  t->centreY = float(v->height / 2.0 + v->y);
#endif
  t->scaleX = v->scaleX;
  t->scaleY = v->scaleY;
  t->depthFloor = v->depthFloor;
}

// Any index but 0 lands in the model matrix, so callers must filter it first, as transformService
// does. The matching shape flag is recomputed with each store and must never lag behind the
// matrix.
void setMatrix(TransformModule* t, int which, const RLDDIValue* m) {
  RLDDIValue(*target)[4] = which == 0 ? t->projection : t->model;
  std::memcpy(target, m, sizeof(RLDDIValue) * 16);
  const RLDDIValue one = vOne();
  if (which == 0) {
    const RLDDIValue(*p)[4] = t->projection;
    // The comparisons are exact: an element that is only nearly 0 or 1 sends vertices down the
    // full path.
    t->projectionSimple = p[0][1] == Zero && p[0][2] == Zero && p[0][3] == Zero && p[1][0] == Zero &&
                          p[1][2] == Zero && p[1][3] == Zero && p[2][0] == Zero && p[2][1] == Zero &&
                          p[2][3] == one && p[3][3] == Zero;
  } else {
    const RLDDIValue(*mm)[4] = t->model;
    t->modelAffine = mm[0][3] == Zero && mm[1][3] == Zero && mm[2][3] == Zero && mm[3][3] == one;
  }
}

// The request's box is 16.16 in both builds, so only floats need converting.
int32_t boxValue(RLDDIValue v) {
#ifdef RLDDI_FIXED
  return v;
#else
  return toFixed16(v);
#endif
}

// Indexed by input row and output column. The fast path fills columns 0 to 2 only, so column 3 may
// be read only after composite().
struct Coefficients {
  RLDDIValue m[4][4];
};

// Model times projection, in that order, because vectors multiply from the left. One row() per
// column then takes a vertex straight to clip space.
void composite(const TransformModule* t, Coefficients* c) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      RLDDIValue sum = 0;
      for (int k = 0; k < 4; ++k) sum = vAdd(sum, vMul(t->model[i][k], t->projection[k][j]));
      c->m[i][j] = sum;
    }
}

// x, y, z, 1 times column j.
RLDDIValue row(RLDDIValue x, RLDDIValue y, RLDDIValue z, const Coefficients& c, int j) {
  return vAdd(vAdd(vAdd(vMul(x, c.m[0][j]), vMul(y, c.m[1][j])), vMul(z, c.m[2][j])), c.m[3][j]);
}

// Strides count bytes, so a vertex may sit in a larger record, provided x, y and z come first in
// it.
inline const RLDDIValue* inputAt(const DdiTransformRequest* r, int i) {
  return reinterpret_cast<const RLDDIValue*>(static_cast<const char*>(r->input) + size_t(i) * r->inputStride);
}
inline DdiTLVertex* outputAt(const DdiTransformRequest* r, int i) {
  return reinterpret_cast<DdiTLVertex*>(reinterpret_cast<char*>(r->output) + size_t(i) * r->outputStride);
}

// The guard factors widen the x and y limits but not the z limits. Lower bounds are inclusive and
// upper ones exclusive: with w = 1 and guardX = 2, x = -2 is inside and x = 2 is beyond RIGHT.
// With w = 0 both x limits collapse to 0, so an ordinary x gets LEFT or RIGHT and the vertex is
// never divided.
int32_t clipFlags(RLDDIValue x, RLDDIValue y, RLDDIValue z, RLDDIValue w, const DdiViewport& v) {
  RLDDIValue gx = vMul(w, v.guardX), gy = vMul(w, v.guardY), zero = 0;
  int32_t flags = 0;
  if (x < vSub(zero, gx)) flags |= DDI_CLIP_LEFT;
  if (x >= gx) flags |= DDI_CLIP_RIGHT;
  if (y >= gy) flags |= DDI_CLIP_BOTTOM;
  if (y < vSub(zero, gy)) flags |= DDI_CLIP_TOP;
  if (z < 0) flags |= DDI_CLIP_FRONT;
  if (z >= w) flags |= DDI_CLIP_BACK;
  return flags;
}

struct Box {
  RLDDIValue minX, minY, maxX, maxY;
  // The four tests are independent rather than else branches, since the first vertex added to an
  // inside-out box has to set both its minimum and its maximum.
  void add(RLDDIValue x, RLDDIValue y) {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
};

// Clamps the vertices with screen values and the box into the viewport when
// the box reaches outside it, then stores the box.
void finish(const TransformModule* t, DdiTransformRequest* r, int count, Box box, bool fastRounding,
            const bool* screened) {
  // If the box lies within the viewport, so does every vertex that went into it, and the loop can
  // be skipped.
  if (box.minX < t->left || box.maxX > t->right || box.minY < t->top || box.maxY > t->bottom) {
    auto clamp = [](RLDDIValue v, RLDDIValue lo, RLDDIValue hi) { return v < lo ? lo : v > hi ? hi : v; };
    for (int i = 0; i < count; ++i) {
      // Vertices without screen values were not written by this batch, so their sx and sy belong
      // to the caller and must stay as they are.
      if (!screened[i]) continue;
      DdiTLVertex* o = outputAt(r, i);
      o->sx = clamp(o->sx, t->left, t->right);
      o->sy = clamp(o->sy, t->top, t->bottom);
    }
    box.minX = clamp(box.minX, t->left, t->right);
    box.maxX = clamp(box.maxX, t->left, t->right);
    box.minY = clamp(box.minY, t->top, t->bottom);
    box.maxY = clamp(box.maxY, t->top, t->bottom);
  }
#ifndef RLDDI_FIXED
  // Float results of the fast path are rounded to the nearest 16.16 value, and maxY gets half a
  // pixel more: 100 is stored as 100.5 * 65536 = 6586368. The half is added after the clamp, so it
  // can pass the bottom edge.
  if (fastRounding) {
    r->minX = int32_t(lrintf(box.minX * 65536.0f));
    r->minY = int32_t(lrintf(box.minY * 65536.0f));
    r->maxX = int32_t(lrintf(box.maxX * 65536.0f));
    r->maxY = int32_t(lrintf((box.maxY + 0.5f) * 65536.0f));
    return;
  }
#endif
  (void)fastRounding;
  r->minX = boxValue(box.minX);
  r->minY = boxValue(box.minY);
  r->maxX = boxValue(box.maxX);
  r->maxY = boxValue(box.maxY);
}

// Turns count vertices into screen vertices and fills in the request's box. The result is the AND
// of the clip flags, so a nonzero value for a filled batch means that the whole batch lies beyond
// a common plane; without clipping it is 0.
int transform(TransformModule* t, int count, DdiTransformRequest* r) {
  // Starts inside out, so that a vertex within the viewport moves both ends.
  Box box{t->right, t->bottom, t->left, t->top};
  bool clip = r->clip != 0;
  // The fast paths need the simple shapes and no projection translation in x
  // and y, which they would otherwise add to every coefficient.
  bool fast = t->projectionSimple && t->modelAffine && t->projection[3][0] == Zero && t->projection[3][1] == Zero;
#ifdef RLDDI_FIXED
  if (clip) fast = false;
#endif
  Coefficients c;
  if (fast) {
    const RLDDIValue(*m)[4] = t->model;
    const RLDDIValue(*p)[4] = t->projection;
    // With a simple projection x and y need only one scale each, which is folded into the model
    // columns: 8 multiplications instead of 64. Column 2 stays unscaled because model z is also
    // w'.
    for (int k = 0; k < 4; ++k) {
      c.m[k][0] = vMul(m[k][0], p[0][0]);
      c.m[k][1] = vMul(m[k][1], p[1][1]);
      c.m[k][2] = m[k][2];
    }
  } else {
    composite(t, &c);
  }
  // All bits set is the neutral start for the AND; a clipped batch of no vertices returns it
  // unchanged.
  int32_t all = -1;
  bool screenedSmall[64];
  // Batches of up to 64 use the stack array; larger ones allocate, and the pointer comparison at
  // the end decides whether to free.
  bool* screened = count <= 64 ? screenedSmall : new bool[size_t(count)];
  for (int i = 0; i < count; ++i) {
    const RLDDIValue* in = inputAt(r, i);
    DdiTLVertex* o = outputAt(r, i);
    RLDDIValue x = in[0], y = in[1], z = in[2];
    RLDDIValue X, Y, Z, W;
    if (fast) {
      // W comes first because Z is computed from it. The translation [3][2] is added once, as w is
      // 1 after an affine model.
      W = row(x, y, z, c, 2);
      Z = vAdd(vMul(t->projection[2][2], W), t->projection[3][2]);
      X = row(x, y, z, c, 0);
      Y = row(x, y, z, c, 1);
    } else {
      X = row(x, y, z, c, 0);
      Y = row(x, y, z, c, 1);
      Z = row(x, y, z, c, 2);
      W = row(x, y, z, c, 3);
    }
    // Turns true only at the end of the loop body, so both early continues leave the vertex out of
    // the clamp.
    screened[i] = false;
    if (clip) {
      int32_t flags = clipFlags(X, Y, Z, W, t->viewport);
      // Clip coordinates are stored before the flag test, so flagged vertices have them too,
      // though they get no screen values. Without clipping only w is written here.
      o->cx = X, o->cy = Y, o->cz = Z, o->w = W;
      o->clipFlags = flags;
      all &= flags;
      if (flags) continue;
    } else {
      o->w = W;
    }
    // Raises Z for the screen depth only; the stored cz keeps the unraised value.
    if ((!clip || fast) && Z < t->depthFloor) Z = t->depthFloor;
    // Guards the divisions below. The vertex keeps its old screen values and stays out of the box.
    if (W == Zero) continue;
    o->sx = vAdd(vMul(t->scaleX, vDiv(X, W)), t->centreX);
    o->sy = vSub(t->centreY, vMul(t->scaleY, vDiv(Y, W)));
    // vDepth rather than vDiv, because fixed-point depth needs 24 fraction bits.
    o->sz = vDepth(Z, W);
    screened[i] = true;
    box.add(o->sx, o->sy);
  }
  finish(t, r, count, box, fast, screened);
  if (screened != screenedSmall) delete[] screened;
  return clip ? all : 0;
}

// Declared early because the two routines below call it, while it puts them into the function
// table.
int transformService(DdiModule* module, unsigned code, int arg, void* data);

// Ignores the code it is called with and supplies its own, so a direct call through the table
// behaves like a request to the service.
int viewportRoutine(DdiModule* module, unsigned, int arg, void* data) {
  return transformService(module, DDI_SET_VIEWPORT, arg, data);
}
int matrixRoutine(DdiModule* module, unsigned, int arg, void* data) {
  return transformService(module, DDI_SET_MATRIX, arg, data);
}

int transformService(DdiModule* module, unsigned code, int arg, void* data) {
  auto* t = reinterpret_cast<TransformModule*>(module);
  switch (code) {
    case DDI_FILL_FUNCTIONS: {
      auto* table = static_cast<DdiFunctionTable*>(data);
      table->slot[0] = table->slot[2] = table->slot[6] = transformService;
      table->slot[4] = viewportRoutine;
      table->slot[5] = matrixRoutine;
      return DDI_OK;
    }
    case DDI_ACKNOWLEDGE:
      return DDI_OK;
    case DDI_SET_VIEWPORT: {
      auto* v = static_cast<const DdiViewport*>(data);
      // Tested before anything is stored, so a rejected viewport leaves the current one in force
      // and goes no further down the chain.
      if (!glintViewportFits(v)) return DDI_ERR_BAD_VIEWPORT;
      setViewport(t, v);
      return module->next ? ddiForward(module, code, arg, data) : DDI_OK;
    }
    case DDI_SET_MATRIX:
      // Other indices are ignored and still answer DDI_OK.
      if (arg == 0 || arg == 1) setMatrix(t, arg, static_cast<const RLDDIValue*>(data));
      return DDI_OK;
    case DDI_TRANSFORM:
      // Here arg is the vertex count, and the return value is clip flags rather than a status.
      return transform(t, arg, static_cast<DdiTransformRequest*>(data));
    default:
      return ddiForward(module, code, arg, data);
  }
}

}  // namespace

// Returns null when allocation fails. The returned header has the same address as the module.
DdiModule* glintCreateTransform(int arg1, int arg2) {
  auto* t = static_cast<TransformModule*>(ddiAllocZeroed(sizeof(TransformModule)));
  if (!t) return nullptr;
  t->header.createArg1 = arg1;
  t->header.createArg2 = arg2;
  t->header.destroy = glintFreeModule;
  t->header.service = transformService;
  return &t->header;
}
