/*
 * Starts korru, with one program description serving both application object and DemoMain.
 */
#include "Korru.h"

static CDemoApp theApp(korruProgram());

int main(int argc, char** argv) { return DemoMain(korruProgram(), argc, argv); }
