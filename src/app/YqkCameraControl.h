// The camera viewpoints tool: named copies of the view's perspective camera
// kept in the scene's "Cameras" switch after the project camera, so they are
// saved with the project; jumping to one copies it into the view's camera.
#pragma once

#include "YqmTool.h"

class SoCamera;
class SoSwitch;

class YqkCameraControl : public YqmTool {
 public:
  explicit YqkCameraControl(SoSelection* selection);
  int activate() override;
  int deactivate(int keepSelection) override;

  void create(const char* name);
  void set();
  int select(const char* name);
  const char* remove();
  const char* getName();
  int setName(const char* name);
  void initTraverse() { traverseAt = 0; }
  const char* traverseCameraNames();
  SoCamera* getCamera(int index);
  int nameExists(const char* name);
  int getSelectedIndex() const { return selectedIndex; }
  // A newly opened project: its switch is counted from the entry view.
  void activateNewProject() { selectedIndex = 0; traverseAt = 0; }

 private:
  int selectedIndex = 0;
  int traverseAt = 0;
  static SoSwitch* cameras();
  static SoCamera* current();
};
