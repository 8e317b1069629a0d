// The display style tool: how objects are drawn (shaded, wireframe, points,
// bounding box or hidden) and with which line width; the standard parts of
// every new object; the defaults in "Display.drawStyle" and "Display.lineWidth".
#pragma once

#include <X11/Intrinsic.h>

#include "YqmSelOperation.h"

class SoMaterial;
class SoNode;
class SoPath;
class YqnTarvoKit;

class YqlDisplayStyle : public YqmSelOperation {
 public:
  enum drawStyle { SHADED = 0, WIREFRAME = 1, POINTS = 2, BOUNDING_BOX = 3, HIDDEN = 4 };

  static int _defaultStyle;
  static int _defaultLineWidth;

  explicit YqlDisplayStyle(SoSelection* selection);
  ~YqlDisplayStyle() override;

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;

  void attach(YqnTarvoKit* kit);
  void detach();
  void updateUI();
  void setDrawStyle(int style, int inSelectionOrder);
  void setLineWidth(int width);
  void useAsDefaults();
  int getDrawStyle() const { return currentStyle; }
  int getLineWidth() const { return currentLineWidth; }
  YqnTarvoKit* getAttached() { return attached; }

  static int isHidden(SoNode* kit);
  static void setDrawStyle(YqnTarvoKit* kit, int style);
  static void setLineWidth(YqnTarvoKit* kit, int width);
  static void setTextureMode(YqnTarvoKit* kit, int mode);
  static void setDefaultParts(YqnTarvoKit* kit);
  static void setDefaultHints(YqnTarvoKit* kit);
  static void resourceCB(const char* name, void* userData, void* value);
  // The one material every new object shares until it gets its own.
  static SoMaterial* defaultMaterial();

 private:
  Widget dialog;
  YqnTarvoKit* attached;
  int currentStyle;
  int currentLineWidth;
};
