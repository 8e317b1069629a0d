// Long quoted strings of a scene's text (a texture's file name of 20,000
// letters) set aside before Inventor reads it, and put back after. The
// guard's check cannot tell a string from the words Inventor reads into
// fixed buffers (only Inventor's grammar says which quote opens one), so it
// checks strings like the rest; a scene it refuses is read again with each
// long string replaced by a short stand-in. Inventor reads the stand-ins
// wherever it reads strings; one that is not found whole as a string value
// afterwards, once, means Inventor read that text otherwise, and the scene
// stays refused.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class SoNode;

namespace YqnSceneStrings {

// The byte that marks a stand-in (no scene holds it in a string).
constexpr char kMark = '\x01';

// The text with each quoted string longer than the guard's longest number
// replaced by a stand-in of the same lines; the strings, as Inventor reads
// them, in `strings`. False when the text holds none.
bool setAside(const char* text, size_t size, std::string& shorter, std::vector<std::string>& strings);

// Puts the strings back in place of their stand-ins in the string and name
// fields of the nodes read; false unless each stand-in was found once, whole.
bool putBack(const std::vector<SoNode*>& roots, const std::vector<std::string>& strings);

}  // namespace YqnSceneStrings
