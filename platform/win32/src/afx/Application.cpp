// The application: start-up, the event loop, commands of the application,
// the document template and the recent-file list.
#include <Xm/FileSB.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <ctype.h>
#include <errno.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>

#include "Internal.h"
#include "win32/tvwin.h"

namespace {

// Runs a single-document program on Motif. AfxWinMain calls AfxStart, which opens the display and
// calls InitInstance, and then Run handles events until m_quit is set. New, Open and the command
// line meet in MakeFrame, which builds frame, document and view once; later documents reuse them.
// Successful opens and saves set the path and move it to the front of the recent list, which is
// written to disk and shown in the menu at once. The Motif callbacks reach the application through
// the theApp pointer that the constructor sets.
CWinApp* theApp = nullptr;

// The file chosen in a file selection box, or an empty text.
std::string chosenFile(Widget dialog, XtPointer call) {
  auto* chosen = static_cast<XmFileSelectionBoxCallbackStruct*>(call);
  char* path = nullptr;
  if (chosen->value) path = static_cast<char*>(XmStringUnparse(chosen->value, nullptr, XmCHARSET_TEXT,
                                                               XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  // The text is copied before XtFree releases the buffer. XtFree accepts null, so an empty choice
  // takes the same way.
  std::string result = path ? path : "";
  XtFree(path);
  // The box is taken down before the caller opens or saves, so a message about a failure does not
  // appear behind it.
  XtUnmanageChild(dialog);
  return result;
}

void openChosen(Widget dialog, XtPointer, XtPointer call) {
  std::string path = chosenFile(dialog, call);
  if (!path.empty() && theApp) theApp->OpenDocumentFile(path.c_str());
}

void saveChosen(Widget dialog, XtPointer, XtPointer call) {
  std::string path = chosenFile(dialog, call);
  if (!path.empty() && theApp) theApp->SaveDocumentFile(path.c_str());
}

void closeDialog(Widget dialog, XtPointer, XtPointer) { XtUnmanageChild(dialog); }

// A file selection box for the template's files, made once per purpose.
Widget fileDialog(Widget parent, const char* name, const char* title, XtCallbackProc chosen,
                  const std::string& extension) {
  Widget dialog = XmCreateFileSelectionDialog(parent, const_cast<char*>(name), nullptr, 0);
  // The title belongs to the dialog shell, which is the parent of the selection box.
  XtVaSetValues(XtParent(dialog), XmNtitle, title, nullptr);
  XtAddCallback(dialog, XmNokCallback, chosen, nullptr);
  XtAddCallback(dialog, XmNcancelCallback, closeDialog, nullptr);
  XtUnmanageChild(XmFileSelectionBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  // The template's extension, matched in either case.
  std::string pattern = "*";
  // Letters become two-letter sets and other characters stay: ".txt" gives "*.[tT][xX][tT]". An
  // empty extension leaves "*", which matches every name.
  for (char c : extension) {
    if (isalpha(static_cast<unsigned char>(c)))
      pattern += std::string("[") + char(tolower(c)) + char(toupper(c)) + "]";
    else pattern += c;
  }
  XmString text = XmStringCreateLocalized(const_cast<char*>(pattern.c_str()));
  XtVaSetValues(dialog, XmNpattern, text, nullptr);
  XmStringFree(text);
  return dialog;
}

void closeFrame(Widget, XtPointer, XtPointer) {
  if (theApp) theApp->CloseMainWindow();
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CWinApp* AfxGetApp() { return theApp; }

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { theApp = this; }

CWinApp::~CWinApp() {
  // A newer application object may have taken the pointer over, so it is cleared only if it still
  // points here.
  if (theApp == this) theApp = nullptr;
  delete m_template;
}

int CWinApp::ExitInstance() {
  SaveRecentFiles();
  return 0;
}

// XtAppProcessEvent waits for one event and handles it, so m_quit is looked at between events and
// a callback that sets it still finishes.
int CWinApp::Run() {
  while (!m_quit) XtAppProcessEvent(m_app, XtIMAll);
  return ExitInstance();
}

BOOL CWinApp::OnCmdMsg(UINT id) {
  switch (id) {
    case ID_FILE_NEW: OnFileNew(); return TRUE;
    case ID_FILE_OPEN: OnFileOpen(); return TRUE;
    case ID_FILE_SAVE: OnFileSave(); return TRUE;
    case ID_FILE_SAVE_AS: OnFileSaveAs(); return TRUE;
    case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return TRUE;
    case ID_APP_EXIT: CloseMainWindow(); return TRUE;
    default: break;
  }
  // With two recent files, ID_FILE_MRU_FILE1 + 1 opens m_recent[1], while + 2 is past the end and
  // returns FALSE.
  if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + m_recent.size()) {
    // A copy is needed, because OpenDocumentFile reorders m_recent while it still uses the path.
    std::string path = m_recent[id - ID_FILE_MRU_FILE1];
    OpenDocumentFile(path.c_str());
    return TRUE;
  }
  return FALSE;
}

// Takes ownership: the previous template is deleted here and the last one in the destructor.
void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) {
  delete m_template;
  m_template = docTemplate;
}

std::string CWinApp::RecentFilePath() const {
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : ".") + "/." + m_pszAppName + "rc";
}

void CWinApp::LoadStdProfileSettings(UINT recentFiles) {
  // UpdateRecentMenu fills four menu items, so a longer list would have entries without a place.
  // Zero switches the list off, for saving too.
  m_recentCount = recentFiles > 4 ? 4 : recentFiles;
  m_recent.clear();
  std::ifstream in(RecentFilePath());
  std::string line;
  while (std::getline(in, line) && m_recent.size() < m_recentCount)
    if (line.compare(0, 4, "File") == 0 && line.find('=') != std::string::npos)
      m_recent.push_back(line.substr(line.find('=') + 1));
}

// The list goes into a second file that is then renamed over the first, so a file that cannot be
// created leaves the old list in place. The inner block closes the stream before the rename.
void CWinApp::SaveRecentFiles() const {
  if (!m_recentCount) return;
  std::string path = RecentFilePath();
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return;
    out << "[Recent File List]\n";
    for (size_t i = 0; i < m_recent.size(); ++i) out << "File" << i + 1 << "=" << m_recent[i] << "\n";
    if (!out) return;
  }
  rename(temporary.c_str(), path.c_str());
}

void CWinApp::AddToRecentFileList(const char* path) {
  if (!m_recentCount) return;
  // realpath makes different spellings of one file compare equal. When it fails, the path is kept
  // as given.
  char* absolute = realpath(path, nullptr);
  std::string entry = absolute ? absolute : path;
  free(absolute);
  // An entry already present moves to the front instead of appearing twice. With a limit of four,
  // opening c from a, b, c, d gives c, a, b, d; opening e instead gives e, a, b, c and drops d.
  for (auto i = m_recent.begin(); i != m_recent.end(); ++i)
    if (*i == entry) {
      m_recent.erase(i);
      break;
    }
  m_recent.insert(m_recent.begin(), entry);
  if (m_recent.size() > m_recentCount) m_recent.resize(m_recentCount);
  SaveRecentFiles();
  UpdateRecentMenu();
}

void CWinApp::UpdateRecentMenu() {
  if (!m_pMainWnd) return;
  for (UINT i = 0; i < 4; ++i) {
    Widget item = m_pMainWnd->GetMenuItem(ID_FILE_MRU_FILE1 + i);
    if (!item) continue;
    std::string label;
    // The second entry "/tmp/plan.txt" is labelled "2 plan.txt" and has the mnemonic 2. With an
    // empty list the first item stays as a grayed "Recent File" and the others are hidden.
    if (i < m_recent.size()) label = std::to_string(i + 1) + " " + baseName(m_recent[i]);
    else if (i == 0) label = "Recent File";
    if (label.empty()) {
      XtUnmanageChild(item);
      continue;
    }
    XmString text = XmStringCreateLocalized(const_cast<char*>(label.c_str()));
    XtVaSetValues(item, XmNlabelString, text, XmNsensitive, i < m_recent.size(), XmNmnemonic,
                  i < m_recent.size() ? KeySym('1' + i) : KeySym(0), nullptr);
    XmStringFree(text);
    XtManageChild(item);
  }
}

// Builds the frame on the first call and returns TRUE at once later, so callers may use it freely
// before touching m_pMainWnd.
BOOL CWinApp::MakeFrame() {
  if (m_pMainWnd) return TRUE;
  if (!m_template) return FALSE;
  auto* frame = static_cast<CFrameWnd*>(m_template->m_frame->CreateObject());
  auto* document = static_cast<CDocument*>(m_template->m_document->CreateObject());
  auto* view = static_cast<CView*>(m_template->m_view->CreateObject());
  // The four links are set before OnCreate, so that code run from there can get from frame to view
  // and document. m_pMainWnd is set early for the same reason and taken back if OnCreate returns
  // -1.
  frame->m_document = document;
  frame->m_view = view;
  view->m_pDocument = document;
  document->m_view = view;
  frame->m_shell = m_top;
  m_pMainWnd = frame;
  CREATESTRUCT cs{0, 640, 480};
  if (frame->OnCreate(&cs) == -1) {
    m_pMainWnd = nullptr;
    delete view;
    delete document;
    delete frame;
    return FALSE;
  }
  Atom deleteWindow = XmInternAtom(XtDisplay(m_top), const_cast<char*>("WM_DELETE_WINDOW"), False);
  // Motif must not destroy the shell itself when the window manager asks to close it; closeFrame
  // leaves that to CloseMainWindow.
  XtVaSetValues(m_top, XmNdeleteResponse, XmDO_NOTHING, XmNtoolTipEnable, True, nullptr);
  XmAddWMProtocolCallback(m_top, deleteWindow, closeFrame, nullptr);
  XtRealizeWidget(m_top);
  UpdateRecentMenu();
  XmProcessTraversal(view->GetWidget(), XmTRAVERSE_CURRENT);
  return TRUE;
}

void CWinApp::OnFileNew() {
  if (!MakeFrame()) return;
  CDocument* document = m_pMainWnd->m_document;
  if (!document->OnNewDocument()) return;
  InitialUpdateFrame();
}

void CWinApp::InitialUpdateFrame() {
  m_pMainWnd->UpdateTitle();
  CView* view = m_pMainWnd->m_view;
  view->OnInitialUpdate();
  // A frame shown for the first time tells its view its size.
  if (m_shown) return;
  // OnSize is sent here once, after the first OnInitialUpdate; later documents in the same frame
  // skip it.
  m_shown = true;
  Dimension width = 0, height = 0;
  XtVaGetValues(view->GetWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
  view->OnSize(0, width, height);
}

BOOL CWinApp::OpenDocumentFile(const char* path) {
  if (!MakeFrame()) return FALSE;
  CDocument* document = m_pMainWnd->m_document;
  struct stat st;
  // Folders are refused before the document is asked, since fopen can open a directory for
  // reading.
  bool folder = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
  if (folder || !document->OnOpenDocument(path)) {
    // stat is repeated so that errno belongs to this path. If it succeeds, the file exists and the
    // document itself refused it.
    const char* reason = folder                     ? strerror(EISDIR)
                         : stat(path, &st) != 0     ? strerror(errno)
                                                    : "not a document it reads";
    fprintf(stderr, "%s: cannot open the document %s: %s\n", m_pszAppName, path, reason);
    std::string text = std::string("Cannot open the document ") + path + ".";
    MessageBoxA(nullptr, text.c_str(), AfxLoadString(AFX_IDS_APP_TITLE).c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
  // The path is set after the open succeeded and before InitialUpdateFrame updates the title. A
  // failed open leaves the old path and title alone.
  document->SetPathName(path);
  AddToRecentFileList(path);
  InitialUpdateFrame();
  return TRUE;
}

void CWinApp::OnFileOpen() {
  if (!m_pMainWnd) return;
  // One box serves the whole run, so its pattern comes from the template present at the first use.
  static Widget dialog = nullptr;
  if (!dialog)
    dialog = fileDialog(m_top, "openDialog", "Open", openChosen, m_template ? m_template->GetDocString(4) : "");
  XtManageChild(dialog);
}

void CWinApp::OnFileSaveAs() {
  if (!m_pMainWnd) return;
  static Widget dialog = nullptr;
  if (!dialog)
    dialog = fileDialog(m_top, "saveDialog", "Save As", saveChosen, m_template ? m_template->GetDocString(4) : "");
  XtManageChild(dialog);
}

void CWinApp::OnFileSave() {
  if (!m_pMainWnd || !m_pMainWnd->m_document) return;
  std::string path = m_pMainWnd->m_document->GetPathName();
  // A new document has an empty path, so its first save asks for a name.
  if (path.empty()) OnFileSaveAs();
  else SaveDocumentFile(path.c_str());
}

BOOL CWinApp::SaveDocumentFile(const char* path) {
  if (!m_pMainWnd || !m_pMainWnd->m_document) return FALSE;
  CDocument* document = m_pMainWnd->m_document;
  if (!document->OnSaveDocument(path)) {
    std::string text = std::string("Cannot save the document ") + path + ".";
    MessageBoxA(nullptr, text.c_str(), AfxLoadString(AFX_IDS_APP_TITLE).c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
  document->SetPathName(path);
  AddToRecentFileList(path);
  m_pMainWnd->UpdateTitle();
  return TRUE;
}

void CWinApp::OnFilePrintSetup() {
  MessageBoxA(nullptr, "No printer is set up on this machine.",
              AfxLoadString(AFX_IDS_APP_TITLE).c_str(), MB_OK | MB_ICONWARNING);
}

// Opens the first argument or else a new document. A file that fails to open does not end
// start-up: OpenDocumentFile has shown the message and the frame exists.
BOOL CWinApp::ProcessShellCommand() {
  if (m_args.size() > 1) {
    if (!MakeFrame()) return FALSE;
    OpenDocumentFile(m_args[1].c_str());
    return TRUE;
  }
  OnFileNew();
  return m_pMainWnd != nullptr;
}

void CWinApp::CloseMainWindow() {
  if (!m_pMainWnd) {
    m_quit = true;
    return;
  }
  CFrameWnd* frame = m_pMainWnd;
  XtUnmapWidget(m_top);
  // The view goes first (it deletes what it made), then the document and the
  // frame; their widgets stay until the process ends, since the kernel may
  // still draw into them until ExitInstance.
  delete frame->m_view;
  // m_pMainWnd stays set, so the deleted parts are nulled: a second call then deletes nothing, and
  // SaveDocumentFile sees that there is no document.
  frame->m_view = nullptr;
  delete frame->m_document;
  frame->m_document = nullptr;
  m_quit = true;
}

BOOL AfxStart(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  // The arguments are copied first, because XtVaOpenApplication removes the options it knows from
  // argv.
  for (int i = 0; i < argc; ++i) app->m_args.push_back(argv[i]);
  std::string className = app->m_pszAppName;
  // X resource classes begin with a capital by custom: "editor" becomes "Editor".
  if (!className.empty()) className[0] = char(toupper(className[0]));
  app->m_top = XtVaOpenApplication(&app->m_app, className.c_str(), nullptr, 0, &argc, argv, nullptr,
                                   applicationShellWidgetClass, XmNwidth, 640, XmNheight, 480, nullptr);
  if (!app->m_top) return FALSE;
  // The context has to be in place before InitInstance, which may already create windows.
  tvwin::setAppContext(app->m_app, app->m_top);
  return app->InitInstance();
}

int AfxWinMain(int argc, char** argv) {
  if (!AfxStart(argc, argv)) {
    CWinApp* app = AfxGetApp();
    // A failed start still goes through ExitInstance. If the settings were not loaded yet,
    // m_recentCount is zero and no file is written, provided it starts at zero.
    if (app) app->ExitInstance();
    return 1;
  }
  return AfxGetApp()->Run();
}
