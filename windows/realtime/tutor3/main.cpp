/*
 * Creates the tutor3 application before main and then runs it.
 */
#include "Tutor3.h"

static CDemoApp theApp(tutor3Program());

int main(int argc, char** argv) { return DemoMain(tutor3Program(), argc, argv); }
