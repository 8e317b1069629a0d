// The 3D text operation: makes and edits solid text objects with front,
// back and side parts, a bevel profile drawn and edited as a curve in a
// small view of the window, and fonts chosen by name or by family.
#pragma once

#include <X11/Intrinsic.h>

#include "YqsSettings.h"
#include "YqsTextOperation.h"

class SoLinearProfile;
class SoProfileCoordinate2;
class SoText3;
class YqtSplineManip;
class YqxViewer;

class YqsText3d : public YqsTextOperation<SoText3> {
 public:
  enum selectionType { BY_NAME = 0, BY_FAMILY = 1 };
  enum { FRONT = 1, SIDES = 2, BACK = 4 };

  explicit YqsText3d(SoSelection* selection);
  ~YqsText3d() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;
  int isEmptyObj(SoSeparatorKit* object) override;

  void setAutoUpdate(int on);
  void setParts(int bits, int on);
  void setComplexity(float value);
  float getComplexity();
  void setSelectionType(int type);
  void setBold(int on);
  void setItalic(int on);
  void setFamily(int family);
  void setProfileFrame(Widget frame) { profileFrame = frame; }
  static void profileCB(void* operation, YqtSplineManip* manip);

  int getParts() const { return parts; }
  int getSelectionType() const { return selection_; }
  int getBold() const { return bold; }
  int getItalic() const { return italic; }
  int getFamily() const { return family; }
  YqtSplineManip* getProfileManip() { return profileManip; }
  YqxViewer* getProfileViewer() { return profileViewer; }
  SoProfileCoordinate2* getProfileCoords() { return profileCoords; }
  SoLinearProfile* getProfile() { return profile; }

  // The settings of the three parts: each sets or clears its bit.
  struct PartSetting {
    const char* key;
    int bit;
    YqsText3d* text;
  };

 protected:
  SoSelection* profileScene;
  YqtSplineManip* profileManip;
  YqxViewer* profileViewer;
  Widget profileFrame;
  SoProfileCoordinate2* profileCoords;
  SoLinearProfile* profile;
  int parts;
  float complexity;
  int italic, bold, family;
  int selection_;
  YqsSetting intSettings[3];
  YqsFloatSetting floatSettings[3];
  YqsTextSetting textSettings[1];
  PartSetting partSettings[3];

  void showProfile();
};
