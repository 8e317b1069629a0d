// The Rayshade ray tracer stand-in that renders into an image file.
#include "RayRun.h"

int main(int argc, char** argv) { return rayshade::run(argc, argv, nullptr); }
