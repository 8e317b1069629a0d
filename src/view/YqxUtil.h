// Small helpers of the view windows.
#pragma once

class SoXtComponent;

class YqxUtil {
 public:
  // Sets a component's window title and icon title (the title when none).
  static void setTitles(SoXtComponent* component, const char* title, const char* iconTitle);
};
