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
// A writer asks for room for the most a piece can take, writes into it and
// then says where it ended.
class Block_Writer {
 public:
  explicit Block_Writer(FILE* out) : out(out), text(new char[BLOCK]) {}
  ~Block_Writer() {
    flush();
    delete[] text;
  }
  Block_Writer(const Block_Writer&) = delete;
  Block_Writer& operator=(const Block_Writer&) = delete;

  // At least `bytes` (at most BLOCK) of room.
  char* room(size_t bytes) {
    if (bytes > BLOCK - used) flush();
    return text + used;
  }
  void written_to(char* end) { used = size_t(end - text); }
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

template <size_t N>
char* put(char* to, const char (&literal)[N]) {
  memcpy(to, literal, N - 1);
  return to + N - 1;
}

// "x y z" of one table's entries. A corner's entry is formatted where it is
// written and kept in a slot chosen by its place, from which the further
// corners that refer to it while it stays there copy it. Corners of a mesh
// refer to entries near each other, so a table of some thousand slots keeps
// nearly all of them, and far less fresh memory is taken than by a text for
// every entry.
class Entry_Texts {
 public:
  // Three numbers of at most 330 characters and two blanks.
  static const size_t MAX_TEXT = 3 * 330 + 2;
  // Short texts are copied this many bytes at a time, so the room a text is
  // written into must reach this much further than the text.
  static const size_t COPY = 32;

  explicit Entry_Texts(const vec3_list& table, const vec3_list& made) : table(table), made(made) {
    size_t count = 1;
    while (count < size_t(table.count) && count < MOST_SLOTS) count *= 2;
    mask = count - 1;
    // Zeroed: every slot is empty.
    slots = static_cast<Slot*>(resize_table(nullptr, 0, slots_bytes()));
  }
  ~Entry_Texts() { release_table(slots, slots_bytes()); }
  Entry_Texts(const Entry_Texts&) = delete;
  Entry_Texts& operator=(const Entry_Texts&) = delete;

  // The entry's text at `to`; returns its end.
  char* put(char* to, int reference) {
    if (reference < 0) return to + format(to, table_entry(table, made, reference));
    Slot& slot = slots[size_t(reference) & mask];
    uint32_t tag = uint32_t(reference) + 1;
    if (slot.tag != tag) {
      size_t n = format(to, table.items[reference]);
      if (n <= sizeof slot.text) {
        slot.tag = tag;
        slot.length = uint32_t(n);
        memcpy(slot.text, to, n);
      }
      return to + n;
    }
    if (slot.length <= COPY)
      memcpy(to, slot.text, COPY);  // one fixed move; the bytes past the text are overwritten next
    else
      memcpy(to, slot.text, slot.length);
    return to + slot.length;
  }

 private:
  static const size_t MOST_SLOTS = size_t(1) << 16;
  struct Slot {
    uint32_t tag;  // the entry's place + 1, or 0 while empty
    uint32_t length;
    char text[56];
  };
  static size_t format(char* buffer, const vec3& v) {
    size_t n = wt_format_fixed(buffer, v.x);
    buffer[n++] = ' ';
    n += wt_format_fixed(buffer + n, v.y);
    buffer[n++] = ' ';
    n += wt_format_fixed(buffer + n, v.z);
    return n;
  }
  size_t slots_bytes() const { return (mask + 1) * sizeof(Slot); }

  const vec3_list& table;
  const vec3_list& made;
  Slot* slots = nullptr;
  size_t mask = 0;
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

char* put_corners(char* to, Entry_Texts& texts, const int* references) {
  to = texts.put(to, references[0]);
  *to++ = ' ';
  to = texts.put(to, references[1]);
  *to++ = ' ';
  return texts.put(to, references[2]);
}

// The normals' or texture coordinates' corners: at the positions' places,
// or at the stream's next three, past which `*t` then moves.
char* put_more_corners(char* to, Entry_Texts& texts, const int* positions, const int** t, bool at_positions) {
  if (at_positions) return put_corners(to, texts, positions);
  to = put_corners(to, texts, *t);
  *t += 3;
  return to;
}

// The most one triangle's text takes, with the room its last copy needs.
const size_t MAX_TRIANGLE_TEXT = 9 * (Entry_Texts::MAX_TEXT + 1) + 64 + Entry_Texts::COPY;

// The triangle at `t` in a node's stream; returns the stream's next triangle.
const int* show_triangle(Block_Writer& out, Triangle_Texts& texts, const int* t) {
  int flags = *t++;
  const int* positions = t;
  t += 3;
  char* to = put(out.room(MAX_TRIANGLE_TEXT), "\ttriangle p ");
  to = put_corners(to, texts.points, positions);
  *to++ = ' ';
  if (flags & TRIANGLE_NORMALS) {
    to = put(to, "\\\n\t         n ");
    to = put_more_corners(to, texts.normals, positions, &t, flags & TRIANGLE_NORMALS_AT_POSITIONS);
  }
  if (flags & TRIANGLE_TEXTURES) {
    to = put(to, "\\\n\t         t ");
    to = put_more_corners(to, texts.textures, positions, &t, flags & TRIANGLE_TEXTURES_AT_POSITIONS);
  }
  *to++ = '\n';
  out.written_to(to);
  return t;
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
    fprintf(stderr, "Objtokaz: could not open '%s' for output: %s\n", path, strerror(errno));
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
      const int* t = node->triangles;
      for (int k = 0; k < node->count; ++k) t = show_triangle(triangles, texts, t);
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
