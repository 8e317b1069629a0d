// Shared by the reader and filter tests: loading world text written by the
// test with its messages captured, and the nodes of a loaded world.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Std_Univ.h"
#include "WDB_Database.h"
#include "WDB_Node.h"
#include "tvtest/ScratchDir.h"
#include "wdb_load.h"

struct Loaded {
  WDB_Database* db;
  std::string messages;  // what the load reported on the standard error
};

// Loads the file at path (a URL text), capturing the reports.
inline Loaded load_url(const std::string& path) {
  testing::internal::CaptureStderr();
  WDB_Database* db = wdb_load(path.c_str(), nullptr);
  return Loaded{db, testing::internal::GetCapturedStderr()};
}

// Writes the text into the scratch folder under the name and loads it.
inline Loaded load_text(const tvtest::ScratchDir& dir, const std::string& text,
                        const std::string& name = "world.3d") {
  return load_url(dir.write(name, text));
}

inline bool collect_node(SUniv* context, const WDB_Node* node, const Bbox&) {
  auto* found = reinterpret_cast<std::vector<WDB_Node*>*>(context);
  if (std::find(found->begin(), found->end(), node) == found->end())
    found->push_back(const_cast<WDB_Node*>(node));
  return false;
}

// Every node of the world once.
inline std::vector<WDB_Node*> all_nodes(const WDB_Database* db) {
  std::vector<WDB_Node*> found;
  db->apply(reinterpret_cast<SUniv*>(&found), collect_node);
  return found;
}

// The nodes bearing the name.
inline std::vector<WDB_Node*> nodes_named(const WDB_Database* db, const std::string& name) {
  std::vector<WDB_Node*> found;
  for (WDB_Node* n : all_nodes(db))
    if (name == n->get_name()) found.push_back(n);
  return found;
}

// The only node of the name (a test failure otherwise).
inline WDB_Node* node_named(const WDB_Database* db, const std::string& name) {
  std::vector<WDB_Node*> found = nodes_named(db, name);
  EXPECT_EQ(found.size(), 1u) << "nodes named " << name;
  return found.empty() ? nullptr : found[0];
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
