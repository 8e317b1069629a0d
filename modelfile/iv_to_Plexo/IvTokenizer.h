// Tokens of an ASCII Inventor file, with the brace depth, one token of
// push-back and the recording and playback of DEF and USE.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum class TokenKind { End = 1, Number, Word, OpenBrace, CloseBrace, OpenBracket, CloseBracket };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
};

class IvTokenizer {
 public:
  // Reads the stream from where it stands, in blocks of its own.
  explicit IvTokenizer(FILE* in) : in_(in), buffer_(BlockSize) {}

  const Token& next();
  void pushBack() { pushed_ = true; }
  int depth() const { return depth_; }
  bool failed() const { return error_; }
  void fail() { error_ = true; }

  // DEF: records the next node under its name and plays it back at once.
  void define();
  // USE: plays back the node recorded under the name that follows.
  void use();

 private:
  typedef std::shared_ptr<const std::vector<Token>> Recording;
  struct Playback {
    Recording tokens;
    size_t position;
  };

  enum { BlockSize = 1 << 16 };
  // The next character, or EOF; unget() puts back the one just read.
  int get() {
    if (at_ == end_ && !refill()) return EOF;
    return (unsigned char)*at_++;
  }
  void unget() { --at_; }
  bool refill();

  void read(Token& token);
  void readRun(std::string& text, int first, unsigned char kinds);
  void count(const Token& token);
  // The name after DEF or USE: a number, or a name with an optional "+N".
  bool macroName(std::string& name);

  FILE* in_;
  std::vector<char> buffer_;
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  Token last_;
  bool pushed_ = false;
  int depth_ = 0;
  bool error_ = false;
  std::unordered_map<std::string, Recording> macros_;
  std::vector<Playback> playback_;
  long played_ = 0;
};
