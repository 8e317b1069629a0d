// The tool bar (image buttons with fly-by prompts and tips) and the status
// bar (a message pane and indicator panes).
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/Xm.h>
#include <X11/XKBlib.h>

#include <map>

#include "Internal.h"
#include "win32/tvwin.h"

namespace {

// Builds the two bars as children of the frame's main window and keeps them in step with commands
// and keyboard lights. Create has to come first, as it makes the widget that SetButtons or
// SetIndicators fills, and LoadBitmap must supply the images before SetButtons takes them. A
// button click goes to afx::dispatch with the command's number, while the pointer entering or
// leaving a button changes the frame's message text. Panes and their ids are stored at equal
// positions, which UpdateIndicators relies on.
void buttonChosen(Widget, XtPointer data, XtPointer) { afx::dispatch(UINT(uintptr_t(data))); }

// Fly-by: the command's prompt while the pointer is over its button.
void crossing(Widget, XtPointer data, XEvent* event, Boolean*) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_pMainWnd) return;
  // Leaving the button puts the idle message back. The command number travels in the data pointer
  // itself, so there is nothing to allocate or free.
  std::string text = event->type == EnterNotify ? afx::prompt(UINT(uintptr_t(data)))
                                                : AfxLoadString(AFX_IDS_IDLEMESSAGE);
  app->m_pMainWnd->SetMessageText(text.c_str());
}

// Gives null for a null parent or one that is not a frame, and both Create methods then return
// FALSE.
CFrameWnd* frameOf(CWnd* parent) { return dynamic_cast<CFrameWnd*>(parent); }

}  // namespace

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  CFrameWnd* frame = frameOf(parent);
  if (!frame || !frame->m_mainWindow || !(style & WS_CHILD)) return FALSE;
  m_id = id;
  // The low 16 bits hold the bar's own styles and the high ones the general window styles:
  // 0x50002000 leaves 0x2000.
  m_barStyle = style & 0xFFFFu;
  m_widget = XtVaCreateWidget("toolBar", xmRowColumnWidgetClass, frame->m_mainWindow, XmNorientation,
                              XmHORIZONTAL, XmNspacing, 1, XmNmarginHeight, 2, nullptr);
  m_hWnd = tvwin::windowOf(m_widget);
  frame->m_toolBar = this;
  // The widget is created unmanaged, so a bar without WS_VISIBLE exists but takes no room on the
  // screen.
  if (style & WS_VISIBLE) XtManageChild(m_widget);
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT id) {
  auto found = AfxResources_().toolbarImages.find(id);
  // An unknown id or an empty image list fails and leaves the images loaded before unchanged.
  if (found == AfxResources_().toolbarImages.end() || found->second.empty()) return FALSE;
  m_images = found->second;
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!m_widget) return FALSE;
  // Counts images separately from i, since separators use none. For button, separator, button the
  // images are 0 and 1, while the slots are 0, 1 and 2.
  size_t image = 0;
  int separators = 0;
  for (int i = 0; i < count; ++i) {
    UINT id = ids[i];
    m_ids.push_back(id);
    if (id == ID_SEPARATOR) {
      m_slots.push_back(XtVaCreateManagedWidget(("separator" + std::to_string(++separators)).c_str(),
                                                xmSeparatorWidgetClass, m_widget, XmNorientation,
                                                XmVERTICAL, XmNwidth, 8, nullptr));
      continue;
    }
    // Running out of images ends the work with FALSE; the buttons made so far stay in the bar.
    if (image >= m_images.size()) return FALSE;
    Pixmap pixmap = afx::pixmapFromXpm(m_widget, m_images[image++]);
    if (!pixmap) return FALSE;
    std::string tipText = afx::tip(id);
    XmString tip = XmStringCreateLocalized(const_cast<char*>(tipText.c_str()));
    // Whether a command is handled is asked once, here, and sets whether the button starts out
    // grayed.
    Widget button = XtVaCreateManagedWidget(
        ("button" + std::to_string(id)).c_str(), xmPushButtonWidgetClass, m_widget, XmNlabelType,
        XmPIXMAP, XmNlabelPixmap, pixmap, XmNsensitive, Boolean(afx::handled(id)), XmNtoolTipString, tip,
        XmNmarginWidth, 2, XmNmarginHeight, 2, nullptr);
    // The widget keeps its own copy of the string, so this one can be freed.
    XmStringFree(tip);
    XtAddCallback(button, XmNactivateCallback, buttonChosen, XtPointer(uintptr_t(id)));
    XtAddEventHandler(button, EnterWindowMask | LeaveWindowMask, False, crossing, XtPointer(uintptr_t(id)));
    m_slots.push_back(button);
  }
  return TRUE;
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  CFrameWnd* frame = frameOf(parent);
  if (!frame || !frame->m_mainWindow || !(style & WS_CHILD)) return FALSE;
  m_id = id;
  m_barStyle = style & 0xFFFFu;
  m_widget = XtVaCreateWidget("statusBar", xmFormWidgetClass, frame->m_mainWindow, nullptr);
  m_hWnd = tvwin::windowOf(m_widget);
  frame->m_statusBar = this;
  // The main window is told which child is its message area, so that it lays the bar out there.
  XtVaSetValues(frame->m_mainWindow, XmNmessageWindow, m_widget, nullptr);
  if (style & WS_VISIBLE) XtManageChild(m_widget);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!m_widget) return FALSE;
  // Indicator panes of a fixed width stand at the right edge; the message
  // pane takes the rest.
  const int indicatorWidth = 48;
  // Holds the number of indicators still to be placed, and with it the distance from the right
  // edge. For a message pane and three indicators, the message ends 3 * 48 = 144 pixels from the
  // edge and the indicators stand at 96, 48 and 0.
  int indicatorsRight = 0;
  for (int i = 0; i < count; ++i)
    if (ids[i] != ID_SEPARATOR) ++indicatorsRight;
  for (int i = 0; i < count; ++i) {
    bool message = ids[i] == ID_SEPARATOR;
    std::string text = message ? AfxLoadString(AFX_IDS_IDLEMESSAGE) : AfxLoadString(ids[i]);
    XmString label = XmStringCreateLocalized(const_cast<char*>(text.c_str()));
    Arg args[10];
    int n = 0;
    XtSetArg(args[n], XmNlabelString, label), ++n;
    XtSetArg(args[n], XmNalignment, message ? XmALIGNMENT_BEGINNING : XmALIGNMENT_CENTER), ++n;
    // Without this a label would resize itself to a new text and break the fixed columns.
    XtSetArg(args[n], XmNrecomputeSize, False), ++n;
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
    XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
    if (message) {
      XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
      XtSetArg(args[n], XmNrightOffset, indicatorsRight * indicatorWidth), ++n;
    } else {
      // Counted down before the offset is computed, so that the last indicator gets 0 and touches
      // the edge.
      --indicatorsRight;
      XtSetArg(args[n], XmNwidth, Dimension(indicatorWidth)), ++n;
      XtSetArg(args[n], XmNrightOffset, indicatorsRight * indicatorWidth), ++n;
    }
    Widget pane = XmCreateLabel(m_widget, const_cast<char*>(("pane" + std::to_string(i)).c_str()), args, n);
    XtManageChild(pane);
    XmStringFree(label);
    m_panes.push_back(pane);
    m_paneIds.push_back(ids[i]);
  }
  // The panes start with the present state of the keys instead of waiting for a change.
  UpdateIndicators();
  return TRUE;
}

void CStatusBar::UpdateIndicators() {
  static const std::map<UINT, const char*> lights = {
      {ID_INDICATOR_CAPS, "Caps Lock"}, {ID_INDICATOR_NUM, "Num Lock"}, {ID_INDICATOR_SCRL, "Scroll Lock"}};
  for (size_t i = 0; i < m_panes.size() && i < m_paneIds.size(); ++i) {
    auto light = lights.find(m_paneIds[i]);
    // The message pane and indicators without a keyboard light keep their sensitivity.
    if (light == lights.end()) continue;
    Display* display = XtDisplay(m_panes[i]);
    // Stays False if the keyboard has no light of that name, and the pane is then grayed.
    Bool on = False;
    XkbGetNamedIndicator(display, XInternAtom(display, light->second, False), nullptr, &on, nullptr, nullptr);
    XtSetSensitive(m_panes[i], on);  // grayed while the key is off
  }
}

void CStatusBar::SetPaneText(int index, const char* text) {
  // An index outside the panes is ignored, and a null text clears the pane.
  if (index < 0 || index >= int(m_panes.size())) return;
  XmString label = XmStringCreateLocalized(const_cast<char*>(text ? text : ""));
  XtVaSetValues(m_panes[index], XmNlabelString, label, nullptr);
  XmStringFree(label);
}

std::string CStatusBar::GetPaneText(int index) const {
  if (index < 0 || index >= int(m_panes.size())) return {};
  XmString label = nullptr;
  // Motif hands out a copy of a label string, so it is freed below, as is the text unparsed from
  // it.
  XtVaGetValues(m_panes[index], XmNlabelString, &label, nullptr);
  char* text = static_cast<char*>(XmStringUnparse(label, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                                  XmOUTPUT_ALL));
  std::string result = text ? text : "";
  XtFree(text);
  XmStringFree(label);
  return result;
}
