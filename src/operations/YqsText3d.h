// The 3D text operation: makes and edits solid text objects with front,
// back and side parts, a bevel profile drawn and edited as a curve in a
// small view of the window, and fonts chosen by name or by family.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

#include "YqmOperation.h"
#include "YqsSettings.h"

class SoLinearProfile;
class SoProfileCoordinate2;
class SoText3;
class YqtSplineManip;
class YqxViewer;

class YqsText3d : public YqmOperation {
 public:
  enum { FONT_NAME_SIZE = 1024 };
  enum selectionType { BY_NAME = 0, BY_FAMILY = 1 };
  enum { FRONT = 1, SIDES = 2, BACK = 4 };

  explicit YqsText3d(SoSelection* selection);
  ~YqsText3d() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;
  int isEmptyObj(SoSeparatorKit* object) override;

  // An object kit whose shape is a 3D text.
  static int isOfType(SoNode* node);
  void setText(const char* text, int force);
  int preparse(const char* text);
  void setJustify(int justification);
  void setSpacing(float spacing);
  void setFontName(const char* name);
  void setFontSize(float size);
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

  const std::string& getText() const { return text; }
  int getJustify() const { return justification; }
  float getSpacing() const { return spacing; }
  const char* getFontName() const { return fontName; }
  float getFontSize() const { return fontSize; }
  int getAutoUpdate() const { return autoUpdate; }
  int getParts() const { return parts; }
  int getSelectionType() const { return selection_; }
  int getBold() const { return bold; }
  int getItalic() const { return italic; }
  int getFamily() const { return family; }
  SoText3* getTextNode() { return textNode; }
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
  std::string text;
  int justification;
  float spacing;
  char fontName[FONT_NAME_SIZE];
  float fontSize;
  int autoUpdate;
  SoText3* textNode;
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

  void applyText();
  void showProfile();
};
