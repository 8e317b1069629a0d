// Reading the OBJ statements: positions, normals, texture coordinates, faces
// and material selections. Faces go to the node of the material selected
// last, or to the default node before any selection.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "face_split.h"
#include "tv_textscan.h"
#include "objtokaz.h"

namespace {

// isspace in the C locale, without a call per character.
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The statements read most are taken where they lie in the text, without
// first finding their line's end: inside a line, words are parted by blanks
// (white space other than the newline), and a line stops at its newline or
// at a nul (the text's end has one). A carriage return before the newline
// is a blank like any other, which is what cutting it off gave.
inline bool is_blank(char c) { return c != '\n' && is_space(c); }
inline bool stops_line(char c) { return c == '\n' || c == '\0'; }

// Where the line after the one that `p` lies in starts, or `end`.
const char* next_line(const char* p, const char* end) {
  if (*p == '\n') return p + 1;
  const char* newline = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
  return newline ? newline + 1 : end;
}

void* grow(void* items, int* capacity, size_t item_size) {
  int wanted = *capacity < 16 ? 16 : *capacity * 2;
  void* grown = realloc(items, static_cast<size_t>(wanted) * item_size);
  if (grown == nullptr) {
    fprintf(stderr, "Objtokaz: out of memory\n");
    exit(1);
  }
  *capacity = wanted;
  return grown;
}

// The same for the large tables.
void* grow_table(void* items, int* capacity, size_t item_size) {
  int wanted = *capacity < 16 ? 16 : *capacity * 2;
  void* grown = resize_table(items, static_cast<size_t>(*capacity) * item_size, static_cast<size_t>(wanted) * item_size);
  *capacity = wanted;
  return grown;
}

// The run of decimal digits at `p`, each appended to `*value` (which wraps
// past 19 digits); returns the run's end.
inline const char* read_digits(const char* p, uint64_t* value) {
  uint64_t m = *value;
  for (uint64_t d; (d = uint64_t(static_cast<unsigned char>(*p)) - '0') <= 9; ++p) m = m * 10 + d;
  *value = m;
  return p;
}

// A number in the way "%lf" reads it, before the text's `end`; false when
// there is none. Blanks before it are skipped, but no newline.
bool read_double(const char** text, const char* end, double* value) {
  const char* p = *text;
  while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
  if (*p == '+') ++p;
  if (tvtext::scanPlainDecimal(p, text, value)) return true;
  std::from_chars_result r = std::from_chars(p, end, *value);
  if (r.ec == std::errc::invalid_argument) return false;
  *text = r.ptr;
  return true;
}

// Up to three numbers after the keyword at `line`; missing ones are 0.
// Returns where the reading stopped, inside the line: a number does not go
// on over a newline, a nul or a carriage return.
const char* read_vec3(const char* line, const char* end, vec3* value) {
  const char* p = line;
  while (*p != '\0' && !is_space(*p)) ++p;
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i)
    if (!read_double(&p, end, &v[i])) break;
  *value = vec3{v[0], v[1], v[2]};
  return p;
}

void append(vec3_list* list, vec3 v) {
  if (list->count == list->capacity)
    list->items = static_cast<vec3*>(grow_table(list->items, &list->capacity, sizeof(vec3)));
  list->items[list->count++] = v;
}

// The statements of a position, a normal and a texture coordinate at
// `line`: each returns where its reading stopped.
const char* add_vertex(const char* line, const char* end, vec3_list* list) {
  vec3 v;
  const char* stop = read_vec3(line, end, &v);
  append(list, v);
  return stop;
}

const char* add_vertex_normal(const char* line, const char* end) {
  vec3 n;
  const char* stop = read_vec3(line, end, &n);
  normalize_vec(&n);
  append(&vnormals, n);
  return stop;
}

// The place in the list of a corner's index: counted from 1, or from the end
// when negative. NO_ENTRY after the warning when it is outside or is no
// number: an optional plus, an optional minus and digits.
int place(const vec3_list& list, const char* text, const char* warning) {
  const char* p = *text == '+' ? text + 1 : text;
  bool negative = *p == '-';
  if (negative) ++p;
  // Past this every index is outside any list, and no sum can overflow.
  const long long OUTSIDE = 1LL << 40;
  long long index = 0;
  if (*p >= '0' && *p <= '9') {
    for (; *p >= '0' && *p <= '9'; ++p)
      if (index < OUTSIDE) index = index * 10 + (*p - '0');
    if (negative) index = -index;
  }
  if (index < 0) index = list.count + index + 1;
  if (index < 1 || index > list.count) {
    error(warning);
    return NO_ENTRY;
  }
  return static_cast<int>(index - 1);
}

// One corner word from `word` to `end`: v, v/t, v/t/n or v//n. Only its
// places are read; see corner_values.
void read_corner(const char* word, const char* end, corner* c, int* has_normal, int* has_texture) {
  c->ip = place(vertices, word, "vertex indexing error");
  c->in = c->it = NO_ENTRY;
  const char* slash = static_cast<const char*>(memchr(word, '/', static_cast<size_t>(end - word)));
  if (slash != nullptr) {
    if (slash[1] == '/') {
      c->in = place(vnormals, slash + 2, "normal indexing error");
      *has_normal = 1;
    } else {
      *has_texture = 1;
      if (slash + 1 < end) c->it = place(vtextures, slash + 1, "texture indexing error");
      const char* last = nullptr;
      for (const char* q = slash + 1; q < end; ++q)
        if (*q == '/') last = q;
      if (last != nullptr) {
        c->in = place(vnormals, last + 1, "normal indexing error");
        *has_normal = 1;
      }
    }
  }
}

// The place of a plain index at `*text`, digits with an optional minus that
// name an entry of the list, after which `*text` stands past the digits;
// false, with nothing changed, for any other index, which place() then
// takes with its warning.
inline bool plain_place(const vec3_list& list, const char** text, int* result) {
  const char* p = *text;
  bool negative = *p == '-';
  p += negative;
  uint64_t digits = 0;
  const char* stop = read_digits(p, &digits);
  // Ten digits cannot wrap and are more than any list holds.
  if (stop == p || stop - p > 10) return false;
  int64_t index = negative ? int64_t(list.count) + 1 - int64_t(digits) : int64_t(digits);
  if (index < 1 || index > list.count) return false;
  *result = int(index - 1);
  *text = stop;
  return true;
}

// A corner word of plain indices at `*text`, v, v/t, v//n or v/t/n, each
// naming an entry, after which `*text` stands at the blank or line stop
// that ends the word; false, with nothing changed, for any other word,
// which read_corner then takes.
inline bool read_plain_corner(const char** text, corner* c, int* has_normal, int* has_texture) {
  const char* p = *text;
  int ip, it = NO_ENTRY, in = NO_ENTRY;
  if (!plain_place(vertices, &p, &ip)) return false;
  bool texture = false, normal = false;
  if (*p == '/') {
    ++p;
    if (*p != '/') {
      if (!plain_place(vtextures, &p, &it)) return false;
      texture = true;
    }
    if (*p == '/') {
      ++p;
      if (!plain_place(vnormals, &p, &in)) return false;
      normal = true;
    }
  }
  if (!stops_line(*p) && !is_blank(*p)) return false;
  c->ip = ip, c->it = it, c->in = in;
  if (texture) *has_texture = 1;
  if (normal) *has_normal = 1;
  *text = p;
  return true;
}

// The values at a corner's places, which splitting a face of more than
// three corners works on.
void corner_values(corner* c) {
  c->p = table_entry(vertices, made_points, c->ip);
  c->n = table_entry(vnormals, made_normals, c->in);
  c->t = table_entry(vtextures, made_textures, c->it);
}

// The place of a value in its table, a made corner's filed in the made table.
int stored_place(int place, vec3_list* made, const vec3& value) {
  if (place != MADE_CORNER) return place;
  append(made, value);
  return MADE_BASE - (made->count - 1);
}

// The places of a triangle's normals or texture coordinates at `w` in its
// stream, or only `at_positions` in its flags when they are the positions'
// places; returns the stream's end.
int* store_places(int* w, int* flags, int at_positions, const int* positions, int a, int b, int c) {
  if (a == positions[0] && b == positions[1] && c == positions[2]) {
    *flags |= at_positions;
    return w;
  }
  w[0] = a, w[1] = b, w[2] = c;
  return w + 3;
}

void add_triangle(node_record* node, const corner& a, const corner& b, const corner& c, int has_normals,
                  int has_textures) {
  if (node->capacity - node->words < size_t(MAX_TRIANGLE_WORDS)) {
    size_t wanted = node->capacity < 256 ? 256 : node->capacity * 2;
    void* grown = resize_table(node->triangles, node->capacity * sizeof(int), wanted * sizeof(int));
    node->triangles = static_cast<int*>(grown);
    node->capacity = wanted;
  }
  int* w = node->triangles + node->words;
  int* flags = w++;
  *flags = (has_normals ? TRIANGLE_NORMALS : 0) | (has_textures ? TRIANGLE_TEXTURES : 0);
  const int* positions = w;
  w[0] = a.ip, w[1] = b.ip, w[2] = c.ip;
  w += 3;
  if (has_normals) w = store_places(w, flags, TRIANGLE_NORMALS_AT_POSITIONS, positions, a.in, b.in, c.in);
  if (has_textures) w = store_places(w, flags, TRIANGLE_TEXTURES_AT_POSITIONS, positions, a.it, b.it, c.it);
  node->words = size_t(w - node->triangles);
  ++node->count;
}

node_record* new_node(const char* name, const char* material_name, const char* texture_file) {
  static int node_capacity = 0;
  if (nodelist == nullptr) node_capacity = 0;  // a new conversion
  if (node_current_dim == node_capacity)
    nodelist = static_cast<node_record*>(grow(nodelist, &node_capacity, sizeof(node_record)));
  node_record* node = &nodelist[node_current_dim++];
  memset(node, 0, sizeof *node);
  node->name = copy_text(name);
  node->geometry_name = node->name;
  node->material_name = copy_text(material_name);
  if (texture_file != nullptr) {
    node->texture_name = copy_text(texture_file);
    strip_file_extension(node->texture_name);
  }
  use_default_node = 0;
  return node;
}

// 1 when no node has the name, else -1 after making that node current.
int check_if_exists_node(const char* name, int count) {
  for (int i = 0; i < count; ++i)
    if (strcmp(nodelist[i].name, name) == 0) {
      node_current_pos = i;
      return -1;
    }
  return 1;
}

void update_current_material(const char* name) {
  if (mat_count < 0) return;
  for (int i = 0; i <= mat_count; ++i)
    if (strcmp(materials[i].name, name) == 0) {
      current = materials[i];
      return;
    }
  fprintf(stderr, "Objtokaz Warning: Material %s does not exist\n", name);
  ++warning_count;
  current = materials[0];
}

// The name a node gives its material: the current material's, or "default"
// while no library material is current.
const char* current_material_name() {
  return current.name != nullptr && current.name[0] != '\0' ? current.name : "default";
}

// The default node, or one node for each name after the keyword.
void parse_new_node(const char* line) {
  if (use_default_node) {
    node_current_pos = node_current_dim;
    new_node("Objtokaz", "default", nullptr);
    fprintf(stdout, "shape %d: %s \n", node_current_pos, "Objtokaz");
    return;
  }
  const char* p = line;
  while (*p && !is_space(*p)) ++p;
  bool first = true;
  while (true) {
    while (*p && is_space(*p)) ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end && !is_space(*end)) ++end;
    char* word = strndup(p, static_cast<size_t>(end - p));
    if (first) node_current_pos = node_current_dim;
    new_node(word, current_material_name(), current.texture);
    free(word);
    first = false;
    p = end;
  }
}

void select_material(const char* line) {
  char* name = second_word(line);
  if (name == nullptr) {
    error("usemtl without a material name");
    return;
  }
  if (check_if_exists_node(name, node_current_dim) == 1) {
    if (found_material) update_current_material(name);
    use_default_node = 0;
    parse_new_node(line);
  }
  free(name);
}

// The face statement at `line`; returns where its line stops.
const char* parse_facet(const char* line) {
  if (use_default_node) parse_new_node(line);
  node_record* node = &nodelist[node_current_pos];

  // Kept from face to face: a corner is overwritten, not cleared first.
  static std::vector<corner> corners;
  static std::vector<int> triangles;
  size_t own = 0;
  int has_normals = 0, has_textures = 0;
  const char* p = line + 1;
  while (true) {
    while (is_blank(*p)) ++p;
    if (stops_line(*p)) break;
    if (own == corners.size()) corners.emplace_back();
    corner* c = &corners[own++];
    if (read_plain_corner(&p, c, &has_normals, &has_textures)) continue;
    const char* word_end = p;
    while (*word_end != '\0' && !is_space(*word_end)) ++word_end;
    read_corner(p, word_end, c, &has_normals, &has_textures);
    p = word_end;
  }
  if (own < 3) return p;
  if (own == 3) {
    add_triangle(node, corners[0], corners[1], corners[2], has_normals, has_textures);
    return p;
  }
  // More corners are fanned from the first corner, or tessellated when the
  // face is concave.
  corners.resize(own);
  for (corner& c : corners) corner_values(&c);
  triangles.clear();
  split_face(corners, triangles);
  for (size_t k = own; k < corners.size(); ++k) {
    corner& made = corners[k];
    made.ip = stored_place(made.ip, &made_points, made.p);
    made.in = stored_place(made.in, &made_normals, made.n);
    made.it = stored_place(made.it, &made_textures, made.t);
  }
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    add_triangle(node, corners[static_cast<size_t>(triangles[i])], corners[static_cast<size_t>(triangles[i + 1])],
                 corners[static_cast<size_t>(triangles[i + 2])], has_normals, has_textures);
  return p;
}

// A line as it may go to a terminal: bytes that are not text become \xNN.
std::string printable(const std::string& line) {
  std::string out;
  for (unsigned char c : line) {
    if (c == '\t' || (c >= 0x20 && c < 0x7f)) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

int ParseLines(const char* path) {
  found_material = 0;
  // Static, so that no cleanup stands between a reader's exit and the caller.
  static tvtext::FileText text;
  if (!text.readShared(path)) {
    int reason = errno;
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) reason = EISDIR;
    fprintf(stderr,
            text.opened() ? "Objtokaz: could not read '%s': %s\n" : "Objtokaz: could not open '%s' for input: %s\n",
            path, strerror(reason ? reason : EIO));
    return 0;
  }
  // Statements taken and lines passed over: a file of nothing but the
  // latter is no OBJ file at all.
  size_t taken = 0, passed_over = 0, faces = 0;
  // The text is only read: the statements read most are taken where they
  // lie (see is_blank), the others from a nul-terminated copy.
  const char* end = text.end();
  std::string copy;
  for (const char* buffer = tvtext::afterByteOrderMark(text.begin(), end); buffer < end;) {
    const char* line = buffer;
    while (*line == ' ' || *line == '\t') ++line;
    if (line[0] == 'v') {
      if (line[1] == ' ' || line[1] == '\t') {
        ++taken;
        buffer = next_line(add_vertex(line, end, &vertices), end);
        continue;
      }
      if (line[1] == 'n') {
        ++taken;
        buffer = next_line(add_vertex_normal(line, end), end);
        continue;
      }
      if (line[1] == 't') {
        ++taken;
        buffer = next_line(add_vertex(line, end, &vtextures), end);
        continue;
      }
    } else if (line[0] == 'f') {
      ++taken;
      ++faces;
      buffer = next_line(parse_facet(line), end);
      continue;
    }
    const char* newline = static_cast<const char*>(memchr(buffer, '\n', size_t(end - buffer)));
    const char* next = newline ? newline + 1 : end;
    // A line ends at its newline or at a nul before it; a carriage return
    // at its end goes.
    const char* line_end = buffer + strnlen(buffer, size_t((newline ? newline : end) - buffer));
    if (line_end > buffer && line_end[-1] == '\r') --line_end;
    char kind = line < line_end ? line[0] : '\0';
    buffer = next;
    switch (kind) {
      case '\0':
      case '#':
      case '$':
      case 'g':
      case 's':
        continue;
    }
    copy.assign(line, line_end);
    char* own = &copy[0];
    switch (kind) {
      case 'v':
        ++passed_over;
        fprintf(stderr, "Unsupported vertex type: '%s'\n", printable(copy).c_str());
        break;
      case 'm':
        ++taken;
        parse_mtlib(own);
        found_material = 1;
        break;
      case 'u':
        ++taken;
        select_material(own);
        break;
      default:
        ++passed_over;
        fprintf(stderr, "Error: cannot handle: '%s'\n", printable(copy).c_str());
        break;
    }
  }
  text.release();
  if (taken == 0 && passed_over > 0) {
    fprintf(stderr, "Objtokaz: '%s' holds no Wavefront OBJ statement; nothing written\n", path);
    return 0;
  }
  // A world holds triangles only: without a face there is nothing to write.
  if (faces == 0) {
    fprintf(stderr,
            taken + passed_over == 0 ? "Objtokaz: '%s' is empty; nothing written\n"
                                     : "Objtokaz: '%s' holds no faces, only vertices, lines or points; nothing written\n",
            path);
    return 0;
  }
  return 1;
}
