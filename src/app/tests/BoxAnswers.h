// Answers the modeller's message boxes from the event loop they wait in, as
// a user would: question boxes with queued answers (a button index, or -1 to
// close the box through the window manager; the first button when none is
// queued), error and information boxes with "Ok". Every message shown is kept.
#pragma once

#include <X11/Intrinsic.h>

#include <deque>
#include <string>
#include <vector>

void startAnsweringBoxes(XtAppContext app);
std::deque<int>& boxAnswers();
std::vector<std::string>& boxMessages();
// True when a message shown holds `part`.
bool boxSaid(const std::string& part);
