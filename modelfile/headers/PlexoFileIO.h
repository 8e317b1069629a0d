// Reading and writing model files (the binary form, versions 2.00 to 3.05).
#pragma once

#include <cstdio>

#include "PlexoLibrary.h"

enum PlexoReadError {
  REACHED_END = 0,
  UNKNOWN_FILE,
  BAD_FILE,
  FILE_NOT_FOUND,
  TOO_MANY_REALS,
  BAD_STRING,
  BAD_REVISION,
  BAD_MATERIAL_INDEX,
  BAD_MATERIAL,
  BAD_VERTEX,
  BAD_VERTEX_INDEX,
  BAD_POLYGON,
  BAD_LIGHTING,
  BAD_MATERIAL_IN_POLY,
  NOT_ENOUGH_VERTICES,
  BAD_SUB_OBJECT,
  SUB_OBJECT_NOT_FOUND,
  BAD_LOD,
  BAD_TREE,
  BAD_OBJECT,
  BAD_TEXTURE,
  BAD_THING,
  BAD_VIEW,
  NUMBER_OF_READ_ERRORS
};

constexpr int PlexoPathSize = 4096;

extern int PlexoError;      // set by any read or write error
extern int PlexoErrorType;  // a PlexoReadError, or -1 for a write error
extern const char* const PlexoErrorList[NUMBER_OF_READ_ERRORS];
extern int PlexoFileHadNormals;
extern char Plexo_TextureDir[PlexoPathSize];  // set by the caller; searched and cut off
extern char Plexo_FilePath[PlexoPathSize];    // the path a file read says it had
extern char FilePath[PlexoPathSize];          // folder of the file read or written
extern int ObjectIsolated;                    // stored by the writer

// The version this build writes, e.g. "3.05".
extern const char* const PlexoWriteVersion;

bool ReadPlexo(const char* fname);
bool WritePlexo(const char* fname);
void SussTextures();

// The reader's variant of Plexo_AddTexture: null when the image does not open.
MTexturePtr AddTextureF(const char* filename);
