/*
 * Constructs the application object before main runs, then enters DemoMain.
 */
#include "Tutor2.h"

static CDemoApp theApp(tutor2Program());

int main(int argc, char** argv) { return DemoMain(tutor2Program(), argc, argv); }
