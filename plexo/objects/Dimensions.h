// Measuring the current object and scaling it uniformly to a typed size.
#pragma once

struct DimensionState {
  double size[3];      // extents along x, y, z in metres
  char shown[3][101];  // the extents with their unit
  int unit;            // the chosen unit (index into ScaleStrings)
  double ratio;        // the last ratio entered
  int entered;         // a valid size was entered
  int lastField;       // the field typed in last, -1 for none
};
extern DimensionState Dimension;

// Measures the object; 0 when it has no extent.
int SussObjectDimensions();
// 1 when the key may be typed at the position of the field's text.
int DimensionKeyAllowed(int key, int position, const char *text);
// Reads the field's text as the new size of that axis: 0 (with the bell)
// when it is not one number, is 0 or the axis has no size.
int DimensionEntered(int field, const char *text);
// The size of that axis after scaling by the entered ratio.
const char *ScaledSizeText(int field);
// Scales every vertex by the ratio in the chosen unit (an undo copy first).
void ApplyDimensions();
