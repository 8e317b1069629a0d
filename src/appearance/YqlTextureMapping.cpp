// The texture tool's mapping (texture coordinates, mirroring and the
// trackball on the projection) and the texture transform of the current
// layer, edited in text fields, sliders and thumb wheels.
#include <Inventor/SoPath.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTransform.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <cmath>
#include <cstdio>

#include "YqcTextureEditor.h"
#include "YqlTextureEditor.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnNormTexKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtSurroundScale.h"
#include "YqxViewer.h"

namespace {

const float kPi = 3.14159265358979f;

// The second character of the format picks the argument type, since a vararg must match its
// conversion: "%d" gets an int, "%.2f" a double. A format such as "%3d" would take the wrong
// branch. Without the widget or the dialog the call does nothing, so the methods below can change
// the node while no editor is open.
void showText(Widget field, const char* format, double value) {
  if (!field || !YqcTextureEditorGetDialog()) return;
  char text[64];
  if (format[1] == 'd')
    snprintf(text, sizeof text, format, (int)value);
  else
    snprintf(text, sizeof text, format, value);
  XmTextFieldSetString(field, text);
}

void showSlider(Widget scale, int value) {
  if (scale && YqcTextureEditorGetDialog()) XmScaleSetValue(scale, value < 0 ? 0 : value > 100 ? 100 : value);
}

YqmTransform* transformTool() {
  return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
}

}  // namespace

// Passing TRUE makes the kit create the part when it is absent, so asking for the placement can
// add a node to the kit.
static SoTexture2Transform* placement(YqnTarvoKit* kit) {
  return kit ? (SoTexture2Transform*)kit->getPart("texture2Transform", TRUE) : nullptr;
}

// The scale fields show how large the image appears, the reciprocal of the node's factor on
// texture coordinates: typing 2 stores 0.5.
void YqlTextureEditor::setField(float value, textureOption option) {
  if (currentLayer != 0)
    if (YqnRenderKit* render = previewRender()) render->getTexture(currentLayer);
  SoTexture2Transform* p = placement(previewObject);
  if (!p) return;
  SbVec2f scale = p->scaleFactor.getValue(), t = p->translation.getValue(), c = p->center.getValue();
  switch (option) {
    // A typed 0 has no reciprocal: the scale stays as it is.
    case SCALE_X:
      if (value != 0) p->scaleFactor.setValue(1 / value, scale[1]);
      break;
    case SCALE_Y:
      if (value != 0) p->scaleFactor.setValue(scale[0], 1 / value);
      break;
    case TRANSLATE_X:
      p->translation.setValue(value, t[1]);
      // Centre plus translation stays at 0.5, so scaling and rotation keep turning about the
      // middle of the image wherever it is moved. A translation of 0.2 gives a centre of 0.3.
      p->center.setValue(0.5f - value, c[1]);
      break;
    case TRANSLATE_Y:
      p->translation.setValue(t[0], value);
      p->center.setValue(c[0], 0.5f - value);
      break;
    case ROTATE:
      // An infinite or NaN angle is dropped here, before it can reach the node. fmod keeps the
      // sign of its argument, so the loop below brings -90 to 270.
      if (!std::isfinite(value)) break;
      value = std::fmod(value, 360.0f);
      while (value < 0) value += 360;
      p->rotation = value * kPi / 180;
      break;
    default:
      return;
  }
  // The widgets are refilled from the node, not from the typed value, so the field shows what was
  // really kept: 270 after -90, or the old scale after a refused 0.
  updateTextureFieldAndSlider(option);
  updateMainScene(0);
}

void YqlTextureEditor::setSlider(int value, textureOption option) {
  if (currentLayer != 0)
    if (YqnRenderKit* render = previewRender()) render->getTexture(currentLayer);
  SoTexture2Transform* p = placement(previewObject);
  if (!p) return;
  SbVec2f t = p->translation.getValue(), c = p->center.getValue();
  // Maps the slider's 0 to 100 onto -1 to 1, so 50 means no shift and 75 gives 0.5.
  // updateTextureFieldAndSlider holds the inverse, (t + 1) * 50; change both together.
  float f = value / 100.0f * 2 - 1;
  switch (option) {
    case SLIDER_TRANSLATE_X:
      p->translation.setValue(f, t[1]);
      p->center.setValue(0.5f - f, c[1]);
      showText(yqiTextureTranslateXText, "%.2f", f);
      break;
    case SLIDER_TRANSLATE_Y:
      p->translation.setValue(t[0], f);
      p->center.setValue(c[0], 0.5f - f);
      showText(yqiTextureTranslateYText, "%.2f", f);
      break;
    case SLIDER_ROTATE:
      // The slider spans one full turn: 25 stores a quarter turn in radians and shows 90.
      p->rotation = value / 100.0f * 2 * kPi;
      showText(yqiTextureRotateText, "%d", (int)(value / 100.0f * 360));
      break;
    default:
      return;
  }
  updateMainScene(0);
}

void YqlTextureEditor::updateTextureFieldAndSlider(textureOption option) {
  SoTexture2Transform* p = placement(previewObject);
  if (!p) return;
  SbVec2f scale = p->scaleFactor.getValue();
  switch (option) {
    case TRANSLATE_X:
    case TRANSLATE_Y: {
      float t = p->translation.getValue()[option == TRANSLATE_X ? 0 : 1];
      showText(option == TRANSLATE_X ? yqiTextureTranslateXText : yqiTextureTranslateYText, "%.2f", t);
      // The negated comparisons also catch NaN, which fails both tests' inner condition and ends
      // at 100 instead of reaching the int conversion.
      showSlider(option == TRANSLATE_X ? yqiTextureTranslateXSlider : yqiTextureTranslateYSlider,
                 !(t <= 1) ? 100 : !(t >= -1) ? 0 : (int)((t + 1) * 50));
      break;
    }
    case ROTATE: {
      // Whole degrees of the turn; a stored angle of many turns (or none at
      // all) never overflows the conversion.
      float angle = p->rotation.getValue() * 180 / kPi + 1e-4f;
      // The small amount added above keeps an angle such as 90, which may come back from radians
      // as 89.99999, from being cut to 89. Angles over one turn are shown as they are, so 450
      // reads 450 while its slider position, 125, is clamped to 100.
      int d = std::isfinite(angle) ? (int)std::fmod(angle, 3600.0f) : 0;
      showText(yqiTextureRotateText, "%d", d);
      showSlider(yqiTextureRotateSlider, d * 100 / 360);
      break;
    }
    case SCALE_X:
    case SCALE_Y: {
      int axis = option == SCALE_X ? 0 : 1;
      // This update also writes to the node: a factor under 0.001 is raised to it, which bounds
      // the reciprocal. Typing 5000 stores 0.0002, which becomes 0.001 and shows as 1000.00.
      if (scale[axis] < 0.001f) {
        scale[axis] = 0.001f;
        p->scaleFactor.setValue(scale);
      }
      showText(axis == 0 ? yqiTextureScaleXText : yqiTextureScaleYText, "%.2f", 1 / scale[axis]);
      break;
    }
    default:
      break;
  }
}

static void turnScale(YqlTextureEditor* self, YqnTarvoKit* preview, int axis, float value, float& last, Widget field) {
  SoTexture2Transform* p = placement(preview);
  if (!p) return;
  SbVec2f scale = p->scaleFactor.getValue();
  // Only the movement since the last event counts, and it acts as a power: one unit forward turns
  // a shown 1.00 into 1.50, and one unit back restores it.
  scale[axis] = scale[axis] / std::pow(1.5f, value - last);
  p->scaleFactor.setValue(scale);
  // A reference to the caller's stored wheel position; without this update the next event would
  // apply the same movement again.
  last = value;
  showText(field, "%.2f", 1 / scale[axis]);
  self->updateMainScene(0);
}

void YqlTextureEditor::scaleXThumbCB(void* tool, float value) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (!self) return;
  if (self->currentLayer != 0)
    if (YqnRenderKit* render = self->previewRender()) render->getTexture(self->currentLayer);
  turnScale(self, self->previewObject, 0, value, self->lastScaleXWheel, yqiTextureScaleXText);
}

void YqlTextureEditor::scaleYThumbCB(void* tool, float value) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (!self) return;
  if (self->currentLayer != 0)
    if (YqnRenderKit* render = self->previewRender()) render->getTexture(self->currentLayer);
  turnScale(self, self->previewObject, 1, value, self->lastScaleYWheel, yqiTextureScaleYText);
}

void YqlTextureEditor::sizeThumbCB(void* tool, float value) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (!self) return;
  float degrees = value * 180 / kPi;
  // The wheel's radians become degrees, and each degree moved since the last event passes 0.01 to
  // setSize, so a half turn adds up to 1.8.
  self->setSize(0.01f * (degrees - self->lastSizeWheel), 1);
  self->lastSizeWheel = degrees;
}

// A nonzero axis means U and zero means V.
void YqlTextureEditor::setMirror(int axis, int on) {
  if (!previewObject) return;
  YqnNormTexKit* normTex = (YqnNormTexKit*)previewObject->getPart("normTex", TRUE);
  if (axis)
    normTex->isMirrorU = on ? 1 : 0;
  else
    normTex->isMirrorV = on ? 1 : 0;
  computeTexCoords(nullptr);
  updateMainScene(0);
}

int YqlTextureEditor::getMapping() {
  if (!previewObject) return 0;
  int type = ((YqnNormTexKit*)previewObject->getPart("normTex", TRUE))->texCoordType.getValue();
  // A stored type of 0 stands for the default, so it is resolved for this object before it is
  // returned.
  return type == 0 ? YqnNormTexKit::getDefaultTexCoordType(previewObject) : type;
}

void YqlTextureEditor::setMapping(short type) {
  if (!previewObject) return;
  int remembered = editMapping;
  // The manipulator comes out before the type changes, because whether one belongs there depends
  // on the type. This call clears editMapping, hence the remembered value, which is put back once
  // the new coordinates exist.
  setEditMapping(0);
  ((YqnNormTexKit*)previewObject->getPart("normTex", TRUE))->texCoordType = type;
  computeTexCoords(nullptr);
  updateMainScene(0);
  setEditMapping(remembered);
  YqcTextureEditorInitMapping();
}

void YqlTextureEditor::setEditMapping(int on) {
  // The wish is recorded even when there is no preview or the type takes no manipulator, so a
  // later setMapping can act on it.
  editMapping = on ? 1 : 0;
  if (!previewObject || !previewRoot) return;
  YqnNormTexKit* normTex = (YqnNormTexKit*)previewObject->getPart("normTex", TRUE);
  SoTransform* x = normTex->getXform(0);
  if (!x) return;
  SoPath* path = YqnUtil::getPathFromRoot(previewRoot, x);
  if (!path) return;
  path->ref();
  // An existing manipulator is replaced by a plain transform with the same values even when
  // editing is being turned on, so repeated calls never stack one on another.
  if (x->isOfType(SoTransformManip::getClassTypeId())) {
    SoTransform* plain = new SoTransform;
    YqnUtil::copyFields(plain, x);
    plain->center = x->center.getValue();
    ((SoTransformManip*)x)->replaceManip(path, plain);
  }
  YqmTransform* transform = transformTool();
  if (on && normTex->isEditableTexCoordType() == 1) {
    SoTrackballManip* manip = new SoTrackballManip;
    // A new node has no references; this one keeps the manipulator alive through the swap and the
    // hand-over until the unref below.
    manip->ref();
    YqtSurroundScale::takeOver(manip->getDragger());
    manip->replaceNode(path);
    SoDragger* dragger = manip->getDragger();
    if (dragger) {
      // The three callbacks split a drag: textures are hidden at the start, the transform tool
      // follows the motion, and coordinates are computed once at the finish.
      dragger->addStartCallback((SoDraggerCB*)manipStartCB, this);
      dragger->addMotionCallback((SoDraggerCB*)manipMotionCB, this);
      dragger->addFinishCallback((SoDraggerCB*)manipFinishCB, this);
    }
    std::string name = std::string("MapType: ") + (object ? YqnUtil::getName((SoBase*)object) : "");
    YqnUtil::setName(manip, name.c_str());
    if (transform) {
      transform->setTexCoordManip(manip, YqmTransform::DEFAULT);
      transform->setTypeSensitive(0, 1, 0, 0);
    }
    manip->unref();
  } else if (transform) {
    transform->setTexCoordManip(nullptr, YqmTransform::DEFAULT);
  }
  path->unref();
}

void YqlTextureEditor::setTexCoordManip(SoTransform* transform) {
  if (!previewObject || !transform) return;
  YqnNormTexKit* normTex = (YqnNormTexKit*)previewObject->getPart("normTex", TRUE);
  if (SoTransform* x = normTex->getXform(0)) {
    if (x != transform) YqnUtil::copyFields(x, transform);
  }
  // Values set from outside a drag end the same way as a drag does; the finish callback ignores
  // its dragger, so null is fine.
  manipFinishCB(this, nullptr);
}

void YqlTextureEditor::computeTexCoords(YqnTarvoKit* kit) {
  if (!kit) kit = previewObject;
  if (!kit) return;
  YqnNormTexKit* normTex = (YqnNormTexKit*)kit->getPart("normTex", TRUE);
  if (normTex->needsUnpack(kit) && kit->isPacked())
    kit->pack(0);
  else
    YqnTarvoKit::computeTex(kit);
  // Set after either route, but not when there is no kit to work on.
  mappingChanged = 1;
}

void YqlTextureEditor::manipStartCB(void* tool, SoDragger*) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (self && self->viewer)
    if (SoXtViewer* v = self->viewer->getToolkitViewer()) v->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_NO_TEXTURE);
}

void YqlTextureEditor::manipMotionCB(void*, SoDragger*) {
  if (YqmTransform* transform = transformTool()) transform->updateTexCoordManip();
}

void YqlTextureEditor::manipFinishCB(void* tool, SoDragger*) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (!self) return;
  // Coordinates are computed before the draw style is restored, so the texture reappears already
  // in its new position.
  self->computeTexCoords(nullptr);
  if (self->viewer)
    if (SoXtViewer* v = self->viewer->getToolkitViewer()) v->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_AS_IS);
  if (YqmTransform* transform = transformTool()) transform->updateTexCoordManip();
}
