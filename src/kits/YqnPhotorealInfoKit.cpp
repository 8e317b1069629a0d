/*
 * Registers a separator kit that adds no parts of its own and serves as a record of image
 * rendering settings, with every default set in the constructor.
 */
#include "YqnPhotorealInfoKit.h"

#include <cstdlib>

SO_KIT_SOURCE(YqnPhotorealInfoKit);

void YqnPhotorealInfoKit::initClass() {
  // Must run once, after Inventor and its node kits are initialized and before the first instance
  // is made, since the constructor relies on the type and catalog set up here.
  SO_KIT_INIT_CLASS(YqnPhotorealInfoKit, SoSeparatorKit, "SeparatorKit");
}

YqnPhotorealInfoKit::YqnPhotorealInfoKit() {
  SO_KIT_CONSTRUCTOR(YqnPhotorealInfoKit);
  // Null when the variable is unset, so notifyEmail below then falls back to "root".
  const char* user = getenv("LOGNAME");
  SO_KIT_ADD_FIELD(width, (389));
  SO_KIT_ADD_FIELD(height, (267));
  SO_KIT_ADD_FIELD(renderToFile, (1));
  SO_KIT_ADD_FIELD(imageFile, ("tarvo.rgb"));
  SO_KIT_ADD_FIELD(imageFormat, ("rgb"));
  SO_KIT_ADD_FIELD(imageDir, ("/usr/tmp"));
  SO_KIT_ADD_FIELD(samples, (3));
  SO_KIT_ADD_FIELD(redContrast, (0.25f));
  SO_KIT_ADD_FIELD(greenContrast, (0.2f));
  SO_KIT_ADD_FIELD(blueContrast, (0.4f));
  SO_KIT_ADD_FIELD(jitter, (1));
  SO_KIT_ADD_FIELD(optimize, (0));
  SO_KIT_ADD_FIELD(gridSize, (5));
  SO_KIT_ADD_FIELD(shadow, (1));
  SO_KIT_ADD_FIELD(cutOff, (0.002f));
  SO_KIT_ADD_FIELD(rayDepth, (3));
  SO_KIT_ADD_FIELD(boxFilter, (1));
  SO_KIT_ADD_FIELD(gaussianFilter, (0));
  SO_KIT_ADD_FIELD(renderSubwindow, (0));
  SO_KIT_ADD_FIELD(minCoord, (0.05f, 0.05f));
  SO_KIT_ADD_FIELD(maxCoord, (0.95f, 0.95f));
  SO_KIT_ADD_FIELD(fog, (0));
  SO_KIT_ADD_FIELD(mist, (0));
  SO_KIT_ADD_FIELD(fogDensity, (0.1f));
  SO_KIT_ADD_FIELD(fogRefraction, (1.0f));
  SO_KIT_ADD_FIELD(fogColor, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(backgroundColor, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(notifyType, (1));
  SO_KIT_ADD_FIELD(notifyEmail, (user ? user : "root"));
  // Comes last, as Inventor requires: it builds the kit's default parts once the fields are in
  // place.
  SO_KIT_INIT_INSTANCE();
}

YqnPhotorealInfoKit::~YqnPhotorealInfoKit() {}
