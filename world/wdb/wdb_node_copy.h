// What the three filter passes share: a node's copy without its geometry,
// and the replacement of nodes after the walk over the database, so that
// the database does not change while it is walked.
#pragma once

#include "Gap_List.h"

class Bbox;
struct SUniv;
class WDB_Database;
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

// A pass whose visitor queues nodes to take out and their replacements.
struct WDB_Replacing_Pass {
  bool (*visit)(SUniv*, const WDB_Node*, const Bbox&);  // queues into the two lists
  void (*reset)();                                      // clears the pass's own state
  Gap_List<WDB_Node*>& to_remove;
  Gap_List<WDB_Node*>& to_insert;
  const char* removing;  // the reports of wdb_replace_nodes
  const char* inserting;
  const char* failure;   // the warning when the walk stopped, from `file` at `line`
  const char* file;
  int line;
};

// Resets, visits every shape, warns when the walk stopped, replaces the
// queued nodes and resets again; false when the walk stopped.
bool wdb_run_replacing_pass(WDB_Database& db, const WDB_Replacing_Pass& pass);
