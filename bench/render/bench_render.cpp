// The render program taking turns with its peers on generated tori (whole
// processes, a warm-up of each, five rounds, medians, the growth):
// - writing scenes of 250,000, 500,000 and 1,000,000 triangles as Rayshade
//   scene files (rayshade.yq -norender) beside ivcat reading the same
//   Inventor file and writing it again as Inventor text;
// - a whole render into an image file (rayshade.yq -tofile: translation,
//   ray tracer, image conversion) of scenes of 10,000, 20,000 and 40,000
//   triangles with three lights at 389 x 267 beside povray rendering the
//   same scene written by hand in its own language, with the same options.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"

namespace {

struct Torus {
  std::vector<float> points;   // x y z
  std::vector<int> triangles;  // three indices each
};

Torus makeTorus(int rings, int segments) {
  Torus torus;
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < segments; j++) {
      double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / segments;
      torus.points.push_back(float((2 + 0.7 * cos(v)) * cos(u)));
      torus.points.push_back(float(0.7 * sin(v)));
      torus.points.push_back(float((2 + 0.7 * cos(v)) * sin(u)));
    }
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < segments; j++) {
      int a = i * segments + j, b = ((i + 1) % rings) * segments + j;
      int c = ((i + 1) % rings) * segments + (j + 1) % segments, d = i * segments + (j + 1) % segments;
      torus.triangles.insert(torus.triangles.end(), {a, b, c, a, c, d});
    }
  return torus;
}

const char* const LIGHTS[3][2] = {{"1 0 0", "5 4 6"}, {"0 1 0", "-5 4 6"}, {"0 0 1", "0 -5 6"}};

void writeInventor(const Torus& torus, const std::string& path) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) exit(1);
  fprintf(f, "#Inventor V2.1 ascii\n\nSeparator {\n");
  fprintf(f, "  PerspectiveCamera { position 0 5 7 orientation 1 0 0 -0.62 focalDistance 8.6 }\n");
  for (auto& light : LIGHTS)
    fprintf(f, "  PointLight { color %s location %s }\n", light[0], light[1]);
  fprintf(f, "  Material { diffuseColor 0.8 0.8 0.8 }\n  Coordinate3 { point [\n");
  for (size_t i = 0; i < torus.points.size(); i += 3)
    fprintf(f, "    %g %g %g,\n", torus.points[i], torus.points[i + 1], torus.points[i + 2]);
  fprintf(f, "  ] }\n  IndexedFaceSet { coordIndex [\n");
  for (size_t i = 0; i < torus.triangles.size(); i += 3)
    fprintf(f, "    %d, %d, %d, -1,\n", torus.triangles[i], torus.triangles[i + 1],
            torus.triangles[i + 2]);
  fprintf(f, "  ] }\n}\n");
  fclose(f);
}

// The same scene by hand in POV-Ray's language: flat triangles in a mesh,
// three point lights, the camera the render program's translation gives.
void writePov(const Torus& torus, const std::string& path) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) exit(1);
  fprintf(f, "#version 3.7;\nglobal_settings { assumed_gamma 1.0 ambient_light rgb 0 }\n");
  fprintf(f, "camera { perspective location <0,5,7> sky <0,0.8139,-0.5810> up y "
             "right -x*389/267 angle 65.56 look_at <0,0,0> }\n");
  for (auto& light : LIGHTS) {
    float c[3], p[3];
    sscanf(light[0], "%f %f %f", &c[0], &c[1], &c[2]);
    sscanf(light[1], "%f %f %f", &p[0], &p[1], &p[2]);
    fprintf(f, "light_source { <%g,%g,%g> color rgb <%g,%g,%g> }\n", p[0], p[1], p[2], c[0], c[1],
            c[2]);
  }
  fprintf(f, "mesh {\n");
  auto point = [&](int i) {
    return "<" + std::to_string(torus.points[3 * i]) + "," + std::to_string(torus.points[3 * i + 1]) +
           "," + std::to_string(torus.points[3 * i + 2]) + ">";
  };
  for (size_t i = 0; i < torus.triangles.size(); i += 3)
    fprintf(f, "triangle { %s,%s,%s }\n", point(torus.triangles[i]).c_str(),
            point(torus.triangles[i + 1]).c_str(), point(torus.triangles[i + 2]).c_str());
  fprintf(f, "texture { pigment { rgb 0.8 } finish { ambient 0.25 diffuse 1 } } }\n");
  fclose(f);
}

std::string folder(const char* name) {
  std::string path = tvbench::scratchFolder("bench_render") + "/" + name;
  mkdir(path.c_str(), 0755);
  return path;
}

// How many times the word stands in the file (blank- or comma-separated).
long countWords(const std::string& path, const std::string& word) {
  std::ifstream in(path);
  std::string token;
  long n = 0;
  while (in >> token)
    if (token == word || token == word + ",") n++;
  return n;
}

// Width times height of an image that netpbm reads (after conversion).
long pixels(const std::string& toPnm, const std::string& file) {
  std::string out = file + ".size";
  tvbench::run({"sh", "-c", toPnm + " " + file + " 2>/dev/null | pnmfile"}, out);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int width = 0, height = 0;
  size_t at = text.find(", ");
  if (at != std::string::npos) sscanf(text.c_str() + at + 2, "%d by %d", &width, &height);
  return (long)width * height;
}

}  // namespace

int main() {
  tvbench::describePeer("the scene file: ivcat reading the same Inventor file and writing it as text; the render: "
                        "povray rendering the same scene written in its own language with the same options; all "
                        "whole processes taking turns");
  const std::string rayshade = tvbench::stagePath("subsystems/render/rayshade/rayshade.yq");
  std::string scenes = folder("scenes"), write = folder("write");
  tvbench::ScaledTurns writes("triangles");
  const int writeSizes[3][2] = {{500, 250}, {707, 354}, {1000, 500}};  // 250,000 to 1,000,000 triangles
  for (const auto& size : writeSizes) {
    std::string scene = scenes + "/torus.iv";
    writeInventor(makeTorus(size[0], size[1]), scene);
    std::vector<tvbench::TurnJob> jobs = {
        {"rayshade.yq -norender", {rayshade, "-nocopyright", "-norender", "-d", write, scene}},
        {"ivcat (text out)", {"ivcat", scene}},
    };
    jobs[1].outputPath = write + "/ivcat.iv";
    if (!writes.measure(std::to_string(2 * size[0] * size[1]), jobs, {1, -1})) return 1;
    // ivcat's text is not counted: the scene's triangles are the ones generated.
    tvbench::checkCounts("triangles written", countWords(write + "/Rayshade.ray", "triangle"), 2L * size[0] * size[1]);
  }
  tvbench::ScaledTurns renders("triangles");
  const int renderSizes[3][2] = {{100, 50}, {141, 71}, {200, 100}};  // 10,000 to 40,000 triangles
  std::string images = folder("images"), work = folder("render"), pov = folder("povray");
  for (const auto& size : renderSizes) {
    Torus torus = makeTorus(size[0], size[1]);
    std::string scene = scenes + "/small.iv";
    writeInventor(torus, scene);
    writePov(torus, pov + "/torus.pov");
    std::vector<tvbench::TurnJob> jobs = {
        // The render removes its work folder when done (-r): each run makes it
        // again, through a shell as the peer's run goes through one.
        {"rayshade.yq -tofile (389 x 267)",
         {"sh", "-c", "mkdir -p \"$1\" && exec \"$0\" -nocopyright -tofile -r -d \"$1\" -image \"$2\" torus.rgb rgb \"$3\"",
          rayshade, work, images, scene}},
        {"povray, the same scene by hand",
         {"sh", "-c",
          "cd " + pov + " && povray +Itorus.pov +Otorus.ppm +FP +W389 +H267 -D -P +WT4 File_Gamma=1.0 -V 2>/dev/null"}},
    };
    if (!renders.measure(std::to_string(2 * size[0] * size[1]), jobs, {1, -1})) return 1;
    tvbench::checkCounts("pixels", pixels("sgitopnm", images + "/torus.rgb"), pixels("cat", pov + "/torus.ppm"));
  }
  tvbench::run({"rm", "-rf", tvbench::scratchFolder("bench_render")});
  return tvbench::comparisonStatus();
}
