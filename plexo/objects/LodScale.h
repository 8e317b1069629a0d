// The scale of the LOD set-up window: positions linear in the object's
// apparent size, from the near distance at the bottom upwards.
#pragma once

struct LodScaleState {
  double halfWidth;  // h: half the main viewport's width in pixels
  int height;        // H: the slider's height in pixels
  double nearest;    // n: the near distance
  double vanish;     // f: the vanish distance
  double preview;    // p: the preview distance
};
extern LodScaleState LodScaling;

// The distance at a scale position (window y, 16 at the bottom).
double LodDistance(int y);
// The scale position of a distance; the bottom for a distance or a near
// distance of 0, where the scale gives no position.
int LodYpos(double distance);
