// The shading tool: smooth or faceted normals, the lit sides and the crease
// angle of the selected objects; the defaults in "Display.shading",
// "Display.sides" and "Display.angle".
#pragma once

#include "YqmSelOperation.h"

class SoNode;
class SoPath;
class YqnTarvoKit;

class YqlShading : public YqmSelOperation {
 public:
  enum ShadingType { SMOOTH = 0, FACETED = 1, OVERALL = 2 };
  enum SidesType { INSIDE = 0, OUTSIDE = 1, BOTH = 2 };

  static int _defaultShading;
  static int _defaultSides;
  static float _defaultAngle;

  int shading;
  int sides;
  float angle;  // degrees

  explicit YqlShading(SoSelection* selection);
  ~YqlShading() override {}

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  SoSeparatorKit* canEditObject(SoNode* node, int) override;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;

  void setShading(int type);
  void setSides(int type);
  void setAngle(float degrees);
  void useAsDefaults();

  static void setShading(YqnTarvoKit* kit, int type);
  static void setSides(YqnTarvoKit* kit, int type);
  static void setAngle(YqnTarvoKit* kit, float degrees);
  static void setDefaultParts(YqnTarvoKit* kit);
  static void resourceCB(const char* name, void* userData, void* value);

 private:
  enum Change { SHADING, SIDES, ANGLE };
  void apply(Change change);
};
