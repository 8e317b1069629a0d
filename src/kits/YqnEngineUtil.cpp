/*
 * Answers the curve look-ups and makers with fixed results (null, -1, 0 or an empty string),
 * whatever the arguments. destroyEngine is the one function that changes its input, and its named
 * path depends on getEngine, which returns -1, so a named call leaves the list as it was.
 */
#include "YqnEngineUtil.h"

#include <Inventor/fields/SoMFEngine.h>

SoEngine* YqnEngineUtil::defaultTimeCurve(SoType, SoField*, SoField*, int, const char*) {
  return nullptr;
}
SoEngine* YqnEngineUtil::defaultTimeCurve(SoType, SoType, int) { return nullptr; }
void YqnEngineUtil::addTimeCurveValue(SoEngine*, float) {}
int YqnEngineUtil::setTimeCurveValue(float, SoField*, SoField*, SoField*, SoField*, SoField*,
                                     int) {
  return -1;
}
int YqnEngineUtil::getEngine(SoMFEngine&, const char*, int) { return -1; }
int YqnEngineUtil::disconnectEngine(SoEngine*) { return 0; }
SoEngine* YqnEngineUtil::getConnectedEngine(SoField*) { return nullptr; }
const char* YqnEngineUtil::getConnectedEngineName(SoField* field, int) {
  return getConnectedEngine(field) ? "" : nullptr;
}
SbString YqnEngineUtil::getEngineName(SoEngine*, int) { return SbString(""); }

void YqnEngineUtil::destroyEngine(SoMFEngine& engines, const char* name) {
  if (!name) {
    // Entries are disconnected while the list still holds them; setNum would drop them.
    for (int i = engines.getNum() - 1; i >= 0; i--) disconnectEngine(engines[i]);
    engines.setNum(0);
    return;
  }
  // The search resumes at the same slot because deleteValues moves the following entries down into
  // it.
  for (int at = getEngine(engines, name, 0); at >= 0; at = getEngine(engines, name, at)) {
    disconnectEngine(engines[at]);
    engines.deleteValues(at, 1);
  }
}
