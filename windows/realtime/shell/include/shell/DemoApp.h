// The shell shared by the demonstration programs: the application, which
// makes the kernel and its universe before any window; the main frame with
// its tool bar and status bar; the About box; and the common part of the
// views (a channel and a sensor made at the first initial update).
#pragma once

#include "quillet/quillet.h"
#include "shell/DemoResources.h"
#include "win32/afx.h"

struct DemoProgram {
  const char* name;
  const CRuntimeClass* document;
  const CRuntimeClass* view;
  DemoTexts texts;
};

// The demonstration's main: "-h" prints its usage; anything else starts the
// application (a document given is opened, else a new one).
int DemoMain(const DemoProgram& program, int argc, char** argv);

class CDemoApp : public CWinApp {
 public:
  explicit CDemoApp(const DemoProgram& program);
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnCmdMsg(UINT id) override;
  void OnAppAbout();

 private:
  const DemoProgram& m_program;
  AfxResources m_resources;
};

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  int OnCreate(LPCREATESTRUCT cs) override;
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
};

class CAboutBox : public CDialog {
 public:
  CAboutBox() : CDialog(100) {}
};

// Documents hold no data.
class CDemoDoc : public CDocument {};

class CDemoView : public CView {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC*) override {}
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnPreparePrinting(CPrintInfo* info) override { return DoPreparePrinting(info); }
  channelClass* m_channel = nullptr;
  mouseSensorClass* m_sensor = nullptr;
};
