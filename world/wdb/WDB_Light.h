// A node that lights its world: an on/off switch, an angle in radians, and
// the emission colour of its material as its colour.
#pragma once

#include "Color.h"
#include "WDB_Node.h"

class WDB_Light : public WDB_Node {
 public:
  STD_OBJ_IDENTITY(WDB_Light, "WDB_Light", WDB_Node)

  WDB_Light(const char* name, const HFrame& transform, float angle, const WDB_Geometry* geometry,
            const WDB_Material* material);

  bool is_on() const { return on; }
  // Leaves the stamp alone.
  void set_on(bool b) { on = b; }
  float get_angle() const { return angle; }
  void set_angle(float a);
  // The material's emission, read anew each time; default_color without one.
  const Color& get_color() const;

  // The colour of a light without material: black.
  static Color default_color;

 private:
  bool on;
  float angle;
};
