/*
 * Splits a world's nodes between a box index for those with geometry and a hash set for the rest,
 * and lists cameras and lights a second time in sets of their own. Walks over the index go through
 * a small adapter that turns its items back into node visits; walks over the sets work out each
 * box on the way. Putting a shape or updating a node marks the cameras' fitted projections stale,
 * because they depend on the world's box. The default camera, the counts, the picking search and
 * the printout are all built on these walks.
 */
#include "WDB_Database.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "Std_Assert.h"
#include "Std_Common.h"
#include "WDB_Camera.h"
#include "WDB_Geometry.h"
#include "WDB_Light.h"

namespace {

const Bbox default_world_box(Point(-10000, -10000, -10000), Point(10000, 10000, 10000));

// Index walks hand over the item as an untyped word: this turns them back
// into node visits with the caller's context.
struct Forward {
  SUniv* context;
  WDB_Visitor visit;
};

bool forward(SUniv* env, SUniv* item, const Bbox& box) {
  const Forward* f = reinterpret_cast<const Forward*>(env);
  return f->visit(f->context, Conv<WDB_Node*>::from_univ(item), box);
}

// The word points at a local of the calling apply_to_shapes, so it must not be kept beyond the
// walk.
SUniv* as_env(const Forward& f) { return Conv<const Forward*>::to_univ(&f); }

bool count_one(SUniv* context, const WDB_Node*, const Bbox&) {
  ++*Conv<int*>::from_univ(context);
  return false;
}

bool find_default_camera(SUniv* context, const WDB_Node* node, const Bbox&) {
  if (strcmp(node->get_name(), "default_camera") != 0) return false;
  *Conv<const WDB_Node**>::from_univ(context) = node;
  // Stopping here means that, of several cameras with this name, the first in slot order wins.
  return true;
}

bool invalidate_camera(SUniv*, const WDB_Node* node, const Bbox&) {
  WDB_Camera* camera = WDB_Camera::castdown(const_cast<WDB_Node*>(node));
  // This only clears flags, so the camera set does not change under the walk; the matrices are
  // rebuilt when next asked for.
  if (camera != nullptr) camera->invalidate_render_projection();
  return false;
}

struct Closest {
  Point from, to;
  float tol0, z0, tol1, z1;
  float best_distance;
  const WDB_Node* best;
};

bool try_closer(SUniv* context, const WDB_Node* node, const Bbox&) {
  Closest* c = Conv<Closest*>::from_univ(context);
  float d = node->line_intersection(c->from, c->to, c->tol0, c->z0, c->tol1, c->z1);
  // The comparison is strict, so of two equal fractions the first one met stays. The search starts
  // at WDB_NO_HIT, so a miss returning that value never replaces the null node.
  if (d < c->best_distance) {
    c->best_distance = d;
    c->best = node;
  }
  return false;
}

bool print_node(SUniv* context, const WDB_Node* node, const Bbox& box) {
  std::ostream& os = *Conv<std::ostream*>::from_univ(context);
  os << static_cast<const WDB_Obj*>(node) << "Global bbox of previous node " << box;
  return false;
}

// Walks a set in slot order with the box of each node.
bool apply_to_set(const Hash_Set<WDB_Node*>& set, SUniv* context, WDB_Visitor visit) {
  for (Hash_Set_Iter<WDB_Node*> it(set); !it.off(); it.forth()) {
    WDB_Node* n = it();
    Bbox box;
    if (n->get_geometry() != nullptr) {
      box = WDB_Database::world_bbox_of(n);
    } else {
      // Without geometry there is no box to transform, so the visitor gets one made from the
      // node's origin, row 3 of its transform.
      const Homogeneous& origin = n->get_transform()[3];
      box.to(Point(origin[0], origin[1], origin[2]));
    }
    if (visit(context, n, box)) return true;
  }
  return false;
}

}  // namespace

WDB_Database::WDB_Database(const Bbox& box)
    : editing(0),
      shapes(2, 16, 8, box),
      nodes(node_hash, node_same),
      lights(node_hash, node_same),
      cameras(node_hash, node_same) {
  set_name("Anonymous world");
}

WDB_Database::WDB_Database() : WDB_Database(default_world_box) {}

unsigned int WDB_Database::node_hash(WDB_Node* const& n) { return Std_Obj::instance_hash(n); }
// Identity is the address: two nodes with the same name are different entries, and renaming a node
// does not disturb the set.
bool WDB_Database::node_same(WDB_Node* const& a, WDB_Node* const& b) { return a == b; }

bool WDB_Database::has_geometry(const WDB_Node* n) {
  // Level 0 alone decides: a node whose level 0 is null counts as a plain node even if it has
  // other levels.
  return n->lod_count() > 0 && n->lod_item(0) != nullptr;
}

Bbox WDB_Database::world_bbox_of(const WDB_Node* n) {
  return n->get_bbox().transformed_by(static_cast<const Matrix4&>(n->get_transform()));
}

void WDB_Database::begin_editing() {
  editing = 1;
  touch();
}

bool WDB_Database::has(const WDB_Node* n) const {
  // The containers hold non-const pointers; the cast serves the lookup only.
  WDB_Node* node = const_cast<WDB_Node*>(n);
  return nodes.has(node) || shapes.has(node);
}

Bbox WDB_Database::get_bbox() const {
  if (shapes.count() == 0) return shapes.get_bbox();
  return shapes.get_contents_bbox();
}

int WDB_Database::visible_shape_count(const Matrix4& m) const {
  int count = 0;
  apply_to_shapes(Conv<int*>::to_univ(&count), m, count_one);
  return count;
}

// The index holds an entry wholly outside its root box in no leaf, so no
// walk would ever meet the node: say so.
void WDB_Database::file_shape(WDB_Node* n) {
  Bbox box = world_bbox_of(n);
  if (!shapes.get_bbox().is_overlapping(box))
    std_assert(STD_WARNING,
               str_format("Node %s lies wholly outside the box of world %s: walks and saves leave it out",
                          n->get_name(), get_name()),
               "WDB_Database", __LINE__);
  shapes.put(n, box);
}

void WDB_Database::file_camera_or_light(WDB_Node* n) {
  if (WDB_Camera::is_instance(n)) cameras.put(n);
  if (WDB_Light::is_instance(n)) lights.put(n);
}

void WDB_Database::invalidate_cameras() { apply_to_cameras(nullptr, invalidate_camera); }

void WDB_Database::put(WDB_Node* n) {
  if (n == nullptr) return;
  if (has_geometry(n)) {
    file_shape(n);
    // Only shapes contribute to the world's box, so filing a plain node leaves the cameras' caches
    // alone.
    invalidate_cameras();
  } else {
    nodes.put(n);
  }
  file_camera_or_light(n);
  // Must come last: set_world calls put unless the database already holds the node, so telling it
  // before filing would lead back here.
  n->set_world(this);
}

void WDB_Database::update(WDB_Node* n) {
  if (n == nullptr) return;
  // The node may have gained or lost its level 0 since it was filed, so each branch also takes it
  // out of the container it no longer belongs in.
  if (has_geometry(n)) {
    nodes.remove(n);
    file_shape(n);
  } else {
    nodes.put(n);
    shapes.remove(n);
  }
  file_camera_or_light(n);
  // Needed in both branches: a node that has just lost its geometry can shrink the world's box
  // too.
  invalidate_cameras();
}

void WDB_Database::remove(WDB_Node* n) {
  if (n == nullptr || !has(n)) return;
  nodes.remove(n);
  shapes.remove(n);
  if (WDB_Camera::is_instance(n)) cameras.remove(n);
  if (WDB_Light::is_instance(n)) lights.remove(n);
  // By now has(n) is false, so a remove called from set_world returns at once.
  n->set_world(nullptr);
}

void WDB_Database::wipe_out() {
  nodes.wipe_out();
  shapes.wipe_out();
  lights.wipe_out();
  cameras.wipe_out();
}

bool WDB_Database::apply_to_nodes(SUniv* context, WDB_Visitor visit) const {
  return apply_to_set(nodes, context, visit);
}

bool WDB_Database::apply_to_shapes(SUniv* context, WDB_Visitor visit) const {
  Forward f = {context, visit};
  return shapes.apply(as_env(f), forward);
}

bool WDB_Database::apply_to_shapes(SUniv* context, const Bbox& box, WDB_Visitor visit) const {
  Forward f = {context, visit};
  return shapes.apply(as_env(f), box, forward);
}

bool WDB_Database::apply_to_shapes(SUniv* context, const Matrix4& m, WDB_Visitor visit) const {
  Forward f = {context, visit};
  return shapes.apply(as_env(f), m, forward);
}

bool WDB_Database::apply_to_shapes(SUniv* context, const Matrix4& m1, const Matrix4& m2,
                                   WDB_Visitor visit) const {
  Forward f = {context, visit};
  return shapes.apply(as_env(f), m1, m2, forward);
}

bool WDB_Database::apply_to_shapes(SUniv* context, const Point& p0, const Point& p1,
                                   WDB_Visitor visit) const {
  Forward f = {context, visit};
  return shapes.apply(as_env(f), p0, p1, forward);
}

bool WDB_Database::apply_to_lights(SUniv* context, WDB_Visitor visit) const {
  return apply_to_set(lights, context, visit);
}

bool WDB_Database::apply_to_cameras(SUniv* context, WDB_Visitor visit) const {
  return apply_to_set(cameras, context, visit);
}

bool WDB_Database::apply(SUniv* context, WDB_Visitor visit) const {
  // A visitor that stops among the plain nodes also keeps the shapes from being walked.
  if (apply_to_nodes(context, visit)) return true;
  return apply_to_shapes(context, visit);
}

WDB_Camera* WDB_Database::default_camera() { return find_or_make_default_camera(nullptr, nullptr); }

WDB_Camera* WDB_Database::default_camera(const Matrix4& projection, const HFrame& frame) {
  return find_or_make_default_camera(&projection, &frame);
}

// Far at five times the world's diagonal (at least 10), near a ten
// thousandth of it (at least 0.001), a 35-degree view of the whole world.
void WDB_Database::aim_at_world(WDB_Camera* camera) {
  // For a diagonal of 100, far is 500 and near 0.05; for a diagonal of 1, far is raised from 5 to
  // 10 and near is 0.001.
  Vector diagonal = get_bbox().size();
  float d = mag(diagonal);
  float far = 5 * d;
  if (far < 10) far = 10;
  float near = far / 10000;
  if (near < 0.001f) near = 0.001f;
  camera->set_projection(Matrix4::perspective(0.6108652f, near, far));
  camera->lookat(*this, true);
}

WDB_Camera* WDB_Database::find_or_make_default_camera(const Matrix4* projection, const HFrame* frame) {
  // The editing flag does not count nesting, so only the call that opened the bracket may close
  // it; otherwise a caller's own bracket would end early.
  bool opened = !is_editing();
  if (opened) begin_editing();

  const WDB_Node* found = nullptr;
  apply_to_cameras(Conv<const WDB_Node**>::to_univ(&found), find_default_camera);
  if (found != nullptr) {
    if (opened) end_editing();
    return WDB_Camera::castdown(const_cast<WDB_Node*>(found));
  }

  WDB_Camera* camera =
      new WDB_Camera("default_camera", HFrame::identity(),
                     Matrix4::perspective(static_cast<float>(M_PI / 4), 2, 20000), nullptr, nullptr);
  // The view comes from the first source that applies: a camera already in the world, then the
  // caller's view, then a view of the whole world.
  if (!cameras.is_empty()) {
    WDB_Camera* first = WDB_Camera::castdown(cameras.get_one_item());
    camera->set_projection(first->get_projection());
    camera->set_transform(first->get_transform());
    camera->set_ipd(first->get_ipd());
  } else if (projection != nullptr) {
    Matrix4 inverse_frame;
    bool shows_world = false;
    if (invert(*frame, inverse_frame)) {
      // The frame is a placement, like a camera's transform, so its inverse times the projection
      // leads from the world to the view.
      Matrix4 v = inverse_frame * *projection;
      // The caller's view is kept only if at least one shape is visible and the world's box has a
      // coverage above 0.1. A frame without an inverse fails as well and gets the whole-world
      // view.
      shows_world = visible_shape_count(v) > 0 && get_bbox().coverage(v) > 0.1f;
    }
    if (shows_world) {
      camera->set_projection(*projection);
      camera->set_transform(*frame);
    } else {
      aim_at_world(camera);
    }
  } else {
    aim_at_world(camera);
  }
  // The camera joins the world only once its view is complete.
  put(camera);
  if (opened) end_editing();
  return camera;
}

WDB_Node* WDB_Database::closest_object_on_line(const Point& from, const Point& to, float tol0,
                                               float z0, float tol1, float z1) const {
  Closest c = {from, to, tol0, z0, tol1, z1, WDB_NO_HIT, nullptr};
  apply_to_shapes(Conv<Closest*>::to_univ(&c), from, to, try_closer);
  return const_cast<WDB_Node*>(c.best);
}

std::ostream& WDB_Database::print_contents(std::ostream& os) const {
  static const char* const rule = "//--------------------------------------------\n";
  SUniv* context = Conv<std::ostream*>::to_univ(&os);
  os << rule << "//CAMERAS\n" << rule;
  // Cameras and lights are also filed as shapes or plain nodes, so they can appear a second time
  // in the later sections.
  apply_to_cameras(context, print_node);
  os << rule << "//LIGHTS\n" << rule;
  apply_to_lights(context, print_node);
  os << rule << "//SHAPES\n" << rule;
  apply_to_shapes(context, print_node);
  os << rule << "//NODES\n" << rule;
  apply_to_nodes(context, print_node);
  return os;
}
