// Reads a model file (binary versions 2.00 to 3.05, text version 1.00) into
// the current store, reporting the first error in words.
#pragma once

#include <cstdio>

extern int InformationLost;
extern int TexturesMissing;

// 1 when no error was recorded, else 0.
int ReadPlexo(const char *path);
// The answer to the missing-textures question.
void ShowTextureInfo(int ok);
