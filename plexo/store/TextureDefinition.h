// Texture definitions on the graphics board: board numbers from 1, never
// reused in a run, one definition shared by identical textures (same file
// and settings), a placeholder for an image that cannot be read.
#pragma once

#include "store/Records.h"

void DefineTexture(Texture *texture);
// The board number of an earlier identical definition, or -1.
int FindBoundTexture(Texture *texture);
void RememberBoundTexture(Texture *texture);
void FreeBoundTextures();
// The property list DefineTexture gives the board for the texture (pairs,
// ended by TX_NULL): the number of floats written, at most 11.
int TextureProperties(const Texture *texture, int channels, float *properties);
