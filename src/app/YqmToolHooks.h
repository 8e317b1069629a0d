// What the managers of this folder ask of the tools that higher folders make
// (the appearance tools and the modelling operations). The folder holding
// the tool fills its entries at start-up (YqlRegisterTools,
// YqsRegisterOperations); calling an entry nobody filled is a fatal error
// that names it.
#pragma once

#include <X11/Intrinsic.h>

#include "YquHook.h"

class SoGroup;
class SoLightKit;
class SoNode;
class SoPath;
class SoTransform;
class YqnTarvoKit;
class YqxViewer;

struct YqmToolHookTable {
  // The light tool: drops every light, moves one, lists or unlists the
  // lights under a node, shows or hides the light icons.
  int (*removeAllLights)();
  void (*setLightXform)(SoLightKit* kit, SoTransform* xform);
  void (*addRemoveLightNames)(SoNode* node, int add);
  void (*addRemoveLightIcons)(int add);
  // The environment and render options tools take a newly opened project.
  int (*activateEnvironment)(SoGroup* environmentSwitch);
  void (*activateRenderOptions)();
  // 1 while render processes run in the scratch folder.
  int (*renderRunning)(const char* scratchFolder);
  // The texture editor: its manipulator on a texture transform, and the
  // texture files of a node removed, read into or written out of a folder.
  void (*setTexCoordManip)(SoTransform* transform);
  void (*removeTextures)(SoNode* node, int keepFileNames);
  void (*readTextures)(SoNode* kit, const char* loadFolder, const char* destinationFolder);
  void (*writeTextures)(SoNode* node, const char* fromFolder, const char* toFolder);
  // The texture editor's preview viewer (none until its window first
  // opened) and the material tool's colour editor window while shown.
  YqxViewer* (*textureViewer)();
  Widget (*materialEditorWindow)();
  // The display style tool: a kit's draw style, the style new objects get,
  // and the display parts every new object starts with.
  void (*setDrawStyle)(YqnTarvoKit* kit, int style);
  int (*defaultDrawStyle)();
  void (*setDefaultParts)(YqnTarvoKit* kit);
  // The level-of-detail tool cuts a path back to its whole object unless it
  // edits that object's levels.
  int (*truncateLODFromTail)(SoPath* path, int checkEdited);
  // The operation that made the object gives it the complexity (0 when none
  // can).
  int (*changeComplexity)(YqnTarvoKit* object, float complexity);
};
extern YqmToolHookTable YqmToolHooks;
