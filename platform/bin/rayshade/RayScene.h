// The part of the Rayshade scene language that our scene writer produces,
// read into a plain description, and turned into POV-Ray's scene language.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace rayshade {

using Vec3 = std::array<double, 3>;

struct Surface {
  Vec3 ambient{0.1, 0.1, 0.1};
  Vec3 diffuse{0.8, 0.8, 0.8};
  Vec3 specular{0, 0, 0};
  double specpow = 15;
  double transp = 0;
  double reflect = 0;
  double index = 1;
};

struct Light {
  enum Kind { AMBIENT, POINT, DIRECTIONAL, SPOT } kind = POINT;
  Vec3 colour{1, 1, 1};
  Vec3 position{0, 0, 0};   // point and spot; the direction towards a directional light
  Vec3 target{0, 0, 0};     // spot
  double coef = 1, inner = 0, outer = 45;
};

// One primitive of an object. Points of a triangle carry normals (when
// given) and texture coordinates (triangleuv).
struct Primitive {
  enum Kind { TRIANGLE, SPHERE, CYLINDER, CONE, DISC, BOX } kind = TRIANGLE;
  std::vector<double> values;   // as written, without the surface
  bool hasNormals = false, hasUV = false;
  int surface = -1;             // index into Scene::surfaces, -1 the default
  bool hasTransform = false;
  std::array<double, 12> transform{};
};

struct Texture {
  std::string image;            // file in the ray tracer's folder
  std::string component = "diffuse";
  bool tile = false;            // "tile 1 1": the image is not repeated
};

struct Object {
  std::vector<Primitive> primitives;
  std::vector<Texture> textures;
};

struct Scene {
  int width = 389, height = 267;   // the render front end's default size
  Vec3 eye{0, -8, 0}, look{0, 0, 0}, up{0, 0, 1};
  double fov = 45;
  // Our own statement "orthographic W H D": parallel rays along eye to look,
  // across W by H centred on look, starting from the camera plane D before
  // look (fog is measured from there). eye and fov then only serve a
  // reader that sees in perspective.
  bool orthographic = false;
  double viewWidth = 0, viewHeight = 0, planeDistance = 0;
  // The part of the image to render: columns and rows (from the bottom)
  // minX maxX minY maxY, in pixels.
  bool hasWindow = false;
  std::array<int, 4> window{0, 0, 0, 0};
  int maxDepth = 5;
  double cutoff = 0.002;
  bool hasBackground = false;
  Vec3 background{0, 0, 0};
  bool fog = false, mist = false;
  Vec3 fogColour{1, 1, 1}, fogThinness{1, 1, 1};
  std::string report;           // report file, empty: none
  std::vector<Light> lights;
  std::vector<Surface> surfaces;
  std::vector<std::string> surfaceNames;   // named surfaces; "" for inline ones
  std::vector<Object> objects;
  long triangles = 0, primitives = 0;
};

// Reads the scene text. On an error returns false and sets error to
// "line N: what".
bool parse(const std::string& text, Scene& scene, std::string& error);

// Writes the scene in POV-Ray's language. textureFiles maps each texture
// image to the file POV-Ray reads ("" when it cannot be used); noShadows
// makes every light shadowless.
std::string toPov(const Scene& scene, const std::vector<std::string>& textureFiles,
                  bool noShadows);

}  // namespace rayshade
