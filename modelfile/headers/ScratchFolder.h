// The scratch folder that the modeller and its converters share: $TMPDIR when
// set and not empty, else /usr/tmp when it is a folder, else /tmp.
#pragma once

#include <cstdio>
#include <string>

std::string ScratchFolder();
// ScratchFolder() + "/" + name.
std::string ScratchFile(const std::string& name);
// Creates a protocol file afresh: our stale copy is removed first, then the file
// is made with O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600. Null when it cannot be.
FILE* CreateProtocolFile(const std::string& path);
