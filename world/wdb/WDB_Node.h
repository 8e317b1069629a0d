// A named placement of geometry in a world: a transform from node to world
// coordinates, levels of detail (level 0 is the main geometry), an optional
// material, texture and link, and the box of its levels in node
// coordinates. A node belongs to at most one database, its world, and asks
// it to re-index it after every change of geometry or transform.
#pragma once

#include "Bbox.h"
#include "Gap_List.h"
#include "Homogeneous.h"
#include "Std_Univ.h"
#include "WDB_Obj.h"

class Std_URL;
class WDB_Database;
class WDB_Geometry;
class WDB_Material;
class WDB_Texture;

class WDB_Node : public WDB_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Node, "WDB_Node", WDB_Obj)

  // Any of geometry, material and texture may be null; a geometry becomes
  // level 0.
  WDB_Node(const char* name, const HFrame& transform, const WDB_Geometry* geometry,
           const WDB_Material* material, const WDB_Texture* texture);

  WDB_Database* get_world() const { return world; }

  void set_transform(const HFrame& f);
  const HFrame& get_transform() const { return transform; }
  // The union of the levels' boxes in node coordinates; the zero box
  // without levels.
  const Bbox& get_bbox() const { return bbox; }

  int lod_count() const { return lods.count(); }
  // No range check.
  WDB_Geometry* lod_item(int i) const { return lods[i]; }
  // g (not null) becomes the only level.
  void set_geometry(const WDB_Geometry* g);
  // Level 0, or null.
  WDB_Geometry* get_geometry() const { return lods.is_empty() ? nullptr : lods[0]; }

  void set_material(const WDB_Material* m);
  WDB_Material* get_material() const { return material; }
  void set_texture(const WDB_Texture* t);
  WDB_Texture* get_texture() const { return texture; }
  void set_url(Std_URL* u);
  Std_URL* get_url() const { return url; }

  // Moves the node into db (null: into no world).
  virtual void set_world(WDB_Database* db);
  // Level operations, without range checks; each ends with
  // update_after_geometry_change.
  virtual void insert_lod(const WDB_Geometry* g, int i);
  virtual void remove_lod(int i);
  virtual void replace_lod(const WDB_Geometry* g, int i);
  virtual void wipe_out_lods();
  virtual void update_after_geometry_change();
  virtual void update_after_transform_change();
  virtual void update_after_material_change();
  virtual void update_after_texture_change();
  virtual void update_after_world_change();

  // The picking test of the segment p0 to p1 in world coordinates against
  // level 0, with the tolerance interpolated from tol0 at eye depth z0 to
  // tol1 at depth z1 for the node's depth under its world's default camera.
  float line_intersection(const Point& p0, const Point& p1, float tol0, float z0, float tol1,
                          float z1) const;

  std::ostream& print_contents(std::ostream& os) const override;

 protected:
  // Cameras and lights start as a plain anonymous node and set the rest.
  struct Anonymous {};
  explicit WDB_Node(Anonymous);
  void clear_url() { url = nullptr; }
  void store_transform(const HFrame& f) { transform = f; }
  void store_material(const WDB_Material* m);
  // Empties the levels without any update.
  void drop_lods() { lods.wipe_out(); }

 private:
  WDB_Database* world;
  HFrame transform;
  Gap_List<WDB_Geometry*> lods;
  WDB_Material* material;
  WDB_Texture* texture;
  Bbox bbox;
  Std_URL* url;
};

// Nodes travel through the database's index as their own pointers.
template <>
struct Conv<WDB_Node*> {
  static SUniv* to_univ(WDB_Node* n) { return reinterpret_cast<SUniv*>(n); }
  static WDB_Node* from_univ(SUniv* u) { return reinterpret_cast<WDB_Node*>(u); }
};
