/*
 * Keeps the paths, flags and files of one project and carries it through opening, saving, renaming
 * and closing. open() turns a given name into an absolute path, checks or creates what lies there,
 * and hands the path to setPathName(), which derives the folder fields that the other methods use.
 * Opening also changes the process's current folder, so relative names depend on the project in
 * use. The scene itself is written by the project manager, which save() calls. The static settings
 * are shared between projects and tied to the resource store through two callbacks.
 */
#include "YqmProject.h"

#include <Inventor/nodes/SoSeparator.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "YqmError.h"
#include "YquScratch.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqmWindowHooks.h"
#include "YqnUtil.h"
#include "YquExit.h"
#include "YquScratch.h"
#include "YquSystem.h"

std::string YqmProject::_projectDirName = ".";
int YqmProject::_projectCurrDir = 1;
std::string YqmProject::_publishDirName = "<Same as Project>";
int YqmProject::_publishDirValid = 0;

namespace {

const char kMarker[] = "Version 2.0";
const char kTemplate[] = "/resources/TEMPLATE.tarvo";

bool endsWith(const std::string& text, const char* tail) {
  size_t n = strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentOf(const std::string& path) { return YquSystem::dirname(path.c_str()); }

// Writes the text to a new file beside the target, then renames it over the
// target, so that a failed write never leaves the old file half replaced.
int writeWhole(const std::string& path, const char* text) {
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return 0;
  size_t length = text ? strlen(text) : 0;
  bool ok = length == 0 || write(fd, text, length) == (ssize_t)length;
  // mkstemp makes the file private; a project file gets the usual mode.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  // close() stands first so that it runs even after a failed write, and its own error, which may
  // report a delayed write failure, also stops the rename.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(name.data(), path.c_str()) != 0) {
    unlink(name.data());
    return 0;
  }
  return 1;
}

void info(const char* t1, const char* t2, const char* t3) {
  if (YQM_MAIN.info) YQM_MAIN.info->info(t1, t2, t3);
}

}  // namespace

// ---- life ------------------------------------------------------------------

YqmProject::YqmProject()
    : isSceneFile(0), hasName(0), changed(1), autoSaveChanged(1), preReadScene(nullptr),
      sceneUnreadable(0) {
  // The folder check runs once per process, at the first construction, because its result is
  // static.
  static bool checked = false;
  if (!checked) {
    checked = true;
    checkProjectDir();
  }
}

YqmProject::~YqmProject() {
  if (preReadScene) preReadScene->unref();
}

void YqmProject::checkProjectDir() {
  const char* home = getenv("HOME");
  // Candidates are tried in order of preference. The first pointer refers into _projectDirName
  // itself, so the loop must return right after assigning to it.
  const char* candidates[] = {_projectDirName.c_str(), ".", home, YquScratch::folder()};
  for (const char* folder : candidates) {
    if (!folder) continue;
    char absolute[PATH_SIZE];
    YquSystem::getAbsolutePath(folder, absolute, nullptr);
    if (YquSystem::isADirectoryRW(absolute)) {
      _projectDirName = absolute;
      return;
    }
  }
  YquExit::fatalError("Cant find any writeable folder for project. Giving up");
}

// ---- names and layout ------------------------------------------------------

int YqmProject::getFullPathName(const char* given, char (&result)[PATH_SIZE], int sceneFileForm) {
  const char* extension = sceneFileForm ? ".scene.iv" : ".tarvo";
  // An empty name, or a writable folder that is not itself a project, asks for a new untitled
  // project inside that folder. Anything else is taken as the project's own path.
  std::string text = given ? given : "";
  bool plainFolder = !text.empty() && YquSystem::isADirectoryRW(text.c_str()) &&
                     !endsWith(text, ".tarvo") && !endsWith(text, ".tarvo/");
  if (text.empty() || plainFolder) {
    std::string folder = text.empty() ? _projectDirName : text;
    char previous[PATH_SIZE];
    // Working inside the folder lets the free-name search use bare names, and getwd() then gives
    // the folder's absolute path. If UNTITLED.scene.iv is taken, UNTITLED.1.scene.iv is tried
    // next, then UNTITLED.2.scene.iv.
    if (YquSystem::getwd(previous) && chdir(folder.c_str()) == 0) {
      std::string fresh = std::string("UNTITLED") + extension;
      for (int n = 1; exists(fresh); n++)
        fresh = "UNTITLED." + std::to_string(n) + extension;
      text = std::string(YquSystem::getwd()) + "/" + fresh;
      if (chdir(previous) != 0) return 0;
    }
  }
  YquSystem::getAbsolutePath(text.c_str(), result, nullptr);
  std::string path = result;
  if (!YquSystem::mkdir(parentOf(path).c_str())) return 0;
  if (endsWith(path, ".tarvo") || endsWith(path, ".scene.iv")) return 1;
  // An existing file with another ending is no project and is refused; newProject() then tries to
  // load it as plain content. A free path gets the ending instead, so "/w/car" becomes
  // "/w/car.tarvo" when sceneFileForm is 0.
  if (exists(path)) return 0;
  path += extension;
  if (path.size() >= PATH_SIZE) return 0;
  snprintf(result, PATH_SIZE, "%s", path.c_str());
  return 1;
}

int YqmProject::setPathName(const char* path, int sceneFileForm) {
  // Nothing on disk is touched here. "/w/car.tarvo" puts scenes in "/w/car.tarvo/scene", while
  // "/w/car.scene.iv" uses "/w" for scenes and images and the scratch folder for temporary files.
  isSceneFile = sceneFileForm;
  pathName = path ? path : "";
  _projectDirName = parentOf(pathName);
  if (isSceneFile) {
    sceneDir = imageDir = parentOf(pathName);
    tmpDir = YquScratch::folder();
    sceneFileName = baseName(pathName);
  } else {
    sceneDir = pathName + "/scene";
    imageDir = pathName + "/image";
    tmpDir = pathName + "/tmp";
    sceneFileName = "PROJECT.scene.iv";
  }
  return 1;
}

const char* YqmProject::getName() const {
  size_t slash = pathName.rfind('/');
  return slash == std::string::npos ? pathName.c_str() : pathName.c_str() + slash + 1;
}

const char* YqmProject::getSceneFileName(int autoSave) {
  // The buffer is shared by every call, so the result must be used or copied before the next one.
  // The auto-save form of PROJECT.scene.iv is #PROJECT.scene.iv#.
  static char buffer[PATH_SIZE];
  snprintf(buffer, sizeof buffer, autoSave ? "#%s#" : "%s", sceneFileName.c_str());
  return buffer;
}

const char* YqmProject::getPublishPath() const {
  return _publishDirValid == 1 ? _publishDirName.c_str() : sceneDir.c_str();
}

void YqmProject::setHasName(int flag) {
  // Zero is ignored: a project that has a name cannot lose it this way, which matters because
  // close() deletes unnamed projects.
  if (flag) hasName = flag;
}

std::string YqmProject::notesPath() const {
  return pathName + (isSceneFile ? ".NOTES" : "/NOTES");
}

// ---- validating and opening ------------------------------------------------

int YqmProject::isValidProject1(const char* path, int showErrors) {
  // A folder is judged by its ending and the three entries it must hold, but a scene file has to
  // be read to be judged. The scene read is kept in preReadScene so that readSceneFile() need not
  // read it again.
  bool valid = false;
  std::string p = path ? path : "";
  if (!p.empty() && exists(p)) {
    if (YquSystem::isADirectoryRW(p.c_str())) {
      valid = endsWith(p, ".tarvo") && YquSystem::fileExists(p.c_str(), "scene", 0) &&
              YquSystem::fileExists(p.c_str(), "image", 0) &&
              YquSystem::fileExists(p.c_str(), "tmp", 0);
      if (valid && (YquSystem::fileExists(p.c_str(), "ZEPHANT", 0) ||
                    YquSystem::fileExists(p.c_str(), "ZEPHANT_ACTIVE", 0))) {
        valid = false;
        if (showErrors)
          YqmError::userError(
              "This is an Tarvo 1.0 project. Please open this project using Tarvo 1.0, and use "
              "\"Chiseler - Save\" to save your scene in \"INVENTOR2.iv\" format. Then, in Tarvo "
              "2.0, import the file.");
      }
    } else if (endsWith(p, ".scene.iv")) {
      if (preReadScene) preReadScene->unref();
      preReadScene = YqnUtil::readFile(p.c_str());
      if (preReadScene) {
        preReadScene->ref();
        if (YqmProjectMgr::isSceneNode(preReadScene)) {
          valid = true;
        } else {
          preReadScene->unref();
          preReadScene = nullptr;
        }
      }
    }
  }
  if (!valid && showErrors) YqmError::userError(p.c_str(), ": not a Valid Tarvo Project");
  return valid ? 1 : 0;
}

int YqmProject::open(const char* given, int showErrors) {
  char previous[PATH_SIZE];
  bool havePrevious = YquSystem::getwd(previous) != nullptr;
  // On failure the previous folder is current again (when it still exists).
  auto fail = [&]() {
    if (havePrevious && chdir(previous) == 0) return 0;
    return 0;
  };
  char path[PATH_SIZE];
  // The 1 makes a project opened without a name a single scene file rather than a folder.
  if (!getFullPathName(given, path, 1)) return fail();
  // Recorded before the template is copied, since afterwards the path would exist. A project that
  // starts with 0 here is deleted by close() unless it gets a name first.
  hasName = exists(path) ? 1 : 0;
  int sceneFileForm = endsWith(path, ".scene.iv") ? 1 : 0;
  if (hasName) {
    if (!isValidProject1(path, showErrors)) return fail();
  } else if (!sceneFileForm) {
    const char* root = getenv("VADADEVIZ");
    std::string templateDir = std::string(root ? root : "") + kTemplate;
    if (!root || !YquSystem::cp(templateDir.c_str(), path, 1)) return fail();
  }
  setPathName(path, sceneFileForm);
  setProjectDirName(parentOf(path).c_str());
  setActive(1);
  info("Opened Project: ", pathName.c_str(), "\n");
  if (chdir(sceneDir.c_str()) != 0) return fail();
  return 1;
}

int YqmProject::openSceneFile(SbString& result) {
  std::string autoSave = sceneDir + "/" + getSceneFileName(1);
  std::string chosen;
  // save() and close() both delete this file, so finding it means that neither ran to its normal
  // end after it was written.
  if (exists(autoSave)) {
    const char* labels[] = {"Yes", "No"};
    if (YqmError::userConfirm(2, labels,
                              "Auto-saved scene file is more recent than the saved version. "
                              "Use that?") == 0)
      chosen = autoSave;
    else
      YquSystem::rm(autoSave.c_str(), 0);
  }
  if (chosen.empty()) {
    chosen = sceneDir + "/" + sceneFileName;
    if (!exists(chosen)) return 0;
  }
  result = chosen.c_str();
  return 1;
}

SoNode* YqmProject::readSceneFile(const char* path) {
  if (preReadScene) {
    SoNode* scene = preReadScene;
    preReadScene = nullptr;
    // The reference is given up without freeing the node, so the caller receives it with none held
    // and must take its own. The path is not looked at in this case.
    scene->unrefNoDelete();
    return scene;
  }
  return YqnUtil::readFile(path);
}

// ---- markers, closing, saving -------------------------------------------------

void YqmProject::setActive(int open) {
  // Only folder projects carry a marker: TARVO_ACTIVE while open, TARVO once closed. The opposite
  // marker is removed first so that the two do not stand side by side.
  if (isSceneFile || pathName.empty()) return;
  std::string stale = pathName + (open ? "/TARVO" : "/TARVO_ACTIVE");
  std::string marker = pathName + (open ? "/TARVO_ACTIVE" : "/TARVO");
  unlink(stale.c_str());
  writeWhole(marker, kMarker);
}

int YqmProject::close() {
  YQU_HOOK(YqmWindowHooks, closeWindows)(isSceneFile);
  // After a fatal error the auto-saved scene stays on disk, and openSceneFile() can offer it next
  // time.
  if (!YquExit::_inFatalError) unlink((sceneDir + "/" + getSceneFileName(1)).c_str());
  setActive(0);
  // A project never given a name lasts only for this session, so it is deleted on closing, without
  // messages, unless renderings for it still run.
  if (!hasName && !YquExit::_inFatalError) remove(nullptr, 0);
  if (!YquSystem::isADirectory(YquSystem::getwd()) && chdir(_projectDirName.c_str()) != 0) {
    // Nowhere better to go.
  }
  return 1;
}

int YqmProject::done(int cancelAllowed) {
  // The result tells whether the caller may go on: 1 for no changes, a successful save or "Don't
  // Save", 0 for a failed save or "Cancel".
  if (!changed) return 1;
  const char* labels[] = {"Save", "Don't Save", "Cancel"};
  int answer = YqmError::userConfirm(cancelAllowed ? 3 : 2, labels,
                                     "Save changes to current project?");
  if (answer == 0) return save();
  return answer == 1 ? 1 : 0;
}

int YqmProject::save() {
  if (sceneUnreadable) {
    YqmError::userError("The scene file of this project could not be read; it is not written over.");
    return 0;
  }
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager || !manager->saveSceneFile(nullptr, 0, 1, manager->saveBinary)) return 0;
  YQU_HOOK(YqmWindowHooks, saveNotes)();
  unlink((sceneDir + "/" + getSceneFileName(1)).c_str());
  YQU_HOOK(YqmWindowHooks, updateFileSelectors)();
  return 1;
}

int YqmProject::name(const char* newName) {
  int hadName = hasName;
  if (newName && pathName == newName) {
    save();
    return 1;
  }
  char path[PATH_SIZE];
  if (!getFullPathName(newName, path, isSceneFile)) return 0;
  if (exists(path)) {
    if (!YqmError::userYesNo("Project by that name already exists. Overwrite?")) return 0;
    if (!remove(path, 1)) return 0;
  }
  // The project is copied as it lies on disk and the scene is written into
  // the copy only: the files it came from stay as they were. A scene file
  // never saved has nothing to copy.
  if (exists(pathName) && !YquSystem::cp(pathName.c_str(), path, 1)) return 0;
  hasName = hadName;
  // The copy must exist before this call, because close() deletes a project that never had a name.
  // pathName still names the old project here, so the marker and the auto-saved file that close()
  // handles are the old one's.
  close();
  setPathName(path, isSceneFile);
  if (YqmToolMgr* tools = YQM_MAIN.toolMgr)
    YQU_HOOK(YqmToolHooks, activateRenderOptions)();
  hasName = 1;
  save();
  info("Saved Project: ", pathName.c_str(), "\n");
  return 1;
}

// ---- removing and copying -----------------------------------------------------

int YqmProject::canRemoveProject(const char* path, int ask) {
  if (!path || !endsWith(path, ".tarvo")) return 1;
  YqmToolMgr* tools = YQM_MAIN.toolMgr;
  std::string scratch = std::string(path) + "/tmp";
  if (!tools || !YQU_HOOK(YqmToolHooks, renderRunning)(scratch.c_str()))
    return 1;
  // With ask at 0 a running render refuses the removal without a question, so close() leaves such
  // a project on disk.
  return ask && YqmError::userYesNo("Some rendering processes are still running for this project.",
                                    "Removing the project without saving may disrupt the "
                                    "rendering. Still remove?");
}

int YqmProject::remove(const char* path, int showErrors) {
  std::string target = path ? path : pathName;
  if (target.empty() || !canRemoveProject(target.c_str(), showErrors)) return 0;
  int removed = YquSystem::rm(target.c_str(), 1);
  if (!removed && showErrors) YqmError::userError("Cant remove project: ", target.c_str());
  if (!YquSystem::isADirectory(YquSystem::getwd()) && chdir(_projectDirName.c_str()) != 0) {
    // Nowhere better to go.
  }
  return removed;
}

int YqmProject::removeFile(const char* file, int, int inSceneDir) {
  if (!file) return 0;
  std::string target = inSceneDir ? sceneDir + "/" + file : file;
  return YquSystem::rm(target.c_str(), 1);
}

int YqmProject::copyFile(const char* source, char*& result, int keepApart) {
  static char buffer[PATH_SIZE];
  if (!source) return 0;
  // Without keepApart nothing is copied and the result is just the source path. In both cases it
  // points into the static buffer, so it holds until the next call and must not be freed.
  if (!keepApart) {
    snprintf(buffer, sizeof buffer, "%s", source);
    result = buffer;
    return 1;
  }
  std::string base = baseName(source);
  std::string chosen = base;
  if (YquSystem::fileExists(sceneDir.c_str(), chosen.c_str(), 0)) {
    // The number goes before the last ending: with "wood.rgb" taken the copy becomes "wood.1.rgb",
    // then "wood.2.rgb"; a name without a dot gets it at the end, as in "wood.1".
    size_t dot = base.rfind('.');
    std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : base.substr(dot);
    for (int n = 1;; n++) {
      chosen = stem + "." + std::to_string(n) + extension;
      if (!YquSystem::fileExists(sceneDir.c_str(), chosen.c_str(), 0)) break;
    }
  }
  snprintf(buffer, sizeof buffer, "%s/%s", sceneDir.c_str(), chosen.c_str());
  result = buffer;
  return YquSystem::cp(source, buffer, 0);
}

// ---- notes ------------------------------------------------------------------

char* YqmProject::getNotes() {
  FILE* file = fopen(notesPath().c_str(), "r");
  if (!file) return nullptr;
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  fclose(file);
  // The copy comes from XtMalloc, so the caller releases it with XtFree. Missing notes give null,
  // while an empty notes file gives an empty string.
  char* copy = XtMalloc(text.size() + 1);
  memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

int YqmProject::setNotes(const char* text) { return writeWhole(notesPath(), text ? text : ""); }

// ---- class-wide settings ---------------------------------------------------

void YqmProject::init() {
  // The defaults are set first because resourceCreate() passes them on as the starting values.
  _projectDirName = ".";
  _projectCurrDir = 1;
  _publishDirName = "<Same as Project>";
  _publishDirValid = 0;
  resourceCreate();
}

void YqmProject::setProjectDirName(const char* folder) {
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setString("Project.directory", folder, 0);
  _projectCurrDir = 0;
}

void YqmProject::setPublishDirName(const char* folder) {
  _publishDirName = folder ? folder : "";
  _publishDirValid = _publishDirName.empty() ? 0 : 1;
}

void YqmProject::resourceCreate() {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  store->create("Project.directory", resourceCB, YqmResourceMgr::STRING, _projectDirName.c_str(),
                nullptr, resourceUpdateCB);
  store->create("Project.currDirectory", resourceCB, YqmResourceMgr::BOOLEAN, &_projectCurrDir,
                nullptr, resourceUpdateCB);
  store->create("Project.publishDirectory", resourceCB, YqmResourceMgr::STRING,
                _publishDirName.c_str(), nullptr, resourceUpdateCB);
  store->create("Project.publishDirValid", resourceCB, YqmResourceMgr::BOOLEAN, &_publishDirValid,
                nullptr, resourceUpdateCB);
}

void YqmProject::resourceCB(const char* key, void*, void* value) {
  // Values arrive as text even for the BOOLEAN settings, hence the atoi() calls below.
  const char* text = (const char*)value;
  if (!key || !text) return;
  if (strcmp(key, "Project.directory") == 0)
    _projectDirName = text;
  else if (strcmp(key, "Project.currDirectory") == 0)
    _projectCurrDir = atoi(text);
  else if (strcmp(key, "Project.publishDirectory") == 0)
    _publishDirName = text;
  else if (strcmp(key, "Project.publishDirValid") == 0)
    _publishDirValid = atoi(text);
}

void YqmProject::resourceUpdateCB(const char* key, void*, char** value) {
  // The buffer behind *value must have room for VALUE_SIZE bytes; longer text is cut to fit.
  if (!key || !value || !*value) return;
  if (strcmp(key, "Project.currDirectory") == 0)
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", _projectCurrDir);
  else if (strcmp(key, "Project.publishDirectory") == 0)
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%s", _publishDirName.c_str());
  else if (strcmp(key, "Project.publishDirValid") == 0)
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", _publishDirValid);
}
