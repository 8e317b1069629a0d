// The photoreal material tool: the ray-trace values of objects (reflectivity,
// index of refraction, translucency, extinction) kept in each object's render
// kit, edited through the "Photo-real properties" group of the Material
// dialog and written to and read from material item files.
#pragma once

#include <X11/Intrinsic.h>

#include "YqmSelOperation.h"

class YqnRenderKit;

class YqlPhotorealEditor : public YqmSelOperation {
 public:
  enum Value { REFLECTIVITY = 0, REFRACTIVITY, TRANSLUCENCY, EXTINCTION, VALUES };

  explicit YqlPhotorealEditor(SoSelection* selection);
  ~YqlPhotorealEditor() override;

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;

  void attach(YqnRenderKit* kit);
  void detach();
  void updateUI();
  YqnRenderKit* getAttached() const { return renderKit; }

  float getReflectivity();
  float getRefractivity();
  float getExtinction();
  float getTranslucency();
  void setReflectivity(float value, int force) { set(REFLECTIVITY, value, force); }
  void setRefractivity(float value, int force) { set(REFRACTIVITY, value, force); }
  void setTranslucency(float value, int force) { set(TRANSLUCENCY, value, force); }
  void setExtinction(float value, int force) { set(EXTINCTION, value, force); }
  static void setReflectivity(YqnRenderKit* kit, float value);
  static void setRefractivity(YqnRenderKit* kit, float value);
  static void setTranslucency(YqnRenderKit* kit, float value);
  static void setExtinction(YqnRenderKit* kit, float value);
  void setDefault();
  void setDefault(YqnRenderKit* kit);
  // Writes the held values changed since the last attach into the objects.
  void update();
  int save(const char* path, int append);
  int read(const char* path);
  // The photo-real lines of a material item ("# reflectivity\t0.45"; the
  // last of a key counts): found[i] tells which values were given. 0 when
  // the file can't be opened.
  static int readValues(const char* path, float values[VALUES], int found[VALUES]);

  int automaticUpdate;
  float held[VALUES];

 private:
  Widget dialog;
  YqnRenderKit* renderKit;  // referenced while attached
  int changed[VALUES];

  void set(Value which, float value, int force);
  static void write(YqnRenderKit* kit, Value which, float value);
};
