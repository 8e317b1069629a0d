// Material and Texture blocks, each written once, at the first shape that
// uses them. Materials are shared by content, textures by node.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "fromvrml.h"
#include "pix_support.h"
#include "wdb_scratch.h"
#include "world_text.h"

namespace {

const float kDefaultAmbient[3] = {0.2f, 0.2f, 0.2f};
const float kDefaultDiffuse[3] = {0.8f, 0.8f, 0.8f};
const float kBlack[3] = {0.0f, 0.0f, 0.0f};

// The first values of a material, with VRML's defaults for empty fields.
struct First_Values {
  // The pointers lead into the material node or to the constants above, so the struct must not
  // outlive the node.
  const float* ambient;
  const float* diffuse;
  const float* specular;
  const float* emissive;
  float shininess;
  float transparency;
};

First_Values first_values(const QvMaterial* m) {
  return First_Values{first_colour(m->ambientColor, kDefaultAmbient),
                      first_colour(m->diffuseColor, kDefaultDiffuse),
                      first_colour(m->specularColor, kBlack),
                      first_colour(m->emissiveColor, kBlack),
                      first_value(m->shininess, 0.2f),
                      first_value(m->transparency, 0.0f)};
}

// Compares exactly: colours that differ in the last bit count as two materials.
bool same3(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Compares the values after the defaults are filled in, so a material with no diffuse colour
// equals one that spells out 0.8 0.8 0.8.
bool same_content(const QvMaterial* a, const QvMaterial* b) {
  First_Values x = first_values(a), y = first_values(b);
  return same3(x.ambient, y.ambient) && same3(x.diffuse, y.diffuse) && same3(x.specular, y.specular) &&
         same3(x.emissive, y.emissive) && x.shininess == y.shininess && x.transparency == y.transparency;
}

// Writes the image of the texture into a file; the name goes into `path`.
void write_image(const QvSFImage& image, int index, std::string* path) {
  if (tmp_texture_files) {
    char name[PATH_MAX];
    // The temporary file is created here to claim its name, then closed, and pixmap_open_write
    // opens it again by that name.
    FILE* reserved = wdb_create_temp("KAZTX", name, sizeof name);
    if (reserved == nullptr) {
      fprintf(stderr, "can't open image in write mode\n");
      fail_exit();
    }
    fclose(reserved);
    *path = name;
  } else {
    *path = fileprefix + "_text_" + std::to_string(index) + ".rgb";
  }
  int width = image.size[0], height = image.size[1], components = image.numComponents;
  if (pixmap_open_write(path->c_str(), width, height, components) == nullptr) {
    fprintf(stderr, "can't open image in write mode\n");
    if (tmp_texture_files) unlink(path->c_str());
    fail_exit();
  }
  // The second argument is the length of a row in bytes: 64 pixels of 3 components make 192.
  int saved = pixmap_save(image.bytes(), width * components);
  // The close stands first in the condition so that it runs even when saving failed; the save
  // result was kept for that reason.
  if (pixmap_close() != 0 || saved != 0) {
    fprintf(stderr, "can't write image %s\n", path->c_str());
    fail_exit();
  }
}

}  // namespace

// Gives the first entry that is the same node or has the same content. The result is -1 both for
// an empty stack and for a material not yet written, so callers that need the difference must test
// the stack.
int get_material_index(QvState* state) {
  QvElement* top = state->getTopElement(QvState::MaterialIndex);
  if (top == nullptr) return -1;
  const QvMaterial* current = static_cast<QvMaterial*>(top->data);
  for (size_t i = 0; i < Mat_table.size(); ++i)
    if (Mat_table[i] == current || same_content(Mat_table[i], current)) return static_cast<int>(i);
  return -1;
}

// Compares node pointers only, so two nodes with equal images get a block each.
int get_texture_index(QvState* state) {
  QvElement* top = state->getTopElement(QvState::Texture2Index);
  if (top == nullptr) return -1;
  for (size_t i = 0; i < Text_table.size(); ++i)
    if (Text_table[i] == top->data) return static_cast<int>(i);
  return -1;
}

// The material stack must not be empty: the index is -1 in that case too, and the top element is
// then used without a test. print_shape_material makes sure of this.
void PrintMaterial(QvState* state) {
  if (get_material_index(state) >= 0) return;
  QvMaterial* m = static_cast<QvMaterial*>(state->getTopElement(QvState::MaterialIndex)->data);
  int i = static_cast<int>(Mat_table.size());
  Mat_table.push_back(m);
  First_Values v = first_values(m);
  printf("Material %s_mat_%d  {\n", fileprefix.c_str(), i);
  printf("\tAmbient    %f %f %f\n", v.ambient[0], v.ambient[1], v.ambient[2]);
  printf("\tDiffuse    %f %f %f\n", v.diffuse[0], v.diffuse[1], v.diffuse[2]);
  printf("\tEmission   %f %f %f\n", v.emissive[0], v.emissive[1], v.emissive[2]);
  printf("\tSpecular   %f %f %f\n", v.specular[0], v.specular[1], v.specular[2]);
  // Values up to 1 are scaled to a range of 128, so 0.2 prints as 25.6. A larger value is taken to
  // be on that scale already and printed unchanged.
  printf("\tShininess  %f\n", v.shininess > 1.0f ? v.shininess : v.shininess * 128);
  // Transparency turns into opacity: 0.25 gives an alpha of 0.75.
  printf("\tAlpha      %f \n", 1 - v.transparency);
  printf("}\n");
}

void PrintDefaultMaterial() {
  printf("Material default_material  {\n");
  printf("\tAmbient    0.1 0.1 0.1\n");
  printf("\tDiffuse    0.8 0.8 0.8\n");
  printf("\tEmission   0.0 0.0 0.0\n");
  printf("\tSpecular   0.0 0.0 0.0\n");
  printf("\tShininess  0.0\n");
  printf("\tAlpha      1.0\n");
  printf("}\n");
}

// A shape without a material shares one default block, written at the first such shape; the flag
// holds until Init_VRML clears it.
void print_shape_material(QvState* state) {
  if (!state->isEmpty(QvState::MaterialIndex)) {
    PrintMaterial(state);
  } else if (!default_printed) {
    PrintDefaultMaterial();
    default_printed = 1;
  }
}

// Needs a texture on the stack, which ParseIndexedFaceSet checks before the call. A file name
// takes precedence over an inline image, and a node with neither gets an empty block but still
// uses up a number.
void PrintTexture(QvState* state) {
  if (get_texture_index(state) >= 0) return;
  QvTexture2* t = static_cast<QvTexture2*>(state->getTopElement(QvState::Texture2Index)->data);
  int i = static_cast<int>(Text_table.size());
  printf("Texture %s_text_%d  {\n", fileprefix.c_str(), i);
  if (!t->filename.value.empty()) {
    printf("\tImage   %s\n", wt_quoted(t->filename.getString()).c_str());
  } else if (t->image.bytes() != nullptr) {
    std::string path;
    fflush(stdout);
    write_image(t->image, i, &path);
    printf("\t%s   %s\n", tmp_texture_files ? "Tmpimage" : "Image", wt_quoted(path.c_str()).c_str());
  }
  printf("}\n\n");
  // Added at the end, yet its index is still the i printed above, because nothing else enters the
  // table in between.
  Text_table.push_back(t);
}
