// A project's ray-trace render settings, kept as the fields of one node in
// its scene so that they are saved and loaded with it.
#pragma once

#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFName.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/nodekits/SoSeparatorKit.h>

class YqnPhotorealInfoKit : public SoSeparatorKit {
  SO_KIT_HEADER(YqnPhotorealInfoKit);

 public:
  SoSFInt32 width;
  SoSFInt32 height;
  SoSFShort renderToFile;
  SoSFName imageFile;
  SoSFName imageFormat;
  SoSFName imageDir;
  SoSFInt32 samples;
  SoSFFloat redContrast;
  SoSFFloat greenContrast;
  SoSFFloat blueContrast;
  SoSFShort jitter;
  SoSFShort optimize;
  SoSFShort gridSize;
  SoSFShort shadow;
  SoSFFloat cutOff;
  SoSFInt32 rayDepth;
  SoSFShort boxFilter;
  SoSFShort gaussianFilter;
  SoSFShort renderSubwindow;
  SoSFVec2f minCoord;
  SoSFVec2f maxCoord;
  SoSFShort fog;
  SoSFShort mist;
  SoSFFloat fogDensity;
  SoSFFloat fogRefraction;
  SoSFColor fogColor;
  SoSFColor backgroundColor;
  // 0 no notice, 1 image and report shown, 2 a mail to notifyEmail.
  SoSFShort notifyType;
  SoSFName notifyEmail;

  YqnPhotorealInfoKit();
  static void initClass();

 protected:
  virtual ~YqnPhotorealInfoKit();
};
