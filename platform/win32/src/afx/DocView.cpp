// Documents without data, views, the document template and modal dialogs.
#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>
#include <stdio.h>

#include "Internal.h"
#include "win32/tvwin.h"

// Supplies default documents and views, the template that names their classes, and modal dialogs
// built from resource tables. A document keeps a path and a title but no contents, so opening it
// just tests that the file can be read. The print commands run through the view's preparation
// step, which by default shows a message and refuses. CDialog::DoModal creates the widgets, runs
// an event loop of its own until EndDialog sets m_ended, and then takes everything down and
// returns the result.
BOOL CDocument::OnNewDocument() {
  m_path.clear();
  m_title = "Untitled";
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
  FILE* file = path ? fopen(path, "rb") : nullptr;
  if (!file) return FALSE;
  fclose(file);  // the document reads nothing
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
  FILE* file = path ? fopen(path, "wb") : nullptr;
  if (!file) return FALSE;
  return fclose(file) == 0;
}

void CDocument::SetPathName(const std::string& path) {
  m_path = path;
  // "/tmp/plan.txt" gives the title "plan.txt"; a path without a slash is used whole.
  size_t slash = path.rfind('/');
  m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}

BOOL CView::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

void CView::OnSize(UINT, int, int) {}
void CView::OnKeyDown(UINT, UINT, UINT) {}
BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CView::DoPreparePrinting(CPrintInfo*) {
  MessageBoxA(nullptr, "No printer is set up on this machine.", AfxLoadString(AFX_IDS_APP_TITLE).c_str(),
              MB_OK | MB_ICONWARNING);
  return FALSE;
}

BOOL CView::OnCmdMsg(UINT id) {
  if (id != ID_FILE_PRINT && id != ID_FILE_PRINT_PREVIEW) return FALSE;
  CPrintInfo info;
  // DoPreparePrinting answers FALSE, so the begin and end steps run only where OnPreparePrinting
  // says otherwise. The command counts as handled either way.
  if (OnPreparePrinting(&info)) {
    OnBeginPrinting(nullptr, &info);
    OnEndPrinting(nullptr, &info);
  }
  return TRUE;
}

CSingleDocTemplate::CSingleDocTemplate(UINT id, const CRuntimeClass* document, const CRuntimeClass* frame,
                                       const CRuntimeClass* view)
    : m_id(id), m_document(document), m_frame(frame), m_view(view) {}

// Parts are separated by newlines and counted from 0. In "A\nB\nC\nD\n.txt" part 4 is ".txt", and
// part 5 is empty because no newline is left.
std::string CSingleDocTemplate::GetDocString(int part) const {
  std::string text = AfxLoadString(m_id);
  for (int i = 0; i < part; ++i) {
    size_t newline = text.find('\n');
    if (newline == std::string::npos) return {};
    text = text.substr(newline + 1);
  }
  return text.substr(0, text.find('\n'));
}

namespace {

// Callback data that pairs a dialog with the result one of its buttons gives. It has to stay at
// its address while the dialog is up.
struct Ending {
  CDialog* dialog;
  int result;
};

void itemChosen(Widget, XtPointer data, XtPointer) {
  auto* ending = static_cast<Ending*>(data);
  ending->dialog->EndDialog(ending->result);
}

// Dialog units of an 8-point font.
int unitsX(int x) { return x * 3 / 2; }
// Integer division drops the fraction: 10 units high give 130 / 8 = 16 pixels.
int unitsY(int y) { return y * 13 / 8; }

}  // namespace

int CDialog::DoModal() {
  auto found = AfxResources_().dialogs.find(m_templateId);
  CWinApp* app = AfxGetApp();
  // -1 means the dialog could not be shown: no template under this id, or no application shell
  // yet.
  if (found == AfxResources_().dialogs.end() || !app || !app->m_top) return -1;
  const AfxDialogTemplate& layout = found->second;
  Widget parent = m_parent && m_parent->GetWidget() ? m_parent->GetWidget() : app->m_top;
  std::string name = "dialog" + std::to_string(m_templateId);
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), ++n;
  XtSetArg(args[n], XmNwidth, unitsX(layout.width)), ++n;
  XtSetArg(args[n], XmNheight, unitsY(layout.height)), ++n;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), ++n;
  // Otherwise Motif would take the dialog down at a button press; here EndDialog decides when it
  // ends.
  XtSetArg(args[n], XmNautoUnmanage, False), ++n;
  XtSetArg(args[n], XmNnoResize, True), ++n;
  m_widget = XmCreateBulletinBoardDialog(parent, const_cast<char*>(name.c_str()), args, n);
  m_hWnd = tvwin::windowOf(m_widget);
  XtVaSetValues(XtParent(m_widget), XmNtitle, layout.caption, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  std::vector<Ending> endings;
  // The callbacks hold pointers into this vector, so it must not reallocate. There is at most one
  // entry for each item, plus one for closing the window.
  endings.reserve(layout.items.size() + 1);
  for (const AfxDialogItem& item : layout.items) {
    std::string itemName = (item.kind == AfxDialogItem::button ? "button" : "item") + std::to_string(item.id);
    Widget w = nullptr;
    if (item.kind == AfxDialogItem::icon) {
      auto icon = AfxResources_().icons.find(item.id);
      Pixmap pixmap = icon == AfxResources_().icons.end() ? 0 : afx::pixmapFromXpm(m_widget, icon->second);
      w = XtVaCreateManagedWidget(itemName.c_str(), xmLabelWidgetClass, m_widget, XmNlabelType, XmPIXMAP,
                                  XmNlabelPixmap, pixmap, XmNx, unitsX(item.x), XmNy, unitsY(item.y), nullptr);
    } else {
      XmString text = XmStringCreateLocalized(const_cast<char*>(item.text));
      w = XtVaCreateManagedWidget(
          itemName.c_str(), item.kind == AfxDialogItem::button ? xmPushButtonWidgetClass : xmLabelWidgetClass,
          m_widget, XmNlabelString, text, XmNx, unitsX(item.x), XmNy, unitsY(item.y), XmNalignment,
          XmALIGNMENT_BEGINNING, nullptr);
      // An item with a zero width or height keeps the size its label asks for.
      if (item.width && item.height)
        XtVaSetValues(w, XmNwidth, unitsX(item.width), XmNheight, unitsY(item.height), XmNrecomputeSize,
                      False, nullptr);
      XmStringFree(text);
      if (item.kind == AfxDialogItem::button) {
        endings.push_back({this, int(item.id)});
        XtAddCallback(w, XmNactivateCallback, itemChosen, &endings.back());
        if (item.id == IDOK_BUTTON) XtVaSetValues(m_widget, XmNdefaultButton, w, nullptr);
      }
    }
    // Items that share an id overwrite one another here, so GetDlgItem finds the last of them.
    m_items[item.id] = w;
  }
  // Closing the window through the window manager ends the dialog like Cancel; XmDO_NOTHING above
  // keeps Motif from acting on it first.
  endings.push_back({this, IDCANCEL});
  Atom deleteWindow = XmInternAtom(XtDisplay(m_widget), const_cast<char*>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(XtParent(m_widget), deleteWindow, itemChosen, &endings.back());
  // Reset for each run, or a dialog object used a second time would leave the loop at once.
  m_ended = false;
  XtManageChild(m_widget);
  while (!m_ended) XtAppProcessEvent(app->m_app, XtIMAll);
  // The record is removed while the widget still exists, since destroyWindow takes its destroy
  // callback off it. Destroying the shell then removes the items, and the pointers to them are
  // cleared.
  tvwin::destroyWindow(m_hWnd);
  m_hWnd = nullptr;
  XtDestroyWidget(XtParent(m_widget));
  m_widget = nullptr;
  m_items.clear();
  return m_result;
}

void CDialog::EndDialog(int result) {
  // Just records the result. The widgets live on until the running callback returns and the loop
  // in DoModal sees m_ended.
  m_result = result;
  m_ended = true;
}

Widget CDialog::GetDlgItem(UINT id) const {
  auto found = m_items.find(id);
  return found == m_items.end() ? nullptr : found->second;
}
