// A tool that follows the scene selection: it starts on the current
// selection when activated and can show its object's name in its title.
#pragma once

#include "YqmTool.h"

class SoPath;

class YqmSelOperation : public YqmTool {
 public:
  int showTitle;

  explicit YqmSelOperation(SoSelection* selection);

  int activate() override;
  virtual int selectionCallback(SoPath* path);
  virtual int deselectionCallback(SoPath* path);
  // A title that shows the renamed object shows its new name.
  void replaceName(const char* oldName, const char* newName) override;
  using YqmTool::deactivate;
  virtual int deactivate();
};
