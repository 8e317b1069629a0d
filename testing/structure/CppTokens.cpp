/*
 * Splits C++ text into words, numbers, literals and punctuators in one forward pass, without
 * parsing or expanding macros. Each round of the loop looks at the current position, lets the
 * first branch that matches consume from there and starts again, so the order of the branches
 * decides what a character means. A token takes its line from a count kept along the way, before
 * the newlines inside its own text are added.
 */
#include "CppTokens.h"

#include <cctype>
#include <cstring>

namespace structure {

namespace {

// The cast is needed because isalnum is undefined for negative values other than EOF, which a
// signed char can hold.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Longest first, so that "<<=" is not read as "<<" and "=".
const char* const kPuncts[] = {"<<=", ">>=", "->*", "...", "::", "->", "++", "--", "<<", ">>", "<=", ">=",
                               "==",  "!=",  "&&",  "||",  "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=",
                               ".*"};

}  // namespace

std::vector<CppToken> cppTokens(const std::string& s) {
  std::vector<CppToken> out;
  int line = 1;
  bool lineStart = true;  // only blanks so far on this line
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    // A splice joins two lines into one, so lineStart keeps its value while the line count still
    // goes up.
    if (c == '\\' && i + 1 < n && s[i + 1] == '\n') {  // a spliced line
      i += 2;
      ++line;
      continue;
    }
    if (c == '#' && lineStart) {  // a preprocessor line, with its continuations
      while (i < n && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
          ++line;
          // Steps onto the newline, and the step at the end of the loop passes it, so the
          // directive runs on. A newline without a backslash is left to the outer loop, which
          // counts it and sets lineStart.
          ++i;
        } else if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
          // Newlines inside a block comment do not end the directive, so the comment is skipped
          // whole.
          size_t end = s.find("*/", i + 2);
          end = end == std::string::npos ? n : end + 2;
          for (size_t k = i; k < end; ++k) line += s[k] == '\n';
          i = end;
          continue;
        }
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') ++line, ++i;
        ++i;
      }
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      for (size_t k = i; k < end; ++k) line += s[k] == '\n';
      i = end;
      continue;
    }
    // Raw strings: R"delim( ... )delim", with any encoding prefix.
    size_t raw = i;
    while (raw < n && raw < i + 3 && (s[raw] == 'u' || s[raw] == 'U' || s[raw] == 'L' || s[raw] == '8')) ++raw;
    if (raw + 1 < n && s[raw] == 'R' && s[raw + 1] == '"') {
      size_t open = s.find('(', raw + 2);
      if (open != std::string::npos) {
        // For R"x(a)b)x" the closing text is )x", so the bracket after a does not end the literal.
        std::string close = ")" + s.substr(raw + 2, open - raw - 2) + "\"";
        size_t end = s.find(close, open + 1);
        end = end == std::string::npos ? n : end + close.size();
        out.push_back({CppToken::Literal, "\"", line});
        for (size_t k = i; k < end; ++k) line += s[k] == '\n';
        i = end;
        continue;
      }
    }
    if (c == '"' || c == '\'') {
      out.push_back({CppToken::Literal, std::string(1, c), line});
      ++i;
      while (i < n && s[i] != c && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      ++i;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      // Takes signs only after an exponent letter: 1e+5 is one token, 1+5 is three.
      size_t start = i;
      while (i < n && (wordChar(s[i]) || s[i] == '.' || s[i] == '\'' ||
                       ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E' ||
                                                         s[i - 1] == 'p' || s[i - 1] == 'P'))))
        ++i;
      out.push_back({CppToken::Number, s.substr(start, i - start), line});
      continue;
    }
    if (wordChar(c)) {
      size_t start = i;
      while (i < n && wordChar(s[i])) ++i;
      // An encoding prefix belongs to the literal after it.
      if (i < n && (s[i] == '"' || s[i] == '\'')) {
        // For u8"a" the word is dropped and the next round, starting at the quote, yields the one
        // literal.
        std::string w = s.substr(start, i - start);
        if (w == "u" || w == "U" || w == "L" || w == "u8") continue;
      }
      out.push_back({CppToken::Word, s.substr(start, i - start), line});
      continue;
    }
    // Stays a single character unless the table matches; compare stops at the end of the text.
    std::string punct(1, c);
    for (const char* p : kPuncts) {
      if (s.compare(i, std::strlen(p), p) == 0) {
        punct = p;
        break;
      }
    }
    out.push_back({CppToken::Punct, punct, line});
    i += punct.size();
  }
  return out;
}

}  // namespace structure
