// The words, strings and marks of a VRML 1.0 text. White space and commas
// separate tokens; "#" starts a comment up to the end of the line; the marks
// are { } [ ] ( ) and |. A string is quoted, may span lines, and takes \" as a
// quotation mark (every other backslash stays as it is). A word is any other
// run of characters, at most kLongestWord long.
#pragma once

#include <cstddef>
#include <string>

// A read error: what is wrong and on which line (counted from 1).
struct QvReadError {
  std::string message;
  int line;
};

struct QvToken {
  enum Kind { End, Word, String, Mark };
  Kind kind = End;
  std::string text;  // the word or the string's content; the mark itself
  int line = 1;

  bool isMark(char c) const { return kind == Mark && text[0] == c; }
  bool isWord(const char* w) const { return kind == Word && text == w; }
  // How a message names the token: the word, the mark, "a string" or
  // "the end of the input".
  std::string describe() const;
};

class QvLexer {
 public:
  static constexpr size_t kLongestWord = 40;

  // Reads the text from the offset on.
  QvLexer(const std::string& text, size_t start);

  // The next token, left in place.
  const QvToken& peek();
  // The next token, taken.
  QvToken take();
  // The line of the next token.
  int line() { return peek().line; }

  [[noreturn]] void fail(const std::string& message) { throw QvReadError{message, line()}; }

 private:
  void scan();
  void skipSpaceAndComments();

  const std::string& text_;
  size_t at_;
  int line_ = 1;
  bool peeked_ = false;
  QvToken next_;
};
