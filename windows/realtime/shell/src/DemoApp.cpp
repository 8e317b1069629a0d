/*
 * Carries a demonstration program from its command line to an open window. DemoMain either prints
 * the usage or passes control to AfxWinMain, which runs the CDemoApp object the program has
 * already constructed. InitInstance then builds the kernel, the universe and the document template
 * in that order, and the shell command opens the first document, whose frame sets up its bars in
 * OnCreate. ExitInstance takes the kernel down again.
 */
#include "shell/DemoApp.h"

#include <cstdio>
#include <cstring>

int DemoMain(const DemoProgram& program, int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: %s [DOCUMENT.wrl]\n"
           "Shows the document in a window, or a new document when none is given.\n",
           program.name);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  return AfxWinMain(argc, argv);
}

CDemoApp::CDemoApp(const DemoProgram& program)
    : CWinApp(program.name), m_program(program), m_resources(makeDemoResources(program.texts)) {
  // The framework gets a pointer to the member, so the application object must outlive its use;
  // m_program is likewise only a reference.
  AfxSetResources(&m_resources);
}

BOOL CDemoApp::InitInstance() {
  Enable3dControls();
  LoadStdProfileSettings(4);
  // Views reach the kernel through this global while the shell command creates them, so it must be
  // set first.
  quilletInstance = new quilletClass;
  new universeClass(1);
  AddDocTemplate(new CSingleDocTemplate(128, m_program.document, RUNTIME_CLASS(CMainFrame), m_program.view));
  EnableShellOpen();
  RegisterShellFileTypes();
  if (!ProcessShellCommand()) return FALSE;
  m_pMainWnd->DragAcceptFiles();
  return TRUE;
}

int CDemoApp::ExitInstance() {
  if (quilletInstance) {
    delete quilletInstance;
    quilletInstance = nullptr;
  }
  return CWinApp::ExitInstance();
}

BOOL CDemoApp::OnCmdMsg(UINT id) {
  if (id == ID_APP_ABOUT) {
    OnAppAbout();
    return TRUE;
  }
  return CWinApp::OnCmdMsg(id);
}

void CDemoApp::OnAppAbout() {
  CAboutBox about;
  about.DoModal();
}

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  static const UINT buttons[] = {ID_FILE_NEW,   ID_FILE_OPEN,  ID_FILE_SAVE, ID_SEPARATOR,  ID_EDIT_CUT,
                                 ID_EDIT_COPY,  ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT};
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_VIEW_TOOLBAR) ||
      !m_wndToolBar.LoadBitmap(128) || !m_wndToolBar.SetButtons(buttons, 10))
    return -1;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_VIEW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(indicators, 4))
    return -1;
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  return 0;
}

BOOL CDemoView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CView::PreCreateWindow(cs);
}

void CDemoView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // Size messages can arrive before the first initial update has made the channel, hence the null
  // test.
  if (IsWindowVisible() && m_channel) m_channel->update();
}
