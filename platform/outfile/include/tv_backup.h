// A file that a program names itself (beside its input, or a default name)
// may be the user's work: before it is replaced, the old one becomes a
// backup. No backup replaces another: the first is "TARGET.bak", the next
// ones are numbered as new untitled projects are, "TARGET.1.bak",
// "TARGET.2.bak" and so on, each taking the first free number.
#pragma once

#include <string>

namespace tvout {

// Gives a regular file at target the first free backup name as a second
// link, so that a file of the target's name is there all the time (a rename
// where links cannot be made). `backup` is that name, or "" when no regular
// file was there; false with strerror's text in `error` when it failed.
bool linkBackup(const std::string& target, std::string* backup, std::string* error);
// As linkBackup, and the target's own name is then free for the new file.
bool keepOld(const std::string& target, std::string* backup, std::string* error);
// After the write: a kept file goes back when no target was written; true
// when the target is new and the old file stays as `backup`.
bool settleOld(const std::string& target, const std::string& backup);
// The file a backup name stands for ("m.plexo" for "m.plexo.bak" or
// "m.plexo.2.bak"); "" for a name that is no backup's.
std::string backedUpName(const std::string& name);

}  // namespace tvout
