// The symbol side of one load of world text: the database being built, the
// objects read so far by name (materials, textures, geometries, and nodes
// with cameras and lights), the nodes in reading order, and the placement
// that Import blocks change (transform, unit factor, default URL). The first
// object of a name counts; later ones are reported and dropped.
#pragma once

#include "Gap_List.h"
#include "Hash_Table.h"
#include "Homogeneous.h"

class Std_URL;
class WDB_Database;
class WDB_Geometry;
class WDB_Material;
class WDB_Node;
class WDB_Texture;

// The name hash of the reader's tables and its exact comparison.
unsigned int strhash(const char* const& name);
bool streq(const char* const& a, const char* const& b);

class WDB_Sym_Context {
 public:
  // How deeply Import blocks may nest.
  static const int MAX_IMPORT_DEPTH = 16;

  WDB_Sym_Context();

  void put_database(WDB_Database* db);
  void put_material(WDB_Material* m);
  void put_texture(WDB_Texture* t);
  void put_geometry(WDB_Geometry* g);
  // Gives the node the default URL when it has none, scales its translation
  // by the unit factor and places it by the current transform.
  void put_node(WDB_Node* n);

  WDB_Material* get_material(const char* name);
  WDB_Texture* get_texture(const char* name);
  WDB_Geometry* get_geometry(const char* name);

  float get_unit_factor() const { return unit_factor; }
  void set_unit_factor(float f) { unit_factor = f; }
  const HFrame& get_current_transform() const { return current_transform; }
  void set_current_transform(const HFrame& f) { current_transform = f; }
  Std_URL* get_current_default_url() const { return default_url; }
  void set_current_default_url(Std_URL* u) { default_url = u; }

  // The files being read, outermost first, by their URL texts: an Import
  // of one of them, or beyond the depth limit, is refused.
  bool may_import(const char* url_text) const;
  void enter_file(const char* url_text) { files_being_read.insert_last(url_text); }
  void leave_file() { files_being_read.remove_last(); }

  // A progress line after every 30th object entered.
  void give_load_info();
  // The database with every node put into it; without a World block its
  // box is the nodes' extent enlarged by 2 %.
  WDB_Database* build_database();
  void wipe_out();

 private:
  WDB_Database* database;
  Std_URL* default_url;
  HFrame current_transform;
  float unit_factor;
  Hash_Table<const char*, WDB_Material*> materials;
  Hash_Table<const char*, WDB_Texture*> textures;
  Hash_Table<const char*, WDB_Geometry*> geometries;
  Hash_Table<const char*, WDB_Node*> nodes;
  Gap_List<WDB_Node*> node_list;
  Gap_List<const char*> files_being_read;
};
