// Headless window manager calls: there are no windows to redraw.
#include "store/TextureDefinition.h"
#include "shell/standins/StandIns.h"
#include "toolkit/DisplayServices.h"

void DirtyWindow(Window *) {}
void RingBell() {}
void DirtyAllWindows() {}

// A board of the common kind, which keeps what it is given.
std::vector<StandInTextureDefinition> StandInTextures;
int BoardIsARealityEngine() { return 0; }
void DefineTextureOnBoard(int index, int channels, int width, int height, const unsigned char *, int words,
                          const float *properties) {
  StandInTextures.push_back({index, channels, width, height, std::vector<float>(properties, properties + words)});
}
