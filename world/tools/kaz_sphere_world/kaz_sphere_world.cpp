// kaz_sphere_world [-t tessellation] [-m materials] [-s spheres] [-l levels]
//                  [-w width] [-o file]
// (-h prints the usage; an unknown option or other argument is refused.)
// Fills a world with randomly placed spheres of random colours, all sharing
// the same pre-tessellated levels of detail, and saves it as world text.
// The random numbers are never seeded, so equal options give equal worlds.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Gap_List.h"
#include "Geometry.h"
#include "Homogeneous.h"
#include "Std_Assert.h"
#include "Std_Common.h"
#include "WDB_Database.h"
#include "WDB_Material.h"
#include "WDB_Node.h"
#include "WDB_Tri_List.h"
#include "tv_backup.h"
#include "wdb_save.h"

namespace {

int n_tess = 16;
int n_materials = 10;
int n_spheres = 100;
int n_lod = 3;
float cube_width = 1000.0f;
const char* output_name = "sphere_world.3d";
bool named_output = false;

// More triangles than this would not fit in memory on the machines we run on.
const long kMaxTriangles = 50000000;

Gap_List<WDB_Material*>* materials;
Gap_List<WDB_Tri_List*>* lods;

const char* kUnit = "kaz_sphere_world";

void usage(FILE* to) {
  fprintf(to,
          "usage: kaz_sphere_world [-t tessellation] [-m materials] [-s spheres] [-l levels]\n"
          "                        [-w width] [-o file]\n"
          "Writes a world of randomly placed spheres (default file sphere_world.3d).\n");
}

// A value that is not a number is a wrong command line: said with the
// usage, and nothing is written.
[[noreturn]] void refuse(const char* text, const char* warning) {
  fprintf(stderr, "kaz_sphere_world: %s: '%s' is not a number\n", warning, text);
  usage(stderr);
  exit(1);
}

void scan_int(const char* text, int* setting, const char* warning) {
  char* end = nullptr;
  errno = 0;
  long value = strtol(text, &end, 10);
  if (end == text || *end || errno || value < INT_MIN || value > INT_MAX) refuse(text, warning);
  *setting = int(value);
}

void retrieve_arguments(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    usage(stdout);
    exit(0);
  }
  int option;
  while ((option = getopt(argc, argv, "t:m:s:l:w:o:")) != -1) {
    switch (option) {
      case 't': scan_int(optarg, &n_tess, "Invalid Tesselation Value"); break;
      case 'm': scan_int(optarg, &n_materials, "Invalid Material Count"); break;
      case 'l': scan_int(optarg, &n_lod, "Invalid LOD Count"); break;
      case 's': scan_int(optarg, &n_spheres, "Invalid Sphere Count"); break;
      case 'w':
        if (sscanf(optarg, "%f", &cube_width) != 1) refuse(optarg, "Invalid World Size");
        break;
      case 'o':
        output_name = str_new(optarg);
        named_output = true;
        break;
      default:  // getopt has said what is wrong
        usage(stderr);
        exit(1);
    }
  }
  if (optind < argc) {
    fprintf(stderr, "kaz_sphere_world: unexpected argument '%s'\n", argv[optind]);
    usage(stderr);
    exit(1);
  }
}

void initialize_materials(int count) {
  for (int i = 0; i < count; ++i) {
    WDB_Material* m = new WDB_Material();
    double r = 0.5 + drand48() / 2;
    double g = 0.5 + drand48() / 2;
    double b = 0.5 + drand48() / 2;
    m->set_diffuse(Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)));
    materials->insert_last(m);
  }
}

// A unit sphere, poles on the z axis, of `bands` bands from pole to pole
// and `sectors` slices around the axis; counter-clockwise seen from outside.
WDB_Tri_List* create_sphere(int bands, int sectors) {
  const double pi = 3.141592653589793;
  float d_theta = static_cast<float>(pi / bands);
  float d_phi = static_cast<float>(2 * (pi / sectors));
  int total = 2 * sectors * (bands - 1);
  printf("Allocating %d triangles\n", total);
  WDB_Tri_List* list = new WDB_Tri_List(total);
  list->begin_editing();

  const Point north(0, 0, 1), south(0, 0, -1);
  float phi = 0.0f, s_phi0 = 0.0f, c_phi0 = 1.0f;
  int index = 0;
  auto put = [&](const Point& a, const Point& b, const Point& c) {
    list->put(WDB_Triangle(a, b, c, toVector(a), toVector(b), toVector(c)), index++);
  };
  for (int j = 0; j < sectors; ++j) {
    phi = phi + d_phi;
    float s_phi1 = sinf(phi), c_phi1 = cosf(phi);
    auto p0 = [&](float t) { return Point(sinf(t) * c_phi0, sinf(t) * s_phi0, cosf(t)); };
    auto p1 = [&](float t) { return Point(sinf(t) * c_phi1, sinf(t) * s_phi1, cosf(t)); };
    float theta = d_theta;
    put(north, p0(theta), p1(theta));
    for (int r = 1; r <= bands - 2; ++r) {
      float next = theta + d_theta;
      put(p0(theta), p0(next), p1(next));
      put(p0(theta), p1(next), p1(theta));
      theta = next;
    }
    put(south, p1(theta), p0(theta));
    s_phi0 = s_phi1;
    c_phi0 = c_phi1;
  }
  list->end_editing();
  printf("Created %d triangles\n", index);
  return list;
}

void initialize_lod(int levels, int tessellation) {
  long first = static_cast<long>(tessellation) * tessellation;
  if (first < 36L * levels) first = 36L * levels;
  long step = levels > 1 ? (first - 36) / (levels - 1) : 0;
  auto divisions = [&](int i) {
    return static_cast<int>(ceilf(sqrtf(static_cast<float>(first - i * step))));
  };
  long total = 0;
  for (int i = 0; i < levels && total <= kMaxTriangles; ++i) total += 2L * divisions(i) * (divisions(i) - 1);
  if (total > kMaxTriangles)
    std_assert(STD_FATAL, "Tesselation Value or LOD Count too large", kUnit, __LINE__);
  for (int i = 0; i < levels; ++i) lods->insert_last(create_sphere(divisions(i), divisions(i)));
}

}  // namespace

int main(int argc, char** argv) {
  WDB_Database* world = new WDB_Database();
  materials = new Gap_List<WDB_Material*>();
  lods = new Gap_List<WDB_Tri_List*>();
  retrieve_arguments(argc, argv);
  if (n_materials < 1) std_assert(STD_FATAL, "Invalid Material Count", kUnit, __LINE__);
  if (n_lod < 1) std_assert(STD_FATAL, "Invalid LOD Count", kUnit, __LINE__);

  initialize_materials(n_materials);
  initialize_lod(n_lod, n_tess);

  world->begin_editing();
  const double q_root = pow(static_cast<double>(n_spheres), 0.3333333333333333);
  for (int s = 0; s < n_spheres; ++s) {
    float r = static_cast<float>(((drand48() * cube_width) / 2) / q_root * 0.5 + 1);
    float x = static_cast<float>(drand48() - 0.5) * cube_width;
    float y = static_cast<float>(drand48() - 0.5) * cube_width;
    float z = static_cast<float>(drand48() - 0.5) * cube_width;
    int choice = static_cast<int>(drand48() * n_materials);
    HFrame frame(Frame::scaling(r, r, r) * Frame::translation(x, y, z));
    WDB_Node* node = new WDB_Node("Sphere", frame, (*lods)[0], (*materials)[choice], nullptr);
    for (int i = 1; i < n_lod; ++i) node->insert_lod((*lods)[i], i);
    world->put(node);
  }
  world->end_editing();
  fflush(stdout);
  // The default file is our choice, not the user's: an old one is kept.
  std::string backup, why;
  if (!named_output && !tvout::keepOld(output_name, &backup, &why)) {
    fprintf(stderr, "kaz_sphere_world: cannot keep the old %s: %s\n", output_name, why.c_str());
    return 1;
  }
  bool saved = wdb_save(*world, output_name);
  if (tvout::settleOld(output_name, backup))
    printf("kaz_sphere_world: the old %s is kept as %s\n", output_name, backup.c_str());
  if (!saved) return 1;
  printf("kaz_sphere_world: wrote %d spheres to %s\n", n_spheres, output_name);
  return 0;
}
