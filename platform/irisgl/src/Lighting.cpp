// Lighting: materials, lights and light models defined by property lists
// and bound by index. Lighting is on while both a material and a light model
// are bound; a light's position is taken in the viewing matrix current when
// it is bound.
#include "State.h"

namespace irisgl {

// How many values follow a token in a property list. An unknown token gives -1: its length cannot
// be told, so lmdef cannot step over it and stops there.
static int valueCount(int token) {
  switch (token) {
    case 1: case 2: case 3: case 4: case 6: case 101: case 103: return 3;  // colours, direction
    case 5: case 7: case 201: case 203: case 204: return 1;
    case 102: return 4;                                                    // POSITION
    case 104: case 202: return 2;                                          // SPOTLIGHT, ATTENUATION
    default: return -1;
  }
}

// A null definition also gives the fallback, so applyLight can ask an unbound light model for its
// attenuation without a test of its own.
static std::vector<float> property(const LightingDef* d, int token, std::vector<float> fallback) {
  if (!d) return fallback;
  auto it = d->props.find(token);
  return it == d->props.end() ? fallback : it->second;
}

// Index 0 finds nothing, because lmdef refuses to define it; that is what lets 0 stand for
// unbound.
static const LightingDef* find(std::map<int, LightingDef>& defs, int index) {
  auto it = defs.find(index);
  return it == defs.end() ? nullptr : &it->second;
}

// An index without a definition changes nothing, so OpenGL keeps the material it had;
// applyLightingEnable then decides whether lighting stays on.
static void applyMaterial(WindowRec* w, bool back) {
  int index = back ? w->backMaterial : w->material;
  const LightingDef* d = find(state().materials, index);
  if (!d) return;
  // Without a back material the front one serves both faces. With one bound, the front must stay
  // on GL_FRONT or it would overwrite the back.
  GLenum face = back ? GL_BACK : (w->backMaterial ? GL_FRONT : GL_FRONT_AND_BACK);
  std::vector<float> ambient = property(d, 2, {0.2f, 0.2f, 0.2f});
  std::vector<float> diffuse = property(d, 3, {0.8f, 0.8f, 0.8f});
  std::vector<float> specular = property(d, 4, {0, 0, 0});
  std::vector<float> emission = property(d, 1, {0, 0, 0});
  float shininess = property(d, 5, {0})[0];
  float alpha = property(d, 7, {1})[0];
  float a4[4] = {ambient[0], ambient[1], ambient[2], alpha};
  float d4[4] = {diffuse[0], diffuse[1], diffuse[2], alpha};
  float s4[4] = {specular[0], specular[1], specular[2], alpha};
  float e4[4] = {emission[0], emission[1], emission[2], alpha};
  glMaterialfv(face, GL_AMBIENT, a4);
  glMaterialfv(face, GL_DIFFUSE, d4);
  glMaterialfv(face, GL_SPECULAR, s4);
  glMaterialfv(face, GL_EMISSION, e4);
  // OpenGL refuses a shininess outside 0 to 128 and would keep the old one, so 200 becomes 128.
  glMaterialf(face, GL_SHININESS, shininess < 0 ? 0 : shininess > 128 ? 128 : shininess);
}

// Loads the light bound to the slot, or switches the slot off when nothing is defined under its
// index. OpenGL transforms the position and spot direction by the modelview matrix of this moment,
// so the light stays where that matrix put it until the next call.
static void applyLight(WindowRec* w, int slot) {
  GLenum light = GL_LIGHT0 + slot;
  const LightingDef* d = find(state().lights, w->lights[slot]);
  if (!d) {
    glDisable(light);
    return;
  }
  std::vector<float> colour = property(d, 101, {1, 1, 1});
  std::vector<float> ambient = property(d, 2, {0, 0, 0});
  // The fourth value 0 makes the default a light infinitely far away, shining along the z axis.
  std::vector<float> position = property(d, 102, {0, 0, 1, 0});
  std::vector<float> direction = property(d, 103, {0, 0, -1});
  std::vector<float> spot = property(d, 104, {0, 180});
  float c4[4] = {colour[0], colour[1], colour[2], 1};
  float a4[4] = {ambient[0], ambient[1], ambient[2], 1};
  glLightfv(light, GL_DIFFUSE, c4);
  glLightfv(light, GL_SPECULAR, c4);
  glLightfv(light, GL_AMBIENT, a4);
  glLightfv(light, GL_POSITION, position.data());
  glLightfv(light, GL_SPOT_DIRECTION, direction.data());
  glLightf(light, GL_SPOT_EXPONENT, spot[0] < 0 ? 0 : spot[0] > 128 ? 128 : spot[0]);
  // OpenGL takes a cutoff of 0 to 90 or exactly 180, which means no cone. So 45 stays 45, while
  // 120 becomes 180.
  glLightf(light, GL_SPOT_CUTOFF, spot[1] >= 90 ? 180 : spot[1] < 0 ? 0 : spot[1]);
  // The light model holds the attenuation, but OpenGL keeps it with each light, so it is copied
  // into every light applied. This is why lmbind applies the lights again after binding a model.
  const LightingDef* model = find(state().lightModels, w->lightModel);
  std::vector<float> attenuation = property(model, 202, {1, 0});
  glLightf(light, GL_CONSTANT_ATTENUATION, attenuation[0]);
  glLightf(light, GL_LINEAR_ATTENUATION, attenuation[1]);
  glLightf(light, GL_QUADRATIC_ATTENUATION, property(model, 203, {0})[0]);
  glEnable(light);
}

static void applyModel(WindowRec* w) {
  const LightingDef* d = find(state().lightModels, w->lightModel);
  if (!d) return;
  std::vector<float> ambient = property(d, 2, {0.2f, 0.2f, 0.2f});
  float a4[4] = {ambient[0], ambient[1], ambient[2], 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a4);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, property(d, 201, {0})[0] != 0);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, property(d, 204, {0})[0] != 0);
}

// Both indices must be bound and defined. An index may be bound before its definition exists:
// lmdef ends with a call here, which then turns lighting on.
void applyLightingEnable(WindowRec* w) {
  if (!w->context) return;
  bool on = w->material && w->lightModel && find(state().materials, w->material) &&
            find(state().lightModels, w->lightModel);
  if (on) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
}

}  // namespace irisgl

using namespace irisgl;

// Adds to a definition or makes a new one: properties the list names replace their old values, and
// the others keep theirs. A null list still creates the definition, which then works with the
// fallbacks.
void lmdef(short deftype, short index, short np, const float props[]) {
  State& s = state();
  std::map<int, LightingDef>* defs = deftype == DEFMATERIAL ? &s.materials
                                     : deftype == DEFLIGHT  ? &s.lights
                                     : deftype == DEFLMODEL ? &s.lightModels
                                                            : nullptr;
  if (!defs || index <= 0) return;
  LightingDef& d = (*defs)[index];
  // The list ends at LMNULL, or after np values when np is given.
  for (int i = 0; props && (np <= 0 || i < np);) {
    int token = int(props[i]);
    if (token == 0) break;
    int count = valueCount(token);
    // A property cut off by np is dropped, not read past the end. With np 4, a token and three
    // values just fit (0 + 1 + 3); with np 3 the same property ends the list.
    if (count < 0 || (np > 0 && i + 1 + count > np)) break;
    d.props[token].assign(props + i + 1, props + i + 1 + count);
    i += 1 + count;
  }
  // A redefinition of what the current window has bound takes effect at once.
  WindowRec* w = currentWindow();
  if (!w || !w->context) return;
  if (deftype == DEFMATERIAL && w->material == index) applyMaterial(w, false);
  if (deftype == DEFMATERIAL && w->backMaterial == index) applyMaterial(w, true);
  if (deftype == DEFLMODEL && w->lightModel == index) applyModel(w);
  if (deftype == DEFLIGHT)
    for (int slot = 0; slot < 8; ++slot)
      if (w->lights[slot] == index) applyLight(w, slot);
  applyLightingEnable(w);
}

// The index is recorded even without a context. Binding 0 unbinds, which switches off a light's
// slot, or all lighting for the material or the model.
void lmbind(short target, short index) {
  WindowRec* w = currentWindow();
  if (!w) return;
  if (target == MATERIAL) {
    w->material = index;
    if (w->context) applyMaterial(w, false);
  } else if (target == BACKMATERIAL) {
    w->backMaterial = index;
    if (w->context) {
      applyMaterial(w, true);
      // The front's face depends on whether a back material is bound, so it is sent again: binding
      // one narrows it to GL_FRONT, and unbinding with 0 spreads it over both faces.
      applyMaterial(w, false);
    }
  } else if (target >= LIGHT0 && target <= LIGHT7) {
    w->lights[target - LIGHT0] = index;
    if (w->context) applyLight(w, target - LIGHT0);
  } else if (target == LMODEL) {
    w->lightModel = index;
    if (w->context) {
      applyModel(w);
      for (int slot = 0; slot < 8; ++slot)
        if (w->lights[slot]) applyLight(w, slot);
    }
  }
  applyLightingEnable(w);
}

void lmcolor(int32_t mode) {
  WindowRec* w = currentWindow();
  if (!w || !w->context) return;
  // Indexed by mode, so the order must follow the values from LMC_EMISSION to LMC_AD.
  static const GLenum parameters[] = {0, GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR,
                                      GL_AMBIENT_AND_DIFFUSE};
  if (mode >= LMC_EMISSION && mode <= LMC_AD) {
    // The parameter is chosen before enabling, because enabling copies the current colour at once
    // into whichever parameter is selected. A mode outside the range ends the tracking.
    glColorMaterial(GL_FRONT_AND_BACK, parameters[mode]);
    glEnable(GL_COLOR_MATERIAL);
  } else {
    glDisable(GL_COLOR_MATERIAL);
  }
}
