#include "WDB_Smoother.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Std_Assert.h"

const float min_dot = static_cast<float>(std::cos(static_cast<double>(static_cast<float>(M_PI / 3))));

namespace {

const float FLATNESS = 0.001f;
const int BLENDED_TRIANGLES = 2;

// Scaled by the single-precision 1 / length; zero stays zero.
Vector unit(const Vector& v) {
  float l2 = mag2(v);
  if (l2 == 0) return v;
  return v * static_cast<float>(1.0 / std::sqrt(static_cast<double>(l2)));
}

bool matches(const Vector& stored, const Vector& n) {
  for (int i = 0; i < 3; ++i)
    if (!(static_cast<double>(std::fabs(stored[i] - n[i])) <= static_cast<double>(FLATNESS))) return false;
  return true;
}

}  // namespace

Vector facet_normal(const WDB_Triangle& t) { return unit(cross(t.p1 - t.p0, t.p2 - t.p0)); }

const Point& WDB_Smoother::corner(int c) const {
  const WDB_Triangle& t = (*list)[c / 3];
  return c % 3 == 0 ? t.p0 : (c % 3 == 1 ? t.p1 : t.p2);
}

int WDB_Smoother::add_corner(int c) {
  const Point& position = corner(c);
  uint32_t bits[3];
  memcpy(bits, position.to_c(), sizeof bits);
  size_t mask = exact.size() - 1;
  uint64_t h = (bits[0] * 0x9E3779B97F4A7C15ull) ^ (bits[1] * 0xC2B2AE3D27D4EB4Full) ^
               (bits[2] * 0x165667B19E3779F9ull);
  size_t slot = (h ^ (h >> 31)) & mask;
  for (; exact[slot].position >= 0; slot = (slot + 1) & mask)
    if (memcmp(exact[slot].bits, bits, sizeof bits) == 0) return chain_corner(exact[slot].position, c);
  int at = positions.find_first(position, [this](int p) -> const Point& { return corner(first_corner[p]); });
  bool found = at >= 0;
  if (!found) {
    at = positions.add(position);
    first_corner.push_back(c);
    last_corner.push_back(c);
  }
  // Kept for the corners at exactly this position when the index would give
  // them the same number (not for NaN, which equals nothing).
  if (2 * exact_count < exact.size() && position[0] == position[0] && position[1] == position[1] &&
      position[2] == position[2] && (!found || positions.shares_cell(at, position))) {
    memcpy(exact[slot].bits, bits, sizeof bits);
    exact[slot].position = at;
    ++exact_count;
  }
  return found ? chain_corner(at, c) : at;
}

int WDB_Smoother::chain_corner(int at, int c) {
  next_corner[static_cast<size_t>(last_corner[static_cast<size_t>(at)])] = c;
  last_corner[static_cast<size_t>(at)] = c;
  return at;
}

// A triangle's new normals depend on its own stored normals and on the facet
// normals recorded for every corner, never on another triangle's normals:
// the target may be the source.
void WDB_Smoother::smooth_into(const WDB_Tri_List* source, WDB_Tri_List* target) {
  list = source;
  int n = source->count();
  facets.reserve(static_cast<size_t>(n));
  next_corner.assign(3 * static_cast<size_t>(n), -1);
  // Room for half as many positions as triangles, about what a mesh of
  // shared vertices has; beyond that corners go to the index alone.
  size_t slots = 16;
  while (slots < static_cast<size_t>(n)) slots *= 2;
  exact.assign(slots, Exact{{0, 0, 0}, -1});
  exact_count = 0;
  std::vector<int> corner_positions(3 * static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    facets.push_back(facet_normal((*source)[k]));
    for (int c = 3 * k; c < 3 * k + 3; ++c) corner_positions[c] = add_corner(c);
  }
  target->begin_editing();
  target->set_with_colors(source->get_with_colors());
  // Two triangles at a time: their corners' blends are walked side by side.
  for (int k = 0; k < n; k += BLENDED_TRIANGLES) {
    int count = std::min(BLENDED_TRIANGLES, n - k);
    WDB_Triangle s[BLENDED_TRIANGLES];
    Blend blends[3 * BLENDED_TRIANGLES];
    int blend_count = 0;
    for (int j = 0; j < count; ++j) {
      const WDB_Triangle& t = (*source)[k + j];
      Vector facet = facets[static_cast<size_t>(k + j)];
      s[j] = t;
      if (matches(t.n0, facet) && matches(t.n1, facet) && matches(t.n2, facet)) {
        for (int i = 0; i < 3; ++i) {
          int at = corner_positions[3 * static_cast<size_t>(k + j) + i];
          blends[blend_count++] = Blend{first_corner[static_cast<size_t>(at)], k + j, facet, facet};
        }
      } else {
        s[j].n0 = kept_normal_at(t.p0, t, facet);
        s[j].n1 = kept_normal_at(t.p1, t, facet);
        s[j].n2 = kept_normal_at(t.p2, t, facet);
      }
    }
    blend(blends, blend_count);
    for (int b = 0; b < blend_count; b += 3) {
      WDB_Triangle& t = s[blends[b].triangle - k];
      t.n0 = blends[b].sum;
      t.n1 = blends[b + 1].sum;
      t.n2 = blends[b + 2].sum;
    }
    for (int j = 0; j < count; ++j) target->put(s[j], k + j);
  }
  target->end_editing();
  list = nullptr;
  positions.clear();
  std::vector<int>().swap(first_corner);
  std::vector<int>().swap(last_corner);
  std::vector<int>().swap(next_corner);
  std::vector<Exact>().swap(exact);
  std::vector<Vector>().swap(facets);
}

WDB_Tri_List* WDB_Smoother::smooth_version(const WDB_Tri_List* list) {
  WDB_Tri_List* smoothed = new WDB_Tri_List(list->count());
  smooth_into(list, smoothed);
  return smoothed;
}

WDB_Tri_List* WDB_Smoother::smooth_taking_over(WDB_Tri_List* list) {
  smooth_into(list, list);
  return list->hand_over();
}

Vector WDB_Smoother::kept_normal_at(const Point& v, const WDB_Triangle& t, const Vector& n) const {
  const Point* where = &v;
  if (pnt_equal(where, &t.p0)) return t.n0;
  if (pnt_equal(where, &t.p1)) return t.n1;
  if (pnt_equal(where, &t.p2)) return t.n2;
  std_assert(STD_WARNING, "Bad Vertex to smooth", "WDB_Smoother", __LINE__);
  return n;
}

void WDB_Smoother::blend(Blend* blends, int count) const {
  // Each step's normalisation waits for the one before it: the chains are
  // walked side by side so that their steps overlap.
  bool walking = true;
  while (walking) {
    walking = false;
    for (int i = 0; i < count; ++i) {
      Blend& b = blends[i];
      if (b.corner < 0) continue;
      const Vector& other = facets[static_cast<size_t>(b.corner / 3)];
      if (b.corner / 3 != b.triangle && min_dot < dot(b.facet, other)) b.sum += other;
      b.sum = unit(b.sum);
      b.corner = next_corner[static_cast<size_t>(b.corner)];
      walking = walking || b.corner >= 0;
    }
  }
}
