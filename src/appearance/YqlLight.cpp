/*
 * Keeps the list of a scene's lights and carries out the light dialog's commands on whichever
 * entry is selected. Headlight and ambient light are two fixed entries outside the list; a listed
 * light sits in a switch of the lights group, between an inner and an outer scale. New lights come
 * in through create, lights read back or undone through addRemoveNamesUnderNode, and both paths
 * run through add and addLightEntry. editLight swaps a plain light for a draggable manipulator and
 * back, so entry->light must be read afresh after it. Positions are stored in the inner scale's
 * units; getLightPosition and setLightXform convert them.
 */
#include "YqlLight.h"

#include <Inventor/SoPath.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDirectionalLightDragger.h>
#include <Inventor/manips/SoDirectionalLightManip.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/manips/SoSpotLightManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/SoNodeKitPath.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Xm/Scale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcLights.h"
#include "YqlEnvironment.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxColorEditor.h"
#include "YqxViewer.h"

namespace {

const char kHead[] = "HeadLight";
const char kAmbient[] = "AmbientLight";
const float kPi = 3.14159265358979f;

// Null until the main window exists, so callers test the result before asking it for a camera or
// headlight.
YqxViewer* mainView() { return YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr; }

YqmTransform* transformTool() {
  return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
}

// Dialog widgets may not have been made yet, so a null one is passed over.
void sensitive(Widget w, int on) {
  if (w) XtSetSensitive(w, on ? True : False);
}

// The spot-light options window, when it is shown.
Widget shownSpotOptions() {
  return yqiLightSpotlightOptions && XtIsManaged(yqiLightSpotlightOptions) ? yqiLightSpotlightOptions
                                                                           : nullptr;
}

// The manipulator classes derive from the matching light classes, so a light gives the same answer
// with or without its icon. A null or unknown node counts as directional.
int typeOfLight(SoNode* light) {
  if (!light) return YqlLight::DIRECTIONAL;
  if (light->isOfType(SoSpotLight::getClassTypeId())) return YqlLight::SPOT;
  if (light->isOfType(SoPointLight::getClassTypeId())) return YqlLight::POINT;
  return YqlLight::DIRECTIONAL;
}

// Needed beside typeOfLight, which cannot tell a manipulator from the plain light it derives from.
int isManipulator(SoNode* light) {
  return light && (light->isOfType(SoDirectionalLightManip::getClassTypeId()) ||
                   light->isOfType(SoPointLightManip::getClassTypeId()) ||
                   light->isOfType(SoSpotLightManip::getClassTypeId()));
}

// The node comes back without a reference; whatever takes it into the scene becomes its owner.
SoLight* newPlainLight(int type) {
  if (type == YqlLight::SPOT) return new SoSpotLight;
  if (type == YqlLight::POINT) return new SoPointLight;
  return new SoDirectionalLight;
}

SoNode* newManipulator(int type) {
  if (type == YqlLight::SPOT) return new SoSpotLightManip;
  if (type == YqlLight::POINT) return new SoPointLightManip;
  return new SoDirectionalLightManip;
}

// The location of a point or spot light (their own fields), none otherwise.
SoSFVec3f* locationOf(SoNode* light) {
  if (light && light->isOfType(SoSpotLight::getClassTypeId())) return &((SoSpotLight*)light)->location;
  if (light && light->isOfType(SoPointLight::getClassTypeId())) return &((SoPointLight*)light)->location;
  return nullptr;
}

// The direction of a spot or directional light (their own fields), none
// otherwise.
SoSFVec3f* directionOf(SoNode* light) {
  if (light && light->isOfType(SoSpotLight::getClassTypeId())) return &((SoSpotLight*)light)->direction;
  if (light && light->isOfType(SoDirectionalLight::getClassTypeId())) return &((SoDirectionalLight*)light)->direction;
  return nullptr;
}

// A missing scale counts as 1, so the position sums hold for an entry without scales.
float factor(SoScale* scale, int axis) { return scale ? scale->scaleFactor.getValue()[axis] : 1.0f; }

void setScale(SoScale* scale, float s) {
  if (scale) scale->scaleFactor.setValue(s, s, s);
}

// The path from the selection root to the kit's light part, or none.
SoPath* pathToLight(SoSelection* root, SoLightKit* kit) {
  SoPath* toKit = YqnUtil::getPathFromRoot(root, kit);
  if (!toKit) return nullptr;
  // The path to the kit is held only while the longer path is made from it.
  toKit->ref();
  SoPath* path = (SoPath*)kit->createPathToPart("light", TRUE, toKit);
  if (path) path->ref();
  toKit->unref();
  // The result goes back with a count of zero but alive, so the caller must ref it before use and
  // unref it afterwards, as editLight does.
  if (path) path->unrefNoDelete();
  return path;
}

}  // namespace

// The headlight and ambient entries are members with fixed names, never pushed into lights, so
// index lookups do not find them. The headlight is selected from the start, which gives the
// dialog's commands something to act on.
YqlLight::YqlLight(SoSelection* sel) : YqmTool(sel) {
  snprintf(toolName, sizeof toolName, "Lights");
  snprintf(headEntry.name, sizeof headEntry.name, "%s", kHead);
  headEntry.type = HEAD;
  snprintf(ambientEntry.name, sizeof ambientEntry.name, "%s", kAmbient);
  ambientEntry.type = AMBIENT;
  selected = &headEntry;
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    int one = 1;
    r->create("Light.showIcon", resourceCB, YqmResourceMgr::BOOLEAN, &one, this);
    r->create("Light.castShadows", resourceCB, YqmResourceMgr::BOOLEAN, &one, this);
  }
}

YqlLight::~YqlLight() {
  // Taken off first, so that no later resource change calls back into a deleted tool.
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) r->removeUserData(this);
  for (Data* entry : lights) {
    // A manipulator put aside by addRemoveIcons and not yet put back still has the reference taken
    // there.
    if (entry->keptManip) entry->keptManip->unref();
    delete entry;
  }
  // The colour editor lives inside the dialog, which the toolkit destroys.
}

// Values are read as text, so "0" turns an option off and "1" turns it on. The two flags are the
// defaults that create applies to new lights.
void YqlLight::resourceCB(const char* key, void* data, void* value) {
  YqlLight* self = (YqlLight*)data;
  if (!self || !key || !value) return;
  if (!strcmp(key, "Light.showIcon")) self->showIconFlag = atoi((const char*)value);
  else if (!strcmp(key, "Light.castShadows")) self->castShadows = atoi((const char*)value);
}

SoGroup* YqlLight::lightsGroup() {
  return YQM_MAIN.projectMgr ? (SoGroup*)YQM_MAIN.projectMgr->getLightsSwitch() : nullptr;
}

// The environment tool's own node comes first; without it the first child of the project's
// environment switch is taken if it is an environment node. Null means the scene has no ambient
// colour to show or change.
SoNode* YqlLight::environmentNode() {
  YqlEnvironment* environment =
      YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
  if (environment && environment->getEnvironmentNode()) return environment->getEnvironmentNode();
  SoSwitch* group = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getEnvironmentSwitch() : nullptr;
  if (group && group->getNumChildren() > 0 &&
      group->getChild(0)->isOfType(SoEnvironment::getClassTypeId()))
    return group->getChild(0);
  return nullptr;
}

// ---- life ------------------------------------------------------------------------------------

int YqlLight::activate() {
  YqmTool::activate();
  // The editor is made once, on the first activation that finds its frame, and only shown again
  // after that. A second one would register colorChangeCB twice.
  if (!colorEditor && yqiLightColorFrame) {
    colorEditor = new YqxColorEditor(yqiLightColorFrame, "lightColorEditor", TRUE);
    colorEditor->addColorChangedCallback(colorChangeCB, this);
  }
  if (colorEditor) {
    colorEditor->setSize(SbVec2s(279, 255));
    colorEditor->setCurrentSliders(SgColorEditor::RGB_V);
    colorEditor->show();
  }
  // The viewer owns the headlight, so the pointer is fetched anew instead of being trusted from an
  // earlier activation.
  if (selected == &headEntry) headEntry.light = getHeadlight();
  return 1;
}

// The argument is ignored: the base class is always told not to keep the selection.
int YqlLight::deactivate(int) { return YqmTool::deactivate(0); }

void YqlLight::showColor(const SbColor& colour) {
  if (colorEditor) colorEditor->setColor(colour);
}

// Does nothing for the ambient entry, which has no light node; select reads that colour from the
// environment node instead.
void YqlLight::showLightColor(Data* entry) {
  if (!colorEditor || !entry || !entry->light) return;
  showColor(((SoLight*)entry->light)->color.getValue());
}

// ---- names -----------------------------------------------------------------------------------

const char* YqlLight::createName(int type) {
  // The number is padded to three digits, so counter 7 gives DirLight007, and 1000 simply grows to
  // four.
  const char* pattern = type == DIRECTIONAL ? "DirLight%.3d"
                        : type == POINT     ? "PointLight%.3d"
                        : type == SPOT      ? "SpotLight%.3d"
                                            : nullptr;
  if (!pattern) {
    printf("unknown light type: %d\n", type);
    snprintf(nameBuffer, sizeof nameBuffer, "unknown");
    return nameBuffer;
  }
  // The counters run parallel to the types from DIRECTIONAL to SPOT. A counter moves only when its
  // name is taken: with PointLight001 in the list and the counter at 1, the loop steps to
  // PointLight002 and leaves the counter at 2. The result lives in nameBuffer until the next call.
  int& counter = counters[type - DIRECTIONAL];
  snprintf(nameBuffer, sizeof nameBuffer, pattern, counter);
  while (nameExists(nameBuffer)) snprintf(nameBuffer, sizeof nameBuffer, pattern, ++counter);
  return nameBuffer;
}

int YqlLight::nameExists(const char* name) { return name && findLightEntry(name) >= 0; }

// Searches only the listed lights, so the headlight and ambient names must be tested separately,
// as setName and create do.
int YqlLight::findLightEntry(const char* name) {
  if (!name) return -1;
  for (int i = (int)lights.size() - 1; i >= 0; i--)
    if (!strcmp(lights[i]->name, name)) return i;
  return -1;
}

int YqlLight::findLightEntry(SoLightKit* kit) {
  if (!kit) return -1;
  for (int i = (int)lights.size() - 1; i >= 0; i--)
    if (lights[i]->kit == kit) return i;
  return -1;
}

YqlLight::Data* YqlLight::getLightEntry(int index) {
  return index >= 0 && index < (int)lights.size() ? lights[index] : nullptr;
}

// The cursor starts its pass at -2: the two fixed names come first, then the list in order, then
// null. Each call moves it on, even past the end, so it has to be set back before another pass.
const char* YqlLight::traverseLightNames() {
  int at = traverseAt++;
  if (at == -2) return kHead;
  if (at == -1) return kAmbient;
  if (at < (int)lights.size()) return lights[at]->name;
  return nullptr;
}

const char* YqlLight::getName() { return selected ? selected->name : nullptr; }

// A null entry means the selected one, so with nothing selected the answer is 0.
int YqlLight::isHeadlight(const Data* entry) {
  if (!entry) entry = selected;
  return entry && !strcmp(entry->name, kHead);
}

int YqlLight::isAmbientlight(const Data* entry) {
  if (!entry) entry = selected;
  return entry && !strcmp(entry->name, kAmbient);
}

int YqlLight::isHeadlight(const char* name) { return name && !strcmp(name, kHead); }
int YqlLight::isAmbientlight(const char* name) { return name && !strcmp(name, kAmbient); }

int YqlLight::setName(const char* name) {
  if (!selected || !name) return 0;
  if (selected == &headEntry) {
    snprintf(headEntry.name, sizeof headEntry.name, "%s", name);
    return 1;
  }
  if (selected == &ambientEntry) return 0;
  // Names are stored as the scene keeps them, so the test sees the same text.
  std::string clean = YqnUtil::storedName(name);
  // Tested before nameExists, which would find this very light and give it a new generated name.
  if (clean == selected->name) return 1;
  // A name already used, or one reserved for the fixed entries, is replaced by a generated one
  // instead of being refused, so the caller should read the name back with getName.
  if (nameExists(clean.c_str()) || clean == kHead || clean == kAmbient)
    clean = createName(selected->type);
  snprintf(selected->name, sizeof selected->name, "%s", clean.c_str());
  // The kit in the scene carries the same name as the entry, since addRemoveNamesUnderNode takes
  // names from the kits.
  YqnUtil::setName(selected->kit, selected->name);
  return 1;
}

// ---- making and entering lights ---------------------------------------------------------------

const char* YqlLight::create(int type, const char* name) {
  if (type < DIRECTIONAL || type > SPOT) {
    // Called only for its message about the unknown type; the name it returns is dropped.
    createName(type);
    return nullptr;
  }
  std::string given = YqnUtil::storedName(name ? name : "");
  if (given.empty() || given == kHead || given == kAmbient || nameExists(given.c_str()))
    given = createName(type);
  SoLightKit* kit = new SoLightKit;
  // Held across add, which gives the kit to a switch in the lights group. If there is no such
  // group, the unref below frees the kit.
  kit->ref();
  kit->setPart("light", newPlainLight(type));
  add(kit, given.c_str(), nullptr);
  kit->unref();
  // add has made the new light the selected one, so this and the next call act on it and apply the
  // current defaults for icon and shadows.
  showIcon(showIconFlag);
  setCastShadows(castShadows);
  // Copied out of the entry, so the returned text outlives the light but is overwritten by the
  // next create.
  snprintf(resultBuffer, sizeof resultBuffer, "%s", selected ? selected->name : "");
  return resultBuffer;
}

// Without a switch the kit is a new scene member and gets one of its own; with a switch it is
// already in the scene and is only entered in the list. While registering is set, direction,
// location and colour stay as they were read.
void YqlLight::add(SoLightKit* kit, const char* name, SoSwitch* lightSwitch) {
  SoGroup* group = lightsGroup();
  if (!kit || !group) return;
  YqnUtil::setName(kit, name);
  int made = lightSwitch == nullptr;
  if (made) {
    lightSwitch = new SoSwitch;
    lightSwitch->whichChild = SO_SWITCH_ALL;
    group->addChild(lightSwitch);
    lightSwitch->addChild(kit);
  }
  Data* entry = addLightEntry(kit, name, lightSwitch, group);
  YqxViewer* view = mainView();
  SoCamera* camera = view ? view->getCamera() : nullptr;
  SbVec3f p(0, 0, 0), centre(0, 0, -1);
  if (camera) {
    SbVec3f direction;
    camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    // The aim point lies on the view axis halfway between the near and far planes: with near 1 and
    // far 9 it is 5 units in front of the camera. Without a camera the light starts at the origin
    // and points down the negative z axis.
    centre = camera->position.getValue() +
             direction * (0.5f * (camera->nearDistance.getValue() + camera->farDistance.getValue()));
    // Puts the light near the upper left corner of the view, where its icon covers little of the
    // scene.
    YqnUtil::projectMouse(SbVec2f(0.07f, 0.93f), camera, p);
  }
  // The outer scale is the reciprocal of the inner one, so multiplying by it turns a scene
  // position into the stored units. Two fresh scales are 1 and leave p unchanged.
  SbVec3f q = p * factor(entry->outer, 0);
  SbColor colour = colorEditor ? colorEditor->getColor() : SbColor(1, 1, 1);
  SoNode* light = entry->light;
  // A new light is aimed before its icon is put on, as a light read back
  // is, so that both icons are turned alike.
  if (!registering && light) {
    if (entry->type == DIRECTIONAL) {
      setDirection(entry, centre - p);
    } else if (entry->type == POINT) {
      ((SoPointLight*)light)->location = q;
    } else {
      ((SoSpotLight*)light)->location = q;
      setDirection(entry, centre - p);
    }
    ((SoLight*)light)->color = colour;
  }
  // Files hold plain lights: a light read back gets its icon as a new one
  // does ("Light.showIcon"), a directional one in the same corner.
  if (made || (registering && showIconFlag)) editLight(entry, 1);
  light = entry->light;
  // Worked out again because editLight may just have set the scales: with an inner scale of 0.25
  // the outer one is 4, and p must now be stored four times as large.
  q = p * factor(entry->outer, 0);
  // The icon's place is no turn of the light: its direction stays.
  if (entry->type == DIRECTIONAL && entry->isManip)
    if (SoDragger* dragger = getDragger(entry)) {
      // With callbacks on, moving the dragger would make the manipulator write its own direction
      // back into the light.
      SbBool wasEnabled = dragger->enableValueChangedCallbacks(FALSE);
      ((SoDirectionalLightDragger*)dragger)->translation = q;
      dragger->enableValueChangedCallbacks(wasEnabled);
    }
  // Set last, so that editLight and setDirection above work on the entry they are given and not on
  // the selection.
  selected = entry;
}

// The list owns the entry, but the entry takes no reference on its nodes: the kit and scales live
// as long as the switch that holds them.
YqlLight::Data* YqlLight::addLightEntry(SoLightKit* kit, const char* name, SoSwitch* lightSwitch,
                                        SoGroup* group) {
  Data* entry = new Data;
  entry->kit = kit;
  entry->light = kit->getPart("light", TRUE);
  entry->lightSwitch = lightSwitch;
  entry->group = group;
  snprintf(entry->name, sizeof entry->name, "%s", name ? name : "");
  lights.push_back(entry);
  if (lightSwitch) {
    // The order of children tells the scales apart: the first one before the kit is the inner
    // scale, the first one after it the outer. Lights read from a file can so bring their own
    // scales along.
    int at = lightSwitch->findChild(kit);
    for (int i = 0; i < lightSwitch->getNumChildren(); i++) {
      SoNode* child = lightSwitch->getChild(i);
      if (!child->isOfType(SoScale::getClassTypeId())) continue;
      if (i < at && !entry->inner) entry->inner = (SoScale*)child;
      if (i > at && !entry->outer) entry->outer = (SoScale*)child;
    }
    if (!entry->inner) {
      entry->inner = new SoScale;
      // Inserting the inner scale moves the kit one place on, so the kit is looked up again for
      // the outer one instead of reusing at. The result is inner scale, kit, outer scale.
      lightSwitch->insertChild(entry->inner, lightSwitch->findChild(kit));
    }
    if (!entry->outer) {
      entry->outer = new SoScale;
      lightSwitch->insertChild(entry->outer, lightSwitch->findChild(kit) + 1);
    }
  }
  entry->type = typeOfLight(entry->light);
  entry->isManip = isManipulator(entry->light);
  // A light registered while the tool is active also shows its colour at once; a light made by
  // create takes its colour from the editor instead.
  if (registering && active && colorEditor) {
    showLightColor(entry);
    colorEditor->setSize(SbVec2s(279, 255));
    colorEditor->setCurrentSliders(SgColorEditor::RGB_V);
    colorEditor->show();
  }
  return entry;
}

void YqlLight::removeLightEntry(int index) {
  Data* entry = getLightEntry(index);
  if (!entry) return;
  // Leaving the lights group may free the switch and the kit, so neither pointer may be used after
  // this unless someone else holds them.
  if (entry->group && entry->lightSwitch && entry->group->findChild(entry->lightSwitch) >= 0)
    entry->group->removeChild(entry->lightSwitch);
  if (entry->keptManip) entry->keptManip->unref();
  // Left null here; the caller decides which light is selected next, as remove and
  // addRemoveNamesUnderNode do.
  if (selected == entry) selected = nullptr;
  lights.erase(lights.begin() + index);
  delete entry;
}

int YqlLight::isValidTarvoLightKit(SoNode* node) {
  return node && node->isOfType(SoLightKit::getClassTypeId()) && YqnUtil::hasValidName(node);
}

// Enters (add set) or drops every named light kit under the node, keeping the list, the dialog and
// the scene in step. A kit already listed is skipped, so entering the same subtree twice does no
// harm to the list.
void YqlLight::addRemoveNamesUnderNode(SoNode* node, int add) {
  if (!node) return;
  // The search refs and unrefs the node it is applied to, which would delete one that nobody
  // holds. The matching unrefNoDelete at the end leaves it as it came.
  node->ref();
  SoSearchAction search;
  search.setType(SoLightKit::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  // A light that is turned off hides below a switch set to none, and an ordinary search would pass
  // it by.
  search.setSearchingAll(TRUE);
  search.apply(node);
  SoPathList paths = search.getPaths();
  SoGroup* group = lightsGroup();
  for (int i = 0; i < paths.getLength(); i++) {
    SoPath* path = paths[i];
    SoNode* tail = yqnFullTail(path);
    if (!isValidTarvoLightKit(tail)) continue;
    SoLightKit* kit = (SoLightKit*)tail;
    int length = yqnFullLength(path);
    // The kit's own switch is its direct parent. The node above that shows whether the switch
    // itself sits in another switch.
    SoNode* parent = length >= 2 ? yqnFullNodeFromTail(path, 1) : nullptr;
    SoNode* above = length >= 3 ? yqnFullNodeFromTail(path, 2) : nullptr;
    SoSwitch* lightSwitch =
        parent && parent->isOfType(SoSwitch::getClassTypeId()) ? (SoSwitch*)parent : nullptr;
    SoSwitch* outer =
        above && above->isOfType(SoSwitch::getClassTypeId()) ? (SoSwitch*)above : nullptr;
    // Copied into a string, because removing the entry below may free the kit before its name goes
    // to the dialog.
    std::string name = YqnUtil::getName(kit);
    if (!add) {
      int index = findLightEntry(kit);
      if (index < 0) continue;
      removeLightEntry(index);
      // Only needed when the dropped light was the selected one; the first light left takes its
      // place, or the headlight if there is none.
      if (!selected) selected = lights.empty() ? &headEntry : lights.front();
      YqcLightRemoveEntry(name.c_str());
      continue;
    }
    if (findLightEntry(kit) >= 0) continue;
    if (nameExists(name.c_str())) {
      // Numbers are tried from 1 upwards: if Lamp is taken the light becomes Lamp.1, and if that
      // is taken too, Lamp.2. add then writes the new name onto the kit.
      std::string base = name;
      for (int n = 1;; n++) {
        name = base + "." + std::to_string(n);
        if (!nameExists(name.c_str())) break;
      }
    }
    // A light whose switch sits in another switch moves into the lights
    // group, so that it stays in the scene and in the list.
    if (lightSwitch && outer && outer != group && group) {
      // The reference keeps the switch and the kit in it alive between the two groups.
      lightSwitch->ref();
      outer->removeChild(lightSwitch);
      group->addChild(lightSwitch);
      lightSwitch->unrefNoDelete();
    }
    // Tells add and addLightEntry that the light already has its values, and must be off again
    // before the next create, which has to place its light.
    registering = 1;
    this->add(kit, name.c_str(), lightSwitch);
    registering = 0;
    YqcLightAddEntry(name.c_str());
  }
  node->unrefNoDelete();
}

int YqlLight::removeAll() {
  // Goes backwards, so that erasing an entry does not shift those still to be removed.
  for (int i = (int)lights.size() - 1; i >= 0; i--) removeLightEntry(i);
  // The numbering of generated names starts over at 001 for each type.
  counters[0] = counters[1] = counters[2] = 1;
  selected = &headEntry;
  return 1;
}

// ---- selecting ---------------------------------------------------------------------------------

int YqlLight::select(const char* name) {
  YqmTransform* transform = transformTool();
  if (!name) {
    selected = nullptr;
    if (colorEditor) {
      colorEditor->detach();
      showColor(SbColor(1, 1, 1));
    }
    if (transform) transform->setLight(nullptr, YqmTransform::DEFAULT);
    return 0;
  }
  // Switched off first for every case; the branch for spot lights below turns it on again.
  sensitive(yqiLightSpotLightAttr, 0);
  if (isHeadlight(name)) {
    // Fetched on each selection, since colour changes are written through this pointer.
    headEntry.light = getHeadlight();
    headEntry.kit = nullptr;
    selected = &headEntry;
    sensitive(yqiLightPointAtObject, 0);
    sensitive(shownSpotOptions(), 0);
    if (transform) transform->setLight(nullptr, YqmTransform::DEFAULT);
    return 1;
  }
  if (isAmbientlight(name)) {
    ambientEntry.light = nullptr;
    ambientEntry.kit = nullptr;
    selected = &ambientEntry;
    if (colorEditor) colorEditor->detach();
    if (SoNode* environment = environmentNode())
      showColor(((SoEnvironment*)environment)->ambientColor.getValue());
    // Neither an aim nor spot-light options make sense for light that comes from everywhere.
    sensitive(yqiLightPointAtObject, 0);
    sensitive(shownSpotOptions(), 0);
    if (transform) transform->setLight(nullptr, YqmTransform::DEFAULT);
    return 1;
  }
  int index = findLightEntry(name);
  if (index < 0) {
    char text[YqmTool::NAME_SIZE + 32];
    snprintf(text, sizeof text, "Light %s not found.\n", name);
    YqmError::userError(text);
    return 0;
  }
  Data* entry = lights[index];
  selected = entry;
  // A point light shines in all directions, so there is nothing to aim.
  sensitive(yqiLightPointAtObject, entry->type != POINT);
  if (entry->type == SPOT) {
    sensitive(yqiLightSpotLightAttr, 1);
    sensitive(shownSpotOptions(), 1);
  } else {
    sensitive(shownSpotOptions(), 0);
  }
  if (transform) {
    // The transform tool starts with what suits the light: moving for a point light, turning for a
    // directional one. A spot light can do both, so DEFAULT is passed when the tool is already on
    // one of them, and moving otherwise.
    YqmTransform::Type kind = YqmTransform::TRANSLATE;
    if (entry->type == DIRECTIONAL) kind = YqmTransform::ROTATE;
    if (entry->type == SPOT)
      kind = transform->getType() == YqmTransform::TRANSLATE || transform->getType() == YqmTransform::ROTATE
                 ? YqmTransform::DEFAULT
                 : YqmTransform::TRANSLATE;
    transform->setLight(entry->kit, kind);
    transform->setTypeSensitive(1, entry->type != POINT, 0, 0);
  }
  showLightColor(entry);
  // Comes after setLight, so that the position and direction shown belong to the light just handed
  // over.
  updatePositionUI();
  return 1;
}

// ---- switching, icons, shadows ---------------------------------------------------------------

SoLight* YqlLight::getHeadlight() {
  YqxViewer* view = mainView();
  SoXtViewer* viewer = view ? view->getToolkitViewer() : nullptr;
  return viewer ? (SoLight*)viewer->getHeadlight() : nullptr;
}

int YqlLight::isHeadlightOn() {
  YqxViewer* view = mainView();
  return view ? view->isHeadlight() : 0;
}

// The headlight belongs to each viewer and not to the scene, so it is switched in the main view
// and in the window's other viewers.
void YqlLight::setHeadlight(int on) {
  if (!YQM_MAIN.mainWindow) return;
  if (YqxViewer* view = mainView()) view->setHeadlight(on);
  for (YqxViewer* view : YQM_MAIN.mainWindow->getViewers()) view->setHeadlight(on);
}

void YqlLight::onOff(int on) {
  if (!selected || selected == &ambientEntry) return;
  if (selected == &headEntry) {
    setHeadlight(on);
    return;
  }
  // The switch holds the two scales beside the kit, so on must mean all children: picking the kit
  // alone would drop the scale its location depends on.
  if (selected->lightSwitch) selected->lightSwitch->whichChild = on ? SO_SWITCH_ALL : SO_SWITCH_NONE;
}

int YqlLight::getOnOff() {
  if (!selected) return 0;
  if (selected == &headEntry) return isHeadlightOn();
  // The ambient light has no switch and counts as on.
  if (selected == &ambientEntry) return 1;
  return selected->lightSwitch && selected->lightSwitch->whichChild.getValue() == SO_SWITCH_ALL;
}

int YqlLight::getType() { return selected ? selected->type : DIRECTIONAL; }

// For a selected light this is whether it has an icon now; with nothing selected it is the default
// for new lights.
int YqlLight::getIconSwitch() { return selected ? selected->isManip : showIconFlag; }

void YqlLight::showIcon(int on) {
  if (selected == &headEntry) {
    YqmError::userError(
        "Headlight is attached to viewing camera. Cannot set \"show icon\" option for headlight");
    return;
  }
  // The choice is also remembered as the default for lights made later. With the ambient light or
  // nothing selected, that is all that changes.
  showIconFlag = on ? 1 : 0;
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) r->setBoolean("Light.showIcon", showIconFlag);
  if (selected && selected != &ambientEntry) editLight(selected, on);
}

// The shadow choice is kept as the name of the light node, which is why editLight carries that
// name over whenever it swaps the node.
void YqlLight::setCastShadows(int on) {
  if (selected && selected->light && selected != &headEntry && selected != &ambientEntry)
    YqnUtil::setName(selected->light, on ? "Shadow-On" : "Shadow-Off");
  castShadows = on ? 1 : 0;
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) r->setBoolean("Light.castShadows", castShadows);
}

int YqlLight::getCastShadowsOf() {
  if (!selected || !selected->light || selected == &headEntry || selected == &ambientEntry)
    return castShadows;
  // Only the name Shadow-Off means no shadow, so a light without a name casts one.
  return strcmp(selected->light->getName().getString(), "Shadow-Off") != 0;
}

// The dragger takes a direction as a turn and gives it back changed in its
// last bits: the light keeps the direction given, and its icon is turned
// from that same value however the light came (made, or read back).
void YqlLight::setDirection(Data* entry, const SbVec3f& direction) {
  SoSFVec3f* field = entry ? directionOf(entry->light) : nullptr;
  if (!field) return;
  SoDragger* dragger = getDragger(entry);
  // Otherwise the dragger would answer the new value by writing its own rounded one into the
  // field.
  SbBool wasEnabled = dragger ? dragger->enableValueChangedCallbacks(FALSE) : FALSE;
  field->setValue(direction);
  // The manip turns the icon's matrix from the direction but leaves the
  // dragger's own turn as it was, so the icon drew as its history left it:
  // the turn is set too, and the matrix follows it and the translation.
  if (dragger && dragger->isOfType(SoDirectionalLightDragger::getClassTypeId()) && direction.length() > 0)
    ((SoDirectionalLightDragger*)dragger)->rotation = SbRotation(SbVec3f(0, 0, -1), direction);
  if (dragger) dragger->enableValueChangedCallbacks(wasEnabled);
}

// Null for a plain light, so callers can use the result as the test for an icon. isManip has to be
// set first, which is why editLight asks through a changed copy of the entry.
SoDragger* YqlLight::getDragger(Data* entry) {
  if (!entry || !entry->isManip || !entry->light) return nullptr;
  SoNode* light = entry->light;
  if (light->isOfType(SoDirectionalLightManip::getClassTypeId()))
    return ((SoDirectionalLightManip*)light)->getDragger();
  if (light->isOfType(SoSpotLightManip::getClassTypeId())) return ((SoSpotLightManip*)light)->getDragger();
  if (light->isOfType(SoPointLightManip::getClassTypeId())) return ((SoPointLightManip*)light)->getDragger();
  return nullptr;
}

// Puts the icon on or takes it off by swapping the light part inside the kit. Asking for the state
// the entry is already in does nothing, and if no path leads from the selection root to the kit
// the entry stays as it is.
void YqlLight::editLight(Data* entry, int show) {
  if (!entry) return;
  if (entry == &headEntry) {
    entry->light = getHeadlight();
    entry->kit = nullptr;
    return;
  }
  if (entry == &ambientEntry) {
    entry->light = nullptr;
    entry->kit = nullptr;
    return;
  }
  if (!entry->kit) return;
  if (!show) {
    if (!entry->isManip) return;
    SoPath* path = pathToLight(selection, entry->kit);
    if (!path) return;
    path->ref();
    SoLight* plain = newPlainLight(entry->type);
    // Read before the swap, because the name holds the shadow choice and the plain node starts
    // without one.
    SbName name = entry->light->getName();
    int done = 0;
    if (entry->light->isOfType(SoDirectionalLightManip::getClassTypeId()))
      done = ((SoDirectionalLightManip*)entry->light)->replaceManip(path, (SoDirectionalLight*)plain);
    else if (entry->light->isOfType(SoSpotLightManip::getClassTypeId()))
      done = ((SoSpotLightManip*)entry->light)->replaceManip(path, (SoSpotLight*)plain);
    else
      done = ((SoPointLightManip*)entry->light)->replaceManip(path, (SoPointLight*)plain);
    path->unref();
    if (!done) return;
    plain->setName(name);
    entry->isManip = 0;
    // The old pointer named the manipulator, which may be gone now, so the light is read back from
    // the kit.
    entry->light = entry->kit->getPart("light", FALSE);
    return;
  }
  if (entry->isManip) return;
  SoPath* path = pathToLight(selection, entry->kit);
  if (!path) return;
  path->ref();
  // A manipulator put aside by addRemoveIcons is used again: it already has its callbacks, and the
  // scales were set when it was first made.
  SoNode* manip = entry->keptManip;
  if (!manip) {
    manip = newManipulator(entry->type);
    // A throwaway copy that claims to be a manipulator lets getDragger find the dragger while the
    // real entry still describes the plain light.
    Data probe = *entry;
    probe.light = manip;
    probe.isManip = 1;
    if (SoDragger* dragger = getDragger(&probe)) {
      dragger->addStartCallback(manipStartCB, this);
      dragger->addMotionCallback(manipMotionCB, this);
    }
    // Measured once, with the camera of the first icon, so later icons get the same size however
    // the view has changed since.
    if (!iconScaleSet) {
      YqxViewer* view = mainView();
      iconScale = YqnUtil::scaleFromScreen(view ? view->getCamera() : nullptr, 0.03f);
      iconScaleSet = 1;
    }
    // The location is kept in the inner scale's units: a light that comes
    // with another scale keeps its place in the scene. A light that had an
    // icon (read from a file) keeps its size.
    float before = factor(entry->inner, 0);
    // An inner scale other than 1 came with the light and is kept; a scale of 1 or nearly 0 gives
    // way to iconScale. With before 1, iconScale 0.25 and location (2,0,0), the location becomes
    // (8,0,0), which the scale brings back to 2.
    float s = before > 1e-6f && std::fabs(before - 1) > 1e-6f ? before : iconScale;
    SoSFVec3f* location = locationOf(entry->light);
    if (location && s != 0 && std::fabs(before) > 1e-6f && std::fabs(before - s) > 1e-6f)
      location->setValue(location->getValue() * (before / s));
    setScale(entry->inner, s != 0 ? s : 1);
    // A switch does not shut its children's state in, so without the reciprocal the inner scale
    // would also shrink whatever follows in the lights group.
    setScale(entry->outer, s != 0 ? 1 / s : 1);
  }
  // Covers both outcomes: after a swap the kit holds the manipulator, and after a failed one the
  // unref at the end frees a new one.
  manip->ref();
  SbName name = entry->light->getName();
  SoSFVec3f* direction = directionOf(entry->light);
  // Copied by value before the swap, since the old light may be freed by it. Afterwards the field
  // pointer serves only to tell whether the light has a direction.
  const SbVec3f pointing = direction ? direction->getValue() : SbVec3f(0, 0, -1);
  int done = 0;
  if (manip->isOfType(SoDirectionalLightManip::getClassTypeId()))
    done = ((SoDirectionalLightManip*)manip)->replaceNode(path);
  else if (manip->isOfType(SoSpotLightManip::getClassTypeId()))
    done = ((SoSpotLightManip*)manip)->replaceNode(path);
  else
    done = ((SoPointLightManip*)manip)->replaceNode(path);
  path->unref();
  if (done) {
    manip->setName(name);
    entry->isManip = 1;
    entry->light = manip;
    // The light keeps its direction until the user turns the icon.
    if (direction) setDirection(entry, pointing);
  }
  manip->unref();
}

// Called in pairs: with add 0 every icon is taken off and put aside, with add 1 exactly those are
// put back, and lights that had none stay plain.
void YqlLight::addRemoveIcons(int add) {
  for (Data* entry : lights) {
    if (!add) {
      if (!entry->isManip) continue;
      // Taken before the swap, which removes the manipulator from the kit and could otherwise
      // delete it together with its callbacks.
      entry->light->ref();
      entry->keptManip = entry->light;
      editLight(entry, 0);
    } else if (entry->keptManip) {
      editLight(entry, 1);
      // The kit holds the manipulator again, so the reference taken when it was put aside is given
      // up.
      entry->keptManip->unref();
      entry->keptManip = nullptr;
    }
  }
}

// ---- removing ----------------------------------------------------------------------------------

const char* YqlLight::remove() {
  if (selected == &headEntry) {
    YqmError::userError("Headlight cannot be removed. It can only be turned on/off");
    return nullptr;
  }
  if (!selected || selected == &ambientEntry) return nullptr;
  // The undo step is made first, because it reads the switch and the group from the entry that
  // removeLightEntry deletes.
  YqtUndo::set(new YqtUndoNode("Delete Light", selected->lightSwitch, selected->group, undoRemoveCB,
                               this, 1, 1, 0, 0),
               0);
  removeLightEntry(findLightEntry(selected->kit));
  selected = lights.empty() ? &headEntry : lights.front();
  if (selected == &headEntry) headEntry.light = getHeadlight();
  // Names the light selected after the removal, not the one removed.
  return selected->name;
}

// Direction 1 puts the deleted light back and registers it; 0 deletes it
// again (redo).
void YqlLight::undoRemoveCB(void* data, YqtUndoData* base) {
  YqlLight* self = (YqlLight*)data;
  YqtUndoNode* step = (YqtUndoNode*)base;
  for (int i = 0; i < step->nodes.getLength(); i++) {
    SoNode* node = step->nodes[i];
    // Each node is paired with the group it was taken from; one without a partner goes to the
    // lights group.
    SoGroup* group = i < step->partners.getLength() ? (SoGroup*)step->partners[i] : self->lightsGroup();
    if (!group) continue;
    if (step->direction) {
      // The switch must be in its group before it is registered, since only then does a path lead
      // from the root to the light for its icon.
      if (group->findChild(node) < 0) group->addChild(node);
      self->addRemoveNamesUnderNode(node, 1);
    } else {
      // Dropping the entry also takes the switch out of its group, so nothing more is needed here.
      self->addRemoveNamesUnderNode(node, 0);
    }
  }
}

// ---- pointing and placing ----------------------------------------------------------------------

void YqlLight::pointAtObject() {
  YqmProjectMgr* project = YQM_MAIN.projectMgr;
  int count = project ? project->getNumSelected() : 0;
  if (count == 0) {
    YqmError::userError(
        "Please select an object first and then click on \"Point At Object\". The currently "
        "selected light source will then be oriented in the direction of the selected object.");
    return;
  }
  if (count > 1 &&
      !YqmError::userYesNo("More than one object has been selected. Point light at first selected object?"))
    return;
  SoNode* object = project->getSelectedObj(0);
  if (!object) return;
  SbMatrix matrix;
  // The bounding box below is measured from the object itself, so this matrix is needed to bring
  // it into the scene's coordinates.
  YqnUtil::getAccumMatrix(selection, object, matrix);
  SoGetBoundingBoxAction* box = (SoGetBoundingBoxAction*)YqnUtil::getAction(YqnUtil::BBOX);
  box->apply(object);
  SbBox3f bounds = box->getBoundingBox();
  bounds.transform(matrix);
  SbVec3f target = bounds.getCenter();
  if (!selected) return;
  // Selecting the light again brings the dialog and the transform tool onto it before the undo
  // step starts.
  select(selected->name);
  if (YqmTransform* transform = transformTool()) transform->undoStart(nullptr);
  if (selected == &headEntry || selected == &ambientEntry || selected->type == POINT) return;
  // A directional light has no place of its own; only its icon gives a point to aim from.
  if (selected->type == DIRECTIONAL && !selected->isManip) {
    YqmError::userError(
        "Please turn directional light's icon on before clicking on the \"Point At Object\" button.");
    return;
  }
  SbVec3f p;
  // Gives the position in scene units, matching the target. A light at (0,10,0) and an object
  // centred on the origin give the direction (0,-10,0), which is stored without being normalised.
  getLightPosition(p);
  if (selected->type == SPOT)
    ((SoSpotLight*)selected->light)->direction = target - p;
  else
    ((SoDirectionalLight*)selected->light)->direction = target - p;
  updatePositionUI();
}

// Returns 0 and leaves position untouched for the headlight, the ambient light or no light. A
// directional light without an icon reports the origin, times the scale.
int YqlLight::getLightPosition(SbVec3f& position) {
  if (!selected || !selected->light || selected == &headEntry || selected == &ambientEntry) return 0;
  if (selected->type == DIRECTIONAL) {
    SoDragger* dragger = getDragger(selected);
    position = dragger ? ((SoDirectionalLightDragger*)dragger)->translation.getValue() : SbVec3f(0, 0, 0);
  } else {
    SoSFVec3f* location = locationOf(selected->light);
    position = location ? location->getValue() : SbVec3f(0, 0, 0);
  }
  // The first scale in the switch is the inner one, as it stands before the kit.
  SoScale* inner = selected->lightSwitch
                       ? (SoScale*)YqnUtil::getChildByType(selected->lightSwitch, SoScale::getClassTypeId(), 0)
                       : nullptr;
  // Turns stored units into scene units: location (8,0,0) under an inner scale of 0.25 is (2,0,0).
  for (int axis = 0; axis < 3; axis++) position[axis] *= factor(inner, axis);
  return 1;
}

// The way back from getLightPosition: takes a transform in scene units and writes it to the light.
// A directional light without an icon is left alone.
void YqlLight::setLightXform(SoLightKit* kit, SoTransform* xform) {
  if (!xform) return;
  int index = findLightEntry(kit);
  if (index < 0) return;
  Data* entry = lights[index];
  SbVec3f t = xform->translation.getValue(), d;
  // The direction is the x axis turned by the transform's rotation, so no rotation means (1,0,0),
  // the same value updatePositionUI starts from.
  xform->rotation.getValue().multVec(SbVec3f(1, 0, 0), d);
  SoScale* inner = entry->lightSwitch
                       ? (SoScale*)YqnUtil::getChildByType(entry->lightSwitch, SoScale::getClassTypeId(), 0)
                       : nullptr;
  for (int axis = 0; axis < 3; axis++) {
    float f = factor(inner, axis);
    // Scene position 2 under a scale of 0.25 is stored as 8; an axis scaled to almost nothing gets
    // 0 instead of a division by zero.
    t[axis] = std::fabs(f) < 1e-6f ? 0 : t[axis] / f;
  }
  if (entry->type == SPOT) {
    ((SoSpotLight*)entry->light)->location = t;
    ((SoSpotLight*)entry->light)->direction = d;
  } else if (entry->type == POINT) {
    ((SoPointLight*)entry->light)->location = t;
  } else if (entry->isManip) {
    if (SoDragger* dragger = getDragger(entry)) ((SoDirectionalLightDragger*)dragger)->translation = t;
    ((SoDirectionalLight*)entry->light)->direction = d;
  }
}

void YqlLight::updatePositionUI() {
  if (!YqcLightEditorGetDialog() || !selected || selected == &headEntry || selected == &ambientEntry)
    return;
  // Sent as it stands for a point light and for a directional one without an icon.
  SbVec3f d(1, 0, 0);
  if (selected->type == SPOT) {
    d = ((SoSpotLight*)selected->light)->direction.getValue();
    if (shownSpotOptions()) updateSpotLightOptions();
  } else if (selected->type == DIRECTIONAL && selected->isManip) {
    d = ((SoDirectionalLight*)selected->light)->direction.getValue();
  }
  SbVec3f p;
  getLightPosition(p);
  if (YqmTransform* transform = transformTool()) transform->updateLight(p, d);
}

// ---- spot lights -------------------------------------------------------------------------------

void YqlLight::updateSpotLightOptions() {
  if (!selected) return;
  if (selected->type != SPOT || !selected->light) {
    YqmError::userError("Currently selected light is not a spot light.");
    return;
  }
  SoSpotLight* spot = (SoSpotLight*)selected->light;
  // Radians become whole degrees by cutting off the fraction, so 0.5 radians shows as 28. The
  // limits keep the value within 0 to 90 before it goes to the slider.
  int degrees = (int)(spot->cutOffAngle.getValue() * 180 / kPi);
  if (degrees < 0) degrees = 0;
  if (degrees > 90) degrees = 90;
  if (yqiLightConeAngle) XmScaleSetValue(yqiLightConeAngle, degrees);
  // The slider counts in hundredths: a rate of 0.256 shows as 25.
  int rate = (int)(spot->dropOffRate.getValue() * 100);
  if (rate < 0) rate = 0;
  if (rate > 100) rate = 100;
  if (yqiLightDropOffRate) XmScaleSetValue(yqiLightDropOffRate, rate);
}

// Takes degrees and stores radians, the reverse of updateSpotLightOptions: 30 becomes about 0.524.
void YqlLight::setConeAngle(int degrees) {
  if (!selected) return;
  if (selected->type != SPOT || !selected->light) {
    YqmError::userError("Currently selected light is not a spot light.");
    return;
  }
  ((SoSpotLight*)selected->light)->cutOffAngle = degrees * kPi / 180;
}

// The rate is stored as given, not in the slider's hundredths, so a caller reading the slider has
// to divide by 100 first.
void YqlLight::setDropOffRate(float rate) {
  if (!selected) return;
  if (selected->type != SPOT || !selected->light) {
    YqmError::userError("Currently selected light is not a spot light.");
    return;
  }
  ((SoSpotLight*)selected->light)->dropOffRate = rate;
}

// ---- callbacks ---------------------------------------------------------------------------------

void YqlLight::colorChangeCB(void* data, const SbColor* colour) {
  YqlLight* self = (YqlLight*)data;
  if (!self || !colour || !self->selected) return;
  // The ambient colour is a field of the environment node and not of a light, so it takes its own
  // way.
  if (self->selected == &self->ambientEntry) {
    if (SoNode* environment = self->environmentNode())
      ((SoEnvironment*)environment)->ambientColor = *colour;
  } else if (self->selected->light) {
    ((SoLight*)self->selected->light)->color = *colour;
  }
}

// Grabbing an icon in the view also picks its light in the dialog's list. The entry is found by
// comparing draggers, since the callback is told nothing else about the light.
void YqlLight::manipStartCB(void* data, SoDragger* dragger) {
  YqlLight* self = (YqlLight*)data;
  if (!self) return;
  if (YqcLightEditorGetDialog())
    for (Data* entry : self->lights)
      if (entry->isManip && self->getDragger(entry) == dragger) {
        YqcLightSelectEntry(entry->name);
        break;
      }
  if (YqmTransform* transform = transformTool()) transform->undoStart(nullptr);
}

void YqlLight::manipMotionCB(void* data, SoDragger*) {
  // Keeps the numbers in the dialog following the icon while it is being dragged.
  if (YqlLight* self = (YqlLight*)data) self->updatePositionUI();
}
