/*
 * Edits solid text together with the profile that shapes its sides. On activation a kit is made or
 * read, its profile points are copied into a 3D curve, and a spline manipulator shows that curve
 * in a small scene of its own. Changes to the curve come back through profileCB, which rewrites
 * the 2D profile of the text. The scene and viewer are kept between activations, while the
 * manipulator and the node pointers last for one activation only.
 */
#include "YqsText3d.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLinearProfile.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoText3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YqcText.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqmXYZText.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnVRMLUtil.h"
#include "YqsTextLines.h"
#include "YqtSplineManip.h"
#include "YqxGrid.h"
#include "YqxViewer.h"

namespace {

const char* kTextureRefusal =
    "Selected 3D text object is texture mapped. Please remove the texture using the Texture Editor if you want "
    "to edit the 3D text again. Once you are done editing the 3D text, you can texture map it again.";

// Reads the stored value as a number: 0 clears the bit of this part, any other number sets it.
// Going through setParts means that an active text object changes as well.
void readPartCB(const char*, void* entry, void* value) {
  YqsText3d::PartSetting* setting = (YqsText3d::PartSetting*)entry;
  if (setting && value) setting->text->setParts(setting->bit, atoi((const char*)value));
}

void writePartCB(const char*, void* entry, char** value) {
  YqsText3d::PartSetting* setting = (YqsText3d::PartSetting*)entry;
  if (setting && value && *value)
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", setting->text->getParts() & setting->bit ? 1 : 0);
}

}  // namespace

YqsText3d::YqsText3d(SoSelection* sel)
    : YqsTextOperation(sel, SoText3::LEFT, 1.0f),
      profileScene(nullptr),
      profileManip(nullptr),
      profileViewer(nullptr),
      profileFrame(nullptr),
      profileCoords(nullptr),
      profile(nullptr),
      parts(FRONT),
      complexity(0.5f),
      italic(0),
      bold(0),
      family(0),
      selection_(BY_NAME),
      intSettings{{"Text3d.justification", &justification, 0}, {"Text3d.autoUpdate", &autoUpdate, 1},
                  {"Text3d.selectionType", &selection_, 0}},
      floatSettings{{"Text3d.size", &fontSize}, {"Text3d.complexity", &complexity}, {"Text3d.spacing", &spacing}},
      textSettings{{"Text3d.font", fontName, FONT_NAME_SIZE}},
      partSettings{{"Text3d.front", FRONT, this}, {"Text3d.back", BACK, this}, {"Text3d.sides", SIDES, this}} {
  cancelCB = YqcChiselCancelText3d;
  strcpy(baseName, "Text3d");
  YqsRegisterSettings(textSettings, 1);
  YqsRegisterSettings(floatSettings, 3);
  YqsRegisterSettings(intSettings, 3);
  // The parts share one bit mask, so each gets a setting of its own with its bit and this object.
  // The starting value comes from the mask: with FRONT alone, front is 1 while back and sides are
  // 0.
  if (YqmResourceMgr* store = YQM_MAIN.resourceMgr) {
    for (PartSetting& setting : partSettings) {
      int on = parts & setting.bit ? 1 : 0;
      store->create(setting.key, readPartCB, YqmResourceMgr::BOOLEAN, &on, &setting, writePartCB);
    }
    store->create("Text.fontDir", nullptr, YqmResourceMgr::STRING, "/usr/lib/DPS/outline/base", this);
  }
}

YqsText3d::~YqsText3d() {
  // Deactivating comes first, while the profile scene still exists, because deactivateOp takes the
  // manipulator out of it. The store entries for the parts point into this object and must go
  // before it does.
  if (active) deactivate(0);
  YqsRemoveSettings(textSettings, 1);
  YqsRemoveSettings(floatSettings, 3);
  YqsRemoveSettings(intSettings, 3);
  if (YqmResourceMgr* store = YQM_MAIN.resourceMgr) {
    for (PartSetting& setting : partSettings) store->removeUserData(&setting);
    store->removeUserData(this);
  }
  if (profileScene) profileScene->unref();
}

SoSeparatorKit* YqsText3d::canEditObject(SoNode* node, int ask) {
  // Without a node the answer only has to be non-zero: a new text object
  // can be made.
  if (!node) return (SoSeparatorKit*)1;
  if (YqnTarvoKit::getType(node) == YqnTarvoKit::TEXT3D && isOfType(node)) {
    // Textured text is refused only when the caller asks with messages on; with ask at 0 it is
    // still accepted as 3D text.
    if (ask && YqnTarvoKit::hasTexture(node)) {
      if (cancelCB) cancelCB(nullptr, nullptr, nullptr);
      YqmError::userError(kTextureRefusal);
      return nullptr;
    }
    return (SoSeparatorKit*)node;
  }
  if (ask) YqmError::userError("Selected object is not of type \"3D Text\"");
  return nullptr;
}

int YqsText3d::selectionCallback(SoPath* path) {
  if (!YqmOperation::selectionCallback(path)) return 0;
  YqcText3dNew(nullptr, nullptr, nullptr);
  return 1;
}

void YqsText3d::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  SoCoordinate3* points = nullptr;
  if (!node) {
    // The order matters: setComplexity writes through object, and setText and the style setters
    // need the text node. Unlike a new 2D text, this one starts with an empty text, but with the
    // kept style, parts and complexity.
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::TEXT3D);
    object = kit;
    create("Text3d", kit, 1);
    setComplexity(complexity);
    textNode = new SoText3;
    kit->setPart("shape", textNode);
    textNode->parts = parts;
    setText("", 1);
    setJustify(justification);
    setSpacing(spacing);
    setFontName(fontName);
    setFontSize(fontSize);
  } else {
    object = (SoSeparatorKit*)node;
    select(object);
    readObject();
    // The stored profile is reused only if the list holds exactly one child and that is a linear
    // profile. Otherwise profile stays null and a new one is made below.
    profileCoords = (SoProfileCoordinate2*)object->getPart("profileCoordinate2", FALSE);
    SoNodeKitListPart* list = (SoNodeKitListPart*)object->getPart("profileList", FALSE);
    if (list && list->getNumChildren() == 1 && list->getChild(0)->isOfType(SoLinearProfile::getClassTypeId()))
      profile = (SoLinearProfile*)list->getChild(0);
    if (profile && profileCoords && profileCoords->point.getNum() > 0) {
      // The manipulator works on 3D points, so each profile point gets a z of 0; profileCB drops
      // it again on the way back.
      points = new SoCoordinate3;
      const SoMFVec2f& from = profileCoords->point;
      points->point.setNum(from.getNum());
      for (int i = 0; i < from.getNum(); i++) points->point.set1Value(i, from[i][0], from[i][1], 0);
    }
    // readObject covers only what both text operations share, so the parts are taken over here.
    // The complexity is left in the object, where getComplexity reads it.
    parts = textNode->parts.getValue();
  }
  if (!profile) {
    profileCoords = new SoProfileCoordinate2;
    object->setPart("profileCoordinate2", profileCoords);
    profile = new SoLinearProfile;
    ((SoNodeKitListPart*)object->getPart("profileList", TRUE))->addChild(profile);
  }
  // Without stored points the profile is a straight line from x -0.2 to 0.2 at height 0: sides 0.4
  // deep and no bevel.
  if (!points) {
    points = new SoCoordinate3;
    SbVec3f straight[2] = {SbVec3f(-0.2f, 0, 0), SbVec3f(0.2f, 0, 0)};
    points->point.setValues(0, 2, straight);
  }
  // Must run before the manipulator is made, since it creates the scene that the manipulator is
  // given and inserted into.
  showProfile();
  YqnSplineSetKit* curve = new YqnSplineSetKit(points, 1, 1);
  profileManip = new YqtSplineManip(profileScene, curve, nullptr, 1, 1, 0, 1, 1, 0, 0, -1, profileCB, this,
                                    autoUpdate, 0, getXYZText(1, "3D Text Profile"));
  // This reference keeps the manipulator alive when it leaves the scene; deactivateOp releases it.
  profileManip->ref();
  profileManip->setDOF(1, 1, 0, 1);
  profileScene->insertChild(profileManip, 0);
  // Called once by hand so that the points and indices of the text's profile match the curve from
  // the start; a new profile has neither until now.
  profileCB(this, profileManip);
  // The Transform window goes on editing the text, a new one selected like
  // an edited one; the profile's points become its target only when one is
  // picked in the profile view.
  if (YQM_MAIN.toolMgr)
    if (YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM))
      if (transform->getTargetKind() == YqmTransform::VERTEX && transform->vertexTarget() == xyzText[1])
        transform->resetNonObj();
  if (!node && YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->selectObj(object);
}

// The profile view and its scene, made once and kept for the whole run.
void YqsText3d::showProfile() {
  if (!profileScene) {
    profileScene = new SoSelection;
    profileScene->ref();
  }
  // Without a frame there is no viewer yet, but the scene above exists all the same, so editing
  // can go on. The next activation tries again.
  if (profileViewer || !profileFrame) return;
  profileViewer = new YqxViewer(profileFrame, YqxViewer::FRONT, profileScene, "profileViewer", 1, 0);
  profileViewer->show();
  profileViewer->setDecoration(0);
  profileViewer->setPtEditMode(1);
  if (YqxGrid* grid = profileViewer->getGrid()) {
    grid->set(1);
    grid->setPart(YqxGrid::AXES, 0);
    grid->setPart(YqxGrid::SUBDIVISIONS, 1);
  }
}

// Copies the curve into the text's profile, dropping z, and numbers the indices 0 to n-1. Both
// must change together: the linear profile uses only the points its index names, so after going
// from 2 points to 3 an old index of 0, 1 would miss the last. An empty curve leaves the profile
// as it was.
void YqsText3d::profileCB(void* operation, YqtSplineManip* manip) {
  YqsText3d* self = (YqsText3d*)operation;
  if (!self || !manip || !self->profileCoords || !self->profile) return;
  const SoMFVec3f& curve = manip->getCoords()->point;
  int n = curve.getNum();
  if (n <= 0) return;
  SoMFVec2f& to = self->profileCoords->point;
  to.setNum(n);
  SbVec2f* values = to.startEditing();
  for (int i = 0; i < n; i++) values[i].setValue(curve[i][0], curve[i][1]);
  to.finishEditing();
  SoMFInt32& index = self->profile->index;
  index.setNum(n);
  int32_t* indices = index.startEditing();
  for (int i = 0; i < n; i++) indices[i] = i;
  index.finishEditing();
}

void YqsText3d::deactivateOp(int) {
  // The pointers must be cleared, not just left behind: activateOp makes a new profile only when
  // profile is null, and profileCB does nothing once they are gone.
  textNode = nullptr;
  profile = nullptr;
  profileCoords = nullptr;
  if (profileManip) {
    // The scene gives up its reference first, then the operation its own. The scene itself stays
    // for the next activation.
    int at = profileScene ? profileScene->findChild(profileManip) : -1;
    if (at >= 0) profileScene->removeChild(at);
    profileManip->unref();
    profileManip = nullptr;
  }
}

// Accepts more kits than isOfType does: when the shape is not an SoText3, the text is looked for
// in the SoText3 alternate of a YqnTarvoKit. A kit with neither is not reported as empty.
int YqsText3d::isEmptyObj(SoSeparatorKit* kit) {
  if (!kit || !kit->isOfType(SoShapeKit::getClassTypeId())) return 0;
  SoNode* shape = kit->getPart("shape", FALSE);
  if (!shape || !shape->isOfType(SoText3::getClassTypeId())) {
    shape = kit->isOfType(YqnTarvoKit::getClassTypeId())
                ? ((YqnTarvoKit*)kit)->getAlternate(SoText3::getClassTypeId(), 0)
                : nullptr;
    if (!shape) return 0;
  }
  return YqsTextIsEmpty(((SoText3*)shape)->string);
}

// Also passed to a live manipulator, so dragging the profile follows the new choice at once; a
// later manipulator gets the kept value when made.
void YqsText3d::setAutoUpdate(int on) {
  autoUpdate = on;
  if (profileManip) profileManip->setContinuousNotify(on);
}

// Several bits can be changed in one call. From FRONT (1), switching SIDES on gives 3, and then
// switching FRONT off leaves 2. The mask is kept while inactive and used for the next new text.
void YqsText3d::setParts(int bits, int on) {
  if (on)
    parts |= bits;
  else
    parts &= ~bits;
  if (active && textNode) textNode->parts = parts;
}

void YqsText3d::setComplexity(float value) {
  complexity = value;
  if (object) ((SoComplexity*)object->getPart("appearance.complexity", TRUE))->value = value;
}

// The object's own value wins over the kept one, as the two can differ: activating an existing
// text does not copy its complexity into the field.
float YqsText3d::getComplexity() {
  if (object) return ((SoComplexity*)object->getPart("appearance.complexity", TRUE))->value.getValue();
  return complexity;
}

void YqsText3d::setSelectionType(int type) {
  selection_ = type;
  // Family, bold and italic are taken from the current font name, because the family setters build
  // a name from all three. Without this, changing one would bring back old values of the others.
  if (type == BY_FAMILY) {
    YqnVRMLUtil::getFamily(bold, italic, family, fontName);
    italic = italic ? 1 : 0;
  }
}

// The new name is built from the changed flag and the two kept ones, then set like a name chosen
// directly. While inactive, setFontName ignores it, but the flag stays changed. setItalic and
// setFamily work the same way.
void YqsText3d::setBold(int on) {
  bold = on ? 1 : 0;
  char name[FONT_NAME_SIZE];
  YqnVRMLUtil::setFamily(bold, italic, family, name);
  setFontName(name);
}

void YqsText3d::setItalic(int on) {
  italic = on ? 1 : 0;
  char name[FONT_NAME_SIZE];
  YqnVRMLUtil::setFamily(bold, italic, family, name);
  setFontName(name);
}

void YqsText3d::setFamily(int f) {
  family = f;
  char name[FONT_NAME_SIZE];
  YqnVRMLUtil::setFamily(bold, italic, family, name);
  setFontName(name);
}
