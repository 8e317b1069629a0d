/*
 * Walks the database twice, first over its nodes and then over its shapes, and writes each object
 * as a text statement to the shared stream `output`. save_node writes what a node refers to before
 * the node itself, because save_node_common refers to those objects by the names register_saved
 * gave them. Tables, counters and stream live at file level and are cleared by reset, so only one
 * save can run at a time. The counters gathered on the way become the closing summary.
 */
#include "wdb_save.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Hash_Set.h"
#include "Hash_Table.h"
#include "PX_Map.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "Std_Compare.h"
#include "Std_URL.h"
#include "WDB_Camera.h"
#include "WDB_Database.h"
#include "WDB_Light.h"
#include "WDB_Line_List.h"
#include "WDB_Material.h"
#include "WDB_Texture.h"
#include "WDB_Tri_List.h"
#include "tv_outfile.h"
#include "wdb_number.h"

namespace {

// The state of one save; the writer is not reentrant.
FILE* output = nullptr;
// The name each written object carries in the file; an entry here also marks the object as done.
// put takes the value first, then the key.
Hash_Table<WDB_Obj*, const char*> saved_objects;
// Objects of all kinds share this set, so a material and a node with the same name cannot both
// keep it.
Hash_Set<const char*> used_names;
Hash_Set<const char*> used_image_files;  // without their ".rgb"
int rename_counter = 0;
int camera_count = 0, light_count = 0, shape_count = 0, lod0_triangle_count = 0;
int material_count = 0, texture_count = 0;
bool images_failed = false;

const double DEGREES_PER_RADIAN = 180.0 / M_PI;

void reset() {
  output = nullptr;
  saved_objects.wipe_out();
  used_names.wipe_out();
  // The sets must hash and compare characters: equal names can lie at different addresses and
  // still clash in the file.
  used_names.set_hash(charptr_hash);
  used_names.set_compare(charptr_equal);
  used_image_files.wipe_out();
  used_image_files.set_hash(charptr_hash);
  used_image_files.set_compare(charptr_equal);
  rename_counter = 0;
  camera_count = light_count = shape_count = lod0_triangle_count = 0;
  material_count = texture_count = 0;
  images_failed = false;
}

bool is_saved(const WDB_Obj* o) { return saved_objects.has(const_cast<WDB_Obj*>(o)); }

// The object must have been registered already; save_node sees to that by saving a node's texture,
// material and geometries before the node.
const char* chosen_name(const WDB_Obj* o) { return saved_objects[const_cast<WDB_Obj*>(o)]; }

// The first of base_1, base_2, ... (one counter for the whole save) that is
// not in the set.
const char* free_name(const char* base, const Hash_Set<const char*>& used) {
  // The 16 extra bytes hold the underscore, up to ten digits and the final zero.
  size_t size = strlen(base) + 16;
  char* candidate = str_new(static_cast<int>(size));
  do {
    // The counter does not restart for another base: after "a_1", a second "b" becomes "b_2".
    // Image file names draw on it too.
    ++rename_counter;
    snprintf(candidate, size, "%s_%d", base, rename_counter);
  } while (used.has(candidate));
  return candidate;
}

// Gives the object a name unique in this file and records it.
const char* register_saved(const WDB_Obj* o) {
  // An unnamed object takes its class name as the base and always gets a number. Generated names
  // enter the set as well, so an object whose own name is "a_1" is renamed in turn if "a_1" has
  // already been given out.
  const char* name = o->get_name();
  const char* chosen;
  if (name == nullptr || name[0] == '\0') chosen = free_name(o->get_dynamic_class_name(), used_names);
  else if (used_names.has(name)) chosen = free_name(name, used_names);
  else chosen = name;
  saved_objects.put(chosen, const_cast<WDB_Obj*>(o));
  used_names.put(chosen);
  return chosen;
}

// Neighbouring triangles repeat their corners' numbers: the text of each
// float written lately is kept under its bits, in a table of recent ones.
struct Formatted {
  uint32_t bits;
  uint8_t length;  // 0 in an empty slot
  char text[19];
};
Formatted recent_numbers[4096];

// Writes v at `out` and returns the length. The bits are the key rather than the value, so 0.0 and
// -0.0, which compare equal, keep separate texts. `out` needs room for a whole slot text of 19
// bytes even when the number is short, since a hit copies all of it; the caller advances by the
// length and overwrites the rest.
int format_float(char* out, float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  // The top 12 of the product's 32 bits give a slot from 0 to 4095. Numbers that share a slot
  // simply replace each other.
  Formatted& slot = recent_numbers[(bits * 2654435761u) >> 20];
  // The length test matters for 0.0: its bits are all zero and lead to slot 0, where an unused
  // slot would otherwise match.
  if (slot.length != 0 && slot.bits == bits) {
    memcpy(out, slot.text, sizeof slot.text);
    return slot.length;
  }
  int n = wdb_format_fixed(out, v);
  // A text of 19 characters or more does not fit a slot and is formatted anew each time.
  if (n < static_cast<int>(sizeof slot.text)) {
    slot.bits = bits;
    slot.length = static_cast<uint8_t>(n);
    memcpy(slot.text, out, sizeof slot.text);
  }
  return n;
}

// One part of a Triangle statement, its letter and nine numbers, written
// at `at`; returns the end. Room: TRIPLE_GROUP_SIZE.
const size_t TRIPLE_GROUP_SIZE = 8 + 9 * (WDB_FIXED_SIZE + 2);
// Besides the nine numbers a group takes at most 16 bytes: three for the indent and letter, nine
// spaces before the numbers, two more between corners, a backslash and a newline. No terminating
// zero is added.
char* write_triple_group(char* at, char part, const Affine& a, const Affine& b, const Affine& c, bool continued) {
  *at++ = ' ';
  *at++ = ' ';
  *at++ = part;
  const Affine* corners[3] = {&a, &b, &c};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) *at++ = ' ';
    for (int i = 0; i < 3; ++i) {
      *at++ = ' ';
      at += format_float(at, (*corners[k])[i]);
    }
  }
  if (continued) *at++ = '\\';
  *at++ = '\n';
  return at;
}

Affine as_affine(const Color& c) { return Affine(c[0], c[1], c[2]); }

// The image file of a texture: its chosen name with ".rgb", kept inside the
// working directory ("/" and a leading "." become "_") and unique in the save.
const char* image_file_name(const char* texture_name) {
  // Names longer than 479 characters are cut here; if two become equal that way, the set below
  // tells them apart.
  char mapped[480];
  snprintf(mapped, sizeof mapped, "%s", texture_name);
  for (char* p = mapped; *p; ++p)
    if (*p == '/') *p = '_';
  if (mapped[0] == '.') mapped[0] = '_';
  // Mapping can make different texture names equal, hence a set apart from used_names: "a/b" and
  // "a_b" both map to "a_b", and the second gets a numbered name. The set stores pointers, so the
  // name is copied out of the local array.
  const char* base = used_image_files.has(mapped) ? free_name(mapped, used_image_files) : str_new(mapped);
  used_image_files.put(base);
  return str_new(str_format("%s.rgb", base));
}

void save_texture(const WDB_Texture* t) {
  if (is_saved(t)) return;
  const char* name = register_saved(t);
  ++texture_count;
  fprintf(output, "Texture %s {\n", name);
  if (t->get_image() != nullptr) {
    const char* file = image_file_name(name);
    fprintf(output, "  Image \"%s\"\n", file);
    // A failed image does not end the save: the statement keeps its Image line, and the flag makes
    // wdb_save return false at the end.
    if (!t->get_image()->save(file)) {
      std_assert(STD_WARNING, str_format("Unable to save the image of texture %s as %s", name, file),
                 "wdb_save", __LINE__);
      images_failed = true;
    }
  }
  fputs("}\n\n", output);
}

void save_material(const WDB_Material* m) {
  if (is_saved(m)) return;
  const char* name = register_saved(m);
  ++material_count;
  fprintf(output, "Material %s {\n", name);
  const Color* colours[4] = {&m->get_ambient(), &m->get_diffuse(), &m->get_emission(),
                             &m->get_specular()};
  const char* keywords[4] = {"Ambient  ", "Diffuse  ", "Emission ", "Specular "};
  for (int i = 0; i < 4; ++i)
    fprintf(output, "  %s %f %f %f\n", keywords[i], (*colours[i])[0], (*colours[i])[1],
            (*colours[i])[2]);
  fprintf(output, "  Shininess %f\n", m->get_shininess());
  fprintf(output, "  Alpha     %f\n", m->get_alpha());
  fputs("}\n\n", output);
}

void save_trilist(const WDB_Tri_List* list) {
  if (is_saved(list)) return;
  const char* name = register_saved(list);
  fprintf(output, "TriangleList %s {\n", name);
  bool coloured = list->get_with_colors();
  for (int i = 0; i < list->count(); ++i) {
    const WDB_Triangle& t = (*list)[i];
    // One write a triangle.
    char text[16 + 4 * TRIPLE_GROUP_SIZE];
    // The 11 characters are copied without their zero; the groups follow directly and fwrite goes
    // by length.
    memcpy(text, "  Triangle ", 11);
    char* at = write_triple_group(text + 11, 'p', t.p0, t.p1, t.p2, true);
    at = write_triple_group(at, 'n', t.n0, t.n1, t.n2, true);
    if (coloured) at = write_triple_group(at, 'c', as_affine(t.c0), as_affine(t.c1), as_affine(t.c2), true);
    // The last group has no backslash, which ends the statement's line continuation.
    at = write_triple_group(at, 't', t.t0, t.t1, t.t2, false);
    fwrite(text, 1, static_cast<size_t>(at - text), output);
  }
  fputs("}\n\n", output);
}

void save_geometry(const WDB_Geometry* g) {
  if (g == nullptr) return;
  // Triangle lists are the one geometry written out. Others leave a "!!!" line, yet are
  // registered, so that the node's Geometry line can still name them.
  if (const WDB_Tri_List* list = WDB_Tri_List::const_castdown(g)) return save_trilist(list);
  if (is_saved(g)) return;
  const char* name = register_saved(g);
  const char* own = g->get_name();
  fprintf(output, "!!! Unable to save geometry %s of class %s\n\n",
          own != nullptr && own[0] != '\0' ? own : name, g->get_dynamic_class_name());
}

void save_node_common(const WDB_Node* n) {
  // Four rows of three numbers; the fourth column of the frame is not written.
  const HFrame& f = n->get_transform();
  fprintf(output, "  Frame m %f %f %f \\\n", f[0][0], f[0][1], f[0][2]);
  fprintf(output, "          %f %f %f \\\n", f[1][0], f[1][1], f[1][2]);
  fprintf(output, "          %f %f %f \\\n", f[2][0], f[2][1], f[2][2]);
  fprintf(output, "          %f %f %f   \n", f[3][0], f[3][1], f[3][2]);
  if (n->get_material() != nullptr) fprintf(output, "  Material %s\n", chosen_name(n->get_material()));
  if (n->get_texture() != nullptr) fprintf(output, "  Texture %s\n", chosen_name(n->get_texture()));
  if (n->lod_count() > 0) {
    fputs("  Geometry ", output);
    for (int i = 0; i < n->lod_count(); ++i)
      if (n->lod_item(i) != nullptr) fprintf(output, " %s", chosen_name(n->lod_item(i)));
    fputs("\n", output);
    // Counted per node, not per list: a list of 100 triangles used at level 0 by two nodes adds
    // 200.
    if (const WDB_Tri_List* list = WDB_Tri_List::const_castdown(n->lod_item(0)))
      lod0_triangle_count += list->count();
  }
  if (n->get_url() != nullptr) fprintf(output, "  URL \"%s\"\n", n->get_url()->get_url_string());
}

void save_node_body(const WDB_Node* n) {
  const char* name = register_saved(n);
  ++shape_count;
  fprintf(output, "Node %s {\n", name);
  save_node_common(n);
  fputs("}\n\n", output);
}

void save_camera_body(const WDB_Camera* c) {
  const char* name = register_saved(c);
  ++camera_count;
  fprintf(output, "Camera %s {\n", name);
  save_node_common(c);
  const Matrix4& p = c->get_projection();
  // The angle of view is turned from radians into degrees. Any other projection leaves a "#" line
  // in place of the Perspective line.
  if (p.is_std_perspective()) {
    fprintf(output, "  Perspective %f 1.0 %f %f %f\n",
            Matrix4::fov_from_std_perspective(p) * DEGREES_PER_RADIAN,
            Matrix4::near_from_std_perspective(p), Matrix4::far_from_std_perspective(p), c->get_ipd());
  } else {
    fputs("# Not standard perspective - ignored\n", output);
  }
  fputs("}\n\n", output);
}

void save_light_body(const WDB_Light* l) {
  const char* name = register_saved(l);
  ++light_count;
  fprintf(output, "Light %s {\n", name);
  save_node_common(l);
  // Stored in radians, written in degrees: pi/4 becomes 45.
  fprintf(output, "  Angle %f\n", l->get_angle() * DEGREES_PER_RADIAN);
  fputs("}\n\n", output);
}

// The callback of both walks. It returns false on every path, since wdb_save takes a true result
// of a walk for an error.
bool save_node(SUniv*, const WDB_Node* n, const Bbox&) {
  std_assert(STD_INFO, str_format("Saving %s...", n->get_name()), "wdb_save", __LINE__);
  if (n->get_texture() != nullptr) save_texture(n->get_texture());
  if (n->get_material() != nullptr) save_material(n->get_material());
  for (int i = 0; i < n->lod_count(); ++i) save_geometry(n->lod_item(i));
  // A node met again, for instance in the second walk, is skipped here; the objects it refers to
  // make the same check themselves.
  if (is_saved(n)) return false;
  // Cameras and lights are tried first; whatever is neither is written as a plain Node and counted
  // as a shape.
  if (const WDB_Camera* c = WDB_Camera::const_castdown(n)) save_camera_body(c);
  else if (const WDB_Light* l = WDB_Light::const_castdown(n)) save_light_body(l);
  else save_node_body(n);
  return false;
}

}  // namespace

bool wdb_save(WDB_Database& world, const char* path) {
  reset();
  // A large world is written in large writes; the buffer outlives the file.
  std::vector<char> buffer(size_t(1) << 20);
  // The world file is written whole or not at all.
  tvout::OutputFile file;
  std::string reason;
  if (path == nullptr || !file.open(path, &reason)) {
    std_assert(STD_WARNING,
               str_format("Unable to create the world file %s: %s", path ? path : "(none)", reason.c_str()),
               "wdb_save", __LINE__);
    return false;
  }
  output = file.stream();
  // setvbuf has to come before the first output on the stream.
  setvbuf(output, buffer.data(), _IOFBF, buffer.size());
  fprintf(output, "# -- File %s generated by wdb_save\n\n", path);
  bool stopped = world.apply_to_nodes(nullptr, save_node);
  if (!stopped) stopped = world.apply_to_shapes(nullptr, save_node);
  if (stopped) std_assert(STD_WARNING, "Save error", "wdb_save", __LINE__);

  fputs("\n\n", output);
  fputs("# -- \n", output);
  fprintf(output, "# -- Number of cameras        :  %d\n", camera_count);
  fprintf(output, "# -- Number of lights         :  %d\n", light_count);
  fprintf(output, "# -- Number of shapes         :  %d\n", shape_count);
  fprintf(output, "# -- Number of LOD 0 triangles:  %d\n", lod0_triangle_count);
  fprintf(output, "# -- Number of materials      :  %d\n", material_count);
  fprintf(output, "# -- Number of textures       :  %d\n", texture_count);
  fputs("# -- \n", output);
  fputs("# -- End of file\n", output);
  // The stream belongs to `file`, which is about to finish with it, so the shared pointer is
  // dropped first.
  output = nullptr;
  bool written = false;
  // After a stopped walk the world file is given up. Images were saved during the walk and are not
  // undone by this.
  if (stopped) file.abandon();
  else written = file.commit(&reason);
  // A stopped walk has had its warning already, so only a failed commit is reported here.
  if (!written && !stopped)
    std_assert(STD_WARNING, str_format("Unable to write the world file %s: %s", path, reason.c_str()), "wdb_save",
               __LINE__);
  // A failed image gives false even though the world file itself has been committed.
  return written && !images_failed && !stopped;
}
