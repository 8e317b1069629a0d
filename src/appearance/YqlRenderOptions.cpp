/*
 * Keeps the settings of a still-image render and starts, lists and stops the renders made with
 * them. Settings live in up to three places: members of the tool, the project's photoreal kit and
 * the resource store, from which resourceCB brings values back by key. render() checks the
 * settings, writes the scene into a fresh work folder and starts the chosen program as a child
 * process; the program named "OpenGL" is instead handled by renderOffscreen() or captureScreen().
 * Started children are reaped by a timer, and listProcesses() must refresh the table of renders
 * before its entries are relied on.
 */
#include "YqlRenderOptions.h"
#include "YqlWindowHooks.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/Intrinsic.h>
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "YqlRayShade.h"
#include "YqlRenderChecks.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqnPhotorealInfoKit.h"
#include "YqtBoxManip.h"
#include "YquImageUtil.h"
#include "YquScratch.h"
#include "YquString.h"
#include "YquSystem.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "sgiimage.h"
#include "tv_process.h"


namespace {

// The size is fixed, so every destination must have room for 1024 bytes. Longer text is cut to
// 1023 characters and null becomes an empty string.
void copyText(char* to, const char* from) { snprintf(to, 1024, "%s", from ? from : ""); }

// An environment variable that is set but empty counts as unset, and the current folder is used.
const char* installRoot() {
  const char* root = getenv("VADADEVIZ");
  return root && *root ? root : ".";
}

YqmResourceMgr* store() { return YQM_MAIN.resourceMgr; }

// The main viewer's render area size; 0 x 0 before it is realised.
void viewerSize(int& width, int& height) {
  width = height = 0;
  YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  SoXtViewer* area = viewer ? viewer->getToolkitViewer() : nullptr;
  if (!area) return;
  SbVec2s size = area->getViewportRegion().getWindowSize();
  width = size[0];
  height = size[1];
}

// A private scratch file prefix + random + suffix; its descriptor or -1.
int scratchFile(const char* prefix, const char* suffix, char* path) {
  // mkstemps replaces the six X characters and must be told how long the text after them is:
  // ".tarvoRender" and ".rgb" give ".tarvoRenderXXXXXX.rgb" with a suffix length of 4. The file
  // exists afterwards, so the caller has to close the descriptor and unlink the path, whose buffer
  // the callers make 1024 bytes long.
  std::string name = std::string(prefix) + "XXXXXX" + suffix;
  YquScratch::path(name.c_str(), path);
  return mkstemps(path, (int)strlen(suffix));
}

// Draws the scene into an off-screen GLX pixmap of the region's size and
// writes the pixels as an SGI image; 1 on success.
// Inventor's own SoOffscreenRenderer is not used: it asks for an indirect
// GLX context (glXCreateContext with direct False), which X servers refuse
// unless started with +iglx (BadValue on X_GLXCreateContext, and Xlib's
// default handler ends the program); with +iglx under Mesa its render()
// reports success but leaves the buffer black, and its writeToRGB corrupts
// the heap in a 64-bit build. A direct context on our own pixmap works.
int drawOffscreen(SoNode* scene, SoGLRenderAction* action, const SbViewportRegion& region,
                  const char* file) {
  // The drawing shares the display connection of the main shell, so without a shell there is
  // nothing to draw with and the result is 0.
  Display* display = YQM_MAIN.shell ? XtDisplay(YQM_MAIN.shell) : nullptr;
  if (!display) return 0;
  SbVec2s size = region.getWindowSize();
  int width = size[0], height = size[1];
  if (width < 1 || height < 1) return 0;
  int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                      GLX_DEPTH_SIZE, 1, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  if (!visual) return 0;
  // The pixmap's depth has to be that of the chosen visual, or glXCreateGLXPixmap fails with an X
  // error.
  Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), (unsigned)width,
                                (unsigned)height, (unsigned)visual->depth);
  GLXPixmap glxPixmap = glXCreateGLXPixmap(display, visual, pixmap);
  GLXContext context = glXCreateContext(display, visual, nullptr, True);
  // Whatever context is current now, possibly that of a viewer, is remembered so that it can be
  // made current again at the end.
  GLXDrawable oldDrawable = glXGetCurrentDrawable();
  GLXContext oldContext = glXGetCurrentContext();
  int ok = 0;
  if (context && glXMakeCurrent(display, glxPixmap, context)) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The action gets the region here, so the picture fills the pixmap whatever region the action
    // had before.
    action->setViewportRegion(region);
    action->apply(scene);
    glFinish();
    std::vector<unsigned char> pixels((size_t)width * height * 3);
    // By default OpenGL pads each row to a multiple of 4 bytes. A width of 389 gives rows of 1167
    // bytes, which would be padded to 1168 and run past the end of the buffer, sized for exactly
    // width * height * 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    IMAGE* image = iopen(file, "w", RLE(1), 3, (unsigned)width, (unsigned)height, 3);
    ok = image != nullptr;
    // OpenGL delivers the three colours of a pixel side by side, while an SGI image is written one
    // row of one channel at a time. For width 389, the green value (z = 1) of x = 2, y = 1 is byte
    // (389 + 2) * 3 + 1 = 1174. Both count rows from the bottom, so the picture needs no flipping.
    std::vector<unsigned short> row((size_t)width);
    for (int y = 0; ok && y < height; y++)
      for (int z = 0; ok && z < 3; z++) {
        for (int x = 0; x < width; x++) row[x] = pixels[((size_t)y * width + x) * 3 + z];
        ok = putrow(image, row.data(), (unsigned)y, (unsigned)z) >= 0;
      }
    // The image is closed even after a failed row, and a failure on closing also counts, since
    // buffered data may be written only then.
    if (image && iclose(image) < 0) ok = 0;
  }
  // Our context must stop being current before it is destroyed. If no context was current before,
  // none is left current.
  if (oldContext)
    glXMakeCurrent(display, oldDrawable, oldContext);
  else
    glXMakeCurrent(display, None, nullptr);
  if (context) glXDestroyContext(display, context);
  // The GLX pixmap is built on the X pixmap, so it goes first.
  glXDestroyGLXPixmap(display, glxPixmap);
  XFreePixmap(display, pixmap);
  XFree(visual);
  return ok;
}

// Only the answer 1 is a yes; any other result counts as a no.
bool ask(const char* text) { return YqmError::userYesNo(text) == 1; }

}  // namespace

YqlRenderOptions::YqlRenderOptions(SoSelection* sel) : YqmTool(sel) {
  // The members get usable values first, so the tool also works when there is no resource store.
  // The order matters: remoteLocation is built from programName, and remoteCommand from
  // remoteHostname and remoteLocation.
  copyText(programName, "rayshade");
  copyText(imageDir, ".");
  imageDirSet = 0;
  showStatus = 1;
  priority = 20;
  remote = remoteNFS = 0;
  snprintf(remoteLocation, sizeof remoteLocation, "%s/subsystems/render/%s/%s", installRoot(),
           programName, programName);
  copyText(remoteHostname, "remote");
  snprintf(remoteCommand, sizeof remoteCommand, "rsh %s %s", remoteHostname, remoteLocation);
  copyText(remoteScratchDir, "/usr/tmp");
  if (YqmResourceMgr* r = store()) {
    // Defaults for numbers and switches are handed over by address, those for texts as strings.
    // The value 3 in depth serves both the ray depth and the samples.
    int zero = 0, one = 1, twenty = 20, width = 389, height = 267, depth = 3;
    r->create("Render.programName", resourceCB, YqmResourceMgr::STRING, "rayshade", this);
    r->create("Render.width", resourceCB, YqmResourceMgr::INT, &width, this);
    r->create("Render.height", resourceCB, YqmResourceMgr::INT, &height, this);
    r->create("Render.renderToFile", resourceCB, YqmResourceMgr::BOOLEAN, &one, this);
    r->create("Render.imageFile", resourceCB, YqmResourceMgr::STRING, "tarvo.rgb", this);
    r->create("Render.imageFormat", resourceCB, YqmResourceMgr::STRING, "rgb", this);
    // Render.imageDirSet comes before Render.imageDirectory because resourceCB takes a directory
    // only once imageDirSet is nonzero.
    r->create("Render.imageDirSet", resourceCB, YqmResourceMgr::BOOLEAN, &zero, this);
    r->create("Render.imageDirectory", resourceCB, YqmResourceMgr::STRING, "/usr/tmp", this);
    r->create("Render.processPriority", resourceCB, YqmResourceMgr::INT, &twenty, this);
    r->create("Render.shadow", resourceCB, YqmResourceMgr::BOOLEAN, &one, this);
    r->create("Render.raydepth", resourceCB, YqmResourceMgr::INT, &depth, this);
    r->create("Render.samples", resourceCB, YqmResourceMgr::INT, &depth, this);
    r->create("Render.showStatus", resourceCB, YqmResourceMgr::INT, &one, this);
    int grid = 5;
    float cutOff = 0.002f;
    r->create("Render.optimize", resourceCB, YqmResourceMgr::INT, &one, this);
    r->create("Render.gridSize", resourceCB, YqmResourceMgr::INT, &grid, this);
    r->create("Render.cutOff", resourceCB, YqmResourceMgr::FLOAT, &cutOff, this);
    r->create("Render.boxFilter", resourceCB, YqmResourceMgr::BOOLEAN, &one, this);
    r->create("Render.remote", resourceCB, YqmResourceMgr::BOOLEAN, &zero, this);
    r->create("Render.remoteNFS", resourceCB, YqmResourceMgr::BOOLEAN, &zero, this);
    r->create("Render.remoteHostname", resourceCB, YqmResourceMgr::STRING, "remote", this);
    r->create("Render.remoteLocation", resourceCB, YqmResourceMgr::STRING, remoteLocation, this);
    r->create("Render.remoteCommand", resourceCB, YqmResourceMgr::STRING, remoteCommand, this);
    r->create("Render.remoteScratchDir", resourceCB, YqmResourceMgr::STRING, "/usr/tmp", this);
    const char* user = getenv("LOGNAME");
    r->create("Render.notify", resourceCB, YqmResourceMgr::INT, &one, this);
    r->create("Render.emailAddr", resourceCB, YqmResourceMgr::STRING, user && *user ? user : "root",
              this);
  }
}

YqlRenderOptions::~YqlRenderOptions() {
  // This drops the tool's own reference, taken when the box was made.
  if (subwindowBox) subwindowBox->unref();
}

void YqlRenderOptions::mainViewSize(int& width, int& height) { viewerSize(width, height); }

int YqlRenderOptions::activate() {
  YqmTool::activate();
  // Forgets the selected render; the next listProcesses() selects the first one if there are any.
  processList.current = -1;
  return 1;
}

int YqlRenderOptions::deactivate(int keepSelection) {
  // The box goes first, while the tool is still active, and the view gets back the mode it had
  // before the box.
  removeSubwindowBox();
  return YqmTool::deactivate(keepSelection);
}

void YqlRenderOptions::activateNewProject() {
  YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
  if (project) {
    // The image folder has to be settled before the check for unfinished renders, because rescued
    // images are saved into it. A folder the user chose is kept over that of the project.
    if (!imageDirSet && !project->imageDir.empty()) copyText(imageDir, project->imageDir.c_str());
    if (!project->tmpDir.empty()) checkUnfinishedRendering(project->tmpDir.c_str());
  }
  activate();
}

void YqlRenderOptions::resourceCB(const char* key, void* data, void* value) {
  // Every value arrives as text, whatever type the key was created with. Keys with a plain member
  // are copied straight into it; most of the others go through the setter, which writes the kit
  // and the store as well. An unknown key is ignored.
  YqlRenderOptions* tool = (YqlRenderOptions*)data;
  if (!tool || !key || !value) return;
  const char* text = (const char*)value;
  int number = atoi(text);
  if (!strcmp(key, "Render.programName")) copyText(tool->programName, text);
  else if (!strcmp(key, "Render.imageDirSet")) tool->imageDirSet = number;
  else if (!strcmp(key, "Render.imageDirectory")) {
    // Without imageDirSet the stored folder is skipped and the current one stays, so that the
    // project's folder can still take its place.
    if (tool->imageDirSet) copyText(tool->imageDir, YquScratch::resolve(text).c_str());
  } else if (!strcmp(key, "Render.processPriority")) tool->priority = number;
  else if (!strcmp(key, "Render.showStatus")) tool->showStatus = number;
  else if (!strcmp(key, "Render.remote")) tool->remote = number;
  else if (!strcmp(key, "Render.remoteNFS")) tool->remoteNFS = number;
  else if (!strcmp(key, "Render.remoteHostname")) copyText(tool->remoteHostname, text);
  else if (!strcmp(key, "Render.remoteLocation")) copyText(tool->remoteLocation, text);
  else if (!strcmp(key, "Render.remoteCommand")) copyText(tool->remoteCommand, text);
  else if (!strcmp(key, "Render.remoteScratchDir")) copyText(tool->remoteScratchDir, text);
  else if (!strcmp(key, "Render.notify")) {
    // Written straight to the kit and not through setNotifyOptions, so bringing back type 2 does
    // not put up the notice about mail.
    if (kit()) kit()->notifyType.setValue((short)number);
  } else if (!strcmp(key, "Render.emailAddr")) {
    if (kit()) kit()->notifyEmail.setValue(text);
  }
  else if (!strcmp(key, "Render.width")) tool->setWidth(number);
  else if (!strcmp(key, "Render.height")) tool->setHeight(number);
  else if (!strcmp(key, "Render.renderToFile")) tool->setRenderToFile(number);
  else if (!strcmp(key, "Render.shadow")) tool->setShadows(number);
  else if (!strcmp(key, "Render.raydepth")) tool->setRayDepth(number);
  else if (!strcmp(key, "Render.samples")) tool->setSamples(number);
  else if (!strcmp(key, "Render.optimize")) tool->setOptimize(number);
  else if (!strcmp(key, "Render.gridSize")) tool->setGridSize(number);
  else if (!strcmp(key, "Render.cutOff")) tool->setCutOff((float)strtod(text, nullptr));
  else if (!strcmp(key, "Render.boxFilter")) number ? tool->setFilterBox() : tool->setFilterGaussian();
  else if (!strcmp(key, "Render.imageFile")) tool->setImageFile(text);
  else if (!strcmp(key, "Render.imageFormat")) tool->setImageFormat(text);
}

YqnPhotorealInfoKit* YqlRenderOptions::kit() {
  // The kit is asked for anew at each use instead of being kept, so a change of project cannot
  // leave an old pointer here. It is null without a project manager, and callers must test for
  // that.
  return YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getPhotorealKit() : nullptr;
}

std::string YqlRenderOptions::programRoot() {
  return std::string(installRoot()) + "/subsystems/render";
}

std::string YqlRenderOptions::programFolder(const char* name) {
  return programRoot() + "/" + (name ? name : "");
}

std::vector<std::string> YqlRenderOptions::listPrograms() {
  // Every folder below the program root counts as a render program, and its name is the program's
  // name. A root that can't be opened gives an empty list.
  std::vector<std::string> names;
  DIR* folder = opendir(programRoot().c_str());
  if (!folder) return names;
  while (dirent* entry = readdir(folder)) {
    // Skips "." and ".." along with hidden folders.
    if (entry->d_name[0] == '.') continue;
    if (YquSystem::isADirectory(programFolder(entry->d_name).c_str())) names.push_back(entry->d_name);
  }
  closedir(folder);
  // readdir returns entries in no fixed order, so they are sorted to give a stable list.
  std::sort(names.begin(), names.end());
  return names;
}

int YqlRenderOptions::canBeRemote(const char* name) {
  // A program declares that it can run remotely by having an entry called REMOTE in its folder;
  // its content is not looked at.
  return access((programFolder(name) + "/REMOTE").c_str(), F_OK) == 0;
}

std::string YqlRenderOptions::programInfoPath(const char* name) {
  // For "rayshade" this gives the install root followed by
  // "/subsystems/render/rayshade/rayshade.info".
  return programFolder(name) + "/" + name + ".info";
}

// Settings ------------------------------------------------------------------

#define KIT_SETTING(method, field, key, storeAs)                  \
  void YqlRenderOptions::method(int value) {                      \
    if (YqnPhotorealInfoKit* k = kit()) k->field.setValue(value); \
    if (store()) store()->storeAs(key, value);                    \
  }
// Each of these setters writes the same value to the kit, from which a render takes it, and to the
// store under the given key. Either may be absent, and the other is then still written. The values
// are not checked for range.
KIT_SETTING(setWidth, width, "Render.width", setInt)
KIT_SETTING(setHeight, height, "Render.height", setInt)
KIT_SETTING(setRenderToFile, renderToFile, "Render.renderToFile", setBoolean)
KIT_SETTING(setRayDepth, rayDepth, "Render.raydepth", setInt)
KIT_SETTING(setShadows, shadow, "Render.shadow", setBoolean)
KIT_SETTING(setSamples, samples, "Render.samples", setInt)
KIT_SETTING(setOptimize, optimize, "Render.optimize", setInt)
KIT_SETTING(setGridSize, gridSize, "Render.gridSize", setInt)

void YqlRenderOptions::setCutOff(float value) {
  if (YqnPhotorealInfoKit* k = kit()) k->cutOff.setValue(value);
  if (store()) store()->setFloat("Render.cutOff", value);
}

void YqlRenderOptions::setFilterBox() {
  // The kit has one flag per filter and the two must stay opposite, so both filter setters write
  // both flags. The store needs just one switch: 1 for box, 0 for Gaussian.
  if (YqnPhotorealInfoKit* k = kit()) {
    k->boxFilter.setValue(1);
    k->gaussianFilter.setValue(0);
  }
  if (store()) store()->setBoolean("Render.boxFilter", 1);
}

void YqlRenderOptions::setFilterGaussian() {
  if (YqnPhotorealInfoKit* k = kit()) {
    k->boxFilter.setValue(0);
    k->gaussianFilter.setValue(1);
  }
  if (store()) store()->setBoolean("Render.boxFilter", 0);
}

void YqlRenderOptions::setWidthFrac(float f) {
  int w, h;
  viewerSize(w, h);
  // The product is cut down, not rounded: half of a view 801 wide gives 400. Before the viewer has
  // a size the width is left alone, since it would become 0.
  if (w > 0) setWidth(int(f * w));
}

void YqlRenderOptions::setHeightFrac(float f) {
  int w, h;
  viewerSize(w, h);
  if (h > 0) setHeight(int(f * h));
}

// ---- the render sub-window ----------------------------------------------------

namespace {

YqxViewer* mainViewer() { return YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr; }

// A fraction of the view as pixels: a minimum at least 0, a maximum that is
// the whole size when it falls outside 1 to size.
int minimumPixel(float fraction, int size) { return std::max(0, (int)(fraction * size)); }
// A fraction of 0.5 in a view of 800 gives 400, while 0 gives 800 and 1.2, which would be 960,
// also gives 800. A maximum still at 0 therefore means the whole view.
int maximumPixel(float fraction, int size) {
  int value = (int)(fraction * size);
  return value < 1 || value > size ? size : value;
}

}  // namespace

void YqlRenderOptions::setRenderSubwindow(int on) {
  // Any nonzero value is stored as 1.
  if (YqnPhotorealInfoKit* k = kit()) k->renderSubwindow.setValue(on ? 1 : 0);
}

void YqlRenderOptions::setRenderSubwindowSize(int on, int pixels[4]) {
  // The pixels array works in both directions, in the order left, right, bottom, top. With on set
  // it is filled from the kit's fractions and the box for dragging is put into the scene; with on
  // 0 it is read, turned into fractions of the view and stored in the kit, and the box is taken
  // away.
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
  YqnPhotorealInfoKit* k = kit();
  if (!k) return;
  int w, h;
  viewerSize(w, h);
  YqxViewer* viewer = mainViewer();
  if (on) {
    const SbVec2f low = k->minCoord.getValue(), high = k->maxCoord.getValue();
    pixels[0] = minimumPixel(low[0], w);
    pixels[1] = maximumPixel(high[0], w);
    pixels[2] = minimumPixel(low[1], h);
    pixels[3] = maximumPixel(high[1], h);
    // An earlier box has to go before the view mode is read below. Its removal restores the user's
    // mode; otherwise the mode remembered would be the 0 set for that earlier box, and viewing
    // would stay off after the new one.
    removeSubwindowBox();
    subwindowBox = new YqtBoxManip(selection, nullptr, nullptr, 0, 0, 1, this, subWindowCB,
                                   nullptr, 0, nullptr, nullptr, 0);
    // The tool holds its own reference besides the one of the selection node, so the pointer stays
    // valid until removeSubwindowBox gives it up.
    subwindowBox->ref();
    if (selection) selection->insertChild(subwindowBox, 0);
    if (viewer) {
      // Viewing is switched off so that a drag in the window reaches the box instead of moving the
      // camera.
      viewingBeforeSubwindow = viewer->isViewing();
      viewer->setViewing(0);
    }
    return;
  }
  // Without a view size the pixels can't become fractions; leaving here avoids a division by zero
  // and keeps the kit's values.
  if (w <= 0 || h <= 0) {
    removeSubwindowBox();
    return;
  }
  // Edges outside the view fall back to the view's own edge. In a view 800 wide, a left of -5
  // becomes 0 and a right of 900 becomes 800, stored as the fractions 0 and 1.
  int minX = pixels[0] < 0 || pixels[0] >= w ? 0 : pixels[0];
  int maxX = pixels[1] < 1 || pixels[1] > w ? w : pixels[1];
  int minY = pixels[2] < 0 || pixels[2] >= h ? 0 : pixels[2];
  int maxY = pixels[3] < 1 || pixels[3] > h ? h : pixels[3];
  k->minCoord.setValue(SbVec2f((float)minX / w, (float)minY / h));
  k->maxCoord.setValue(SbVec2f((float)maxX / w, (float)maxY / h));
  removeSubwindowBox();
}

// Takes the box out of the scene and gives the view its mode back.
void YqlRenderOptions::removeSubwindowBox() {
  // Does nothing without a box, so it may be called at any time and more than once.
  if (!subwindowBox) return;
  if (selection) {
    int at = selection->findChild(subwindowBox);
    // The selection gives up its reference here; the tool's own, dropped below, keeps the box
    // alive until then.
    if (at >= 0) selection->removeChild(at);
  }
  subwindowBox->unref();
  subwindowBox = nullptr;
  if (YqxViewer* viewer = mainViewer()) viewer->setViewing(viewingBeforeSubwindow);
}

// A rectangle dragged in the view: its corners, ordered, become the
// sub-window.
void YqlRenderOptions::subWindowCB(void* data, SoMFInt32*&) {
  YqlRenderOptions* self = (YqlRenderOptions*)data;
  YqnPhotorealInfoKit* k = kit();
  // Nothing is stored when the box has already been removed or there is no kit.
  if (!self->subwindowBox || !k) return;
  SbVec2f a, b;
  self->subwindowBox->getBox(a, b);
  // The drag may run in any direction. Corners (0.75, 0.25) and (0.25, 0.5) become low (0.25,
  // 0.25) and high (0.75, 0.5).
  SbVec2f low(std::min(a[0], b[0]), std::min(a[1], b[1]));
  SbVec2f high(std::max(a[0], b[0]), std::max(a[1], b[1]));
  // A drag can end outside the window, so each coordinate is held between 0 and 1.
  for (SbVec2f* corner : {&low, &high})
    for (int i = 0; i < 2; i++) (*corner)[i] = std::max(0.0f, std::min(1.0f, (*corner)[i]));
  k->minCoord.setValue(low);
  k->maxCoord.setValue(high);
  int w, h;
  viewerSize(w, h);
  // The hook gets pixels in the order left, right, bottom, top, the same as
  // setRenderSubwindowSize. The corners of the example above give 200, 600, 150, 300 in a view of
  // 800 x 600.
  int pixels[4] = {(int)(low[0] * w), (int)(high[0] * w), (int)(low[1] * h), (int)(high[1] * h)};
  YQU_HOOK(YqlWindowHooks, renderSubwindowDragged)(pixels);
}

// Per mille of the viewer's size, clamped; a viewer without size (not yet
// realised) gives 1000 rather than a division by zero.
static int perMille(int pixels, int of) {
  if (of <= 0) return 1000;
  // An image 389 wide in a view of 800 gives 486, cut down from 486.25; one wider than the view
  // gives 1000. The product is taken in floating point, so large sizes don't overflow an int.
  return std::max(0, std::min(1000, (int)(pixels * 1000.0 / of)));
}

int YqlRenderOptions::widthPerMille() {
  int w, h;
  viewerSize(w, h);
  YqnPhotorealInfoKit* k = kit();
  return perMille(k ? k->width.getValue() : 0, w);
}

int YqlRenderOptions::heightPerMille() {
  int w, h;
  viewerSize(w, h);
  YqnPhotorealInfoKit* k = kit();
  return perMille(k ? k->height.getValue() : 0, h);
}

void YqlRenderOptions::setRenderProgram(const char* name) {
  if (!name || !*name) return;
  copyText(programName, name);
  if (YQM_MAIN.info) {
    std::string text = std::string("Render program name registered as \"") + name + "\"\n";
    YQM_MAIN.info->info(text.c_str(), nullptr, nullptr, nullptr, 1);
  }
  if (store()) store()->setString("Render.programName", name);
  changed();
}

void YqlRenderOptions::setPriority(int p) {
  priority = p;
  if (store()) store()->setInt("Render.processPriority", p);
}

void YqlRenderOptions::setShowStatusType(int type) {
  showStatus = type;
  if (store()) store()->setInt("Render.showStatus", type);
}

const char* YqlRenderOptions::getImageFile() {
  YqnPhotorealInfoKit* k = kit();
  // The text belongs to the kit's field, so the pointer is good only until the name is set again;
  // a caller that needs it longer has to copy it.
  return k ? k->imageFile.getValue().getString() : nullptr;
}

void YqlRenderOptions::setImageFile(const char* name) {
  if (!name) return;
  if (YqnPhotorealInfoKit* k = kit()) k->imageFile.setValue(name);
  if (store()) store()->setString("Render.imageFile", name);
  changed();
}

void YqlRenderOptions::setImageDir(const char* folder) {
  if (!folder || !*folder) return;
  if (kit()) {
    copyText(imageDir, folder);
    // One slash at the end is dropped, so "/usr/tmp/" becomes "/usr/tmp" and file names can be
    // joined on with a slash of their own. The root folder "/" is kept. The store gets the text as
    // it was passed in.
    size_t n = strlen(imageDir);
    if (n > 1 && imageDir[n - 1] == '/') imageDir[n - 1] = 0;
    // From now on neither a new project nor a render replaces the folder with the project's own.
    imageDirSet = 1;
    if (store()) {
      store()->setString("Render.imageDirectory", folder);
      store()->setBoolean("Render.imageDirSet", 1);
    }
  }
  changed();
}

std::string YqlRenderOptions::setImageFormat(const char* format) {
  YqnPhotorealInfoKit* k = kit();
  if (!format || !k) return "";
  k->imageFormat.setValue(format);
  if (store()) store()->setString("Render.imageFormat", format);
  char description[1024];
  // Only for a format that YquImageUtil knows is the file name adapted to it; with any other, the
  // name stays while the format is still recorded. The new name is written to the kit alone, and
  // the return value tells the caller which name is now in force.
  if (YquImageUtil::getImageFormatDescription(format, description)) {
    std::string file = YqlRenderChecks::imageFileForFormat(getImageFile(), format);
    k->imageFile.setValue(file.c_str());
  }
  return getImageFile();
}

int YqlRenderOptions::setRemoteRendering(int nfs, const char* host, const char* location,
                                         const char* command, const char* scratch) {
  // Counts how many of the four texts are filled in, which decides the case: none turns remote
  // rendering off, one to three is refused without a change, and all four turn it on.
  int given = (host && *host) + (location && *location) + (command && *command) +
              (scratch && *scratch);
  if (given == 0) {
    // The question is put only if remote rendering is on now. A no leaves everything as it was and
    // returns 0.
    if (remote && !ask("Do you want to turn off remote rendering and revert back to rendering on "
                       "your local system?"))
      return 0;
    remote = 0;
    if (store()) store()->setBoolean("Render.remote", 0);
    changed();
    return 1;
  }
  if (given < 4) {
    YqmError::userError("Please enter values for all remote rendering fields. Could not configure "
                        "your remote rendering setup with the values provided.");
    return 0;
  }
  remote = 1;
  remoteNFS = nfs ? 1 : 0;
  copyText(remoteHostname, host);
  copyText(remoteLocation, location);
  copyText(remoteCommand, command);
  copyText(remoteScratchDir, scratch);
  if (YqmResourceMgr* r = store()) {
    r->setBoolean("Render.remote", 1);
    r->setBoolean("Render.remoteNFS", remoteNFS);
    r->setString("Render.remoteHostname", host);
    r->setString("Render.remoteLocation", location);
    r->setString("Render.remoteCommand", command);
    r->setString("Render.remoteScratchDir", scratch);
  }
  changed();
  return 1;
}

int YqlRenderOptions::getRemoteCommand(const char* host, const char* location, char* out) {
  if (!host || !*host || !location || !*location) {
    YqmError::userError("Please enter values for all remote rendering fields. Could not configure "
                        "your remote rendering command with the values provided.");
    return 0;
  }
  // The caller's buffer must hold 1024 bytes. Host "remote" and location "/usr/render" give "rsh
  // remote /usr/render"; nothing is stored.
  snprintf(out, 1024, "rsh %s %s", host, location);
  return 1;
}

void YqlRenderOptions::setNotifyOptions(int type, const char* address) {
  YqnPhotorealInfoKit* k = kit();
  if (!k) return;
  static int warned = 0;
  // The counter moves only when type 2 is chosen, because the first test stops the second. The
  // notice therefore comes up once per run, at the first choice of that type.
  if (type == 2 && !warned++)
    YqmError::userInfo("Please make sure your machine is configured to send and receive e-mail. If "
                       "it isn't quite configured correctly, mail could bounce to and fro and this "
                       "could cause your system disk to get filled with undeliverable mail.");
  k->notifyType.setValue((short)type);
  if (store()) store()->setInt("Render.notify", type);
  // A null address keeps the one already stored, while an empty one replaces it.
  if (address) {
    k->notifyEmail.setValue(address);
    if (store()) store()->setString("Render.emailAddr", address);
  }
}

void YqlRenderOptions::updateNotifyOptions() {
  if (kit()) YQU_HOOK(YqlWindowHooks, renderNotifyOptions)();
}

void YqlRenderOptions::getRemoteRendering(int& nfs, char* host, char* location, char* command,
                                          char* scratch) {
  nfs = remoteNFS;
  // Each of the four buffers must have room for 1024 bytes, the size copyText assumes.
  copyText(host, remoteHostname);
  copyText(location, remoteLocation);
  copyText(command, remoteCommand);
  copyText(scratch, remoteScratchDir);
}

const char* YqlRenderOptions::traverseRenderProgram() {
  // Gives one program name per call and null after the last. The folder is read when a walk
  // begins, and null resets the walk, so the next call starts a new one. Callers should go on
  // until null: a walk left halfway is continued by the next caller. A returned pointer is good
  // until the walk ends.
  if (programWalkAt == 0) programWalk = listPrograms();
  if (programWalkAt >= programWalk.size()) {
    programWalk.clear();
    programWalkAt = 0;
    return nullptr;
  }
  return programWalk[programWalkAt++].c_str();
}

// Kit-only settings ------------------------------------------------------------

void YqlRenderOptions::setRedContrast(float v) { if (YqnPhotorealInfoKit* k = kit()) k->redContrast = v; }
void YqlRenderOptions::setGreenContrast(float v) { if (YqnPhotorealInfoKit* k = kit()) k->greenContrast = v; }
void YqlRenderOptions::setBlueContrast(float v) { if (YqnPhotorealInfoKit* k = kit()) k->blueContrast = v; }
void YqlRenderOptions::setJitter(int on) { if (YqnPhotorealInfoKit* k = kit()) k->jitter = (short)on; }
void YqlRenderOptions::setAtmosphereFog(int on) { if (YqnPhotorealInfoKit* k = kit()) k->fog = (short)on; }
void YqlRenderOptions::setAtmosphereMist(int on) { if (YqnPhotorealInfoKit* k = kit()) k->mist = (short)on; }
void YqlRenderOptions::setAtmosphereDensity(float v) { if (YqnPhotorealInfoKit* k = kit()) k->fogDensity = v; }
void YqlRenderOptions::setAtmosphereRefraction(float v) {
  if (YqnPhotorealInfoKit* k = kit()) k->fogRefraction = v;
}
void YqlRenderOptions::setAtmosphereColor(const SbColor& c) {
  if (YqnPhotorealInfoKit* k = kit()) k->fogColor = c;
}
void YqlRenderOptions::setAtmosphereColor(float r, float g, float b) { setAtmosphereColor(SbColor(r, g, b)); }
// Without a kit these getters answer 0, the same as for a setting that is off.
int YqlRenderOptions::getAtmosphereFog() { return kit() ? kit()->fog.getValue() : 0; }
int YqlRenderOptions::getAtmosphereMist() { return kit() ? kit()->mist.getValue() : 0; }
float YqlRenderOptions::getAtmosphereRefraction() { return kit() ? kit()->fogRefraction.getValue() : 0; }

// Checks and starting a render ------------------------------------------------

int YqlRenderOptions::imageFileOk(int mustBeNew) {
  YqnPhotorealInfoKit* k = kit();
  if (!k) return 0;
  // A name with unsuitable characters is either repaired and stored with the user's consent, or
  // the render is refused.
  if (!YquString::isANiceFilename(getImageFile())) {
    if (!ask("Image filename contains space(s), parenthesis or other characters not valid for a "
             "filename. Automatically create a valid filename?")) {
      YqmError::userError("Alright, then do set a valid filename and click on \"Render\" again!");
      return 0;
    }
    setImageFile(YquString::makeNiceFilename(getImageFile()));
    changed();
  }
  // The images of renders already under way are passed along, so that two renders into one file
  // can be noticed. They come from processList as last updated, which is why render() calls
  // listProcesses() before this check.
  std::vector<std::string> inUse;
  for (const YqlRenderProcess& p : processList.processes) inUse.push_back(p.imagePath);
  std::string text;
  YqlRenderChecks::Verdict verdict =
      YqlRenderChecks::imageFile(imageDir, getImageFile(), mustBeNew, inUse, text);
  if (verdict == YqlRenderChecks::REFUSE) {
    YqmError::userError(text.c_str());
    return 0;
  }
  // Refusal was dealt with above; here the user decides, and a verdict that is neither lets the
  // render go on.
  if (verdict == YqlRenderChecks::ASK) return ask(text.c_str()) ? 1 : 0;
  return 1;
}

int YqlRenderOptions::render(int test) {
  YqnPhotorealInfoKit* k = kit();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!k || !manager) return 0;
  // The render program runs in its own folder: the image folder is made
  // absolute, and is the project's image folder until the user sets one.
  if (YqmProject* project = manager->getProject())
    if (!imageDirSet && !project->imageDir.empty()) copyText(imageDir, project->imageDir.c_str());
  if (imageDir[0] != '/') {
    char absolute[1024];
    if (YquSystem::getAbsolutePath(imageDir, absolute, nullptr)) copyText(imageDir, absolute);
  }
  // This program needs no work folder, scene file or child to follow, so the remaining checks are
  // skipped and test plays no part.
  if (!strcmp(programName, "OpenGL")) return k->renderToFile.getValue() ? renderOffscreen() : captureScreen();
  // Set only after the folder has been settled above, so the kit carries the folder this render
  // will use.
  k->imageDir.setValue(imageDir);
  // A test render never asks this. The answer 1 switches the setting to file for good, in the kit
  // and the store, and not just for this render.
  if (!test && k->renderToFile.getValue() == 0) {
    const char* labels[] = {"To Window", "To File"};
    if (YqmError::userConfirm(
            2, labels,
            "Are you sure you want to render to window? Rendering of large scenes or scenes with "
            "textures to a window may be disrupted by window redraws, iconifications, and even "
            "screen savers. You may want to run a test render first and then render to the "
            "specified image file.") == 1) {
      setRenderToFile(1);
      changed();
    }
  }
  std::string text;
  if (YqlRenderChecks::rayDepth(k->rayDepth.getValue(), text) == YqlRenderChecks::ASK &&
      !ask(text.c_str()))
    return 0;

  // The work folder and the scene folder are separate choices: the first may be a remote scratch
  // folder, the second is the project's scene folder or, failing that, the scratch folder.
  std::string scratch = workFolderParent(), sceneFolder = YquScratch::folder();
  if (YqmProject* project = manager->getProject())
    if (!project->sceneDir.empty()) sceneFolder = project->sceneDir;
  // Brings the table up to date for the file check that follows. A test render skips that check.
  listProcesses();
  if (!test && !imageFileOk(0)) return 0;

  // Free space is looked up where the work folder will be made, and before it is made, so a
  // refusal leaves nothing behind.
  YqlRenderChecks::Verdict space =
      YqlRenderChecks::freeSpace(scratch.c_str(), YquSystem::getFreeSpace(scratch.c_str()), text);
  if (space == YqlRenderChecks::REFUSE) {
    YqmError::userError(text.c_str());
    return 0;
  }
  if (space == YqlRenderChecks::ASK && !ask(text.c_str())) return 0;

  std::string work = YqlRenderWork::makeWorkFolder(scratch.c_str(), programName);
  if (work.empty()) {
    YqmError::userError("Render work directory: ", scratch.c_str(),
                        " does not appear to have write permission.");
    return 0;
  }
  lastWorkFolder = work;

  YqlRenderWork::Request request;
  request.programFolder = programFolder(programName);
  request.programName = programName;
  request.test = test;
  request.priority = priority;
  // An editor named in the settings is preferred; an empty or absent setting falls back to the
  // system's choice.
  request.editor = YQM_MAIN.settings && YQM_MAIN.settings->editor[0] ? YQM_MAIN.settings->editor
                                                                 : YquSystem::editor();
  request.shadows = k->shadow.getValue();
  // showStatus is a set of bits. Bit 2, which makes showStatusOfCurrent open the REPORT file, is
  // what the request passes on; a value of 3 gives 1 here and a value of 1 gives 0.
  request.status = (showStatus & 2) ? 1 : 0;
  request.toFile = k->renderToFile.getValue();
  request.workFolder = work;
  request.sceneFolder = sceneFolder;
  request.imageDir = imageDir;
  request.imageFile = getImageFile();
  request.imageFormat = k->imageFormat.getValue().getString();
  request.remote = remote;
  request.remoteNFS = remoteNFS;
  request.remoteCommand = remoteCommand;
  request.remoteScratchDir = remoteScratchDir;
  request.remoteHost = remoteHostname;

  // Only the first eight characters are compared, so a program whose name merely begins with
  // "rayshade" also gets its scene in this form. Other programs get an Inventor file.
  if (strncmp(programName, "rayshade", 8) == 0) {
    request.sceneFile = work + "/Rayshade.ray";
    request.noOutput = 1;
    FILE* stream = fopen(request.sceneFile.c_str(), "w");
    if (!stream) {
      YqmError::userError("Internal error writing to file ", request.sceneFile.c_str());
      return 0;
    }
    YqlRayShade writer;
    writer.testRender = test;
    writer.workDir = work;
    copyText(writer.sceneFolder, sceneFolder.c_str());
    // The scene as it is saved, with the camera the main view shows (an
    // orthographic one too), the selection and the light icons set aside. The view's head light stays out, so a
    // scene without lights gets the writer's default light.
    manager->writingRender = 1;
    // This call and the AFTER_WRITING one below belong together and must enclose the write. A
    // return placed between them would leave the scene set up for writing and writingRender on.
    manager->setupForWriting(nullptr, YqmProjectMgr::BEFORE_WRITING, 0, 0, 0, 1);
    writer.write((SoNode*)manager->getSceneRoot(), stream);
    manager->setupForWriting(nullptr, YqmProjectMgr::AFTER_WRITING, 0, 0, 0, 1);
    manager->writingRender = 0;
    // The file has to be closed before the program starts, or the end of the scene might still be
    // in the stream's buffer.
    fclose(stream);
  } else {
    request.sceneFile = work + "/tarvo.iv";
    manager->writingRender = 1;
    // The flag is on just for the length of the save and is cleared before the result is looked
    // at, so a failed save doesn't leave it set.
    int saved = manager->saveSceneFile(request.sceneFile.c_str(), 0, 0, 0);
    manager->writingRender = 0;
    if (!saved) {
      YqmError::userError("Internal error writing to file ", request.sceneFile.c_str());
      return 0;
    }
  }

  // argv only points into the strings in words, so words must stay unchanged until the process has
  // been started. The list ends with a null pointer, as exec requires.
  std::vector<std::string> words = YqlRenderWork::command(request);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  tvproc::Spawn how;
  // The program is started in its own folder, which is why the paths given to it have to hold from
  // there, and it is asked to have a session of its own.
  how.folder = request.programFolder.c_str();
  how.newSession = true;
  pid_t pid = 0;
  if (tvproc::start(argv.data(), how, &pid) != 0) {
    YqmError::userError("Could not start rendering process. Please check console for error message(s).");
    return 0;
  }
  // The pid is noted so that reapChildren can collect the exit status; an ended child nobody waits
  // for would stay in the system's process table.
  children.push_back(pid);
  // One timer serves all children. While it is pending, further renders only add their pid.
  if (!pollScheduled && YQM_MAIN.shell) {
    pollScheduled = 1;
    XtAppAddTimeOut(XtWidgetToApplicationContext(YQM_MAIN.shell), 1000,
                    (XtTimerCallbackProc)pollChildren, this);
  }
  std::string imagePath = std::string(imageDir) + "/" + getImageFile();
  // The kind is 0 for a local render and for any test, 1 for a remote one without a shared file
  // system and 2 for a remote one with NFS. showStatusOfCurrent relies on it: for kind 1 the image
  // has to be fetched by rcp.
  int remoteKind = remote && !test ? (remoteNFS ? 2 : 1) : 0;
  // The list needs the program name and parent folder of this render before the entry is added. A
  // test is entered as not writing to a file, whatever the setting says.
  processList.programName = programName;
  processList.workParent = scratch;
  if (!processList.add(work.c_str(), test, test ? 0 : request.toFile, imagePath.c_str(), remoteKind,
                       remoteHostname, remoteScratchDir)) {
    YqmError::userError("Could not start rendering process. Please check console for error message(s).");
    return 0;
  }
  changed();
  return 1;
}

int YqlRenderOptions::renderOffscreen() {
  YqnPhotorealInfoKit* k = kit();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!k || !manager || !imageFileOk(0)) return 0;
  // Nothing is selected while the picture is drawn, so no selection highlight gets into it.
  manager->deselectAll();
  std::string target = std::string(imageDir) + "/" + getImageFile();
  std::string format = k->imageFormat.getValue().getString();
  // drawOffscreen writes SGI images. For "rgb" and "sgi" it can write the target directly; any
  // other format goes through a scratch file that is converted afterwards.
  bool rgb = format == "rgb" || format == "sgi";
  char temporary[1024] = "";
  std::string output = target;
  if (!rgb) {
    int fd = scratchFile(".tarvoRender", ".rgb", temporary);
    if (fd < 0) {
      YqmError::userError("Could not create a scratch image file.");
      return 0;
    }
    // Only the name is wanted. The empty file stays and keeps the name taken until the picture is
    // written over it.
    close(fd);
    output = temporary;
  }
  SbViewportRegion region((short)k->width.getValue(), (short)k->height.getValue());
  region.setPixelsPerInch(SoOffscreenRenderer::getScreenPixelsPerInch());
  SoGLRenderAction* action = new SoGLRenderAction(region);
  action->setSmoothing(TRUE);
  // The samples setting becomes the number of antialiasing passes, with at least one even if it is
  // 0 or less.
  action->setNumPasses(std::max(1, (int)k->samples.getValue()));
  YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  // Transparent objects are drawn by the same method as in the main view, so the picture matches
  // what the user sees.
  if (viewer && viewer->getToolkitViewer())
    action->setTransparencyType(viewer->getToolkitViewer()->getTransparencyType());
  int ok = drawOffscreen((SoNode*)manager->getSceneRoot(), action, region, output.c_str());
  delete action;
  if (!ok) {
    if (temporary[0]) unlink(temporary);
    YqmError::userError("OpenGL rendering failed. Could not write ", output.c_str());
    return 0;
  }
  YqmError::userInfo("OpenGL rendering completed. Bringing up final rendered image: ",
                     getImageFile());
  // The file just drawn is the one shown, in SGI form even if the target has another format. This
  // has to come before the scratch file is removed.
  YquImageUtil::view(output.c_str(), "sgi");
  if (!rgb && !YquImageUtil::convertTo(temporary, target.c_str(), format.c_str(), 1)) {
    YqmError::userError("Could not convert to image format ", format.c_str(), ".");
    ok = 0;
  }
  // The scratch file goes whether or not the conversion worked.
  if (temporary[0]) unlink(temporary);
  return ok;
}

int YqlRenderOptions::captureScreen() {
  YqnPhotorealInfoKit* k = kit();
  if (!k || !imageFileOk(0)) return 0;
  // The long explanation appears the first time in a run, and a short prompt from then on.
  static int shown = 0;
  if (!shown++) {
    YqmError::userInfo("OpenGL 'render to window' option will read pixels off the screen and will "
                       "take just a few seconds on most hardware. Please do not move/change window "
                       "configuration when rendering is in progress.\nPress \"Ok\" when you are "
                       "ready to begin rendering.");
  } else {
    const char* labels[] = {"Yes"};
    YqmError::userConfirm(1, labels,
                          "Press \"Ok\" when you are ready to begin rendering to the main window "
                          "and stand by until rendering has completed.",
                          nullptr, nullptr, nullptr, "OpenGLrender...");
  }
  YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  SoXtViewer* area = viewer ? viewer->getToolkitViewer() : nullptr;
  // The picture is taken from the screen, so there must be a viewer and a main window that already
  // exists on the display.
  if (!area || !YQM_MAIN.shell || !XtIsRealized(YQM_MAIN.shell)) return 0;
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
  Widget widget = area->getNormalWidget();
  Display* display = XtDisplay(widget);
  // The screen is read: the main window goes on top of the others.
  XMapRaised(display, XtWindow(YQM_MAIN.shell));
  // The view is drawn once more for the picture: antialiased with the
  // render's samples and without the grid; afterwards it is as it was.
  SbBool autoRedraw = area->isAutoRedraw(), smoothing = FALSE;
  int passes = 1;
  // The present settings are read before any is changed, so that they can be put back below.
  area->getAntialiasing(smoothing, passes);
  YqxGrid* grid = viewer->getGrid();
  int gridShown = grid ? grid->isShown() : 0;
  // With automatic redraw off, the changes to antialiasing and grid don't each draw the scene; the
  // single render() below does it.
  area->setAutoRedraw(FALSE);
  area->setAntialiasing(TRUE, std::max(1, (int)k->samples.getValue()));
  if (gridShown) grid->set(0);
  area->render();
  // Waits until the X server has handled all requests so far, since another process is about to
  // read the screen.
  XSync(display, False);
  // The render area's rectangle on the screen, bottom up as the program
  // expects.
  Window child;
  int x = 0, y = 0;
  // Gives the widget's top left corner in screen coordinates, counted downward from the top.
  XTranslateCoordinates(display, XtWindow(widget), DefaultRootWindow(display), 0, 0, &x, &y,
                        &child);
  int width, height;
  viewerSize(width, height);
  int screenHeight = DisplayHeight(display, DefaultScreen(display));
  // Both ends are inclusive. On a screen 1024 high, a view of 800 x 600 at x = 50, y = 100 gives
  // left 50, right 849, bottom 324 and top 923, which is 600 rows.
  int left = x, right = x + width - 1, bottom = screenHeight - y - height, top = screenHeight - y - 1;
  std::string path = std::string(imageDir) + "/" + getImageFile();
  std::string program = programFolder("OpenGL") + "/OpenGL.yq";
  std::string l = std::to_string(left), r = std::to_string(right), b = std::to_string(bottom),
              t = std::to_string(top);
  const char* argv[] = {program.c_str(), path.c_str(), l.c_str(), r.c_str(), b.c_str(), t.c_str(),
                        "-f", k->imageFormat.getValue().getString(), nullptr};
  // Unlike the render programs started by render(), this one is run to its end, because the view
  // must keep its special settings until the pixels have been read.
  tvproc::Outcome outcome = tvproc::run(argv);
  // The view is restored before the outcome is tested, so a failure puts it back too. Automatic
  // redraw comes last, after the other settings are right again.
  area->setAntialiasing(smoothing, passes);
  if (gridShown) grid->set(1);
  area->setAutoRedraw(autoRedraw);
  if (!outcome.succeeded()) {
    YqmError::userError("Could not read the main window's pixels into ", path.c_str());
    return 0;
  }
  return 1;
}

// Processes ------------------------------------------------------------------

void YqlRenderOptions::reapChildren() {
  // Erasing moves the next pid into place i, so i advances only when the child is still running.
  // With 11 and 12 in the list and 11 ended, 12 moves to place 0 and is polled next.
  for (size_t i = 0; i < children.size();) {
    tvproc::Outcome outcome;
    if (tvproc::poll(children[i], &outcome))
      children.erase(children.begin() + i);
    else
      i++;
  }
}

void YqlRenderOptions::pollChildren(void* data, unsigned long*) {
  YqlRenderOptions* tool = (YqlRenderOptions*)data;
  tool->reapChildren();
  tool->pollScheduled = 0;
  // An Xt timeout fires once, so it is set again as long as children remain. When none is left
  // pollScheduled stays 0, and the next render() starts the timer anew.
  if (!tool->children.empty() && YQM_MAIN.shell) {
    tool->pollScheduled = 1;
    XtAppAddTimeOut(XtWidgetToApplicationContext(YQM_MAIN.shell), 1000,
                    (XtTimerCallbackProc)pollChildren, tool);
  }
}

void YqlRenderOptions::changed() {
  YQU_HOOK(YqlWindowHooks, renderSettingsChanged)();
}

std::string YqlRenderOptions::workFolderParent() const {
  YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
  // With NFS the work folder goes below the remote scratch folder, which both machines can reach.
  // Otherwise the project's temporary folder is used, and the general scratch folder if there is
  // no project or it names none.
  if (project && remote && remoteNFS) return remoteScratchDir;
  if (project && !project->tmpDir.empty()) return project->tmpDir;
  return YquScratch::folder();
}

void YqlRenderOptions::listProcesses() {
  // Ended children are collected first, since a child not yet waited for still shows up in the
  // system's process table. The program name and parent folder must be set before update().
  reapChildren();
  processList.programName = programName;
  processList.workParent = workFolderParent();
  processList.update();
  // A selection already made is kept as a position, not as a pid, so after an update it may refer
  // to another render or lie past the end; currentProcess() checks the range.
  if (processList.current < 0 && !processList.processes.empty()) processList.current = 0;
  YQU_HOOK(YqlWindowHooks, renderProcessesChanged)();
}

std::vector<std::string> YqlRenderOptions::sheetLines() const {
  std::vector<std::string> lines;
  for (const YqlRenderProcess& p : processList.processes) lines.push_back(YqlRenderProcessList::sheetLine(p));
  return lines;
}

void YqlRenderOptions::selectProcess(const char* line) {
  // The line is one from sheetLines(). Its first word is matched against the pid, or against the
  // host name for a remote render.
  processList.current = -1;
  char first[1024] = "", second[1024] = "";
  // A line with fewer than two words, or null, matches nothing; the first render is then selected,
  // if there is one.
  if (line && sscanf(line, "%1023s %1023s", first, second) == 2) {
    for (size_t i = 0; i < processList.processes.size(); i++)
      if (processList.processes[i].pid == atoi(first) ||
          (processList.processes[i].remoteKind && !strcmp(processList.processes[i].host, first)))
        processList.current = (int)i;
  }
  if (processList.current < 0 && !processList.processes.empty()) processList.current = 0;
}

const YqlRenderProcess* YqlRenderOptions::currentProcess() const {
  // The position can be -1 or past the end after the table has shrunk, and the answer is then
  // null. The pointer leads into the vector itself, so it must not be used after listProcesses()
  // or another change of the table.
  int i = processList.current;
  return i >= 0 && i < (int)processList.processes.size() ? &processList.processes[i] : nullptr;
}

int YqlRenderOptions::canShowStatus() const {
  const YqlRenderProcess* p = currentProcess();
  // Status needs a render whose user is known and that writes to a file, which leaves out test
  // renders.
  return p && strcmp(p->user, "unknown") != 0 && p->toFile;
}

void YqlRenderOptions::showStatusOfCurrent() {
  const YqlRenderProcess* p = currentProcess();
  if (!p) return;
  std::string image = std::string(p->workFolder) + "/tarvoRender";
  // For kind 1 the work folder is on the other machine and can't be tested from here, so the
  // checks are skipped.
  if (p->remoteKind != 1) {
    if (!YquSystem::isADirectory(p->workFolder)) {
      // The folder has gone, so the table is out of date. Refreshing it makes p invalid, hence the
      // return.
      listProcesses();
      return;
    }
    if (access(image.c_str(), F_OK) != 0) {
      YqmError::userError("Rendering hasn't quite begun yet for that process!");
      return;
    }
  }
  std::string fromutah = std::string(installRoot()) + "/subsystems/render/rayshade/fromutah";
  // The two bits are independent: 1 shows the image so far, 2 opens the report, and 3 does both.
  if (showStatus & 1) {
    char snapshot[1024];
    int fd = scratchFile("status", ".rgb", snapshot);
    if (fd >= 0) {
      close(fd);
      std::string source = image;
      char fetched[1024] = "";
      if (p->remoteKind == 1) {
        int f = scratchFile(".tarvoRender", ".rle", fetched);
        if (f >= 0) close(f);
        std::string from = std::string(p->workFolder) + "/tarvoRender";
        const char* rcp[] = {"rcp", from.c_str(), fetched, nullptr};
        tvproc::run(rcp);
        // From here on a fetched copy and a local image are treated alike: source is converted
        // into the snapshot, which is displayed only if the conversion succeeded.
        source = fetched;
      }
      const char* convert[] = {fromutah.c_str(), "-o", snapshot, source.c_str(), nullptr};
      if (tvproc::run(convert).succeeded()) YquImageUtil::display(snapshot);
      // fetched is empty unless a copy was asked for, so an image in the work folder itself is not
      // removed.
      if (fetched[0]) unlink(fetched);
      unlink(snapshot);
    }
  }
  if (showStatus & 2) {
    std::string report = std::string(p->workFolder) + "/REPORT";
    YquSystem::editFile(report.c_str(), nullptr);
  }
}

int YqlRenderOptions::stopProcess() {
  const YqlRenderProcess* p = currentProcess();
  if (!p) return 0;
  // The pid is kept because the refresh below makes p invalid. If the render has ended meanwhile,
  // the same position may hold another one; comparing pids keeps that one from being stopped in
  // its place.
  int pid = p->pid;
  listProcesses();
  p = currentProcess();
  if (!p || p->pid != pid) {
    listProcesses();
    return 0;
  }
  if (!ask("A rendering process once terminated cannot be resumed again. The image created this "
           "far will be lost. You may want to use the \"Show Status\" option to see the image "
           "created this far before you abort the process. Are you sure you want to terminate the "
           "process?"))
    return 0;
  int result = processList.stop(pid);
  // Only a lack of permission is reported as a failure. With any other result the table is read
  // again and shows what is still running.
  if (result == EPERM) {
    YqmError::userError("Could not terminate process. No permission match. You can only terminate "
                        "processes started by you.");
    return 0;
  }
  // The stopped entry's position means nothing any more, so the selection returns to the first
  // render, or to none.
  processList.current = processList.processes.empty() ? -1 : 0;
  listProcesses();
  return 1;
}

void YqlRenderOptions::checkUnfinishedRendering(const char* temporary) {
  if (!temporary || !kit()) return;
  // Only a work folder left behind needs the table of running renders.
  if (YqlRenderWork::workFolders(temporary).empty()) return;
  listProcesses();
  // The work folders of renders still listed are handed over as known, so that they can be told
  // apart from folders left behind. This is why the table is refreshed first.
  std::vector<std::string> known;
  for (const YqlRenderProcess& p : processList.processes) known.push_back(p.workFolder);
  // The counter is kept between calls, so a later project goes on from the number reached and
  // doesn't begin at 1 again.
  static int counter = 1;
  for (const std::string& name :
       YqlRenderWork::saveUnfinished(temporary, imageDir, getImageFile(), known, &counter)) {
    std::string text =
        "Located an unfinished rendered image. (Was there a power outage or a system crash when "
        "rendering was in progress?)\nThis unfinished rendered image has been saved to file \"" +
        name + "\" in folder: " + imageDir;
    YqmError::userInfo(text.c_str());
  }
}
