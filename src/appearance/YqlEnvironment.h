// The environment tool: the scene's atmosphere (none, fog, haze, smoke or
// mist), its colour, visibility and refraction index, written at once into
// the scene's environment node, the ray tracer's settings and the user's
// settings.
#pragma once

#include <Inventor/SbColor.h>
#include <X11/Intrinsic.h>

#include "YqmTool.h"

class SoEnvironment;
class SoGroup;
class YqxColorEditor;

class YqlEnvironment : public YqmTool {
 public:
  enum environmentType { NONE = 0, FOG = 1, HAZE = 2, SMOKE = 3, MIST = 4 };

  explicit YqlEnvironment(SoSelection* selection);
  ~YqlEnvironment() override;
  int activate() override;
  int deactivate(int keepSelection) override;

  // Takes over the group's environment node, or makes one.
  int activateNewProject(SoGroup* group);
  void update();
  void setType(int kind);
  void setFogType(int fogType);
  void setVisibility(float visibility);
  void setRefraction(float index);
  void setColor(const SbColor& colour);
  void setDefault();
  int activateColorEditor(Widget frame);
  void updateUI();

  SoEnvironment* getEnvironmentNode() { return node; }
  int getType() const { return kind; }
  int getFogType() const { return fogKind; }
  float getVisibility() const { return visibility; }
  float getRefraction() const { return refraction; }
  YqxColorEditor* getColorEditor() { return colorEditor; }

  static void colorChangeCB(void* tool, const SbColor* colour);
  static void resourceCB(const char* key, void* tool, void* value);

 private:
  int kind = NONE;
  int fogKind = 2;  // SoEnvironment::FOG
  float visibility = 50.0f;
  float refraction = 1.0f;
  YqxColorEditor* colorEditor = nullptr;
  SoEnvironment* node = nullptr;
};
