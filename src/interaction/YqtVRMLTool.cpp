#include "YqtVRMLTool.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <cstring>

#include "YqnVRMLUtil.h"

namespace {

SoSFString* urlField(SoNode* node) {
  if (!node) return nullptr;
  if (node->isOfType(SoWWWInline::getClassTypeId())) return &((SoWWWInline*)node)->name;
  if (node->isOfType(SoWWWAnchor::getClassTypeId())) return &((SoWWWAnchor*)node)->name;
  return nullptr;
}

}  // namespace

YqtVRMLTool::Loader YqtVRMLTool::_loader = nullptr;

YqtVRMLTool::YqtVRMLTool() : node(nullptr), type(LOCAL) {
  if (!YqnVRMLUtil::_urlCB) YqnVRMLUtil::_urlCB = readURLCB;
}

YqtVRMLTool::~YqtVRMLTool() {}

void YqtVRMLTool::setURL(const char* url, const char* fullURL) {
  if (!node) return;
  const char* text = fullURL ? fullURL : url;
  SoSFString* field = urlField(node);
  if (field && text && strncmp(text, "<Undefined", 10) != 0) field->setValue(text);
  if (getURLType() == REMOTE)
    setURLOp(fullURL);
  else if (url)
    setURLOp(url);
}

const char* YqtVRMLTool::getURL() {
  if (!node) return "http://";
  SoSFString* field = urlField(node);
  if (!field) return nullptr;
  return field->isDefault() ? "http://" : field->getValue().getString();
}

int YqtVRMLTool::getURLType() {
  if (!node) return LOCAL;
  SoSFString* field = urlField(node);
  type = field && YqnVRMLUtil::isRemoteURL(field->getValue().getString()) ? REMOTE : LOCAL;
  return type;
}

void YqtVRMLTool::remove() {
  if (node) removeOp();
}

int YqtVRMLTool::isEmpty() { return node ? YqnVRMLUtil::isEmptyURL(getURL()) : 0; }

int YqtVRMLTool::isRemoteURL(const char* url) { return YqnVRMLUtil::isRemoteURL(url); }

SoNode* YqtVRMLTool::readURLCB(const char* url) {
  SoNode* scene = nullptr;
  if (!_loader || !_loader(url, &scene) || !scene) return nullptr;
  SoSwitch* holder = new SoSwitch;
  holder->whichChild = SO_SWITCH_ALL;
  holder->addChild(new SoMaterial);
  holder->addChild(scene);
  return holder;
}
