// marlin's whole run (main.cpp's main calls it); returns its status or ends
// the program on an error.
#pragma once

int marlin_main(int argc, char** argv);
