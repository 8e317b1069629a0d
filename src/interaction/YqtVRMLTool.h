// The URL half of the tools that edit a web link on a scene node (an anchor
// or an inline): storing, reading and classifying the node's URL, with hooks
// for the deriving tool.
#pragma once

class SoNode;

class YqtVRMLTool {
 public:
  enum urlType { LOCAL = 0, REMOTE = 1 };

  SoNode* node;  // the anchor or inline being edited; not referenced here
  urlType type;

  YqtVRMLTool() : node(nullptr), type(LOCAL) {}
  virtual ~YqtVRMLTool() {}

  void setURL(const char* url, const char* fullURL = nullptr);
  // "http://" for no node or an unset URL; null for a node of another kind.
  const char* getURL();
  urlType getURLType();
  void remove();
  virtual void setURLOp(const char*) {}
  virtual void removeOp() {}
  // 1 when the node's URL is empty, "<Undefined...", "http://" or "file://".
  virtual int isEmpty();

  static int isRemoteURL(const char* url);
  static int isEmptyURL(const char* url);
};
