// The render options tool: the user's and the project's render settings,
// the checks before a render, starting the render program in the
// background in a work folder of its own, and the list of running renders
// with their status, stopping and the images of interrupted renders.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "YqlRenderProcess.h"
#include "YqmTool.h"

class SbColor;
class SoMFInt32;
class YqnPhotorealInfoKit;
class YqtBoxManip;

class YqlRenderOptions : public YqmTool {
 public:
  char programName[1024];
  char imageDir[1024];
  int imageDirSet;
  int showStatus;   // 1 partial image, 2 report, 3 both
  int priority;     // 20: normal
  int remote, remoteNFS;
  char remoteLocation[1024], remoteHostname[1024], remoteCommand[1024], remoteScratchDir[1024];
  YqlRenderProcessList processList;

  explicit YqlRenderOptions(SoSelection* selection);
  ~YqlRenderOptions() override;
  int activate() override;
  // Also takes a sub-window box left in the view away.
  int deactivate(int keepSelection) override;
  // A project was created or opened: its image folder (until the user sets
  // one) and the images of renders it left unfinished.
  void activateNewProject();
  // Whether a render still works in the folder: renders are not followed
  // by folder, so this answers 0.
  int renderRunning(const char*) { return 0; }

  // The open project's render settings, or none.
  static YqnPhotorealInfoKit* kit();
  // The render program folder root and one program's folder.
  static std::string programRoot();
  static std::string programFolder(const char* name);
  // The folder names under the program root, sorted.
  static std::vector<std::string> listPrograms();
  // The main view's drawing area in pixels; 0 x 0 before it is shown.
  static void mainViewSize(int& width, int& height);
  int canBeRemote(const char* name);
  std::string programInfoPath(const char* name);

  // Starts a render (a test render when test is set): 1 when the render
  // program is running and registered.
  int render(int test);
  // The "OpenGL" program: the scene drawn off the screen at the image
  // size, or the main viewer's pixels read off the screen.
  int renderOffscreen();
  int captureScreen();
  // The image file check before a render (mustBeNew: an existing file refuses).
  int imageFileOk(int mustBeNew);
  // The work folder and command of the last render started (for tests and
  // the status line).
  std::string lastWorkFolder;

  // Settings (kit fields and resources).
  void setRenderProgram(const char* name);
  void setWidth(int w);
  void setHeight(int h);
  // w or h = f times the main viewer's size; nothing while that size is 0.
  void setWidthFrac(float f);
  void setHeightFrac(float f);
  // The width or height as per mille of the main viewer's size (0 to 1000);
  // 1000 while the viewer has no size yet.
  int widthPerMille();
  int heightPerMille();
  void setRenderToFile(int on);
  // The render sub-window: whether only it is rendered, and editing it. With
  // on set, pixels receives the stored rectangle in pixels of the main view
  // (min x, max x, min y, max y), a box to drag with the middle button goes
  // into the view and the view leaves viewing mode; with on clear, pixels is
  // read (values outside the view replaced by its edges), stored as
  // fractions, and the box leaves.
  void setRenderSubwindow(int on);
  void setRenderSubwindowSize(int on, int pixels[4]);
  int isEditingSubwindow() const { return subwindowBox != nullptr; }
  void setRayDepth(int depth);
  void setShadows(int on);
  void setSamples(int n);
  void setPriority(int p);
  void setCutOff(float value);
  void setFilterBox();
  void setFilterGaussian();
  void setOptimize(int on);
  void setGridSize(int n);
  void setShowStatusType(int type);
  void setImageFile(const char* name);
  void setImageDir(const char* folder);
  // Returns the (possibly changed) image file name.
  std::string setImageFormat(const char* format);
  const char* getImageFile();

  // Remote rendering: all four texts null turns it off (asking when it is
  // on); some missing is refused. 1 when the settings changed.
  int setRemoteRendering(int nfs, const char* host, const char* location, const char* command,
                         const char* scratch);
  // "rsh HOST LOCATION" into out (1024); 0 without host or location.
  int getRemoteCommand(const char* host, const char* location, char* out);
  // The remote settings into the five out-parameters (texts of 1024).
  void getRemoteRendering(int& nfs, char* host, char* location, char* command, char* scratch);
  // Notification: 0 none, 1 on screen, 2 e-mail to the address.
  void setNotifyOptions(int type, const char* address);
  // Refreshes the open notify options window from the project's settings.
  void updateNotifyOptions();

  // The program names one at a time, none after the last (which restarts).
  const char* traverseRenderProgram();

  // Ray-trace settings of the project kept only in its kit (no setting).
  void setRedContrast(float value);
  void setGreenContrast(float value);
  void setBlueContrast(float value);
  void setJitter(int on);
  // The atmosphere the ray tracer gets, set by the environment tool.
  void setAtmosphereFog(int on);
  void setAtmosphereMist(int on);
  void setAtmosphereDensity(float visibility);
  void setAtmosphereRefraction(float index);
  void setAtmosphereColor(const SbColor& colour);
  void setAtmosphereColor(float r, float g, float b);
  int getAtmosphereFog();
  int getAtmosphereMist();
  float getAtmosphereRefraction();

  // Processes.
  // The folder where renders get their work folders: the project's
  // temporary folder (the remote scratch folder when that is shared), else
  // the scratch folder.
  std::string workFolderParent() const;
  void listProcesses();
  // The sheet's lines, in list order.
  std::vector<std::string> sheetLines() const;
  void selectProcess(const char* line);
  const YqlRenderProcess* currentProcess() const;
  // Whether "Show Status" can be used for the current process.
  int canShowStatus() const;
  void showStatusOfCurrent();
  // Asks, then stops the current process; 1 when it was stopped.
  int stopProcess();
  // Saves the images of interrupted renders left in the temporary folder.
  void checkUnfinishedRendering(const char* temporary);

  static void resourceCB(const char* key, void* data, void* value);

 private:
  std::vector<pid_t> children;   // started by us: reaped as they end
  void reapChildren();
  void changed();
  static void pollChildren(void* data, unsigned long* id);
  int pollScheduled = 0;
  std::vector<std::string> programWalk;
  size_t programWalkAt = 0;
  YqtBoxManip* subwindowBox = nullptr;
  int viewingBeforeSubwindow = 0;
  void removeSubwindowBox();
  static void subWindowCB(void* data, SoMFInt32*& selection);
};
