// The Rayshade renderer: writes a scene in the Rayshade ray tracer's scene
// language and, in the render program, runs the ray tracer on it, converts
// its Utah RLE image into the chosen file and format and delivers the
// report. The modeller uses the same class only to write the scene file.
#pragma once

#include <Inventor/SbLinear.h>

#include "YqlRender.h"
#include "YqlTextSlots.h"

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

  void traverseNode(FILE* stream, SoNode* node, SoCallbackAction* action) override;
  void writeMaterialOverall(FILE* stream, SoShape* shape, SoCallbackAction* action);
  void writeTexture(FILE* stream, SoShape* shape, SoCallbackAction* action);

 private:
  // What every triangle of the shape being visited shares, found at its
  // first triangle; every node visited forgets it.
  struct ShapeTriangles {
    bool known = false;
    bool textured = false;  // "triangleuv", texture coordinates through the texture matrix
    int binding = 0;        // the material binding
    SbMatrix model, texture;
  };
  ShapeTriangles shapeTriangles;
  // The material texts and the corner lines of the shape being visited.
  YqlTextSlots<11, 1024> surfaceSlots{64};
  YqlTextSlots<9, 84> cornerSlots{512};
  void learnShapeTriangles(SoCallbackAction* action);
  // Appends the surface text of the averaged materials of the indices,
  // made once for each material of the shape.
  char* appendSurfaceText(char* at, SoCallbackAction* action, int count, const int* indices);
  // Appends the line of a triangle's corner: point, normal and, textured,
  // the texture coordinate; made once for each corner of the shape.
  char* appendCornerText(char* at, const SoPrimitiveVertex* vertex);
  // eyep, lookp, fov (for the image's size), up and focaldist.
  void writeCameraLines(FILE* stream, SoCamera* camera);
  // The averaged materials of the indices: ambient, diffuse and specular
  // colours, shininess and transparency.
  void surfaceValues(SoCallbackAction* action, int count, const int* indices, float values[11]);
  // The surface text of those values (at most 1023 characters and its
  // terminating zero); returns its length.
  int surfaceText(SoCallbackAction* action, const float values[11], char* text);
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
  // Sends the run's own files (the scene and the textures it names) into a
  // new folder of the run's own under the remote folder, which becomes the
  // remote folder; false, said, when that fails.
  bool sendRunFiles(const char* sceneFile, const char* folder);
  // Removes the run's folder on the remote host, once.
  void removeRemoteCopy();
  bool remoteCopied = false;
};
