// The URL half of the tools that edit a web link on a scene node (an anchor
// or an inline): storing, reading and classifying the node's URL, with hooks
// for the deriving tool; it also gives the VRML helpers their way of reading
// a URL into a scene.
#pragma once

class SoNode;

class YqtVRMLTool {
 public:
  enum urlType { LOCAL = 0, REMOTE = 1 };

  SoNode* node;  // the anchor or inline being edited; not referenced here
  urlType type;

  YqtVRMLTool();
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
  void preview(const char*) {}
  static void preview(const char*, int) {}

  static int isRemoteURL(const char* url);
  static int isEmptyURL(const char* url);

  // Loads a file or URL as a scene for an inline: a new switch showing all
  // its children, a default material first; null when it cannot be read.
  static SoNode* readURLCB(const char* url);
  // How a file or URL is read into a node (the project manager's loader,
  // which installs itself); 1 on success.
  typedef int (*Loader)(const char* url, SoNode** result);
  static Loader _loader;
};
