// Lighting in both colour models: attenuation, ambient and emissive terms,
// batches that give the same colours as single vertices, the ramp colour
// cache when the ramp map is full, and colour interpolation for the clipper.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>

#include "Harness.h"

namespace kestreltest {
namespace {

// Normal first, then position, both in the build's number format. light() passes the array to the
// driver with sizeof(Vertex) as its stride, so the order of the two members is part of what the
// driver reads.
struct Vertex {
  RLDDIValue normal[3], position[3];
};

Vertex vertex(const Session& s, const double* n, const double* p) {
  Vertex v;
  for (int i = 0; i < 3; ++i) s.put(v.normal[i], n[i]), s.put(v.position[i], p[i]);
  return v;
}

// A white light of full intensity. Fields not set here stay zero, so a caller that changes the
// type, as the spot light test does, must fill in the rest itself.
DdiLight pointLight(const Session& s, double x, double y, double z, double a0, double a1, double a2) {
  DdiLight l{};
  l.type = DDI_LIGHT_POINT;
  s.put(l.red, 1), s.put(l.green, 1), s.put(l.blue, 1), s.put(l.intensity, 1);
  s.put(l.position[0], x), s.put(l.position[1], y), s.put(l.position[2], z);
  s.put(l.attenuation[0], a0), s.put(l.attenuation[1], a1), s.put(l.attenuation[2], a2);
  return l;
}

// The vector points from the surface towards the light: a normal of (0, 0, -1) under a light at
// (0, 0, 1) counts as facing away. It also serves as the halfway vector, which is right for a
// viewer in the light's own direction.
DdiLight directionalLight(const Session& s, double x, double y, double z, double intensity = 1) {
  DdiLight l{};
  l.type = DDI_LIGHT_DIRECTIONAL;
  s.put(l.red, 1), s.put(l.green, 0.5), s.put(l.blue, 0.25), s.put(l.intensity, intensity);
  s.put(l.position[0], x), s.put(l.position[1], y), s.put(l.position[2], z);
  s.put(l.halfway[0], x), s.put(l.halfway[1], y), s.put(l.halfway[2], z);
  return l;
}

// The mode depends on the screen: ramp tests pass the number of shades, while in the RGB tests 1
// means unlit.
DdiMaterial material(uint32_t diffuse, int mode = 0) {
  DdiMaterial m{};
  m.diffuse = diffuse;
  m.mode = mode;
  // The table has 257 entries, and the last, 256 x 256 / 257 = 255, still fits its byte.
  for (int i = 0; i < 257; ++i) m.specularTable[i] = uint8_t(i * i / 257);
  return m;
}

// Each vertex gets two words, 8 bytes apart from the next pair: the colour, then the specular
// colour. Callers therefore find vertex i at out[2 * i]. The buffer starts as zeros and the call's
// result is not looked at, so a call that wrote nothing would show up as black.
std::vector<uint32_t> light(Session& s, const DdiMaterial& m, const std::vector<Vertex>& vertices) {
  std::vector<uint32_t> out(vertices.size() * 2);
  DdiLightRequest r{&m, vertices.data(), int32_t(sizeof(Vertex)), out.data(), 8};
  s.send(DDI_LIGHT_VERTICES, int(vertices.size()), &r);
  return out;
}

// Vertices on a bumpy sheet under the lights.
std::vector<Vertex> sheet(const Session& s, int count) {
  std::vector<Vertex> all;
  for (int i = 0; i < count; ++i) {
    double a = i * 0.01, n[3] = {0.3 * std::sin(a), 0.3 * std::cos(3 * a), 0};
    // The x and y parts square to at most 0.09 + 0.09, so the root is taken of 0.82 or more: the
    // normal has unit length and leans towards +z.
    n[2] = std::sqrt(1 - n[0] * n[0] - n[1] * n[1]);
    // Rows of 50 vertices, 0.1 apart from -2.5 on; 500 vertices make 10 rows and 2500 a square
    // sheet.
    double p[3] = {(i % 50) * 0.1 - 2.5, (i / 50) * 0.1 - 2.5, 0};
    all.push_back(vertex(s, n, p));
  }
  return all;
}

// The reference for the batch tests: one call per vertex, with the results joined in the layout of
// a single light() call so that the two vectors compare directly.
std::vector<uint32_t> oneByOne(Session& s, const DdiMaterial& m, const std::vector<Vertex>& vertices) {
  std::vector<uint32_t> all;
  for (const Vertex& v : vertices) {
    std::vector<uint32_t> out = light(s, m, {v});
    all.insert(all.end(), out.begin(), out.end());
  }
  return all;
}

class RgbLighting : public ::testing::TestWithParam<bool> {};

TEST_P(RgbLighting, PointLightWithConstantAttenuationTwoHalvesTheIntensity) {
  Session s(GetParam(), Screen{640, 480, 32});
  ASSERT_TRUE(s.ok());
  const double up[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
  DdiMaterial m = material(0xFFC8C8C8);
  int channel[2];
  for (int a0 = 1; a0 <= 2; ++a0) {
    // The light stands straight above the vertex along its normal, so the angle takes nothing
    // away. The channel 0xC8 = 200 is then divided by a0 alone: 200 / 1 = 200 and 200 / 2 = 100.
    DdiLight l = pointLight(s, 0, 0, 2, a0, 0, 0);
    s.send(DDI_SET_LIGHTS, 1, &l);
    channel[a0 - 1] = int(light(s, m, {vertex(s, up, origin)})[0] & 0xFF);
  }
  EXPECT_NEAR(channel[0], 200, GetParam() ? 1 : 0);
  EXPECT_NEAR(channel[1], 100, GetParam() ? 1 : 0);
}

TEST_P(RgbLighting, WithoutLightsGivesAmbientAndEmissiveAndAlpha) {
  Session s(GetParam(), Screen{640, 480, 32});
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.send(DDI_SET_AMBIENT, 0xFFFFFF, nullptr), DDI_OK);
  DdiMaterial m = material(0x80000000);
  m.ambient = 0xFFFFFF;
  m.emissive = 0x808080;
  s.send(DDI_SET_LIGHTS, 0, nullptr);
  const double up[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
  std::vector<uint32_t> out = light(s, m, {vertex(s, up, origin)});
  // Ambient 255 and emissive 128 add up to 383, which must stop at 255; a sum that wrapped would
  // leave 0x7F. Alpha comes from the diffuse colour, 0x80.
  EXPECT_EQ(out[0], 0x80FFFFFFu);
  EXPECT_EQ(out[1], 0u);
  m.mode = 1;  // unlit: the diffuse word as it is
  m.diffuse = 0x12345678;
  EXPECT_EQ(light(s, m, {vertex(s, up, origin)})[0], 0x12345678u);
}

TEST_P(RgbLighting, BatchesGiveTheColoursOfSingleVertices) {
  Session s(GetParam(), Screen{640, 480, 32});
  ASSERT_TRUE(s.ok());
  DdiLight lights[2] = {directionalLight(s, 0, 0.6, 0.8), pointLight(s, 1, 1, 3, 0.5, 0.25, 0.125)};
  s.send(DDI_SET_LIGHTS, 2, lights);
  s.send(DDI_SET_AMBIENT, 0x202020, nullptr);
  DdiMaterial m = material(0xFF9090F0);
  m.specular = 0x00FFFFFF;
  m.ambient = 0x808080;
  std::vector<Vertex> vertices = sheet(s, 2000);
  std::vector<uint32_t> batched = light(s, m, vertices);
  EXPECT_EQ(batched, oneByOne(s, m, vertices));
  // Equality alone would also hold if no call wrote anything, so the first and last vertices must
  // differ as well.
  EXPECT_NE(batched[0], batched[2 * 1999]);
}

INSTANTIATE_TEST_SUITE_P(Builds, RgbLighting, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

class RampLighting : public ::testing::TestWithParam<bool> {};

TEST_P(RampLighting, BatchesOf1024GiveTheColoursOfSingleVertices) {
  Session s(GetParam());
  ASSERT_TRUE(s.ok());
  DdiLight lights[2] = {directionalLight(s, 0, 0.6, 0.8, 0.7), pointLight(s, 1, 1, 3, 0.5, 0.25, 0.125)};
  s.send(DDI_SET_LIGHTS, 2, lights);
  DdiMaterial m = material(0xFF9090F0, 32);
  m.specular = 0x00FFFFFF;
  // With the 1024 of the test's name, 2500 vertices make two full batches and a rest of 452, so
  // both batch borders and a partial batch are covered.
  std::vector<Vertex> vertices = sheet(s, 2500);
  std::vector<uint32_t> batched = light(s, m, vertices);
  EXPECT_EQ(batched, oneByOne(s, m, vertices));
  DdiColourLookup lookup{&m, 0, 0, 0};
  ASSERT_EQ(s.send(DDI_LOOKUP_COLOUR, 0, &lookup), DDI_OK);
  EXPECT_EQ(lookup.shades, 32);
  // Ramp colours carry the ramp index from bit 8 up. A material with 32 shades may use its base up
  // to base + 31, hence the 31 << 8. The step of 2 passes over the specular words.
  for (size_t i = 0; i < batched.size(); i += 2) {
    EXPECT_GE(batched[i], lookup.colour);
    EXPECT_LE(batched[i], lookup.colour + (31u << 8));
  }
}

TEST_P(RampLighting, OneShadeAndBackFacingVerticesGetTheBaseColour) {
  Session s(GetParam());
  ASSERT_TRUE(s.ok());
  DdiLight l = directionalLight(s, 0, 0, 1);
  s.send(DDI_SET_LIGHTS, 1, &l);
  const double away[3] = {0, 0, -1}, origin[3] = {0, 0, 0};
  // With one shade the base is the only entry; with 16, a normal turned away from the light must
  // land on the darkest one, which is the same base.
  for (int shades : {1, 16}) {
    DdiMaterial m = material(0xFF405060, shades);
    DdiColourLookup lookup{&m, 0, 0, 0};
    s.send(DDI_LOOKUP_COLOUR, 0, &lookup);
    EXPECT_EQ(light(s, m, {vertex(s, away, origin)})[0], lookup.colour) << shades;
  }
}

TEST_P(RampLighting, AFullRampMapSharesTheNearestRampInsteadOfStopping) {
  Session s(GetParam());
  ASSERT_TRUE(s.ok());
  s.send(DDI_SET_LIGHTS, 0, nullptr);
  const double up[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
  std::vector<DdiMaterial> materials;
  for (int i = 0; i < 4; ++i) materials.push_back(material(0xFF000000u | uint32_t(i * 60) << 16, 1024));
  // Lighting a vertex makes each material claim its ramp, in order, so the second one, red 60,
  // begins at index 1024. Four ramps of 1024 shades leave no room for the next material.
  for (const DdiMaterial& m : materials) light(s, m, {vertex(s, up, origin)});
  DdiMaterial late = material(0xFF000000u | 61u << 16, 16);  // no owner has 16 shades
  DdiColourLookup lookup{&late, 0, 0, 0};
  ASSERT_EQ(s.send(DDI_LOOKUP_COLOUR, 0, &lookup), DDI_OK);
  // The late material gets the shade count of the ramp it shares, not the 16 it asked for; a
  // caller must scale by the count returned.
  EXPECT_EQ(lookup.shades, 1024);
  EXPECT_EQ(lookup.colour, 0xFF000000u | 1024u << 8);  // the ramp of the material at red 60
}

TEST_P(RampLighting, AOneEntrySpecularPartHoldsTheDiffuseColour) {
  Session s(GetParam());
  ASSERT_TRUE(s.ok());
  DdiMaterial m = material(0xFFC86432, 5);  // 3 diffuse shades, 1 specular
  m.specular = 0x00FFFFFF;
  DdiColourLookup lookup{&m, 0, 0, 0};
  ASSERT_EQ(s.send(DDI_LOOKUP_COLOUR, 0, &lookup), DDI_OK);
  int32_t* indexMap = nullptr;
  RLDDIColourTable* table = nullptr;
  s.device(DDI_GET_INDEX_MAP, 0, &indexMap);
  s.device(DDI_GET_COLOUR_TABLE, 0, &table);
  auto* palette = reinterpret_cast<RLDDIPalette*>(table);
  int base = int(lookup.colour >> 8 & 0xFFFF);
  // The diffuse shades take base to base + 2, so base + 3 is the specular entry. A blend from
  // diffuse to specular needs two entries to show both ends; with one, the diffuse end is
  // expected, not white. The index map turns the ramp index into a palette entry.
  const RLDDIPaletteEntry& last = palette->entries[indexMap[base + 3]];
  EXPECT_EQ(last.red, 0xC8);
  EXPECT_EQ(last.green, 0x64);
  EXPECT_EQ(last.blue, 0x32);
}

TEST_P(RampLighting, AmbientLevelComesFromTheTopByte) {
  Session s(GetParam());
  ASSERT_TRUE(s.ok());
  // Only 0x80 counts, about one half; the lower bytes are there to be ignored. The ambient colour
  // (200, 100, 50) then gives (100, 50, 25) in the darkest entry, since the diffuse colour is
  // black.
  EXPECT_EQ(s.send(DDI_SET_AMBIENT, int(0x80123456), nullptr), DDI_OK);
  DdiMaterial m = material(0xFF000000, 8);
  m.ambient = 0xC86432;
  DdiColourLookup lookup{&m, 0, 0, 0};
  s.send(DDI_LOOKUP_COLOUR, 0, &lookup);
  int32_t* indexMap = nullptr;
  RLDDIColourTable* table = nullptr;
  s.device(DDI_GET_INDEX_MAP, 0, &indexMap);
  s.device(DDI_GET_COLOUR_TABLE, 0, &table);
  const RLDDIPaletteEntry& darkest = reinterpret_cast<RLDDIPalette*>(table)->entries[indexMap[lookup.colour >> 8 & 0xFFFF]];
  EXPECT_EQ(darkest.red, 100);
  EXPECT_EQ(darkest.green, 50);
  EXPECT_EQ(darkest.blue, 25);
}

TEST_P(RampLighting, IdleEntriesHandTheirRampOnAndAreFreedAfter30Frames) {
  Session s(GetParam());
  ASSERT_TRUE(s.ok());
  s.setViewport(0, 0, 640, 480);
  DdiMaterial m = material(0xFF336699, 8);
  DdiColourLookup lookup{&m, 0, 0, 0};
  s.send(DDI_LOOKUP_COLOUR, 0, &lookup);
  EXPECT_EQ(s.send(DDI_CHECK_RAMPS, 0, &m), 1);
  RECT whole{0, 0, 640, 480};
  s.send(DDI_CLEAR, 0, nullptr);
  s.send(DDI_UPDATE, 1, &whole);  // unused for a frame: the ramp goes back
  EXPECT_EQ(s.send(DDI_CHECK_RAMPS, 0, &m), 0);
  // Counted after the ramp has gone back, so that the difference below is the cache entry's block
  // alone.
  int before = rlhost::liveBlocks();
  for (int frame = 0; frame < 31; ++frame) {
    s.send(DDI_CLEAR, 0, nullptr);
    s.send(DDI_UPDATE, 1, &whole);
  }
  EXPECT_EQ(rlhost::liveBlocks(), before - 1);  // the cache entry is gone
}

INSTANTIATE_TEST_SUITE_P(Builds, RampLighting, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

TEST(Interpolation, ColourChannelsTruncateTowardZero) {
  Session s(false);
  ASSERT_TRUE(s.ok());
  // The compiler cannot check this signature against the symbol found by name; it must follow the
  // driver's function by hand.
  typedef void* (*Lerp)(void*, DdiModule*, DdiTLVertex*, DdiTLVertex*, DdiTLVertex*, float, float);
  auto lerp = reinterpret_cast<Lerp>(dlsym(s.library.handle(), "glintLerpColours"));
  ASSERT_NE(lerp, nullptr);
  DdiTLVertex from{}, to{}, out{};
  from.colour = 0x00FF0000, to.colour = 0xFF000000;
  from.specular = 0xFF0000FF, to.specular = 0x00000000;
  // 1 of 2 is the halfway point, where each changing channel moves by 127.5. Truncated, falling
  // channels lose 127 and end at 0x80; rounding down would take 128 and leave 0x7F.
  lerp(nullptr, s.chain->rasteriser, &out, &from, &to, 1.0f, 2.0f);
  EXPECT_EQ(out.colour, 0x7F800000u);  // alpha 0 + 127, red 255 - 127
  EXPECT_EQ(out.specular, 0x00000080u);  // no alpha carried
}

}  // namespace
}  // namespace kestreltest

namespace kestreltest {
namespace {

TEST(RampLightingBuilds, FixedShadesFollowTheFloatShades) {
  std::vector<uint32_t> words[2];
  for (bool fixed : {false, true}) {
    Session s(fixed);
    ASSERT_TRUE(s.ok());
    DdiLight lights[3] = {directionalLight(s, 0, 0.6, 0.8, 0.5), pointLight(s, 1, 1, 3, 0.5, 0.25, 0.125),
                          pointLight(s, -1, 0, 2, 2, 0, 0)};
    s.send(DDI_SET_LIGHTS, 3, lights);
    DdiMaterial m = material(0xFF9090F0, 32);
    m.specular = 0x00FFFFFF;
    words[fixed] = light(s, m, sheet(s, 500));
  }
  ASSERT_EQ(words[0].size(), words[1].size());
  // The words hold the ramp base too, so both builds must place the ramp at the same index.
  // Doubles keep a small negative difference from wrapping as an unsigned one would.
  for (size_t i = 0; i < words[0].size(); i += 2)
    // Intensities have 8 bits in the fixed build: within half a shade.
    EXPECT_NEAR(double(words[0][i]), double(words[1][i]), 0x80) << "vertex " << i / 2;
}

}  // namespace
}  // namespace kestreltest

namespace kestreltest {
namespace {

TEST(RgbSpotLight, ShadesThePenumbraAndNothingOutsideTheCone) {
  for (bool fixed : {false, true}) {
    Session s(fixed, Screen{640, 480, 32});
    ASSERT_TRUE(s.ok());
    DdiLight spot = pointLight(s, 0, 0, 1, 1, 0, 0);
    spot.type = DDI_LIGHT_SPOT;
    s.put(spot.spotDirection[2], -1);
    s.put(spot.rangeSquared, 100);
    s.put(spot.innerCos, 0.9);
    s.put(spot.outerCos, 0.7);
    s.put(spot.penumbra, 2);
    s.send(DDI_SET_LIGHTS, 1, &spot);
    // From the light at height 1, the first point is 1.25 away, so cos = 1 / 1.25 = 0.8 and the
    // channel is 200 x 0.8 x 0.8 = 128. The second has cos = 1 / 2.24 = 0.45, below the outer 0.7,
    // while its squared distance of 5 is well within the range of 100: only the cone can darken
    // it.
    const double up[3] = {0, 0, 1}, between[3] = {0.75, 0, 0}, outside[3] = {2, 0, 0};
    std::vector<uint32_t> out = light(s, material(0xFFC8C8C8), {vertex(s, up, between), vertex(s, up, outside)});
    // cos = 0.8 between the cones: k = 1 - (0.9 - 0.8) x 2 = 0.8; N.L / |L| = 0.8.
    EXPECT_NEAR(int(out[0] & 0xFF), 128, fixed ? 2 : 1) << fixed;
    // The mask leaves out alpha, which comes from the material and not from the light.
    EXPECT_EQ(out[2] & 0xFFFFFF, 0u) << fixed;
  }
}

}  // namespace
}  // namespace kestreltest
