// The whole ray tracer stand-in behind the programs rayshade and raypaint.
#pragma once

#include <signal.h>

#include <string>

namespace rayshade {

// Shows the finished image (a PPM file) until the user closes it or stop
// becomes non-zero.
using ShowImage = void (*)(const std::string& image, const std::string& title,
                           volatile sig_atomic_t* stop);

// Runs the ray tracer with the program's arguments; show, when given, puts
// the image on the screen. Returns the exit status.
int run(int argc, char** argv, ShowImage show);

}  // namespace rayshade
