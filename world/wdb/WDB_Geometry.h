// The abstract base of the shapes that nodes place: which vertex attributes
// it carries, the box of its points in its own coordinates (valid while its
// stamp is the object's stamp), and where a segment first hits it.
#pragma once

#include "Bbox.h"
#include "WDB_Obj.h"

// The fraction every segment test returns when nothing is hit.
const float WDB_NO_HIT = 3.4028235e38f;

class WDB_Geometry : public WDB_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Geometry, "WDB_Geometry", WDB_Obj)

  WDB_Geometry();
  virtual ~WDB_Geometry() {}

  // Between the two, build or change the geometry; end_editing brings a
  // stale box up to date once.
  void begin_editing() { editing = true; }
  void end_editing();
  bool is_editing() const { return editing; }
  bool is_bbox_up_to_date() const { return bbox_stamp == get_stamp(); }

  virtual bool get_with_colors() const = 0;
  virtual bool get_with_normals() const = 0;
  virtual bool get_with_textures() const = 0;
  // The stored box, stale or not.
  virtual const Bbox& get_bbox() const { return bbox; }
  // The box pre-test, then the detailed test: the fraction of the segment
  // p0 to p1 at the first hit, or WDB_NO_HIT.
  virtual float line_intersection(const Point& p0, const Point& p1, float tolerance) const;
  virtual float detailed_line_intersection(const Point& p0, const Point& p1,
                                           float tolerance) const = 0;
  virtual void update_bbox() = 0;

 protected:
  // A change of an attribute flag moves no point: a valid box stays valid.
  void touch_keeping_bbox();

  Bbox bbox;
  int bbox_stamp;

 private:
  bool editing;
};
