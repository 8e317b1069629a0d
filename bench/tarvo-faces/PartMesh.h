// A closed, welded mesh shaped like a modelled part, for the reduction
// benchmark: a rippled torus (curvature changing across it) beside a capped
// cylinder (flat caps of concentric rings meeting the side at a sharp edge,
// a centre point shared by many faces). One triangle per four index entries.
// `scale` multiplies the triangles: about 50,000 at 1.
#pragma once

#include <Inventor/SbLinear.h>

#include <cmath>
#include <cstdint>
#include <vector>

inline void makePartMesh(int scale, std::vector<SbVec3f>& p, std::vector<int32_t>& ix) {
  p.clear();
  ix.clear();
  auto triangle = [&](int a, int b, int c) { ix.insert(ix.end(), {a, b, c, -1}); };
  // The torus: U around the axis, V around the tube.
  const int U = 160 * scale, V = 120;
  for (int i = 0; i < U; i++)
    for (int j = 0; j < V; j++) {
      double u = 2 * M_PI * i / U, v = 2 * M_PI * j / V;
      double r = 0.35 * (1 + 0.12 * std::sin(5 * u) * std::sin(3 * v)), R = 1.0 + r * std::cos(v);
      p.push_back(SbVec3f(float(R * std::cos(u)), float(R * std::sin(u)), float(r * std::sin(v))));
    }
  auto t = [&](int i, int j) { return (i % U) * V + (j % V); };
  for (int i = 0; i < U; i++)
    for (int j = 0; j < V; j++) {
      triangle(t(i, j), t(i + 1, j), t(i + 1, j + 1));
      triangle(t(i, j), t(i + 1, j + 1), t(i, j + 1));
    }
  // The cylinder beside it: radius 0.6, height 1.5, centred at x = 3.
  const int S = 96, H = 40 * scale, RINGS = 12 * scale;
  const int side = (int)p.size();
  for (int k = 0; k <= H; k++)
    for (int s = 0; s < S; s++) {
      double a = 2 * M_PI * s / S;
      p.push_back(SbVec3f(float(3 + 0.6 * std::cos(a)), float(0.6 * std::sin(a)), float(-0.75 + 1.5 * k / H)));
    }
  auto c = [&](int k, int s) { return side + k * S + (s % S); };
  for (int k = 0; k < H; k++)
    for (int s = 0; s < S; s++) {
      triangle(c(k, s), c(k, s + 1), c(k + 1, s + 1));
      triangle(c(k, s), c(k + 1, s + 1), c(k + 1, s));
    }
  for (int end = 0; end < 2; end++) {
    const float z = end ? 0.75f : -0.75f;
    // Rings from the rim (the side's last or first row) inwards, then the centre.
    std::vector<int> outer(S);
    for (int s = 0; s < S; s++) outer[s] = c(end ? H : 0, s);
    for (int ring = RINGS - 1; ring >= 0; ring--) {
      std::vector<int> inner(S);
      if (ring == 0) {
        p.push_back(SbVec3f(3, 0, z));
        for (int s = 0; s < S; s++) inner[s] = (int)p.size() - 1;
      } else {
        for (int s = 0; s < S; s++) {
          double a = 2 * M_PI * s / S, r = 0.6 * ring / RINGS;
          inner[s] = (int)p.size();
          p.push_back(SbVec3f(float(3 + r * std::cos(a)), float(r * std::sin(a)), z));
        }
      }
      for (int s = 0; s < S; s++) {
        int a = outer[s], b = outer[(s + 1) % S], d = inner[s], e = inner[(s + 1) % S];
        // Facing out of the cylinder: +z at the top, -z at the bottom.
        if (end) {
          triangle(a, b, e);
          if (ring) triangle(a, e, d);
        } else {
          triangle(a, e, b);
          if (ring) triangle(a, d, e);
        }
      }
      outer = inner;
    }
  }
}
