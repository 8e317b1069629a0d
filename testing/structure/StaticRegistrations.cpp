#include "StaticRegistrations.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "CppTokens.h"

namespace structure {

namespace {

using Tokens = std::vector<CppToken>;

bool is(const CppToken& t, const char* text) { return t.kind != CppToken::Literal && t.text == text; }

bool assignment(const CppToken& t) {
  static const char* const ops[] = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="};
  if (t.kind != CppToken::Punct) return false;
  return std::any_of(std::begin(ops), std::end(ops), [&](const char* op) { return t.text == op; });
}

bool registeringName(const std::string& word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("regist") != std::string::npos;
}

// The index just past a leading "template <...>" (several for members of
// templates), so that default template arguments are not initialisers.
size_t pastTemplateHeads(const Tokens& s) {
  size_t i = 0;
  while (i + 1 < s.size() && is(s[i], "template") && is(s[i + 1], "<")) {
    int depth = 0;
    for (i = i + 1; i < s.size(); ++i) {
      if (is(s[i], "<")) ++depth;
      else if (is(s[i], ">")) --depth;
      else if (is(s[i], ">>")) depth -= 2;
      if (depth <= 0) break;
    }
    ++i;
  }
  return i;
}

// The index of the bracket that closes the one at s[open], or s.size() - 1.
size_t closing(const Tokens& s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (is(s[i], "(") || is(s[i], "[") || is(s[i], "{")) ++depth;
    else if ((is(s[i], ")") || is(s[i], "]") || is(s[i], "}")) && --depth == 0) return i;
  }
  return s.size() - 1;
}

// The index of the first "=" outside brackets, or s.size().
size_t topLevelEquals(const Tokens& s) {
  int depth = 0;
  for (size_t i = pastTemplateHeads(s); i < s.size(); ++i) {
    const std::string& t = s[i].text;
    if (s[i].kind != CppToken::Punct) continue;
    if (t == "(" || t == "[" || t == "{") ++depth;
    else if (t == ")" || t == "]" || t == "}") --depth;
    else if (t == "=" && depth == 0 && !(i > 0 && is(s[i - 1], "operator"))) return i;
  }
  return s.size();
}

bool hasTopLevelParen(const Tokens& s) {
  for (size_t i = pastTemplateHeads(s); i < s.size(); ++i) {
    if (is(s[i], "=")) return false;
    if (is(s[i], "(")) return true;
  }
  return false;
}

bool marksConstructor(const Tokens& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (!is(s[i], "constructor")) continue;
    if (i >= 3 && is(s[i - 1], "(") && is(s[i - 2], "(") && is(s[i - 3], "__attribute__")) return true;
    if (i >= 2 && is(s[i - 1], "::") && is(s[i - 2], "gnu")) return true;
  }
  return false;
}

// When s[i] starts a lambda, the index of the "{" of its body; else 0.
size_t lambdaBody(const Tokens& s, size_t i) {
  if (!is(s[i], "[") || i == 0) return 0;
  const CppToken& before = s[i - 1];
  if (!(is(before, "=") || is(before, ",") || is(before, "(") || is(before, "{") || is(before, "return"))) return 0;
  size_t j = closing(s, i) + 1;
  if (j < s.size() && is(s[j], "(")) j = closing(s, j) + 1;
  for (; j < s.size(); ++j) {  // specifiers and a trailing return type
    if (is(s[j], "{")) return j;
    if (is(s[j], ";") || is(s[j], ",") || is(s[j], ")") || is(s[j], "}") || is(s[j], "(")) return 0;
  }
  return 0;
}

// Whether the initialisers from s[from] on assign or call a registering
// function. An "=" outside brackets after a comma starts the next
// declarator; a lambda's body runs later, unless the lambda is called.
bool initialiserRegisters(const Tokens& s, size_t from) {
  int depth = 0;
  bool declarator = false;  // a top-level comma came since the last "="
  for (size_t i = from; i < s.size(); ++i) {
    const CppToken& t = s[i];
    size_t body = lambdaBody(s, i);
    if (body != 0) {
      size_t end = closing(s, body);
      if (end + 1 >= s.size() || !is(s[end + 1], "(")) {
        i = end;
        continue;
      }
    }
    if (t.kind == CppToken::Punct && (t.text == "(" || t.text == "[" || t.text == "{")) ++depth;
    else if (t.kind == CppToken::Punct && (t.text == ")" || t.text == "]" || t.text == "}")) --depth;
    else if (depth == 0 && is(t, ",")) declarator = true;
    else if (assignment(t)) {
      bool designator = i >= 2 && is(s[i - 2], ".") && s[i - 1].kind == CppToken::Word;
      bool operatorName = i >= 1 && is(s[i - 1], "operator");
      bool nextDeclarator = depth == 0 && t.text == "=" && declarator;
      if (nextDeclarator) declarator = false;
      else if (!designator && !operatorName) return true;
    } else if (t.kind == CppToken::Word && registeringName(t.text) && i + 1 < s.size() && is(s[i + 1], "(")) {
      return true;
    }
  }
  return false;
}

// A declaration without "=": a call to a registering function inside its
// brackets is a direct initialiser (a declared function of that name has
// it outside).
bool directInitialiserRegisters(const Tokens& s) {
  int depth = 0;
  for (size_t i = pastTemplateHeads(s); i < s.size(); ++i) {
    const std::string& t = s[i].text;
    if (s[i].kind == CppToken::Punct && (t == "(" || t == "{")) ++depth;
    else if (s[i].kind == CppToken::Punct && (t == ")" || t == "}")) --depth;
    else if (depth > 0 && s[i].kind == CppToken::Word && registeringName(t) && i + 1 < s.size() &&
             is(s[i + 1], "("))
      return true;
  }
  return false;
}

// Whether a "{" after s opens the body of a class or enumeration: the
// keyword stands before any bracket (a function may take a struct).
bool declaresType(const Tokens& s) {
  for (size_t i = pastTemplateHeads(s); i < s.size(); ++i) {
    const CppToken& t = s[i];
    if (is(t, "(")) return false;
    if (is(t, "class") || is(t, "struct") || is(t, "union") || is(t, "enum")) return true;
  }
  return false;
}

bool startsWith(const Tokens& s, const char* word) { return !s.empty() && is(s[0], word); }

// The declaration as one line of at most about 70 characters.
std::string shortened(const Tokens& s) {
  static const std::set<std::string> tightBefore{")", "]", ",", ";", ".", "::", "->"};
  static const std::set<std::string> tightAfter{"(", "[", ".", "::", "->", "~", "!"};
  std::string out;
  const CppToken* previous = nullptr;
  for (const CppToken& t : s) {
    if (out.size() > 70) {
      out += " ...";
      break;
    }
    std::string piece = t.kind == CppToken::Literal ? t.text + "..." + t.text : t.text;
    bool call = (piece == "(" || piece == "[") && previous &&
                (previous->kind == CppToken::Word || is(*previous, ")") || is(*previous, "]"));
    bool tight = !previous || call || (t.kind == CppToken::Punct && tightBefore.count(piece)) ||
                 (previous->kind == CppToken::Punct && tightAfter.count(previous->text));
    if (!tight) out += ' ';
    out += piece;
    previous = &t;
  }
  return out;
}

class Scanner {
 public:
  explicit Scanner(const Tokens& tokens) : t_(tokens) {}

  std::vector<StaticRegistration> run() {
    Tokens statement;
    int depth = 0;  // brackets open inside the statement
    while (at_ < t_.size()) {
      const CppToken& tok = t_[at_];
      bool punct = tok.kind == CppToken::Punct;
      if (depth == 0 && punct && tok.text == ";") {
        finish(statement, true);
        ++at_;
        continue;
      }
      if (depth == 0 && punct && tok.text == "}") {  // the end of a namespace or extern "C" block
        finish(statement, false);
        ++at_;
        continue;
      }
      if (depth == 0 && punct && tok.text == "{") {
        if (startsWith(statement, "namespace") ||
            (startsWith(statement, "inline") && statement.size() > 1 && is(statement[1], "namespace")) ||
            (startsWith(statement, "extern") && statement.size() == 2 && statement[1].kind == CppToken::Literal)) {
          statement.clear();  // its declarations are at namespace scope too
          ++at_;
          continue;
        }
        bool initialiser = topLevelEquals(statement) < statement.size();
        bool typeBody = declaresType(statement);
        if (!initialiser && (typeBody || hasTopLevelParen(statement))) {
          if (!typeBody) finish(statement, false);  // a function: its body is not at namespace scope
          skipBraces();
          continue;
        }
      }
      if (punct && (tok.text == "(" || tok.text == "[" || tok.text == "{")) ++depth;
      if (punct && (tok.text == ")" || tok.text == "]" || tok.text == "}")) depth = std::max(0, depth - 1);
      statement.push_back(tok);
      ++at_;
    }
    finish(statement, false);
    return found_;
  }

 private:
  const Tokens& t_;
  size_t at_ = 0;
  std::vector<StaticRegistration> found_;

  void skipBraces() {
    int depth = 0;
    for (; at_ < t_.size(); ++at_) {
      if (is(t_[at_], "{")) ++depth;
      else if (is(t_[at_], "}") && --depth == 0) break;
    }
    ++at_;
  }

  void finish(Tokens& s, bool declaration) {
    if (!s.empty()) {
      bool registers = marksConstructor(s);
      if (!registers && declaration && !startsWith(s, "using") && !startsWith(s, "typedef")) {
        size_t eq = topLevelEquals(s);
        registers = eq < s.size() ? initialiserRegisters(s, eq + 1) : directInitialiserRegisters(s);
      }
      if (registers) found_.push_back({s.front().line, shortened(s)});
    }
    s.clear();
  }
};

}  // namespace

std::vector<StaticRegistration> staticRegistrations(const std::string& text) {
  Tokens tokens = cppTokens(text);
  return Scanner(tokens).run();
}

}  // namespace structure
