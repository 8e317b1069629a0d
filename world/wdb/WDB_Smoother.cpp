#include "WDB_Smoother.h"

#include <cmath>

#include "Std_Assert.h"

const float min_dot = static_cast<float>(std::cos(static_cast<double>(static_cast<float>(M_PI / 3))));

namespace {

const float FLATNESS = 0.001f;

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

int WDB_Smoother::add_triangle(const Point* position, const WDB_Triangle* triangle) {
  if (facets.empty() || facets.back().triangle != triangle) facets.push_back(Facet{triangle, facet_normal(*triangle)});
  int link = static_cast<int>(links.size());
  links.push_back(Link{static_cast<int>(facets.size()) - 1, -1});
  int at = positions.find_first(*position);
  if (at < 0) {
    at = static_cast<int>(first_link.size());
    positions.add(*position, at);
    first_link.push_back(link);
    last_link.push_back(link);
    return at;
  }
  links[last_link[at]].next = link;
  last_link[at] = link;
  return at;
}

// A triangle's new normals depend on its own stored normals and on the facet
// normals recorded for every corner, never on another triangle's normals:
// the target may be the source.
void WDB_Smoother::smooth_into(const WDB_Tri_List* list, WDB_Tri_List* target) {
  int n = list->count();
  links.reserve(3 * static_cast<size_t>(n));
  facets.reserve(static_cast<size_t>(n));
  std::vector<int> corner_positions(3 * static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const WDB_Triangle* t = &(*list)[k];
    corner_positions[3 * k] = add_triangle(&t->p0, t);
    corner_positions[3 * k + 1] = add_triangle(&t->p1, t);
    corner_positions[3 * k + 2] = add_triangle(&t->p2, t);
  }
  target->begin_editing();
  target->set_with_colors(list->get_with_colors());
  for (int k = 0; k < n; ++k) {
    const WDB_Triangle* t = &(*list)[k];
    Vector facet = facets[static_cast<size_t>(links[3 * k].facet)].normal;
    WDB_Triangle s = *t;
    s.n0 = smooth_normal_at(corner_positions[3 * k], t->p0, t, facet);
    s.n1 = smooth_normal_at(corner_positions[3 * k + 1], t->p1, t, facet);
    s.n2 = smooth_normal_at(corner_positions[3 * k + 2], t->p2, t, facet);
    target->put(s, k);
  }
  target->end_editing();
  positions.clear();
  std::vector<int>().swap(first_link);
  std::vector<int>().swap(last_link);
  std::vector<Link>().swap(links);
  std::vector<Facet>().swap(facets);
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

WDB_Triangle WDB_Smoother::smooth_triangle(const WDB_Triangle* t) const {
  WDB_Triangle s = *t;
  s.n0 = smooth_normal(t->p0, t);
  s.n1 = smooth_normal(t->p1, t);
  s.n2 = smooth_normal(t->p2, t);
  return s;
}

Vector WDB_Smoother::smooth_normal(const Point& v, const WDB_Triangle* t) const {
  return smooth_normal_at(positions.find_first(v), v, t, facet_normal(*t));
}

Vector WDB_Smoother::smooth_normal_at(int at, const Point& v, const WDB_Triangle* t, const Vector& n) const {
  if (!(matches(t->n0, n) && matches(t->n1, n) && matches(t->n2, n))) {
    const Point* where = &v;
    if (pnt_equal(where, &t->p0)) return t->n0;
    if (pnt_equal(where, &t->p1)) return t->n1;
    if (pnt_equal(where, &t->p2)) return t->n2;
    std_assert(STD_WARNING, "Bad Vertex to smooth", "WDB_Smoother", __LINE__);
    return n;
  }
  Vector acc = n;
  for (int k = at < 0 ? -1 : first_link[at]; k >= 0; k = links[k].next) {
    const Facet& other = facets[static_cast<size_t>(links[k].facet)];
    if (other.triangle != t && min_dot < dot(n, other.normal)) acc += other.normal;
    acc = unit(acc);
  }
  return acc;
}
