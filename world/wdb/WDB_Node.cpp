/*
 * Keeps a node's placement, levels and appearance, and passes changes on. The setters store a
 * value and then call an update hook or touch directly, so the stamp rises with the change. The
 * geometry and transform hooks also ask the world to update the node, the geometry hook after
 * rebuilding the box from the levels; the other hooks only touch. Picking carries a world segment
 * into node coordinates and hands it to level 0.
 */
#include "WDB_Node.h"

#include <cmath>
#include <ostream>

#include "WDB_Camera.h"
#include "WDB_Database.h"
#include "WDB_Geometry.h"
#include "WDB_Material.h"
#include "WDB_Texture.h"

// The stamp ends at 2 without a geometry (name, transform) and at 3 with one; material and texture
// are stored without a touch. The world is still null, so the hooks have no database to ask.
WDB_Node::WDB_Node(const char* name, const HFrame& transform_, const WDB_Geometry* geometry,
                   const WDB_Material* material_, const WDB_Texture* texture_)
    : world(nullptr), material(nullptr), texture(nullptr), url(nullptr) {
  set_name(name);
  transform = transform_;
  WDB_Node::update_after_transform_change();
  material = const_cast<WDB_Material*>(material_);
  texture = const_cast<WDB_Texture*>(texture_);
  if (geometry != nullptr) set_geometry(geometry);
  else bbox.zero();
}

WDB_Node::WDB_Node(Anonymous)
    : WDB_Node("Anonymous_node", HFrame::identity(), nullptr, nullptr, nullptr) {}

void WDB_Node::store_material(const WDB_Material* m) { material = const_cast<WDB_Material*>(m); }

void WDB_Node::set_transform(const HFrame& f) {
  transform = f;
  update_after_transform_change();
}

// The old levels go without an update of their own, so the one in insert_lod covers both steps.
void WDB_Node::set_geometry(const WDB_Geometry* g) {
  lods.wipe_out();
  insert_lod(g, 0);
}

void WDB_Node::set_material(const WDB_Material* m) {
  material = const_cast<WDB_Material*>(m);
  update_after_material_change();
}

void WDB_Node::set_texture(const WDB_Texture* t) {
  texture = const_cast<WDB_Texture*>(t);
  update_after_texture_change();
}

void WDB_Node::set_url(Std_URL* u) {
  url = u;
  touch();
}

// The world is set before put, so a nested set_world(db) would return at the first test. The has
// tests keep the node from being removed or put twice.
void WDB_Node::set_world(WDB_Database* db) {
  if (db == world) return;
  if (world != nullptr) {
    WDB_Database* old = world;
    if (old->has(this)) old->remove(this);
    world = nullptr;
  }
  world = db;
  if (db != nullptr && !db->has(this)) db->put(this);
  update_after_world_change();
}

void WDB_Node::insert_lod(const WDB_Geometry* g, int i) {
  lods.insert(const_cast<WDB_Geometry*>(g), i);
  update_after_geometry_change();
}

void WDB_Node::remove_lod(int i) {
  lods.remove(i);
  update_after_geometry_change();
}

void WDB_Node::replace_lod(const WDB_Geometry* g, int i) {
  lods.replace(const_cast<WDB_Geometry*>(g), i);
  update_after_geometry_change();
}

void WDB_Node::wipe_out_lods() {
  lods.wipe_out();
  update_after_geometry_change();
}

// The world is asked last, when the box is already the new one. Null levels add nothing to it.
void WDB_Node::update_after_geometry_change() {
  touch();
  bbox.clear();
  if (lods.is_empty()) {
    bbox.merge(Point(0, 0, 0));
  } else {
    for (int i = 0; i < lods.count(); ++i)
      if (lods[i] != nullptr) bbox.merge(lods[i]->get_bbox());
  }
  if (world != nullptr) world->update(this);
}

void WDB_Node::update_after_transform_change() {
  touch();
  if (world != nullptr) world->update(this);
}

void WDB_Node::update_after_material_change() { touch(); }
void WDB_Node::update_after_texture_change() { touch(); }
void WDB_Node::update_after_world_change() { touch(); }

float WDB_Node::line_intersection(const Point& p0, const Point& p1, float tol0, float z0,
                                  float tol1, float z1) const {
  const WDB_Geometry* g = get_geometry();
  if (g == nullptr) return WDB_NO_HIT;
  Matrix4 inverse_transform;
  if (!invert(transform, inverse_transform)) return WDB_NO_HIT;
  Frame to_node = toFrame(inverse_transform);
  Point a = p0 * to_node, b = p1 * to_node;

  // The depth of the node's origin under the world's default camera; a node
  // outside any world is tested with the tolerance at z0.
  float z = z0;
  if (world != nullptr) {
    WDB_Camera* camera = world->default_camera();
    Point origin = Point(0, 0, 0) * toFrame(transform);
    z = (origin * toFrame(camera->get_viewing()))[2];
  }
  // A straight line through (z0, tol0) and (z1, tol1), so z0 and z1 must differ. With 0.1 at depth
  // -10 and 1.1 at -110, a node at -60 gets 0.1 + 0.5 = 0.6.
  float tolerance = std::fabs(tol0 + (z - z0) * (tol1 - tol0) / (z1 - z0));
  return g->line_intersection(a, b, tolerance);
}

std::ostream& WDB_Node::print_contents(std::ostream& os) const {
  os << "  Transform " << transform << "\n";
  if (material != nullptr) os << "  Material " << material->get_name() << "\n";
  if (texture != nullptr) os << "  Texture " << texture->get_name() << "\n";
  if (!lods.is_empty()) {
    os << "  Bbox " << bbox << "\n";
    os << "  Geometry  [ ";
    for (int i = 0; i < lods.count(); ++i) os << (lods[i] ? lods[i]->get_name() : "Void") << " ";
    os << "]\n";
  }
  return os;
}
