#include "wdb_smooth_out.h"

#include "Gap_List.h"
#include "Hash_Table.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "WDB_Database.h"
#include "WDB_Node.h"
#include "WDB_Smoother.h"
#include "WDB_Tri_List.h"
#include "wdb_node_copy.h"

namespace {

// The state of one pass.
Hash_Table<WDB_Geometry*, WDB_Geometry*> smoothed_trilists;
Gap_List<WDB_Node*> nodes_to_remove;
Gap_List<WDB_Node*> nodes_to_insert;
// Whether the pass may smooth the lists where they lie, and the lists it may
// not: those of nodes it keeps.
bool consuming = false;
Hash_Table<WDB_Geometry*, bool> kept_levels;

void info(const char* text) { std_assert(STD_INFO, text, "wdb_smooth_out", __LINE__); }

WDB_Smoother& tl_smoother() {
  static WDB_Smoother* smoother = new (NoGC) WDB_Smoother();
  return *smoother;
}

// The smoothed counterpart of one level. A level that is not a triangle
// list (a line list) has no normals to smooth and is kept as it is.
WDB_Geometry* smoothed_level(WDB_Geometry* level) {
  if (smoothed_trilists.has(level)) return smoothed_trilists[level];
  WDB_Geometry* result = level;
  WDB_Tri_List* list = WDB_Tri_List::castdown(level);
  if (list != nullptr) {
    info(str_format("SMOOTH_OUTTER: Handling geometry %s with %d triangles", list->get_name(), list->count()));
    result = consuming && !kept_levels.has(level) ? tl_smoother().smooth_taking_over(list)
                                                  : tl_smoother().smooth_version(list);
    info(str_format("SMOOTH_OUTTER: Geometry %s smoothed out.", list->get_name()));
  }
  smoothed_trilists.put(result, level);
  return result;
}

bool replaced(const WDB_Node* node) { return node->lod_count() > 0 && node->lod_item(0) != nullptr; }

bool note_kept_levels(SUniv*, const WDB_Node* node, const Bbox&) {
  if (!replaced(node))
    for (int i = 0; i < node->lod_count(); ++i)
      if (node->lod_item(i) && !kept_levels.has(node->lod_item(i))) kept_levels.put(true, node->lod_item(i));
  return false;
}

bool smooth_out_node(SUniv*, const WDB_Node* node, const Bbox&) {
  if (!replaced(node)) return false;
  WDB_Node* copy = node_copy(node);
  for (int i = 0; i < node->lod_count(); ++i) copy->insert_lod(smoothed_level(node->lod_item(i)), i);
  nodes_to_insert.insert_last(copy);
  nodes_to_remove.insert_last(const_cast<WDB_Node*>(node));
  return false;
}

void forget() { smoothed_trilists.wipe_out(); }

}  // namespace

bool wdb_smooth_out(WDB_Database& db, bool consume) {
  consuming = consume;
  kept_levels.wipe_out();
  if (consume) db.apply_to_shapes(nullptr, note_kept_levels);
  bool passed = wdb_run_replacing_pass(db, {"wdb_smooth_out", "Smoothing error",
                                     "SMOOTH_OUTTER: Removing old smoothed nodes...",
                                     "SMOOTH_OUTTER: Inserting new smoothed nodes...", smooth_out_node, forget,
                                     nodes_to_remove, nodes_to_insert});
  kept_levels.wipe_out();
  return passed;
}
