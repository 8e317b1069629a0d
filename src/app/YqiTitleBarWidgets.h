// The widgets of the main window's menu bar and icon bar that the main
// window, the Transform and the Render Options windows change. The title bar's layout (of
// src/interface) makes them; null until it has.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiTitleBarIconFrame;
extern Widget yqiIconLabel;
extern Widget yqiSettingsShowIcons;
extern Widget yqiFootlampTestRender;
extern Widget yqiTitleSelectManip, yqiTitleSelectTball, yqiTitleSelectHilite, yqiTitleSelectNone;
