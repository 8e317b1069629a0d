// Reading the MTL material library that an OBJ file names. Property
// statements apply to the material made last.
#include <cstdlib>
#include <cstring>
#include <string>

#include "objtokaz.h"

namespace {

// Entries allocated in the materials table, not entries in use. It outlives a conversion, so
// new_material resets it when the table is null.
int material_capacity = 0;

// The material made last, or null before the first newmtl.
material_record* last_material() { return mat_count >= 0 ? &materials[mat_count] : nullptr; }

void new_material(const char* line) {
  char* name = second_word(line);
  if (name == nullptr) {
    error("newmtl without a material name");
    return;
  }
  point_to_underscore(name);
  if (materials == nullptr) material_capacity = 0;  // a new conversion
  // mat_count is the last index, so one more is the number in use. With 16 allocated and mat_count
  // at 15 the table doubles to 32. The move invalidates earlier pointers into it.
  if (mat_count + 1 == material_capacity) {
    material_capacity = material_capacity < 16 ? 16 : material_capacity * 2;
    materials = static_cast<material_record*>(
        realloc(materials, static_cast<size_t>(material_capacity) * sizeof(material_record)));
    if (materials == nullptr) {
      fprintf(stderr, "Objtokaz: out of memory\n");
      exit(1);
    }
  }
  material_record* m = &materials[++mat_count];
  // Neither realloc nor a slot reused after an earlier library gives clean memory. Zeroing leaves
  // the texture null, so freeing it later is harmless.
  memset(m, 0, sizeof *m);
  m->name = name;
  m->alpha = 1.0;
}

// The keyword's second letter picks the colour. All three numbers must be present: "Kd 0.5"
// converts only two items and leaves the material as it was.
void read_colour(const char* line) {
  material_record* m = last_material();
  char keyword[16];
  double r, g, b;
  if (m == nullptr || sscanf(line, "%15s %lf %lf %lf", keyword, &r, &g, &b) != 4) return;
  double* target = nullptr;
  switch (line[1]) {
    case 'a': target = m->ambient; break;
    case 'd': target = m->diffuse; break;
    case 's': target = m->specular; break;
    case 'e': target = m->emission; break;
    default: return;
  }
  target[0] = r, target[1] = g, target[2] = b;
}

// Writes only when a number follows the keyword, so a bare "d" keeps the alpha of 1.0 set by
// new_material.
void read_number(const char* line, double* target) {
  char keyword[16];
  double value;
  if (sscanf(line, "%15s %lf", keyword, &value) == 2) *target = value;
}

}  // namespace

// Tries the name as given, then with inputfile_dir put directly before it. No separator is added,
// so the directory text must bring its own. When both fail the program ends.
void parse_mtlib(char* line) {
  char* name = second_word(line);
  if (name == nullptr) {
    error("mtllib without a library name");
    return;
  }
  FILE* in = fopen(name, "r");
  if (in == nullptr) {
    std::string beside = std::string(inputfile_dir) + name;
    in = fopen(beside.c_str(), "r");
  }
  if (in == nullptr) {
    fprintf(stderr, "Error: Cannot open %s\n", name);
    free(name);
    exit(1);
  }
  fprintf(stdout, "Looking for matlib: %s ...\n", name);
  // A later library replaces the materials of an earlier one.
  for (int i = 0; materials != nullptr && i <= mat_count; ++i) {
    free(materials[i].name);
    free(materials[i].texture);
  }
  memset(&current, 0, sizeof current);  // its texts were the earlier library's
  // The table's memory and capacity stay; the next newmtl fills index 0 again.
  mat_count = -1;
  found_textures = 0;

  char* buffer = nullptr;
  size_t size = 0;
  while (getline(&buffer, &size, in) != -1) {
    strip_newline(buffer);
    char* statement = blank_skip(buffer);
    // Fetched anew for each line, because new_material may have moved the table.
    material_record* m = last_material();
    switch (statement[0]) {
      case 'n':
        new_material(statement);
        break;
      case 'K':
        read_colour(statement);
        break;
      case 'N':
        // Ns is the shininess; Ni, the optical density, is not.
        if (m != nullptr && statement[1] == 's') read_number(statement, &m->shininess);
        break;
      case 'd':
        if (m != nullptr) read_number(statement, &m->alpha);
        break;
      case 'm':
        if (m != nullptr) {
          // A copy on the heap, since the next getline overwrites the buffer that statement points
          // into.
          char* texture = second_word(statement);
          if (texture != nullptr) {
            free(m->texture);  // the last texture line counts
            m->texture = texture;
            found_textures = 1;
          }
        }
        break;
      default:
        break;
    }
  }
  free(buffer);
  fclose(in);
  free(name);
}
