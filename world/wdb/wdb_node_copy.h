// What the three filter passes share: a node's copy without its geometry,
// and the replacement of nodes after the walk over the database, so that
// the database does not change while it is walked.
#pragma once

#include "Gap_List.h"
#include "WDB_Database.h"

class WDB_Node;

// A new node of the same kind (camera, light or plain node) with the
// source's name, transform, material, texture and URL, no levels of detail
// and no world; null for null.
WDB_Node* node_copy(const WDB_Node* source);

// Within one editing bracket: the message `removing`, every node of
// `to_remove` taken out, the message `inserting`, every node of `to_insert`
// put in, each in list order. Both lists are emptied.
void wdb_replace_nodes(WDB_Database& db, Gap_List<WDB_Node*>& to_remove, Gap_List<WDB_Node*>& to_insert,
                       const char* removing, const char* inserting);

// A pass that replaces shape nodes: `visit` runs on every shape and puts
// the nodes to take out and their replacements into the two lists.
struct Replacing_Pass {
  const char* name;          // reported as the file of the warning
  const char* stop_warning;  // when the walk was stopped
  const char* removing;      // the messages of wdb_replace_nodes
  const char* inserting;
  WDB_Visitor visit;
  void (*forget)();  // empties the pass's own state
  Gap_List<WDB_Node*>& to_remove;
  Gap_List<WDB_Node*>& to_insert;
};

// Runs the pass over the database from empty state and replaces the nodes
// it collected, even after a stopped walk; false (after the warning) when
// the walk was stopped. The state is emptied again at the end.
bool wdb_run_replacing_pass(WDB_Database& db, const Replacing_Pass& pass);
