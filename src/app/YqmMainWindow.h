// The modeller's main window: menu bar, icon bar, information line and the
// main 3D viewer, plus any number of extra viewer windows.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/Xt/SoXtComponent.h>
#include <functional>
#include <vector>

#include "YqmMain.h"

class SoSelection;
class SoCamera;
class YqxViewer;

class YqmMainWindow : public SoXtComponent, public YqmWindowHost {
 public:
  YqmMainWindow(SoSelection* selection, Widget parent);
  virtual ~YqmMainWindow();

  void setProjectTitle(const char* projectName);
  YqxViewer* addViewer(const char* name, int kind);
  void removeViewer(YqxViewer* viewer);
  void setRedraw(int flag) override;
  int isViewing() override;
  void setViewing(int flag) override;
  int isPtEditMode() override;
  void render();
  void setBackgroundColor(const SbColor& color, int mainOnly);
  SbColor getBackgroundColor();
  void setVisibleHighlight(int a, int b);
  void setViewersPtEditMode(int flag);
  SoCamera* getCamera();
  void viewerResourceCreate();

  YqxViewer* getViewer() { return mainViewer; }
  const std::vector<YqxViewer*>& getViewers() { return viewers; }
  Widget getForm() { return mainForm; }
  // Writes one geometry line per visible extra viewer window.
  void writeViewerGeometry(const std::function<void(const char*, Widget)>& line) override;
  Widget materialEditorWindow() override;

  static void viewerResourceCB(const char* name, void* viewer, void* value);
  static void viewerResourceUpdateCB(const char* name, void* mainWindow, char** value);
  static void dropCB(void* viewer, const char* fileName, int dropType);

  // The viewer kind named by the start of `text`; Examiner when none matches.
  static int viewerKindFromName(const char* text);

 protected:
  virtual Widget buildWidget(Widget parent, const char* name);

 private:
  static void viewerClosedCB(void* data, YqxViewer* viewer);

  Widget parentShell;
  Widget mainForm;
  YqxViewer* mainViewer;
  std::vector<YqxViewer*> viewers;
  SoSelection* selection;
};

class YqmIconMenu {
 public:
  YqmIconMenu();
  virtual ~YqmIconMenu() {}
  void showWindow(int flag);
  Widget getWidget();
  void printHelp(Widget button, int show);
  int isShown() const { return shown; }
  static void resourceCB(const char* name, void* userData, void* value);

 private:
  int shown;
};
