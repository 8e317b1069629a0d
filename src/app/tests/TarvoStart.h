// Starting the whole modeller inside a test: an installation of the test's
// own and Tarvo's main window on the private display.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

#include "tvtest/ScratchDir.h"

class SoXtRenderArea;

// Makes a test installation under `scratch` ("root", with "home" beside it)
// and points HOME, PATH, VADADEVIZ and TMPDIR at it; returns the root.
std::string useTestInstallation(const tvtest::ScratchDir& scratch);

// Opens Tarvo's main window as the program does and lets it settle for
// `settleMs`; returns the application context.
XtAppContext startTarvo(int settleMs = 300);

// A plain render area as large as the main view's drawing area, in a window
// of its own, shown and settled: the peer benchmarks draw beside the main
// view.
SoXtRenderArea* openPeerRenderArea(XtAppContext app);
