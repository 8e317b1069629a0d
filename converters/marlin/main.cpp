/*
 * Hands the command line to marlin_main, whose result becomes the exit status.
 */
#include "MarlinMain.h"

int main(int argc, char** argv) { return marlin_main(argc, argv); }
