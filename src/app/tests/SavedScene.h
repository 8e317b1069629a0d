// A scene saved by a running Tarvo as its user saves it, and read back as
// text.
#pragma once

#include <string>

// Ctrl+S in the main window of the Tarvo whose main window's title begins
// with `mainTitle`; whether the scene file was saved (it is written aside and
// renamed over the old one) within a minute.
bool savedByCtrlS(const std::string& scene, const std::string& mainTitle = "Tarvo  2.0:");

// A scene file as text (Tarvo saves in binary), as ivcat writes it.
std::string sceneText(const std::string& scene);
