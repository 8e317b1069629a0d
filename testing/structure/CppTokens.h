// The tokens of C++ text that a scan of declarations needs: comments and
// preprocessor lines dropped, each string or character literal one token.
#pragma once

#include <string>
#include <vector>

namespace structure {

struct CppToken {
  enum Kind { Word, Number, Literal, Punct };
  Kind kind;
  std::string text;  // a literal's text is its opening quote
  int line;
};

std::vector<CppToken> cppTokens(const std::string& text);

}  // namespace structure
