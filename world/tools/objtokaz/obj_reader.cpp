// Reading the OBJ statements: positions, normals, texture coordinates, faces
// and material selections. Faces go to the node of the material selected
// last, or to the default node before any selection.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "face_split.h"
#include "tv_textscan.h"
#include "objtokaz.h"

namespace {

// isspace in the C locale, without a call per character.
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

// A number in the way "%lf" reads it; false when there is none.
bool read_double(const char** text, double* value) {
  const char* p = *text;
  while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
  if (*p == '+') ++p;
  std::from_chars_result r = std::from_chars(p, p + strlen(p), *value);
  if (r.ec == std::errc::invalid_argument) return false;
  *text = r.ptr;
  return true;
}

// Up to three numbers after the keyword; missing ones are 0.
vec3 read_vec3(const char* line) {
  const char* p = line;
  while (*p && !is_space(*p)) ++p;
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i)
    if (!read_double(&p, &v[i])) break;
  return vec3{v[0], v[1], v[2]};
}

void append(vec3_list* list, vec3 v) {
  if (list->count == list->capacity)
    list->items = static_cast<vec3*>(grow(list->items, &list->capacity, sizeof(vec3)));
  list->items[list->count++] = v;
}

void add_vertex(const char* line) { append(&vertices, read_vec3(line)); }

void add_vertex_normal(const char* line) {
  vec3 n = read_vec3(line);
  normalize_vec(&n);
  append(&vnormals, n);
}

void add_vertex_texture(const char* line) { append(&vtextures, read_vec3(line)); }

// An index of a corner: counted from 1, or from the end when negative.
// Gives the element, or (0, 0, 0) after the warning when it is outside.
vec3 indexed(const vec3_list& list, const char* text, const char* warning) {
  long index = 0;
  const char* end = text;
  while (*end == '-' || *end == '+' || isdigit(static_cast<unsigned char>(*end))) ++end;
  std::from_chars_result r = std::from_chars(*text == '+' ? text + 1 : text, end, index);
  if (r.ec == std::errc::result_out_of_range) index = LONG_MAX;
  if (index < 0) index = list.count + index + 1;
  if (index < 1 || index > list.count) {
    error(warning);
    return vec3{0.0, 0.0, 0.0};
  }
  return list.items[index - 1];
}

// One corner word: v, v/t, v/t/n or v//n.
void read_corner(const char* word, corner* c, int* has_normal, int* has_texture) {
  c->p = indexed(vertices, word, "vertex indexing error");
  c->n = c->t = vec3{0.0, 0.0, 0.0};
  const char* slash = strchr(word, '/');
  if (slash == nullptr) return;
  if (slash[1] == '/') {
    c->n = indexed(vnormals, slash + 2, "normal indexing error");
    *has_normal = 1;
    return;
  }
  *has_texture = 1;
  if (slash[1] != '\0' && slash[1] != '/') c->t = indexed(vtextures, slash + 1, "texture indexing error");
  const char* last = strrchr(slash + 1, '/');
  if (last != nullptr) {
    c->n = indexed(vnormals, last + 1, "normal indexing error");
    *has_normal = 1;
  }
}

void add_triangle(node_record* node, const corner& a, const corner& b, const corner& c, int has_normals,
                  int has_textures) {
  if (node->count == node->capacity)
    node->triangles = static_cast<triangle_record*>(grow(node->triangles, &node->capacity, sizeof(triangle_record)));
  triangle_record& t = node->triangles[node->count++];
  t.p[0] = a.p, t.p[1] = b.p, t.p[2] = c.p;
  t.n[0] = a.n, t.n[1] = b.n, t.n[2] = c.n;
  t.t[0] = a.t, t.t[1] = b.t, t.t[2] = c.t;
  t.has_normals = has_normals;
  t.has_textures = has_textures;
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

void parse_facet(const char* line) {
  if (use_default_node) parse_new_node(line);
  node_record* node = &nodelist[node_current_pos];

  static std::vector<corner> corners;
  static std::vector<int> triangles;
  corners.clear();
  triangles.clear();
  int has_normals = 0, has_textures = 0;
  const char* p = line + 1;
  static std::string word;
  while (true) {
    while (*p && is_space(*p)) ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end && !is_space(*end)) ++end;
    word.assign(p, static_cast<size_t>(end - p));
    corners.emplace_back();
    read_corner(word.c_str(), &corners.back(), &has_normals, &has_textures);
    p = end;
  }
  if (corners.size() < 3) return;
  // Three corners give one triangle; more are fanned from the first corner,
  // or tessellated when the face is concave.
  split_face(corners, triangles);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    add_triangle(node, corners[static_cast<size_t>(triangles[i])], corners[static_cast<size_t>(triangles[i + 1])],
                 corners[static_cast<size_t>(triangles[i + 2])], has_normals, has_textures);
}

}  // namespace

int ParseLines(const char* path) {
  found_material = 0;
  // Static, so that no cleanup stands between a reader's exit and the caller.
  static tvtext::FileText text;
  if (!text.read(path)) {
    fprintf(stderr, text.opened() ? "Objtokaz: could not read '%s'\n" : "Objtokaz: could not open '%s' for input\n",
            path);
    return 0;
  }
  char* end = text.data() + text.size();
  for (char* buffer = text.data(); buffer < end;) {
    char* newline = static_cast<char*>(memchr(buffer, '\n', size_t(end - buffer)));
    char* next = newline ? newline + 1 : end;
    if (newline) *newline = '\0';
    strip_newline(buffer);
    char* line = blank_skip(buffer);
    switch (line[0]) {
      case '\0':
      case '#':
      case '$':
      case 'g':
      case 's':
        break;
      case 'v':
        if (line[1] == ' ' || line[1] == '\t') add_vertex(line);
        else if (line[1] == 'n') add_vertex_normal(line);
        else if (line[1] == 't') add_vertex_texture(line);
        else fprintf(stderr, "Unsupported vertex type: '%s'\n", line);
        break;
      case 'f':
        parse_facet(line);
        break;
      case 'm':
        parse_mtlib(line);
        found_material = 1;
        break;
      case 'u':
        select_material(line);
        break;
      default:
        fprintf(stderr, "Error: cannot handle: '%s'\n", line);
        break;
    }
    buffer = next;
  }
  text.release();
  return 1;
}
