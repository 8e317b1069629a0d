// The mold operation: presses a tool object through a Faces object like a
// shape into clay. The tool is a primitive named from the installation's
// moldtool folder (or, for a name beginning with "_", the selected object),
// placed beside the object with a transform dragger; each activation of the
// tool up to the dragger's release is one undo step.
#pragma once

#include <string>

#include "YqmOperation.h"
#include "YqsSettings.h"

class SoMaterial;
class SoNode;
class SoTransform;
class YqsMoldTool;
class YqtUndoData;

class YqsMold : public YqmOperation {
 public:
  enum Mode { MOLD_TOOL = 0 };
  enum { NAME_LENGTH = 256 };

  explicit YqsMold(SoSelection* selection);
  ~YqsMold() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;

  void setMode(int mode);
  int setModeTool(int on);
  void setToolStr(const char* name);
  void readTool(const char* name);
  void resetTool();
  void setToolGlue(int on);
  void setToolActive(int on);
  int isToolSel() const { return shapeName[0] == '_'; }
  void removeTool();
  void saveToolAttr(int restore);
  void setUndoData();

  const char* getToolName() const { return shapeName; }
  int getToolActive() const { return toolActive; }
  int getGlue() const { return glue; }
  YqsMoldTool* getMoldTool() { return moldTool; }
  SoSeparatorKit* getToolObject() { return toolObject; }

  static void undoMoldCB(void* mold, YqtUndoData* step);
  static void toolValCB(void* mold, YqsMoldTool* tool);

 protected:
  int mode;
  char shapeName[NAME_LENGTH];
  SoSeparatorKit* toolObject;
  SoTransform* toolTransform;
  YqsMoldTool* moldTool;
  int glue;
  int toolActive;
  SoNode* savedNormalBinding;
  SoNode* savedMaterial;
  int collecting;
  YqsTextSetting setting;

  // A new tool shape of the name, or null.
  SoSeparatorKit* makeToolShape(const char* name);
  void keepTransform();
};
