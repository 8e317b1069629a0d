// The spatial index of the world tools: items keyed by box inside a fixed
// world box, held by every leaf their box overlaps. A leaf over the items
// limit splits into 2 children (its longest side halved) or 8 (its octants)
// down to the max level. Walks visit items by box, by one or two projections
// or by a segment; a visitor returns true to stop the walk.
#pragma once

#include "Bbox.h"
#include "Gap_List.h"
#include "Hash_Set.h"
#include "Hash_Table.h"
#include "Std_Obj.h"
#include "Std_Univ.h"

struct BSplit_Box_Tree_Node;

// Called with the walk's environment, the item and its stored box.
typedef bool (*BSplit_Box_Tree_Visitor)(SUniv* env, SUniv* item, const Bbox& box);

struct BSplit_Box_Tree_Entry {
  BSplit_Box_Tree_Entry(SUniv* item, const Bbox& box) : item(item), box(box), visit_stamp(0) {}

  SUniv* item;
  Bbox box;
  int visit_stamp;
  Hash_Set<BSplit_Box_Tree_Node*> node_set;  // the leaves that hold the entry
};

typedef Gap_List<BSplit_Box_Tree_Entry*> BSplit_Box_Tree_Entry_List;
typedef Gap_List<BSplit_Box_Tree_Node*> BSplit_Box_Tree_Pending_List;

struct BSplit_Box_Tree_Node {
  BSplit_Box_Tree_Node() : children_per_split(0), entries(nullptr), parent(nullptr), children(nullptr) {}
  BSplit_Box_Tree_Node(int children_per_split, BSplit_Box_Tree_Node* parent, const Bbox& box)
      : children_per_split(children_per_split), box(box), entries(nullptr), parent(parent), children(nullptr) {}

  int get_level() const { return parent ? parent->get_level() + 1 : 0; }
  void put(BSplit_Box_Tree_Entry* entry, BSplit_Box_Tree_Pending_List* pending);
  void remove(BSplit_Box_Tree_Entry* entry, BSplit_Box_Tree_Pending_List* pending);
  void split(BSplit_Box_Tree_Pending_List* pending);
  void shrink(BSplit_Box_Tree_Pending_List*) {}
  Bbox get_contents_bbox() const;

  bool apply_all(SUniv* env, BSplit_Box_Tree_Visitor visitor, int stamp) const;
  bool apply_box(SUniv* env, const Bbox& query, BSplit_Box_Tree_Visitor visitor, int stamp) const;
  bool apply_view(SUniv* env, const Matrix4& m, BSplit_Box_Tree_Visitor visitor, int stamp) const;
  bool apply_views(SUniv* env, const Matrix4& m1, const Matrix4& m2, BSplit_Box_Tree_Visitor visitor,
                   int stamp) const;
  bool apply_segment(SUniv* env, const Point& p0, const Point& p1, BSplit_Box_Tree_Visitor visitor,
                     int stamp) const;

  int entry_count() const { return entries ? entries->count() : 0; }

  int children_per_split;
  Bbox box;
  BSplit_Box_Tree_Entry_List* entries;  // null until the first entry; null once split
  BSplit_Box_Tree_Node* parent;
  BSplit_Box_Tree_Node* children;  // null in a leaf
};

class BSplit_Box_Tree : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(BSplit_Box_Tree, "BSplit_Box_Tree", Std_Obj)

  // children_per_split is 2 or 8 (any other value is taken as 2).
  BSplit_Box_Tree(int children_per_split, int max_level, int items_limit, const Bbox& world_box);

  // Inserts the item, or moves it when present.
  void put(SUniv* item, const Bbox& box);
  void remove(SUniv* item);
  void wipe_out();
  bool has(SUniv* item) const { return entry_table.has(item); }
  int count() const { return entry_table.count(); }

  bool apply(SUniv* env, BSplit_Box_Tree_Visitor visitor) const;
  bool apply(SUniv* env, const Bbox& box, BSplit_Box_Tree_Visitor visitor) const;
  bool apply(SUniv* env, const Matrix4& m, BSplit_Box_Tree_Visitor visitor) const;
  bool apply(SUniv* env, const Matrix4& m1, const Matrix4& m2, BSplit_Box_Tree_Visitor visitor) const;
  bool apply(SUniv* env, const Point& p0, const Point& p1, BSplit_Box_Tree_Visitor visitor) const;

  const Bbox& get_bbox() const { return root->box; }
  Bbox get_contents_bbox() const { return root->get_contents_bbox(); }
  int get_node_split_into_n_children() const { return children_per_split; }
  int get_node_items_limit() const { return items_limit; }
  int get_node_max_level() const { return max_level; }
  const BSplit_Box_Tree_Node* get_root() const { return root; }

  void check_pending_nodes();

 private:
  void detach(BSplit_Box_Tree_Entry* entry);
  BSplit_Box_Tree_Node* new_root(const Bbox& world_box);

  int max_level;
  int items_limit;
  int children_per_split;
  BSplit_Box_Tree_Node* root;
  Hash_Table<SUniv*, BSplit_Box_Tree_Entry*> entry_table;
  BSplit_Box_Tree_Pending_List pending;
};

// The typed face of the tree.
template <class T>
class Split_Box_Tree : public BSplit_Box_Tree {
 public:
  static const char* get_static_class_name() { return "Split_Box_Tree<T>"; }
  static unsigned long get_static_class_id() {
    return reinterpret_cast<unsigned long>(&Split_Box_Tree::get_static_class_id);
  }
  static bool has_superclass(unsigned long id) {
    return id == get_static_class_id() || BSplit_Box_Tree::has_superclass(id);
  }
  const Split_Box_Tree* get_this_ptr() const override { return this; }
  Split_Box_Tree* get_this_ptr() override { return this; }
  const char* get_dynamic_class_name() const override { return get_static_class_name(); }
  unsigned long get_dynamic_class_id() const override { return get_static_class_id(); }
  Std_Class_Conformance get_class_conformance_function() const override {
    return &Split_Box_Tree::has_superclass;
  }

  Split_Box_Tree(int children_per_split, int max_level, int items_limit, const Bbox& world_box)
      : BSplit_Box_Tree(children_per_split, max_level, items_limit, world_box) {}

  void put(T item, const Bbox& box) { BSplit_Box_Tree::put(Conv<T>::to_univ(item), box); }
  void remove(T item) { BSplit_Box_Tree::remove(Conv<T>::to_univ(item)); }
  bool has(T item) const { return BSplit_Box_Tree::has(Conv<T>::to_univ(item)); }
  using BSplit_Box_Tree::apply;
  using BSplit_Box_Tree::has;
  using BSplit_Box_Tree::put;
  using BSplit_Box_Tree::remove;
};
