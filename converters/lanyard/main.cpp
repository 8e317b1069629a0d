/*
 * Hands the command line to lanyard_main unchanged and exits with its result.
 */
#include "lanyard.h"

int main(int argc, char** argv) { return lanyard_main(argc, argv); }
