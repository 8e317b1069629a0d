/*
 * Parses JSON by recursive descent and answers lookups on the resulting tree. read() chooses by
 * the next character that is not blank and calls itself for nested values, all over one offset
 * that only moves forward; fail() ends the parse with a runtime_error naming that offset. Numbers
 * keep their text until asked for, and objects store their values in the same vector as arrays,
 * with a map from key to position.
 */
#include "Json.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace structure {

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : s_(text) {}

  Json document() {
    Json value = read();
    skipSpace();
    if (at_ != s_.size()) fail("text after the value");
    return value;
  }

 private:
  // Held by reference, so the text must outlive the reader; in parse() it does.
  const std::string& s_;
  size_t at_ = 0;

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
  }
  void skipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
      ++at_;
  }
  char peek() {
    skipSpace();
    if (at_ >= s_.size()) fail("unexpected end");
    return s_[at_];
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++at_;
  }
  // Matches at the offset as it stands; read() has already skipped the blanks through peek().
  bool word(const char* w) {
    size_t n = std::char_traits<char>::length(w);
    if (s_.compare(at_, n, w) != 0) return false;
    at_ += n;
    return true;
  }

  Json read() {
    Json v;
    char c = peek();
    if (c == '{') {
      v.kind_ = Json::Object;
      ++at_;
      if (peek() == '}') {
        ++at_;
        return v;
      }
      for (;;) {
        if (peek() != '"') fail("expected a key");
        std::string key = string();
        expect(':');
        // The position is noted before the value is appended. With a repeated key the later value
        // wins, while the earlier one stays in items_ without a key.
        v.members_[key] = v.items_.size();
        v.items_.push_back(read());
        if (peek() == ',') {
          ++at_;
          continue;
        }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind_ = Json::Array;
      ++at_;
      if (peek() == ']') {
        ++at_;
        return v;
      }
      for (;;) {
        v.items_.push_back(read());
        if (peek() == ',') {
          ++at_;
          continue;
        }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind_ = Json::String;
      v.text_ = string();
      return v;
    }
    for (const char* w : {"true", "false"}) {
      if (word(w)) {
        v.kind_ = Json::Bool;
        v.text_ = w;
        return v;
      }
    }
    if (word("null")) return v;
    size_t start = at_;
    while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) || s_[at_] == '-' ||
                               s_[at_] == '+' || s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E'))
      ++at_;
    if (at_ == start) fail("unexpected character");
    v.kind_ = Json::Number;
    v.text_ = s_.substr(start, at_ - start);
    return v;
  }

  std::string string() {
    ++at_;  // the opening quote
    std::string out;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end leaves the loop, and the check after it reports an
      // unterminated string.
      if (at_ >= s_.size()) break;
      char e = s_[at_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (at_ + 4 > s_.size()) fail("short \\u escape");
          // The four hex digits give the code: 0041 becomes 'A', 00e9 becomes '?'.
          unsigned code = std::strtoul(s_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          // The file API writes paths; keep what is ASCII, mark the rest.
          out += code < 0x80 ? static_cast<char>(code) : '?';
          break;
        }
        // An escaped quote, backslash or slash stands for itself.
        default: out += e;
      }
    }
    if (at_ >= s_.size()) fail("unterminated string");
    ++at_;
    return out;
  }
};

Json Json::parse(const std::string& text) { return JsonReader(text).document(); }

Json Json::parseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return parse(text.str());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

// strtol stops at the first character that is no digit, so 2.5 gives 2 and 1e3 gives 1.
long Json::number() const { return kind_ == Number ? std::strtol(text_.c_str(), nullptr, 10) : 0; }

// A missing key yields a shared empty value instead of throwing, so lookups can be chained and
// nothing is added to the object.
const Json& Json::operator[](const std::string& key) const {
  static const Json none;
  auto it = members_.find(key);
  return it == members_.end() ? none : items_[it->second];
}

// Works on objects too, whose values lie in the order they were read.
const Json& Json::operator[](size_t index) const {
  static const Json none;
  return index < items_.size() ? items_[index] : none;
}

bool Json::has(const std::string& key) const { return members_.count(key) != 0; }

}  // namespace structure
