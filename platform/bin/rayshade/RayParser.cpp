// Reads the Rayshade statements our scene writer produces: view and image
// settings, lights, surfaces, atmosphere, background, objects (grid or list
// blocks) of triangles, spheres, cylinders, cones, discs and boxes with
// transforms, and image textures mapped by uv.
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>

#include "RayScene.h"

namespace rayshade {
namespace {

// A word with the line it starts on, kept for error messages.
struct Token {
  std::string text;
  int line;
};

// Carries the line apart from the message; parse() joins the two into the text its caller gets.
struct ParseError : std::runtime_error {
  int line;
  ParseError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

std::vector<Token> tokenize(const std::string& text) {
  std::vector<Token> tokens;
  int line = 1;
  size_t i = 0, n = text.size();
  while (i < n) {
    char c = text[i];
    if (c == '\n') {
      line++;
      i++;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      i++;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      int start = line;
      size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) throw ParseError(start, "comment not closed");
      // Line ends inside a comment are counted too, or later errors would name too low a line.
      for (size_t k = i; k < end; k++)
        if (text[k] == '\n') line++;
      i = end + 2;
    } else {
      size_t start = i;
      while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') i++;
      tokens.push_back({text.substr(start, i - start), line});
    }
  }
  return tokens;
}

// Each word here needs a branch in surfaceProperties() that reads its numbers. Without one, the
// word would be taken and its numbers left to be misread as what follows.
const std::set<std::string> surfaceWords = {"ambient", "diffuse", "specular", "specpow",
                                            "reflect", "index",   "extinct",  "transp",
                                            "translucency", "body"};

// Reads the words once from front to back, looking at most one word ahead, and fills the scene as
// it goes. Statements that the scene has no place for are still read in full, so that the next
// statement starts at the right word.
class Parser {
 public:
  Parser(std::vector<Token> tokens, Scene& scene) : t_(std::move(tokens)), s_(scene) {}

  void run() {
    while (!atEnd()) statement(0);
  }

 private:
  std::vector<Token> t_;
  size_t p_ = 0;
  Scene& s_;
  // The bottom entry holds for statements outside all blocks; -1 means that no surface has been
  // applied yet.
  std::vector<int> applied_{-1};   // the surface applied in each open block
  // Set by the outermost block only; nested blocks add their primitives to that same object. No
  // object is added to the scene while this is set, which keeps the pointer good.
  Object* object_ = nullptr;       // the innermost open object
  int depth_ = 0;
  // What a following transform applies to.
  Primitive* lastPrimitive_ = nullptr;
  // At most one of the two pointers is set, so a transform has a single possible target: a
  // primitive clears the texture, a texture clears the primitive, and a block clears both at its
  // start and end.
  Texture* lastTexture_ = nullptr;
  // Index of the last finished object, which a texture statement attaches to; -1 before there is
  // one.
  int lastObject_ = -1;

  bool atEnd() const { return p_ >= t_.size(); }
  // At the end of input the last word's line is reported, or 1 for a text without words.
  int line() const { return atEnd() ? (t_.empty() ? 1 : t_.back().line) : t_[p_].line; }
  // Returns an empty word at the end instead of throwing. As tokenize() makes no empty words,
  // comparing the result with a keyword then simply fails.
  const std::string& peek() const {
    static const std::string none;
    return atEnd() ? none : t_[p_].text;
  }
  std::string next() {
    if (atEnd()) throw ParseError(line(), "unexpected end of input");
    return t_[p_++].text;
  }
  void expect(const std::string& word) {
    // Taken before next(), which moves on and would make the error name the following word's line.
    // The other readers do the same.
    int l = line();
    std::string got = next();
    if (got != word) throw ParseError(l, "expected \"" + word + "\", found \"" + got + "\"");
  }
  // The whole word must be used up: 1.5e3 is a number, 2x is not. strtod also takes words such as
  // inf and nan.
  static bool isNumber(const std::string& text, double* value = nullptr) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = strtod(text.c_str(), &end);
    if (*end != 0) return false;
    if (value) *value = v;
    return true;
  }
  bool nextIsNumber() const { return !atEnd() && isNumber(peek()); }
  double number() {
    int l = line();
    std::string text = next();
    double v;
    if (!isNumber(text, &v)) throw ParseError(l, "expected a number, found \"" + text + "\"");
    return v;
  }
  Vec3 vec() {
    Vec3 v;
    for (double& x : v) x = number();
    return v;
  }
  int integer() {
    int l = line();
    // Read as a double, so 1e3 is accepted as 1000 while 2.5 is refused. The negated range test
    // refuses a NaN as well.
    double v = number();
    // Compared before the conversion, which is undefined out of range.
    if (!(v >= INT_MIN && v <= INT_MAX) || v != std::trunc(v))
      throw ParseError(l, "expected a whole number");
    return (int)v;
  }

  // Surface properties, as long as the next word is one.
  bool surfaceProperties(Surface& surface) {
    // Tells the caller whether there was an inline surface at all; a property given twice keeps
    // its last value.
    bool any = false;
    while (!atEnd() && surfaceWords.count(peek())) {
      any = true;
      std::string word = next();
      if (word == "ambient") surface.ambient = vec();
      else if (word == "diffuse") surface.diffuse = vec();
      else if (word == "specular") surface.specular = vec();
      else if (word == "body") vec();
      else if (word == "specpow") surface.specpow = number();
      else if (word == "reflect") surface.reflect = number();
      else if (word == "index") surface.index = number();
      else if (word == "extinct") number();
      else if (word == "transp") surface.transp = number();
      else if (word == "translucency") {
        // Translucency has a number, a colour and another number. Like body and extinct, it is
        // read only to get past it.
        number();
        vec();
        number();
      }
    }
    return any;
  }

  // The first match wins, so a later surface of the same name does not replace an earlier one.
  int findSurface(const std::string& name) const {
    for (size_t i = 0; i < s_.surfaceNames.size(); i++)
      if (s_.surfaceNames[i] == name) return (int)i;
    return -1;
  }

  // The surface of a primitive: inline properties, a surface name, or the
  // surface applied in the block.
  int primitiveSurface() {
    Surface surface;
    if (surfaceProperties(surface)) {
      s_.surfaces.push_back(surface);
      // Names and surfaces share their index, so an unnamed surface needs an entry too. No word is
      // empty, so it cannot be found by name.
      s_.surfaceNames.push_back("");
      return (int)s_.surfaces.size() - 1;
    }
    // What follows the surface is always numbers, so another kind of word here has to be a surface
    // name: in "sphere red 2 0 0 0" it is red, and the radius is 2.
    if (!atEnd() && !isNumber(peek())) {
      int found = findSurface(peek());
      if (found < 0) throw ParseError(line(), "unknown surface \"" + peek() + "\"");
      p_++;
      return found;
    }
    return applied_.back();
  }

  // Marks a lone primitive's object as the last one at once, since no "end" follows to do it; a
  // texture can then attach to it.
  Object& currentObject() {
    if (object_) return *object_;
    // Primitives outside every block form an object of their own each.
    s_.objects.emplace_back();
    lastObject_ = (int)s_.objects.size() - 1;
    return s_.objects.back();
  }

  // Reads the surface first, then the numbers. The count applies to shapes of a fixed size;
  // triangles ignore it and take all numbers that follow.
  void primitive(Primitive::Kind kind, const std::string& word, int count) {
    int l = line();
    Primitive prim;
    prim.kind = kind;
    prim.surface = primitiveSurface();
    if (kind == Primitive::TRIANGLE) {
      while (nextIsNumber()) prim.values.push_back(number());
      size_t n = prim.values.size();
      // The amount of numbers tells the forms apart: 9 for three positions, 18 with normals, 24
      // with normals and uv. Only the last has a word of its own.
      if (word == "triangleuv") {
        if (n != 24) throw ParseError(l, "triangleuv needs 24 numbers, found " + std::to_string(n));
        prim.hasNormals = prim.hasUV = true;
      } else if (n == 18) {
        prim.hasNormals = true;
      } else if (n != 9) {
        throw ParseError(l, "triangle needs 9 or 18 numbers, found " + std::to_string(n));
      }
      s_.triangles++;
    } else {
      for (int i = 0; i < count; i++) prim.values.push_back(number());
    }
    s_.primitives++;
    Object& object = currentObject();
    object.primitives.push_back(std::move(prim));
    // Taken after the push, because the local primitive has been moved from and the list may have
    // moved its elements.
    lastPrimitive_ = &object.primitives.back();
    lastTexture_ = nullptr;
    if (!object_) {
      // A lone primitive is its own finished object.
      lastPrimitive_ = &s_.objects.back().primitives.back();
    }
  }

  void transform(const std::string& word) {
    int l = line();
    // Starts as the identity: three rows of three, then the translation at 9 to 11. Each statement
    // overwrites only its own part, so scale touches just the diagonal at 0, 4 and 8.
    std::array<double, 12> m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (word == "transform") {
      for (int i = 0; i < 9; i++) m[i] = number();
      // The translation is optional; without it the last three entries stay zero.
      if (nextIsNumber())
        for (int i = 9; i < 12; i++) m[i] = number();
    } else if (word == "translate") {
      Vec3 v = vec();
      m[9] = v[0], m[10] = v[1], m[11] = v[2];
    } else if (word == "scale") {
      Vec3 v = vec();
      m[0] = v[0], m[4] = v[1], m[8] = v[2];
    } else {  // rotate: axis and degrees
      vec();
      number();
      if (!lastTexture_) throw ParseError(l, "rotate is read only for textures");
      return;
    }
    // Comes after the numbers have been read, as leaving earlier would let them be taken for
    // statements.
    if (lastTexture_) return;   // texture placement is not reproduced
    if (!lastPrimitive_) throw ParseError(l, word + " without an object before it");
    if (lastPrimitive_->hasTransform) {
      // Compose: the earlier transform first, then this one.
      const auto& a = lastPrimitive_->transform;
      std::array<double, 12> r{};
      for (int row = 0; row < 4; row++)
        for (int col = 0; col < 3; col++) {
          // Points are row vectors, so the earlier matrix stands on the left, and row 3 also adds
          // the new translation. "translate 1 0 0" then "scale 2 2 2" gives an x shift of 0 + 1 *
          // 2 = 2; in the other order it is 1 + 0 = 1.
          double sum = row == 3 ? m[9 + col] : 0;
          for (int k = 0; k < 3; k++) sum += a[row * 3 + k] * m[k * 3 + col];
          r[row * 3 + col] = sum;
        }
      lastPrimitive_->transform = r;
    } else {
      lastPrimitive_->transform = m;
      lastPrimitive_->hasTransform = true;
    }
  }

  // The colour comes before the kind, so it is read for every light; the numbers after the kind
  // depend on it.
  void light() {
    int l = line();
    Light light;
    light.colour = vec();
    std::string kind = next();
    if (kind == "ambient") {
      light.kind = Light::AMBIENT;
    } else if (kind == "point") {
      light.kind = Light::POINT;
      light.position = vec();
    } else if (kind == "directional") {
      light.kind = Light::DIRECTIONAL;
      light.position = vec();
    } else if (kind == "spot") {
      light.kind = Light::SPOT;
      light.position = vec();
      light.target = vec();
      light.coef = number();
      light.inner = number();
      light.outer = number();
    } else {
      throw ParseError(l, "unknown light kind \"" + kind + "\"");
    }
    s_.lights.push_back(light);
  }

  void texture() {
    int l = line();
    expect("image");
    Texture texture;
    texture.image = next();
    // Options may come in any order. The first word that is not one ends the loop unread and
    // begins the next statement.
    while (!atEnd()) {
      const std::string& word = peek();
      if (word == "map") {
        p_++;
        std::string kind = next();
        if (kind != "uv") throw ParseError(l, "only uv texture maps are read");
      } else if (word == "component") {
        p_++;
        texture.component = next();
      } else if (word == "smooth") {
        p_++;
      } else if (word == "range") {
        p_++;
        number();
        number();
      } else {
        break;
      }
    }
    if (lastObject_ < 0) throw ParseError(l, "texture without an object before it");
    auto& textures = s_.objects[lastObject_].textures;
    textures.push_back(texture);
    lastTexture_ = &textures.back();
    // From here on a transform belongs to the texture, where it is read and dropped, and no longer
    // to the last primitive.
    lastPrimitive_ = nullptr;
  }

  // Reads statements up to the matching "end", calling statement() again for nested blocks. Only
  // the outermost block makes an object, so a grid with lists inside becomes one object.
  void block() {
    if (depth_ == 0) {
      s_.objects.emplace_back();
      object_ = &s_.objects.back();
    }
    depth_++;
    // The block starts with the surface applied outside it. An applysurf inside changes only this
    // copy, and the outer surface is back in force after "end".
    applied_.push_back(applied_.back());
    lastPrimitive_ = nullptr;
    lastTexture_ = nullptr;
    while (!atEnd() && peek() != "end") statement(depth_);
    if (atEnd()) throw ParseError(line(), "object not closed with \"end\"");
    p_++;
    applied_.pop_back();
    depth_--;
    if (depth_ == 0) {
      // The object becomes a target for textures only now that it is complete.
      lastObject_ = (int)s_.objects.size() - 1;
      object_ = nullptr;
    }
    // A transform right after "end" is thus an error instead of moving the block's last primitive.
    lastPrimitive_ = nullptr;
    lastTexture_ = nullptr;
  }

  void statement(int depth) {
    int l = line();
    std::string word = next();
    if (word == "report") {
      while (peek() == "quiet" || peek() == "verbose") p_++;
      // The file name is optional, so a word that starts a statement is not taken for it: "report
      // quiet stats" sets the name, "report quiet screen 10 10" does not.
      if (!atEnd() && !isKeyword(peek())) s_.report = next();
    } else if (word == "screen") {
      s_.width = integer();
      s_.height = integer();
      if (s_.width <= 0 || s_.height <= 0) throw ParseError(l, "screen size must be positive");
    } else if (word == "window") {
      for (int i = 0; i < 4; i++) s_.window[i] = integer();
      s_.hasWindow = true;
    } else if (word == "contrast") {
      vec();
    } else if (word == "maxdepth") {
      s_.maxDepth = integer();
    } else if (word == "cutoff") {
      s_.cutoff = number();
    } else if (word == "samples") {
      integer();
      if (peek() == "jitter" || peek() == "nojitter") p_++;
    } else if (word == "filter") {
      next();
    } else if (word == "eyep") {
      s_.eye = vec();
    } else if (word == "lookp") {
      s_.look = vec();
    } else if (word == "up") {
      s_.up = vec();
    } else if (word == "fov") {
      s_.fov = number();
      // A second angle is optional; it is read and dropped.
      if (nextIsNumber()) number();
    } else if (word == "focaldist" || word == "aperture") {
      number();
    } else if (word == "orthographic") {
      s_.viewWidth = number();
      s_.viewHeight = number();
      s_.planeDistance = number();
      // Written as negated tests so that a NaN is refused along with zero and negative sizes.
      if (!(s_.viewWidth > 0) || !(s_.viewHeight > 0))
        throw ParseError(l, "orthographic view size must be positive");
      s_.orthographic = true;
    } else if (word == "light") {
      light();
    } else if (word == "surface") {
      std::string name = next();
      Surface surface;
      surfaceProperties(surface);
      s_.surfaces.push_back(surface);
      s_.surfaceNames.push_back(name);
    } else if (word == "applysurf") {
      int l2 = line();
      std::string name = next();
      int found = findSurface(name);
      if (found < 0) throw ParseError(l2, "unknown surface \"" + name + "\"");
      // Replaces the entry of the current block only, and affects the primitives that follow, not
      // earlier ones.
      applied_.back() = found;
    } else if (word == "atmosphere") {
      if (nextIsNumber()) number();
      std::string kind = next();
      if (kind == "fog") {
        s_.fog = true;
        s_.fogColour = vec();
        s_.fogThinness = vec();
      } else if (kind == "mist") {
        s_.mist = true;
        s_.fogColour = vec();
        s_.fogThinness = vec();
        number();
        number();
      } else {
        throw ParseError(l, "unknown atmosphere \"" + kind + "\"");
      }
    } else if (word == "background") {
      s_.hasBackground = true;
      s_.background = vec();
    } else if (word == "grid") {
      // The three grid sizes are dropped, after which a grid is read just like a list.
      integer();
      integer();
      integer();
      block();
    } else if (word == "list") {
      block();
    } else if (word == "triangle" || word == "triangleuv") {
      primitive(Primitive::TRIANGLE, word, 0);
    } else if (word == "sphere") {
      // Four numbers are a radius and a centre. Cylinders add a second point, cones a second
      // radius too, and discs a normal; a box is two corners.
      primitive(Primitive::SPHERE, word, 4);
    } else if (word == "cylinder") {
      primitive(Primitive::CYLINDER, word, 7);
    } else if (word == "cone") {
      primitive(Primitive::CONE, word, 8);
    } else if (word == "disc") {
      primitive(Primitive::DISC, word, 7);
    } else if (word == "box") {
      primitive(Primitive::BOX, word, 6);
    } else if (word == "transform" || word == "translate" || word == "scale" ||
               word == "rotate") {
      transform(word);
    } else if (word == "texture") {
      texture();
    } else if (word == "tile") {
      number();
      number();
      if (!lastTexture_) throw ParseError(l, "tile without a texture before it");
      lastTexture_->tile = true;
    } else if (word == "end") {
      // block() takes each matching "end" itself, so one that arrives here has nothing to close.
      throw ParseError(l, "\"end\" without an open object");
    } else {
      throw ParseError(l, "unknown statement \"" + word + "\"");
    }
    (void)depth;
  }

  // Used to tell a report's file name from the next statement, so a word added to statement()
  // belongs in this list as well.
  static bool isKeyword(const std::string& word) {
    static const std::set<std::string> words = {
        "screen", "window", "contrast", "maxdepth", "cutoff", "samples", "filter", "eyep",
        "lookp", "up", "fov", "focaldist", "aperture", "orthographic", "light", "surface",
        "applysurf", "atmosphere", "background", "grid", "list", "triangle", "triangleuv",
        "sphere", "cylinder", "cone", "disc", "box", "transform", "translate", "scale", "rotate",
        "texture", "tile", "end", "report"};
    return words.count(word) > 0;
  }
};

}  // namespace

bool parse(const std::string& text, Scene& scene, std::string& error) {
  try {
    Parser parser(tokenize(text), scene);
    parser.run();
  } catch (const ParseError& e) {
    error = "line " + std::to_string(e.line) + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace rayshade
