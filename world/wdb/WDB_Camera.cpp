/*
 * Keeps a chain of matrices behind a camera node: the placement, its inverse as the viewing
 * transform, a render projection fitted to the world, and the product of the last two. A new
 * placement, projection or world only marks the last two stale; the getters rebuild them on
 * demand. Aiming runs the chain backwards: it builds a viewing frame, inverts it into a placement
 * and stores that, so the usual update follows. Vectors are rows, so a product reads left to
 * right, from a node's own coordinates towards the view.
 */
#include "WDB_Camera.h"

#include <cmath>
#include <ostream>

#include "WDB_Database.h"
#include "WDB_Geometry.h"

namespace {

// The roll of a viewing transform: the angle of the world's y axis seen in
// eye coordinates.
float compute_twist(const HFrame& v) {
  // With row vectors, row 1 is the image of the world's y axis; z is dropped because roll shows
  // only in the view plane.
  Vector up(v[1][0], v[1][1], 0);
  float l2 = mag2(up);
  if (l2 != 0) up *= static_cast<float>(1.0 / std::sqrt(static_cast<double>(l2)));
  // The arc cosine gives 0 to pi without a side, so x supplies the sign: up at (1, 0) gives pi/2,
  // at (-1, 0) gives -pi/2.
  float angle = static_cast<float>(std::acos(static_cast<double>(up[1])));
  return std::copysign(angle, up[0]);
}

Bbox world_box_of(const WDB_Node& node) { return node.get_bbox().transformed_by(node.get_transform()); }

Point centre_of(const Bbox& b) {
  return Point(b[0][0] * 0.5f + b[1][0] * 0.5f, b[0][1] * 0.5f + b[1][1] * 0.5f,
               b[0][2] * 0.5f + b[1][2] * 0.5f);
}

Homogeneous divided(const Vector4& v) {
  Homogeneous h(v);
  h.normalize();
  return h;
}

}  // namespace

WDB_Camera::WDB_Camera(const char* name, const HFrame& transform, const Matrix4& projection_,
                       const WDB_Geometry* geometry, const WDB_Material* material)
    : WDB_Node(Anonymous()),
      projection(projection_),
      viewing(HFrame::identity()),
      render_projection_valid(false),
      viewing_x_render_projection_valid(false),
      ipd(0),
      last_picked_point(0, 0, 0) {
  clear_url();
  set_name(name);
  store_transform(transform);
  // viewing starts as the identity and stays so if the given transform has no inverse.
  WDB_Camera::update_after_transform_change();
  store_material(material);
  if (geometry != nullptr) {
    drop_lods();
    insert_lod(geometry, 0);
  }
}

void WDB_Camera::set_projection(const Matrix4& m) {
  projection = m;
  update_after_projection_change();
}

Matrix4 WDB_Camera::get_projection(float aspect) const {
  Matrix4 m = projection;
  m[0][0] /= aspect;
  return m;
}

const Matrix4& WDB_Camera::get_render_projection() {
  if (render_projection_valid) return render_projection;
  WDB_Database* world = get_world();
  if (world != nullptr && projection.is_std_perspective()) {
    // The eye looks down -z, so the box's lowest z is the farthest depth and its highest the
    // nearest. A box from z = -100 to -20 gives far 100 and near 20, hence planes at 105 and 19
    // with the margins below.
    Bbox eye_box = world->get_bbox().transformed_by(static_cast<const Matrix4&>(viewing));
    float zmin = eye_box[0][2], zmax = eye_box[1][2];
    float far = -zmin > 0 ? -zmin : 0.0f;
    float near = far / 10020.0f;
    // If the box reaches behind the eye, near stays at far / 10020, about 0.01 for far 100. If it
    // lies wholly behind, far is 0 and the two floors give 0.0001 and 0.0002.
    if (-zmax > near) near = -zmax;
    if (!(near > 0.0001f)) near = 0.0001f;
    if (!(far > near + 0.0001f)) far = near + 0.0001f;
    float fov = Matrix4::fov_from_std_perspective(projection);
    render_projection = Matrix4::perspective(fov, static_cast<float>(0.95 * near),
                                             static_cast<float>(1.05 * far));
  } else {
    render_projection = projection;
  }
  render_projection_valid = true;
  viewing_x_render_projection_valid = false;
  return render_projection;
}

Matrix4 WDB_Camera::get_render_projection(float aspect) {
  Matrix4 m = get_render_projection();
  m[0][0] /= aspect;
  return m;
}

Matrix4 WDB_Camera::get_left_render_projection(float aspect) {
  return Matrix4::stereo_perspective(get_render_projection(), aspect, -ipd / 2);
}

Matrix4 WDB_Camera::get_right_render_projection(float aspect) {
  return Matrix4::stereo_perspective(get_render_projection(), aspect, ipd / 2);
}

void WDB_Camera::set_ipd(float d) {
  ipd = d;
  update_after_ipd_change();
}

const Matrix4& WDB_Camera::get_viewing_x_render_projection() {
  if (!viewing_x_render_projection_valid) {
    // Fetch this before setting the flag: a rebuild in get_render_projection clears the flag
    // again.
    const Matrix4& p = get_render_projection();
    viewing_x_render_projection = static_cast<const Matrix4&>(viewing) * p;
    viewing_x_render_projection_valid = true;
  }
  return viewing_x_render_projection;
}

Matrix4 WDB_Camera::get_viewing_x_render_projection(float aspect) {
  Matrix4 m = get_viewing_x_render_projection();
  // Clip x comes from column 0, so scaling that column narrows x without touching y, z or w.
  for (int r = 0; r < 4; ++r) m[r][0] /= aspect;
  return m;
}

bool WDB_Camera::is_visible(const WDB_Node* node) {
  if (node == nullptr || node == this || node->get_geometry() == nullptr) return false;
  // One matrix takes the node's own box straight to the view. No aspect enters, so the test is for
  // an aspect of 1.
  Matrix4 m = static_cast<const Matrix4&>(node->get_transform()) * get_viewing_x_render_projection();
  return node->get_bbox().is_visible(m);
}

float WDB_Camera::coverage(const WDB_Node* node) {
  if (node == nullptr || node == this || node->get_geometry() == nullptr) return 0.0f;
  Matrix4 m = static_cast<const Matrix4&>(node->get_transform()) * get_viewing_x_render_projection();
  return node->get_bbox().coverage(m);
}

void WDB_Camera::invalidate_render_projection() {
  render_projection_valid = false;
  viewing_x_render_projection_valid = false;
}

void WDB_Camera::set_viewing_frame(const Frame& f) {
  Matrix4 placement;
  // A frame without an inverse leaves the camera as it was.
  if (!invert(toMatrix4(f), placement)) return;
  store_transform(placement);
  update_after_transform_change();
}

void WDB_Camera::aim_at(const Bbox& box, bool keep_twist) {
  // The roll must be read now, since set_viewing_frame replaces viewing.
  float twist = keep_twist ? compute_twist(viewing) : 0.0f;
  set_viewing_frame(Frame::lookat(box, twist));
}

void WDB_Camera::point_at(const Bbox& box, bool keep_twist) {
  const Homogeneous& origin = get_transform()[3];
  Point eye(origin[0], origin[1], origin[2]);
  float twist = keep_twist ? compute_twist(viewing) : 0.0f;
  set_viewing_frame(Frame::lookat(eye, centre_of(box), twist));
}

void WDB_Camera::lookat(const WDB_Node& node, bool keep_twist) { aim_at(world_box_of(node), keep_twist); }
void WDB_Camera::lookat(const WDB_Database& world, bool keep_twist) {
  aim_at(world.get_bbox(), keep_twist);
}
void WDB_Camera::pointat(const WDB_Node& node, bool keep_twist) {
  point_at(world_box_of(node), keep_twist);
}
void WDB_Camera::pointat(const WDB_Database& world, bool keep_twist) {
  point_at(world.get_bbox(), keep_twist);
}

WDB_Node* WDB_Camera::pick_at_x_y(float x, float y, float aspect, float tolerance, bool stereo) {
  WDB_Database* world = get_world();
  if (world == nullptr) return nullptr;
  Matrix4 p = stereo ? Matrix4::stereo_perspective(get_render_projection(), aspect, ipd / 2)
                     : get_render_projection(aspect);
  Matrix4 inverse_viewing;
  if (!invert(viewing, inverse_viewing)) return nullptr;
  Matrix4 q = inverse_viewing * p;
  Matrix4 inverse_q, inverse_p;
  if (!invert(q, inverse_q) || !invert(p, inverse_p)) return nullptr;
  Homogeneous a = divided(Vector4(x, y, -1, 1) * inverse_q);
  Homogeneous b = divided(Vector4(x, y, 1, 1) * inverse_q);
  // Turns the tolerance into eye-space widths at the near and far depths, since one distance on
  // the view spans more farther away. Where the projection's [0][0] is 1 and the planes are at 19
  // and 105, 0.01 becomes 0.19 and 1.05.
  Homogeneous tn = divided(Vector4(tolerance, 0, -1, 1) * inverse_p);
  Homogeneous tf = divided(Vector4(tolerance, 0, 1, 1) * inverse_p);
  Point from = toPoint(a), to = toPoint(b);
  float tol0 = std::fabs(tn[0]), z0 = tn[2], tol1 = std::fabs(tf[0]), z1 = tf[2];
  WDB_Node* node = world->closest_object_on_line(from, to, tol0, z0, tol1, z1);
  if (node != nullptr) {
    // The search returns only the node, so its fraction is computed again with the same arguments.
    float s = node->line_intersection(from, to, tol0, z0, tol1, z1);
    last_picked_point = Point((1 - s) * from[0] + s * to[0], (1 - s) * from[1] + s * to[1],
                              (1 - s) * from[2] + s * to[2]);
  } else {
    last_picked_point = Point(0, 0, 0);
  }
  return node;
}

void WDB_Camera::update_after_transform_change() {
  invalidate_render_projection();
  Matrix4 v;
  // A placement without an inverse keeps the previous viewing transform. The base class's part
  // runs last, when viewing is already up to date.
  if (invert(get_transform(), v)) viewing = v;
  WDB_Node::update_after_transform_change();
}

void WDB_Camera::update_after_projection_change() {
  invalidate_render_projection();
  touch();
}

// The cached matrices hold no ipd; the stereo getters apply it on each call, so nothing goes
// stale.
void WDB_Camera::update_after_ipd_change() { touch(); }

void WDB_Camera::update_after_world_change() {
  WDB_Node::update_after_world_change();
  // The fitted planes came from the former world's box.
  invalidate_render_projection();
}

std::ostream& WDB_Camera::print_contents(std::ostream& os) const {
  WDB_Node::print_contents(os);
  if (projection.is_std_perspective()) {
    float fov = static_cast<float>(Matrix4::fov_from_std_perspective(projection) /
                                   3.141592653589793 * 180.0);
    os << "  Fov : " << fov << "\n";
    // These are the planes of the projection as it was set, not the fitted ones.
    os << "  Near: " << Matrix4::near_from_std_perspective(projection) << "\n";
    os << "  Far : " << Matrix4::far_from_std_perspective(projection) << "\n";
    return os << "  IPD : " << ipd << "\n";
  }
  return os << "  Projection: " << projection << "\n";
}
