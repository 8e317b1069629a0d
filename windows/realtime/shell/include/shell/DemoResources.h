// The resources of the demonstration programs: what they share (menus,
// accelerators, prompts, tool-bar images, icons) and the texts that differ.
#pragma once

#include <vector>

#include "win32/afx.h"

struct DemoTexts {
  const char* appTitle;    // string 57344
  const char* docString;   // string 128, the document template
  bool fullMenu;           // File, Edit, View, Help; else File (Exit), View, Help
  const char* aboutItem;   // "&About tutor3..."
  const char* aboutCaption;
  const char* aboutText;
  int aboutTextX, aboutTextY, aboutTextWidth, aboutTextHeight;  // dialog units
};

AfxResources makeDemoResources(const DemoTexts& texts);

const std::vector<const char* const*>& demoToolbarImages();
const char* const* demoProgramIcon();
const char* const* demoDocumentIcon();
