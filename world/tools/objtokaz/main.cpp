/*
 * Hands the command line to objtokaz_main and exits with its result.
 */
#include "objtokaz.h"

int main(int argc, char** argv) { return objtokaz_main(argc, argv); }
