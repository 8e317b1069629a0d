// The lighting parameters of a surface, shared by the nodes that name it.
#pragma once

#include "Color.h"
#include "WDB_Obj.h"

class WDB_Material : public WDB_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Material, "WDB_Material", WDB_Obj)

  // Ambient 0, diffuse 0.8, emission 0, specular 0, alpha 1, shininess 0;
  // every value goes through its setter, so the stamp is 6.
  WDB_Material();
  // Note the order: shininess before alpha.
  WDB_Material(const Color& ambient, const Color& diffuse, const Color& emission,
               const Color& specular, float shininess, float alpha);

  // Each stores, then touches.
  void set_ambient(const Color& c);
  void set_diffuse(const Color& c);
  void set_emission(const Color& c);
  void set_specular(const Color& c);
  void set_alpha(float a);
  void set_shininess(float s);

  const Color& get_ambient() const { return ambient; }
  const Color& get_diffuse() const { return diffuse; }
  const Color& get_emission() const { return emission; }
  const Color& get_specular() const { return specular; }
  float get_alpha() const { return alpha; }
  float get_shininess() const { return shininess; }

  // Each is true when the three other colours are black.
  bool is_pure_ambient() const;
  bool is_pure_diffuse() const;
  bool is_pure_emission() const;
  bool is_pure_specular() const;

  std::ostream& print_contents(std::ostream& os) const override;

 private:
  Color ambient;
  Color diffuse;
  Color emission;
  Color specular;
  float alpha;
  float shininess;
};
