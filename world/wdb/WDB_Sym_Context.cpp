/*
 * Collects the named objects of one load and turns them into a database. The put methods enter an
 * object under its name unless the name is taken; put_node also places the node by the transform
 * and unit factor in force at that moment, so these must be set before the node arrives.
 * build_database then works through the node list in reading order, and wipe_out readies the
 * context for another load.
 */
#include "WDB_Sym_Context.h"

#include <cstring>

#include "Bbox.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "Std_Messager.h"
#include "Std_URL.h"
#include "WDB_Database.h"
#include "WDB_Geometry.h"
#include "WDB_Material.h"
#include "WDB_Node.h"
#include "WDB_Texture.h"

namespace {

void info(const char* text) { std_assert(STD_INFO, text, "wdb_load", __LINE__); }

}  // namespace

// The remainder is below 2^23, so the shift by 8 stays within 31 bits and nothing overflows. "ab"
// gives 97, then 97 * 256 + 98 = 24930; the final mask keeps 27 bits. The name must not be null.
unsigned int strhash(const char* const& name) {
  unsigned int h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    h = ((h % 8388593u) << 8) | *p;
  return h & 0x7FFFFFFu;
}

bool streq(const char* const& a, const char* const& b) { return strcmp(a, b) == 0; }

WDB_Sym_Context::WDB_Sym_Context()
    : database(nullptr),
      default_url(nullptr),
      current_transform(HFrame::identity()),
      unit_factor(1.0f),
      materials(strhash, streq),
      textures(strhash, streq),
      geometries(strhash, streq),
      nodes(strhash, streq) {}

void WDB_Sym_Context::put_database(WDB_Database* db) {
  if (database != nullptr) {
    info("Duplicate database: ignoring new one");
    return;
  }
  database = db;
}

// The entry is filed under the name the object has now; a later set_name does not move it. Only an
// accepted object counts towards the progress line.
void WDB_Sym_Context::put_material(WDB_Material* m) {
  if (materials.has(m->get_name())) {
    info(str_format("Ignoring duplicate material: %s", m->get_name()));
    return;
  }
  materials.put(m, m->get_name());
  give_load_info();
}

void WDB_Sym_Context::put_texture(WDB_Texture* t) {
  if (textures.has(t->get_name())) {
    info(str_format("Ignoring duplicate texture: %s", t->get_name()));
    return;
  }
  textures.put(t, t->get_name());
  give_load_info();
}

void WDB_Sym_Context::put_geometry(WDB_Geometry* g) {
  if (geometries.has(g->get_name())) {
    info(str_format("Ignoring duplicate geometry: %s", g->get_name()));
    return;
  }
  geometries.put(g, g->get_name());
  give_load_info();
}

// A duplicate returns before anything is changed, so a dropped node keeps its own transform and
// URL.
void WDB_Sym_Context::put_node(WDB_Node* n) {
  if (nodes.has(n->get_name())) {
    info(str_format("Ignoring duplicate node: %s", n->get_name()));
    return;
  }
  if (n->get_url() == nullptr && default_url != nullptr) n->set_url(default_url);
  HFrame placed = n->get_transform();
  // Row 3 holds the translation. It is scaled before the current transform is applied, whose own
  // translation is therefore not scaled: with factor 0.01, a node at x = 100 moves to 1, and a
  // current shift of 5 puts it at 6.
  for (int i = 0; i < 3; ++i) placed[3][i] *= unit_factor;
  n->set_transform(HFrame(static_cast<const Matrix4&>(placed) * current_transform));
  node_list.insert_last(n);
  nodes.put(n, n->get_name());
  give_load_info();
}

WDB_Material* WDB_Sym_Context::get_material(const char* name) {
  return materials.has(name) ? materials[name] : nullptr;
}

WDB_Texture* WDB_Sym_Context::get_texture(const char* name) {
  return textures.has(name) ? textures[name] : nullptr;
}

WDB_Geometry* WDB_Sym_Context::get_geometry(const char* name) {
  return geometries.has(name) ? geometries[name] : nullptr;
}

bool WDB_Sym_Context::may_import(const char* url_text) const {
  if (files_being_read.count() >= MAX_IMPORT_DEPTH) return false;
  for (int i = 0; i < files_being_read.count(); ++i)
    if (strcmp(files_being_read[i], url_text) == 0) return false;
  return true;
}

void WDB_Sym_Context::give_load_info() {
  int n = nodes.count(), g = geometries.count(), m = materials.count(), t = textures.count();
  if ((n + g + m + t) % 30 == 0)
    info(str_format("%d nodes, %d geometries, %d materials, %d textures loaded so far...", n, g, m, t));
  else
    std_refresh_current_messager();
}

WDB_Database* WDB_Sym_Context::build_database() {
  WDB_Database* db = database;
  if (db == nullptr) {
    // The box starts inside out, so the first corner merged sets both ends. Nodes without levels
    // have no extent to add and are passed over.
    Bbox extent(Point(1e30f, 1e30f, 1e30f), Point(-1e30f, -1e30f, -1e30f));
    bool any = false;
    for (int i = 0; i < node_list.count(); ++i) {
      const WDB_Node* n = node_list[i];
      if (n == nullptr || n->lod_count() == 0) continue;
      Homogeneous corners[8];
      n->get_bbox().transform_to(static_cast<const Matrix4&>(n->get_transform()), corners);
      for (Homogeneous& c : corners) {
        c.normalize();
        extent.merge(toPoint(c));
      }
      any = true;
    }
    if (!any) {
      db = new WDB_Database();
    } else {
      Vector size = extent[1] - extent[0];
      Point centre(0.5f * extent[0][0] + 0.5f * extent[1][0], 0.5f * extent[0][1] + 0.5f * extent[1][1],
                   0.5f * extent[0][2] + 0.5f * extent[1][2]);
      // 0.51 of the size on either side of the centre: an extent from 0 to 10 becomes -0.1 to
      // 10.1.
      db = new WDB_Database(Bbox(centre - 0.51f * size, centre + 0.51f * size));
    }
  }
  db->begin_editing();
  for (int i = 0; i < node_list.count(); ++i) {
    WDB_Node* n = node_list[i];
    if (n == nullptr) {
      info("NULL Node - should not happen");
    } else if (n->get_world() == nullptr) {
      db->put(n);
    } else if (n->get_world() == db) {
      info(str_format("Duplicate node %s in list - should not happen", n->get_name()));
    } else {
      info(str_format("Node %s in another database - should not happen", n->get_name()));
      WDB_Database* other = n->get_world();
      // The other database is bracketed only when it is not being edited already, so an editing
      // pass opened elsewhere is not closed here.
      bool bracket = !other->is_editing();
      if (bracket) other->begin_editing();
      other->remove(n);
      if (bracket) other->end_editing();
      db->put(n);
    }
  }
  db->end_editing();
  info(str_format("Loaded scene with %d nodes, %d materials, %d textures", nodes.count(), materials.count(),
                  textures.count()));
  return db;
}

// Only the context's own tables and settings are reset; the objects and the database already built
// are not deleted.
void WDB_Sym_Context::wipe_out() {
  database = nullptr;
  default_url = nullptr;
  current_transform = HFrame::identity();
  unit_factor = 1.0f;
  materials.wipe_out();
  textures.wipe_out();
  geometries.wipe_out();
  nodes.wipe_out();
  node_list.wipe_out();
  files_being_read.wipe_out();
}
