/*
 * Hands the command line to fromvrml_main and returns its status.
 */
#include "fromvrml.h"

int main(int argc, char** argv) { return fromvrml_main(argc, argv); }
