/*
 * Translates an Inventor scene file: init takes the arguments, output reads the scene and opens
 * the target, and write walks the scene with an SoCallbackAction whose callbacks hand the nodes to
 * the write methods. The write methods here are defaults that a derived writer replaces for what
 * its format can express. A shape passes through nodesPreCB, nodesCB, the triangle, line and point
 * callbacks, and last nodesPostCB. They share skipPrimitives: nodesCB sets it to 1, writeAnyShape
 * clears it, and a primitive is written only while it is 0. Errors that stop the work end the
 * program through YqiOutput::exit.
 */
#include "YqiOutput.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/elements/SoNormalElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/manips/SoDirectionalLightManip.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/manips/SoSpotLightManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedNurbsCurve.h>
#include <Inventor/nodes/SoIndexedNurbsSurface.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoNurbsSurface.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTriangleStripSet.h>
#include <Inventor/nodes/SoVertexProperty.h>
#include <Inventor/nodes/SoVertexShape.h>
#include <Inventor/nodes/SoWWWInline.h>

#include "YqiWriterThread.h"
#include "YqnUtil.h"
#include "YquExit.h"
#include "YquScratch.h"
#include "YquUtil.h"
#include "tv_outfile.h"
#include "tv_process.h"

namespace {

// Cleared once the notice about web inlines has been shown.
int inlineFirstTime = 1;

// The target must hold 1024 bytes. Longer text is cut to 1023 characters and the ending zero, and
// null becomes "".
void copyText(char* target, const char* text) { snprintf(target, 1024, "%s", text ? text : ""); }

// 1 when the normals in effect are all of length zero, as a file without
// normals of its own holds them (the model-file library writes such).
int normalsAreAllZero(SoCallbackAction* action) {
  const SoNormalElement* normals = SoNormalElement::getInstance(action->getState());
  // No normals at all is a different case from zero ones: the shape makes its own already, and
  // nothing has to be replaced.
  if (!normals || normals->getNum() == 0) return 0;
  for (int i = 0; i < normals->getNum(); i++)
    if (normals->get(i).length() > 1e-6f) return 0;
  return 1;
}

SoCallbackAction::Response nodesPreCB(void* data, SoCallbackAction* action, const SoNode* node) {
  YqiOutput* out = (YqiOutput*)data;
  SoShape* shape = (SoShape*)node;
  // A shape whose normals are all zero is handed on with the normals
  // Inventor draws it with: without normals in effect the shape makes its
  // own, by the crease angle of the shape hints. The state is put back
  // after the shape.
  if (!out->normalsReplaced && shape->isOfType(SoVertexShape::getClassTypeId()) &&
      normalsAreAllZero(action)) {
    // This push is undone by the pop in nodesPostCB, which finds the shape by normalsReplaced.
    // While that field is set no second push happens, so one pointer is enough to keep the two in
    // balance.
    action->getState()->push();
    SoNormalElement::set(action->getState(), shape, 0, nullptr);
    out->normalsReplaced = shape;
  }
  if (out->canBeTriangulated(shape, action)) {
    out->writeShapeStart(out->outStream, shape, action);
    out->skipPrimitives = 0;
  }
  return SoCallbackAction::CONTINUE;
}

// A primitive shape goes to its own writer unless it carries a texture,
// which only its triangles can express.
template <class Writer>
void primitiveOrTriangles(YqiOutput* out, SoNode* node, SoCallbackAction* action, Writer writer) {
  if (out->getTexture(node, action))
    out->writeAnyShape(out->outStream, (SoShape*)node, action);
  else
    writer();
}

// Called for each node the action enters. The first branch that matches wins, so SoShape stands
// behind the particular shape types and catches the shapes that have no branch of their own. A
// branch for another shape type has to go above it.
SoCallbackAction::Response nodesCB(void* data, SoCallbackAction* action, const SoNode* constNode) {
  YqiOutput* out = (YqiOutput*)data;
  SoNode* node = (SoNode*)constNode;
  FILE* s = out->outStream;
  // Primitives start switched off for each node. A writer that wants triangles, lines or points
  // switches them on through writeAnyShape; one that writes the shape itself leaves them off, and
  // so the shape does not come out twice.
  out->skipPrimitives = 1;
  // The primitive writers are not handed the node, so this is where they find the type to name in
  // a warning.
  out->currentNode = node;
  out->traverseNode(s, node, action);

  if (node->isOfType(SoCamera::getClassTypeId())) {
    out->writeCamera(s, (SoCamera*)node, action);
  } else if (node->isOfType(SoEnvironment::getClassTypeId())) {
    out->writeEnvironment(s, (SoEnvironment*)node, action);
  } else if (node->isOfType(SoLight::getClassTypeId())) {
    out->writeLight(s, (SoLight*)node, action);
  } else if (node->isOfType(SoGroup::getClassTypeId())) {
    out->writeGroup(s, (SoGroup*)node, action);
  } else if (node->isOfType(SoCone::getClassTypeId())) {
    primitiveOrTriangles(out, node, action, [&] { out->writeCone(s, (SoCone*)node, action); });
  } else if (node->isOfType(SoCylinder::getClassTypeId())) {
    primitiveOrTriangles(out, node, action,
                         [&] { out->writeCylinder(s, (SoCylinder*)node, action); });
  } else if (node->isOfType(SoCube::getClassTypeId())) {
    primitiveOrTriangles(out, node, action, [&] { out->writeCube(s, (SoCube*)node, action); });
  } else if (node->isOfType(SoSphere::getClassTypeId())) {
    primitiveOrTriangles(out, node, action, [&] { out->writeSphere(s, (SoSphere*)node, action); });
  } else if (node->isOfType(SoIndexedNurbsCurve::getClassTypeId())) {
    out->writeIndexedNurbsCurve(s, (SoIndexedNurbsCurve*)node, action);
  } else if (node->isOfType(SoIndexedNurbsSurface::getClassTypeId())) {
    out->writeIndexedNurbsSurface(s, (SoIndexedNurbsSurface*)node, action);
  } else if (node->isOfType(SoNurbsCurve::getClassTypeId())) {
    out->writeNurbsCurve(s, (SoNurbsCurve*)node, action);
  } else if (node->isOfType(SoNurbsSurface::getClassTypeId())) {
    out->writeNurbsSurface(s, (SoNurbsSurface*)node, action);
  } else if (node->isOfType(SoText2::getClassTypeId())) {
    out->writeText2(s, (SoText2*)node, action);
    return SoCallbackAction::CONTINUE;
  } else if (node->isOfType(SoText3::getClassTypeId())) {
    out->writeText3(s, (SoText3*)node, action);
  } else if (node->isOfType(SoWWWInline::getClassTypeId())) {
    if (inlineFirstTime) {
      inlineFirstTime = 0;
      const char* note =
          "Your scene contains WWWInline object(s). Please bear in mind that these objects are for "
          "VRML use only and will not get rendered or exported to formats that do not support "
          "World Wide Web features.";
      if (YqiOutput::confirmInWindows)
        YquUtil::userInfo(note);
      else
        fprintf(stderr, "[%s] %s\n", YquUtil::_productName, note);
    }
    return SoCallbackAction::PRUNE;
  } else if (node->isOfType(SoTexture2::getClassTypeId())) {
    // Remembered for the shapes that follow; getTexture hands it out while an image is in effect.
    out->currentTexture = (SoTexture2*)node;
  } else if (node->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
    out->writeIndexedTriangleStripSet(s, (SoIndexedTriangleStripSet*)node, action);
  } else if (node->isOfType(SoIndexedFaceSet::getClassTypeId())) {
    out->writeIndexedFaceSet(s, (SoIndexedFaceSet*)node, action);
  } else if (node->isOfType(SoIndexedLineSet::getClassTypeId())) {
    out->writeIndexedLineSet(s, (SoIndexedLineSet*)node, action);
  } else if (node->isOfType(SoFaceSet::getClassTypeId())) {
    out->writeNonIndexedFaceSet(s, (SoFaceSet*)node, action);
  } else if (node->isOfType(SoLineSet::getClassTypeId())) {
    out->writeNonIndexedLineSet(s, (SoLineSet*)node, action);
  } else if (node->isOfType(SoPointSet::getClassTypeId())) {
    out->writeNonIndexedPointSet(s, (SoPointSet*)node, action);
  } else if (node->isOfType(SoTriangleStripSet::getClassTypeId())) {
    out->writeNonIndexedTriangleStripSet(s, (SoTriangleStripSet*)node, action);
  } else if (node->isOfType(SoQuadMesh::getClassTypeId())) {
    out->writeQuadMesh(s, (SoQuadMesh*)node, action);
  } else if (node->isOfType(SoShape::getClassTypeId())) {
    out->writeAnyShape(s, (SoShape*)node, action);
  } else {
    out->writeOtherNodes(s, node, action);
  }

  // A shape kit is not an SoShape, so it has been through writeOtherNodes above and gets this call
  // in addition.
  if (node->isOfType(SoShapeKit::getClassTypeId())) out->writeShapeKit(s, (SoShapeKit*)node, action);
  return SoCallbackAction::CONTINUE;
}

// This and the next two callbacks run for each piece Inventor makes of a shape, after nodesCB and
// before nodesPostCB. What the shape's writer left in skipPrimitives therefore holds for all of
// its pieces.
void triangulateCB(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                   const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3) {
  YqiOutput* out = (YqiOutput*)data;
  if (!out->skipPrimitives) out->writeTriangle(out->outStream, v1, v2, v3, action);
}

void lineSegmentCB(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                   const SoPrimitiveVertex* v2) {
  YqiOutput* out = (YqiOutput*)data;
  if (!out->skipPrimitives) out->writeLine(out->outStream, v1, v2, action);
}

void pointCB(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v) {
  YqiOutput* out = (YqiOutput*)data;
  if (!out->skipPrimitives) out->writePoint(out->outStream, v, action);
}

SoCallbackAction::Response nodesPostCB(void* data, SoCallbackAction* action, const SoNode* node) {
  YqiOutput* out = (YqiOutput*)data;
  SoNode* n = (SoNode*)node;
  // Only the shape that was pushed for is popped; a pop without its push would take away state
  // that belongs to an enclosing separator. It comes before writeShapeEnd, which therefore sees
  // the file's own normals again.
  if (out->normalsReplaced == n) {
    action->getState()->pop();
    out->normalsReplaced = nullptr;
  }
  // The same test as in nodesPreCB, so that a shape which got writeShapeStart also gets
  // writeShapeEnd.
  if (out->canBeTriangulated(n, action)) {
    if (n->isOfType(SoShape::getClassTypeId())) {
      out->writeShapeEnd(out->outStream, (SoShape*)n, action);
      // Only a shape makes the scene worth rendering; groups, cameras and
      // lights alone do not.
      out->isEmpty = 0;
    }
    out->skipPrimitives = 0;
  }
  return SoCallbackAction::CONTINUE;
}

}  // namespace

YqiOutput::YqiOutput()
    : outStream(nullptr), isEmpty(1), skipPrimitives(1), removeInput(0), reportMode(1),
      currentTexture(nullptr), currentNode(nullptr), childPid(0), showBanner(1), childStatus(0) {
  // An unset and an empty LOGNAME are treated alike: the user is then "root", and the mail address
  // starts out as the same name.
  const char* logName = getenv("LOGNAME");
  copyText(userName, logName && *logName ? logName : "root");
  // An empty name stands for stdout in output.
  outputFile.clear();
  inputFile = "tmp.txt";
  copyText(extension, "txt");
  workDir = YquScratch::folder();
  copyText(mailAddress, userName);
}

YqiOutput::~YqiOutput() {}

void YqiOutput::init(int argc, char** argv, const char* name, const char* description,
                     const char* version, const char* banner, const char* ext) {
  // The order counts. The extension is copied before parseArgs, which may build the output name
  // from it, and the banner waits until afterwards because -nocopyright can switch it off. With
  // argc 0 the arguments are left alone and the defaults of the constructor stay.
  YquUtil::initClass(name, description, version, "  ", banner, nullptr);
  YquExit::initClass(this, YqiOutput::exit);
  copyText(extension, ext);
  if (argc != 0) parseArgs(argc, argv);
  if (showBanner) {
    printf("[%s] %s\n", description ? description : "", banner ? banner : "");
    fflush(stdout);
  }
}

// Null and "" both choose stdout.
void YqiOutput::setOutputFile(const char* name) { outputFile = name ? name : ""; }

void YqiOutput::parseArgs(int argc, char** argv) {
  // The usage names the program as it was started, without its folder.
  const char* slash = argc > 0 && argv[0] ? strrchr(argv[0], '/') : nullptr;
  // Started as "/opt/bin/conv" the program is called "conv". If argv[0] is null or empty, the
  // product name stands in.
  programName = slash ? slash + 1 : argc > 0 && argv[0] && *argv[0] ? argv[0] : YquUtil::_productName;
  // printUsage does not return, so from here on argv holds at least one argument after the program
  // name. The checks for a missing value below rely on the same: argv[i + 1] is read only when it
  // exists.
  if (argc < 2) printUsage(programName.c_str());
  int outputGiven = 0;
  std::string workFolder;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (strcmp(arg, "-d") == 0) {
      workDirGiven = 1;
      if (i == argc - 1) printUsage(programName.c_str());
      // Kept in a second variable because a later -o sets workDir to the folder of its own file.
      workFolder = workDir = argv[i + 1];
    } else if (strcmp(arg, "-o") == 0) {
      outputGiven = 1;
      if (i == argc - 1) printUsage(programName.c_str());
      outputFile = argv[i + 1];
      // "out/scene.txt" makes "out" the work folder, and a name without a slash makes it the
      // current folder.
      size_t slash = outputFile.rfind('/');
      workDir = slash == std::string::npos ? std::string(".") : outputFile.substr(0, slash);
    } else if (strcmp(arg, "-h") == 0) {
      helpAsked = 1;
      printUsage(programName.c_str());
    } else if (strcmp(arg, "-confirm") == 0) {
      confirmInWindows = 1;
    } else if (strcmp(arg, "--") == 0) {
      break;  // what follows is no option: a name such as "-h.iv"
    } else if (strcmp(arg, "-r") == 0) {
      removeInput = 1;
    } else if (strcmp(arg, "-nocopyright") == 0) {
      showBanner = 0;
    }
  }
  // The work folder named with -d stays the work folder, wherever -o writes.
  if (workDirGiven) workDir = workFolder;
  // With -d alone the result is named after the product: "-d /tmp/w", product "conv" and extension
  // "txt" give "/tmp/w/conv.txt".
  if (workDirGiven && !outputGiven)
    outputFile = workDir + "/" + YquUtil::_productName + "." + extension;
  // The input is the last argument, whatever stands before it. Options the loop does not know are
  // passed over without a message.
  inputFile = argv[argc - 1];
}

// Ends the program. Help that was asked for goes to stdout with status 0; after a wrong call the
// same text goes to stderr with status 1, so a script can tell the two apart.
void YqiOutput::printUsage(const char* program) {
  FILE* to = helpAsked ? stdout : stderr;
  fprintf(to, "Usage: %s [-d <work directory>] [-o <output file> [-f <render image file>] [-norender] "
              "[-t] [-r] [-confirm] [-h] <file.iv>\n\n",
          program);
  fprintf(to, "    -d <scratch folder> scratch (tmp) directory (for output files)\n");
  fprintf(to, "    -o <output file>    output (translated) file\n");
  fprintf(to, "    -h                  help (this message)\n");
  fprintf(to, "    -r                  remove input file when done\n");
  fprintf(to, "    -confirm            also show errors in a confirm box\n");
  fprintf(to, "    <file.iv>           input filename\n");
  fflush(to);
  ::exit(helpAsked ? 0 : 1);
}

// Has to run before a scene is read or an action is made: Inventor must know its node types, node
// kits and manipulators first.
void YqiOutput::initDbase() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
}

// Each check that fails ends the program, through message with level 2 or through exit, so the
// steps after it can count on a readable file, a root that is not null and an open target. The
// return value is that of write.
int YqiOutput::output() {
  char text[2100];
  initDbase();
  if (access(inputFile.c_str(), R_OK) != 0) {
    snprintf(text, sizeof text, "Internal error opening input file %s: %s", inputFile.c_str(), strerror(errno));
    message(2, text);
  }
  struct stat info;
  // A folder can pass the access check above, so it is refused here with a message of its own.
  if (stat(inputFile.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    snprintf(text, sizeof text, "The input %s is a folder", inputFile.c_str());
    YqiOutput::exit(text, 1, 1);
  }
  SoNode* root = YqnUtil::readFile(inputFile.c_str());
  if (!root) {
    snprintf(text, sizeof text, "Internal error reading input file %s", inputFile.c_str());
    message(2, text);
  }
  // A named output is written whole or not at all; a failed write ends the
  // program with 1.
  FILE* stream = stdout;
  tvout::OutputFile target;
  // Declared after target and so destroyed before it, because the writer works on target's stream.
  std::unique_ptr<YqiWriterThread> writer;
  std::string reason;
  if (!outputFile.empty()) {
    if (!target.open(outputFile, &reason)) {
      snprintf(text, sizeof text, "Internal error writing to file %s: %s", outputFile.c_str(), reason.c_str());
      YqiOutput::exit(text, 1, 1);
    }
    // Scene files run to hundreds of megabytes: written in large blocks,
    // by a thread of their own.
    writer.reset(new YqiWriterThread(target.stream(), outputFile));
    stream = writer->stream();
    // With a stream from the writer, the blocks are collected there and a second buffer in
    // target's stream would only copy them again. Without one, the scene is written straight to
    // the target through a buffer of 1 << 20 bytes, one megabyte. setvbuf has to come before the
    // first write to the stream.
    if (stream) {
      setvbuf(target.stream(), nullptr, _IONBF, 0);
    } else {
      stream = target.stream();
      setvbuf(stream, nullptr, _IOFBF, 1 << 20);
    }
  }
  // The action takes and gives back a reference of its own while it runs. Without this one the
  // count would fall to 0 there, and the scene would be deleted before the unref below.
  root->ref();
  int result = write(root, stream);
  root->unref();
  if (writer) {
    // finish comes before commit, since the last blocks have to reach the target before it takes
    // its final name. After a failed write the reason is taken from errno before abandon can
    // change it, and commit is not tried, because the test stops at !written.
    bool written = writer->finish();
    if (!written) reason = strerror(errno), target.abandon();
    if (!written || !target.commit(&reason)) {
      snprintf(text, sizeof text, "Internal error writing to file %s: %s", outputFile.c_str(), reason.c_str());
      YqiOutput::exit(text, 1, 1);
    }
  } else {
    fflush(stdout);
  }
  return result;
}

int YqiOutput::write(SoNode* root, FILE* stream) {
  // The callbacks receive only this object and take their stream from outStream. One that is set
  // already stays.
  if (!outStream) outStream = stream;
  writeHeader(stream);
  SoCallbackAction action;
  // Both pre callbacks apply to a shape. nodesPreCB is added first, so that writeShapeStart comes
  // before the shape's own writer and nodesCB has the last word on skipPrimitives. The other way
  // round, a shape with a writer of its own would also send out its triangles.
  action.addPreCallback(SoShape::getClassTypeId(), nodesPreCB, this);
  action.addPreCallback(SoNode::getClassTypeId(), nodesCB, this);
  action.addTriangleCallback(SoShape::getClassTypeId(), triangulateCB, this);
  action.addLineSegmentCallback(SoShape::getClassTypeId(), lineSegmentCB, this);
  action.addPointCallback(SoShape::getClassTypeId(), pointCB, this);
  action.addPostCallback(SoNode::getClassTypeId(), nodesPostCB, this);
  action.apply(root);
  writeTail(stream);
  return 0;
}

// Decides whether a shape gets writeShapeStart and writeShapeEnd and whether it counts as content
// in isEmpty. SoText2 is left out because it is drawn as flat pixels on the screen and has no
// triangles to offer. Nodes that are neither listed nor vertex shapes get 1, groups included, so
// callers test for SoShape themselves where it matters.
int YqiOutput::canBeTriangulated(SoNode* node, SoCallbackAction* action) {
  if (node->isOfType(SoText2::getClassTypeId()) ||
      node->isOfType(SoTransformManip::getClassTypeId()) ||
      node->isOfType(SoDirectionalLightManip::getClassTypeId()) ||
      node->isOfType(SoSpotLightManip::getClassTypeId()) ||
      node->isOfType(SoPointLightManip::getClassTypeId()))
    return 0;
  if (node->isOfType(SoVertexShape::getClassTypeId())) {
    int count = action->getNumCoordinates();
    // A shape may carry its own coordinates instead of taking the state's.
    SoVertexProperty* property = (SoVertexProperty*)((SoVertexShape*)node)->vertexProperty.getValue();
    // The larger count is used: with 0 coordinates in the state and 4 in the property, count
    // becomes 4 and the shape is written. With fewer than 2 there is not even a line to draw.
    if (property && property->isOfType(SoVertexProperty::getClassTypeId()) &&
        property->vertex.getNum() > count)
      count = property->vertex.getNum();
    return count >= 2;
  }
  return 1;
}

// Primitive vertices come in the shape's own space; the action's model matrix takes them to the
// space of the whole scene. Call it only from within a callback, while the action's state still
// belongs to the shape.
void YqiOutput::getTransformedVertex(const SoPrimitiveVertex* vertex, SbVec3f& point,
                                     SbVec3f& normal, SbVec2f& texCoord,
                                     SoCallbackAction* action) {
  const SbMatrix& model = action->getModelMatrix();
  model.multVecMatrix(vertex->getPoint(), point);
  model.multDirMatrix(vertex->getNormal(), normal);
  const SbVec4f& tc = vertex->getTextureCoords();
  SbVec2s size;
  int components = 0;
  // Without an image in effect there is nothing for a texture matrix to place, and the first two
  // coordinates are passed on as they are.
  if (!action->getTextureImage(size, components)) {
    texCoord.setValue(tc[0], tc[1]);
    return;
  }
  SbVec3f mapped;
  action->getTextureMatrix().multVecMatrix(SbVec3f(tc[0], tc[1], tc[2]), mapped);
  texCoord.setValue(mapped[0], mapped[1]);
}

// Level 2 does not return: it ends the program with -1, which a shell sees as 255. Level 1 is a
// warning on stderr and the work goes on. Other levels are plain notices, shown on stderr or, with
// -confirm, in a box with a single button.
void YqiOutput::message(int level, const char* text) {
  if (level == 2) {
    YqiOutput::exit((void*)text, 1, -1);
  } else if (level == 1) {
    fprintf(stderr, "[%s] WARNING: %s\n", YquUtil::_productName, text ? text : "");
    fflush(stderr);
  } else if (!confirmInWindows) {
    fprintf(stderr, "[%s] %s\n", YquUtil::_productName, text ? text : "");
    fflush(stderr);
  } else {
    char title[1100];
    snprintf(title, sizeof title, "%s info...", YquUtil::_productName);
    const char* labels[] = {"Continue"};
    YquUtil::userConfirm(1, labels, text, title);
  }
}

// Belongs to the class and not to one writer, because exit is called as a plain function and has
// no object to ask.
int YqiOutput::confirmInWindows = 0;

// The hook receives the writer for the utility library's kinds and the
// message text for our own kind 1.
void YqiOutput::exit(void* userData, int kind, int code) {
  char text[3200];
  // The kind decides what userData is cast to, so the two must match: text passed with kind 2 or 3
  // would be used as a writer. Those kinds let the writer finish through doExit first, with 2 for
  // a fatal error; kind 1 does not call it.
  if (kind == 2) {
    YqiOutput* out = (YqiOutput*)userData;
    if (out) out->doExit(2);
    snprintf(text, sizeof text, "Fatal error encountered in %s (%s)\n\n%s", YquUtil::_productName,
             YquUtil::_productDescription, "The error output holds the details.");
    if (confirmInWindows) YquUtil::userError(text);
  } else if (kind == 3) {
    YqiOutput* out = (YqiOutput*)userData;
    if (out) out->doExit(1);
  } else if (kind == 1) {
    const char* messageText = (const char*)userData;
    snprintf(text, sizeof text, "Error encountered in %s (%s)\n\n%s", YquUtil::_productName,
             YquUtil::_productDescription, messageText && *messageText ? messageText : " ");
    // The text goes to stderr in either case; the box comes on top of that, not in its place.
    fprintf(stderr, "[%s] ERROR: %s\n", YquUtil::_productName, messageText ? messageText : "");
    fflush(stderr);
    if (confirmInWindows) YquUtil::userError(text);
  }
  fflush(stdout);
  ::exit(code);
}

// Starts program and returns its process id, or 0 on failure. With noWait 0 it returns only after
// the child has ended, and leaves the result in childStatus. A caller who wants to exchange data
// through the streams therefore passes noWait, as the child would otherwise be gone by the time it
// gets to use them.
pid_t YqiOutput::forkProc(const char* const argv[], const char* program, int makeStreams,
                          FILE** fromChild, FILE** toChild, int noWait) {
  char text[1200];
  int input[2] = {-1, -1}, output[2] = {-1, -1};
  if (makeStreams) {
    // Named from the child's side: it reads input[0] and writes output[1], and the other two ends
    // are ours. O_CLOEXEC keeps them from leaking into programs started later, where an open write
    // end would hold back the end of file.
    if (pipe2(input, O_CLOEXEC) != 0) return 0;
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]);
      close(input[1]);
      return 0;
    }
  }
  tvproc::Spawn how;
  how.stdinFd = input[0];
  how.stdoutFd = output[1];
  std::vector<const char*> args;
  // argv[0] is only tested for null, and program takes its place: {"x", "-a", nullptr} with
  // program "conv" runs "conv -a". The closing null ends the list for the new process.
  args.push_back(program);
  for (int i = 1; argv[0] && argv[i]; i++) args.push_back(argv[i]);
  args.push_back(nullptr);
  pid_t pid = 0;
  int error = tvproc::start(args.data(), how, &pid);
  // The child's ends are closed here whether or not the start worked. As long as this process held
  // output[1], reading from the child would not reach an end of file.
  if (makeStreams) {
    close(input[0]);
    close(output[1]);
  }
  if (error) {
    snprintf(text, sizeof text, "Could not fork off process %s: %s.", program, strerror(error));
    message(1, text);
    if (makeStreams) {
      close(input[1]);
      close(output[0]);
    }
    return 0;
  }
  if (makeStreams) {
    *toChild = fdopen(input[1], "w");
    *fromChild = fdopen(output[0], "r");
    if (!*toChild || !*fromChild) {
      snprintf(text, sizeof text, "ERROR: could not create %s file stream for %s", 
               *toChild ? "input" : "output", program);
      message(1, text);
      // A child that cannot be talked to is of no use. The wait after the kill collects it, so
      // that no dead process entry stays behind.
      kill(pid, SIGKILL);
      tvproc::wait(pid);
      return 0;
    }
  }
  childPid = pid;
  if (noWait) return pid;
  // Set only around the wait, so childRunning can report 1 just to code that runs meanwhile, such
  // as a signal handler. A child started with noWait is not counted.
  running = 1;
  tvproc::Outcome outcome = tvproc::wait(pid);
  running = 0;
  childStatus = outcome.shellStatus();
  return pid;
}

int YqiOutput::childRunning() const { return running; }

// The warning for something the writer has no method for. It does not stop the translation; a null
// node gives an empty type name.
void YqiOutput::notWritten(SoNode* node) {
  char text[1200];
  snprintf(text, sizeof text, "Shape of type [%s] not written out...\n",
           node ? node->getTypeId().getName().getString() : "");
  message(1, text);
}

void YqiOutput::writeShapeStart(FILE*, SoShape* shape, SoCallbackAction*) { notWritten(shape); }
void YqiOutput::writeShapeEnd(FILE*, SoShape*, SoCallbackAction*) {}
// Reached once for each triangle, so a writer that leaves this default warns as many times as the
// shape has triangles.
void YqiOutput::writeTriangle(FILE*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                              const SoPrimitiveVertex*, SoCallbackAction*) {
  notWritten(currentNode);
}
void YqiOutput::writeLine(FILE*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                          SoCallbackAction*) {
  notWritten(currentNode);
}
void YqiOutput::writePoint(FILE*, const SoPrimitiveVertex*, SoCallbackAction*) {
  notWritten(currentNode);
}
// Nodes without geometry are passed over without a warning, unlike shapes: a format that has no
// cameras or lights needs no method for them.
void YqiOutput::traverseNode(FILE*, SoNode*, SoCallbackAction*) {}
void YqiOutput::doExit(int) {}
void YqiOutput::writeHeader(FILE*) {}
void YqiOutput::writeTail(FILE*) {}
void YqiOutput::writeCamera(FILE*, SoCamera*, SoCallbackAction*) {}
void YqiOutput::writeEnvironment(FILE*, SoEnvironment*, SoCallbackAction*) {}
void YqiOutput::writeLight(FILE*, SoLight*, SoCallbackAction*) {}
void YqiOutput::writeOtherNodes(FILE*, SoNode*, SoCallbackAction*) {}
void YqiOutput::writeGroup(FILE*, SoGroup*, SoCallbackAction*) {}
// From here on the particular shapes fall back on writeAnyShape. A derived writer replaces only
// those its format can express directly, and the others reach it as triangles, lines or points.
void YqiOutput::writeSphere(FILE* s, SoSphere* n, SoCallbackAction* a) { writeAnyShape(s, (SoShape*)n, a); }
void YqiOutput::writeCone(FILE* s, SoCone* n, SoCallbackAction* a) { writeAnyShape(s, (SoShape*)n, a); }
void YqiOutput::writeCylinder(FILE* s, SoCylinder* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeCube(FILE* s, SoCube* n, SoCallbackAction* a) { writeAnyShape(s, (SoShape*)n, a); }
void YqiOutput::writeIndexedNurbsCurve(FILE* s, SoIndexedNurbsCurve* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeIndexedNurbsSurface(FILE* s, SoIndexedNurbsSurface* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeNurbsCurve(FILE* s, SoNurbsCurve* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeNurbsSurface(FILE* s, SoNurbsSurface* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
// The exception among the shapes: writeAnyShape would bring no primitives for it, so the loss is
// reported instead.
void YqiOutput::writeText2(FILE*, SoText2*, SoCallbackAction*) { notWritten(currentNode); }
void YqiOutput::writeText3(FILE* s, SoText3* n, SoCallbackAction* a) { writeAnyShape(s, (SoShape*)n, a); }
void YqiOutput::writeIndexedTriangleStripSet(FILE* s, SoIndexedTriangleStripSet* n,
                                             SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeIndexedFaceSet(FILE* s, SoIndexedFaceSet* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeIndexedLineSet(FILE* s, SoIndexedLineSet* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeNonIndexedFaceSet(FILE* s, SoFaceSet* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeNonIndexedLineSet(FILE* s, SoLineSet* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeNonIndexedPointSet(FILE* s, SoPointSet* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeNonIndexedTriangleStripSet(FILE* s, SoTriangleStripSet* n,
                                                SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeQuadMesh(FILE* s, SoQuadMesh* n, SoCallbackAction* a) {
  writeAnyShape(s, (SoShape*)n, a);
}
void YqiOutput::writeShapeKit(FILE*, SoShapeKit*, SoCallbackAction*) {}

// currentTexture still points to the last texture met after its separator has been left. The
// action's state is therefore asked first, and a shape with no image in effect gets null.
SoTexture2* YqiOutput::getTexture(SoNode*, SoCallbackAction* action) {
  SbVec2s size;
  int components = 0;
  return action->getTextureImage(size, components) ? currentTexture : nullptr;
}

// Writes nothing itself. It lets the primitive callbacks through for the shape being visited,
// until nodesCB switches them off again at the next node.
void YqiOutput::writeAnyShape(FILE*, SoShape*, SoCallbackAction*) { skipPrimitives = 0; }
