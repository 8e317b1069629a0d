// A node that looks into its world down its own -z axis, y up: a projection,
// the viewing transform (the inverse of the placement), a render projection
// whose near and far planes fit the world's box, stereo pairs for an
// interocular distance, visibility tests, aiming and picking.
#pragma once

#include "Matrix4.h"
#include "WDB_Node.h"

class WDB_Camera : public WDB_Node {
 public:
  STD_OBJ_IDENTITY(WDB_Camera, "WDB_Camera", WDB_Node)

  WDB_Camera(const char* name, const HFrame& transform, const Matrix4& projection,
             const WDB_Geometry* geometry, const WDB_Material* material);

  void set_projection(const Matrix4& m);
  const Matrix4& get_projection() const { return projection; }
  // Element [0][0] divided by the aspect (width over height).
  Matrix4 get_projection(float aspect) const;

  // The projection with near and far planes fitted to the world's box
  // (cached); the projection itself outside a world or when it is not a
  // standard perspective.
  virtual const Matrix4& get_render_projection();
  Matrix4 get_render_projection(float aspect);
  Matrix4 get_left_render_projection(float aspect);
  Matrix4 get_right_render_projection(float aspect);

  void set_ipd(float d);
  float get_ipd() const { return ipd; }

  const HFrame& get_viewing() const { return viewing; }
  // viewing times the render projection (cached).
  virtual const Matrix4& get_viewing_x_render_projection();
  // The first column divided by the aspect.
  Matrix4 get_viewing_x_render_projection(float aspect);

  // False (0) for null, this camera or a node without level 0.
  bool is_visible(const WDB_Node* node);
  float coverage(const WDB_Node* node);

  const Point& get_last_picked_point() const { return last_picked_point; }
  void invalidate_render_projection();

  // Aims at the whole box of the node or of the world; keep_twist keeps
  // the present roll.
  void lookat(const WDB_Node& node, bool keep_twist);
  void lookat(const WDB_Database& world, bool keep_twist);
  // Turns towards the centre of that box without moving.
  void pointat(const WDB_Node& node, bool keep_twist);
  void pointat(const WDB_Database& world, bool keep_twist);

  // The node under (x, y) of the normalised view (-1 to 1), or null; the
  // tolerance is in the same units.
  WDB_Node* pick_at_x_y(float x, float y, float aspect, float tolerance, bool stereo);

  void update_after_transform_change() override;
  virtual void update_after_projection_change();
  virtual void update_after_ipd_change();
  void update_after_world_change() override;

  std::ostream& print_contents(std::ostream& os) const override;

 private:
  void aim_at(const Bbox& world_box, bool keep_twist);
  void point_at(const Bbox& world_box, bool keep_twist);
  void set_viewing_frame(const Frame& f);

  Matrix4 projection;
  Matrix4 render_projection;
  HFrame viewing;
  Matrix4 viewing_x_render_projection;
  bool render_projection_valid;
  bool viewing_x_render_projection_valid;
  float ipd;
  Point last_picked_point;
};
