// The text of the 2D and 3D text objects: tabs and double quotes become
// blanks, a run of line breaks separates paragraphs (so empty lines vanish),
// and each paragraph is word-wrapped at 256 characters into lines of the
// text node. The lines are set into the field directly: any character the
// user types reaches the node as it is.
#pragma once

#include <string>

class SoMFString;

// The text with every tab and double quote replaced by a blank.
std::string YqsTextPreparse(const char* text);
// The node's lines from the text, every wrapped line of every paragraph.
void YqsTextSetLines(SoMFString& lines, const std::string& text);
// The text back from the node's lines, each followed by a line break.
std::string YqsTextFromLines(const SoMFString& lines);
// 1 when no line has a character.
int YqsTextIsEmpty(const SoMFString& lines);
