// The render front end: the part of a render program between the modeller
// and an outside renderer. It adds the render program's command line, the
// render settings that travel in the scene's settings kit, and the order of
// a run (translate, start the renderer, wait, deliver). A concrete renderer
// fills in doRender, renderComplete, cleanUp and writeGlobalInfo.
#pragma once

#include <Inventor/SbColor.h>

#include <string>

#include "YqiOutput.h"

class SoEnvironment;
class YqnPhotorealInfoKit;
class YqnRenderKit;
class YqnTarvoKit;

class SoCamera;

class YqlRender : public YqiOutput {
 public:
  char imageName[1024];   // the renderer's raw image in the work folder
  int doRenderFlag;
  int doOutputFlag;       // clear: the input already is the renderer's scene
  int testRender;
  char imageFile[1024];
  char imageDir[1024];
  char imageFormat[1024];
  int width, height;
  int windowMinX, windowMinY, windowMaxX, windowMaxY;
  int samples;
  int jitter;
  int shadows;
  float redContrast, greenContrast, blueContrast;
  int maxDepth;
  float cutOff;
  int fog, mist;
  SbColor fogColor;
  float fogDensity, fogRefraction;
  int toFile;             // clear: the picture is shown (a test render, "-towindow")
  int imageGiven;         // "-image": the command line's image beats the scene's
  int subwindow;
  char sceneFolder[1024];
  int boxFilter, gaussFilter;
  int optimize;
  int gridSize;
  int statusFlag;
  YqnPhotorealInfoKit* photorealKit;
  SoEnvironment* pendingEnvironment;
  // A camera met before the render settings: its field of view needs the
  // image's size (referenced while it waits).
  SoCamera* pendingCamera;
  int remote;
  int sharedFolder;
  int ownWorkFolder = 0;  // the run made its work folder (no "-d")
  char editor[1024];
  char remoteCommand[1024], remoteDir[1024], remoteHost[1024];
  YqnTarvoKit* currentKit;
  std::string refusedName;  // why a name of the render settings was refused
  void keepName(char* target, const char* text, const char* what);

  YqlRender();

  void setOptions(YqnPhotorealInfoKit* kit);
  // The object kit being visited (null outside every object kit).
  YqnTarvoKit* getTarvoKit(SoNode* node);
  // The object's render part, made when missing; null without an object.
  YqnRenderKit* getRenderKit(SoNode* node);
  YqnRenderKit* getRenderKit(YqnTarvoKit* kit);
  // One render run; the renderer's process id, or 0.
  int render();
  // At the end of a run: the work folder the run made goes when it is
  // empty; one that holds files is named, for the user to find them.
  void leaveOwnWorkFolder();
  // Where the renderer's raw image goes: "-f" as given when absolute, else
  // in the work folder.
  std::string renderedImagePath() const;

  // Deletes a render work folder with everything in it, in this program,
  // never through a shell, links not followed. 1 when it is gone.
  static int removeWorkFolder(const char* folder);
  // 1 for a folder removeWorkFolder may delete: not "", ".", "/", the folder
  // the program started in, the scratch folder or the home folder.
  static int isRemovableWorkFolder(const char* folder);
  // The folder the program stood in at its first call.
  static const char* startFolder();
  // 1 for an image format the image utility can write ("rgb" included).
  static int isKnownImageFormat(const char* format);

  // --- virtual operations of the writer base
  int output() override;
  int write(SoNode* root, FILE* stream) override;
  void writeShapeStart(FILE*, SoShape*, SoCallbackAction*) override;
  void writeShapeEnd(FILE*, SoShape*, SoCallbackAction*) override;
  void writeTriangle(FILE* s, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                     const SoPrimitiveVertex* v3, SoCallbackAction* a) override;
  void writeLine(FILE* s, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                 SoCallbackAction* a) override;
  void writePoint(FILE* s, const SoPrimitiveVertex* v, SoCallbackAction* a) override;
  void parseArgs(int argc, char** argv) override;
  void initDbase() override;
  void traverseNode(FILE* stream, SoNode* node, SoCallbackAction* action) override;
  void message(int level, const char* text) override;
  void doExit(int kind) override;
  void writeHeader(FILE*) override;
  void writeTail(FILE*) override;
  void writeCamera(FILE*, SoCamera*, SoCallbackAction*) override;
  void writeEnvironment(FILE*, SoEnvironment*, SoCallbackAction*) override;
  void writeLight(FILE*, SoLight*, SoCallbackAction*) override;
  void writeOtherNodes(FILE*, SoNode*, SoCallbackAction*) override;
  void writeGroup(FILE*, SoGroup*, SoCallbackAction*) override;
  void writeText2(FILE*, SoText2*, SoCallbackAction*) override;
  void writeShapeKit(FILE* s, SoShapeKit* kit, SoCallbackAction* a) override;
  void printUsage(const char* program) override;
  SoTexture2* getTexture(SoNode* node, SoCallbackAction* action) override;
  ~YqlRender() override;

  // --- added virtual operations
  virtual void cleanUp();
  virtual void writeGlobalInfo(FILE* stream);
  virtual int doRender(const char* sceneFile, const char* image, const char* folder, int streams);
  virtual void renderComplete(int pid);
};
