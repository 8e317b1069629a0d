// Headless texture definition: no graphics library to define textures to.
#include "store/MaterialServices.h"

void DefineAllTextures() {}
