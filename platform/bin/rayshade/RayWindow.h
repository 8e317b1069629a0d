// A plain X window that shows an image until it is closed, a key is
// pressed in it, or the program is told to stop.
#pragma once

#include <signal.h>

#include <string>

namespace rayshade {

void showImage(const std::string& image, const std::string& title, volatile sig_atomic_t* stop);

}  // namespace rayshade
