/*
 * Cuts a text into tokens on demand, never more than one ahead. peek() scans into next_ only when
 * nothing is waiting there, and take() hands that token over and marks the slot as free. scan()
 * first passes over white space and comments, then goes by the first character. line_ moves on
 * with each newline passed, also inside strings.
 */
#include "QvLexer.h"

#include <cstring>

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ','; }

// strchr also finds the NUL that closes its list, so a NUL in the text has to be ruled out first
// or it would count as a mark.
bool is_mark(char c) { return c != '\0' && strchr("{}[]()|", c) != nullptr; }

bool ends_word(char c) { return is_space(c) || is_mark(c) || c == '"' || c == '#'; }

}  // namespace

std::string QvToken::describe() const {
  switch (kind) {
    case End:
      return "the end of the input";
    case String:
      return "a string";
    default:
      return "'" + text + "'";
  }
}

QvLexer::QvLexer(const std::string& text, size_t start) : text_(text), at_(start) {}

const QvToken& QvLexer::peek() {
  if (!peeked_) {
    scan();
    peeked_ = true;
  }
  return next_;
}

QvToken QvLexer::take() {
  peek();
  peeked_ = false;
  return std::move(next_);
}

void QvLexer::skipSpaceAndComments() {
  while (at_ < text_.size()) {
    char c = text_[at_];
    if (c == '#') {
      while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    } else if (is_space(c)) {
      if (c == '\n') ++line_;
      ++at_;
    } else {
      return;
    }
  }
}

void QvLexer::scan() {
  skipSpaceAndComments();
  next_.line = line_;
  next_.text.clear();
  if (at_ == text_.size()) {
    next_.kind = QvToken::End;
    return;
  }
  char c = text_[at_];
  if (is_mark(c)) {
    next_.kind = QvToken::Mark;
    next_.text = c;
    ++at_;
    return;
  }
  if (c == '"') {
    next_.kind = QvToken::String;
    for (++at_;; ++at_) {
      // The error names the line of the opening quotation mark, since line_ may have moved on.
      if (at_ == text_.size()) throw QvReadError{"End of the input inside a string", next_.line};
      c = text_[at_];
      if (c == '"') break;
      if (c == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') c = text_[++at_];
      if (c == '\n') ++line_;
      next_.text += c;
    }
    ++at_;
    return;
  }
  next_.kind = QvToken::Word;
  size_t start = at_;
  while (at_ < text_.size() && !ends_word(text_[at_])) {
    // The test comes before the step, so a 40th character is accepted and a 41st fails.
    if (at_ - start == kLongestWord)
      throw QvReadError{"Word longer than " + std::to_string(kLongestWord) + " characters", line_};
    ++at_;
  }
  next_.text.assign(text_, start, at_ - start);
}
