// The widgets of the main window's information line that the information
// service shows, hides and writes into; the main window's layout creates them.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiLogoIcon, yqiFrame, yqiInfoWindow, yqiInfoText, yqiSettingsShowInfo;
