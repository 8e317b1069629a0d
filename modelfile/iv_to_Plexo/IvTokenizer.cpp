#include "IvTokenizer.h"

#include <cstring>

namespace {

// Limits against damaged or hostile files: macros that use themselves,
// or uses that multiply without end.
constexpr size_t MaxPlaybackNesting = 200;
constexpr long MaxPlayedTokens = 10000000;  // some 100 MB of text

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

}  // namespace

void IvTokenizer::count(const Token& token) {
  if (token.kind == TokenKind::OpenBrace) {
    ++depth_;
  } else if (token.kind == TokenKind::CloseBrace) {
    if (--depth_ < 0) {
      DEBUG("Indentation underflow!");
      error_ = true;
    }
  }
}

const Token& IvTokenizer::next() {
  if (pushed_) {
    pushed_ = false;
    return last_;
  }
  while (!playback_.empty() && playback_.back().position >= playback_.back().tokens->size())
    playback_.pop_back();
  if (!playback_.empty()) {
    Playback& p = playback_.back();
    last_ = (*p.tokens)[p.position++];
    if (++played_ > MaxPlayedTokens) {
      error_ = true;
      last_ = Token{};
    }
    count(last_);
    return last_;
  }
  if (error_) {
    last_ = Token{};
    return last_;
  }
  read(last_);
  count(last_);
  return last_;
}

bool IvTokenizer::refill() {
  size_t n = fread(buffer_.data(), 1, buffer_.size(), in_);
  at_ = buffer_.data();
  end_ = at_ + n;
  return n > 0;
}

namespace {

// The character classes of the C locale, looked up by character.
enum : unsigned char { Space = 1, Letter = 2, Digit = 4, NumberPart = 8, Underscore = 16 };

struct Classes {
  unsigned char of[256] = {};
  Classes() {
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[c] = Space;
    for (int c = 'a'; c <= 'z'; c++) of[c] = of[c - 'a' + 'A'] = Letter;
    for (int c = '0'; c <= '9'; c++) of[c] = Digit | NumberPart;
    of[int('_')] = Underscore;
    // A NUL goes on a number too, as it always has (it ends the value).
    for (int c : {'.', '-', '+', 'e', 'E', '\0'}) of[c] |= NumberPart;
  }
};
const Classes kClasses;

inline bool Is(int c, unsigned char kind) { return c != EOF && (kClasses.of[c] & kind); }

}  // namespace

// The run of characters of the kinds that starts with `first` (just read),
// up to the first other character, which is put back. A run inside the
// block is taken at once.
void IvTokenizer::readRun(std::string& text, int first, unsigned char kinds) {
  const char* start = at_ - 1;
  const char* p = at_;
  while (p != end_ && (kClasses.of[(unsigned char)*p] & kinds)) p++;
  if (p != end_) {
    text.assign(start, p);
    at_ = p;
    return;
  }
  text += char(first);
  int c;
  while ((c = get()) != EOF && Is(c, kinds)) text += char(c);
  if (c != EOF) unget();
}

void IvTokenizer::read(Token& token) {
  token.text.clear();
  for (;;) {
    int c = get();
    if (c == EOF) {
      token.kind = TokenKind::End;
      return;
    }
    if (Is(c, Space)) continue;
    if (c == '#' || c == '/') {
      while (c != EOF && c != '\n') c = get();
      continue;
    }
    if (c == '"') {
      while ((c = get()) != EOF && c != '"') token.text += char(c);
      token.kind = TokenKind::Word;
      return;
    }
    if (Is(c, Letter) || c == '_') {
      token.kind = TokenKind::Word;
      readRun(token.text, c, Letter | Digit | Underscore);
      return;
    }
    if (Is(c, Digit) || c == '.' || c == '-') {
      token.kind = TokenKind::Number;
      readRun(token.text, c, NumberPart);
      return;
    }
    token.text = char(c);
    switch (c) {
      case '[': token.kind = TokenKind::OpenBracket; return;
      case ']': token.kind = TokenKind::CloseBracket; return;
      case '{': token.kind = TokenKind::OpenBrace; return;
      case '}': token.kind = TokenKind::CloseBrace; return;
      default: token.text.clear();  // commas, a leading '+', parentheses
    }
  }
}

bool IvTokenizer::macroName(std::string& name) {
  const Token& first = next();
  if (first.kind == TokenKind::Number) {
    name = "+" + first.text;
    return true;
  }
  if (first.kind != TokenKind::Word) return false;
  name = first.text;
  const Token& suffix = next();  // ivcat adds "+N" to the names it keeps
  if (suffix.kind == TokenKind::Number)
    name += "+" + suffix.text;
  else
    pushBack();
  return true;
}

void IvTokenizer::define() {
  std::string name;
  if (!macroName(name)) {
    printf("Bad macro definition in file\n");
    error_ = true;
    return;
  }
  int start = depth_;
  auto tokens = std::make_shared<std::vector<Token>>();
  for (;;) {
    const Token& t = next();
    if (t.kind == TokenKind::End) {
      printf("Bad macro definition in file\n");
      error_ = true;
      return;
    }
    tokens->push_back(t);
    if (t.kind == TokenKind::CloseBrace && depth_ == start) break;
  }
  macros_[name] = tokens;
  playback_.push_back({tokens, 0});
}

void IvTokenizer::use() {
  std::string name;
  auto found = macros_.end();
  if (macroName(name)) found = macros_.find(name);
  if (found == macros_.end()) {
    printf("Bad macro call in iv file\n");
    error_ = true;
    return;
  }
  for (const Playback& p : playback_)
    if (p.tokens == found->second) {  // a node that uses itself
      error_ = true;
      return;
    }
  if (playback_.size() >= MaxPlaybackNesting) {
    error_ = true;
    return;
  }
  playback_.push_back({found->second, 0});
}
