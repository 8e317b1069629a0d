#include "YqlFaceHooks.h"

int (*YqlFaceHooks::materialFace)(SoMaterial*, int) = nullptr;
int (*YqlFaceHooks::materialVertex)(SoMaterial*, int) = nullptr;
void (*YqlFaceHooks::setMaterialBinding)(SoShapeKit*, SoMaterialBinding::Binding) = nullptr;
void (*YqlFaceHooks::forgetMaterialIndex)() = nullptr;
int (*YqlFaceHooks::numChosen)(int) = nullptr;
