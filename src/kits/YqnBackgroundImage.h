// A scene node that draws an image file as pixels behind a viewer's scene:
// fitted to the window, at its own size or zoomed, optionally read once at
// the displayed size instead of zoomed on every frame.
#pragma once

#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/nodes/SoSubNode.h>

struct YquImageRec;

// Fills in the viewer window's width and height.
typedef void YqnWindowSizeCB(void* data, short size[2]);

class YqnBackgroundImage : public SoNode {
  SO_NODE_HEADER(YqnBackgroundImage);

 public:
  enum ScaleType { FIT = 0, IMAGE_SIZE = 1, CUSTOM = 2 };

  SoSFString filename;
  SoSFShort scaleType;
  SoSFShort maintainAspect;
  SoSFVec2f scale;
  SoSFVec2f location;

  YqnBackgroundImage(YqnWindowSizeCB* sizeCB = nullptr, void* data = nullptr);
  static void initClass();

  void setFilename(const char* name);
  void setScaleType(int type);
  void setMaintainAspect(int on);
  // The pair may be raised to the smallest zoom, 0.001.
  void setScale(SbVec2f& requested);
  void getScale(SbVec2f& value) { value = scale.getValue(); }
  void getLocation(SbVec2f& value) { value = location.getValue(); }
  void setLocation(const SbVec2f& value) { location = value; }
  void setCache(int on);
  int hasImage() const { return image != nullptr; }
  const YquImageRec* getImage() const { return image; }
  int isCached() const { return cached; }

  virtual SbBool affectsState() const { return FALSE; }
  virtual void doAction(SoAction*) {}
  virtual void GLRender(SoGLRenderAction* action);

 protected:
  virtual ~YqnBackgroundImage();

 private:
  void freeImage();
  void readFailed();
  YqnWindowSizeCB* sizeCB;
  void* sizeData;
  YquImageRec* image;
  int cached;
  short fittedSize[2];
};
