/*
 * Sets up a light node from its name, frame, angle, material and optional geometry, and looks its
 * colour up in the material.
 */
#include "WDB_Light.h"

#include "WDB_Material.h"

Color WDB_Light::default_color(0, 0, 0);

WDB_Light::WDB_Light(const char* name, const HFrame& transform, float angle_,
                     const WDB_Geometry* geometry, const WDB_Material* material)
    : WDB_Node(Anonymous()), on(true), angle(0) {
  clear_url();
  set_name(name);
  store_transform(transform);
  WDB_Node::update_after_transform_change();
  angle = angle_;
  store_material(material);
  // Without geometry the lods that the node already has are left alone.
  if (geometry != nullptr) {
    drop_lods();
    insert_lod(geometry, 0);
  }
}

void WDB_Light::set_angle(float a) {
  angle = a;
  touch();
}

const Color& WDB_Light::get_color() const {
  const WDB_Material* m = get_material();
  return m != nullptr ? m->get_emission() : default_color;
}
