/*
 * Keeps four colours, a shininess and an alpha, and answers which colour alone contributes. Both
 * constructors go through the setters, and each setter touches the object even when the value is
 * the same. The default material has only a diffuse grey of 0.8, so is_pure_diffuse() holds for
 * it.
 */
#include "WDB_Material.h"

#include <ostream>

namespace {
// Compares exactly: a component of 0.001 already makes the colour not black.
bool is_black(const Color& c) { return c[0] == 0.0f && c[1] == 0.0f && c[2] == 0.0f; }
}  // namespace

WDB_Material::WDB_Material()
    : WDB_Material(Color(0, 0, 0), Color(0.8f, 0.8f, 0.8f), Color(0, 0, 0), Color(0, 0, 0), 0.0f,
                   1.0f) {}

WDB_Material::WDB_Material(const Color& ambient_, const Color& diffuse_, const Color& emission_,
                           const Color& specular_, float shininess_, float alpha_) {
  set_ambient(ambient_);
  set_diffuse(diffuse_);
  set_emission(emission_);
  set_specular(specular_);
  set_alpha(alpha_);
  set_shininess(shininess_);
}

void WDB_Material::set_ambient(const Color& c) {
  ambient = c;
  touch();
}
void WDB_Material::set_diffuse(const Color& c) {
  diffuse = c;
  touch();
}
void WDB_Material::set_emission(const Color& c) {
  emission = c;
  touch();
}
void WDB_Material::set_specular(const Color& c) {
  specular = c;
  touch();
}
void WDB_Material::set_alpha(float a) {
  alpha = a;
  touch();
}
void WDB_Material::set_shininess(float s) {
  shininess = s;
  touch();
}

// These four tests look only at the other three colours, never at the one they are named for. An
// entirely black material therefore passes all of them, and shininess and alpha play no part.
bool WDB_Material::is_pure_ambient() const {
  return is_black(diffuse) && is_black(emission) && is_black(specular);
}
bool WDB_Material::is_pure_diffuse() const {
  return is_black(ambient) && is_black(emission) && is_black(specular);
}
bool WDB_Material::is_pure_emission() const {
  return is_black(diffuse) && is_black(ambient) && is_black(specular);
}
bool WDB_Material::is_pure_specular() const {
  return is_black(diffuse) && is_black(ambient) && is_black(emission);
}

std::ostream& WDB_Material::print_contents(std::ostream& os) const {
  os << "  Ambient  : " << ambient << "\n";
  os << "  Diffuse  : " << diffuse << "\n";
  os << "  Emission : " << emission << "\n";
  os << "  Specular : " << specular << "\n";
  os << "  Shininess: " << shininess << "\n";
  return os << "  Alpha    : " << alpha << "\n";
}
