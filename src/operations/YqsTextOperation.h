// What the 2D and 3D text operations share: the text, its justification,
// spacing and font, kept for the next object and set into the edited text
// node (an SoText2 or an SoText3) while the operation is active.
#pragma once

#include <string>

#include "YqmOperation.h"

class SoFont;

template <class TextNode>
class YqsTextOperation : public YqmOperation {
 public:
  enum { FONT_NAME_SIZE = 1024 };

  // An object kit whose shape is a text node of this kind.
  static int isOfType(SoNode* node);
  // Stores the text; applies it to the object when forced or with
  // automatic update.
  void setText(const char* text, int force);
  int preparse(const char* text);
  void setJustify(int justification);
  void setSpacing(float spacing);
  void setFontName(const char* name);
  void setFontSize(float size);

  const std::string& getText() const { return text; }
  int getJustify() const { return justification; }
  float getSpacing() const { return spacing; }
  const char* getFontName() const { return fontName; }
  float getFontSize() const { return fontSize; }
  int getAutoUpdate() const { return autoUpdate; }
  TextNode* getTextNode() { return textNode; }

 protected:
  YqsTextOperation(SoSelection* selection, int justification, float fontSize);

  std::string text;
  int justification;
  float spacing;
  char fontName[FONT_NAME_SIZE];
  float fontSize;
  int autoUpdate;
  TextNode* textNode;

  static SoFont* fontOf(SoSeparatorKit* kit);
  void applyText();
  // Takes the edited object's text node and its text, spacing,
  // justification and font as the operation's own.
  void readObject();
};
