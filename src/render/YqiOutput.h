// The base of every program that turns an Inventor scene file into another
// scene format: command line, reading the scene, one callback traversal that
// hands each node to a virtual writer of its kind and the generated
// triangles, lines and points to three more, messages, the exit path, and
// starting an outside program as a child process.
#pragma once

#include <stdio.h>
#include <string>
#include <sys/types.h>

#include <Inventor/SbLinear.h>

class SoCallbackAction;
class SoCamera;
class SoCone;
class SoCube;
class SoCylinder;
class SoEnvironment;
class SoFaceSet;
class SoGroup;
class SoIndexedFaceSet;
class SoIndexedLineSet;
class SoIndexedNurbsCurve;
class SoIndexedNurbsSurface;
class SoIndexedTriangleStripSet;
class SoLight;
class SoLineSet;
class SoNode;
class SoNurbsCurve;
class SoNurbsSurface;
class SoPointSet;
class SoPrimitiveVertex;
class SoQuadMesh;
class SoShape;
class SoShapeKit;
class SoSphere;
class SoText2;
class SoText3;
class SoTexture2;
class SoTriangleStripSet;

class YqiOutput {
 public:
  FILE* outStream;          // the stream every node writer receives
  int isEmpty;              // 1 until a shape that can be triangulated was visited
  int skipPrimitives;       // while set, generated primitives are not passed on
  // The shape being visited without its all-zero normals (the traversal
  // state holds none for it until its end), or null.
  const SoNode* normalsReplaced = nullptr;
  char userName[1024];
  std::string outputFile;  // empty: standard output
  std::string inputFile;
  char extension[1024];     // of the default output file
  int removeInput;          // "-r"
  std::string workDir;
  int workDirGiven = 0;     // "-d": the work folder is the user's
  int reportMode;           // how the result reaches the user (render front end)
  char mailAddress[1024];
  SoTexture2* currentTexture;  // the last texture node met in the traversal
  SoNode* currentNode;         // the node being visited
  pid_t childPid;           // the last child started by forkProc
  int showBanner;           // "-nocopyright" clears it
  int childStatus;          // how the last waited-for child ended (shell convention)

  YqiOutput();

  void init(int argc, char** argv, const char* name, const char* description,
            const char* version, const char* banner, const char* extension);
  void setOutputFile(const char* name);
  // Starts program with argv (null-terminated), joined by two pipes when
  // makeStreams is set (toChild writes its standard input, fromChild reads
  // its standard output). Without noWait it waits for the child. Returns the
  // child's id, or 0 when it could not be started.
  pid_t forkProc(const char* const argv[], const char* program, int makeStreams,
                 FILE** fromChild, FILE** toChild, int noWait);
  void getTransformedVertex(const SoPrimitiveVertex* vertex, SbVec3f& point, SbVec3f& normal,
                            SbVec2f& texCoord, SoCallbackAction* action);
  int canBeTriangulated(SoNode* node, SoCallbackAction* action);
  // The exit hook of the utility library (user data: the writer).
  static void exit(void* userData, int kind, int code);
  // Set by "-confirm" (the modeller's render command): errors and notes are
  // also shown in the confirm box, which waits for the user. Without it the
  // program says them on the error stream only and never waits on a window.
  static int confirmInWindows;
  // Set by "-h": the usage goes to the standard output and the program ends
  // with 0; any other call of printUsage is a wrong command line.
  int helpAsked = 0;
  // The program's own name, which its usage starts with.
  std::string programName;

  // --- virtual operations
  virtual int output();
  virtual int write(SoNode* root, FILE* stream);
  virtual void writeShapeStart(FILE* stream, SoShape* shape, SoCallbackAction* action);
  virtual void writeShapeEnd(FILE* stream, SoShape* shape, SoCallbackAction* action);
  virtual void writeTriangle(FILE* stream, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                             const SoPrimitiveVertex* v3, SoCallbackAction* action);
  virtual void writeLine(FILE* stream, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                         SoCallbackAction* action);
  virtual void writePoint(FILE* stream, const SoPrimitiveVertex* v, SoCallbackAction* action);
  virtual void parseArgs(int argc, char** argv);
  virtual void initDbase();
  virtual void traverseNode(FILE* stream, SoNode* node, SoCallbackAction* action);
  virtual void message(int level, const char* text);
  virtual void doExit(int kind);
  virtual void writeHeader(FILE* stream);
  virtual void writeTail(FILE* stream);
  virtual void writeCamera(FILE* stream, SoCamera* camera, SoCallbackAction* action);
  virtual void writeEnvironment(FILE* stream, SoEnvironment* environment, SoCallbackAction* action);
  virtual void writeLight(FILE* stream, SoLight* light, SoCallbackAction* action);
  virtual void writeOtherNodes(FILE* stream, SoNode* node, SoCallbackAction* action);
  virtual void writeGroup(FILE* stream, SoGroup* group, SoCallbackAction* action);
  virtual void writeSphere(FILE* stream, SoSphere* sphere, SoCallbackAction* action);
  virtual void writeCone(FILE* stream, SoCone* cone, SoCallbackAction* action);
  virtual void writeCylinder(FILE* stream, SoCylinder* cylinder, SoCallbackAction* action);
  virtual void writeCube(FILE* stream, SoCube* cube, SoCallbackAction* action);
  virtual void writeIndexedNurbsCurve(FILE* stream, SoIndexedNurbsCurve* node, SoCallbackAction* action);
  virtual void writeIndexedNurbsSurface(FILE* stream, SoIndexedNurbsSurface* node,
                                        SoCallbackAction* action);
  virtual void writeNurbsCurve(FILE* stream, SoNurbsCurve* node, SoCallbackAction* action);
  virtual void writeNurbsSurface(FILE* stream, SoNurbsSurface* node, SoCallbackAction* action);
  virtual void writeText2(FILE* stream, SoText2* text, SoCallbackAction* action);
  virtual void writeText3(FILE* stream, SoText3* text, SoCallbackAction* action);
  virtual void writeIndexedTriangleStripSet(FILE* stream, SoIndexedTriangleStripSet* node,
                                            SoCallbackAction* action);
  virtual void writeIndexedFaceSet(FILE* stream, SoIndexedFaceSet* node, SoCallbackAction* action);
  virtual void writeIndexedLineSet(FILE* stream, SoIndexedLineSet* node, SoCallbackAction* action);
  virtual void writeNonIndexedFaceSet(FILE* stream, SoFaceSet* node, SoCallbackAction* action);
  virtual void writeNonIndexedLineSet(FILE* stream, SoLineSet* node, SoCallbackAction* action);
  virtual void writeNonIndexedPointSet(FILE* stream, SoPointSet* node, SoCallbackAction* action);
  virtual void writeNonIndexedTriangleStripSet(FILE* stream, SoTriangleStripSet* node,
                                               SoCallbackAction* action);
  virtual void writeQuadMesh(FILE* stream, SoQuadMesh* node, SoCallbackAction* action);
  virtual void writeShapeKit(FILE* stream, SoShapeKit* kit, SoCallbackAction* action);
  virtual ~YqiOutput();
  virtual void printUsage(const char* program);
  virtual SoTexture2* getTexture(SoNode* node, SoCallbackAction* action);
  virtual void writeAnyShape(FILE* stream, SoShape* shape, SoCallbackAction* action);

 protected:
  // 1 while forkProc waits for the child.
  int childRunning() const;
  // The warning of the default writers for a node they cannot express.
  void notWritten(SoNode* node);

 private:
  int running = 0;
};
