/*
 * Stores, reads and classifies the URL in the name field of an anchor or inline, and wraps a scene
 * read from a URL for display. setURL writes the field first, classifies the link from what the
 * field then holds, and last calls the deriving tool's hook. Scenes come through the static
 * loader, so readURLCB gives null until one is set.
 */
#include "YqtVRMLTool.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <cstring>

#include "YqnVRMLUtil.h"

namespace {

SoSFString* nameField(SoNode* node) {
  if (!node) return nullptr;
  if (node->isOfType(SoWWWAnchor::getClassTypeId())) return &((SoWWWAnchor*)node)->name;
  if (node->isOfType(SoWWWInline::getClassTypeId())) return &((SoWWWInline*)node)->name;
  return nullptr;
}

}  // namespace

YqtVRMLTool::Loader YqtVRMLTool::_loader = nullptr;

YqtVRMLTool::YqtVRMLTool() : node(nullptr), type(LOCAL) {}

int YqtVRMLTool::isRemoteURL(const char* url) { return url && strstr(url, "://") ? 1 : 0; }

int YqtVRMLTool::isEmptyURL(const char* url) {
  return !url || !*url || !strncmp(url, "<Undefined", 10) || !strcmp(url, "http://") ||
         !strcmp(url, "file://");
}

void YqtVRMLTool::setURL(const char* url, const char* fullURL) {
  if (!node) return;
  const char* text = fullURL ? fullURL : url;
  SoSFString* field = nameField(node);
  if (field && text && strncmp(text, "<Undefined", 10) != 0) field->setValue(text);
  // Judged from the field, not the argument: after a null or "<Undefined" text the old value
  // decides.
  getURLType();
  if (type == REMOTE)
    setURLOp(fullURL ? fullURL : url);
  else if (url)
    setURLOp(url);
}

const char* YqtVRMLTool::getURL() {
  if (!node) return "http://";
  SoSFString* field = nameField(node);
  if (!field) return nullptr;
  if (field->isDefault()) return "http://";
  return field->getValue().getString();
}

YqtVRMLTool::urlType YqtVRMLTool::getURLType() {
  if (!node) return LOCAL;
  SoSFString* field = nameField(node);
  type = field && isRemoteURL(field->getValue().getString()) ? REMOTE : LOCAL;
  return type;
}

void YqtVRMLTool::remove() {
  if (node) removeOp();
}

// Without a node this is 0, while a node of another kind gives 1, since getURL returns null for
// it.
int YqtVRMLTool::isEmpty() { return node ? isEmptyURL(getURL()) : 0; }

namespace {

// Keeps the separators above from drawing the contents from a cache: made
// around the inline (with the object's own material, which the contents'
// default material replaces) a cache was seen to draw them in the object's
// colour.
void drawnUncached(void*, SoAction* action) {
  if (action->isOfType(SoGLRenderAction::getClassTypeId())) SoCacheElement::invalidate(action->getState());
}

}  // namespace

SoNode* YqtVRMLTool::readURLCB(const char* url) {
  SoNode* scene = nullptr;
  // A loader that reports success but leaves the scene null counts as failed.
  if (!_loader || !_loader(url, &scene) || !scene) return nullptr;
  SoSwitch* holder = new SoSwitch;
  // A switch shows no child by default.
  holder->whichChild = SO_SWITCH_ALL;
  SoCallback* uncached = new SoCallback;
  uncached->setCallback(drawnUncached, nullptr);
  holder->addChild(uncached);
  holder->addChild(new SoMaterial);
  holder->addChild(scene);
  return holder;
}
