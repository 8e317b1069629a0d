// World objects, materials, textures, nodes, cameras, lights and the
// database that holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "PX_Map.h"
#include "WDB_Camera.h"
#include "WDB_Database.h"
#include "WDB_Light.h"
#include "WDB_Line_List.h"
#include "WDB_Material.h"
#include "WDB_Texture.h"
#include "WDB_Tri_List.h"

namespace {

// A list of one triangle spanning the box from lo to hi.
WDB_Tri_List* spanning(const Point& lo, const Point& hi) {
  // The third corner takes each coordinate from lo or hi, so it adds nothing to the box. With lo
  // (0,0,0) and hi (1,1,0) it is (0,1,0).
  WDB_Tri_List* list = new WDB_Tri_List(1);
  list->put(WDB_Triangle(lo, hi, Point(lo[0], hi[1], lo[2])), 0);
  list->end_editing();
  return list;
}

// The offset goes into row 3 because points are row vectors multiplied from the left, as in the
// point * frame product of the aiming test.
HFrame at(float x, float y, float z) {
  HFrame f = HFrame::identity();
  f[3][0] = x;
  f[3][1] = y;
  f[3][2] = z;
  return f;
}

const float QUARTER_PI = static_cast<float>(M_PI / 4);

// Streams the pointer itself, not the object, so it also takes null, for which the expected text
// is "Void".
std::string printed(const WDB_Obj* o) {
  std::ostringstream s;
  s << o;
  return s.str();
}

TEST(WorldObject, NameStampAndPrint) {
  WDB_Material* m = new WDB_Material();
  EXPECT_STREQ(m->get_name(), "WDB_Obj");
  EXPECT_EQ(m->get_stamp(), 6) << "each of the six values goes through its setter";
  WDB_Obj* o = new WDB_Obj();
  // A bare object starts at stamp 0 and each set_name adds one, so two renames give 2. The
  // material above starts higher because building it already runs its setters.
  EXPECT_EQ(o->get_stamp(), 0);
  o->set_name("a");
  o->set_name("b");
  EXPECT_EQ(o->get_stamp(), 2);
  EXPECT_EQ(printed(o), "WDB_Obj b{\n}\n");
  EXPECT_EQ(printed(nullptr), "Void");
  WDB_Database* world = new WDB_Database();
  world->set_name("world");
  // Twenty characters cover exactly the header line: 12 for the class name, 1 space, 5 for
  // "world", the brace and the newline. The sections that follow are checked in a later test.
  EXPECT_EQ(printed(world).substr(0, 20), "WDB_Database world{\n");
}

TEST(Material, ValuesPurityAndPrint) {
  WDB_Material* m = new WDB_Material(Color(0.1f, 0.1f, 0.1f), Color(0.2f, 0.2f, 0.2f),
                                     Color(0, 0, 0), Color(0, 0, 0), 10, 0.5f);
  EXPECT_EQ(m->get_shininess(), 10);
  EXPECT_EQ(m->get_alpha(), 0.5f);
  EXPECT_FALSE(m->is_pure_ambient());
  int stamp = m->get_stamp();
  m->set_ambient(m->get_ambient());
  EXPECT_EQ(m->get_stamp(), stamp + 1) << "setting the same colour still counts";

  // A diffuse red of -0.0f must count as black. Negative zero equals zero when compared as a float
  // but differs in its bits, so a bytewise comparison would fail here.
  WDB_Material* black = new WDB_Material(Color(0, 0, 0), Color(-0.0f, 0, 0), Color(0, 0, 0),
                                         Color(0, 0, 0), 0, 1);
  EXPECT_TRUE(black->is_pure_ambient() && black->is_pure_diffuse() && black->is_pure_emission() &&
              black->is_pure_specular());

  WDB_Material* plain = new WDB_Material();
  plain->set_name("plain");
  // The whole text is pinned, including the empty line after each colour and its absence after the
  // shininess and alpha lines.
  EXPECT_EQ(printed(plain),
            "WDB_Material plain{\n"
            "  Ambient  : Color(0,0,0)\n\n"
            "  Diffuse  : Color(0.8,0.8,0.8)\n\n"
            "  Emission : Color(0,0,0)\n\n"
            "  Specular : Color(0,0,0)\n\n"
            "  Shininess: 0\n"
            "  Alpha    : 1\n"
            "}\n");
}

TEST(Texture, AlignsItsImage) {
  // The width of 100 is not a power of two and becomes 128. The height of 64 already is one and
  // stays, and so do the 3 channels.
  WDB_Texture* t = new WDB_Texture(new PX_Map(100, 64, 3));
  EXPECT_EQ(t->get_image()->get_width(), 128);
  EXPECT_EQ(t->get_image()->get_height(), 64);
  std::ostringstream s;
  t->print_contents(s);
  EXPECT_EQ(s.str(), "image (128 x 64 x 3)\n");
}

TEST(Node, BoxFollowsTheLevels) {
  // The node stands at x = 5 but its box is still at zero: a node's own box is in local
  // coordinates and leaves its transform out.
  WDB_Node* plain = new WDB_Node("plain", at(5, 0, 0), nullptr, nullptr, nullptr);
  EXPECT_EQ(plain->get_bbox()[0], Point(0, 0, 0));
  EXPECT_EQ(plain->get_bbox()[1], Point(0, 0, 0));
  EXPECT_EQ(plain->get_geometry(), nullptr);

  WDB_Tri_List* small = spanning(Point(0, 0, 0), Point(1, 1, 0));
  WDB_Tri_List* big = spanning(Point(-2, 0, 0), Point(0, 3, 0));
  WDB_Node* n = new WDB_Node("n", HFrame::identity(), small, nullptr, nullptr);
  // Inserting at lod_count() appends. The node's box is then the union of both levels: the low
  // corner takes x = -2 from big, the high corner x = 1 from small and y = 3 from big.
  n->insert_lod(big, n->lod_count());
  EXPECT_EQ(n->lod_item(1), big);
  EXPECT_EQ(n->get_bbox()[0], Point(-2, 0, 0));
  EXPECT_EQ(n->get_bbox()[1], Point(1, 3, 0));
  // Inserting at 0 shifts the other levels up, giving big, small, big. One list may thus fill two
  // levels, and get_geometry() returns level 0.
  n->insert_lod(big, 0);
  EXPECT_EQ(n->get_geometry(), big);
  EXPECT_EQ(n->lod_item(1), small);

  // A level changed after insertion counts only after the next update.
  WDB_Tri_List* moving = spanning(Point(0, 0, 0), Point(1, 1, 0));
  WDB_Node* m = new WDB_Node("m", HFrame::identity(), moving, nullptr, nullptr);
  // The list is edited behind the node's back. The node keeps the box it worked out at insertion,
  // so its high corner stays at (1,1,0) until it is told of the change.
  moving->put(WDB_Triangle(Point(0, 0, 0), Point(9, 9, 0), Point(0, 9, 0)), 0);
  moving->end_editing();
  EXPECT_EQ(m->get_bbox()[1], Point(1, 1, 0));
  m->update_after_geometry_change();
  EXPECT_EQ(m->get_bbox()[1], Point(9, 9, 0));
  m->remove_lod(0);
  EXPECT_EQ(m->get_bbox()[1], Point(0, 0, 0)) << "no level: the zero box";
  // The segment runs straight through the origin, where the zero box lies, with a tolerance of 1.
  // It must still miss, since there is no geometry to hit.
  EXPECT_EQ(m->line_intersection(Point(0, 0, 1), Point(0, 0, -1), 1, -1, 1, -2), WDB_NO_HIT);
}

TEST(Database, FilesShapesNodesCamerasAndLights) {
  WDB_Database* world = new WDB_Database();
  EXPECT_STREQ(world->get_name(), "Anonymous world");
  // A world without shapes reports this fixed large box instead of an empty one. Putting in the
  // first shape replaces it, as the checks further down show.
  EXPECT_EQ(world->get_bbox()[0], Point(-10000, -10000, -10000));
  EXPECT_EQ(world->get_bbox()[1], Point(10000, 10000, 10000));

  WDB_Camera* camera = new WDB_Camera("cam", HFrame::identity(), Matrix4::identity(), nullptr, nullptr);
  // A camera is counted twice, among the cameras and among the plain nodes, and so is a light. A
  // node with geometry counts as a shape only, which is why node_count() is 2 after the shape goes
  // in.
  world->put(camera);
  EXPECT_EQ(world->node_count(), 1);
  EXPECT_EQ(world->camera_count(), 1);
  EXPECT_EQ(world->shape_count(), 0);
  WDB_Light* light = new WDB_Light("lamp", HFrame::identity(), 0, nullptr, nullptr);
  world->put(light);
  EXPECT_EQ(world->light_count(), 1);

  WDB_Node* shape = new WDB_Node("shape", at(10, 0, 0), spanning(Point(0, 0, 0), Point(1, 1, 1)),
                                 nullptr, nullptr);
  world->put(shape);
  // A second put of the same node must not add a second entry.
  world->put(shape);
  EXPECT_EQ(world->shape_count(), 1);
  EXPECT_EQ(world->node_count(), 2);
  EXPECT_EQ(shape->get_world(), world);
  EXPECT_EQ(world->get_bbox()[0], Point(10, 0, 0)) << "the box of the shapes, moved by the node";
  EXPECT_EQ(world->get_bbox()[1], Point(11, 1, 1));

  shape->set_transform(at(20, 0, 0));
  EXPECT_EQ(world->get_bbox()[0], Point(20, 0, 0));
  // Without levels the node is no longer a shape, so the world moves it over to its plain nodes.
  // These now number three: camera, light and this one.
  shape->wipe_out_lods();
  EXPECT_EQ(world->shape_count(), 0);
  EXPECT_EQ(world->node_count(), 3);

  // Moving to another database.
  WDB_Database* other = new WDB_Database();
  // Putting a node into another world also takes it out of the one that held it, so a node belongs
  // to one world at a time.
  other->put(shape);
  EXPECT_FALSE(world->has(shape));
  EXPECT_TRUE(other->has(shape));
  EXPECT_EQ(shape->get_world(), other);
  int stamp = shape->get_stamp();
  shape->set_world(other);
  EXPECT_EQ(shape->get_stamp(), stamp) << "the same world changes nothing";
  world->remove(shape);
  EXPECT_EQ(shape->get_world(), other) << "removing a node not held does nothing";
  other->remove(shape);
  EXPECT_EQ(shape->get_world(), nullptr);
  EXPECT_EQ(other->node_count(), 0);

  // Cameras and lights sit in two lists each, so the sum shows that wiping clears all four lists
  // together.
  world->wipe_out();
  EXPECT_EQ(world->node_count() + world->shape_count() + world->camera_count() + world->light_count(), 0);
}

// The context must be the address of a live std::string, passed through the walk as an opaque
// pointer and cast back here. Returning true ends the walk, so the string records which nodes were
// visited, and in what order.
bool note_name(SUniv* context, const WDB_Node* node, const Bbox&) {
  *reinterpret_cast<std::string*>(context) += node->get_name();
  return node->get_name()[0] == 's';  // stops at the first name beginning with s
}

TEST(Database, WalksStopWhenAskedAndPrintInSections) {
  WDB_Database* world = new WDB_Database();
  std::ostringstream empty;
  world->print(empty);
  const std::string rule = "//--------------------------------------------\n";
  // Each section title stands between two rules, so two rules meet wherever one section ends and
  // the next begins. Empty sections are printed too.
  EXPECT_EQ(empty.str(), "WDB_Database Anonymous world{\n" + rule + "//CAMERAS\n" + rule + rule +
                             "//LIGHTS\n" + rule + rule + "//SHAPES\n" + rule + rule + "//NODES\n" +
                             rule + "}\n");
  EXPECT_EQ(world->closest_object_on_line(Point(0, 0, 1), Point(0, 0, -1), 1, -1, 1, -2), nullptr);

  world->put(new WDB_Node("a", HFrame::identity(), nullptr, nullptr, nullptr));
  world->put(new WDB_Node("s1", HFrame::identity(), spanning(Point(0, 0, 0), Point(1, 1, 1)), nullptr, nullptr));
  world->put(new WDB_Node("s2", at(5, 5, 5), spanning(Point(0, 0, 0), Point(1, 1, 1)), nullptr, nullptr));
  std::string seen;
  // The result is true because the callback stopped the walk. The plain node "a" comes first, then
  // the shape "s1", and "s2" is not reached.
  EXPECT_TRUE(world->apply(reinterpret_cast<SUniv*>(&seen), note_name));
  EXPECT_EQ(seen, "as1");
  seen.clear();
  // Only "a" is a plain node and it does not ask to stop, so the walk runs to its end and returns
  // false.
  EXPECT_FALSE(world->apply_to_nodes(reinterpret_cast<SUniv*>(&seen), note_name));
  EXPECT_EQ(seen, "a");
  seen.clear();
  // The shape s2 fills the box from 5 to 6 on each axis, inside the query box. The box of s1 ends
  // at 1, so it is skipped before the callback is run.
  world->apply_to_shapes(reinterpret_cast<SUniv*>(&seen), Bbox(Point(4, 4, 4), Point(9, 9, 9)), note_name);
  EXPECT_EQ(seen, "s2");
  seen.clear();
  // The segment runs down z at x = y = 5.5, through the box of s2 and clear of that of s1.
  world->apply_to_shapes(reinterpret_cast<SUniv*>(&seen), Point(5.5f, 5.5f, 10), Point(5.5f, 5.5f, 0),
                         note_name);
  EXPECT_EQ(seen, "s2");
  std::ostringstream full;
  world->print(full);
  EXPECT_NE(full.str().find("}\nGlobal bbox of previous node "), std::string::npos);
}

float near_of(const Matrix4& m) { return Matrix4::near_from_std_perspective(m); }
float far_of(const Matrix4& m) { return Matrix4::far_from_std_perspective(m); }

TEST(Database, DefaultCameraFitsTheWorld) {
  // Both rows fit a far plane at five times the world's diagonal but not under 10, with the near
  // plane at a ten-thousandth of it. A diagonal of 1 gives 10 and 0.001, and 1000 gives 5000 and
  // 0.5.
  struct Case {
    float diagonal, far, near;
  } cases[] = {{1, 10, 0.001f}, {1000, 5000, 0.5f}};
  for (const Case& c : cases) {
    WDB_Database* world = new WDB_Database();
    // The triangle is flat, its third corner falling on the first, so the diagonal of the world's
    // box is exactly the length of the line.
    world->put(new WDB_Node("line", HFrame::identity(),
                            spanning(Point(0, 0, 0), Point(c.diagonal, 0, 0)), nullptr, nullptr));
    WDB_Camera* camera = world->default_camera();
    EXPECT_STREQ(camera->get_name(), "default_camera");
    EXPECT_NEAR(far_of(camera->get_projection()), c.far, c.far * 1e-3);
    EXPECT_NEAR(near_of(camera->get_projection()), c.near, c.near * 1e-3);
    // The angle is 35 degrees in radians.
    EXPECT_NEAR(Matrix4::fov_from_std_perspective(camera->get_projection()), 0.6108652f, 1e-5);
    // A second call must return the camera that the first one put into the world, leave the count
    // at 1 and not leave the world open for editing.
    EXPECT_EQ(world->default_camera(), camera);
    EXPECT_EQ(world->camera_count(), 1);
    EXPECT_FALSE(world->is_editing());
  }

  // With a camera present, a new default camera copies it.
  WDB_Database* world = new WDB_Database();
  // The values differ from the fitted ones, so finding them in the new camera proves a copy. This
  // world has no shapes from which they could have been worked out.
  WDB_Camera* first = new WDB_Camera("first", at(1, 2, 3), Matrix4::perspective(1, 3, 300), nullptr, nullptr);
  first->set_ipd(0.5f);
  world->put(first);
  WDB_Camera* made = world->default_camera();
  EXPECT_NE(made, first);
  EXPECT_EQ(made->get_ipd(), 0.5f);
  EXPECT_EQ(made->get_transform()[3][2], 3);
  EXPECT_NEAR(near_of(made->get_projection()), 3, 1e-3);
}

TEST(Camera, RenderProjectionFitsTheWorldBox) {
  WDB_Database* world = new WDB_Database();
  // Seen from the origin along -z, the slab lies between depths 10 and 50. The render planes leave
  // a margin of 5 percent: 10 * 0.95 = 9.5 and 50 * 1.05 = 52.5. The camera's own planes, 2 and
  // 20000, are set aside, while the angle is kept.
  world->put(new WDB_Node("slab", HFrame::identity(), spanning(Point(-1, -1, -50), Point(1, 1, -10)),
                          nullptr, nullptr));
  WDB_Camera* camera = new WDB_Camera("cam", HFrame::identity(),
                                      Matrix4::perspective(QUARTER_PI, 2, 20000), nullptr, nullptr);
  EXPECT_NEAR(near_of(camera->get_render_projection()), 2, 1e-4) << "outside a world: unchanged";
  world->put(camera);
  const Matrix4& render = camera->get_render_projection();
  EXPECT_NEAR(near_of(render), 9.5f, 1e-3);
  EXPECT_NEAR(far_of(render), 52.5f, 1e-2);
  EXPECT_NEAR(Matrix4::fov_from_std_perspective(render), QUARTER_PI, 1e-5);

  // The whole world behind the eye, which looks down -z from z = -60.
  camera->set_transform(at(0, 0, -60));
  const Matrix4& behind = camera->get_render_projection();
  // The slab now has no depth in front of the eye. The planes fall back to tiny positive depths of
  // 0.0001 and 0.0002, which with the same margins give 0.000095 and 0.00021, so near stays above
  // zero and below far.
  EXPECT_NEAR(near_of(behind), 0.000095f, 1e-7);
  EXPECT_NEAR(far_of(behind), 0.00021f, 1e-6);

  // The ipd raises the stamp and keeps the caches.
  const Matrix4* cached = &camera->get_render_projection();
  int stamp = camera->get_stamp();
  camera->set_ipd(0.1f);
  EXPECT_EQ(camera->get_stamp(), stamp + 1);
  EXPECT_EQ(&camera->get_render_projection(), cached);
  EXPECT_FALSE(camera->is_visible(camera));
  EXPECT_EQ(camera->coverage(nullptr), 0);
}

// A wire at eye depth -50.5 under a default camera at the origin; a second
// wire only widens the box so that the queries pass the box pre-test.
TEST(Node, PickToleranceGrowsWithDepth) {
  WDB_Database* world = new WDB_Database();
  world->put(new WDB_Camera("default_camera", HFrame::identity(),
                            Matrix4::perspective(QUARTER_PI, 1, 100), nullptr, nullptr));
  WDB_Line_List* wire = new WDB_Line_List(2);
  wire->put(WDB_Line(Point(-1, 0, 0), Point(1, 0, 0)), 0);
  // This wire runs at x = -1, a full unit from the picking segments at x = 0. That is beyond the
  // tolerance of 0.505, so it cannot be what they hit.
  wire->put(WDB_Line(Point(-1, -2, -2), Point(-1, 2, 2)), 1);
  wire->end_editing();
  WDB_Node* node = new WDB_Node("wire", at(0, 0, -50.5f), wire, nullptr, nullptr);
  world->put(node);
  // Tolerance 0.01 at depth -1 growing to 1 at depth -100: 0.505 here.
  EXPECT_FLOAT_EQ(node->line_intersection(Point(0, -1, -50), Point(0, 1, -50), 0.01f, -1, 1, -100), 0.5f);
  // The first segment passes 0.5 in front of the wire, just inside 0.505, and hits. Moved to z =
  // -49.99 the gap is 0.51, and it misses.
  EXPECT_EQ(node->line_intersection(Point(0, -1, -49.99f), Point(0, 1, -49.99f), 0.01f, -1, 1, -100),
            WDB_NO_HIT);
  EXPECT_EQ(world->closest_object_on_line(Point(0, -1, -50), Point(0, 1, -50), 0.01f, -1, 1, -100), node);
}

TEST(Camera, PicksTheNodeUnderThePoint) {
  WDB_Database* world = new WDB_Database();
  WDB_Tri_List* square = new WDB_Tri_List(2);
  square->put(WDB_Triangle(Point(-1, -1, 0), Point(1, -1, 0), Point(1, 1, 0)), 0);
  square->put(WDB_Triangle(Point(-1, -1, 0), Point(1, 1, 0), Point(-1, 1, 0)), 1);
  square->end_editing();
  WDB_Node* wall = new WDB_Node("wall", at(0, 0, -10), square, nullptr, nullptr);
  world->put(wall);
  WDB_Camera* camera = new WDB_Camera("default_camera", HFrame::identity(),
                                      Matrix4::perspective(QUARTER_PI, 1, 100), nullptr, nullptr);
  WDB_Camera* loose = new WDB_Camera("loose", HFrame::identity(), Matrix4::perspective(QUARTER_PI, 1, 100),
                                     nullptr, nullptr);
  // A camera that is in no world has nothing to pick from and returns null.
  EXPECT_EQ(loose->pick_at_x_y(0, 0, 1, 0.01f, false), nullptr);
  world->put(camera);
  EXPECT_TRUE(camera->is_visible(wall));
  EXPECT_EQ(camera->pick_at_x_y(0, 0, 1, 0.01f, false), wall);
  // The picked point is in world coordinates: the wall's place at z = -10, not a depth or a window
  // position.
  Point hit = camera->get_last_picked_point();
  EXPECT_NEAR(hit[0], 0, 1e-3);
  EXPECT_NEAR(hit[2], -10, 1e-2);
  // At depth 10 the view reaches about 4.1 units from its middle, so 0.99 lands far outside the
  // square, which reaches only 1. A miss also resets the last picked point to the origin.
  EXPECT_EQ(camera->pick_at_x_y(0.99f, 0.99f, 1, 0.01f, false), nullptr);
  EXPECT_EQ(camera->get_last_picked_point(), Point(0, 0, 0));
}

TEST(Camera, AimingKeepsTheRoll) {
  WDB_Database* world = new WDB_Database();
  WDB_Node* box = new WDB_Node("box", at(0, 0, -20), spanning(Point(-1, -1, -1), Point(1, 1, 1)), nullptr, nullptr);
  world->put(box);
  WDB_Camera* camera = new WDB_Camera("cam", HFrame::identity(), Matrix4::perspective(QUARTER_PI, 1, 100),
                                      nullptr, nullptr);
  // This frame maps the world to the eye, with a roll of 0.5 radians. The camera is placed by the
  // opposite mapping, hence the inversion before set_transform.
  HFrame rolled = toMatrix4(Frame::lookat(Point(0, 0, 10), Point(0, 0, 0), 0.5f));
  Matrix4 placement;
  ASSERT_TRUE(invert(rolled, placement));
  camera->set_transform(placement);
  camera->lookat(*box, true);
  const HFrame& v = camera->get_viewing();
  // Row 1 of the viewing matrix is where the world's y axis ends up in eye space, so the angle
  // between its x and y parts is the roll. Passing true keeps it at 0.5, and passing false below
  // levels the camera to 0.
  EXPECT_NEAR(std::atan2(v[1][0], v[1][1]), 0.5f, 1e-4);
  camera->lookat(*box, false);
  EXPECT_NEAR(std::atan2(camera->get_viewing()[1][0], camera->get_viewing()[1][1]), 0, 1e-4);
  camera->pointat(*world, false);
  // The box is the only shape, so its centre is also the centre of the world. Taken into eye space
  // it must lie on the axis, with x and y at 0.
  Point centre = Point(0, 0, -20) * toFrame(camera->get_viewing());
  EXPECT_NEAR(centre[0], 0, 1e-3);
  EXPECT_NEAR(centre[1], 0, 1e-3);
  EXPECT_LT(centre[2], 0) << "the centre lies ahead of the eye";
}

TEST(Light, ColourSwitchAndAngle) {
  WDB_Light* plain = new WDB_Light("plain", HFrame::identity(), 0.25f, nullptr, nullptr);
  EXPECT_TRUE(plain->is_on());
  EXPECT_EQ(plain->get_color(), Color(0, 0, 0));
  EXPECT_EQ(plain->get_angle(), 0.25f);
  int stamp = plain->get_stamp();
  // Switching the light leaves the stamp alone, whereas set_angle raises it even when the angle
  // stays the same.
  plain->set_on(false);
  EXPECT_EQ(plain->get_stamp(), stamp);
  plain->set_angle(0.25f);
  EXPECT_EQ(plain->get_stamp(), stamp + 1);

  WDB_Material* glow = new WDB_Material();
  glow->set_diffuse(Color(0, 0, 1));
  glow->set_emission(Color(1, 0.5f, 0));
  // The light's colour is the material's emission. The blue diffuse colour is there to show that
  // it is not used.
  WDB_Light* lit = new WDB_Light("lit", HFrame::identity(), 0, nullptr, glow);
  EXPECT_EQ(lit->get_color(), Color(1, 0.5f, 0));
  // The light reads the material at each call and keeps no copy of the colour, so a later change
  // shows at once.
  glow->set_emission(Color(0, 1, 0));
  EXPECT_EQ(lit->get_color(), Color(0, 1, 0));
  EXPECT_STREQ(lit->get_name(), "lit");
  EXPECT_STREQ(lit->get_dynamic_class_name(), "WDB_Light");
}

}  // namespace
