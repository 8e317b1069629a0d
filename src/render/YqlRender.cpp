/*
 * Runs a render front end: it collects options, has the scene translated, starts a renderer and
 * deals with the result. The command line fills the option fields first; during translation
 * traverseNode meets the scene's settings kit and lets setOptions replace many of them, so
 * render() judges image names and format only after output(). The current folder is shared state:
 * render() moves to the scene folder, back to the start and then into the work folder, which is
 * why names are made absolute before each move. The object kit found by traverseNode answers the
 * kit and texture queries for the node being visited. The renderer itself comes from overrides of
 * doRender and its companions.
 */
#include "YqlRender.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <initializer_list>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoTexture2.h>

#include "YqlClampedInt.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YquImageUtil.h"
#include "YquScratch.h"
#include "YquSystem.h"
#include "YquUtil.h"

namespace {

// The size is fixed at 1024, so the target must be a field of at least that many bytes. A null
// text becomes "", and a longer one is cut at 1023 characters, so callers that must not lose the
// end check the length first.
void copyText(char* target, const char* text) { snprintf(target, 1024, "%s", text ? text : ""); }

// Why a name does not fit a field of 1024 characters, or "".
std::string tooLong(const char* text, const char* what) {
  // A null name counts as length 0 and fits. 1023 characters still leave room for the closing
  // zero; 1024 do not.
  size_t length = text ? strlen(text) : 0;
  if (length < 1024) return "";
  char message[200];
  // The length and the limit stand before the quoted name, and only its first 60 characters are
  // quoted, so the facts survive in the 200 bytes.
  snprintf(message, sizeof message, "The %s is too long (%zu characters, at most 1023): %.60s...", what, length, text);
  return message;
}

// A name of the command line into a field of 1024 characters; a longer one
// ends the run with a message and 1, never cut to another name.
void takeName(char* target, const char* text, const char* what) {
  std::string refused = tooLong(text, what);
  if (!refused.empty()) YqiOutput::exit((void*)refused.c_str(), 1, 1);
  copyText(target, text);
}

// 1 when the file lies inside the folder (both resolved).
int isInside(const char* folder, const char* file) {
  // Both names must exist, since realpath fails on a missing one and the answer is then 0. Links
  // are resolved, so a link that leads out of the folder does not count as inside.
  char f[PATH_MAX], d[PATH_MAX];
  if (!realpath(folder, d) || !realpath(file, f)) return 0;
  size_t n = strlen(d);
  // The slash test keeps a longer sibling out: for the folder /tmp/work, the file /tmp/work2/a.iv
  // matches on all 9 characters, but f[9] is '2', so the result is 0.
  return strncmp(f, d, n) == 0 && f[n] == '/';
}

// The name taken from `here` unless it is absolute already (or `here` is
// not known).
// The starting folder, open for names whose absolute form is too long.
int startFolderFd = -1;

// With a starting folder of 20 characters and the name "car.iv" this is the plain joined path.
// When path, slash and name together reach PATH_MAX, the name goes through the open descriptor
// instead, for example /proc/self/fd/3/car.iv.
std::string absolute(const char* here, const std::string& name) {
  if (name[0] == '/') return name;
  if (here[0] && strlen(here) + 1 + name.size() < PATH_MAX) return std::string(here) + "/" + name;
  // Longer than the system takes as one name (or the start is not known):
  // the starting folder's descriptor stands for its path.
  if (startFolderFd >= 0) return "/proc/self/fd/" + std::to_string(startFolderFd) + "/" + name;
  // With neither a path nor a descriptor the name stays relative, and then depends on the folder
  // the program stands in when it is used.
  return name;
}

}  // namespace

// These values hold until parseArgs or setOptions replaces them. The window starts as the whole
// image of 389 by 267, matching a clear subwindow flag.
YqlRender::YqlRender()
    : doRenderFlag(1), doOutputFlag(1), testRender(0), width(389), height(267), windowMinX(0),
      windowMinY(0), windowMaxX(389), windowMaxY(267), samples(1), jitter(0), shadows(0),
      redContrast(0.25f), greenContrast(0.2f), blueContrast(0.4f), maxDepth(3), cutOff(0.002f),
      fog(0), mist(0), fogColor(1, 1, 1), fogDensity(1.0f), fogRefraction(1.0f), toFile(1),
      subwindow(0), boxFilter(1), gaussFilter(0), optimize(0), gridSize(5), statusFlag(0),
      photorealKit(nullptr), pendingEnvironment(nullptr), pendingCamera(nullptr), remote(0), sharedFolder(0),
      currentKit(nullptr), imageGiven(0) {
  copyText(imageName, "tarvoRender");
  copyText(imageFile, "tarvo.rgb");
  copyText(imageDir, ".");
  copyText(imageFormat, "rgb");
  copyText(sceneFolder, ".");
  copyText(editor, "vi");
  remoteCommand[0] = remoteDir[0] = remoteHost[0] = 0;
}

YqlRender::~YqlRender() {}

// The base reads the same arguments first; this pass then picks out its own options and passes
// over those it does not know. For options that set the same field the later one wins, so "-tofile
// -towindow" leaves toFile clear.
void YqlRender::parseArgs(int argc, char** argv) {
  YqiOutput::parseArgs(argc, argv);
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    // Options with values need that many arguments after them.
    auto values = [&](int count) {
      // argc - 1 - i is the number of arguments left after this one. With argc 5 and "-image" at i
      // = 2, two are left where three are needed, so the usage is printed and the program ends
      // before argv is read past its end.
      if (argc - 1 - i < count) printUsage(programName.c_str());
    };
    if (strcmp(arg, "-s") == 0) {
      values(1);
      takeName(sceneFolder, argv[i + 1], "scene folder name");
    } else if (strcmp(arg, "-f") == 0) {
      values(1);
      takeName(imageName, argv[i + 1], "render file name");
    } else if (strcmp(arg, "-image") == 0) {
      values(3);
      // This flag makes setOptions leave all three image names alone when it meets the scene's
      // settings kit.
      imageGiven = 1;
      takeName(imageDir, argv[i + 1], "image folder name");
      takeName(imageFile, argv[i + 2], "image file name");
      takeName(imageFormat, argv[i + 3], "image format name");
    } else if (strcmp(arg, "-e") == 0) {
      values(1);
      takeName(editor, argv[i + 1], "editor name");
    } else if (strcmp(arg, "-t") == 0) {
      // A test render is shown in a window.
      testRender = 1;
      toFile = 0;
    } else if (strcmp(arg, "-norender") == 0) {
      doRenderFlag = 0;
    } else if (strcmp(arg, "-nooutput") == 0) {
      doOutputFlag = 0;
    } else if (strcmp(arg, "-shadows") == 0) {
      shadows = 1;
    } else if (strcmp(arg, "-tofile") == 0) {
      toFile = 1;
    } else if (strcmp(arg, "-towindow") == 0) {
      toFile = 0;
    } else if (strcmp(arg, "-status") == 0) {
      values(1);
      // Text that does not start with a number gives 0.
      statusFlag = (int)strtol(argv[i + 1], nullptr, 10);
    } else if (strcmp(arg, "-remote") == 0) {
      values(3);
      remote = 1;
      takeName(remoteCommand, argv[i + 1], "remote command");
      takeName(remoteDir, argv[i + 2], "remote folder name");
      takeName(remoteHost, argv[i + 3], "remote host name");
    }
  }
}

void YqlRender::printUsage(const char* program) {
  // Help that was asked for is normal output and ends with 0. The same text after a faulty command
  // line goes to stderr and ends with 1.
  FILE* to = helpAsked ? stdout : stderr;
  fprintf(to, "Usage: %s [-d <work directory>] [-o <output file> [-f <render image file>] [-norender] "
              "[-r] [-t] [-remote <command> <folder> <host>] [-confirm] [-h] <file.iv>\n\n",
          program);
  fprintf(to, "    -d <scratch folder>    scratch directory (for temporary files)\n");
  fprintf(to, "    -o <output file>       output (translated) file\n");
  fprintf(to, "    -f <render file>       render filename\n");
  fprintf(to, "    -image <image dir> <image file> <image format>    image path\n");
  fprintf(to, "    -norender              do not perform rendering\n");
  fprintf(to, "    -shadows               render shadows\n");
  fprintf(to, "    -tofile                render into the image file only (the default)\n");
  fprintf(to, "    -towindow              also show the picture, until its window is closed\n");
  fprintf(to, "    -r                     remove input file when done\n");
  fprintf(to, "    -t                     test render\n");
  fprintf(to, "    -remote <command> <folder> <host>    render on the host with the command, in its folder\n");
  fprintf(to, "    -confirm               also show errors and notes in a confirm box\n");
  fprintf(to, "    -h                     help (this message)\n");
  fprintf(to, "    <file.iv>              input filename\n");
  fflush(to);
  ::exit(helpAsked ? 0 : 1);
}

void YqlRender::initDbase() {
  YqiOutput::initDbase();
  YqnUtil::init();
}

// setOptions has to come first: the global information and the waiting camera depend on the image
// size and the other settings it stores.
void YqlRender::traverseNode(FILE* stream, SoNode* node, SoCallbackAction* action) {
  if (node->isOfType(YqnPhotorealInfoKit::getClassTypeId())) {
    setOptions((YqnPhotorealInfoKit*)node);
    writeGlobalInfo(stream);
    if (pendingEnvironment) writeEnvironment(stream, pendingEnvironment, action);
    if (pendingCamera) writeCamera(stream, pendingCamera, action);
  }
  // The object being visited is the nearest object kit on the path, so a
  // shape after an object never takes that object's name or texture.
  currentKit = nullptr;
  // The search runs from the visited node up towards the root, so with one object kit nested in
  // another the inner one wins. Without a path i starts at -1, the loop does not run and
  // currentKit stays null.
  const SoPath* path = action->getCurPath();
  for (int i = path ? path->getLength() - 1 : -1; i >= 0; i--) {
    SoNode* step = path->getNode(i);
    if (step->isOfType(YqnTarvoKit::getClassTypeId())) {
      // The pointer takes no reference and is replaced at the next visited node, so use it only
      // during the visit.
      currentKit = (YqnTarvoKit*)step;
      break;
    }
  }
}

// A name of the scene's render settings; a longer one is refused once the
// scene is written (a run must not end with its output half written).
void YqlRender::keepName(char* target, const char* text, const char* what) {
  // A refused name leaves the target with its earlier value. Only the first refusal is remembered;
  // render() ends the run with it once output() has returned.
  std::string refused = tooLong(text, what);
  if (refused.empty())
    copyText(target, text);
  else if (refusedName.empty())
    refusedName = refused + " (in the scene's render settings)";
}

// Reads the settings kit into the fields. A test render replaces size, samples, jitter and depth
// with cheap fixed values; the settings after the branch come from the kit in both cases.
void YqlRender::setOptions(YqnPhotorealInfoKit* kit) {
  photorealKit = kit;
  if (testRender) {
    width = 270;
    int kitWidth = kit->width.getValue();
    // Keeps the kit's proportions at a width of 270: a kit of 800 by 600 gives 600 / 800 * 270 =
    // 202.5 before the conversion to int. The cast to double matters, as 600 / 800 in integers
    // would be 0. A kit width of 0 gives a square instead of a division by zero.
    height = kitWidth ? YqlClampedInt::of((double)kit->height.getValue() / kitWidth * 270.0, 0, INT_MAX) : 270;
    samples = 1;
    jitter = 0;
    toFile = 0;
    maxDepth = 1;
  } else {
    width = kit->width.getValue();
    height = kit->height.getValue();
    samples = kit->samples.getValue();
    jitter = kit->jitter.getValue();
    // The kit can only switch file output on; when its field is off, the command line's choice
    // stands.
    if (kit->renderToFile.getValue()) toFile = 1;
    maxDepth = kit->rayDepth.getValue();
  }
  optimize = kit->optimize.getValue();
  gridSize = kit->gridSize.getValue();
  shadows = kit->shadow.getValue();
  cutOff = kit->cutOff.getValue();
  if (!imageGiven) {
    keepName(imageFile, kit->imageFile.getValue().getString(), "image file name");
    keepName(imageDir, kit->imageDir.getValue().getString(), "image folder name");
    keepName(imageFormat, kit->imageFormat.getValue().getString(), "image format name");
  }
  redContrast = kit->redContrast.getValue();
  greenContrast = kit->greenContrast.getValue();
  blueContrast = kit->blueContrast.getValue();
  gaussFilter = kit->gaussianFilter.getValue();
  boxFilter = kit->boxFilter.getValue();
  fog = kit->fog.getValue();
  mist = kit->mist.getValue();
  fogColor = kit->fogColor.getValue();
  fogDensity = kit->fogDensity.getValue();
  fogRefraction = kit->fogRefraction.getValue();
  if (kit->renderSubwindow.getValue()) {
    subwindow = 1;
    const SbVec2f& low = kit->minCoord.getValue();
    const SbVec2f& high = kit->maxCoord.getValue();
    // The corners are fractions of the image's sides.
    auto corner = [](float fraction, int side) { return YqlClampedInt::of((double)fraction * side, 0, side); };
    // Uses the width and height stored above, so this must stay after the branch that sets them. A
    // fraction of 0.25 on a width of 400 comes to 100, and in a test render to 67.5 of 270 before
    // the conversion.
    windowMinX = corner(low[0], width);
    windowMinY = corner(low[1], height);
    windowMaxX = corner(high[0], width);
    windowMaxY = corner(high[1], height);
  }
  reportMode = kit->notifyType.getValue();
  keepName(mailAddress, kit->notifyEmail.getValue().getString(), "mail address");
}

// The node argument is ignored: the answer belongs to the node traverseNode visited last.
YqnTarvoKit* YqlRender::getTarvoKit(SoNode*) { return currentKit; }

YqnRenderKit* YqlRender::getRenderKit(SoNode*) { return getRenderKit(currentKit); }

YqnRenderKit* YqlRender::getRenderKit(YqnTarvoKit* kit) {
  // TRUE makes the kit create the part when it is missing, so asking can change the scene graph.
  return kit ? (YqnRenderKit*)kit->getPart("render", TRUE) : nullptr;
}

SoTexture2* YqlRender::getTexture(SoNode*, SoCallbackAction*) {
  if (!currentKit) return nullptr;
  // FALSE looks without creating, so an object without a texture does not gain an empty one by
  // being asked.
  SoTexture2* texture = (SoTexture2*)currentKit->getPart("appearance.texture2", FALSE);
  // A texture node whose fields all hold their defaults names no image and counts as no texture.
  if (!texture || texture->hasDefaultValues()) return nullptr;
  return texture;
}

int YqlRender::render() {
  // Called for its side effect: the starting folder is recorded before the first chdir, and
  // isRemovableWorkFolder later compares against it.
  startFolder();
  char here[PATH_MAX];
  // An empty string marks the path as unknown; absolute() and the way back then rely on the
  // descriptor opened next.
  if (!getcwd(here, sizeof here)) here[0] = 0;
  if (startFolderFd < 0) startFolderFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Without -d the run's work files (the report, the raw image, textures)
  // go to a folder of its own in the scratch folder, never beside the
  // user's files.
  if (!workDirGiven) {
    std::string folder = std::string(YquScratch::folder()) + "/rayshade.yq.XXXXXX";
    // mkdtemp replaces the six X characters in place and creates the folder for this user only, so
    // parallel runs get different folders.
    if (!mkdtemp(&folder[0])) {
      char text[1200];
      snprintf(text, sizeof text, "Cannot make a work folder in %s: %s", YquScratch::folder(), strerror(errno));
      message(2, text);
    }
    workDir = folder;
    ownWorkFolder = 1;
  }
  if (doOutputFlag) {
    // Relative texture names of the scene resolve against its folder.
    char folder[PATH_MAX];
    // The resolved path is taken only when it fits the field; otherwise the name stays as given,
    // which still works for the chdir below.
    if (realpath(sceneFolder, folder) && strlen(folder) < sizeof sceneFolder) copyText(sceneFolder, folder);
    if (chdir(sceneFolder) != 0) {
      char text[1200];
      snprintf(text, sizeof text, "Cannot change to the scene folder %s", sceneFolder);
      message(2, text);
    }
    // The input and output names are taken as given on the command line,
    // made absolute however long they are.
    inputFile = absolute(here, inputFile);
    // The program already stands in the scene folder here. Started in /work with "-s models", the
    // output "car.ray" must become /work/car.ray, not /work/models/car.ray. An empty name stays
    // empty, or it would turn into the folder's own name.
    if (!outputFile.empty()) outputFile = absolute(here, outputFile);
    workDir = absolute(here, workDir);
    output();
    if (!refusedName.empty()) YqiOutput::exit((void*)refusedName.c_str(), 1, 1);
    // Goes back by path when that is known, else through the descriptor, so that relative names
    // mean the same as at the start.
    if ((here[0] || startFolderFd >= 0) && (here[0] ? chdir(here) : fchdir(startFolderFd)) != 0)
      message(2, "Cannot change back to the starting folder");
    // Only an input inside the run's own work folder is removed.
    if (removeInput && isRemovableWorkFolder(workDir.c_str()) && isInside(workDir.c_str(), inputFile.c_str()))
      unlink(inputFile.c_str());
    if (!doRenderFlag) {
      leaveOwnWorkFolder();
      return 0;
    }
    if (isEmpty)
      message(2, "Nothing to be rendered. Please create or load objects into your scene first "
                 "before rendering.");
  } else {
    outputFile = inputFile;
  }
  // Checked after the translation because the scene's settings kit may have replaced the format.
  if (!isKnownImageFormat(imageFormat)) {
    char text[1200];
    snprintf(text, sizeof text, "Unknown image format \"%s\".", imageFormat);
    if (removeInput) cleanUp();
    message(2, text);
  }
  // Needed when "-nooutput" skipped the block above; a name that is already absolute comes back
  // unchanged.
  workDir = absolute(here, workDir);
  // An image that neither the command line nor the scene places is a work
  // file too.
  if (!imageGiven && !photorealKit) copyText(imageDir, workDir.c_str());
  // "/usr/tmp" (the scenes' default image folder) is the scratch folder.
  copyText(imageDir, YquScratch::resolve(imageDir).c_str());
  // Folders named relative to where the program started stay so after it
  // changes into the work folder.
  if (imageDir[0] != '/' && (here[0] || startFolderFd >= 0)) {
    // The field holds 1023 characters while absolute() allows nearly PATH_MAX, so a long result is
    // tried again through the descriptor. A start path of 1000 characters and a folder name of 100
    // make 1101; as /proc/self/fd/3/ plus the name it is 116.
    std::string folder = absolute(here, imageDir);
    if (folder.size() >= sizeof imageDir && startFolderFd >= 0)
      folder = "/proc/self/fd/" + std::to_string(startFolderFd) + "/" + imageDir;
    if (folder.size() >= sizeof imageDir) {
      char text[1200];
      snprintf(text, sizeof text, "The image folder name %.1000s is too long", imageDir);
      message(2, text);
    }
    copyText(imageDir, folder.c_str());
  }
  workDir = absolute(here, workDir);
  // Has to be made absolute before the chdir into the work folder, where a relative scene name
  // would point elsewhere.
  std::string scene = absolute(here, outputFile);
  if (chdir(workDir.c_str()) != 0) {
    char text[1200];
    snprintf(text, sizeof text, "Cannot change to the work folder %s", workDir.c_str());
    message(2, text);
  }
  // The image name is passed as given: a relative one lands in the work folder, now the current
  // one, which is where renderedImagePath looks.
  int pid = doRender(scene.c_str(), imageName, workDir.c_str(), 0);
  renderComplete(pid);
  // Comes last, because the folder can only go once the result has been dealt with and nothing is
  // left in it.
  leaveOwnWorkFolder();
  return pid;
}

void YqlRender::leaveOwnWorkFolder() {
  // rmdir succeeds only on an empty folder, so files are not lost here. The access test keeps
  // quiet about a folder that is already gone.
  if (!ownWorkFolder || rmdir(workDir.c_str()) == 0 || access(workDir.c_str(), F_OK) != 0) return;
  char text[1200];
  snprintf(text, sizeof text, "The render's work files are kept in %s", workDir.c_str());
  message(0, text);
}

std::string YqlRender::renderedImagePath() const {
  return imageName[0] == '/' ? std::string(imageName) : workDir + "/" + imageName;
}

// A pid of 0 means the renderer was not started. With other values, the -1 from doExit included, a
// local run is judged by whether the raw image exists.
void YqlRender::renderComplete(int pid) {
  if (pid == 0) {
    if (removeInput) cleanUp();
    message(2, "Error starting rendering process");
  }
  // A remote run is not checked, as its image need not be in the local work folder.
  if (!remote && access(renderedImagePath().c_str(), F_OK) != 0) {
    if (removeInput) removeWorkFolder(workDir.c_str());
    if (toFile) message(2, "Error while rendering. No rendered image produced.");
    YqiOutput::exit(this, 0, -1);
  }
}

void YqlRender::doExit(int) {
  // The test for a positive pid matters: kill with 0 or -1 would signal the program's own process
  // group or every process it may reach.
  if (childRunning() && childPid > 0) kill(childPid, SIGHUP);
  // -1 is not 0, so this skips the start error and only handles a missing image.
  renderComplete(-1);
}

int YqlRender::isRemovableWorkFolder(const char* folder) {
  if (!folder || !*folder || strcmp(folder, ".") == 0 || strcmp(folder, "/") == 0) return 0;
  char resolved[PATH_MAX], other[PATH_MAX];
  // Comparing resolved paths catches links and detours: "/tmp/.." resolves to "/" and is refused.
  // A folder that does not exist gives 0.
  if (!realpath(folder, resolved)) return 0;
  if (strcmp(resolved, "/") == 0) return 0;
  // These comparisons refuse just the named folders themselves. A folder inside one, such as the
  // run's own in the scratch folder, passes.
  if (realpath(startFolder(), other) && strcmp(resolved, other) == 0) return 0;
  if (realpath(YquScratch::folder(), other) && strcmp(resolved, other) == 0) return 0;
  const char* home = getenv("HOME");
  if (home && realpath(home, other) && strcmp(resolved, other) == 0) return 0;
  return 1;
}

int YqlRender::removeWorkFolder(const char* folder) {
  // A folder that is already missing counts as removed. This must come before the check below,
  // which answers 0 for a missing folder; ENOENT tells missing from merely unreachable.
  if (folder && *folder && access(folder, F_OK) != 0 && errno == ENOENT) return 1;
  if (!isRemovableWorkFolder(folder)) return 0;
  char resolved[PATH_MAX], here[PATH_MAX];
  // The full path is taken before the chdir below, after which a relative name would mean another
  // folder.
  if (!realpath(folder, resolved)) return 0;
  // The program stands in its work folder while it renders.
  if (getcwd(here, sizeof here) && strncmp(here, resolved, strlen(resolved)) == 0 &&
      chdir("/") != 0)
    return 0;
  return YquSystem::rm(resolved, 1);
}

const char* YqlRender::startFolder() {
  static char folder[PATH_MAX] = "";
  // Only the first call asks the system. If getcwd fails, "/" is recorded and stays the answer for
  // later calls.
  if (!folder[0] && !getcwd(folder, sizeof folder)) snprintf(folder, sizeof folder, "/");
  return folder;
}

int YqlRender::isKnownImageFormat(const char* format) {
  if (!format || !*format) return 0;
  int count = 0;
  const YquImageConvertor* rows = YquImageUtil::listToConvertors(count);
  // The whole name must match a table entry, with upper and lower case told apart.
  for (int i = 0; i < count; i++)
    if (strcmp(rows[i].extension, format) == 0) return 1;
  return 0;
}

// The front end passes everything on to the base or writes nothing itself.
int YqlRender::output() { return YqiOutput::output(); }
int YqlRender::write(SoNode* root, FILE* stream) { return YqiOutput::write(root, stream); }
void YqlRender::writeShapeStart(FILE*, SoShape*, SoCallbackAction*) {}
void YqlRender::writeShapeEnd(FILE*, SoShape*, SoCallbackAction*) {}
void YqlRender::writeTriangle(FILE* s, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                              const SoPrimitiveVertex* v3, SoCallbackAction* a) {
  YqiOutput::writeTriangle(s, v1, v2, v3, a);
}
void YqlRender::writeLine(FILE* s, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                          SoCallbackAction* a) {
  YqiOutput::writeLine(s, v1, v2, a);
}
void YqlRender::writePoint(FILE* s, const SoPrimitiveVertex* v, SoCallbackAction* a) {
  YqiOutput::writePoint(s, v, a);
}
void YqlRender::message(int level, const char* text) { YqiOutput::message(level, text); }
void YqlRender::writeHeader(FILE*) {}
void YqlRender::writeTail(FILE*) {}
// traverseNode also calls this and writeEnvironment for nodes that waited for the settings kit.
// The action then stands at that kit, not at the camera or environment, so an override must not
// take its current path for theirs.
void YqlRender::writeCamera(FILE*, SoCamera*, SoCallbackAction*) {}
void YqlRender::writeEnvironment(FILE*, SoEnvironment*, SoCallbackAction*) {}
void YqlRender::writeLight(FILE*, SoLight*, SoCallbackAction*) {}
void YqlRender::writeOtherNodes(FILE*, SoNode*, SoCallbackAction*) {}
void YqlRender::writeGroup(FILE*, SoGroup*, SoCallbackAction*) {}
void YqlRender::writeText2(FILE*, SoText2*, SoCallbackAction*) {}
void YqlRender::writeShapeKit(FILE* s, SoShapeKit* kit, SoCallbackAction* a) {
  YqiOutput::writeShapeKit(s, kit, a);
}
// Called when removeInput is set and the run fails on the image format or on starting the
// renderer; an override can delete its files here.
void YqlRender::cleanUp() {}
// Called right after setOptions, so an override can write the settings from the fields.
void YqlRender::writeGlobalInfo(FILE*) {}
// 0 means not started, so without an override render() ends up in the start error of
// renderComplete.
int YqlRender::doRender(const char*, const char*, const char*, int) { return 0; }
