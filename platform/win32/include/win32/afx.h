// The part of the application framework that the demonstration shell uses,
// on Motif: an application with its recent-file list kept in a dot file in
// the home folder, a single-document template, a frame with menu bar, tool
// bar and status bar, an empty document, a view, and modal dialogs. Windows
// and their resources (strings, menus, accelerators, tool-bar images, icons
// and dialog templates) are described by an AfxResources table.
#pragma once

#include <X11/Intrinsic.h>

#include <map>
#include <string>
#include <vector>

#include "win32/windows.h"

// Command identifiers of the framework.
enum : UINT {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_PREVIEW = 57608,
  ID_FILE_MRU_FILE1 = 57616,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_UNDO = 57643,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  ID_SEPARATOR = 0,
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  AFX_IDS_APP_TITLE = 57344,
  AFX_IDS_IDLEMESSAGE = 57345,
  IDOK_BUTTON = 1,
};

// Control-bar styles.
#define CBRS_TOP 0x2800u
#define CBRS_BOTTOM 0x8200u
#define CBRS_ALIGN_ANY 0xF000u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0020u

struct CREATESTRUCT {
  DWORD style;
  int cx, cy;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// Resources of a program.
struct AfxMenuItem {
  UINT id;           // 0: separator
  const char* text;  // "&New\tCtrl+N": & marks the mnemonic, after \t the accelerator text
  bool grayed = false;
};
struct AfxPopup {
  const char* title;
  std::vector<AfxMenuItem> items;
};
struct AfxAccelerator {
  const char* keys;  // in the toolkit's translation form, e.g. "Ctrl<Key>n"
  UINT id;
};
struct AfxDialogItem {
  enum Kind { label, icon, button } kind;
  UINT id;
  const char* text;
  int x, y, width, height;  // dialog units
};
struct AfxDialogTemplate {
  const char* caption;
  int x, y, width, height;  // dialog units
  std::vector<AfxDialogItem> items;
};
struct AfxResources {
  std::map<UINT, std::string> strings;
  std::map<UINT, std::vector<AfxPopup>> menus;
  std::map<UINT, std::vector<AfxAccelerator>> accelerators;
  std::map<UINT, std::vector<const char* const*>> toolbarImages;  // XPM data, 16 x 15 each
  std::map<UINT, const char* const*> icons;                       // XPM data
  std::map<UINT, AfxDialogTemplate> dialogs;
};
void AfxSetResources(const AfxResources* resources);
const AfxResources& AfxResources_();
std::string AfxLoadString(UINT id);

class CObject;
struct CRuntimeClass {
  const char* name;
  CObject* (*create)();
  CObject* CreateObject() const { return create(); }
};
#define DECLARE_DYNCREATE(cls) \
 public:                       \
  static const CRuntimeClass class##cls;
#define IMPLEMENT_DYNCREATE(cls, base) \
  const CRuntimeClass cls::class##cls = {#cls, []() -> CObject* { return new cls; }};
#define RUNTIME_CLASS(cls) (&cls::class##cls)

class CObject {
 public:
  virtual ~CObject() = default;
};

class CCmdTarget : public CObject {
 public:
  // A command handled here returns TRUE.
  virtual BOOL OnCmdMsg(UINT id);
};

class CDC {};
class CPrintInfo {};
class CDocument;
class CFrameWnd;
class CView;
class CWinApp;

class CWnd : public CCmdTarget {
 public:
  ~CWnd() override;
  HWND GetSafeHwnd() const { return m_hWnd; }
  Widget GetWidget() const { return m_widget; }
  BOOL IsWindowVisible() const;
  HWND m_hWnd = nullptr;
  Widget m_widget = nullptr;
};

class CDocument : public CCmdTarget {
 public:
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char* path);
  // Writes the document's content: nothing but the file itself here.
  virtual BOOL OnSaveDocument(const char* path);
  void SetTitle(const std::string& title) { m_title = title; }
  const std::string& GetTitle() const { return m_title; }
  void SetPathName(const std::string& path);
  const std::string& GetPathName() const { return m_path; }
  CView* GetView() const { return m_view; }
  CView* m_view = nullptr;

 private:
  std::string m_title, m_path;
};

class CView : public CWnd {
 public:
  CDocument* GetDocument() const { return m_pDocument; }
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnInitialUpdate() {}
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
  virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
  BOOL DoPreparePrinting(CPrintInfo* info);
  BOOL OnCmdMsg(UINT id) override;
  CDocument* m_pDocument = nullptr;
  DWORD m_style = 0;
};

class CControlBar : public CWnd {
 public:
  void SetBarStyle(DWORD style) { m_barStyle = style; }
  DWORD GetBarStyle() const { return m_barStyle; }
  void EnableDocking(DWORD sides) { m_docking = sides; }
  DWORD m_barStyle = 0, m_docking = 0;
  UINT m_id = 0;
};

class CToolBar : public CControlBar {
 public:
  BOOL Create(CWnd* parent, DWORD style, UINT id);
  BOOL LoadBitmap(UINT id);
  BOOL SetButtons(const UINT* ids, int count);
  // The buttons' widgets in slot order (separators included).
  std::vector<Widget> m_slots;
  std::vector<UINT> m_ids;

 private:
  std::vector<const char* const*> m_images;
};

class CStatusBar : public CControlBar {
 public:
  BOOL Create(CWnd* parent, DWORD style, UINT id);
  BOOL SetIndicators(const UINT* ids, int count);
  void SetPaneText(int index, const char* text);
  std::string GetPaneText(int index) const;
  // Grays the CAP, NUM and SCRL panes while their keys are off.
  void UpdateIndicators();
  std::vector<Widget> m_panes;
  std::vector<UINT> m_paneIds;
};

class CFrameWnd : public CWnd {
 public:
  // Builds the main window, its menu bar and the view's window, then the
  // derived class adds its control bars.
  virtual int OnCreate(LPCREATESTRUCT cs);
  void EnableDocking(DWORD sides) { m_docking = sides; }
  void DockControlBar(CControlBar* bar);
  void SetMessageText(const char* text);
  CToolBar* GetToolBar() const { return m_toolBar; }
  CStatusBar* GetStatusBar() const { return m_statusBar; }
  CView* GetActiveView() const { return m_view; }
  Widget GetShell() const { return m_shell; }
  Widget GetMenuItem(UINT id) const;
  void ShowControlBar(CControlBar* bar, bool show);
  // Files dropped on the view are opened as the document.
  void DragAcceptFiles(BOOL accept = TRUE);
  void UpdateTitle();
  BOOL OnCmdMsg(UINT id) override;

  Widget m_shell = nullptr;
  Widget m_mainWindow = nullptr;
  Widget m_menuBar = nullptr;
  CView* m_view = nullptr;
  CDocument* m_document = nullptr;
  CToolBar* m_toolBar = nullptr;
  CStatusBar* m_statusBar = nullptr;
  std::map<UINT, Widget> m_menuItems;
  DWORD m_docking = 0;
};

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_parent(parent) {}
  virtual int DoModal();
  void EndDialog(int result);
  Widget GetDlgItem(UINT id) const;
  UINT m_templateId;

 private:
  CWnd* m_parent;
  int m_result = 0;
  bool m_ended = false;
  std::map<UINT, Widget> m_items;
};

class CSingleDocTemplate : public CObject {
 public:
  CSingleDocTemplate(UINT id, const CRuntimeClass* document, const CRuntimeClass* frame,
                     const CRuntimeClass* view);
  // Part n (0 window title ... 6 file type name) of the template string.
  std::string GetDocString(int part) const;
  UINT m_id;
  const CRuntimeClass* m_document;
  const CRuntimeClass* m_frame;
  const CRuntimeClass* m_view;
};

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* appName);
  ~CWinApp() override;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  int Run();
  BOOL OnCmdMsg(UINT id) override;

  BOOL Enable3dControls() { return TRUE; }
  void LoadStdProfileSettings(UINT recentFiles);
  void AddDocTemplate(CSingleDocTemplate* docTemplate);
  void EnableShellOpen() {}
  // Registering the document type with the desktop is left out: it would
  // take over the user's own choice of program for the file type.
  void RegisterShellFileTypes() {}
  // Opens the command line's file, else a new document. FALSE when the
  // frame could not be made.
  BOOL ProcessShellCommand();
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // Stores the document in the file (the document writes what it holds).
  BOOL SaveDocumentFile(const char* path);
  void OnFilePrintSetup();
  BOOL OpenDocumentFile(const char* path);
  void AddToRecentFileList(const char* path);
  const std::vector<std::string>& RecentFiles() const { return m_recent; }
  // Closes the main window: the view and frame go, then the event loop ends.
  void CloseMainWindow();

  const char* m_pszAppName;
  CFrameWnd* m_pMainWnd = nullptr;
  XtAppContext m_app = nullptr;
  Widget m_top = nullptr;
  std::vector<std::string> m_args;
  bool m_quit = false;

 private:
  BOOL MakeFrame();
  void InitialUpdateFrame();
  void SaveRecentFiles() const;
  void UpdateRecentMenu();
  std::string RecentFilePath() const;
  CSingleDocTemplate* m_template = nullptr;
  std::vector<std::string> m_recent;
  UINT m_recentCount = 0;
  bool m_shown = false;
};

CWinApp* AfxGetApp();
// Opens the display, runs InitInstance and the event loop of the one
// application object; returns the process's exit status.
int AfxWinMain(int argc, char** argv);
// The same without the event loop, for tests: FALSE when start-up failed.
BOOL AfxStart(int argc, char** argv);
// The first file of dropped data: names ending in a zero byte, or a list of
// file: URIs (%-escapes decoded); empty when there is none.
std::string AfxDroppedFile(const std::string& data, bool uriList);
// Virtual-key code of an X key symbol (letters as capitals).
UINT AfxVirtualKey(unsigned long keysym);
