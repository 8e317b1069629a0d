// The lights tool: the scene's directional, point and spot lights with
// unique names, their icons (the toolkit's light manipulators), switching,
// colour, pointing and the spot cone; the head light of the views and the
// ambient light of the environment stand first and are never removed.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>

#include <vector>

#include "YqmTool.h"

class SoDragger;
class SoGroup;
class SoLight;
class SoLightKit;
class SoNode;
class SoScale;
class SoSwitch;
class SoTransform;
class YqtUndoData;
class YqxColorEditor;

class YqlLight : public YqmTool {
 public:
  enum lightType { AMBIENT = 0, HEAD = 1, DIRECTIONAL = 2, POINT = 3, SPOT = 4 };

  struct Data {
    SoNode* light = nullptr;  // the light or its manipulator; the views' head light
    SoLightKit* kit = nullptr;
    SoSwitch* lightSwitch = nullptr;
    SoGroup* group = nullptr;
    int type = HEAD;
    char name[NAME_SIZE] = "";
    SoScale* inner = nullptr;
    SoScale* outer = nullptr;
    int isManip = 0;
    SoNode* keptManip = nullptr;  // set aside while a scene file is written
  };

  explicit YqlLight(SoSelection* selection);
  ~YqlLight() override;
  int activate() override;
  int deactivate(int keepSelection) override;

  const char* create(int type, const char* name);
  const char* createName(int type);
  int select(const char* name);
  void add(SoLightKit* kit, const char* name, SoSwitch* lightSwitch);
  void onOff(int on);
  void showIcon(int on);
  const char* remove();
  int removeAll();
  void pointAtObject();
  void updateSpotLightOptions();
  void setDropOffRate(float rate);
  void setConeAngle(int degrees);
  void setLightXform(SoLightKit* kit, SoTransform* xform);
  int getLightPosition(SbVec3f& position);
  void updatePositionUI();
  void addRemoveNamesUnderNode(SoNode* node, int add);
  void addRemoveIcons(int add);
  static int isValidTarvoLightKit(SoNode* node);
  void setHeadlight(int on);
  int isHeadlightOn();
  SoLight* getHeadlight();
  int nameExists(const char* name);
  int setName(const char* name);
  const char* getName();
  int isHeadlight(const Data* entry = nullptr);
  int isAmbientlight(const Data* entry = nullptr);
  int isHeadlight(const char* name);
  int isAmbientlight(const char* name);
  int getIconSwitch();
  int getOnOff();
  int getType();
  int getCastShadows() const { return castShadows; }
  // The current light's own flag ("Shadow-Off" names a light that casts
  // none); the default without an ordinary light.
  int getCastShadowsOf();
  void setCastShadows(int on);
  void initTraverse() { traverseAt = -2; }
  const char* traverseLightNames();
  int findLightEntry(SoLightKit* kit);
  int findLightEntry(const char* name);
  Data* getLightEntry(int index);
  int getNumLights() const { return (int)lights.size(); }
  Data* getSelected() { return selected; }
  void editLight(Data* entry, int show);
  SoDragger* getDragger(Data* entry);
  // Points a spot or directional light; its icon follows.
  void setDirection(Data* entry, const SbVec3f& direction);
  YqxColorEditor* getColorEditor() { return colorEditor; }

  static void colorChangeCB(void* tool, const SbColor* colour);
  static void manipStartCB(void* tool, SoDragger* dragger);
  static void manipMotionCB(void* tool, SoDragger* dragger);
  static void undoRemoveCB(void* tool, YqtUndoData* step);
  static void resourceCB(const char* key, void* tool, void* value);

 private:
  int showIconFlag = 1;
  int castShadows = 1;
  int registering = 0;
  std::vector<Data*> lights;
  Data headEntry, ambientEntry;
  int counters[3] = {1, 1, 1};
  Data* selected;
  int traverseAt = -2;
  float iconScale = 0;
  int iconScaleSet = 0;
  YqxColorEditor* colorEditor = nullptr;
  char nameBuffer[NAME_SIZE];
  char resultBuffer[NAME_SIZE];

  Data* addLightEntry(SoLightKit* kit, const char* name, SoSwitch* lightSwitch, SoGroup* group);
  void removeLightEntry(int index);
  void showColor(const SbColor& colour);
  void showLightColor(Data* entry);
  SoNode* environmentNode();
  SoGroup* lightsGroup();
};
