// Writing the world text file from the tables: materials, textures, one
// triangle list and one node block per node.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "objtokaz.h"
#include "world_text.h"

namespace {

std::string base_name;

// The triangle text, gathered in a large buffer and written in large blocks.
class Block_Writer {
 public:
  explicit Block_Writer(FILE* out) : out(out), text(new char[BLOCK]) {}
  ~Block_Writer() {
    flush();
    delete[] text;
  }
  Block_Writer(const Block_Writer&) = delete;
  Block_Writer& operator=(const Block_Writer&) = delete;

  void put(const char* s, size_t n) {
    if (n > BLOCK - used) flush();
    if (n > BLOCK) {
      fwrite(s, 1, n, out);
      return;
    }
    memcpy(text + used, s, n);
    used += n;
  }
  template <size_t N>
  void put(const char (&literal)[N]) {
    put(literal, N - 1);
  }
  void put(char c) { put(&c, 1); }
  void flush() {
    fwrite(text, 1, used, out);
    used = 0;
  }

 private:
  static const size_t BLOCK = size_t(1) << 20;
  FILE* out;
  char* text;
  size_t used = 0;
};

// "x y z" of one table's entries, each entry formatted once on first use
// and copied for every further corner that refers to it.
class Entry_Texts {
 public:
  Entry_Texts(const vec3_list& table, const vec3_list& made) : table(table), made(made) {
    // Zeroed: no entry's text is made yet.
    places = static_cast<Place*>(resize_table(nullptr, 0, places_bytes()));
  }
  ~Entry_Texts() {
    release_table(places, places_bytes());
    release_table(texts, capacity);
  }
  Entry_Texts(const Entry_Texts&) = delete;
  Entry_Texts& operator=(const Entry_Texts&) = delete;

  void put(Block_Writer& out, int reference) {
    if (reference < 0) {
      char buffer[MAX_TEXT];
      out.put(buffer, format(buffer, table_entry(table, made, reference)));
      return;
    }
    Place& place = places[reference];
    if (place.length == 0) {
      if (MAX_TEXT > capacity - used) {
        size_t grown = capacity < (size_t(1) << 16) ? size_t(1) << 16 : 2 * capacity;
        texts = static_cast<char*>(resize_table(texts, capacity, grown));
        capacity = grown;
      }
      place.start = used;
      place.length = static_cast<uint32_t>(format(texts + used, table.items[reference]));
      used += place.length;
    }
    out.put(texts + place.start, place.length);
  }

 private:
  // Three numbers of at most 330 characters and two blanks.
  static const size_t MAX_TEXT = 3 * 330 + 2;
  static size_t format(char* buffer, const vec3& v) {
    size_t n = wt_format_fixed(buffer, v.x);
    buffer[n++] = ' ';
    n += wt_format_fixed(buffer + n, v.y);
    buffer[n++] = ' ';
    n += wt_format_fixed(buffer + n, v.z);
    return n;
  }
  size_t places_bytes() const { return static_cast<size_t>(table.count) * sizeof(Place); }
  struct Place {
    uint64_t start : 48;
    uint64_t length : 16;
  };

  const vec3_list& table;
  const vec3_list& made;
  Place* places = nullptr;
  char* texts = nullptr;
  size_t used = 0, capacity = 0;
};

void show_material_record(FILE* out, const material_record* m) {
  fprintf(out, "Material %s {\n", wt_safe_name(m->name).c_str());
  fprintf(out, "        Ambient   %lf %lf %lf\n", m->ambient[0], m->ambient[1], m->ambient[2]);
  fprintf(out, "        Diffuse   %lf %lf %lf\n", m->diffuse[0], m->diffuse[1], m->diffuse[2]);
  fprintf(out, "        Emission  0.0 0.0 0.0\n");
  fprintf(out, "        Specular  %lf %lf %lf\n", m->specular[0], m->specular[1], m->specular[2]);
  fprintf(out, "        Shininess %lf      \n", m->shininess);
  fprintf(out, "        Alpha     %lf     \n", m->alpha);
  fprintf(out, "}                         \n");
}

material_record default_material() {
  material_record m;
  memset(&m, 0, sizeof m);
  m.name = const_cast<char*>("default");
  m.ambient[0] = m.ambient[1] = m.ambient[2] = 0.2;
  m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 0.8;
  m.alpha = 1.0;
  return m;
}

void show_default_material(FILE* out) {
  static material_record m = default_material();
  materials = &m;
  mat_count = 0;
  current = m;
  show_material_record(out, &m);
}

// Whether a node refers to "default" while the library has no such material.
bool needs_default_beside_library() {
  for (int i = 0; i <= mat_count; ++i)
    if (strcmp(materials[i].name, "default") == 0) return false;
  for (int i = 0; i < node_current_dim; ++i)
    if (strcmp(nodelist[i].material_name, "default") == 0) return true;
  return false;
}

struct Triangle_Texts {
  Entry_Texts points{vertices, made_points};
  Entry_Texts normals{vnormals, made_normals};
  Entry_Texts textures{vtextures, made_textures};
};

void put_corners(Block_Writer& out, Entry_Texts& texts, const int* references) {
  texts.put(out, references[0]);
  out.put(' ');
  texts.put(out, references[1]);
  out.put(' ');
  texts.put(out, references[2]);
}

void show_triangle(Block_Writer& out, Triangle_Texts& texts, const triangle_record* t) {
  out.put("\ttriangle p ");
  put_corners(out, texts.points, t->p);
  out.put(' ');
  if (t->has_normals) {
    out.put("\\\n\t         n ");
    put_corners(out, texts.normals, t->n);
  }
  if (t->has_textures) {
    out.put("\\\n\t         t ");
    put_corners(out, texts.textures, t->t);
  }
  out.put('\n');
}

void show_node(FILE* out, const node_record* node) {
  fprintf(out, "Node %s_%s {\n", base_name.c_str(), wt_safe_name(node->name).c_str());
  fprintf(out, "       material    %s\n", wt_safe_name(node->material_name).c_str());
  if (node->texture_name != nullptr)
    fprintf(out, "       texture     %s \n", wt_safe_name(node->texture_name).c_str());
  fprintf(out, "       geometry    %s_%s \n", base_name.c_str(), wt_safe_name(node->geometry_name).c_str());
  fprintf(out, "}                     \n");
}

}  // namespace

// 1 when no material before the index has the same texture file name.
int is_not_a_duplicate(const char* texture, int index) {
  for (int i = 0; i < index; ++i)
    if (materials[i].texture != nullptr && strcmp(materials[i].texture, texture) == 0) return 0;
  return 1;
}

int generate_report(const char* path) {
  FILE* out = fopen(path, "w");
  if (out == nullptr) {
    fprintf(stderr, "Objtokaz: could not open '%s' for output\n", path);
    return 0;
  }
  static char out_buffer[1 << 16];
  setvbuf(out, out_buffer, _IOFBF, sizeof out_buffer);

  std::string base = inputfile_name;
  for (char& c : base)
    if (c == '.') c = '_';
  base_name = wt_safe_name(base.c_str());

  if (!found_material) {
    show_default_material(out);
  } else {
    for (int i = 0; i <= mat_count; ++i) show_material_record(out, &materials[i]);
    if (needs_default_beside_library()) {
      material_record m = default_material();
      show_material_record(out, &m);
    }
  }

  if (found_textures) {
    fputs("\n", out);
    for (int i = 0; i <= mat_count; ++i) {
      const char* texture = materials[i].texture;
      if (texture == nullptr || !is_not_a_duplicate(texture, i)) continue;
      char* name = copy_text(texture);
      strip_file_extension(name);
      fprintf(out, "Texture %s  {\n", wt_safe_name(name).c_str());
      fprintf(out, "\tImage %s\n", wt_quoted(texture).c_str());
      fputs("}\n\n", out);
      free(name);
    }
  }

  Triangle_Texts texts;
  for (int i = 0; i < node_current_dim; ++i) {
    const node_record* node = &nodelist[i];
    fprintf(out, "TriangleList %s_%s {\n", base_name.c_str(), wt_safe_name(node->geometry_name).c_str());
    {
      Block_Writer triangles(out);
      for (int k = 0; k < node->count; ++k) show_triangle(triangles, texts, &node->triangles[k]);
    }
    fputs("}\n\n", out);
    fprintf(stdout, "Objtokaz: %d triangles in shape n. %d \n", node->count, i + 1);
  }
  for (int i = 0; i < node_current_dim; ++i) show_node(out, &nodelist[i]);

  if (ferror(out) | (fclose(out) != 0)) {
    fprintf(stderr, "Objtokaz: could not write '%s'\n", path);
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISREG(st.st_mode)) unlink(path);  // no truncated world is left
    return 0;
  }
  return 1;
}
