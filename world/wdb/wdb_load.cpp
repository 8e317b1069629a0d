/*
 * Reads world text block by block and gathers what it finds in a symbol context, from which the
 * finished database is built at the end. wdb_load opens the lexer and runs try_get_file, whose
 * loop offers the current line to one reader per kind of block; a reader whose keyword does not
 * match does nothing. Blocks refer to one another by name through the shared WDB_Sym_Context, so
 * materials, textures and geometry must come before the nodes that use them. An import runs the
 * same loop on another lexer with the same symbol context. Errors inside a block are reported and
 * reading goes on.
 */
#include "wdb_load.h"

#include <strings.h>
#include <cstring>
#include <unistd.h>

#include <cmath>

#include <vector>

#include "Gap_List.h"
#include "PX_Map.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "Std_GC.h"
#include "Std_URL.h"
#include "WDB_Camera.h"
#include "WDB_Database.h"
#include "WDB_Lex_Context.h"
#include "WDB_Light.h"
#include "WDB_Line_List.h"
#include "WDB_Material.h"
#include "WDB_Node.h"
#include "WDB_Sym_Context.h"
#include "WDB_Texture.h"
#include "WDB_Tri_List.h"
#include "wdb_vrml_input.h"

namespace {

// The triangles of one list block, gathered in the list's own blocks, which
// the list then takes over: a growing array held twice a long list's room.
class Gathered_Triangles {
 public:
  // Frees only blocks that no list has taken over; after make_list there are none left.
  ~Gathered_Triangles() { clear(); }
  void add(const WDB_Triangle& t) {
    // True at 0 and at every multiple of PER_BLOCK, so the triangle numbered PER_BLOCK opens the
    // second block and goes to its index 0.
    if (total % WDB_Tri_List::PER_BLOCK == 0) blocks.push_back(WDB_Tri_List::new_block());
    blocks.back()[total % WDB_Tri_List::PER_BLOCK] = t;
    ++total;
  }
  int count() const { return total; }
  // The list of the triangles gathered, which leaves this empty.
  WDB_Tri_List* make_list() {
    WDB_Tri_List* list = new WDB_Tri_List(total, blocks.data());
    // Drops the pointers without freeing the blocks, which now belong to the list; calling clear()
    // here would free them under it.
    blocks.clear();
    total = 0;
    return list;
  }
  void clear() {
    for (WDB_Triangle* block : blocks) std_gc_free(block);
    blocks.clear();
    total = 0;
  }

 private:
  // Holds total / PER_BLOCK blocks, rounded up; only the last may be partly filled.
  std::vector<WDB_Triangle*> blocks;
  int total = 0;
};

// The statements of one line list block, gathered before the list is made.
Gap_List<WDB_Line>* gathered_lines = nullptr;

void info(const char* text) { std_assert(STD_INFO, text, "wdb_load", __LINE__); }

// Declared early because import_files calls it while try_get_file reaches import_files through
// try_get_import.
void try_get_file(WDB_Lex_Context& lex, WDB_Sym_Context& sym);

// The closing line of a block; anything else is reported and skipped.
void expect_closing_line(WDB_Lex_Context& lex, const char* unknown_statement) {
  // Called after a block's known fields have been tried, so a line other than the brace is a field
  // that is unknown, repeated or out of order.
  if (lex.is_at_brace()) return;
  lex.show_error(unknown_statement);
  lex.skip_until_brace();
}

// Gives a new object the block's name.
void name_object(WDB_Obj* o, const WDB_Lex_Context& lex) {
  // Uses the lexer's last header, so it must run before another block's header is read.
  o->set_name(lex.get_last_header());
  o->touch();
}

void try_get_load_context(WDB_Lex_Context& lex, WDB_Sym_Context&) {
  if (!lex.try_get_header("loading")) return;
  if (strcasecmp(lex.get_last_header(), "context") != 0) {
    lex.show_error("a loading block must be named context");
    lex.skip_until_brace();
    return;
  }
  // Without a base line the lexer stays where it is, and try_get_file skips to the brace if it is
  // not already there.
  if (!lex.try_get_string("base")) return;
  Std_URL* u = new Std_URL(lex.get_last_string());
  if (!u->is_valid()) {
    lex.show_error("Invalid base url");
    delete u;
  } else {
    // From here the lexer holds u, which is why only the invalid URL is deleted.
    lex.set_base_url(u);
  }
  expect_closing_line(lex, "unknown loading context field");
}

// A URL statement's string resolved against the base, or null (reported)
// when it is not a valid URL.
Std_URL* relative_url_of_string(WDB_Lex_Context& lex) {
  Std_URL* u = new Std_URL(lex.get_last_string());
  if (!u->is_valid()) {
    lex.show_error_near(u->get_url_string(), "invalid url");
    delete u;
    return nullptr;
  }
  return lex.new_relative_url(u);
}

void import_files(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  while (lex.try_get_string("file")) {
    const char* text = str_new(lex.get_last_string());
    Std_URL given(text);
    Std_URL* r = lex.new_relative_url(&given);
    // Asks about the resolved URL, the same string that enter_file records below, so that a file
    // is recognised however its relative name was written.
    if (!sym.may_import(r->get_url_string())) {
      lex.show_error_near(text, "file already being read or imports nested too deeply, not imported");
      delete r;
      continue;
    }
    info(str_format("Importing file: %s", r->get_url_string()));
    // The file's own URL is also its base, so relative names inside it resolve against it and not
    // against the importing file.
    WDB_Lex_Context imported(r, r);
    if (!imported.is_open()) {
      lex.show_error_near(text, "cannot open file");
      imported.close();
      delete r;
      continue;
    }
    // Brackets the nested read so that may_import can refuse a file that imports itself, directly
    // or through others. Every path that enters must also leave.
    sym.enter_file(r->get_url_string());
    try_get_file(imported, sym);
    sym.leave_file();
    imported.close();
    // Only reported: objects already put into sym stay there, whereas wdb_load drops everything
    // when the conversion of its main file fails.
    if (imported.has_conversion_failed()) lex.show_error_near(text, "VRML conversion failed");
    info("Returning to main file");
  }
  expect_closing_line(lex, "unknown import field");
}

void try_get_import(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("import")) return;
  // Transform, unit and default URL are saved here and put back on both paths below, so an import
  // cannot change how the rest of the importing file is read. The unit is included because a world
  // block in the imported file may set it.
  HFrame kept_transform = sym.get_current_transform();
  float kept_unit = sym.get_unit_factor();
  Std_URL* kept_url = sym.get_current_default_url();
  // The import's frame multiplies from the left: with B in force and a frame A, the imported files
  // are read under A·B, and an import nested in them with frame C under C·A·B.
  if (lex.try_get_frame("frame"))
    sym.set_current_transform(HFrame(static_cast<const Matrix4&>(lex.get_last_frame()) * kept_transform));
  if (lex.try_get_string("url")) {
    Std_URL* u = relative_url_of_string(lex);
    if (u != nullptr) sym.set_current_default_url(u);
  }
  if (strcasecmp(lex.get_last_header(), "file") != 0) {
    lex.show_error("`file' expected");
    lex.skip_until_brace();
  } else {
    import_files(lex, sym);
  }
  sym.set_current_transform(kept_transform);
  sym.set_unit_factor(kept_unit);
  sym.set_current_default_url(kept_url);
}

void try_get_world(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("world")) return;
  // The box used when the block has no bbox line: 10000 to either side of the origin on each axis.
  Bbox box(Point(-10000, -10000, -10000), Point(10000, 10000, 10000));
  if (lex.try_get_bbox("bbox")) box = lex.get_last_bbox();
  WDB_Database* db = new WDB_Database(box);
  name_object(db, lex);
  // The factor stays in sym and is handed to the triangle, line and perspective readers as they
  // run. Geometry read before this block is not rescaled.
  if (lex.try_get_float("unit")) sym.set_unit_factor(lex.get_last_float());
  expect_closing_line(lex, "unknown world field");
  sym.put_database(db);
}

void try_get_material(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("material")) return;
  WDB_Material* m = new WDB_Material();
  name_object(m, lex);
  // Each field is tried once, in this order, and an absent one leaves the constructor's value. An
  // ambient line placed after diffuse is therefore reported as unknown and the rest of the block
  // skipped, but the material is still stored.
  if (lex.try_get_color("ambient")) m->set_ambient(lex.get_last_color());
  if (lex.try_get_color("diffuse")) m->set_diffuse(lex.get_last_color());
  if (lex.try_get_color("emission")) m->set_emission(lex.get_last_color());
  if (lex.try_get_color("specular")) m->set_specular(lex.get_last_color());
  if (lex.try_get_float("shininess")) m->set_shininess(lex.get_last_float());
  if (lex.try_get_float("alpha")) m->set_alpha(lex.get_last_float());
  expect_closing_line(lex, "unknown material field");
  sym.put_material(m);
}

// A Tmpimage names a scratch image the converter made for this load; it is
// deleted once loaded. Any other path is read like an Image and kept.
WDB_Texture* texture_of_tmpimage(WDB_Lex_Context& lex) {
  Std_URL* u = new Std_URL(lex.get_last_string());
  // All of these must hold before the file may be deleted: the text came out of the converter, the
  // URL is valid and local, and the path is one the converter makes. Dropping a condition could
  // delete a user's own image.
  bool ours = lex.is_converted() && u->is_valid() && strcmp(u->get_protocol(), URL_LOCAL_PROTOCOL) == 0 &&
              wdb_is_converter_image(u->get_path());
  if (!ours) {
    if (!u->is_valid() || strcmp(u->get_protocol(), URL_LOCAL_PROTOCOL) != 0)
      lex.show_error(str_format("Non Local or invalid tmpimage: %s", u->get_url_string()));
    Std_URL* image_url = lex.new_relative_url(u);
    return new WDB_Texture(new PX_Map(image_url, 0));
  }
  // The map is made from the file before unlink removes it; the order matters. A failed unlink is
  // only reported and the texture is still used.
  WDB_Texture* t = new WDB_Texture(new PX_Map(u, 0));
  if (unlink(u->get_path()) != 0) lex.show_error("Problems unlinking temporary image file");
  return t;
}

void try_get_texture(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("texture")) return;
  const char* name = str_new(lex.get_last_header());
  WDB_Texture* t = nullptr;
  if (lex.try_get_string("image")) {
    Std_URL u(lex.get_last_string());
    t = new WDB_Texture(new PX_Map(lex.new_relative_url(&u), 0));
  } else if (lex.try_get_string("tmpimage")) {
    t = texture_of_tmpimage(lex);
  }
  // Runs before the null test so that a block with neither image nor tmpimage still leaves the
  // lexer at its brace.
  expect_closing_line(lex, "unknown texture field");
  if (t == nullptr) return;
  t->set_name(name);
  t->touch();
  sym.put_texture(t);
}

// The normal rules of a triangle: kept when all three are about unit
// length, dropped when one is nearly zero, else made unit length.
bool accept_triangle(WDB_Triangle& t) {
  Vector* normals[3] = {&t.n0, &t.n1, &t.n2};
  bool all_unit = true, any_zero = false;
  for (Vector* n : normals) {
    // Squared lengths are compared, so 0.99 means a length of about 0.995 and 1.0e-8 one of
    // 0.0001. Normals of lengths 1, 1 and 0.5 give 1, 1 and 0.25: not all unit, none zero, so all
    // three are normalized.
    float l2 = mag2(*n);
    if (l2 < 0.99f) all_unit = false;
    if (l2 < 1.0e-8f) any_zero = true;
  }
  if (all_unit) return true;
  if (any_zero) return false;
  for (Vector* n : normals) n->normalize();
  return true;
}

void try_get_trilist(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("trianglelist")) return;
  const char* name = str_new(lex.get_last_header());
  Gathered_Triangles gathered;
  bool coloured = false;
  while (lex.try_get_triangle("triangle", sym.get_unit_factor())) {
    // A copy, because accept_triangle may rewrite the normals.
    WDB_Triangle t = lex.get_last_triangle();
    if (!accept_triangle(t)) continue;
    gathered.add(t);
    // Reached only by accepted triangles, so one that was dropped cannot turn colours on for the
    // list.
    coloured = coloured || lex.get_last_triangle_is_colored();
  }
  expect_closing_line(lex, "Unknown trilist field");
  int count = gathered.count();
  // Nothing is stored under the name, so a node that refers to this list later gets "unknown
  // geometry".
  if (count == 0) {
    lex.show_error("empty triangle list or all triangles skipped");
    return;
  }
  WDB_Tri_List* list = gathered.make_list();
  // The name and the colour flag are set inside one editing bracket, before the list is given to
  // sym.
  list->begin_editing();
  list->set_name(name);
  list->touch();
  list->set_with_colors(coloured);
  list->end_editing();
  sym.put_geometry(list);
}

// The normal rules of a line: kept when both are about unit length,
// dropped (reported) when one is nearly zero, else made unit length.
bool accept_line(WDB_Lex_Context& lex, WDB_Line& l) {
  // Squared lengths again: below 1.0e-5, a length of about 0.003, a normal counts as zero, a
  // coarser limit than for triangles.
  float a = mag2(l.n0), b = mag2(l.n1);
  if (a >= 0.99f && b >= 0.99f) return true;
  if (a < 1.0e-5f || b < 1.0e-5f) {
    lex.show_error_near("last line", "skipping because of zero-length normal");
    return false;
  }
  lex.show_error_near("last line", "non-unit normal renormalized");
  l.n0.normalize();
  l.n1.normalize();
  return true;
}

void try_get_linelist(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("linelist")) return;
  const char* name = str_new(lex.get_last_header());
  // Made at the first linelist and reused by later ones, so it is emptied before each use. Line
  // lists do not nest, which makes sharing one possible.
  if (gathered_lines == nullptr) gathered_lines = new (GC) Gap_List<WDB_Line>();
  gathered_lines->wipe_out();
  bool coloured = false, lighted = false, textured = false;
  while (lex.try_get_line("line", sym.get_unit_factor())) {
    WDB_Line l = lex.get_last_line();
    coloured = coloured || lex.get_last_line_is_colored();
    lighted = lighted || lex.get_last_line_is_lighted();
    textured = textured || lex.get_last_line_is_textured();
    if (accept_line(lex, l)) gathered_lines->insert_last(l);
  }
  expect_closing_line(lex, "Unknown linelist field");
  int count = gathered_lines->count();
  if (count == 0) {
    lex.show_error("empty line list or skipped all lines");
    return;
  }
  // The list is made for an exact number of lines, which is known only once the whole block has
  // been read and filtered.
  WDB_Line_List* list = new WDB_Line_List(count);
  list->begin_editing();
  list->set_name(name);
  list->touch();
  for (int i = 0; i < count; ++i) list->put((*gathered_lines)[i], i);
  list->set_with_colors(coloured);
  list->set_with_normals(lighted);
  list->set_with_textures(textured);
  list->end_editing();
  gathered_lines->wipe_out();
  sym.put_geometry(list);
}

// The Frame, Material, Texture, Geometry and URL statements of nodes,
// cameras and lights.
void get_node_common(WDB_Lex_Context& lex, WDB_Sym_Context& sym, WDB_Node* node) {
  // Shared by three readers, which try their own fields afterwards; perspective and angle lines
  // must therefore follow these statements.
  if (lex.try_get_frame("frame")) node->set_transform(lex.get_last_frame());
  if (lex.try_get_references("material")) {
    if (lex.get_last_reference_count() > 1)
      lex.show_error_near("material", "too many materials, using first one");
    // Looks only at what has been read so far. An unknown name is reported and the node keeps the
    // material it was made with; textures work alike.
    WDB_Material* m = sym.get_material(lex.get_last_reference(0));
    if (m == nullptr) lex.show_error_near(lex.get_last_reference(0), "unknown material");
    else node->set_material(m);
  }
  if (lex.try_get_references("texture")) {
    if (lex.get_last_reference_count() > 1)
      lex.show_error_near("texture", "too many textures, using first one");
    WDB_Texture* t = sym.get_texture(lex.get_last_reference(0));
    if (t == nullptr) lex.show_error_near(lex.get_last_reference(0), "unknown texture");
    else node->set_texture(t);
  }
  if (lex.try_get_references("geometry")) {
    for (int i = 0; i < lex.get_last_reference_count(); ++i) {
      // Each geometry is appended as the next level of detail, and unknown names leave no gap: for
      // "a x b" with x unknown, a becomes level 0 and b level 1.
      WDB_Geometry* g = sym.get_geometry(lex.get_last_reference(i));
      if (g == nullptr) lex.show_error_near(lex.get_last_reference(i), "unknown geometry");
      else node->insert_lod(g, node->lod_count());
    }
  }
  if (lex.try_get_string("url")) {
    Std_URL* u = relative_url_of_string(lex);
    if (u != nullptr) node->set_url(u);
  }
}

void try_get_node(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("node")) return;
  WDB_Node* n = new WDB_Node("Anonymous_node", HFrame::identity(), nullptr, nullptr, nullptr);
  name_object(n, lex);
  get_node_common(lex, sym, n);
  expect_closing_line(lex, "unknown node field");
  sym.put_node(n);
}

void try_get_camera(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("camera")) return;
  // The name and projection given here are placeholders; the projection stands when the block has
  // no perspective line.
  WDB_Camera* c = new WDB_Camera("Anonymous_camera", HFrame::identity(),
                                 Matrix4::perspective(static_cast<float>(M_PI / 4), 2, 20000), nullptr, nullptr);
  name_object(c, lex);
  get_node_common(lex, sym, c);
  if (lex.try_get_projection("perspective", sym.get_unit_factor())) {
    c->set_projection(lex.get_last_projection());
    // try_get_projection leaves this value as the lexer's last float, so it must be fetched before
    // another float is read.
    c->set_ipd(lex.get_last_float());
  }
  expect_closing_line(lex, "unknown camera field");
  sym.put_node(c);
}

void try_get_light(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  if (!lex.try_get_header("light")) return;
  WDB_Light* l = new WDB_Light("Anonymous_light", HFrame::identity(), 0, nullptr, nullptr);
  name_object(l, lex);
  get_node_common(lex, sym, l);
  // The text gives degrees and the light takes radians: 90 becomes about 1.571. Without the line
  // the angle stays 0.
  if (lex.try_get_float("angle")) l->set_angle(static_cast<float>(lex.get_last_float() * M_PI / 180));
  expect_closing_line(lex, "unknown light field");
  sym.put_node(l);
}

// The block loop of one file.
void try_get_file(WDB_Lex_Context& lex, WDB_Sym_Context& sym) {
  while (!lex.is_eof()) {
    size_t heap = std_gc_heap_size();
    try_get_load_context(lex, sym);
    try_get_import(lex, sym);
    try_get_world(lex, sym);
    try_get_material(lex, sym);
    try_get_texture(lex, sym);
    try_get_trilist(lex, sym);
    try_get_linelist(lex, sym);
    try_get_node(lex, sym);
    try_get_camera(lex, sym);
    try_get_light(lex, sym);
    // True when no reader knew the line or one left its block early. Skipping to the brace lets
    // the next pass start at a fresh block.
    if (!lex.is_eof() && !lex.is_at_brace()) {
      lex.show_error("confused by earlier errors, skipping until brace");
      lex.skip_until_brace();
    }
    // Steps past the closing brace; without it the loop would stay on the same line.
    if (!lex.is_eof()) lex.next_line();
    // Collects between blocks, when the readers' temporary objects are no longer in use, and only
    // if the block changed the heap's size, which spares small blocks the cost.
    if (std_gc_heap_size() != heap) std_gc_collect();
  }
}

}  // namespace

WDB_Database* wdb_load(Std_URL* url, Std_URL* base) {
  WDB_Lex_Context lex(url, base);
  if (!lex.is_open()) {
    int error = url != nullptr ? url->get_open_error() : 0;
    info(str_format("Cannot open URL %s%s%s", url != nullptr ? url->get_url_string() : "", error ? ": " : "",
                    error ? strerror(error) : ""));
    return nullptr;
  }
  WDB_Sym_Context sym;
  // Recorded like an imported file, so that an import of the main file from within itself is
  // refused.
  sym.enter_file(url->get_url_string());
  try_get_file(lex, sym);
  lex.close();
  // Known only after reading has ended. Whatever was gathered is then dropped and the caller gets
  // null, not a partial world.
  if (lex.has_conversion_failed() || lex.has_read_failed()) {
    sym.wipe_out();
    return nullptr;
  }
  info("End of parsing");
  // Must come before wipe_out, which empties the context the database is built from.
  WDB_Database* db = sym.build_database();
  sym.wipe_out();
  return db;
}

// Owns both URLs for the length of the load and deletes them afterwards, also when it failed;
// deleting a null base does nothing.
WDB_Database* wdb_load(const char* url_text, const char* base_text) {
  Std_URL* url = new Std_URL(url_text);
  Std_URL* base = base_text != nullptr ? new Std_URL(base_text) : nullptr;
  WDB_Database* db = wdb_load(url, base);
  delete url;
  delete base;
  return db;
}
