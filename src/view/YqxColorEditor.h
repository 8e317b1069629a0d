// The colour editor with the modeller's titles; its slider set, WYSIWYG flag
// and update frequency are kept in the user settings.
#pragma once

#include "sgwidgets/SgColorEditor.h"

class YqxColorEditor : public SgColorEditor {
 public:
  YqxColorEditor(Widget parent = nullptr, const char* name = nullptr,
                 SbBool buildInsideParent = TRUE);
  // Takes "Color.sliderType", "Color.wysiwyg" and "Color.updateFrequency"
  // from the settings, where they are registered.
  void applyResourceVal();
  // Writes the editor's slider set, WYSIWYG flag and update frequency into
  // those settings.
  void setResourceVal();
};
