/*
 * Builds the text of small DXF drawings from lists of group code and value pairs. The entity
 * builders return such lists, join() strings them together, drawing() puts them into their
 * sections, and asciiDxf() turns the result into text. Values are held as plain strings, so a test
 * can also put in groups that a valid drawing would not have.
 */
#include "DxfText.h"

#include <cstdio>

namespace quarntest {

namespace {
// Seventeen significant digits are enough to read the same double back; 0.1 becomes
// 0.10000000000000001.
std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
}  // namespace

std::string asciiDxf(const Groups& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

Groups join(const std::vector<Groups>& parts) {
  Groups all;
  for (const Groups& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An empty header, layer or block list leaves out its whole section, while ENTITIES and the
// closing EOF are written even for no entities.
std::string drawing(const Groups& entities, const Groups& blocks, const Groups& layers, const Groups& header) {
  Groups all;
  if (!header.empty()) all = join({{{0, "SECTION"}, {2, "HEADER"}}, header, {{0, "ENDSEC"}}});
  if (!layers.empty())
    all = join({all, {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}}, layers,
                {{0, "ENDTAB"}, {0, "ENDSEC"}}});
  if (!blocks.empty()) all = join({all, {{0, "SECTION"}, {2, "BLOCKS"}}, blocks, {{0, "ENDSEC"}}});
  all = join({all, {{0, "SECTION"}, {2, "ENTITIES"}}, entities, {{0, "ENDSEC"}, {0, "EOF"}}});
  return asciiDxf(all);
}

Groups line(double x0, double y0, double z0, double x1, double y1, double z1, const std::string& layer, int colour) {
  Groups g = {{0, "LINE"}, {8, layer}};
  // A colour of -1 leaves out group 62, so the entity states no colour of its own.
  if (colour != -1) g.push_back({62, std::to_string(colour)});
  Groups points = {{10, number(x0)}, {20, number(y0)}, {30, number(z0)},
                   {11, number(x1)}, {21, number(y1)}, {31, number(z1)}};
  return join({g, points});
}

Groups face3d(const std::vector<std::vector<double>>& corners, const std::string& layer) {
  Groups g = {{0, "3DFACE"}, {8, layer}};
  for (size_t i = 0; i < 4; i++) {
    // Missing corners repeat the last one: with three corners, i = 3 takes corners[2]. There must
    // be at least one corner, since size() - 1 wraps around for an empty list.
    const std::vector<double>& c = corners[i < corners.size() ? i : corners.size() - 1];
    g.push_back({10 + (int)i, number(c[0])});
    g.push_back({20 + (int)i, number(c[1])});
    g.push_back({30 + (int)i, number(c[2])});
  }
  return g;
}

Groups layerEntry(const std::string& name, int colour, int flags) {
  return {{0, "LAYER"}, {2, name}, {70, std::to_string(flags)}, {62, std::to_string(colour)}, {6, "CONTINUOUS"}};
}

}  // namespace quarntest
