// Euler angles for the transform window, and the numeric entry link through
// which an operation shows a point or placement of its own in that window
// and hears of the values the user types there.
#pragma once

#include "YqtXYZText.h"

class SbMatrix;
class SoTransform;

// The matrix of three angles in degrees (about x, y, z; a point turns about z
// first) into a transform's rotation and/or a matrix.
void exportValuesToInventor(const float& x, const float& y, const float& z, SoTransform* xform,
                            SbMatrix* matrix);
// Three angles out of a rotation, of the two equivalent sets the one nearer
// to the angles the arguments hold on entry.
void importValuesFromInventor(const SoTransform* xform, const SbMatrix* matrix, float& x,
                              float& y, float& z);

class YqmXYZText : public YqtXYZText {
 public:
  enum { LABEL_SIZE = 1024 };

  char label[LABEL_SIZE];
  SoTransform* xform;
  int editable[3];

  YqmXYZText(int x, int y, int z, const char* label);
  ~YqmXYZText() override;

  void reset() override;
  void resetValue() override {}
  void setValue(const SbVec3f* translation, const SbRotation* rotation,
                const SbVec3f* scale) override;
  void getXform(SoTransform* target);
  void setXform(SoTransform* source);
  void setLabel(const char* text);
};
