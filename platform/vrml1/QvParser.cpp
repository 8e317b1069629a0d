/*
 * Reads nodes by recursive descent: readTopLevel() gives one node per call until the input ends,
 * readNode() handles DEF, USE and the type, and readBody() reads fields through the node's list
 * and calls readNode() again for children. names_, made_ and total_ carry over from one top-level
 * node to the next. depth_ and below_ follow the recursion, so a scene that is too deep or too
 * large is refused while it is being read. Errors are thrown as QvReadError with a line.
 */
#include "QvParser.h"

#include <algorithm>

#include "QvFieldList.h"
#include "QvNodeKinds.h"
#include "QvNodes.h"
#include "QvNumbers.h"

namespace {

std::string too_deep() { return "Nodes nested deeper than " + std::to_string(QvParser::kDeepestNesting) + " levels"; }

std::string too_large() {
  return "Scene of more than " + std::to_string(QvParser::kLargestScene) + " nodes, each USE counted as a copy";
}

}  // namespace

QvParser::QvParser(const std::string& text, size_t start) : lexer_(text, start) {}

QvParser::~QvParser() = default;

QvNode* QvParser::own(QvNode* node) {
  made_.emplace_back(node);
  return node;
}

QvNode* QvParser::readTopLevel() {
  if (lexer_.peek().kind == QvToken::End) return nullptr;
  below_ = Extent();
  return readNode();
}

// A node (new, or named by USE) placed at the current depth.
void QvParser::addBelow(const Extent& child, int line) {
  // depth_ counts the open nodes around the child, so a USE of a tall subtree is checked as if it
  // were written out here.
  if (depth_ + child.height > kDeepestNesting) throw QvReadError{too_deep(), line};
  below_.height = std::max(below_.height, child.height);
  below_.nodes += child.nodes;
  // The top level adds up every node read.
  if (below_.nodes > kLargestScene || (depth_ == 0 && (total_ += child.nodes) > kLargestScene))
    throw QvReadError{too_large(), line};
}

std::string QvParser::readWord(const char* what) {
  const QvToken& t = lexer_.peek();
  if (t.kind != QvToken::Word) lexer_.fail(std::string("Expected ") + what + ", found " + t.describe());
  return lexer_.take().text;
}

std::string QvParser::readString() {
  if (lexer_.peek().kind == QvToken::String) return lexer_.take().text;
  // A bare word will do for a string, so Foo and "Foo" read alike.
  return readWord("a string");
}

float QvParser::readFloat() {
  // Taken before the word: afterwards lexer_.line() would look ahead and give the line of the next
  // token.
  int line = lexer_.line();
  std::string word = readWord("a number");
  float value;
  if (!qv_parse_float(word, value)) throw QvReadError{"Expected a number, found '" + word + "'", line};
  return value;
}

int64_t QvParser::readInteger(int64_t lowest, int64_t highest) {
  int line = lexer_.line();
  std::string word = readWord("an integer");
  int64_t value;
  if (!qv_parse_integer(word, value)) throw QvReadError{"Expected an integer, found '" + word + "'", line};
  if (value < lowest || value > highest)
    throw QvReadError{
        "Integer out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + "): '" + word + "'",
        line};
  return value;
}

bool QvParser::takeMark(char mark) {
  if (!lexer_.peek().isMark(mark)) return false;
  lexer_.take();
  return true;
}

void QvParser::expectMark(char mark, const std::string& where) {
  if (!takeMark(mark))
    lexer_.fail(std::string("Expected '") + mark + "' " + where + ", found " + lexer_.peek().describe());
}

QvNode* QvParser::readNode() {
  const int line = lexer_.line();
  std::string type = readWord("a node");
  if (type == "USE") {
    std::string name = readWord("a name after USE");
    auto found = names_.find(name);
    if (found == names_.end()) throw QvReadError{"Unknown name \"" + name + "\" after USE", line};
    // A node used inside itself stands for nothing there.
    if (open_.count(found->second)) return own(new QvUnknownNode);
    addBelow(extents_[found->second], line);
    return found->second;
  }
  std::string name;
  if (type == "DEF") {
    name = readWord("a name after DEF");
    type = readWord("a node type");
  }
  // Checked before going down, which also bounds the recursion; addBelow sees a new node only
  // after its body has been read.
  if (depth_ == kDeepestNesting) lexer_.fail(too_deep());
  expectMark('{', "after " + type);

  QvFieldList fields;
  const QvNodeKind* kind = qv_node_kind(type);
  QvNode* node;
  if (kind) {
    node = own(kind->make(fields));
  } else {
    QvUnknownNode* unknown = new QvUnknownNode;
    own(unknown);
    unknown->className = type;
    node = unknown;
  }
  node->objName = name;
  // Entered before the body is read, so a USE inside the node finds it and meets the open_ test. A
  // later DEF of the same name replaces the entry.
  if (!name.empty()) names_[name] = node;
  Extent outer = below_;
  below_ = Extent();
  ++depth_;
  open_.insert(node);
  readBody(node, kind != nullptr, type, fields);
  open_.erase(node);
  --depth_;
  Extent& extent = extents_[node];
  // A leaf is {1, 1} and a group of two leaves {2, 3}. A group that holds that one by DEF and
  // again by USE is {3, 7}.
  extent = Extent{below_.height + 1, below_.nodes + 1};
  // The parent's sum has to be back before addBelow, which adds this node to it.
  below_ = outer;
  addBelow(extent, line);
  return node;
}

// Fields by name, children where the node holds them, up to the closing
// brace. A node of an unknown type holds children only when it describes
// its fields; without the description it is passed over.
void QvParser::readBody(QvNode* node, bool known, const std::string& type, QvFieldList& fields) {
  bool described = false;
  if (lexer_.peek().isWord("fields")) {
    lexer_.take();
    readFieldDescription(fields);
    described = true;
  }
  if (!known && !described) return skipToClosingBrace(type);
  QvGroup* group = dynamic_cast<QvGroup*>(node);
  while (!takeMark('}')) {
    const QvToken& t = lexer_.peek();
    if (t.kind != QvToken::Word) lexer_.fail("Expected a field or '}' in " + type + ", found " + t.describe());
    if (const QvFieldList::Reader* read = fields.find(t.text)) {
      lexer_.take();
      (*read)(*this);
    } else if (group != nullptr) {
      // The word was only peeked at, so readNode finds it still in place as a type, DEF or USE.
      group->children.push_back(readNode());
    } else {
      lexer_.fail("Unknown field \"" + t.text + "\" in " + type);
    }
  }
}

// "[ type name, ... ]": fields the node does not already have are read by
// their declared type and dropped.
void QvParser::readFieldDescription(QvFieldList& fields) {
  expectMark('[', "after fields");
  while (!takeMark(']')) {
    int line = lexer_.line();
    std::string type_name = readWord("a field type");
    QvDeclaredType type;
    if (!qv_declared_type(type_name, type)) throw QvReadError{"Unknown field type \"" + type_name + "\"", line};
    std::string name = readWord("a field name");
    // A field that the node already has keeps its own reader, so a description cannot change its
    // type.
    if (fields.find(name) == nullptr) fields.declare(name, type);
  }
}

void QvParser::skipToClosingBrace(const std::string& type) {
  // The opening brace has been taken already, hence 1. Counting tokens and not characters keeps
  // braces in strings and comments out of the count.
  for (long open = 1; open > 0;) {
    QvToken t = lexer_.take();
    if (t.kind == QvToken::End) throw QvReadError{"End of the input inside " + type, t.line};
    if (t.isMark('{')) ++open;
    if (t.isMark('}')) --open;
  }
}
