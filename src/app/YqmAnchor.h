// The web anchor tool: gives the selected object a web anchor (URL and
// description) among its alternate nodes, and takes it away again when the
// anchor is left without a URL.
#pragma once

#include "YqmSelOperation.h"
#include "YqtVRMLTool.h"

class SoPath;
class SoWWWAnchor;

class YqmAnchor : public YqmSelOperation, public YqtVRMLTool {
 public:
  explicit YqmAnchor(SoSelection* selection);
  ~YqmAnchor() override;

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;
  void removeOp() override;

  void setDescription(const char* text);
  const char* getDescription();
  SoWWWAnchor* getAnchor() { return (SoWWWAnchor*)node; }
};
