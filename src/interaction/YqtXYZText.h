// A panel of x, y and z numbers through which a manipulator shows its
// placement and hears of the values the user types.
#pragma once

#include <Inventor/SbLinear.h>

class SoTransform;

class YqtXYZText {
 public:
  typedef void (*ChangeCB)(void* data, SoTransform* xform);

  YqtXYZText() : changeCB(nullptr), changeData(nullptr) {}
  virtual ~YqtXYZText() {}

  virtual void setCallback(ChangeCB cb, void* data) {
    changeCB = cb;
    changeData = data;
  }
  virtual void reset() {
    setValue(nullptr, nullptr, nullptr);
    resetValue();
  }
  virtual void resetValue() {}
  virtual void setValue(const SbVec3f*, const SbRotation*, const SbVec3f*) {}

 protected:
  ChangeCB changeCB;
  void* changeData;
};
