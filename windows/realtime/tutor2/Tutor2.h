// tutor2: a turned box, and a red bar that the mouse turns but never moves.
#pragma once

#include "shell/DemoApp.h"

class Ctutor2Doc : public CDemoDoc {
  DECLARE_DYNCREATE(Ctutor2Doc)
};

class Ctutor2View : public CDemoView {
  DECLARE_DYNCREATE(Ctutor2View)
 public:
  ~Ctutor2View() override;
  void OnInitialUpdate() override;
  geometryClass* m_bar = nullptr;
};

void buildScene(channelClass* channel);

const DemoProgram& tutor2Program();
