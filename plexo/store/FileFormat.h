// The binary model file: item tags, data items and read error codes.
#pragma once

#include "FileTokens.h"

enum PlexoReadError {
  REACHED_END = 0,
  UNKNOWN_FILE = 1,
  BAD_FILE = 2,
  FILE_NOT_FOUND = 3,
  TOO_MANY_REALS = 4,
  BAD_STRING = 5,
  BAD_REVISION = 6,
  BAD_MATERIAL_INDEX = 7,
  BAD_MATERIAL = 8,
  BAD_VERTEX = 9,
  BAD_VERTEX_INDEX = 10,
  BAD_POLYGON = 11,
  BAD_LIGHTING = 12,
  BAD_MATERIAL_IN_POLY = 13,
  NOT_ENOUGH_VERTICES = 14,
  BAD_SUB_OBJECT = 15,
  SUB_OBJECT_NOT_FOUND = 16,
  BAD_LOD = 17,
  BAD_TREE = 18,
  BAD_OBJECT = 19,
  BAD_TEXTURE = 20,
  BAD_THING = 21,
  BAD_VIEW = 22
};

// The texts of the read errors, by code.
extern const char *const Ferr[23];

// View ids of the view items.
const int ObjectDefault3DViewId = 61;
const int ObjectViewportViewId = 256;
const int SceneDefault2DViewId = 512;
const int SceneDefault3DViewId = 573;
const int SceneViewportViewId = 768;

// The version this program writes, times 100.
const int WrittenCompatibility = 305;
