// What the material tool asks of the Face Builder (a modelling operation,
// above this folder) while it colours chosen faces or vertices of a faces
// object. YqsRegisterOperations fills every entry at start-up; calling one it
// left unset is a fatal error naming it.
#pragma once

#include <Inventor/nodes/SoMaterialBinding.h>

#include "YquHook.h"

class SoMaterial;
class SoShapeKit;

struct YqlFaceHookTable {
  // The material index of the first chosen face or vertex; with assign set
  // the chosen ones take a new index holding the material.
  int (*materialFace)(SoMaterial* material, int assign);
  int (*materialVertex)(SoMaterial* material, int assign);
  // Gives the object's shape the binding, its material indices following.
  void (*setMaterialBinding)(SoShapeKit* kit, SoMaterialBinding::Binding binding);
  // The material index taken last is forgotten (after an undo).
  void (*forgetMaterialIndex)();
  // How many faces (or vertices) are chosen.
  int (*numChosen)(int vertices);
};
extern YqlFaceHookTable YqlFaceHooks;
