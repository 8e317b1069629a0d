// One world: its nodes, split into shapes (nodes with geometry, indexed by
// their box in world coordinates) and other nodes, with the cameras and
// lights listed apart. Everything that walks a world does it through the
// visitors below, which hand each node and its world box to a callback with
// an untyped context word; a callback returns true to stop the walk, and the
// walk then returns true.
//
// Nodes and the database keep each other informed: put and remove end with
// the node's set_world, set_world calls put or remove unless the database
// already agrees, and every change of a node's geometry or transform calls
// its world's update.
#pragma once

#include "Bbox.h"
#include "Hash_Set.h"
#include "Matrix4.h"
#include "Split_Box_Tree.h"
#include "Std_Univ.h"
#include "WDB_Node.h"
#include "WDB_Obj.h"

class WDB_Camera;

typedef bool (*WDB_Visitor)(SUniv* context, const WDB_Node* node, const Bbox& world_box);

class WDB_Database : public WDB_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Database, "WDB_Database", WDB_Obj)

  // Named "Anonymous world"; the index covers the box.
  explicit WDB_Database(const Bbox& box);
  // The box from -10000 to 10000 on every axis.
  WDB_Database();

  // A flag only: it tells whether somebody already opened a bracket.
  void begin_editing();
  void end_editing() { editing = 0; }
  bool is_editing() const { return editing != 0; }

  bool has(const WDB_Node* n) const;
  int shape_count() const { return shapes.count(); }
  int node_count() const { return nodes.count(); }
  int light_count() const { return lights.count(); }
  int camera_count() const { return cameras.count(); }
  // The box of the shapes, or the construction box while there is none.
  Bbox get_bbox() const;
  int visible_shape_count(const Matrix4& m) const;

  // Files the node as a shape or a plain node and ends with its set_world.
  virtual void put(WDB_Node* n);
  // Re-files a held node after its geometry or transform changed.
  virtual void update(WDB_Node* n);
  // Nothing for a node not held; else ends with its set_world(null).
  virtual void remove(WDB_Node* n);
  // Holds nothing afterwards; the nodes are not told.
  virtual void wipe_out();

  bool apply_to_nodes(SUniv* context, WDB_Visitor visit) const;
  bool apply_to_shapes(SUniv* context, WDB_Visitor visit) const;
  // Shapes whose box meets the box.
  bool apply_to_shapes(SUniv* context, const Bbox& box, WDB_Visitor visit) const;
  // Shapes visible under the matrix, or under either matrix.
  bool apply_to_shapes(SUniv* context, const Matrix4& m, WDB_Visitor visit) const;
  bool apply_to_shapes(SUniv* context, const Matrix4& m1, const Matrix4& m2, WDB_Visitor visit) const;
  // Shapes whose box the segment meets.
  bool apply_to_shapes(SUniv* context, const Point& p0, const Point& p1, WDB_Visitor visit) const;
  bool apply_to_lights(SUniv* context, WDB_Visitor visit) const;
  bool apply_to_cameras(SUniv* context, WDB_Visitor visit) const;
  // The nodes, then the shapes.
  bool apply(SUniv* context, WDB_Visitor visit) const;

  // The camera named "default_camera", made and put on first use.
  WDB_Camera* default_camera();
  // The same; a new camera takes the given view when it shows enough of
  // the world.
  WDB_Camera* default_camera(const Matrix4& projection, const HFrame& frame);

  // The shape whose picking test gives the smallest fraction of the segment.
  WDB_Node* closest_object_on_line(const Point& from, const Point& to, float tol0, float z0,
                                   float tol1, float z1) const;

  std::ostream& print_contents(std::ostream& os) const override;

  // A node's box transformed by its transform, corner by corner.
  static Bbox world_bbox_of(const WDB_Node* n);

 private:
  static unsigned int node_hash(WDB_Node* const& n);
  static bool node_same(WDB_Node* const& a, WDB_Node* const& b);
  static bool has_geometry(const WDB_Node* n);
  void file_shape(WDB_Node* n);
  void file_camera_or_light(WDB_Node* n);
  void invalidate_cameras();
  WDB_Camera* find_or_make_default_camera(const Matrix4* projection, const HFrame* frame);
  void aim_at_world(WDB_Camera* camera);

  int editing;
  Split_Box_Tree<WDB_Node*> shapes;
  Hash_Set<WDB_Node*> nodes;
  Hash_Set<WDB_Node*> lights;
  Hash_Set<WDB_Node*> cameras;
};
