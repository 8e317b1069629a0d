// The Rayshade ray tracer stand-in that also shows the image in a window
// (when there is a display to show it on).
#include <stdlib.h>

#include "RayRun.h"
#include "RayWindow.h"

int main(int argc, char** argv) {
  const char* display = getenv("DISPLAY");
  return rayshade::run(argc, argv, display && *display ? rayshade::showImage : nullptr);
}
