// What the material tool asks of the Face Builder (a modelling operation,
// above this folder) while it colours chosen faces or vertices of a faces
// object. YqsRegisterOperations fills every entry at start-up; calling one it
// left unset is a fatal error naming it.
#pragma once

#include <Inventor/nodes/SoMaterialBinding.h>

#include "YqmHook.h"

class SoMaterial;
class SoShapeKit;

struct YqlFaceHooks {
  // The material index of the first chosen face or vertex; with assign set
  // the chosen ones take a new index holding the material.
  static int (*materialFace)(SoMaterial* material, int assign);
  static int (*materialVertex)(SoMaterial* material, int assign);
  // Gives the object's shape the binding, its material indices following.
  static void (*setMaterialBinding)(SoShapeKit* kit, SoMaterialBinding::Binding binding);
  // The material index taken last is forgotten (after an undo).
  static void (*forgetMaterialIndex)();
  // How many faces (or vertices) are chosen.
  static int (*numChosen)(int vertices);
};
