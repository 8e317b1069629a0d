// Rayshade scene -> POV-Ray 3.7 scene. The camera gets a right vector
// pointing to -x, which makes POV-Ray's coordinates right-handed like ours.
#include <math.h>
#include <stdio.h>

#include <map>
#include <tuple>

#include "RayScene.h"

namespace rayshade {
namespace {

// Nine significant digits keep the scene text short: 0.5 prints as 0.5 and 1e-7 as 1e-07. Numbers
// that differ only beyond the ninth digit print alike, which solid() uses to find shapes whose two
// ends coincide.
std::string num(double v) {
  char text[64];
  snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::string vec(const Vec3& v) { return "<" + num(v[0]) + "," + num(v[1]) + "," + num(v[2]) + ">"; }

// Prints three values starting at index i of a primitive's flat number list. There is no bounds
// check, so i + 2 must lie inside the list; the parser's number counts see to that.
std::string vecAt(const std::vector<double>& v, size_t i) {
  return "<" + num(v[i]) + "," + num(v[i + 1]) + "," + num(v[i + 2]) + ">";
}

double length(const std::vector<double>& v, size_t i) {
  return sqrt(v[i] * v[i] + v[i + 1] * v[i + 1] + v[i + 2] * v[i + 2]);
}

// The twelve numbers are three rows of the linear part and then the translation, the order the
// parser stores and POV-Ray's matrix keyword expects, so nothing is transposed.
std::string matrix(const std::array<double, 12>& m) {
  std::string text = " matrix <";
  for (int i = 0; i < 12; i++) text += (i ? "," : "") + num(m[i]);
  return text + ">";
}

// Declares one texture for each pair of surface and image used.
class Textures {
 public:
  // Keeps references only, so the scene, the file list and the output text must outlive this
  // object. Declarations are appended straight to the output text.
  Textures(const Scene& scene, const std::vector<std::string>& files, std::string& out)
      : scene_(scene), files_(files), out_(out) {}

  // Returns the texture's identifier and, on first use only, appends its declaration to the
  // output. The call therefore has a side effect, and the text that uses the identifier must end
  // up after that output.
  std::string name(int surface, int image, bool once) {
    auto key = std::make_tuple(surface, image, once);
    auto found = names_.find(key);
    if (found != names_.end()) return found->second;
    // The count is read before the new key is stored, so the first texture is T0 and the next T1.
    std::string id = "T" + std::to_string(names_.size());
    names_[key] = id;
    // Surface -1 means that none was applied; a default Surface stands in for it.
    Surface s = surface >= 0 ? scene_.surfaces[surface] : Surface();
    out_ += "#declare " + id + " = texture {";
    if (image >= 0) {
      const std::string& file = files_[image];
      // The file's extension doubles as POV-Ray's image type keyword, so page.png gives png. The
      // names passed in need an extension that POV-Ray knows as an image type.
      std::string kind = file.substr(file.rfind('.') + 1);
      out_ += " uv_mapping pigment { image_map { " + kind + " \"" + file + "\" interpolate 2" +
              (once ? " once" : "") + " } }";
    } else {
      out_ += " pigment { rgbt <" + num(s.diffuse[0]) + "," + num(s.diffuse[1]) + "," +
              num(s.diffuse[2]) + "," + num(s.transp) + "> }";
    }
    // POV-Ray scales ambient light by the pigment; Rayshade gives it apart.
    double d = (s.diffuse[0] + s.diffuse[1] + s.diffuse[2]) / 3;
    double a = (s.ambient[0] + s.ambient[1] + s.ambient[2]) / 3;
    // An average ambient of 0.1 over an average diffuse of 0.5 gives 0.2, which POV-Ray multiplies
    // by the pigment to get 0.1 back. For an image, or a diffuse average below 0.01, there is no
    // usable divisor and the plain average is taken.
    double ambient = image >= 0 || d < 0.01 ? a : fmin(1.0, a / d);
    // The phong amount is a single number, so the strongest of the three channels is used.
    double specular = fmax(s.specular[0], fmax(s.specular[1], s.specular[2]));
    out_ += " finish { ambient " + num(ambient) + " diffuse 1";
    if (specular > 0) out_ += " phong " + num(specular) + " phong_size " + num(fmax(1, s.specpow));
    if (s.reflect > 0) out_ += " reflection " + num(s.reflect);
    out_ += " } }\n";
    if (s.transp > 0 && s.index != 1) {
      // Refraction lives in the object's interior, not in its texture.
      interiors_[id] = " interior { ior " + num(s.index) + " }";
    }
    return id;
  }

  // Gives an empty string for a texture without refraction, so the caller can append the result
  // unconditionally. It finds something only after name() has declared that texture.
  std::string interior(const std::string& id) const {
    auto found = interiors_.find(id);
    return found == interiors_.end() ? "" : found->second;
  }

 private:
  const Scene& scene_;
  const std::vector<std::string>& files_;
  std::string& out_;
  std::map<std::tuple<int, int, bool>, std::string> names_;
  std::map<std::string, std::string> interiors_;
};

std::string triangle(const Primitive& p, const std::string& texture) {
  const auto& v = p.values;
  // Each corner takes 3 numbers for its position, 6 with a normal, or 8 with a normal and uv. With
  // stride 8 the normals start at 3, 11 and 19 and the uv pairs at 6, 14 and 22.
  size_t stride = p.hasUV ? 8 : p.hasNormals ? 6 : 3;
  // One normal of zero length is enough to fall back to a flat triangle, since a smooth one needs
  // a direction at every corner.
  bool smooth = p.hasNormals && length(v, 3) > 1e-12 && length(v, 3 + stride) > 1e-12 &&
                length(v, 3 + 2 * stride) > 1e-12;
  std::string text = smooth ? "smooth_triangle { " : "triangle { ";
  for (int k = 0; k < 3; k++) {
    text += (k ? "," : "") + vecAt(v, k * stride);
    if (smooth) text += "," + vecAt(v, k * stride + 3);
  }
  if (p.hasUV) {
    text += " uv_vectors";
    for (int k = 0; k < 3; k++)
      text += std::string(k ? "," : " ") + "<" + num(v[k * stride + 6]) + "," +
              num(v[k * stride + 7]) + ">";
  }
  return text + " texture { " + texture + " } }\n";
}

// Writes one shape that is not a triangle, or returns an empty string when it is degenerate or of
// another kind; toPov() leaves empty results out of its part count. The value list starts with the
// radius, except for a box, which has just two corners.
std::string solid(const Primitive& p, const std::string& texture, const std::string& interior) {
  const auto& v = p.values;
  std::string text;
  switch (p.kind) {
    case Primitive::SPHERE:
      text = "sphere { " + vecAt(v, 1) + "," + num(v[0]);
      break;
    case Primitive::CYLINDER:
      // The ends are compared as printed text because that is what POV-Ray reads: two ends that
      // differ only past nine digits would be a cylinder of no length there.
      if ((vecAt(v, 1) == vecAt(v, 4))) return "";
      text = "cylinder { " + vecAt(v, 1) + "," + vecAt(v, 4) + "," + num(v[0]) + " open";
      break;
    case Primitive::CONE:
      if ((vecAt(v, 1) == vecAt(v, 5))) return "";
      text = "cone { " + vecAt(v, 1) + "," + num(v[0]) + "," + vecAt(v, 5) + "," + num(v[4]) +
             " open";
      break;
    case Primitive::DISC:
      if (length(v, 4) < 1e-12) return "";
      text = "disc { " + vecAt(v, 1) + "," + vecAt(v, 4) + "," + num(v[0]);
      break;
    case Primitive::BOX:
      text = "box { " + vecAt(v, 0) + "," + vecAt(v, 3);
      break;
    default:
      return "";
  }
  text += " texture { " + texture + " }" + interior;
  // The matrix comes after the texture and interior, so POV-Ray moves those along with the shape.
  if (p.hasTransform) text += matrix(p.transform);
  return text + " }\n";
}

}  // namespace

// Builds the text in the order settings, camera, background, fog, lights, texture declarations,
// objects. The entries of textureFiles must follow the order of the textures over all objects; an
// empty entry means that there is no image for it.
std::string toPov(const Scene& scene, const std::vector<std::string>& textureFiles,
                  bool noShadows) {
  std::string out = "#version 3.7;\n";
  // Rayshade's ambient light is white unless the scene names one.
  Vec3 ambient{0, 0, 0};
  // Tells a scene with a black ambient light, which stays black, from one with no ambient light at
  // all. Several ambient lights add up.
  bool named = false;
  for (const Light& light : scene.lights)
    if (light.kind == Light::AMBIENT) {
      named = true;
      for (int i = 0; i < 3; i++) ambient[i] += light.colour[i];
    }
  if (!named) ambient = {1, 1, 1};
  out += "global_settings { assumed_gamma 1.0 max_trace_level " +
         std::to_string(scene.maxDepth < 1 ? 1 : scene.maxDepth) + " adc_bailout " +
         num(scene.cutoff) + " ambient_light rgb " + vec(ambient) + " }\n";

  Vec3 look = scene.look;
  // An eye on its own target gives no view direction, so the view goes along -z: eye (0,0,5) looks
  // at (0,0,4). This also keeps the norm below from being zero when dividing by it.
  if (look == scene.eye) look = {scene.eye[0], scene.eye[1], scene.eye[2] - 1};
  double aspect = (double)scene.width / scene.height;
  double fov = scene.fov > 0 && scene.fov < 180 ? scene.fov : 45;
  // POV-Ray's fog has one distance, so the three channels are averaged: 10, 20 and 30 give 20. The
  // negated test below also replaces a NaN.
  double fogDistance = (scene.fogThinness[0] + scene.fogThinness[1] + scene.fogThinness[2]) / 3;
  if (!(fogDistance > 0)) fogDistance = 1;
  std::string fog = " distance " + num(fogDistance) + " color rgb " + vec(scene.fogColour);
  if (scene.orthographic) {
    // Parallel rays, seen from the eye's plane or farther back so that
    // what lies behind the camera plane shows as well. Fog is measured from
    // the camera plane: it is a ground fog whose ground is that plane, all
    // below it (ahead of the camera) and none above.
    Vec3 along{look[0] - scene.eye[0], look[1] - scene.eye[1], look[2] - scene.eye[2]};
    double norm = sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
    double back = fmax(norm, scene.planeDistance);
    Vec3 from, ahead, behind;
    double plane = 0;
    for (int i = 0; i < 3; i++) {
      along[i] /= norm;
      from[i] = look[i] - along[i] * back;
      ahead[i] = from[i] + along[i];
      behind[i] = -along[i];
      // Sums up the dot product of a point on the camera plane with the backward direction, which
      // is the plane's height along the fog's up vector. Looking along -z at the origin from a
      // plane distance of 4, the point is (0,0,4) and the height 4.
      plane += (look[i] - along[i] * scene.planeDistance) * behind[i];
    }
    out += "camera { orthographic location " + vec(from) + " sky " + vec(scene.up) + " up y*" +
           num(scene.viewHeight) + " right -x*" + num(scene.viewWidth) + " look_at " +
           vec(ahead) + " }\n";
    // The tiny fog_alt makes the fog thin out almost at once above the plane, giving it a sharp
    // edge.
    fog = " fog_type 2" + fog + " fog_offset " + num(plane) + " fog_alt " +
          num(fogDistance * 1e-6) + " up " + vec(behind);
  } else {
    out += "camera { perspective location " + vec(scene.eye) + " sky " + vec(scene.up) +
           " up y right -x*" + num(aspect) + " angle " + num(fov) + " look_at " + vec(look) +
           " }\n";
  }
  if (scene.hasBackground) out += "background { color rgb " + vec(scene.background) + " }\n";
  if (scene.fog || scene.mist) out += "fog {" + fog + " }\n";
  std::string shadow = noShadows ? " shadowless" : "";
  for (const Light& light : scene.lights) {
    std::string colour = " color rgb " + vec(light.colour);
    switch (light.kind) {
      case Light::POINT:
        out += "light_source { " + vec(light.position) + colour + shadow + " }\n";
        break;
      case Light::DIRECTIONAL: {
        // The position of a directional light is a direction towards it; (0,0,1) puts the source
        // at (0,0,100000), and parallel makes its rays run side by side.
        Vec3 far{light.position[0] * 1e5, light.position[1] * 1e5, light.position[2] * 1e5};
        out += "light_source { " + vec(far) + colour + " parallel point_at <0,0,0>" + shadow +
               " }\n";
        break;
      }
      case Light::SPOT: {
        // The outer angle is limited first because it is the upper bound of the inner one: outer 0
        // and inner 20 both become 0.1.
        double outer = fmin(fmax(light.outer, 0.1), 90.0);
        double inner = fmin(fmax(light.inner, 0.0), outer);
        out += "light_source { " + vec(light.position) + colour + " spotlight point_at " +
               vec(light.target) + " radius " + num(inner) + " falloff " + num(outer) +
               " tightness " + num(fmin(100, fmax(0, light.coef * 10))) + shadow + " }\n";
        break;
      }
      // Ambient lights have no source of their own; they are already summed in global_settings.
      default:
        break;
    }
  }

  Textures textures(scene, textureFiles, out);
  // Collected apart from the output, because textures.name() keeps appending declarations to that
  // while the objects are being written. Joining the two at the end puts each declaration before
  // its use.
  std::string objects;
  int textureIndex = 0;
  for (const Object& object : scene.objects) {
    int image = -1;
    bool once = false;
    for (const Texture& t : object.textures) {
      // Counts every texture, even one that is passed over, to stay in step with textureFiles. The
      // first diffuse texture with a file name wins.
      int index = textureIndex++;
      if (image < 0 && t.component == "diffuse" && index < (int)textureFiles.size() &&
          !textureFiles[index].empty()) {
        image = index;
        once = t.tile;
      }
    }
    std::string mesh, solids;
    int parts = 0;
    for (const Primitive& p : object.primitives) {
      // Only triangles with uv coordinates can carry the image; the object's other shapes get the
      // plain surface colour.
      bool uv = p.kind == Primitive::TRIANGLE && p.hasUV;
      std::string id = textures.name(p.surface, uv ? image : -1, once);
      if (p.kind == Primitive::TRIANGLE) {
        mesh += triangle(p, id);
      } else {
        std::string text = solid(p, id, textures.interior(id));
        if (!text.empty()) {
          solids += text;
          parts++;
        }
      }
    }
    if (!mesh.empty()) {
      mesh = "mesh {\n" + mesh + "}\n";
      // All triangles together count as one part, so a union is written only when a mesh joins a
      // solid or there are several solids.
      parts++;
    }
    if (parts == 0) continue;
    if (parts == 1)
      objects += mesh + solids;
    else
      objects += "union {\n" + mesh + solids + "}\n";
  }
  return out + objects;
}

}  // namespace rayshade
