// An installation root of the test's own: the staged program and resources,
// and confirm-box stand-ins that answer "Ok" at once (the tests run as the
// super-user, so Tarvo asks its super-user question first).
#pragma once

#include <string>

// Makes the root in `folder` and returns it; it holds bin/Tarvo,
// bin/YqConfirm, resources, fonts, help, doc, and bin/xconfirm for the fallback path.
std::string makeTestInstallation(const std::string& folder);
