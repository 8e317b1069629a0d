// The 2D text operation: makes and edits screen-aligned text objects, and
// gives every new one the text and style of the last one edited.
#pragma once

#include "YqsSettings.h"
#include "YqsTextOperation.h"

class SoText2;

class YqsText2d : public YqsTextOperation<SoText2> {
 public:
  explicit YqsText2d(SoSelection* selection);
  ~YqsText2d() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;
  int isEmptyObj(SoSeparatorKit* object) override;

  // The spacing at most 10 and the size at most 50: a larger value is held
  // there and shown back in the window.
  void setSpacing(float spacing);
  void setFontSize(float size);
  void setAutoUpdate(int on) { autoUpdate = on; }

 protected:
  YqsSetting intSettings[2];
  YqsFloatSetting floatSettings[2];
  YqsTextSetting textSettings[1];
};
