// A tool that follows the scene selection: it starts on the current
// selection when activated and can show its object's name in its title.
#pragma once

#include "YqmTool.h"

class SoPath;

class YqmSelOperation : public YqmTool {
 public:
  int showTitle;
  // The title's text while the tool has no object.
  static const char* const kNoObjectTitle;

  explicit YqmSelOperation(SoSelection* selection);

  int activate() override;
  virtual int selectionCallback(SoPath* path);
  virtual int deselectionCallback(SoPath* path);
  // A title that shows the renamed object shows its new name.
  void replaceName(const char* oldName, const char* newName) override;
  // The object left the scene: an open window's title stops naming it.
  void removeObj(SoSeparatorKit* kit) override;
  // Shows the object's name in the title, or that there is none.
  void showObjectTitle();
  using YqmTool::deactivate;
  virtual int deactivate();

 private:
  int namedObject;  // the title has named an object
};
