// The render program for the Rayshade ray tracer: translates an Inventor
// scene (unless given "-nooutput"), runs the ray tracer on it and delivers
// the image and the report.
#include <stdlib.h>

#include "YqlRayShade.h"

int main(int argc, char** argv) {
  YqlRayShade* renderer = new YqlRayShade(argc, argv);
  renderer->render();
  return renderer->failed ? 1 : 0;
}
