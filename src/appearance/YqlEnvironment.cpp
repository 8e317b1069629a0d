/*
 * Keeps the scene's fog node, the atmosphere settings of the render options, the stored resources
 * and the dialog in step. activateNewProject adopts or creates the SoEnvironment node of a
 * project, and update derives the tool's state from it. Changes from the setters then fan out to
 * node, options and store. Two values describe the type: kind is the tool's own choice, while
 * fogKind is what the node can express, and mist differs from haze only in kind and in the
 * options' mist flag.
 */
#include "YqlEnvironment.h"

#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoGroup.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YqcDialogHelpers.h"
#include "YqcEnvironment.h"
#include "YqlRenderOptions.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqxColorEditor.h"
#include "YqxViewer.h"

namespace {

// Looked up on each use and possibly null, so every caller tests the result.
YqlRenderOptions* renderOptions() {
  return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
}

YqmResourceMgr* store() { return YQM_MAIN.resourceMgr; }

void redraw() {
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->render();
}

// A missing field is skipped. The buffer holds even the largest float printed with the formats
// used here.
void setText(Widget field, const char* format, float value) {
  if (!field) return;
  char text[64];
  snprintf(text, sizeof text, format, value);
  XmTextFieldSetString(field, text);
}

}  // namespace

YqlEnvironment::YqlEnvironment(SoSelection* sel) : YqmTool(sel) {
  snprintf(toolName, sizeof toolName, "Environment");
  if (YqmResourceMgr* r = store()) {
    int zero = 0, fog = 2;
    float black[3] = {0, 0, 0}, fifty = 50.0f, one = 1.0f;
    // The tool passes itself as user data, which is how the static resourceCB finds the object to
    // change.
    r->create("Environment.envType", resourceCB, YqmResourceMgr::INT, &zero, this);
    r->create("Environment.fogType", resourceCB, YqmResourceMgr::INT, &fog, this);
    r->create("Environment.fogColor", resourceCB, YqmResourceMgr::VECTOR, black, this);
    r->create("Environment.visibility", resourceCB, YqmResourceMgr::FLOAT, &fifty, this);
    r->create("Environment.refraction", resourceCB, YqmResourceMgr::FLOAT, &one, this);
  }
}

YqlEnvironment::~YqlEnvironment() {
  // The entries carry this pointer as user data, so they are dropped before the object disappears.
  if (YqmResourceMgr* r = store()) r->removeUserData(this);
  if (node) node->unref();
}

int YqlEnvironment::activate() { return YqmTool::activate(); }
int YqlEnvironment::deactivate(int) { return YqmTool::deactivate(0); }

// Lets go of the old project's node before looking at the new group. A null group leaves the tool
// and the viewer without a node, and setVisibility and setRefraction then do nothing.
int YqlEnvironment::activateNewProject(SoGroup* group) {
  if (node) node->unref();
  node = nullptr;
  if (YQM_MAIN.mainWindow && YQM_MAIN.mainWindow->getViewer()) YQM_MAIN.mainWindow->getViewer()->setEnvironment(nullptr);
  if (!group) return 1;
  // Only the first child is considered. An SoEnvironment there is taken over with its values
  // instead of being reset.
  if (group->getNumChildren() > 0 && group->getChild(0)->isOfType(SoEnvironment::getClassTypeId())) {
    node = (SoEnvironment*)group->getChild(0);
    visibility = node->fogVisibility.getValue();
    if (YqlRenderOptions* options = renderOptions()) refraction = options->getAtmosphereRefraction();
  } else {
    node = new SoEnvironment;
    node->fogType = SoEnvironment::NONE;
    node->ambientIntensity = 1.0f;
    node->ambientColor.setValue(0, 0, 0);
    node->fogColor.setValue(0, 0, 0);
    // The node starts at the visibility in force, not at the toolkit's 0.
    node->fogVisibility = visibility;
    group->addChild(node);
  }
  // The tool's own reference, besides the group's, keeps the node valid if the group drops it. The
  // next project or the destructor releases it.
  node->ref();
  if (YQM_MAIN.mainWindow && YQM_MAIN.mainWindow->getViewer()) YQM_MAIN.mainWindow->getViewer()->setEnvironment(node);
  // Derives kind from the node, so a project that already has fog is recognised as such.
  update();
  return 1;
}

// Reads from node and options into the members and writes nothing back. The dialog isn't refreshed
// here.
void YqlEnvironment::update() {
  if (!node) return;
  fogKind = node->fogType.getValue();
  YqlRenderOptions* options = renderOptions();
  if (fogKind == SoEnvironment::NONE)
    kind = NONE;
  else if (options && options->getAtmosphereMist())
    kind = MIST;
  else
    kind = fogKind == SoEnvironment::HAZE ? HAZE : fogKind == SoEnvironment::FOG ? FOG : SMOKE;
  visibility = node->fogVisibility.getValue();
  if (options) refraction = options->getAtmosphereRefraction();
}

void YqlEnvironment::setType(int newKind) {
  // An unchanged kind returns before the node, the dialog or the store is touched.
  if (newKind == kind) return;
  kind = newKind;
  if (node) {
    YqlRenderOptions* options = renderOptions();
    if (kind != NONE) {
      // The render gets the visibility the view shows, not its own default.
      node->fogVisibility = visibility;
      if (options) options->setAtmosphereDensity(visibility);
      if (kind == MIST) {
        // Mist is shown in the view as haze. The two flags are set as a pair so that only one of
        // them is on.
        if (options) options->setAtmosphereMist(1), options->setAtmosphereFog(0);
        setFogType(SoEnvironment::HAZE);
      } else {
        if (options) options->setAtmosphereFog(1), options->setAtmosphereMist(0);
        setFogType(kind == FOG ? SoEnvironment::FOG
                   : kind == HAZE ? SoEnvironment::HAZE
                                  : SoEnvironment::SMOKE);
      }
    } else {
      // Written directly and not through setFogType, so the stored fog type keeps the last real
      // fog. After switching smoke off, the store has NONE as envType and still SMOKE as fogType.
      node->fogType = SoEnvironment::NONE;
      fogKind = SoEnvironment::NONE;
      if (options) options->setAtmosphereMist(0), options->setAtmosphereFog(0);
    }
    // Comes after the fog type is settled, because updateUI picks the toggle from kind and fogKind
    // together.
    updateUI();
    redraw();
  }
  // Outside the node test, so the choice is stored even when no project node exists.
  if (YqmResourceMgr* r = store()) r->setInt("Environment.envType", kind);
}

void YqlEnvironment::setFogType(int type) {
  if (!node) return;
  node->fogType = type;
  fogKind = type;
  if (YqmResourceMgr* r = store()) r->setInt("Environment.fogType", type);
}

// Without a node nothing changes, not even the member or the stored value.
void YqlEnvironment::setVisibility(float v) {
  if (!node) return;
  node->fogVisibility = v;
  visibility = v;
  if (YqlRenderOptions* options = renderOptions()) options->setAtmosphereDensity(v);
  if (YqmResourceMgr* r = store()) r->setFloat("Environment.visibility", v);
  redraw();
}

void YqlEnvironment::setRefraction(float r) {
  if (!node) return;
  refraction = r;
  if (YqlRenderOptions* options = renderOptions()) options->setAtmosphereRefraction(r);
  if (YqmResourceMgr* s = store()) s->setFloat("Environment.refraction", r);
}

// Unlike visibility and refraction, the colour reaches the options and the store even without a
// node.
void YqlEnvironment::setColor(const SbColor& colour) {
  if (node) node->fogColor = colour;
  if (YqlRenderOptions* options = renderOptions()) options->setAtmosphereColor(colour);
  if (YqmResourceMgr* r = store()) r->setVector("Environment.fogColor", colour);
}

void YqlEnvironment::setDefault() {
  fogKind = SoEnvironment::FOG;
  visibility = 50.0f;
  refraction = 1.0f;
  if (node) node->fogColor.setValue(0, 0, 0);
  int was = kind;
  // Refreshes the dialog itself when it changes the kind and there is a node.
  setType(NONE);
  // Already none: the dialog still shows the old values unless told.
  if (was == NONE) updateUI();
}

int YqlEnvironment::activateColorEditor(Widget frame) {
  if (!frame) return 1;
  // The editor is built once, inside the first frame passed in. Later calls show that same editor
  // again, whatever frame they bring.
  if (!colorEditor) {
    colorEditor = new YqxColorEditor(frame, "environmentColorEditor", TRUE);
    colorEditor->addColorChangedCallback(colorChangeCB, this);
  }
  colorEditor->setSize(SbVec2s(304, 259));
  colorEditor->setCurrentSliders(SgColorEditor::RGB_V);
  colorEditor->show();
  updateUI();
  return 1;
}

void YqlEnvironment::updateUI() {
  if (!YqcEnvironmentGetDialog()) return;
  if (colorEditor && node) colorEditor->setColor(node->fogColor.getValue());
  for (Widget w : {yqiEnvironmentMist, yqiEnvironmentFog, yqiEnvironmentNone, yqiEnvironmentSmoke,
                   yqiEnvironmentHaze})
    XmToggleButtonSetState(w, False, False);
  // Mist is tested before the fog types because its fogKind is HAZE, which would otherwise light
  // the haze toggle.
  Widget chosen = kind == MIST                         ? yqiEnvironmentMist
                  : kind == NONE                       ? yqiEnvironmentNone
                  : fogKind == SoEnvironment::HAZE     ? yqiEnvironmentHaze
                  : fogKind == SoEnvironment::FOG      ? yqiEnvironmentFog
                  : fogKind == SoEnvironment::SMOKE    ? yqiEnvironmentSmoke
                                                       : yqiEnvironmentNone;
  XmToggleButtonSetState(chosen, True, False);
  // The slider takes whole numbers, the text keeps a decimal: 12.7 puts the slider at 12 and shows
  // 12.7.
  YqcSliderSetValue(yqiEnvironmentDensity, (int)visibility);
  setText(yqiEnvironmentDensityText, "%.1f", visibility);
  // The slider works in hundredths: a refraction of 1.5 becomes 150, while the text shows 1.500.
  YqcSliderSetValue(yqiEnvironmentRefraction, (int)(refraction * 100));
  setText(yqiEnvironmentRefractionText, "%.3f", refraction);
  for (Widget w : {yqiEnvironmentColorLabel, yqiEnvironmentColorFrame, yqiEnvironmentDensityLabel,
                   yqiEnvironmentDensityText, yqiEnvironmentRefractionText,
                   yqiEnvironmentRefractionLabel, yqiEnvironmentRefraction, yqiEnvironmentDensity})
    YqcSetSensitive(w, kind != NONE);
}

void YqlEnvironment::colorChangeCB(void* tool, const SbColor* colour) {
  if (tool && colour) ((YqlEnvironment*)tool)->setColor(*colour);
}

// Most keys go through the normal setters, so a loaded value also reaches the options and is
// written to the store again.
void YqlEnvironment::resourceCB(const char* key, void* data, void* value) {
  YqlEnvironment* self = (YqlEnvironment*)data;
  if (!self || !key || !value) return;
  const char* text = (const char*)value;
  if (!strcmp(key, "Environment.fogColor")) {
    SbVec3f v = YqmResourceMgr::getVectorFromString(text);
    self->setColor(SbColor(v[0], v[1], v[2]));
  } else if (!strcmp(key, "Environment.envType")) {
    self->setType(atoi(text));
  } else if (!strcmp(key, "Environment.fogType")) {
    self->fogKind = atoi(text);
    // The node takes the type only while an environment is on. Otherwise a stored fog type would
    // switch fog on although kind is NONE.
    if (self->node && self->kind != NONE) self->node->fogType = self->fogKind;
  } else if (!strcmp(key, "Environment.visibility")) {
    self->setVisibility((float)atof(text));
  } else if (!strcmp(key, "Environment.refraction")) {
    self->setRefraction((float)atof(text));
  }
}
