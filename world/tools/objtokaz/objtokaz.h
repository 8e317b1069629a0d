// The tables of objtokaz: what the OBJ and MTL readers collect and the world
// text writer writes. Plain C style: global tables on the C heap, grown as
// needed and never given back.
#pragma once

#include <cstdio>

struct vec3 {
  double x, y, z;
};

struct vec3_list {
  vec3* items;
  int count;
  int capacity;
};

struct material_record {
  char* name;  // newmtl's name with every point replaced by an underscore
  double ambient[3], diffuse[3], specular[3], emission[3];
  double shininess;
  double alpha;
  char* texture;  // the texture file name as the library writes it, or null
};

// A stored corner refers to its position, normal and texture coordinate by
// their places in the tables: 0, 1, ... in vertices, vnormals and vtextures;
// NO_ENTRY for (0, 0, 0), which absent and bad indices give; MADE_BASE - k
// for entry k of the made_* tables, which hold the corners that the
// tessellator makes where edges cross. Each value is thus held once, however
// many corners use it.
const int NO_ENTRY = -1;
const int MADE_BASE = -2;

// A node's triangles lie one after another in a stream of words, each with
// only the places it has: a word of flags, its three position places, then
// three normal places when it has normals and three texture places when it
// has textures. Normals or texture coordinates at the same places as the
// positions, as many files give them, are only flagged.
const int TRIANGLE_NORMALS = 1;
const int TRIANGLE_TEXTURES = 2;
const int TRIANGLE_NORMALS_AT_POSITIONS = 4;
const int TRIANGLE_TEXTURES_AT_POSITIONS = 8;
const int MAX_TRIANGLE_WORDS = 10;

struct node_record {
  int* triangles;
  size_t words;     // used in the stream
  size_t capacity;  // of the stream, in words
  int count;        // of triangles
  char* geometry_name;
  char* name;
  char* material_name;
  char* texture_name;  // the material's texture file name without extension, or null
};

extern vec3_list vertices, vnormals, vtextures;
extern vec3_list made_points, made_normals, made_textures;
// The entry of a table that a stored corner refers to.
const vec3& table_entry(const vec3_list& table, const vec3_list& made, int reference);

extern material_record* materials;
extern int mat_count;  // index of the last material, -1 before the first
extern material_record current;
extern int found_material;
extern int found_textures;

extern node_record* nodelist;
extern int node_current_dim;
extern int node_current_pos;
extern int use_default_node;

extern char* inputfile_name;
extern char* inputfile_dir;

// Number of warnings written; a conversion with warnings still succeeds.
extern long warning_count;

void initialize();
int ParseLines(const char* path);
void parse_mtlib(char* line);
int generate_report(const char* path);
// 1 when no material before the index has the same texture file name.
int is_not_a_duplicate(const char* texture, int index);

// Helpers shared by the readers and the writer.
char* copy_text(const char* text);
// The large tables (the vec3 lists, the triangles of a node, the writer's
// texts) live in mappings of huge pages where they are large: a table of
// millions of entries would otherwise take a page fault every 4 KiB. A
// table of old_bytes (0 for none) grows or shrinks to new_bytes without a
// copy; what is added is zeroed. Ends the program when there is no memory
// left.
void* resize_table(void* items, size_t old_bytes, size_t new_bytes);
void release_table(void* items, size_t bytes);
void error(const char* message);
void strip_newline(char* line);
char* blank_skip(char* line);
// Points become underscores (in place).
void point_to_underscore(char* text);
// Cuts at the last point (in place).
void strip_file_extension(char* text);
void normalize_vec(vec3* v);
// The first word of the text after the first word (the keyword): a fresh
// copy, or null when there is none.
char* second_word(const char* line);

// The program's whole run (main.cpp's main calls it); returns its status.
int objtokaz_main(int argc, char** argv);
