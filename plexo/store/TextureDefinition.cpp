/*
 * Gives textures their index on the graphics board and loads their images there. DefineTexture
 * first looks in a list of textures already bound, so that records with the same file and settings
 * share one index; otherwise it reads the image, turns the settings into a property list, takes
 * the next free index and remembers the result. A texture whose image cannot be read gets a check
 * board instead.
 */
#include "store/TextureDefinition.h"

#include <cstring>

#include "irisgl/gl.h"
#include "store/ImageReader.h"
#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "store/StoreHooks.h"

namespace {

struct BoundTexture {
  BoundTexture *Next;
  char *File;
  int GLIndex;
  float MinFilter, MagFilter;
  int Fast, ClampX, ClampY;
};

BoundTexture *FirstBound = nullptr;

const int PlaceholderSize = 16;

// A grey and white check board, four texels a square: plainly a stand-in.
void MakePlaceholder(unsigned char *texels) {
  // One byte a texel. At y = 0, x = 5 the sum is 1, odd, so white; at y = 4, x = 5 it is 2, so
  // grey.
  for (int y = 0; y < PlaceholderSize; y++)
    for (int x = 0; x < PlaceholderSize; x++) texels[y * PlaceholderSize + x] = ((x / 4 + y / 4) & 1) ? 255 : 128;
}

}  // namespace

// The file and every setting must agree, since filters and clamping are fixed when a texture is
// defined. A texture without a file never matches; -1 means none found.
int FindBoundTexture(Texture *texture) {
  for (BoundTexture *bound = FirstBound; bound; bound = bound->Next)
    if (texture->File && strcmp(bound->File, texture->File) == 0 && bound->Fast == texture->Fast &&
        bound->MinFilter == texture->MinFilter && bound->MagFilter == texture->MagFilter &&
        bound->ClampX == texture->ClampX && bound->ClampY == texture->ClampY)
      return bound->GLIndex;
  return -1;
}

void RememberBoundTexture(Texture *texture) {
  BoundTexture *bound = static_cast<BoundTexture *>(Allocate(sizeof(BoundTexture)));
  // The entry owns its copy of the name, so it does not depend on the texture record staying
  // alive.
  bound->File = CopyOfString(texture->File ? texture->File : "");
  bound->GLIndex = texture->GLIndex;
  bound->MinFilter = texture->MinFilter;
  bound->MagFilter = texture->MagFilter;
  bound->Fast = texture->Fast;
  bound->ClampX = texture->ClampX;
  bound->ClampY = texture->ClampY;
  bound->Next = FirstBound;
  FirstBound = bound;
}

void FreeBoundTextures() {
  while (FirstBound) {
    BoundTexture *next = FirstBound->Next;
    Free(FirstBound->File);
    Free(FirstBound);
    FirstBound = next;
  }
}

// Writes name and value pairs closed by TX_NULL and returns the count with that end mark. All five
// pairs make 11 floats, so the caller's 12 suffice; a new pair needs a larger array. A filter of 0
// is left out and the default applies.
int TextureProperties(const Texture *texture, int channels, float *properties) {
  int n = 0;
  bool reality = BoardIsARealityEngine();
  float min = texture->MinFilter, mag = texture->MagFilter;
  // Other boards lack bicubic, sharpen and trilinear minification: their default applies.
  if (min != 0 && (reality || (min != TX_BICUBIC && min != TX_MIPMAP_TRILINEAR))) {
    properties[n++] = TX_MINFILTER;
    properties[n++] = min;
  }
  if (mag != 0 && (reality || (mag != TX_BICUBIC && mag != TX_SHARPEN))) {
    properties[n++] = TX_MAGFILTER;
    properties[n++] = mag;
  }
  if (texture->Fast && reality && channels >= 3) {
    properties[n++] = TX_INTERNAL_FORMAT;
    properties[n++] = channels == 3 ? TX_RGB_5 : TX_RGBA_4;
  }
  if (texture->ClampX) {
    properties[n++] = TX_WRAP_S;
    properties[n++] = TX_CLAMP;
  }
  if (texture->ClampY) {
    properties[n++] = TX_WRAP_T;
    properties[n++] = TX_CLAMP;
  }
  properties[n++] = TX_NULL;
  return n;
}

void DefineTexture(Texture *texture) {
  texture->GLIndex = FindBoundTexture(texture);
  if (texture->GLIndex >= 0) {
    fprintf(debug, "Reused texture %d\n", texture->GLIndex);
    return;
  }
  fprintf(debug, "Defining texture:%d\n", NextFreeTexture);
  int width = 0, height = 0, channels = 0;
  unsigned char *pixels = texture->File ? ReadImage(texture->File, &width, &height, &channels) : nullptr;
  // The placeholder is remembered like a real image, so a later texture with the same file and
  // settings reuses it without another read until FreeBoundTextures empties the list.
  if (!pixels) {
    unsigned char placeholder[PlaceholderSize * PlaceholderSize];
    MakePlaceholder(placeholder);
    float none[] = {TX_NULL};
    texture->GLIndex = NextFreeTexture++;
    texture->Aspect = 1.0f;
    DefineTextureOnBoard(texture->GLIndex, 1, PlaceholderSize, PlaceholderSize, placeholder, 1, none);
  } else {
    float properties[12];
    int words = TextureProperties(texture, channels, properties);
    texture->Aspect = float(width) / float(height);
    texture->Width = width;
    texture->Height = height;
    texture->Components = channels;
    texture->GLIndex = NextFreeTexture++;
    DefineTextureOnBoard(texture->GLIndex, channels, width, height, pixels, words, properties);
    Free(pixels);
  }
  RememberBoundTexture(texture);
}

void DefineAllTextures() {
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) DefineTexture(texture);
  StoreHooks.DirtyTextureGizmo();
}
