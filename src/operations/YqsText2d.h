// The 2D text operation: makes and edits screen-aligned text objects, and
// gives every new one the text and style of the last one edited.
#pragma once

#include <string>

#include "YqmOperation.h"
#include "YqsSettings.h"

class SoText2;

class YqsText2d : public YqmOperation {
 public:
  enum { FONT_NAME_SIZE = 1024 };

  explicit YqsText2d(SoSelection* selection);
  ~YqsText2d() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;
  int isEmptyObj(SoSeparatorKit* object) override;

  static int isOfType(SoNode* node);
  // Stores the text; applies it to the object when forced or with
  // automatic update.
  void setText(const char* text, int force);
  int preparse(const char* text);
  void setJustify(int justification);
  void setSpacing(float spacing);
  void setFontName(const char* name);
  void setFontSize(float size);
  void setAutoUpdate(int on) { autoUpdate = on; }

  const std::string& getText() const { return text; }
  int getJustify() const { return justification; }
  float getSpacing() const { return spacing; }
  const char* getFontName() const { return fontName; }
  float getFontSize() const { return fontSize; }
  int getAutoUpdate() const { return autoUpdate; }
  SoText2* getTextNode() { return textNode; }

 protected:
  std::string text;
  int justification;
  float spacing;
  char fontName[FONT_NAME_SIZE];
  float fontSize;
  SoText2* textNode;
  int autoUpdate;
  YqsSetting intSettings[2];
  YqsFloatSetting floatSettings[2];
  YqsTextSetting textSettings[1];

  void applyText();
};
