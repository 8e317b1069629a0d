/*
 * Copies nodes without their geometry and swaps queued nodes in a database. A pass walks the
 * shapes while its visitor only fills two lists; wdb_replace_nodes applies them once the walk is
 * over.
 */
#include "wdb_node_copy.h"

#include <cmath>

#include "Std_Assert.h"
#include "WDB_Camera.h"
#include "WDB_Database.h"
#include "WDB_Light.h"
#include "WDB_Node.h"

WDB_Node* node_copy(const WDB_Node* source) {
  if (source == nullptr) return nullptr;
  // The casts give null for another kind, so at most the matching branch below is taken and a
  // plain node falls through to the last.
  const WDB_Camera* camera = WDB_Camera::const_castdown(source);
  const WDB_Light* light = WDB_Light::const_castdown(source);
  WDB_Node* copy;
  if (camera != nullptr) {
    // The constructor's arguments are placeholders; name, transform and projection are overwritten
    // below.
    copy = new WDB_Camera("Anonymous_camera", HFrame::identity(),
                          Matrix4::perspective(static_cast<float>(M_PI / 4), 2, 20000), nullptr, nullptr);
  } else if (light != nullptr) {
    copy = new WDB_Light("Anonymous_light", HFrame::identity(), 0, nullptr, nullptr);
  } else {
    copy = new WDB_Node("Anonymous_node", HFrame::identity(), nullptr, nullptr, nullptr);
  }
  copy->set_name(source->get_name());
  copy->set_transform(source->get_transform());
  copy->set_material(source->get_material());
  copy->set_texture(source->get_texture());
  copy->set_url(source->get_url());
  if (camera != nullptr) WDB_Camera::castdown(copy)->set_projection(camera->get_projection());
  if (light != nullptr) WDB_Light::castdown(copy)->set_angle(light->get_angle());
  return copy;
}

void wdb_replace_nodes(WDB_Database& db, Gap_List<WDB_Node*>& to_remove, Gap_List<WDB_Node*>& to_insert,
                       const char* removing, const char* inserting) {
  db.begin_editing();
  std_assert(STD_INFO, removing, "wdb_node_copy", __LINE__);
  // Removals all come before insertions, and the lists are emptied only after the bracket has
  // closed.
  for (int i = 0; i < to_remove.count(); ++i) db.remove(to_remove[i]);
  std_assert(STD_INFO, inserting, "wdb_node_copy", __LINE__);
  for (int i = 0; i < to_insert.count(); ++i) db.put(to_insert[i]);
  db.end_editing();
  to_remove.wipe_out();
  to_insert.wipe_out();
}

bool wdb_run_replacing_pass(WDB_Database& db, const WDB_Replacing_Pass& pass) {
  pass.reset();
  bool stopped = db.apply_to_shapes(nullptr, pass.visit);
  if (stopped) std_assert(STD_WARNING, pass.failure, pass.file, pass.line);
  // Runs even when the walk stopped: replacements queued up to then are still made, and only the
  // result tells the caller.
  wdb_replace_nodes(db, pass.to_remove, pass.to_insert, pass.removing, pass.inserting);
  pass.reset();
  return !stopped;
}
