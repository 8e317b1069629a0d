// The URL half of the tools that edit a web link on a scene node (the WWW
// inline operation and the anchor tool): stores and reads the URL of the
// node and calls the deriving tool's hooks.
#pragma once

class SoNode;

class YqtVRMLTool {
 public:
  enum urlType { LOCAL = 0, REMOTE = 1 };

  YqtVRMLTool();
  virtual ~YqtVRMLTool();

  void setURL(const char* url, const char* fullURL);
  const char* getURL();
  int getURLType();
  void remove();
  virtual void setURLOp(const char*) {}
  virtual void removeOp() {}
  virtual int isEmpty();
  void preview(const char*) {}
  static void preview(const char*, int) {}
  static int isRemoteURL(const char* url);
  // Loads a file or URL as a scene for an inline: a new switch showing all
  // its children, a default material first; null when it cannot be read.
  static SoNode* readURLCB(const char* url);
  // How a file or URL is read into a node (the project manager's loader,
  // which installs itself); 1 on success.
  typedef int (*Loader)(const char* url, SoNode** result);
  static Loader _loader;

  SoNode* node;  // the anchor or inline edited (set by the deriving tool)
  int type;
};
