// The grammar of VRML 1.0 nodes: [DEF name] Type { fields children } and
// USE name. Known node types get their fields read by type; an unknown
// type is read through its "fields [ ... ]" description, or passed over to
// its closing brace when it has none. Nesting depth and the number of
// nodes are bounded as a walk of the scene meets them, with every USE
// standing for the whole node it names. Errors are thrown as QvReadError.
// Every node read belongs to the parser, also those a read error or a
// skipped field value left without a parent: all are deleted with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "QvLexer.h"

class QvNode;
class QvFieldList;

class QvParser {
 public:
  static constexpr int kDeepestNesting = 256;
  static constexpr int64_t kLargestScene = 4000000;  // nodes in all, each USE counted as a copy

  // Reads the text from the offset on (after the header).
  QvParser(const std::string& text, size_t start);
  ~QvParser();

  // The next top-level node, or null at the end of the input.
  QvNode* readTopLevel();

  // The pieces of field values.
  QvNode* readNode();
  float readFloat();
  // An integer within [lowest, highest].
  int64_t readInteger(int64_t lowest, int64_t highest);
  // A word, named by `what` in the error when something else comes.
  std::string readWord(const char* what);
  // A quoted string, or a word standing for one.
  std::string readString();
  // Takes the mark when it comes next.
  bool takeMark(char mark);
  void expectMark(char mark, const std::string& where);
  QvLexer& lexer() { return lexer_; }

 private:
  QvNode* own(QvNode* node);
  void readBody(QvNode* node, bool known, const std::string& type, QvFieldList& fields);
  void readFieldDescription(QvFieldList& fields);
  void skipToClosingBrace(const std::string& type);

  QvLexer lexer_;
  std::vector<std::unique_ptr<QvNode>> made_;       // every node read
  std::unordered_map<std::string, QvNode*> names_;  // DEF names in force
  std::unordered_set<QvNode*> open_;                // nodes whose bodies are being read
  // How far a finished node reaches: its levels and its nodes, itself
  // included and every USE inside counted as a copy.
  struct Extent {
    int height = 0;
    int64_t nodes = 0;
  };
  void addBelow(const Extent& child, int line);

  std::unordered_map<QvNode*, Extent> extents_;
  int depth_ = 0;      // levels above the node being read
  Extent below_;       // what lies below the node being read, so far
  int64_t total_ = 0;  // nodes of the top-level nodes read
};
