// The Rayshade renderer: writes a scene in the Rayshade ray tracer's scene
// language and, in the render program, runs the ray tracer on it, converts
// its Utah RLE image into the chosen file and format and delivers the
// report. The modeller uses the same class only to write the scene file.
#pragma once

#include "YqlRender.h"

class SoTexture2;

class YqlRayShade : public YqlRender {
 public:
  int lightCount;
  int materialCount;
  int textureCount;
  int primitiveCount;
  char aggregate[1024];   // the statement that opens every object
  float focalDistance;
  int failed;             // set when the image could not be delivered

  // With arguments: the render program's command line is parsed.
  YqlRayShade(int argc = 0, char** argv = nullptr);
  ~YqlRayShade() override;

  int write(SoNode* root, FILE* stream) override;
  void writeHeader(FILE* stream) override;
  void writeCamera(FILE* stream, SoCamera* camera, SoCallbackAction* action) override;
  void writeEnvironment(FILE* stream, SoEnvironment* environment, SoCallbackAction* action) override;
  void writeLight(FILE* stream, SoLight* light, SoCallbackAction* action) override;
  void writeShapeStart(FILE* stream, SoShape* shape, SoCallbackAction* action) override;
  void writeShapeEnd(FILE* stream, SoShape* shape, SoCallbackAction* action) override;
  void writeTriangle(FILE* stream, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                     const SoPrimitiveVertex* v3, SoCallbackAction* action) override;
  void writeLine(FILE* stream, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                 SoCallbackAction* action) override;
  void writePoint(FILE* stream, const SoPrimitiveVertex* v, SoCallbackAction* action) override;
  void writeSphere(FILE* stream, SoSphere* sphere, SoCallbackAction* action) override;
  void writeCone(FILE* stream, SoCone* cone, SoCallbackAction* action) override;
  void writeCylinder(FILE* stream, SoCylinder* cylinder, SoCallbackAction* action) override;
  void writeCube(FILE* stream, SoCube* cube, SoCallbackAction* action) override;
  void cleanUp() override;
  void writeGlobalInfo(FILE* stream) override;
  int doRender(const char* sceneFile, const char* image, const char* folder, int streams) override;
  void renderComplete(int pid) override;

  void writeMaterialOverall(FILE* stream, SoShape* shape, SoCallbackAction* action);
  void writeMaterialPerFace(FILE* stream, SoCallbackAction* action, int index);
  void writeMaterialPerVertex(FILE* stream, SoCallbackAction* action, int count,
                              const int* indices);
  void writeTexture(FILE* stream, SoShape* shape, SoCallbackAction* action);

 private:
  // eyep, lookp, fov (for the image's size), up and focaldist.
  void writeCameraLines(FILE* stream, SoCamera* camera);
  // The surface text of the averaged materials of the indices.
  void surfaceText(SoCallbackAction* action, int count, const int* indices, char* text);
  // The texture of the current object's surface: its render kit's first
  // layer, or its own texture.
  SoTexture2* surfaceTexture(SoCallbackAction* action);
  // The name under which a texture is found in the work folder: a link to a
  // named file, or the image saved as an SGI image file. Empty: none.
  void textureFileName(SoTexture2* texture, char* name);
  void writeTransform(FILE* stream, SoCallbackAction* action);
  // A program of the installation's Rayshade folder.
  void rayshadeProgram(const char* name, char* path);
  // The outside programs of the render program, each an argument vector.
  int runProgram(const char* const argv[], int inputFd = -1);
  void deliverReport(int pid);
  // Removes the copy of the work folder made on the remote host, once.
  void removeRemoteCopy();
  bool remoteCopied = false;
};
