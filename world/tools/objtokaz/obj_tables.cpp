/*
 * Holds the state that the OBJ and MTL readers fill and the writer reads, with the small text and
 * memory helpers they share. Corners and triangles refer to the vector lists by place, and
 * table_entry turns such a reference back into a value. initialize() must run before a further
 * conversion, as it frees what the last one left and resets the counters and flags. Running out of
 * memory ends the program here, so callers of the allocating helpers need no check for it.
 */
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "objtokaz.h"
#include "tv_bulkmem.h"

vec3_list vertices, vnormals, vtextures;
vec3_list made_points, made_normals, made_textures;

// A reference of 0 or more indexes the table; made entries count down from MADE_BASE, so MADE_BASE
// - 2 gives made.items[2]. NO_ENTRY must be tested before that subtraction. Places aren't
// range-checked, and the result is valid only until its list grows.
const vec3& table_entry(const vec3_list& table, const vec3_list& made, int reference) {
  static const vec3 zero = {0.0, 0.0, 0.0};
  if (reference >= 0) return table.items[reference];
  if (reference == NO_ENTRY) return zero;
  return made.items[MADE_BASE - reference];
}

material_record* materials = nullptr;
// The last material's index, not a count: -1 when empty, 2 with three materials.
int mat_count = -1;
// A shallow copy whose texts belong to the materials table, so they are never freed through it.
material_record current;
int found_material = 0;
int found_textures = 0;

node_record* nodelist = nullptr;
int node_current_dim = 0;
// An index rather than a pointer, since nodelist may move when it grows.
int node_current_pos = 0;
int use_default_node = 1;

char* inputfile_name = nullptr;
char* inputfile_dir = nullptr;

// initialize() leaves this untouched.
long warning_count = 0;

void initialize() {
  // What an earlier conversion of the same run left.
  for (vec3_list* list : {&vertices, &vnormals, &vtextures, &made_points, &made_normals, &made_textures}) {
    release_table(list->items, static_cast<size_t>(list->capacity) * sizeof(vec3));
    memset(list, 0, sizeof *list);
  }
  // That default is a static record with a literal name, so neither may be freed. The flag is
  // therefore read before its reset below.
  if (found_material) {  // else the table is the writer's built-in default
    for (int i = 0; materials != nullptr && i <= mat_count; ++i) {
      free(materials[i].name);
      free(materials[i].texture);
    }
    free(materials);
  }
  for (int i = 0; i < node_current_dim; ++i) {
    release_table(nodelist[i].triangles, nodelist[i].capacity * sizeof(int));
    free(nodelist[i].name);  // also the geometry name
    free(nodelist[i].material_name);
    free(nodelist[i].texture_name);
  }
  free(nodelist);
  materials = nullptr;
  mat_count = -1;
  memset(&current, 0, sizeof current);
  nodelist = nullptr;
  node_current_dim = 0;
  node_current_pos = 0;
  use_default_node = 1;
  found_material = 0;
  found_textures = 0;
}

char* copy_text(const char* text) {
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(malloc(n));
  if (copy == nullptr) {
    fprintf(stderr, "Objtokaz: out of memory\n");
    exit(1);
  }
  memcpy(copy, text, n);
  return copy;
}

// The caller must pass the old size, as the block doesn't carry it. A null result counts as
// failure only when bytes were asked for.
void* resize_table(void* items, size_t old_bytes, size_t new_bytes) {
  void* resized = tvmem::resizeZeroed(items, old_bytes, new_bytes);
  if (resized == nullptr && new_bytes != 0) {
    fprintf(stderr, "Objtokaz: out of memory\n");
    exit(1);
  }
  return resized;
}

void release_table(void* items, size_t bytes) { tvmem::unmapZeroed(items, bytes); }

void error(const char* message) {
  fprintf(stderr, "WARNING: %s\n", message);
  ++warning_count;
}

// Also drops a carriage return before it, so that DOS files read alike.
void strip_newline(char* line) {
  // The newline goes first; only then is a carriage return the last character.
  char* nl = strrchr(line, '\n');
  if (nl != nullptr) *nl = '\0';
  size_t n = strlen(line);
  if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
}

char* blank_skip(char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

void point_to_underscore(char* text) {
  for (; *text; ++text)
    if (*text == '.') *text = '_';
}

void strip_file_extension(char* text) {
  char* point = strrchr(text, '.');
  if (point != nullptr) *point = '\0';
}

// Divides by the length, so (3, 0, 4) becomes (0.6, 0, 0.8). A zero vector stays zero instead of
// dividing by zero.
void normalize_vec(vec3* v) {
  double length = sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  if (length > 0.0) {
    v->x /= length;
    v->y /= length;
    v->z /= length;
  }
}

// Returns a heap copy that the caller frees, or null when nothing follows the first word. "usemtl
// red shiny" gives "red".
char* second_word(const char* line) {
  const char* p = line;
  while (*p && !isspace(static_cast<unsigned char>(*p))) ++p;
  while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
  const char* end = p;
  while (*end && !isspace(static_cast<unsigned char>(*end))) ++end;
  if (end == p) return nullptr;
  char* word = static_cast<char*>(malloc(static_cast<size_t>(end - p) + 1));
  if (word == nullptr) {
    fprintf(stderr, "Objtokaz: out of memory\n");
    exit(1);
  }
  memcpy(word, p, static_cast<size_t>(end - p));
  word[end - p] = '\0';
  return word;
}
