// What the tests of the scene windows share: the modeller on a private
// display, objects made for a test, clicks and keys for real widgets, and
// message boxes answered as they open.
#pragma once

#include <gtest/gtest.h>
#include <X11/Intrinsic.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tvtest/ScratchDir.h"

class YqmProjectMgr;
class YqnTarvoKit;

namespace scenetest {

extern tvtest::ScratchDir* scratch;
extern XtAppContext app;
extern std::string root;  // the test installation
extern std::vector<std::string> messages;  // the boxes answered, in order
extern int confirmAnswer;                  // the button questions get (0: the first)
extern std::deque<int> answers;            // the next questions' answers, before that

// Starts the modeller once and answers every message box from then on.
void start();
YqmProjectMgr* manager();
// A new project with the objects the test makes.
void newScene();
// A Faces object of one strip of triangles from x on, registered under the
// name.
YqnTarvoKit* addObject(const char* name, float x = 0, int triangles = 1);
// Model > Primitives..., the entry chosen as by a double click: the new
// primitive, selected (the window stays open).
YqnTarvoKit* primitive(const char* name);
// The personal palette folders, which the Material and Texture windows ask to make.
void makePersonalPalettes();
// Groups the named objects and names the group.
YqnTarvoKit* group(const char* name, std::initializer_list<const char*> members);
void press(Widget button);
void toggle(Widget button, bool on);
void type(Widget field, const char* text);
std::string fieldText(Widget field);
// Presses the keys for real (xdotool's names: "ctrl+shift+a") with the
// pointer on the main window, and waits until they have chosen the menu
// entry: an empty answer, or what went wrong.
std::string menuKey(const char* entry, const char* keys);
bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000);
std::string lastMessage();

}  // namespace scenetest
