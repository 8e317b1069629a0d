// The frame: main window, menu bar, the view's window, control bars, and the
// routing of commands.
#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <string.h>

#include "Internal.h"
#include "win32/tvwin.h"

namespace {

// The command id travels in the pointer value itself, not in storage it points to; the
// XtAddCallback calls in OnCreate pack it the same way.
void menuChosen(Widget, XtPointer data, XtPointer) { afx::dispatch(UINT(uintptr_t(data))); }

CFrameWnd* frameOf(XtPointer data) { return static_cast<CFrameWnd*>(data); }

// The size is read back from the widget rather than from the callback's arguments. A resize that
// arrives while the frame has no view is dropped.
void viewResized(Widget widget, XtPointer data, XtPointer) {
  CFrameWnd* frame = frameOf(data);
  if (!frame->m_view) return;
  Dimension width = 0, height = 0;
  XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
  frame->m_view->OnSize(0, width, height);
}

// One handler serves three event types. A click asks Motif to give the view the keyboard focus,
// and goes no further. Key presses and releases both refresh the status bar's indicators, but a
// release never reaches the view.
void viewKey(Widget widget, XtPointer data, XEvent* event, Boolean*) {
  CFrameWnd* frame = frameOf(data);
  if (event->type == ButtonPress) {
    XmProcessTraversal(widget, XmTRAVERSE_CURRENT);
    return;
  }
  if (frame->m_statusBar && (event->type == KeyPress || event->type == KeyRelease))
    frame->m_statusBar->UpdateIndicators();
  if (event->type != KeyPress || !frame->m_view) return;
  // Index 0 takes the key's unshifted symbol, so Shift makes no difference here: the A key gives
  // XK_a and arrives as 'A' (0x41). Keys that AfxVirtualKey maps to 0 are not passed on.
  KeySym keysym = XLookupKeysym(&event->xkey, 0);
  if (UINT key = AfxVirtualKey(keysym)) frame->m_view->OnKeyDown(key, 1, 0);
}

// The Xt action that the accelerator table names. Its parameter is the decimal id as text, so
// "afxCommand(7)" arrives as params[0] = "7"; with another number of parameters nothing runs.
void commandAction(Widget, XEvent*, String* params, Cardinal* count) {
  if (*count == 1) afx::dispatch(UINT(strtoul(params[0], nullptr, 10)));
}

}  // namespace

namespace afx {

// The action is registered once per process, while the translations are installed on whichever
// widget is passed. Registering comes first, so that the name in the table can be resolved.
void installAccelerators(Widget widget) {
  static bool registered = false;
  if (!registered) {
    static XtActionsRec actions[] = {{const_cast<char*>("afxCommand"), commandAction}};
    XtAppAddActions(XtWidgetToApplicationContext(widget), actions, 1);
    registered = true;
  }
  // Id 128 also keys the icon, the menus and the title string in this file. Without an accelerator
  // table the widget keeps its translations as they are.
  auto found = AfxResources_().accelerators.find(128);
  if (found == AfxResources_().accelerators.end()) return;
  // Builds one translation line per accelerator: keys K and id 7 become "K: afxCommand(7)".
  // Overriding replaces clashing bindings and leaves the widget's others in place.
  std::string table;
  for (const AfxAccelerator& accelerator : found->second)
    table += std::string(accelerator.keys) + ": afxCommand(" + std::to_string(accelerator.id) + ")\n";
  XtOverrideTranslations(widget, XtParseTranslationTable(table.c_str()));
}

// A fixed list, not a query of the targets: OnCreate makes the menu items of other ids
// insensitive, so a new command must be added here before its item can be chosen. The recent files
// cover ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3.
bool handled(UINT id) {
  switch (id) {
    case ID_FILE_NEW: case ID_FILE_OPEN: case ID_FILE_SAVE: case ID_FILE_SAVE_AS:
    case ID_FILE_PRINT_SETUP: case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW: case ID_APP_ABOUT: case ID_APP_EXIT: case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR: case ID_NEXT_PANE: case ID_PREV_PANE:
      return true;
    default:
      return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 4;
  }
}

// The first target to return TRUE ends the routing, so a view can take a command before the
// document or frame sees it. Without a main window the application is asked directly.
void dispatch(UINT id) {
  CWinApp* app = AfxGetApp();
  CFrameWnd* frame = app ? app->m_pMainWnd : nullptr;
  if (frame) {
    if (frame->m_view && frame->m_view->OnCmdMsg(id)) return;
    if (frame->m_document && frame->m_document->OnCmdMsg(id)) return;
    if (frame->OnCmdMsg(id)) return;
  }
  if (app) app->OnCmdMsg(id);
}

}  // namespace afx

// The default refuses the command, which lets dispatch try the next target.
BOOL CCmdTarget::OnCmdMsg(UINT) { return FALSE; }

CWnd::~CWnd() {
  if (m_hWnd) tvwin::destroyWindow(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

// Needs m_shell and m_view set beforehand, as both are used unchecked. The menu bar and view are
// created as children of the main window, so that comes first; `cs` supplies just the view's
// starting size.
int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  m_widget = m_shell;
  m_hWnd = tvwin::windowOf(m_shell);
  auto icon = AfxResources_().icons.find(128);
  if (icon != AfxResources_().icons.end())
    XtVaSetValues(m_shell, XmNiconPixmap, afx::pixmapFromXpm(m_shell, icon->second), nullptr);
  m_mainWindow = XmCreateMainWindow(m_shell, const_cast<char*>("mainWindow"), nullptr, 0);
  XtManageChild(m_mainWindow);

  m_menuBar = XmCreateMenuBar(m_mainWindow, const_cast<char*>("menuBar"), nullptr, 0);
  auto menus = AfxResources_().menus.find(128);
  if (menus != AfxResources_().menus.end())
    for (const AfxPopup& popup : menus->second) {
      // labelText resets this at each call, so an item without '&' does not inherit the mnemonic
      // of the one before.
      char mnemonic = 0;
      std::string title = afx::labelText(popup.title, &mnemonic);
      Widget pane = XmCreatePulldownMenu(m_menuBar, const_cast<char*>((title + "Menu").c_str()), nullptr, 0);
      Widget cascade = XtVaCreateManagedWidget(title.c_str(), xmCascadeButtonWidgetClass, m_menuBar,
                                               XmNsubMenuId, pane, XmNmnemonic, KeySym(mnemonic), nullptr);
      // Motif sets the help widget apart at the far end of the bar. The comparison sees the title
      // with its '&' already removed.
      if (title == "Help") XtVaSetValues(m_menuBar, XmNmenuHelpWidget, cascade, nullptr);
      int separators = 0;
      for (const AfxMenuItem& item : popup.items) {
        // Id 0 marks a separator; the counter restarts in each pane, giving separator1, separator2
        // and so on.
        if (item.id == 0) {
          XtVaCreateManagedWidget(("separator" + std::to_string(++separators)).c_str(),
                                  xmSeparatorWidgetClass, pane, nullptr);
          continue;
        }
        std::string label = afx::labelText(item.text, &mnemonic);
        // The text after the tab is for display only; the key itself is bound by
        // installAccelerators. "&Open\tCtrl+O" gives the label "Open" and the key text "Ctrl+O".
        const char* tab = strchr(item.text, '\t');
        XmString text = XmStringCreateLocalized(const_cast<char*>(label.c_str()));
        XmString keys = XmStringCreateLocalized(const_cast<char*>(tab ? tab + 1 : ""));
        std::string name = "item" + std::to_string(item.id);
        bool toggle = item.id == ID_VIEW_TOOLBAR || item.id == ID_VIEW_STATUS_BAR;
        Widget w = XtVaCreateManagedWidget(
            name.c_str(), toggle ? xmToggleButtonWidgetClass : xmPushButtonWidgetClass, pane,
            XmNlabelString, text, XmNacceleratorText, keys, XmNmnemonic, KeySym(mnemonic),
            XmNsensitive, Boolean(!item.grayed && afx::handled(item.id)), nullptr);
        if (toggle) {
          // Both bar items start checked, and ShowControlBar moves the mark afterwards. The
          // indicator stays drawn when off, so the item still reads as a toggle.
          XtVaSetValues(w, XmNset, XmSET, XmNvisibleWhenOff, True, nullptr);
          XtAddCallback(w, XmNvalueChangedCallback, menuChosen, XtPointer(uintptr_t(item.id)));
        } else {
          XtAddCallback(w, XmNactivateCallback, menuChosen, XtPointer(uintptr_t(item.id)));
        }
        // The label widget keeps its own copies of compound strings, so these can be freed at
        // once.
        XmStringFree(text);
        XmStringFree(keys);
        m_menuItems[item.id] = w;
        // Room for the whole recent-file list behind its first entry.
        if (item.id == ID_FILE_MRU_FILE1)
          for (UINT more = 1; more < 4; ++more) {
            // Created but not managed, so the three extra entries (ids +1 to +3) take no space in
            // the pane until something manages them. They are in m_menuItems already, where
            // GetMenuItem finds them.
            Widget extra = XtVaCreateWidget(("item" + std::to_string(item.id + more)).c_str(),
                                            xmPushButtonWidgetClass, pane, nullptr);
            XtAddCallback(extra, XmNactivateCallback, menuChosen, XtPointer(uintptr_t(item.id + more)));
            m_menuItems[item.id + more] = extra;
          }
      }
    }
  XtManageChild(m_menuBar);

  // The view's hook runs before its style is stored and before the size reaches the widget.
  CREATESTRUCT viewStyle{WS_CHILD | WS_VISIBLE, cs->cx, cs->cy};
  m_view->PreCreateWindow(viewStyle);
  m_view->m_style = viewStyle.style;
  // Traversal must be on, or the view could not take the keyboard focus that viewKey asks for on a
  // click.
  Widget view = XtVaCreateManagedWidget("view", xmDrawingAreaWidgetClass, m_mainWindow, XmNwidth,
                                        viewStyle.cx, XmNheight, viewStyle.cy, XmNtraversalOn, True,
                                        XmNbackground, BlackPixelOfScreen(XtScreen(m_mainWindow)),
                                        nullptr);
  // The widget and handle are stored before the callbacks that call into the view are attached.
  m_view->m_widget = view;
  m_view->m_hWnd = tvwin::windowOf(view);
  XtAddCallback(view, XmNresizeCallback, viewResized, this);
  XtAddEventHandler(view, KeyPressMask | KeyReleaseMask | ButtonPressMask, False, viewKey, this);
  afx::installAccelerators(view);
  XtVaSetValues(m_mainWindow, XmNmenuBar, m_menuBar, XmNworkWindow, view, nullptr);
  return 0;
}

// Only the toolbar is placed here, in the main window's command area above the view; for another
// bar the call does nothing.
void CFrameWnd::DockControlBar(CControlBar* bar) {
  if (bar == m_toolBar)
    XtVaSetValues(m_mainWindow, XmNcommandWindow, bar->GetWidget(), XmNcommandWindowLocation,
                  XmCOMMAND_ABOVE_WORKSPACE, nullptr);
}

void CFrameWnd::SetMessageText(const char* text) {
  if (m_statusBar) m_statusBar->SetPaneText(0, text);
}

Widget CFrameWnd::GetMenuItem(UINT id) const {
  auto found = m_menuItems.find(id);
  return found == m_menuItems.end() ? nullptr : found->second;
}

// The bar's own id doubles as the id of its menu item, whose check mark follows the bar. The final
// False suppresses the value-changed callback; otherwise menuChosen would dispatch the command
// again and flip the bar back.
void CFrameWnd::ShowControlBar(CControlBar* bar, bool show) {
  if (!bar || !bar->GetWidget()) return;
  if (show) XtManageChild(bar->GetWidget());
  else XtUnmanageChild(bar->GetWidget());
  if (Widget item = GetMenuItem(bar->m_id)) XmToggleButtonSetState(item, show, False);
}

// The program name is the first line of string 128, or the whole string when it has no newline,
// with AFX_IDS_APP_TITLE as the fallback. A document "a" in program "P" shows "a - P", and an
// untitled one just "P"; the icon carries the program name alone.
void CFrameWnd::UpdateTitle() {
  std::string title = m_document ? m_document->GetTitle() : std::string();
  std::string docString = AfxLoadString(128);
  std::string program = docString.substr(0, docString.find('\n'));
  if (program.empty()) program = AfxLoadString(AFX_IDS_APP_TITLE);
  std::string full = title.empty() ? program : title + " - " + program;
  XtVaSetValues(m_shell, XmNtitle, full.c_str(), XmNiconName, program.c_str(), nullptr);
}

// A bar command flips the bar's present state and counts as handled even when the bar does not
// exist. The pane commands are taken too, though nothing moves.
BOOL CFrameWnd::OnCmdMsg(UINT id) {
  if (id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR) {
    CControlBar* bar = id == ID_VIEW_TOOLBAR ? static_cast<CControlBar*>(m_toolBar)
                                             : static_cast<CControlBar*>(m_statusBar);
    if (bar && bar->GetWidget()) ShowControlBar(bar, !XtIsManaged(bar->GetWidget()));
    return TRUE;
  }
  return id == ID_NEXT_PANE || id == ID_PREV_PANE;  // one pane only
}

// Turns an X key symbol into a Windows virtual-key code, or 0 when there is no mapping. Letters of
// either case fold to capitals, digits keep their ASCII value, and function keys count up from
// 0x70, so XK_F3 gives 0x72.
UINT AfxVirtualKey(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return UINT('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return UINT(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return UINT(keysym);
  if (keysym >= XK_F1 && keysym <= XK_F12) return UINT(0x70 + (keysym - XK_F1));
  switch (keysym) {
    case XK_BackSpace: return 0x08;
    case XK_Tab: return 0x09;
    case XK_Return: return 0x0D;
    case XK_Escape: return 0x1B;
    case XK_space: return 0x20;
    case XK_Left: return 0x25;
    case XK_Up: return 0x26;
    case XK_Right: return 0x27;
    case XK_Down: return 0x28;
    case XK_Insert: return 0x2D;
    case XK_Delete: return 0x2E;
    default: return 0;
  }
}
