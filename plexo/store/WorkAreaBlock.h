// The work area of an object or of the scene: a cube that the views magnify.
#pragma once

struct WorkAreaBlock {
  int areaSet;  // 0 until the defaults are filled in
  int topView;  // the work-area window looks from the top (1) or the front (0)
  double areaCentre[3];
  double areaMagnification;
  double halfSize;
};

extern WorkAreaBlock SceneWorkArea;
