// tutor3: ten spinning boxes, five of them flying on springs towards the
// origin, the first changing colour every ten frames.
#pragma once

#include "shell/DemoApp.h"
#include "shell/SpinningBox.h"

class Ctutor3Doc : public CDemoDoc {
  DECLARE_DYNCREATE(Ctutor3Doc)
};

class Ctutor3View : public CDemoView {
  DECLARE_DYNCREATE(Ctutor3View)
 public:
  ~Ctutor3View() override;
  void OnInitialUpdate() override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

class movingSpinningBox : public spinningBox, public movingObjectClass {
 public:
  movingSpinningBox();
};

extern spinningBox* spinningBoxes[5];
extern movingSpinningBox* movingBoxes[5];
// Set by the D key; the boxes' draw modes get or lose the bit 64, which no
// drawing reads.
extern int drawModeFlag;

void makeSpinningBoxes();
void makeMovingBoxes();
int randomColorCallback(void* geometry);
void springCallback(movingObjectClass* object);

const DemoProgram& tutor3Program();
