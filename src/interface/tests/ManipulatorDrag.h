// The Transform tool's handles on an object, and a drag of them as the
// view's event handling makes one: for the tests that move objects by their
// handles in the modeller's own process.
#pragma once

#include <Inventor/SbLinear.h>

class SoTransformManip;
class YqnTarvoKit;

namespace scenetest {

// The manipulator the Transform tool put on the object, or null.
SoTransformManip* manipOf(YqnTarvoKit* kit);
// Drags the manipulator's dragger by `by`: the grab calls its start
// callbacks, the move its motion callbacks, the release its finish
// callbacks; the events that follow are handled. A failure is the test's.
void dragHandles(SoTransformManip* manip, const SbVec3f& by);

}  // namespace scenetest
