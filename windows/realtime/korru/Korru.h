// korru: a mobile of nine spinning boxes in three levels, whose hierarchy the
// A key makes and the B key breaks, with a white marker that follows the
// smallest box of the last arm.
#pragma once

#include "shell/DemoApp.h"
#include "shell/SpinningBox.h"

class CKorruDoc : public CDemoDoc {
  DECLARE_DYNCREATE(CKorruDoc)
};

class CKorruView : public CDemoView {
  DECLARE_DYNCREATE(CKorruView)
 public:
  ~CKorruView() override;
  void OnInitialUpdate() override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

// Keeps the marker at an offset point of the target and turned with it.
class markerFollower : public frameObjectClass {
 public:
  markerFollower(geometryClass* target, const float offset[3], geometryClass* marker);
  void update() override;
  geometryClass* target;
  geometryClass* marker;
  float offset[3];
};

extern spinningBox* mobileBoxes[9];
extern geometryClass* mobileMarker;
extern markerFollower* mobileFollower;
extern int mobileAttached;

void buildMobile();
void onHierarchyKey(UINT key);

const DemoProgram& korruProgram();
