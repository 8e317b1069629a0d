// The node types the kit knows: their names, and how each is made with its
// default values and the list of its fields.
#pragma once

#include <string>

class QvNode;
class QvFieldList;

struct QvNodeKind {
  const char* name;
  // Makes the node with its defaults and lists its fields.
  QvNode* (*make)(QvFieldList& fields);
};

// The kind of that name, or null for a type the kit does not know.
const QvNodeKind* qv_node_kind(const std::string& name);
