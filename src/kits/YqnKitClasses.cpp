/*
 * Class registration for the kits, engines and texture nodes is gathered here, along with the
 * repair of spline links after a copy. The order of the calls matters, because a class can be
 * registered only once its parent type exists. A new class therefore goes after the class it
 * derives from.
 */
#include "YqnKitClasses.h"

#include "YqnBackgroundImage.h"
#include "YqnControllerKit.h"
#include "YqnFieldConverters.h"
#include "YqnEngineSetKit.h"
#include "YqnLineSetKit.h"
#include "YqnNormTexKit.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnPotterKit.h"
#include "YqnRenderKit.h"
#include "YqnSplineArcKit.h"
#include "YqnSplineBezKit.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfCatRomKit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnTexture.h"

void YqnKitClasses::initClasses() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a second call returns at once instead of registering the types again.
  done = true;
  YqnBackgroundImage::initClass();
  YqnTexture::initClass();
  YqnSplineKit::initClass();
  YqnSplineBezKit::initClass();
  YqnSplineCatRomKit::initClass();
  YqnSplineArcKit::initClass();
  YqnSplineSetKit::initClass();
  YqnNormTexKit::initClass();
  YqnPhotorealInfoKit::initClass();
  YqnRenderKit::initClass();
  YqnTarvoKit::initClass();
  // YqnLineSetKit derives from YqnTarvoKit, which is why it comes later.
  YqnLineSetKit::initClass();
  YqnSplineSurfKit::initClass();
  YqnSplineSurfBezKit::initClass();
  YqnSplineSurfCatRomKit::initClass();
  YqnSplineSurfSetKit::initClass();
  YqnPotterKit::initClass();
  YqnShortToFloats::initClass();
  YqnFloatsToFloat::initClass();
  YqnControllerKit::initClass();
  YqnEngineSetKit::initClass();
}

void YqnKitClasses::relinkCopy(SoNode* root) {
  YqnSplineSetKit::registerSplineScene(root);
  YqnSplineSurfSetKit::registerSplineScene(root);
}
