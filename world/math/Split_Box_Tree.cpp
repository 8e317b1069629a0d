/*
 * Files items by their boxes in a tree of nested boxes and hands a visitor those that meet a box,
 * one or two views, or a segment. An entry is listed in each leaf its box overlaps, and its
 * node_set lists those leaves, so both links must change together. Insertion queues the leaves it
 * fills, and check_pending_nodes splits the overfull ones. Walks skip nodes outside the query and
 * use a stamp to visit an item found in several leaves just once; they return true when the
 * visitor stopped them.
 */
#include "Split_Box_Tree.h"

#include "Std_Assert.h"

namespace {

// Shared by every tree: each public walk takes the next value as its stamp.
int visit_counter = 0;

// Visits an entry once per walk; true when the visitor stops the walk.
template <class Test>
bool visit(BSplit_Box_Tree_Entry* entry, SUniv* env, BSplit_Box_Tree_Visitor visitor, int stamp,
           Test test) {
  // The stamp is set before the test, so an entry that fails is not tested again in its other
  // leaves. The test looks only at the entry's own box, so the answer would be the same there.
  if (entry->visit_stamp == stamp) return false;
  entry->visit_stamp = stamp;
  return test(entry->box) && visitor(env, entry->item, entry->box);
}

bool always(const Bbox&) { return true; }

bool segment_reaches(const Bbox& box, const Point& p0, const Point& p1) {
  return static_cast<double>(box.bounds_line_intersection(p0, p1)) <= 1.0;
}

}  // namespace

// ---- nodes

void BSplit_Box_Tree_Node::put(BSplit_Box_Tree_Entry* entry, BSplit_Box_Tree_Pending_List* pending) {
  if (!box.is_overlapping(entry->box)) return;
  if (children) {
    for (int k = 0; k < children_per_split; ++k) children[k].put(entry, pending);
    return;
  }
  if (entries == nullptr) entries = new (std_get_subobject_placement(this)) BSplit_Box_Tree_Entry_List;
  entry->node_set.put(this);
  entries->insert_last(entry);
  // The leaf is only queued here, whether or not it is overfull, and may be queued many times.
  if (pending) pending->insert_last(this);
}

void BSplit_Box_Tree_Node::remove(BSplit_Box_Tree_Entry* entry, BSplit_Box_Tree_Pending_List*) {
  int n = entry_count();
  for (int i = 0; i < n; ++i) {
    if ((*entries)[i] == entry) {
      entry->node_set.remove(this);
      entries->remove(i);
      return;
    }
  }
  std_assert(STD_FATAL, "BSplit_Box_Tree_Node::remove did not find the entry", "Split_Box_Tree", 338);
}

void BSplit_Box_Tree_Node::split(BSplit_Box_Tree_Pending_List* pending) {
  BSplit_Box_Tree_Entry_List* detached = entries;
  // Cleared first, so the node keeps no entries of its own once it has children. Each entry also
  // drops its link to this node before it gains links to the children.
  entries = nullptr;
  int n = detached ? detached->count() : 0;
  for (int i = 0; i < n; ++i) (*detached)[i]->node_set.remove(this);

  children = new (std_get_subobject_placement(this)) BSplit_Box_Tree_Node[children_per_split];
  const Point& min = box[0];
  const Point& max = box[1];
  if (children_per_split == 8) {
    Point c;
    for (int axis = 0; axis < 3; ++axis) c[axis] = (min[axis] + max[axis]) / 2;
    // Bit axis of k picks the upper half on that axis. For a box from 0 to 8, k = 5 (binary 101)
    // gives x 4 to 8, y 0 to 4 and z 4 to 8.
    for (int k = 0; k < 8; ++k) {
      Bbox part = box;
      for (int axis = 0; axis < 3; ++axis) {
        if (k & (1 << axis)) part[0][axis] = c[axis];
        else part[1][axis] = c[axis];
      }
      children[k] = BSplit_Box_Tree_Node(children_per_split, this, part);
    }
  } else {
    Vector s = box.size();
    // Halves the longest side; on a tie the later axis wins, so sizes (4, 4, 2) split y and a cube
    // splits z.
    int axis = s[0] > s[1] ? (s[0] > s[2] ? 0 : 2) : (s[1] > s[2] ? 1 : 2);
    float m = (min[axis] + max[axis]) / 2;
    Bbox lower = box, upper = box;
    lower[1][axis] = m;
    upper[0][axis] = m;
    children[0] = BSplit_Box_Tree_Node(children_per_split, this, lower);
    children[1] = BSplit_Box_Tree_Node(children_per_split, this, upper);
  }

  // children is set by now, so put passes each entry down instead of storing it here again.
  for (int i = 0; i < n; ++i) put((*detached)[i], pending);
  std_gc_free(detached);
}

Bbox BSplit_Box_Tree_Node::get_contents_bbox() const {
  Bbox contents;
  contents.clear();
  if (children) {
    for (int k = 0; k < children_per_split; ++k) contents.merge(children[k].get_contents_bbox());
    return contents;
  }
  int n = entry_count();
  if (n == 0) return contents;
  for (int i = 0; i < n; ++i) contents.merge((*entries)[i]->box);
  // Clips what sticks out of the leaf, since neighbouring leaves report it. An item from 3 to 6
  // gives 3 to 4 in a leaf ending at 4 and 4 to 6 in the next; merging restores 3 to 6.
  contents.intersect(box);
  return contents;
}

bool BSplit_Box_Tree_Node::apply_all(SUniv* env, BSplit_Box_Tree_Visitor visitor, int stamp) const {
  if (children) {
    for (int k = 0; k < children_per_split; ++k)
      if (children[k].apply_all(env, visitor, stamp)) return true;
    return false;
  }
  for (int i = 0; i < entry_count(); ++i)
    if (visit((*entries)[i], env, visitor, stamp, always)) return true;
  return false;
}

bool BSplit_Box_Tree_Node::apply_box(SUniv* env, const Bbox& query, BSplit_Box_Tree_Visitor visitor,
                                     int stamp) const {
  if (children) {
    int code = box.classification_with_respect_to(query);
    if (code == BBOX_OUTSIDE) return false;
    for (int k = 0; k < children_per_split; ++k) {
      // When this node is inside the query, an entry below it overlaps the query too, because it
      // overlaps its leaf, so no further tests are needed.
      bool stopped = code == BBOX_INSIDE ? children[k].apply_all(env, visitor, stamp)
                                         : children[k].apply_box(env, query, visitor, stamp);
      if (stopped) return true;
    }
    return false;
  }
  int n = entry_count();
  if (n == 0) return false;
  // One test of the leaf's box can settle four or more entries at once; fewer are tested directly.
  if (n >= 4) {
    int code = box.classification_with_respect_to(query);
    if (code == BBOX_OUTSIDE) return false;
    if (code == BBOX_INSIDE) return apply_all(env, visitor, stamp);
  }
  auto overlaps = [&](const Bbox& b) { return b.is_overlapping(query); };
  for (int i = 0; i < n; ++i)
    if (visit((*entries)[i], env, visitor, stamp, overlaps)) return true;
  return false;
}

bool BSplit_Box_Tree_Node::apply_view(SUniv* env, const Matrix4& m, BSplit_Box_Tree_Visitor visitor,
                                      int stamp) const {
  if (children) {
    int code = box.classification_with_respect_to(m);
    if (code == BBOX_OUTSIDE) return false;
    for (int k = 0; k < children_per_split; ++k) {
      bool stopped = code == BBOX_INSIDE ? children[k].apply_all(env, visitor, stamp)
                                         : children[k].apply_view(env, m, visitor, stamp);
      if (stopped) return true;
    }
    return false;
  }
  int n = entry_count();
  if (n == 0) return false;
  if (n >= 4) {
    int code = box.classification_with_respect_to(m);
    if (code == BBOX_OUTSIDE) return false;
    if (code == BBOX_INSIDE) return apply_all(env, visitor, stamp);
  }
  auto visible = [&](const Bbox& b) { return b.is_visible(m); };
  for (int i = 0; i < n; ++i)
    if (visit((*entries)[i], env, visitor, stamp, visible)) return true;
  return false;
}

bool BSplit_Box_Tree_Node::apply_views(SUniv* env, const Matrix4& m1, const Matrix4& m2,
                                       BSplit_Box_Tree_Visitor visitor, int stamp) const {
  auto classify = [&]() {
    int code = box.classification_with_respect_to(m1);
    // Outside means outside both views. A box crossing m1's view keeps that code even if it lies
    // inside m2's; its entries are then tested singly against both.
    return code != BBOX_OUTSIDE ? code : box.classification_with_respect_to(m2);
  };
  if (children) {
    int code = classify();
    if (code == BBOX_OUTSIDE) return false;
    for (int k = 0; k < children_per_split; ++k) {
      bool stopped = code == BBOX_INSIDE ? children[k].apply_all(env, visitor, stamp)
                                         : children[k].apply_views(env, m1, m2, visitor, stamp);
      if (stopped) return true;
    }
    return false;
  }
  int n = entry_count();
  if (n == 0) return false;
  if (n >= 4) {
    int code = classify();
    if (code == BBOX_OUTSIDE) return false;
    if (code == BBOX_INSIDE) return apply_all(env, visitor, stamp);
  }
  auto visible = [&](const Bbox& b) { return b.is_visible(m1) || b.is_visible(m2); };
  for (int i = 0; i < n; ++i)
    if (visit((*entries)[i], env, visitor, stamp, visible)) return true;
  return false;
}

bool BSplit_Box_Tree_Node::apply_segment(SUniv* env, const Point& p0, const Point& p1,
                                         BSplit_Box_Tree_Visitor visitor, int stamp) const {
  if (children) {
    // A segment walk has no inside case: reaching a node only leads to further tests, down to each
    // entry's own box.
    if (!segment_reaches(box, p0, p1)) return false;
    for (int k = 0; k < children_per_split; ++k)
      if (children[k].apply_segment(env, p0, p1, visitor, stamp)) return true;
    return false;
  }
  int n = entry_count();
  if (n == 0) return false;
  if (n >= 4 && !segment_reaches(box, p0, p1)) return false;
  auto reached = [&](const Bbox& b) { return segment_reaches(b, p0, p1); };
  for (int i = 0; i < n; ++i)
    if (visit((*entries)[i], env, visitor, stamp, reached)) return true;
  return false;
}

// ---- the tree

BSplit_Box_Tree::BSplit_Box_Tree(int children_per_split_, int max_level_, int items_limit_,
                                 const Bbox& world_box)
    : max_level(max_level_),
      items_limit(items_limit_),
      children_per_split(children_per_split_ == 8 ? 8 : 2),
      root(nullptr) {
  // new_root reads children_per_split, which the initialiser list has already set, turning any
  // value but 8 into 2.
  root = new_root(world_box);
}

BSplit_Box_Tree_Node* BSplit_Box_Tree::new_root(const Bbox& world_box) {
  return new (std_get_subobject_placement(this))
      BSplit_Box_Tree_Node(children_per_split, nullptr, world_box);
}

void BSplit_Box_Tree::detach(BSplit_Box_Tree_Entry* entry) {
  // The loop ends because remove takes the leaf out of node_set as well as the entry out of the
  // leaf.
  while (entry->node_set.count() > 0) {
    BSplit_Box_Tree_Node* leaf = entry->node_set.get_one_item();
    leaf->remove(entry, &pending);
  }
}

void BSplit_Box_Tree::put(SUniv* item, const Bbox& box) {
  // A box partly outside the root is still filed in the leaves it overlaps. One wholly outside
  // gets a table entry but no leaf, so walks miss it until it is put again with another box.
  if (!root->box.contains(box[0]) || !root->box.contains(box[1]))
    std_assert(STD_INFO, "BSplit_box_tree put: element out of bounds", "Split_Box_Tree", __LINE__);
  BSplit_Box_Tree_Entry* entry;
  if (entry_table.find(item)) {
    entry = entry_table.found_item();
    detach(entry);
    // Must be set before root->put, which picks the leaves by it. Reusing the entry means that
    // putting an item again moves it.
    entry->box = box;
  } else {
    entry = new (std_get_subobject_placement(this)) BSplit_Box_Tree_Entry(item, box);
    entry_table.put(entry, item);
  }
  root->put(entry, &pending);
  check_pending_nodes();
}

void BSplit_Box_Tree::remove(SUniv* item) {
  if (!entry_table.find(item)) return;
  detach(entry_table.found_item());
  entry_table.remove(item);
  check_pending_nodes();
}

void BSplit_Box_Tree::wipe_out() {
  entry_table.wipe_out();
  pending.wipe_out();
  // The old root's box is read before root is replaced. pending is emptied too, as its nodes would
  // belong to the dropped tree.
  root = new_root(root->box);
}

void BSplit_Box_Tree::check_pending_nodes() {
  // A split queues the children that receive entries, so the loop runs until nothing is left. The
  // level limit ends it when more than items_limit entries share one box, since no split could
  // separate them.
  while (pending.count() > 0) {
    BSplit_Box_Tree_Node* node = pending.last();
    pending.remove_last();
    // A leaf queued more than once may have been split on an earlier turn.
    if (node->children) continue;
    if (node->entry_count() > items_limit && node->get_level() < max_level) node->split(&pending);
  }
}

bool BSplit_Box_Tree::apply(SUniv* env, BSplit_Box_Tree_Visitor visitor) const {
  // Incremented before the walk, so the stamps left by the previous walk need no reset.
  return root->apply_all(env, visitor, ++visit_counter);
}

bool BSplit_Box_Tree::apply(SUniv* env, const Bbox& box, BSplit_Box_Tree_Visitor visitor) const {
  return root->apply_box(env, box, visitor, ++visit_counter);
}

bool BSplit_Box_Tree::apply(SUniv* env, const Matrix4& m, BSplit_Box_Tree_Visitor visitor) const {
  return root->apply_view(env, m, visitor, ++visit_counter);
}

bool BSplit_Box_Tree::apply(SUniv* env, const Matrix4& m1, const Matrix4& m2,
                            BSplit_Box_Tree_Visitor visitor) const {
  return root->apply_views(env, m1, m2, visitor, ++visit_counter);
}

bool BSplit_Box_Tree::apply(SUniv* env, const Point& p0, const Point& p1,
                            BSplit_Box_Tree_Visitor visitor) const {
  return root->apply_segment(env, p0, p1, visitor, ++visit_counter);
}
