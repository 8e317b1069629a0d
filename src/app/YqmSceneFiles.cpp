// The file side of the project manager: reading scene files (local,
// compressed, remote, and foreign formats through import translators),
// writing the scene, objects or one node in the program's own Inventor
// flavour, plain Inventor, VRML or any translator's format, and auto-save.
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoOneShotSensor.h>
#include <Inventor/sensors/SoTimerSensor.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YqmToolMgr.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolHooks.h"
#include "YqmWindowHooks.h"
#include "YqmXt.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnTarvoKit.h"
#include "YqnVRML1Nodes.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"
#include "YqFetchWWW.h"
#include "YquScratch.h"
#include "YquString.h"
#include "YquSystem.h"
#include "YqxViewer.h"

namespace {

// These constants double as folder names under the translator roots and as the values held in
// importFormat and saveFileFormat. An empty or null format generally counts as kOwnFormat. The
// part after the last dot matters too: extensionOf turns "VRML.wrl" into "wrl", which picks an
// import translator and gives a saved file its ending.
const char kOwnFormat[] = "TARVO-INVENTOR.iv";
const char kPlainFormat[] = "OPEN-INVENTOR.iv";
const char kVrmlFormat[] = "VRML.wrl";

void info(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr) {
  if (YQM_MAIN.info) YQM_MAIN.info->info(t1, t2, t3);
}

// Shown without handling other events: between preparing a save (the
// selection taken off, the light icons out) and writing it, a queued drag or
// timer would work on the scene as it is written.
void infoWhileSaving(const char* text) {
  if (YQM_MAIN.info) YQM_MAIN.info->infoNow(text);
}

// With the variable unset this gives "", so the translator roots become absolute paths starting at
// "/subsystems". Listing or opening there then finds nothing unless such a folder exists, and the
// callers treat that as no translator installed.
std::string installRoot() {
  const char* root = getenv("VADADEVIZ");
  return root ? root : "";
}

std::string importRoot() { return installRoot() + "/subsystems/translatorsIn"; }
std::string exportRoot() { return installRoot() + "/subsystems/translators"; }

// The text after the last "." that is not the first character, or "".
std::string extensionOf(const std::string& name) {
  // The folder part is cut off first, so a dot in a folder name never counts: "/a.b/scene" gives
  // "", "/a/.hidden" gives "" and "/a/x.wrl.gz" gives "gz".
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return base.substr(dot + 1);
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads at most 99 characters and drops the newline. A missing or empty file gives "", which
// saveFile takes as a translator without restrictions.
std::string firstLine(const std::string& path) {
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return "";
  char line[100] = "";
  if (!fgets(line, sizeof line, file)) line[0] = 0;
  fclose(file);
  line[strcspn(line, "\n")] = 0;
  return line;
}

// Runs a translator program with its four words, never through a shell; 1
// when it started and ended with status 0.
int runTranslator(const std::string& program, const std::string& output, const std::string& input) {
  // The array borrows the characters of the three strings, which stay alive until run returns. The
  // closing nullptr ends the argument list, and the output path comes before the input path.
  const char* argv[] = {program.c_str(), "-o", output.c_str(), input.c_str(), nullptr};
  return YquSystem::run(argv, 0) == 0 ? 1 : 0;
}

// Writes a node with the optimiser when asked; the target is replaced only
// by a complete file.
int writeNode(YqmProject* project, const char* name, SoNode* node, int binary, int optimize,
              int precision) {
  // Without the optimiser the node goes straight to the target in the asked form. With it, the
  // node is first written in binary to a scratch file, and ivfix then produces the final form,
  // text when given "-a".
  if (!optimize) return YqnUtil::writeFile(name, node, binary, precision);
  std::string scratch = project->tmpDir + "/TmpNonOpt.iv";
  int ok = YqnUtil::writeFile(scratch.c_str(), node, 1, precision);
  if (ok) {
    // The temporary name is the target's own name plus a suffix, so both lie in one folder and
    // rename can swap them in a single step. mkstemp fills in the X characters in place and
    // creates the file.
    std::string temporary = std::string(name) + ".XXXXXX";
    int fd = mkstemp(&temporary[0]);
    if (fd >= 0) {
      close(fd);
      const char* binaryArgv[] = {"ivfix", scratch.c_str(), temporary.c_str(), nullptr};
      const char* textArgv[] = {"ivfix", "-a", scratch.c_str(), temporary.c_str(), nullptr};
      // The tests run left to right: rename is reached only after ivfix ended with status 0 and
      // its output is a regular file. If one of them fails, the temporary file is deleted and an
      // existing target keeps its content.
      ok = YquSystem::run(binary ? binaryArgv : textArgv, 1) == 0 && isFile(temporary) &&
           rename(temporary.c_str(), name) == 0;
      if (!ok) unlink(temporary.c_str());
    } else {
      ok = 0;
    }
  }
  unlink(scratch.c_str());
  if (!ok) YqmError::userError("Could not write file ", name);
  return ok;
}

// Compresses name into name.gz, replacing an older name.gz only when done.
int compressInto(const std::string& name) {
  std::string target = name + ".gz";
  std::string temporary = target + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return 0;
  const char* argv[] = {"gzip", "-c", name.c_str(), nullptr};
  // gzip -c leaves its input alone and writes to standard output, here directed into fd. The
  // uncompressed file therefore survives until the compressed one is in place.
  int ok = YquSystem::run(argv, 1, -1, fd) == 0;
  struct stat old;
  // mkstemp creates files that only their owner can open, so the permission bits of the source are
  // copied over, or 0644 is used when it can't be examined.
  fchmod(fd, stat(name.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  // close stands before "&& ok" so that the descriptor is closed even when gzip failed. Its result
  // counts as well, because a late write error may show up only here.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), target.c_str()) == 0) {
    unlink(name.c_str());
    return 1;
  }
  unlink(temporary.c_str());
  return 0;
}

// A private local copy for a remote scene: a mkstemp name in the scratch
// folder that keeps the URL's extension.
std::string remoteCopyName(const char* url) {
  // The suffix starts as ".wrl" and gains the compression ending when the URL counts as
  // compressed: ".../room.wrl.gz" yields ".wrl.gz". mkstemps needs the length of that tail, 7
  // here, to find the X characters in front of it. The file is left in place, empty, and the
  // caller must delete it; "" means none could be made.
  std::string suffix = ".wrl";
  if (YquSystem::isCompressed(url)) {
    std::string ext = extensionOf(url);
    suffix += "." + (ext.empty() ? std::string("gz") : ext);
  }
  std::string name = std::string(YquScratch::folder()) + "/.remoteVRML.XXXXXX" + suffix;
  int fd = mkstemps(&name[0], (int)suffix.size());
  if (fd < 0) return "";
  close(fd);
  return name;
}

}  // namespace

// ---- loading -------------------------------------------------------------

int YqmProjectMgr::loadFile(const char* fileName, int toNode, SoNode** result, int vrmlOnly) {
  // Cleared before the first possible return, so a caller that passes result finds null after
  // every failure.
  if (result) *result = nullptr;
  if (!fileName || !*fileName || !project) return 0;
  std::string path;
  std::string remoteCopy;
  bool local = !YqnVRMLUtil::isRemoteURL(fileName);
  char absolute[1024] = "";
  if (!local) {
    info("Trying to fetch remote URL: ", fileName, " ...");
    remoteCopy = remoteCopyName(fileName);
    char error[1024] = "";
    // A scene fetched for an inline (read into a node, VRML only) is bounded
    // in time and size: the scene that names it is waiting.
    bool forInline = toNode && vrmlOnly;
    int fetched = remoteCopy.empty() ? 0
                  : forInline ? YqFetchWWW(fileName, remoteCopy.c_str(), error, 60, 64L << 20)
                              : YqFetchWWW(fileName, remoteCopy.c_str(), error);
    if (!fetched) {
      YqmError::userError("Could not fetch remote URL: ", fileName, "\n\n", error);
      if (!remoteCopy.empty()) unlink(remoteCopy.c_str());
      info("failed!\n");
      return 0;
    }
    // From here on path is the file on disk, whether fetched or local, and the remaining steps
    // work alike for both. The flag local still decides about search folders, inlines and
    // textures, since a fetched copy has no neighbours worth searching.
    path = remoteCopy;
  } else {
    info("Reading file: ", fileName, " ...");
    // A relative name is taken in the project's scene folder; the process
    // keeps its own working folder.
    YquSystem::getAbsolutePath(fileName, absolute, project->sceneDir.c_str());
    path = *absolute ? absolute : fileName;
  }
  // Failures after the fetch go through this helper, which reports the error, deletes the
  // downloaded copy and returns 0. It captures remoteCopy by reference; for a local file that
  // string is empty and nothing is deleted.
  auto fail = [&](const char* t1, const char* t2, const char* t3 = nullptr) {
    YqmError::userError(t1, t2, t3);
    if (!remoteCopy.empty()) unlink(remoteCopy.c_str());
    return 0;
  };
  if (!YquSystem::fileIsReadable(path.c_str())) return fail("Could not read ", path.c_str());
  // uncompressed stays empty when the file needed no unpacking, and then path itself is read. The
  // same test guards the unlink at the end, so the user's own file is not the one deleted.
  char uncompressed[1024] = "";
  if (!YquSystem::uncompress(path.c_str(), project->tmpDir.c_str(), uncompressed))
    return fail("Cannot uncompress file: ", path.c_str());
  std::string readPath = *uncompressed ? uncompressed : path;
  std::string translated;
  // A file that is already Inventor skips the translators and sets importFormat to kOwnFormat. For
  // others, readFileNonIv leaves the name of the translator that succeeded there.
  if (YqnUtil::isValidIvFile(readPath.c_str())) {
    importFormat = kOwnFormat;
  } else {
    char scratch[1024] = "";
    if (!readFileNonIv(readPath.c_str(), scratch, vrmlOnly)) {
      info("\n");
      return fail("Could not read ", path.c_str(), "\nUnknown format (Not a 3-D object file?)");
    }
    translated = scratch;
    readPath = translated;
  }
  SoNode* scene = nullptr;
  {
    std::string folder = local ? YquSystem::dirname(path.c_str()) : "";
    // The file's folder leads the Inventor search path just for this read, so relative references
    // are looked up beside it first. It is removed right afterwards, before the null check, so a
    // failed read doesn't leave it behind for later ones.
    if (local) SoInput::addDirectoryFirst(folder.c_str());
    scene = YqnUtil::readFile(readPath.c_str());
    if (local) SoInput::removeDirectory(folder.c_str());
  }
  if (!scene) return fail("Could not read ", path.c_str());
  // A freshly read node has a reference count of zero, and an action applied to it could delete it
  // by referencing and releasing it. This reference holds it through the cleanup steps below.
  scene->ref();
  YqnTarvoKit::checkIndices(scene);
  // Cameras from the file are dropped whether the scene goes into the project or back to the
  // caller.
  YqnUtil::removeNodes(scene, SoCamera::getClassTypeId());
  info("...done\n");
  // Inlines in a file of the local disk are read now; remote ones wait for
  // a request, so that a scene never blocks on a server it names.
  YqnVRMLUtil::readInlines(scene, local ? YquSystem::dirname(path.c_str()) : nullptr, 0);
  if (toNode) {
    if (result) *result = scene;
    // Lowers the count back without deleting, so the caller receives the scene at count zero and
    // must reference it to keep it. In the other branch a plain unref is right: the scene survives
    // there only if something in the project holds it.
    scene->unrefNoDelete();
  } else {
    // The textures it names are looked for beside the file the user chose,
    // never beside a scratch copy of it.
    std::string chosenFolder = local ? YquSystem::dirname(path.c_str()) : "";
    wrapNode(scene, readPath.c_str(), local ? chosenFolder.c_str() : nullptr);
    scene->unref();
  }
  if (*uncompressed) unlink(uncompressed);
  if (!translated.empty()) unlink(translated.c_str());
  if (!remoteCopy.empty()) unlink(remoteCopy.c_str());
  return 1;
}

int YqmProjectMgr::readFileNonIv(const char* source, char* resultPath, int vrmlOnly) {
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  std::string output = project->tmpDir + "/Tmp.iv";
  // The size 1024 is that of the caller's buffer, so a caller must pass at least that much. The
  // path is filled in before any translator has run and says nothing about success; the return
  // value does.
  snprintf(resultPath, 1024, "%s", output.c_str());
  std::string root = importRoot();
  std::vector<std::string> entries;
  struct dirent** list = nullptr;
  // The listing and its entries are allocated separately, so each entry is freed after its name is
  // copied, and then the array. Names starting with a dot are passed over, which covers "." and
  // "..". A count of zero or less skips the loop.
  int count = YquSystem::ls(root.c_str(), &list, nullptr);
  for (int i = 0; i < count; i++) {
    if (list[i]->d_name[0] != '.') entries.push_back(list[i]->d_name);
    free(list[i]);
  }
  free(list);
  auto hasTranslator = [&](const std::string& entry) {
    return isFile(root + "/" + entry + "/" + entry + ".trn");
  };
  // The translator is run on the file, then its output must exist and be a
  // scene: a stale scratch scene never passes for a translation.
  auto attempt = [&](const std::string& entry) {
    // importFormat is set before the run, so after a success it names the translator that worked.
    // When all attempts fail, the end of the method sets it back to kOwnFormat.
    importFormat = entry;
    unlink(output.c_str());
    std::string program = root + "/" + entry + "/" + entry + ".trn";
    return runTranslator(program, output, source) && YqnUtil::isValidIvFile(output.c_str());
  };
  // Holds at most one candidate. For "chair.obj" it is the first folder whose name ends in ".obj";
  // without a match the format last held in importFormat is tried, unless that is the program's
  // own. With vrmlOnly the VRML translator is the sole choice.
  std::vector<std::string> first;
  if (vrmlOnly) {
    first.push_back(kVrmlFormat);
  } else {
    std::string ext = extensionOf(source);
    for (const std::string& entry : entries)
      if (!ext.empty() && entry != kOwnFormat && entry != kPlainFormat &&
          extensionOf(entry) == ext) {
        first.push_back(entry);
        break;
      }
    if (first.empty() && !importFormat.empty() && importFormat != kOwnFormat) first.push_back(importFormat);
  }
  int ok = 0;
  bool refused = false;  // the translator for the file's type ran and could not read it
  for (const std::string& entry : first)
    if (hasTranslator(entry)) {
      if (attempt(entry))
        ok = 1;
      else
        refused = true;
    }
  // With vrmlOnly a failure is final and no question is put to the user. Otherwise the first
  // candidate is left out of the list, as it has either been tried already or isn't installed.
  if (!ok && !vrmlOnly) {
    std::vector<std::string> others;
    for (const std::string& entry : entries)
      if (hasTranslator(entry) && (first.empty() || entry != first[0])) others.push_back(entry);
    // Other translators see the file only when the user agrees.
    if (!others.empty() &&
        YqmError::userYesNo(refused ? "The translator for the type of this file could not read it. Try the "
                                      "other installed translators?"
                                    : "No translator is installed for the type of this file. Try the other "
                                      "installed translators?"))
      for (const std::string& entry : others)
        if (attempt(entry)) {
          ok = 1;
          break;
        }
  }
  // A failed translator may have left partial output, which is deleted so that it can't be taken
  // for a scene later.
  if (!ok) {
    unlink(output.c_str());
    info("Read Failed\n");
    importFormat = kOwnFormat;
  }
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
  return ok;
}

// ---- saving ---------------------------------------------------------------

const char* YqmProjectMgr::setSaveFileName(const char* name, const char* format, const char* kind) {
  // The result lives in one static buffer that the next call overwrites, and a longer name is cut
  // at 1023 characters. Callers should copy it at once, as saveFile does.
  static char buffer[1024];
  std::string result = name ? name : "";
  std::string form = format && *format ? format : kOwnFormat;
  std::string formatExt = "." + extensionOf(form);
  bool gz = endsWith(result, ".gz");
  // Known endings are peeled off from the right and then put back, so a complete name comes out
  // unchanged. With kind ".scene" and the own format, "a.scene.iv.gz" shrinks to "a" and grows
  // back to "a.scene.iv.gz", while plain "a" becomes "a.scene.iv". For VRML the kind is dropped:
  // "a.scene.wrl" becomes "a.wrl".
  if (gz) result.resize(result.size() - 3);
  if (endsWith(result, formatExt)) result.resize(result.size() - formatExt.size());
  if (kind && *kind && endsWith(result, kind)) result.resize(result.size() - strlen(kind));
  if (form == kOwnFormat && kind) result += kind;
  result += formatExt;
  if (gz) result += ".gz";
  snprintf(buffer, sizeof buffer, "%s", result.c_str());
  return buffer;
}

int YqmProjectMgr::saveFile(const char* fileName, SoNode* node, saveOption option) {
  if (!fileName || !*fileName || fileName[strlen(fileName) - 1] == '/') {
    YqmError::userError("Please enter a valid file name");
    return 0;
  }
  if (!project || !sceneRoot) return 0;
  if (option == DEFAULT_OPTION) option = defaultSaveOption;
  // A single node is written in the program's own format whatever format is set; the empty string
  // stands for that in the rest of the method.
  std::string format = option == NODE ? "" : saveFileFormat;
  int sceneOnly = 0;
  if (!format.empty()) {
    // A translator can limit what it accepts through the first line of its .option file. "scene"
    // forces the whole scene for every choice, while "objects" merely turns a scene save into one
    // of all objects and leaves a selection alone.
    std::string line = firstLine(exportRoot() + "/" + format + "/" + format + ".option");
    if (line.compare(0, 5, "scene") == 0) {
      option = SCENE;
      sceneOnly = 1;
    } else if (line.compare(0, 7, "objects") == 0 && option == SCENE) {
      option = ALL_OBJECTS;
    }
  }
  int selected = getNumSelected();
  if (option == SELECTED_OBJECTS && selected == 0) {
    YqmError::userError("Please select at least one object, if you want to save \"Selected Objects\"");
    return 0;
  }
  // The question is skipped when the format forces a whole scene, because then the user has no
  // narrower choice to go back to.
  if ((option == SCENE || option == ALL_OBJECTS) && !sceneOnly && selected > 0 &&
      !YqmError::userYesNo("You have object(s) selected. Are you sure you want to save everything, "
                           "not just the selected object(s)?"))
    return 0;
  std::string name = fileName;
  // The selected objects are gathered here, before setupForWriting, because that call empties the
  // selection.
  SoNodeList collected;
  if (option == SELECTED_OBJECTS) {
    int askedLevels = 0, allLevels = 0;
    for (int i = 0; i < selected; i++) {
      YqnTarvoKit* object = getSelectedObj(i);
      if (!object) continue;
      if (object->isLOD.getValue()) {
        // The answer to the first level-of-detail object holds for all later ones, so the user is
        // asked once per save.
        if (!askedLevels) {
          const char* labels[] = {"All", "Only Selected"};
          allLevels = YqmError::userConfirm(2, labels,
                                            "Level-of-Detail selected. Do you want to save all "
                                            "Levels of Detail of the selected object?") == 0;
          askedLevels = 1;
        }
        YqnTarvoKit* whole = allLevels ? YqnTarvoKit::getTarvoKitFromTail(getSelectedPath(i), 1)
                                       : nullptr;
        if (whole) {
          // If the file was named after the selected level, it takes the name of the whole object
          // instead: "/d/Low" becomes "/d/Chair" when Low belongs to Chair. A name without a slash
          // works too, since rfind then gives npos and npos + 1 wraps to 0.
          std::string last = name.substr(name.rfind('/') + 1);
          if (last == YqnUtil::getName(object))
            name = name.substr(0, name.rfind('/') + 1) + YqnUtil::getName(whole);
          object = whole;
        }
      }
      // Two selected levels of one object can lead to the same whole, which must enter the list
      // once or it would be written twice.
      if (collected.find(object) < 0) collected.append(object);
    }
  }
  const char* kinds[] = {".scene", ".object", ".object", ".spline"};
  name = setSaveFileName(name.c_str(), format.c_str(), kinds[option]);
  std::string last = name.substr(name.rfind('/') + 1);
  // The comparison uses the last part of the path alone, so the scene file's name is refused in
  // other folders as well.
  if (last == project->sceneFileName) {
    YqmError::userError("This has the same name as the project scene file. Please enter another name");
    return 0;
  }
  // The old file stays until the new one is complete: writing goes through
  // a temporary file renamed over it.
  // A relative name is taken in the project's scene folder.
  char absolute[1024];
  YquSystem::getAbsolutePath(name.c_str(), absolute, project->sceneDir.c_str());
  name = absolute;
  if (isFile(name) && !YqmError::userYesNo("File by that name already exists. Overwrite?")) return 0;
  // The file is always written uncompressed first. Whether a .gz file results depends on
  // saveCompress, as compressInto adds the ending again; the ending typed by the user doesn't
  // switch compression on.
  if (endsWith(name, ".gz")) name.resize(name.size() - 3);
  int ownFormat = format.empty() || format == kOwnFormat;
  int vrml = format == kVrmlFormat;
  // A scene save skips this pair of calls because saveSceneFile makes its own. Nesting them would
  // overwrite savedSelection with the already emptied selection, and the user's selection would be
  // lost.
  if (option != SCENE) setupForWriting(name.c_str(), BEFORE_WRITING, ownFormat, vrml, 0, 0);
  int written = 0;
  const char* formatArg = format.empty() ? nullptr : format.c_str();
  if (option == SCENE) {
    written = saveSceneFile(name.c_str(), 0, ownFormat, saveBinary, formatArg);
  } else {
    if (option == ALL_OBJECTS)
      for (int i = 0; i < objectsSwitch->getNumChildren(); i++)
        if (collected.find(objectsSwitch->getChild(i)) < 0) collected.append(objectsSwitch->getChild(i));
    if (option == NODE) {
      if (node) written = writeFile(name.c_str(), node, saveBinary, nullptr);
    } else if (collected.getLength() == 1) {
      written = writeFile(name.c_str(), collected[0], saveBinary, formatArg);
    } else if (collected.getLength() > 1) {
      // Several objects need one root to be written, so they are put under a temporary group. Its
      // reference keeps it alive during the write, and the unref deletes it afterwards; the
      // objects stay, since the scene still holds them.
      YqnTarvoKit* container = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
      container->setName("Tarvo_Objects");
      container->ref();
      for (int i = 0; i < collected.getLength(); i++) container->addChildObj((YqnTarvoKit*)collected[i]);
      written = writeFile(name.c_str(), container, saveBinary, formatArg);
      container->unref();
    }
    setupForWriting(name.c_str(), AFTER_WRITING, ownFormat, vrml, 0, 0);
  }
  if (written) {
    // The textures the written objects name are linked or copied beside
    // the file (by the storage type) when it lies outside the scene folder.
    std::string folder = YquSystem::dirname(name.c_str());
    if (option == SCENE)
      YQU_HOOK(YqmToolHooks, writeTextures)(sceneRoot, project->sceneDir.c_str(), folder.c_str());
    else if (option == NODE)
      YQU_HOOK(YqmToolHooks, writeTextures)(node, project->sceneDir.c_str(), folder.c_str());
    else
      for (int i = 0; i < collected.getLength(); i++)
        YQU_HOOK(YqmToolHooks, writeTextures)(collected[i], project->sceneDir.c_str(), folder.c_str());
    project->setHasName(1);
    info("Saved to file: ", name.c_str(), "\n");
    if (saveCompress) {
      info("Compressing: ", name.c_str(), "...");
      if (!compressInto(name)) YqmError::userError("Could not compress ", name.c_str());
      info("...done\n");
    }
  }
  return written;
}

int YqmProjectMgr::saveSceneFile(const char* fileName, int autoSave, int ownFormat, int binary,
                                 const char* format) {
  if (!project || !sceneRoot) return 0;
  int headLight = !format || strcmp(format, kVrmlFormat) != 0;
  setupForWriting(fileName, BEFORE_WRITING, ownFormat, headLight, autoSave, 0);
  // A null name means the project's own file, or its auto-save copy. A relative name is placed in
  // the scene folder, so the result doesn't depend on the working folder of the process.
  std::string target = fileName ? fileName : project->getSceneFileName(autoSave);
  if (target[0] != '/') target = project->sceneDir + "/" + target;
  int written = writeFile(target.c_str(), sceneRoot, binary, format);
  // Runs before the result is looked at, so a failed write also brings back the selection and the
  // light icons.
  setupForWriting(fileName, AFTER_WRITING, ownFormat, headLight, autoSave, 0);
  if (!written) return 0;
  project->setHasName(1);
  // Change tracking starts afresh only after a save to the project's own file or its auto-save
  // copy. An export under another name leaves the project's changes counted as unsaved.
  if (!fileName) setSaveChangeSensor(1, autoSave);
  return 1;
}

int YqmProjectMgr::setupForWriting(const char*, writeSetup phase, int ownFormat, int headLight,
                                   int autoSave, int quiet) {
  if (phase == BEFORE_WRITING) {
    // The two phases must be called as a pair. This flag stays set between them, and the selection
    // waits in savedSelection; a missing second phase would leave the scene without its selection
    // and light icons.
    saving = 1;
    if (!previewing) {
      if (autoSave)
        infoWhileSaving("Auto-saving...");
      else if (!quiet)
        infoWhileSaving("Saving.....");
    }
    // The selection is copied before deselectAll empties it. The list holds references to its
    // nodes, and AFTER_WRITING selects them again in the same order.
    savedSelection.truncate(0);
    for (int i = 0; i < getNumSelected(); i++)
      if (getSelectedObj(i)) savedSelection.append(getSelectedObj(i));
    deselectAll();
    // Files hold plain lights: the icons leave the scene while it is written.
    (void)ownFormat;
    if (YQM_MAIN.toolMgr) YQU_HOOK(YqmToolHooks, addRemoveLightIcons)(0);
    saveCameraHeadlight(writingRender);
    YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
    if (viewer && photorealKit) photorealKit->backgroundColor = viewer->getBackgroundColor();
    if (viewerSwitch) {
      // Outside a write this switch is set to SO_SWITCH_NONE. It is turned on so that the file
      // records its children as active, and a nested switch in last place follows headLight
      // separately. AFTER_WRITING turns both off again.
      viewerSwitch->whichChild = SO_SWITCH_ALL;
      int n = viewerSwitch->getNumChildren();
      if (n > 0 && viewerSwitch->getChild(n - 1)->isOfType(SoSwitch::getClassTypeId()))
        ((SoSwitch*)viewerSwitch->getChild(n - 1))->whichChild =
            headLight ? SO_SWITCH_ALL : SO_SWITCH_NONE;
    }
  } else {
    // The project keeps its 3D camera.
    if (writingRender) saveCameraHeadlight();
    if (viewerSwitch) {
      int n = viewerSwitch->getNumChildren();
      if (n > 0 && viewerSwitch->getChild(n - 1)->isOfType(SoSwitch::getClassTypeId()))
        ((SoSwitch*)viewerSwitch->getChild(n - 1))->whichChild = SO_SWITCH_NONE;
      viewerSwitch->whichChild = SO_SWITCH_NONE;
    }
    // The way back mirrors the preparation: the icons return first and the selection last.
    if (YQM_MAIN.toolMgr) YQU_HOOK(YqmToolHooks, addRemoveLightIcons)(1);
    selectObjs(savedSelection);
    savedSelection.truncate(0);
    if (!previewing && !quiet) info("done\n");
    saving = 0;
  }
  return 1;
}

int YqmProjectMgr::writeFile(const char* fileName, SoNode* node, int binary, const char* format) {
  if (!fileName || !node) return 0;
  if (!format || strcmp(format, kOwnFormat) == 0) {
    // The own format takes the shortest route: the node is written as it is with a fixed precision
    // of 6, and saveOptimize and saveDecimal play no part.
    int ok = YqnUtil::writeFile(fileName, node, binary, 6);
    if (!ok) YqmError::userError("Could not write file ", fileName);
    return ok;
  }
  int vrml = strcmp(format, kVrmlFormat) == 0;
  if ((vrml || strcmp(format, kPlainFormat) == 0) && (saveVerifyLocal || saveVerifyRemote)) {
    // The link report is for information only; the write goes on whatever it says.
    const char* report = YqnVRMLUtil::verifyLinks(node, fileName, saveVerifyLocal, saveVerifyRemote);
    if (report) YqmError::userInfoText(nullptr, report);
  }
  if (strcmp(format, kPlainFormat) == 0) {
    // The conversion yields a new root with no references, so it is referenced for the write and
    // released after it. writeNode reports its own errors, so nothing is added here.
    SoNode* plain = YqnTarvoKit::makeNonTarvoKit(node, 0, 0, nullptr);
    plain->ref();
    int ok = writeNode(project, fileName, plain, binary, saveOptimize, saveDecimal);
    plain->unref();
    return ok;
  }
  // A target the translator could never write is said as it is.
  std::string targetFolder = YquSystem::dirname(fileName);
  if (targetFolder.empty()) targetFolder = "/";
  struct stat place;
  // errno is kept at once, before another call can change it. Zero means the path exists, and the
  // next test then tells a folder from something else.
  int missing = stat(targetFolder.c_str(), &place) == 0 ? 0 : errno;
  if (missing || !S_ISDIR(place.st_mode)) {
    std::string what = targetFolder + (!missing ? " is not a folder"
                                       : missing == ENOENT || missing == ENOTDIR ? " does not exist"
                                                                                 : std::string(": ") + strerror(missing));
    YqmError::userError("Could not write ", fileName, ": the folder ", what.c_str());
    return 0;
  }
  std::string folder = exportRoot() + "/" + format;
  std::string scratch = project->tmpDir + "/Tmp.iv";
  int ok;
  // A file of this name in the translator's folder marks a translator that expects plain Inventor.
  // Without it, the program's own nodes are passed on unconverted. VRML additionally has its node
  // types narrowed to what VRML 1.0 knows.
  if (isFile(folder + "/" + kPlainFormat)) {
    SoNode* plain = YqnTarvoKit::makeNonTarvoKit(node, vrml, 0, nullptr);
    plain->ref();
    if (vrml) {
      std::vector<std::string> dropped = YqnVRML1Nodes::convert(plain);
      if (!dropped.empty()) {
        std::string names;
        for (const std::string& name : dropped) names += (names.empty() ? "" : ", ") + name;
        infoWhileSaving(("VRML 1.0 has no " + names + ": left out of " + fileName + "\n").c_str());
      }
    }
    ok = writeNode(project, scratch.c_str(), plain, 1, saveOptimize, saveDecimal);
    plain->unref();
  } else {
    ok = writeNode(project, scratch.c_str(), node, 1, saveOptimize, saveDecimal);
  }
  if (!ok) return 0;
  // The translator writes a temporary file beside the target, which then
  // replaces it: a failing translator leaves the old file as it was.
  std::string temporary = std::string(fileName) + ".XXXXXX";
  // This creates the file just to reserve a unique name. The descriptor is closed before the
  // translator runs, as that program opens the path itself.
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    YqmError::userError("Could not write ", fileName, ": ", strerror(errno));
    return 0;
  }
  close(fd);
  ok = runTranslator(folder + "/" + format + ".trn", temporary, scratch) &&
       isFile(temporary);
  if (ok) {
    struct stat old;
    // The private permissions given by mkstemp are replaced before the rename, so the target never
    // appears with them. An existing file passes on its own bits; a new one gets 0644.
    chmod(temporary.c_str(), stat(fileName, &old) == 0 ? (old.st_mode & 07777) : 0644);
    ok = rename(temporary.c_str(), fileName) == 0;
  }
  if (!ok) {
    unlink(temporary.c_str());
    YqmError::userError("Could not write to specified format. File translator may not be installed");
    return 0;
  }
  unlink(scratch.c_str());
  return 1;
}

void YqmProjectMgr::formatInfo(int import, const char* format) {
  std::string name = format && *format ? format : saveFileFormat;
  std::string base = (import ? importRoot() : exportRoot()) + "/" + name + "/" + name;
  bool any = false;
  // Returns "" for a file that can't be opened. A file that opens sets any, even when it is empty,
  // so the window appears if at least one of the two texts exists.
  auto readText = [&](const std::string& path) {
    std::string text;
    FILE* file = fopen(path.c_str(), "r");
    if (!file) return text;
    char* buffer = nullptr;
    int count = YquString::getTextFromFile(file, &buffer);
    fclose(file);
    if (buffer) text.assign(buffer, count > 0 ? count : 0);
    free(buffer);
    any = true;
    return text;
  };
  std::string infoCopy = readText(base + ".info");
  std::string messageCopy = readText(base + ".msg");
  if (!any) return;
  std::string text = "\n" + infoCopy + "\n" + messageCopy;
  YqmError::userInfoText(nullptr, text.c_str());
}

// ---- auto-save --------------------------------------------------------------

void YqmProjectMgr::setAutoSave(autoSaveOption kind) {
  autoSaveType = kind;
  if (kind == AUTO_TIMER)
    setAutoSaveInterval(autoSaveInterval);
  else
    setAutoSaveInterval(0);
}

void YqmProjectMgr::setAutoSaveInterval(float minutes) {
  // Values closer to zero than 1e-06 mean "off" and are not stored. Minutes become seconds for the
  // sensor: 2.5 gives 150. Unscheduling comes first, so the timer is stopped before its interval
  // is replaced.
  if (fabsf(minutes) >= 1e-06f) autoSaveInterval = minutes;
  autoSaveTimer->unschedule();
  if (fabsf(minutes) >= 1e-06f) {
    autoSaveTimer->setInterval(SbTime(minutes * 60.0));
    autoSaveTimer->schedule();
  }
}

void YqmProjectMgr::autoSave(int force) {
  // A null name with autoSave set leads to the auto-save copy, in the own format and binary. The
  // header's saveFileFormat and saveBinary settings have no influence on it.
  if (force || autoSaveType == AUTO_AFTER_OPERATION) saveSceneFile(nullptr, 1, 1, 1, nullptr);
}

void YqmProjectMgr::saveAutoTimerSensorCB(void* data, SoSensor*) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  // The type is checked again when the timer fires, so a tick that arrives after the user switched
  // to another kind writes nothing.
  if (self->autoSaveType == AUTO_TIMER) self->saveSceneFile(nullptr, 1, 1, 1, nullptr);
}

void YqmProjectMgr::saveAutoOneShotSensorCB(void* data, SoSensor*) {
  ((YqmProjectMgr*)data)->saveSceneFile(nullptr, 1, 1, 1, nullptr);
}

// ---- settings -----------------------------------------------------------------

void YqmProjectMgr::resourceCreate() {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  // Each key is registered with its current value as the default, so the fields must be
  // initialised before this is called. Numbers are passed by address and strings as characters.
  // The first key belongs to no field, and both callbacks ignore it.
  int zero = 0;
  store->create("Project.bogus", resourceCB, YqmResourceMgr::BOOLEAN, &zero, this, resourceUpdateCB);
  store->create("Project.loadResize", resourceCB, YqmResourceMgr::BOOLEAN, &loadResize, this, resourceUpdateCB);
  store->create("Project.loadConvert", resourceCB, YqmResourceMgr::BOOLEAN, &loadConvert, this, resourceUpdateCB);
  store->create("Project.autoSaveType", resourceCB, YqmResourceMgr::INT, &autoSaveType, this, resourceUpdateCB);
  store->create("Project.autoSaveInterval", resourceCB, YqmResourceMgr::FLOAT, &autoSaveInterval, this, resourceUpdateCB);
  store->create("Project.saveBinary", resourceCB, YqmResourceMgr::BOOLEAN, &saveBinary, this, resourceUpdateCB);
  store->create("Project.saveCompress", resourceCB, YqmResourceMgr::BOOLEAN, &saveCompress, this, resourceUpdateCB);
  store->create("Project.saveOptimize", resourceCB, YqmResourceMgr::BOOLEAN, &saveOptimize, this, resourceUpdateCB);
  store->create("Project.saveVerifyLocal", resourceCB, YqmResourceMgr::BOOLEAN, &saveVerifyLocal, this, resourceUpdateCB);
  store->create("Project.saveVerifyRemote", resourceCB, YqmResourceMgr::BOOLEAN, &saveVerifyRemote, this, resourceUpdateCB);
  store->create("Project.saveDecimal", resourceCB, YqmResourceMgr::INT, &saveDecimal, this, resourceUpdateCB);
  store->create("Project.saveFileFormat", resourceCB, YqmResourceMgr::STRING, saveFileFormat.c_str(), this, resourceUpdateCB);
  store->create("Project.savePreviewCmd", resourceCB, YqmResourceMgr::STRING, savePreviewCmd.c_str(), this, resourceUpdateCB);
}

void YqmProjectMgr::resourceCB(const char* key, void* data, void* value) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  const char* text = (const char*)value;
  if (!self || !key || !text) return;
  // Values arrive as text whatever the registered type. The table maps the integer and boolean
  // keys to their fields, and atoi turns text that isn't a number into 0. An unknown key matches
  // nothing and changes nothing.
  struct IntKey {
    const char* key;
    int* field;
  } ints[] = {{"Project.loadResize", &self->loadResize},
              {"Project.loadConvert", &self->loadConvert},
              {"Project.autoSaveType", &self->autoSaveType},
              {"Project.saveBinary", &self->saveBinary},
              {"Project.saveCompress", &self->saveCompress},
              {"Project.saveOptimize", &self->saveOptimize},
              {"Project.saveVerifyLocal", &self->saveVerifyLocal},
              {"Project.saveVerifyRemote", &self->saveVerifyRemote},
              {"Project.saveDecimal", &self->saveDecimal}};
  for (const IntKey& entry : ints)
    if (strcmp(key, entry.key) == 0) *entry.field = atoi(text);
  if (strcmp(key, "Project.autoSaveInterval") == 0) self->autoSaveInterval = (float)atof(text);
  if (strcmp(key, "Project.saveFileFormat") == 0) self->saveFileFormat = text;
  if (strcmp(key, "Project.savePreviewCmd") == 0) self->savePreviewCmd = text;
}

void YqmProjectMgr::resourceUpdateCB(const char* key, void* data, char** value) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  if (!self || !key || !value || !*value) return;
  // The opposite direction of resourceCB: the field is printed into the buffer the caller
  // provides, cut to VALUE_SIZE. Unknown keys leave the buffer untouched. A new setting needs an
  // entry in resourceCreate and in both callbacks, or it won't be kept in step.
  char* out = *value;
  const int size = YqmResourceMgr::VALUE_SIZE;
  if (strcmp(key, "Project.loadResize") == 0) snprintf(out, size, "%d", self->loadResize);
  else if (strcmp(key, "Project.loadConvert") == 0) snprintf(out, size, "%d", self->loadConvert);
  else if (strcmp(key, "Project.autoSaveType") == 0) snprintf(out, size, "%d", self->autoSaveType);
  else if (strcmp(key, "Project.autoSaveInterval") == 0) snprintf(out, size, "%f", self->autoSaveInterval);
  else if (strcmp(key, "Project.saveBinary") == 0) snprintf(out, size, "%d", self->saveBinary);
  else if (strcmp(key, "Project.saveCompress") == 0) snprintf(out, size, "%d", self->saveCompress);
  else if (strcmp(key, "Project.saveOptimize") == 0) snprintf(out, size, "%d", self->saveOptimize);
  else if (strcmp(key, "Project.saveVerifyLocal") == 0) snprintf(out, size, "%d", self->saveVerifyLocal);
  else if (strcmp(key, "Project.saveVerifyRemote") == 0) snprintf(out, size, "%d", self->saveVerifyRemote);
  else if (strcmp(key, "Project.saveDecimal") == 0) snprintf(out, size, "%d", self->saveDecimal);
  else if (strcmp(key, "Project.saveFileFormat") == 0) snprintf(out, size, "%s", self->saveFileFormat.c_str());
  else if (strcmp(key, "Project.savePreviewCmd") == 0) snprintf(out, size, "%s", self->savePreviewCmd.c_str());
}
