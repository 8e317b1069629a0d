// lanyard's whole run (main.cpp's main calls it); returns its status.
#pragma once

int lanyard_main(int argc, char** argv);
