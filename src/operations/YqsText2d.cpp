/*
 * Makes a 2D text object in a new kit, or takes over the text and style of an existing one, and
 * then edits its text node through the shared base class. The text and style fields outlive each
 * object, which is how a new object starts with the last values. Spacing and size pass through
 * limits here before the base class stores them and writes them to the node.
 */
#include "YqsText2d.h"

#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoText2.h>

#include <cstdio>
#include <cstring>

#include "YqcText.h"
#include "YqmError.h"
#include "YqmProjectMgr.h"
#include "YqnMessage.h"
#include "YqnTarvoKit.h"
#include "YqsTextLines.h"

YqsText2d::YqsText2d(SoSelection* sel)
    : YqsTextOperation(sel, SoText2::LEFT, 16.0f),
      intSettings{{"Text2d.justification", &justification, 0}, {"Text2d.autoUpdate", &autoUpdate, 1}},
      floatSettings{{"Text2d.size", &fontSize}, {"Text2d.spacing", &spacing}},
      textSettings{{"Text2d.font", fontName, FONT_NAME_SIZE}} {
  cancelCB = YqcChiselCancelText2d;
  strcpy(baseName, "Text2d");
  YqsRegisterSettings(textSettings, 1);
  YqsRegisterSettings(floatSettings, 2);
  YqsRegisterSettings(intSettings, 2);
}

YqsText2d::~YqsText2d() {
  if (active) deactivate(0);
  // The registered settings hold pointers to this object's own fields, so they must be removed
  // before the fields go.
  YqsRemoveSettings(textSettings, 1);
  YqsRemoveSettings(floatSettings, 2);
  YqsRemoveSettings(intSettings, 2);
}

SoSeparatorKit* YqsText2d::canEditObject(SoNode* node, int ask) {
  // Without a node the answer only has to be non-zero: a new text object
  // can be made.
  if (!node) return (SoSeparatorKit*)1;
  if (YqnTarvoKit::getType(node) == YqnTarvoKit::TEXT2D && isOfType(node)) return (SoSeparatorKit*)node;
  if (ask) YqmError::userError("Selected object is not of type \"2D Text\"");
  return nullptr;
}

int YqsText2d::selectionCallback(SoPath* path) {
  if (!YqmOperation::selectionCallback(path)) return 0;
  YqcText2dNew(nullptr, nullptr, nullptr);
  return 1;
}

void YqsText2d::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (!node) {
    // The kit, its text node and object must be in place before the setters run, since these write
    // through them and do nothing while the operation is inactive. The text is forced in, so it
    // reaches the node even with automatic update off.
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::TEXT2D);
    fontOf(kit)->size = 16.0f;
    textNode = new SoText2;
    kit->setPart("shape", textNode);
    object = kit;
    create("Text2d", kit, 1);
    std::string last = text;
    setText(last.c_str(), 1);
    setJustify(justification);
    setSpacing(spacing);
    setFontName(fontName);
    setFontSize(fontSize);
    return;
  }
  object = (SoSeparatorKit*)node;
  select(object);
  readObject();
}

void YqsText2d::deactivateOp(int) { textNode = nullptr; }

// The type test comes first because the casts below rely on it. A text made only of empty lines
// counts as empty; a single blank does not.
int YqsText2d::isEmptyObj(SoSeparatorKit* kit) {
  if (!isOfType(kit)) return 0;
  return YqsTextIsEmpty(((SoText2*)((SoShapeKit*)kit)->getPart("shape", FALSE))->string);
}

void YqsText2d::setSpacing(float s) {
  if (!active) return;
  // A spacing of 12 is stored as 10, and the window is told to show 10 too, so that display and
  // object agree.
  if (s > 10.0f) {
    s = 10.0f;
    YqcText2dShowSpacing(10);
  }
  YqsTextOperation::setSpacing(s);
}

void YqsText2d::setFontSize(float size) {
  if (!active) return;
  if (size > 50.0f) {
    YqnMessage::report(YqnMessage::LOWERED, "A 2D text size of %g is lowered to 50, the largest 2D text takes", size);
    size = 50.0f;
    YqcText2dShowSize(50);
  }
  YqsTextOperation::setFontSize(size);
}
