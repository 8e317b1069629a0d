// Scene set-up the modeller's scene tests share.
#pragma once

#include <Inventor/SbLinear.h>

class SoEvent;
class SoHandleEventAction;
class SoNode;
class SoSeparator;
class YqnSplineSurfSetKit;

// Inventor's classes and Tarvo's node kits, once per process.
void initSceneClasses();

// A referenced root holding an orthographic camera that shows x and y from
// -2 to 2 (200 x 200 pixels: pixel = 50 * (v + 2)).
SoSeparator* newOrthographicRoot();

// Sends `event` at pixel `at` through `action` to `root` and deletes it. Use
// one action for all events, as a render area does: it keeps the grabber.
void sendEvent(SoHandleEventAction& action, SoNode* root, SoEvent* event, SbVec2s at, bool shift = false,
               bool ctrl = false);

// A spline surface of one patch on a flat 5 x 5 net, added to the project
// as "surface" and the only object selected.
YqnSplineSurfSetKit* addSelectedSplinePatch();
