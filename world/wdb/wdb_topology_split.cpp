#include "wdb_topology_split.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "Hash_Table.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "WDB_Database.h"
#include "WDB_Node.h"
#include "WDB_Tri_List.h"
#include "wdb_node_copy.h"
#include "wdb_points.h"

namespace {

// The state of one pass.
Hash_Table<WDB_Tri_List*, Gap_List<WDB_Tri_List*>*> splitted_trilists;
Gap_List<WDB_Node*> nodes_to_remove;
Gap_List<WDB_Node*> nodes_to_insert;

void info(const char* text) { std_assert(STD_INFO, text, "wdb_topology_split", __LINE__); }

const Point& corner(const WDB_Tri_List& list, int c) {
  const WDB_Triangle& t = list[c / 3];
  return c % 3 == 0 ? t.p0 : (c % 3 == 1 ? t.p1 : t.p2);
}

// The growth of the pieces of one list. A scan pass visits the remaining
// triangles in list order, so the moment a triangle joins is (pass, its
// index): the first such moment after two of its corners became positions
// of the piece. The moments are taken in order from a queue, which gives
// the order of the scan passes without rescanning.
class Piece_Grower {
 public:
  explicit Piece_Grower(const WDB_Tri_List& l)
      : list(l), n(l.count()), joined(n, false), members(3 * n, -1), member_count(n, 0), counted_in(n, -1) {
    positions.reserve(3 * static_cast<size_t>(n));
    for (int c = 0; c < 3 * n; ++c) positions.add(corner(list, c));
    gather_equal_corners();
  }

  // Grows the piece seeded by triangle `seed` (piece number `piece`) and
  // returns its triangles in joining order.
  std::vector<int> grow(int seed, int piece, const char* name) {
    std::vector<int> order;
    join(seed, piece, 0, INT_MAX, order);
    int pass = 1;
    while (!moments.empty()) {
      std::pair<int, int> m = moments.top();
      moments.pop();
      if (m.first != pass) {
        report_growth(piece, name, order.size());
        pass = m.first;
      }
      join(m.second, piece, m.first, m.second, order);
    }
    if (order.size() > 1) report_growth(piece, name, order.size());
    return order;
  }

  bool is_joined(int t) const { return joined[t]; }

 private:
  void report_growth(int piece, const char* name, size_t count) {
    info(str_format("TOPOLOGY_SPLITTER: Connected component #%d of geometry %s has grown to %d "
                    "triangles - reiterating\n",
                    piece, name, static_cast<int>(count)));
  }

  // Triangle t joins at (pass, index); its corners become positions of the
  // piece, and each remaining triangle that thereby has two corners among
  // them is given its moment.
  void join(int t, int piece, int pass, int index, std::vector<int>& order) {
    joined[t] = true;
    order.push_back(t);
    for (int k = 0; k < 3; ++k) {
      int position = position_of_corner[3 * t + k];
      for (int e = equal_start[position]; e < equal_start[position + 1]; ++e) {
        int c = equal_corners[e];
        int u = c / 3;
        if (joined[u] || members[c] == piece) continue;
        members[c] = piece;
        if (counted_in[u] != piece) {
          counted_in[u] = piece;
          member_count[u] = 0;
        }
        if (++member_count[u] == 2) moments.push(u > index ? std::make_pair(pass, u) : std::make_pair(pass + 1, u));
      }
    }
  }

  // The corners equal to each corner, in the order the index visits them,
  // found once for all corners at exactly the same position (shared
  // vertices are written as the same numbers): the index is asked once per
  // position, not once per corner.
  void gather_equal_corners() {
    // Corners are filed under their own numbers: the index reads them from the list.
    auto position_of = [this](int c) -> const Point& { return corner(list, c); };
    const int corners = 3 * n;
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(corners)) size *= 2;
    std::vector<int> table(size, -1);  // a corner of each position, by the bits of its coordinates
    position_of_corner.assign(corners, -1);
    equal_start.clear();
    equal_corners.clear();
    for (int c = 0; c < corners; ++c) {
      const Point& p = corner(list, c);
      uint32_t bits[3];
      memcpy(bits, p.to_c(), sizeof bits);
      uint64_t h = (bits[0] * 0x9E3779B97F4A7C15ull) ^ (bits[1] * 0xC2B2AE3D27D4EB4Full) ^
                   (bits[2] * 0x165667B19E3779F9ull);
      size_t slot = (h ^ (h >> 31)) & (size - 1);
      for (;; slot = (slot + 1) & (size - 1)) {
        int other = table[slot];
        if (other < 0) break;
        if (memcmp(corner(list, other).to_c(), bits, sizeof bits) == 0) break;
      }
      if (table[slot] >= 0) {
        position_of_corner[c] = position_of_corner[table[slot]];
        continue;
      }
      table[slot] = c;
      int position = static_cast<int>(equal_start.size());
      position_of_corner[c] = position;
      equal_start.push_back(static_cast<int>(equal_corners.size()));
      positions.for_each_equal(p, position_of, [&](int e) { equal_corners.push_back(e); });
    }
    equal_start.push_back(static_cast<int>(equal_corners.size()));
    // Joining reads only the lists: the index's memory goes back now.
    positions.clear();
  }

  const WDB_Tri_List& list;
  int n;
  WDB_Point_Index positions;  // every corner, by its number 3 * triangle + k
  std::vector<bool> joined;
  std::vector<int> members;       // per corner: the piece it is a position of
  std::vector<int> member_count;  // per triangle: its corners in the piece counted_in
  std::vector<int> counted_in;
  std::vector<int> position_of_corner;  // per corner: its position's number
  std::vector<int> equal_start;         // per position: where its equal corners begin
  std::vector<int> equal_corners;
  std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> moments;
};

WDB_Tri_List* piece_list(const WDB_Tri_List* source, const std::vector<int>& order) {
  WDB_Tri_List* part = new WDB_Tri_List(static_cast<int>(order.size()));
  part->begin_editing();
  part->set_with_colors(source->get_with_colors());
  part->set_name(source->get_name());
  for (size_t k = 0; k < order.size(); ++k) part->put((*source)[order[k]], static_cast<int>(k));
  part->end_editing();
  return part;
}

// The triangles of each connected piece of the list, in joining order.
std::vector<std::vector<int>> piece_orders(const WDB_Tri_List* list) {
  const char* name = list->get_name();
  info(str_format("TOPOLOGY_SPLITTER: Handling geometry %s with %d triangles", name, list->count()));
  std::vector<std::vector<int>> orders;
  Piece_Grower grower(*list);
  for (int seed = 0; seed < list->count(); ++seed) {
    if (grower.is_joined(seed)) continue;
    int piece = static_cast<int>(orders.size()) + 1;
    orders.push_back(grower.grow(seed, piece, name));
    info(str_format("TOPOLOGY_SPLITTER: Connected component #%d of geometry %s has %d triangles\n", piece, name,
                    static_cast<int>(orders.back().size())));
  }
  info(str_format("TOPOLOGY_SPLITTER: Geometry %s splitted into %d components", name,
                  static_cast<int>(orders.size())));
  return orders;
}

// The pieces as lists. They are copied only once the grower and its index of
// every corner are gone: both at once held twice the memory they need in turn.
Gap_List<WDB_Tri_List*>* parts_of(const WDB_Tri_List* list, std::vector<std::vector<int>> orders) {
  Gap_List<WDB_Tri_List*>* result = new (GC) Gap_List<WDB_Tri_List*>();
  for (std::vector<int>& order : orders) {
    result->insert_last(piece_list(list, order));
    std::vector<int>().swap(order);
  }
  return result;
}

bool split_node(SUniv*, const WDB_Node* node, const Bbox&) {
  if (node->lod_count() != 1) return false;
  WDB_Tri_List* list = WDB_Tri_List::castdown(node->lod_item(0));
  if (list == nullptr) return false;
  if (!splitted_trilists.has(list)) {
    // A list of one piece stays as it is: its copy would not be used.
    std::vector<std::vector<int>> orders = piece_orders(list);
    if (orders.size() < 2) orders.clear();
    splitted_trilists.put(parts_of(list, std::move(orders)), list);
  }
  Gap_List<WDB_Tri_List*>* parts = splitted_trilists[list];
  int n = parts->count();
  if (n < 2) return false;
  info(str_format("TOPOLOGY_SPLITTER: Splitting node %s into %d parts", node->get_name(), n));
  for (int i = 0; i < n; ++i) {
    WDB_Node* copy = node_copy(node);
    copy->set_geometry((*parts)[i]);
    nodes_to_insert.insert_last(copy);
  }
  nodes_to_remove.insert_last(const_cast<WDB_Node*>(node));
  return false;
}

void forget() { splitted_trilists.wipe_out(); }

}  // namespace

Gap_List<WDB_Tri_List*>* splitted_parts(const WDB_Tri_List* list) { return parts_of(list, piece_orders(list)); }

bool wdb_topology_split(WDB_Database& db) {
  return wdb_run_replacing_pass(db, {"wdb_topology_split", "Split error",
                                     "TOPOLOGY_SPLITTER: Removing old splitted nodes...",
                                     "TOPOLOGY_SPLITTER: Inserting new splitted nodes...", split_node, forget,
                                     nodes_to_remove, nodes_to_insert});
}
