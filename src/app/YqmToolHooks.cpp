#include "YqmToolHooks.h"

int (*YqmToolHooks::removeAllLights)() = nullptr;
void (*YqmToolHooks::setLightXform)(SoLightKit*, SoTransform*) = nullptr;
void (*YqmToolHooks::addRemoveLightNames)(SoNode*, int) = nullptr;
void (*YqmToolHooks::addRemoveLightIcons)(int) = nullptr;
int (*YqmToolHooks::activateEnvironment)(SoGroup*) = nullptr;
void (*YqmToolHooks::activateRenderOptions)() = nullptr;
int (*YqmToolHooks::renderRunning)(const char*) = nullptr;
void (*YqmToolHooks::setTexCoordManip)(SoTransform*) = nullptr;
void (*YqmToolHooks::removeTextures)(SoNode*, int) = nullptr;
void (*YqmToolHooks::readTextures)(SoNode*, const char*, const char*) = nullptr;
void (*YqmToolHooks::writeTextures)(SoNode*, const char*, const char*) = nullptr;
YqxViewer* (*YqmToolHooks::textureViewer)() = nullptr;
Widget (*YqmToolHooks::materialEditorWindow)() = nullptr;
void (*YqmToolHooks::setDrawStyle)(YqnTarvoKit*, int) = nullptr;
int (*YqmToolHooks::defaultDrawStyle)() = nullptr;
void (*YqmToolHooks::setDefaultParts)(YqnTarvoKit*) = nullptr;
int (*YqmToolHooks::truncateLODFromTail)(SoPath*, int) = nullptr;
int (*YqmToolHooks::changeComplexity)(YqnTarvoKit*, float) = nullptr;
