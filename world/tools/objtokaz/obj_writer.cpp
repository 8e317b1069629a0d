// Writing the world text file from the tables: materials, textures, one
// triangle list and one node block per node.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "objtokaz.h"
#include "world_text.h"

namespace {

std::string base_name;

void put_numbers(FILE* out, const vec3* v, int count) {
  char buffer[1100];
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    used += wt_format_fixed(buffer + used, v[i].x);
    buffer[used++] = ' ';
    used += wt_format_fixed(buffer + used, v[i].y);
    buffer[used++] = ' ';
    used += wt_format_fixed(buffer + used, v[i].z);
    if (used > 1000) {
      fwrite(buffer, 1, used, out);
      used = 0;
    }
    if (i + 1 < count) buffer[used++] = ' ';
  }
  fwrite(buffer, 1, used, out);
}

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

void show_triangle(FILE* out, const triangle_record* t) {
  fputs("\ttriangle p ", out);
  put_numbers(out, t->p, 3);
  fputc(' ', out);
  if (t->has_normals) {
    fputs("\\\n\t         n ", out);
    put_numbers(out, t->n, 3);
  }
  if (t->has_textures) {
    fputs("\\\n\t         t ", out);
    put_numbers(out, t->t, 3);
  }
  fputc('\n', out);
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

  for (int i = 0; i < node_current_dim; ++i) {
    const node_record* node = &nodelist[i];
    fprintf(out, "TriangleList %s_%s {\n", base_name.c_str(), wt_safe_name(node->geometry_name).c_str());
    for (int k = 0; k < node->count; ++k) show_triangle(out, &node->triangles[k]);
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
