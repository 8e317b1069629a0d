// The newer LightWave object form ("LWO2") of a quad grid: the peer reads
// only this form, so the benchmark hands it the same geometry this way.
#pragma once

#include <string>
#include <vector>

#include "LwoWriter.h"

namespace lwo2 {

using lwo::be16;
using lwo::chunk;
using lwo::f32;
using lwo::paddedName;

// `quads` hold four point indices each (below 0xff00); `surfaces` are the
// 0-based tag of each quad among `names`.
inline std::string object(const std::vector<std::array<float, 3>>& points,
                          const std::vector<std::array<uint16_t, 4>>& quads,
                          const std::vector<uint16_t>& surfaces, const std::vector<std::string>& names) {
  std::string tags, pnts, pols = "FACE", ptag = "SURF", surfs;
  for (const auto& n : names) {
    tags += paddedName(n);
    surfs += chunk("SURF", paddedName(n) + paddedName("") + "COLR" + be16(14) + f32(0.8f) +
                               f32(0.5f) + f32(0.2f) + be16(0));
  }
  for (const auto& p : points) pnts += f32(p[0]) + f32(p[1]) + f32(p[2]);
  for (size_t i = 0; i < quads.size(); i++) {
    pols += be16(4);
    for (uint16_t v : quads[i]) pols += be16(v);
    // polygon indices of 0xff00 and above take four bytes
    ptag += (i < 0xff00 ? be16(uint16_t(i)) : lwo::be32(0xff000000u | uint32_t(i))) + be16(surfaces[i]);
  }
  std::string layer = be16(0) + be16(0) + f32(0) + f32(0) + f32(0) + paddedName("");
  std::string body = "LWO2" + chunk("TAGS", tags) + chunk("LAYR", layer) + chunk("PNTS", pnts) +
                     chunk("POLS", pols) + chunk("PTAG", ptag) + surfs;
  return "FORM" + lwo::be32(uint32_t(body.size())) + body;
}

}  // namespace lwo2
