// The check that every scene from outside passes before Inventor's reader
// sees it. Inventor 2.1 copies words into fixed stack buffers without
// bounds: a long number, node type name or header line overruns them.
//
// Inventor reads the text from memory, never from a file: its file reader
// takes a whole word (quoted text included) wherever an integer is due into
// a buffer of 40 bytes, so a check ahead of it would have to refuse every
// long texture path and name; its memory reader overruns only on numbers,
// names and the header line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class SoInput;

namespace YqnSceneGuard {

// Sets the input to read a scene from outside. The scene is checked, then
// read by Inventor in a child process, whose crash or corruption (Inventor
// also writes past its objects, on an unknown field of a node kit for one)
// stays there; the child gives it back in Inventor's binary form (every
// float as Inventor read it, no numbers to parse), kept in keep, which must
// outlive the reading, and that is read here: the program never parses a
// scene's text itself. False, with an Inventor read error posted, when the
// scene is refused or could not be read; a refusal names the file when its
// name is given.
bool setInput(SoInput& input, const void* data, size_t size, std::string& keep, const char* name = nullptr);

// Sets the input to read the program's own scene text: only checked.
bool setOwnInput(SoInput& input, const char* text, size_t size);

// The longest run of number characters (digits, signs, points, exponent
// letters) holding a digit; Inventor's number buffer holds 39.
constexpr size_t kLongestNumber = 32;
// The longest name (letters, digits and underscores); node type names of
// 200 characters overrun Inventor's buffer.
constexpr size_t kLongestName = 127;
// The longest header line; Inventor's header buffer holds 256 characters.
constexpr size_t kLongestHeader = 127;

// Why the ASCII scene text cannot be handed to Inventor ("a number of 60
// characters in line 3 ..."), or an empty string when it can. Strings and
// comments are checked like the rest: which quote opens a string is
// Inventor's to decide, and the guard must never skip what Inventor reads.
// Files that a scene includes (File nodes) are read through the guard too.
std::string check(const char* text, size_t size);

// True when the text starts with Inventor's binary header.
bool isBinary(const char* text, size_t size);

// Reads the scene (ASCII or binary) in a child process, which checks an
// ASCII scene first, and gives it back in Inventor's binary form. False
// with the reason when the check refused the scene, the child met a read
// error or failed, or when a binary scene holds names that text cannot (any
// bytes, or longer than kLongestName).
bool readApart(const char* data, size_t size, std::string& text, std::string& error);

// Starts reading the scene in a child process now, with folder (may be null)
// searched first for the files it names, so that the program can go on with
// its start while the child reads; a later readApart of the same bytes from
// the same folders takes the child's result. Scenes the check refuses and
// binary scenes are left to their turn.
void readAhead(const char* data, size_t size, const char* folder);

// Ends the reading ahead, when nothing took it.
void dropReadAhead();

// Work the program does while a child reads a scene, in place of waiting:
// given the scene's bytes and a test that turns true once the child has
// answered, it returns soon after the test does; when the scene could not
// be read, `unread` lets go of what the work made for it. Set once at
// start-up; null for none.
using WhileReading = void (*)(const char* data, size_t size, const std::function<bool()>& answered);
void setWhileReading(WhileReading work, void (*unread)());

}  // namespace YqnSceneGuard
