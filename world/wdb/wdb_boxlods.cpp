/*
 * Gives heavy, plain triangle shapes a cheap second level of detail in the form of a tight box.
 * One pass sets a volume limit from the world, walks the shapes, and for each suitable list
 * searches a grid of orientations for the smallest enclosing box. Nodes are not changed during the
 * walk: copies with both levels are collected and swapped for the old nodes afterwards. The pass
 * keeps its state in file-level variables, so only one can run at a time.
 */
#include "wdb_boxlods.h"

#include <cmath>

#include "Gap_List.h"
#include "Hash_Table.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "WDB_Database.h"
#include "WDB_Node.h"
#include "WDB_Tri_List.h"
#include "wdb_node_copy.h"

namespace {

const int MIN_TRIANGLES = 25;

// The state of one pass.
WDB_Database* current_db = nullptr;
// Set by process_initialize and read by best_box_trilist, so the limit must be in place before a
// box is sought.
float max_volume = 0;
// Maps each source list to its box list, so nodes that share a list also share one box.
Hash_Table<WDB_Tri_List*, WDB_Tri_List*> processed_trilists;
Gap_List<WDB_Node*> nodes_to_remove;
Gap_List<WDB_Node*> nodes_to_insert;

void info(const char* text) { std_assert(STD_INFO, text, "wdb_boxlods", __LINE__); }

// Corners of the box's faces, each counter-clockwise seen from outside.
const int BOX_TRIANGLES[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 5, 4}, {0, 1, 5}, {2, 0, 4}, {2, 4, 6},
                                  {3, 7, 5}, {3, 5, 1}, {2, 3, 1}, {2, 1, 0}, {6, 4, 5}, {6, 5, 7}};

float radians(float degrees) { return static_cast<float>(static_cast<float>(degrees / 180) * M_PI); }

void process_initialize(WDB_Database* db) {
  current_db = db;
  Bbox box = db->get_bbox();
  float dx = box[1][0] - box[0][0], dy = box[1][1] - box[0][1], dz = box[1][2] - box[0][2];
  int n = db->shape_count();
  if (n <= 0) n = 1;
  // The limit is twice the world's volume per shape. A world of 10 by 10 by 10 with 4 shapes gives
  // 1000 / 2 = 500. Counting at least one shape keeps the divisor above zero.
  max_volume = static_cast<float>(dx * dy * dz / (n * 0.5));
  processed_trilists.wipe_out();
  nodes_to_remove.wipe_out();
  nodes_to_insert.wipe_out();
}

// Returns false on each path, since true would end the walk before the remaining shapes were seen.
bool process_node(SUniv*, const WDB_Node* node, const Bbox&) {
  if (node->lod_count() != 1 || node->get_texture() != nullptr) return false;
  WDB_Tri_List* list = WDB_Tri_List::castdown(node->lod_item(0));
  if (list == nullptr || list->count() < MIN_TRIANGLES || list->get_with_colors()) return false;
  if (!processed_trilists.has(list)) {
    info(str_format("BOXLODDER: Handling geometry %s with %d triangles", list->get_name(), list->count()));
    WDB_Tri_List* box = best_box_trilist(list);
    info(str_format("BOXLODDER: Geometry %s processed.", list->get_name()));
    // The value comes first and the key second: the box is stored under its source list.
    if (box != nullptr) processed_trilists.put(box, list);
  }
  if (!processed_trilists.has(list)) return false;
  WDB_Node* copy = node_copy(node);
  copy->insert_lod(list, 0);
  copy->insert_lod(processed_trilists[list], 1);
  nodes_to_insert.insert_last(copy);
  nodes_to_remove.insert_last(const_cast<WDB_Node*>(node));
  return false;
}

}  // namespace

WDB_Tri_List* best_box_trilist(const WDB_Tri_List* list) {
  const Bbox& bounds = list->get_bbox();
  Point centre(bounds[0][0] * 0.5f + bounds[1][0] * 0.5f, bounds[0][1] * 0.5f + bounds[1][1] * 0.5f,
               bounds[0][2] * 0.5f + bounds[1][2] * 0.5f);
  float best_volume = 1e30f;
  Bbox best_box;
  Frame best_frame = Frame::identity();
  float best_a = 0, best_b = 0, best_c = 0;
  // Each angle takes the six values 0 to 75. A box turned by 90 degrees about one of its axes
  // fills the same space, so the range stops short of that.
  for (float a = 0; static_cast<double>(a) < 89.9; a = static_cast<float>(a + 15.0))
    for (float b = 0; static_cast<double>(b) < 89.9; b = static_cast<float>(b + 15.0))
      for (float c = 0; static_cast<double>(c) < 89.9; c = static_cast<float>(c + 15.0)) {
        Frame f = Frame::rotation(0, radians(a)) * Frame::rotation(1, radians(b)) * Frame::rotation(2, radians(c)) *
                  Frame::translation(centre);
        Frame g;
        invert(f, g);
        Bbox box(Point(1e30f, 1e30f, 1e30f), Point(-1e30f, -1e30f, -1e30f));
        float volume = 0;
        bool abandoned = false;
        for (int k = 0; k < list->count(); ++k) {
          const WDB_Triangle& t = (*list)[k];
          const Point* corners[3] = {&t.p0, &t.p1, &t.p2};
          for (const Point* p : corners) {
            // The inverse frame takes the corner into the box's own axes, where the extent is a
            // plain minimum and maximum.
            Point q = *p * g;
            for (int i = 0; i < 3; ++i) {
              if (q[i] < box[0][i]) box[0][i] = q[i];
              if (q[i] > box[1][i]) box[1][i] = q[i];
            }
          }
          volume = (box[1][0] - box[0][0]) * (box[1][1] - box[0][1]) * (box[1][2] - box[0][2]);
          // The box only grows as corners are added, so once it exceeds the best volume this
          // orientation cannot win.
          if (volume > best_volume) {
            abandoned = true;
            break;
          }
          // A partial volume may become the best here, but being over the limit it leads to a null
          // result unless a later orientation comes in smaller.
          if (volume > max_volume) break;
        }
        if (abandoned || !(volume < best_volume)) continue;
        best_volume = volume;
        best_box = box;
        best_frame = f;
        best_a = a, best_b = b, best_c = c;
      }
  info(str_format("Best orientation: %f %f %f", best_a, best_b, best_c));
  info(str_format("Best volume     : %f", best_volume));
  if (best_volume > max_volume) {
    info(str_format("Too big (max volume = %f)", max_volume));
    return nullptr;
  }
  Point c[8];
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose low or high for x, y and z: k = 5 takes high x, low y and high z.
    // BOX_TRIANGLES relies on this numbering.
    Point local(best_box[(k & 1) ? 1 : 0][0], best_box[(k & 2) ? 1 : 0][1], best_box[(k & 4) ? 1 : 0][2]);
    c[k] = local * best_frame;
  }
  WDB_Tri_List* box_list = new WDB_Tri_List(12);
  box_list->begin_editing();
  box_list->set_with_colors(false);
  for (int s = 0; s < 12; ++s)
    box_list->put(WDB_Triangle(c[BOX_TRIANGLES[s][0]], c[BOX_TRIANGLES[s][1]], c[BOX_TRIANGLES[s][2]]), s);
  box_list->end_editing();
  return box_list;
}

void wdb_boxlod(WDB_Database& db) {
  process_initialize(&db);
  db.apply_to_shapes(nullptr, process_node);
  wdb_replace_nodes(db, nodes_to_remove, nodes_to_insert, "BOXLODDER: Removing old processed nodes...",
                    "BOXLODDER: Inserting new processed nodes...");
  processed_trilists.wipe_out();
  current_db = nullptr;
}
