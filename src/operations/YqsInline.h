// The WWW inline operation: makes and edits inline objects, whose wrapped
// inline node names a URL and shows its fetched contents, a box outline
// of them, or both; and turns any object into an inline of its own VRML
// file ("Auto-Inline").
#pragma once

#include "YqmOperation.h"
#include "YqtVRMLTool.h"

class SbMatrix;
class SoWWWInline;
class YqnTarvoKit;

class YqsInline : public YqmOperation, public YqtVRMLTool {
 public:
  explicit YqsInline(SoSelection* selection);
  ~YqsInline() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;
  int deactivate(int keepSelection) override;
  using YqmOperation::deactivate;
  int isEmptyObj(SoSeparatorKit* object) override;
  void removeOp() override;
  void setURLOp(const char* url) override;

  YqnTarvoKit* createNew(int addToScene);
  void setDisplayBoundingBox(int on);
  int isBoundingBoxDisplayed();
  void setDisplayObject(int on);
  int isObjectDisplayed();
  int getShowBoundingBox() const { return showBoundingBox; }
  int getShowObject() const { return showObject; }
  // The fetched contents, or null.
  SoNode* getChild();
  // Measures the contents into the inline's box (and the matrix that maps
  // the unit cube onto it, when given).
  void boundingBoxGetSet(SbMatrix* matrix);

 private:
  int showBoundingBox;
  int showObject;
  SoWWWInline* inlineNode() { return (SoWWWInline*)node; }
};
