// The texture attribute file ("%s.attr") written beside a texture image.
#pragma once

#include "PlexoLibrary.h"

void CreateAttributeFile(MTexturePtr texture, const char* imagePath);
