// The binary model file: item tags, data items and read error codes.
#pragma once

enum FileToken {
  BlockEnd = 0,
  BinaryFile = 1,
  AsciiFile = 2,
  FMaterials = 10,
  FMat = 11,
  FMAmbient = 12,
  FMDiffuse = 13,
  FMSpecular = 14,
  FMEmissive = 15,
  FMShine = 16,
  FMAlpha = 17,
  FMName = 18,
  FVertex = 20,
  FVConstruction = 21,
  FVCoord = 22,
  FVTexture = 23,
  FVNormal = 24,
  FVColour = 25,
  FVList = 26,
  FVIndex = 27,
  FPolygon = 30,
  FPMaterial = 31,
  FPLighting = 32,
  FPNormal = 33,
  FPTexture = 34,
  FTMaterial = 35,
  FPTextureMat = 36,
  FPLightGroup = 37,
  FPFlags = 38,
  FObject = 40,
  FSubObject = 41,
  FLod = 42,
  FSwitchOut = 43,
  FObjectId = 44,
  FSubObjectId = 45,
  FGridIndex = 46,
  FGridSteps = 47,
  FObjectAttributes = 48,
  FBeadVisible = 49,
  FScenePush = 50,
  FScenePop = 51,
  FSceneBranch = 52,
  FSceneObject = 53,
  FSceneInstance = 54,
  FSceneMatrix = 55,
  FSceneVisible = 56,
  FSceneFolded = 57,
  FData = 60,
  FTexture = 61,
  FTextureDir = 62,
  FView = 70,
  FViewThreeDee = 71,
  FViewAxis = 72,
  FViewViewMatrix = 73,
  FViewProjectMatrix = 74,
  FViewGridMatrix = 75,
  FViewMagnification = 76,
  FViewCOG = 77,
  FTextureRef = 80,
  FMinFilter = 81,
  FMagFilter = 82,
  FFastTex = 83,
  FOldClamp = 84,
  FClampTexX = 85,
  FClampTexY = 86,
  FNextOne = 100,
  LastToken = 101
};

enum DataItemId {
  ExtinctFileVar0 = 0,
  ExtinctFileVar1 = 1,
  ExtinctFileVar2 = 2,
  DCurrentObject = 3,
  ExtinctFileVar3 = 4,
  ExtinctFileVar4 = 5,
  DSceneGridIndex = 6,
  DSceneGridSteps = 7,
  DNoViewports = 8,
  DObjectIsolated = 9,
  DFileCreateId = 10,
  DFilePublicDomain = 11,
  DFileTitle = 12,
  DFileAuthor = 13,
  DFileCompany = 14,
  DFileContact = 15,
  DFileComment1 = 16,
  DFileComment2 = 17,
  DFileComment3 = 18,
  DFileComment4 = 19,
  DOriginalFilePath = 20,
  DHideSubObjects = 21,
  DHideScene = 22
};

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
