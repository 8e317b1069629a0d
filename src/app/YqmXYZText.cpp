/*
 * Converts between rotation matrices and three angles in degrees, and keeps a link's own transform
 * in step with the transform tool. Values from an operation enter through setValue and go on to
 * the tool; edits made in the tool come back through setXform, which reports them to the callback.
 * As setValue does not call back, the two directions do not feed each other.
 */
#include "YqmXYZText.h"

#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>

#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnUtil.h"

namespace {

const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;
const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

YqmTransform* transformTool() {
  return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
}

}  // namespace

void exportValuesToInventor(const float& x, const float& y, const float& z, SoTransform* xform,
                            SbMatrix* matrix) {
  double sx = sin(x * kDegToRad), cx = cos(x * kDegToRad);
  double sy = sin(y * kDegToRad), cy = cos(y * kDegToRad);
  double sz = sin(z * kDegToRad), cz = cos(z * kDegToRad);
  // Rows are the images of the axes: angles 0, 0, 90 make the first row (0, 1, 0), so x turns onto
  // y.
  SbMatrix m(float(cz * cy), float(cz * sy * sx + sz * cx), float(-cz * sy * cx + sz * sx), 0,
             float(-sz * cy), float(-sz * sy * sx + cz * cx), float(sz * sy * cx + cz * sx), 0,
             float(sy), float(-cy * sx), float(cy * cx), 0,
             0, 0, 0, 1);
  if (xform) xform->rotation.setValue(SbRotation(m));
  if (matrix) *matrix = m;
}

void importValuesFromInventor(const SoTransform* xform, const SbMatrix* matrix, float& ax,
                              float& ay, float& az) {
  SbMatrix m;
  if (xform)
    xform->rotation.getValue().getValue(m);
  else if (matrix)
    m = *matrix;
  else
    return;
  // Rounding can leave this entry just past 1, where asin would give NaN.
  double s = std::max(-1.0, std::min(1.0, double(m[2][0])));
  double y = asin(s), x, z;
  if (fabs(m[0][0]) < 0.0001 && fabs(m[1][0]) < 0.0001) {
    x = atan2(m[0][1], -m[0][2]);
    z = 0;
  } else {
    x = atan2(-m[2][1], m[2][2]);
    z = atan2(-m[1][0], m[0][0]);
  }
  double prev[3] = {ax * kDegToRad, ay * kDegToRad, az * kDegToRad};
  double a[3] = {x, y, z};
  // The same rotation written with other angles: 0, 0, 0 equals 180, 180, 180.
  double b[3] = {kPi + x, kPi - y, kPi + z};
  double da = 0, db = 0;
  for (int i = 0; i < 3; i++) {
    // Shifts by full turns to within half a turn of the previous angle: with 350 before, 10
    // becomes 370, so a steady turn does not jump back.
    for (double* c : {&a[i], &b[i]}) {
      while (*c < prev[i] - kPi) *c += kTwoPi;
      while (*c >= prev[i] + kPi) *c -= kTwoPi;
    }
    da += fabs(a[i] - prev[i]);
    db += fabs(b[i] - prev[i]);
  }
  const double* win = da < db ? a : b;
  ax = float(win[0] * kRadToDeg);
  ay = float(win[1] * kRadToDeg);
  az = float(win[2] * kRadToDeg);
}

YqmXYZText::YqmXYZText(int x, int y, int z, const char* text) : editable{x, y, z} {
  label[0] = '\0';
  setLabel(text ? text : "Vertex");
  xform = new SoTransform;
  xform->ref();
  if (YqmTransform* tool = transformTool()) tool->setVertManip(this, YqmTransform::TRANSLATE);
}

YqmXYZText::~YqmXYZText() {
  // Another link may have become the target since, and must then stay.
  if (YqmTransform* tool = transformTool())
    if (tool->vertexTarget() == this) tool->setVertManip(nullptr, YqmTransform::TRANSLATE);
  xform->unref();
}

void YqmXYZText::setLabel(const char* text) { snprintf(label, sizeof label, "%s", text ? text : ""); }

void YqmXYZText::reset() {
  setCallback(nullptr, nullptr);
  resetValue();
}

void YqmXYZText::setValue(const SbVec3f* t, const SbRotation* r, const SbVec3f* s) {
  if (t) xform->translation.setValue(*t);
  if (r) xform->rotation.setValue(*r);
  if (s) xform->scaleFactor.setValue(*s);
  if (YqmTransform* tool = transformTool()) tool->updateVertManip(this, t, r, s);
}

void YqmXYZText::getXform(SoTransform* target) {
  if (target) YqnUtil::copyFields(target, xform);
}

void YqmXYZText::setXform(SoTransform* source) {
  if (source) YqnUtil::copyFields(xform, source);
  // The callback runs even for a null source, with the values already held.
  if (changeCB) changeCB(changeData, xform);
}
