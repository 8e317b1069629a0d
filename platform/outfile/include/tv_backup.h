// A file that a program names itself (beside its input, or a default name)
// may be the user's work: before it is replaced, the old one becomes
// "TARGET.bak", as the modeller keeps its saves.
#pragma once

#include <string>

namespace tvout {

// Renames a regular file at target to "target.bak" (kept says whether there
// was one); false with strerror's text in `error` when that fails.
bool keepOld(const std::string& target, bool* kept, std::string* error);
// After the write: a kept file goes back when no target was written; true
// when the target is new and the old file stays as "target.bak".
bool settleOld(const std::string& target, bool kept);

}  // namespace tvout
