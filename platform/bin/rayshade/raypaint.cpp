// The Rayshade ray tracer stand-in that also shows the image (when there is
// a display to show it on): line by line while it is traced, then, with
// "-k", in a window of its own until that is closed.
#include <stdlib.h>

#include "RayRun.h"
#include "RayWindow.h"

int main(int argc, char** argv) {
  const char* display = getenv("DISPLAY");
  return rayshade::run(argc, argv, display && *display ? rayshade::showImage : nullptr);
}
