/*
 * Ties a shape's box to its change stamp and uses the box to reject segments before the detailed
 * test.
 */
#include "WDB_Geometry.h"

WDB_Geometry::WDB_Geometry() : bbox_stamp(0), editing(false) { bbox.clear(); }

void WDB_Geometry::end_editing() {
  if (!is_bbox_up_to_date()) {
    update_bbox();
    bbox_stamp = get_stamp();
  }
  editing = false;
}

float WDB_Geometry::line_intersection(const Point& p0, const Point& p1, float tolerance) const {
  float t = bbox.bounds_line_intersection(p0, p1);
  if (static_cast<double>(t) <= 1.0) return detailed_line_intersection(p0, p1, tolerance);
  return WDB_NO_HIT;
}

void WDB_Geometry::touch_keeping_bbox() {
  // Must be read before touch, which moves the stamp and makes the box look stale.
  bool was_up_to_date = is_bbox_up_to_date();
  touch();
  if (was_up_to_date) bbox_stamp = get_stamp();
}
