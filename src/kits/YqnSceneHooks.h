// What the scene helpers ask of the interaction folder above them: reading
// the scene a URL names (the VRML tool's reader, which fetches remote URLs).
// YqcRegisterCallbacks fills every entry at start-up; calling one it left
// unset is a fatal error naming it.
#pragma once

#include "YquHook.h"

class SoNode;

struct YqnSceneHookTable {
  // The scene of the URL, referenced once; null when it cannot be read.
  SoNode* (*readURL)(const char* url);
};
extern YqnSceneHookTable YqnSceneHooks;
