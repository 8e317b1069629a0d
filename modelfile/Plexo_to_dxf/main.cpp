/*
 * Passes the command line unchanged to ConverterMain; main itself returns 0.
 */
#include "ConverterShell.h"

int main(int argc, char** argv) { ConverterMain(argc, argv); }
