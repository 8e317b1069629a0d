/*
 * Adds a pop-up menu, made on the first press of button 3, to four Inventor viewers and ties them
 * to their view window. The template YqxViewerKind overrides the toolkit's virtual methods, while
 * the YqxViewerMenu inside it keeps the widgets and answers the events. A press goes to press(),
 * which has buildMenuNow() create the menu if there is none, refreshes the toggles in showing()
 * and posts it. showing() also records the owner in the static currentParent, through which the
 * type and grid callbacks find their view window, so it must run before the menu goes up.
 */
#include "YqxViewerKinds.h"
#include "YqxViewHooks.h"

#include <Inventor/Xt/SoXt.h>
#include <Xm/CascadeB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>
#include <X11/keysym.h>
#include <vector>

#include "YqxGrid.h"
#include "YqxUtil.h"
#include "YqxViewer.h"

// Set by showing() because typeCB and gridCB get a bare number as client data and need this to
// find their view window. It can be null, since a viewer may have no owner, so both test it.
YqxViewer* YqxViewerMenu::currentParent = nullptr;

namespace {

// The position is the view kind up to Bottom (0 to 5). The null at 6 stands for a separator and
// uses up no kind, so the later entries sit one above theirs: Examiner at 7 is kind 6, Fly at 9 is
// kind 8.
const char* const kTypeButtons[] = {"Front", "Right", "Top", "Back", "Left", "Bottom", nullptr,
                                    "Examiner", "Walk", "Fly"};

Widget push(Widget menu, const char* name, XtCallbackProc cb, XtPointer data) {
  Widget w = XmCreatePushButton(menu, (char*)name, nullptr, 0);
  XtAddCallback(w, XmNactivateCallback, cb, data);
  return w;
}

Widget toggle(Widget menu, const char* name, XtCallbackProc cb, XtPointer data) {
  Widget w = XmCreateToggleButton(menu, (char*)name, nullptr, 0);
  XtAddCallback(w, XmNvalueChangedCallback, cb, data);
  return w;
}

void typeCB(Widget, XtPointer data, XtPointer) {
  if (YqxViewerMenu::currentParent) YqxViewerMenu::currentParent->setViewer((int)(long)data);
}

// Client data 0 to 5 is a grid part and 6 the grid as a whole, the same numbers that index
// gridToggles.
void gridCB(Widget w, XtPointer data, XtPointer) {
  YqxViewer* owner = YqxViewerMenu::currentParent;
  if (!owner || !owner->getGrid()) return;
  int part = (int)(long)data, state = XmToggleButtonGetState(w) ? 1 : 0;
  if (part == 6)
    owner->getGrid()->set(state);
  else
    owner->getGrid()->setPart(part, state);
  owner->updateAppButtons();
}

void viewingCB(Widget w, XtPointer data, XtPointer) {
  ((SoXtViewer*)data)->setViewing(XmToggleButtonGetState(w));
}

void decorationCB(Widget w, XtPointer data, XtPointer) {
  ((SoXtFullViewer*)data)->setDecoration(XmToggleButtonGetState(w));
}

void headlightCB(Widget w, XtPointer data, XtPointer) {
  ((SoXtViewer*)data)->setHeadlight(XmToggleButtonGetState(w));
}

// The background dialog of the view window.
void backgroundCB(Widget w, XtPointer owner, XtPointer) {
  YQU_HOOK(YqxViewHooks, backgroundDialog)(w, owner, nullptr);
}

// The transparency and antialiasing dialogs of the view window.
void transparencyCB(Widget w, XtPointer owner, XtPointer) {
  YQU_HOOK(YqxViewHooks, transparencyDialog)(w, owner, nullptr);
}

void antialiasingCB(Widget w, XtPointer owner, XtPointer) {
  YQU_HOOK(YqxViewHooks, antialiasingDialog)(w, owner, nullptr);
}

void popupHandler(Widget, XtPointer data, XEvent* event, Boolean*) {
  ((YqxViewerMenu*)data)->press((XAnyEvent*)event);
}

}  // namespace

// Menu flag 4 asks for the Grid entry and flag 2 for Viewer Type, so flags of 5 give Grid alone;
// without an owner neither is added. The widgets stay null until build(), which showing() relies
// on to skip those not made.
YqxViewerMenu::YqxViewerMenu(YqxViewer* o, SoXtFullViewer* v)
    : owner(o),
      viewer(v),
      gridMenu(o ? (o->getMenuFlags() & 4) != 0 : 0),
      typeMenu(o ? (o->getMenuFlags() & 2) != 0 : 0),
      menu(nullptr),
      drawing(nullptr),
      gridToggles{},
      viewing(nullptr),
      decoration(nullptr),
      headlight(nullptr) {}

void YqxViewerMenu::attach(Widget drawingWidget, std::function<void()> build) {
  drawing = drawingWidget;
  builder = std::move(build);
  XtAddEventHandler(drawing, ButtonPressMask, False, popupHandler, this);
}

// Expects menu to hold the new pop-up already, as the widgets are created under it. The entries
// are collected in items and managed in one call, so that they cost the menu one layout.
void YqxViewerMenu::build(int threeD) {
  std::vector<Widget> items;
  if (typeMenu) {
    Arg args[8];
    int n = 0;
    SoXt::getPopupArgs(XtDisplay(menu), 0, args, &n);
    Widget pane = XmCreatePulldownMenu(menu, (char*)"popupViewerType", args, n);
    SoXt::registerColormapLoad(pane, SoXt::getShellWidget(menu));
    for (int kind = 0; kind < 10; kind++) {
      if (!kTypeButtons[kind]) {
        XtManageChild(XmCreateSeparator(pane, (char*)"sep", nullptr, 0));
        continue;
      }
      XtManageChild(push(pane, kTypeButtons[kind], typeCB, (XtPointer)(long)(kind > 6 ? kind - 1 : kind)));
    }
    Widget cascade = XmCreateCascadeButton(menu, (char*)"Viewer Type", nullptr, 0);
    XtVaSetValues(cascade, XmNsubMenuId, pane, nullptr);
    items.push_back(cascade);
  }
  if (gridMenu) {
    Arg args[8];
    int n = 0;
    SoXt::getPopupArgs(XtDisplay(menu), 0, args, &n);
    Widget pane = XmCreatePulldownMenu(menu, (char*)"grid", args, n);
    SoXt::registerColormapLoad(pane, SoXt::getShellWidget(menu));
    gridToggles[6] = toggle(pane, "visible", gridCB, (XtPointer)6);
    XtManageChild(gridToggles[6]);
    XtManageChild(XmCreateSeparator(pane, (char*)"sep", nullptr, 0));
    const struct { const char* name; int part; } parts[] = {
        {"subdivisions", 4}, {"axes", 3}, {"ruler", 5}, {"ground", 1}, {"front", 0}, {"side", 2}};
    for (int i = 0; i < 6; i++) {
      // Toggles are stored by part number, not by menu position: subdivisions comes first but goes
      // to gridToggles[4]. When threeD is 0 the loop ends after the ruler, and slots 0 to 2 for
      // front, ground and side stay null.
      if (i >= 3 && !threeD) break;
      gridToggles[parts[i].part] = toggle(pane, parts[i].name, gridCB, (XtPointer)(long)parts[i].part);
      XtManageChild(gridToggles[parts[i].part]);
    }
    Widget cascade = XmCreateCascadeButton(menu, (char*)"Grid", nullptr, 0);
    XtVaSetValues(cascade, XmNsubMenuId, pane, nullptr);
    items.push_back(cascade);
  }
  viewing = toggle(menu, "Viewing", viewingCB, viewer);
  decoration = toggle(menu, "Decoration", decorationCB, viewer);
  headlight = toggle(menu, "Headlight", headlightCB, viewer);
  items.push_back(viewing);
  items.push_back(decoration);
  items.push_back(headlight);
  items.push_back(push(menu, "Background...", backgroundCB, owner));
  items.push_back(push(menu, "Transparency...", transparencyCB, owner));
  items.push_back(push(menu, "Antialiasing...", antialiasingCB, owner));
  XtManageChildren(items.data(), items.size());
}

// Takes the handler off and forgets the menu without destroying its widgets, which is left to
// destroyPopupMenu(). The viewer's destructor calls this as well; with drawing null a second call
// removes nothing.
void YqxViewerMenu::destroy() {
  if (drawing) XtRemoveEventHandler(drawing, ButtonPressMask, False, popupHandler, this);
  drawing = nullptr;
  menu = nullptr;
}

// Brings the toggles up to date just before posting, because the state can change by other routes,
// such as the space bar. The False argument keeps Motif from running the value-changed callbacks,
// which would set the same state again.
void YqxViewerMenu::showing() {
  currentParent = owner;
  if (viewing) XmToggleButtonSetState(viewing, viewer->isViewing(), False);
  if (decoration) XmToggleButtonSetState(decoration, viewer->isDecoration(), False);
  if (headlight) XmToggleButtonSetState(headlight, viewer->isHeadlight(), False);
  if (!owner || !gridMenu || !owner->getGrid()) return;
  YqxGrid* grid = owner->getGrid();
  if (gridToggles[6]) XmToggleButtonSetState(gridToggles[6], grid->isShown(), False);
  for (int part = 0; part < 6; part++)
    if (gridToggles[part]) XmToggleButtonSetState(gridToggles[part], grid->getPart(part), False);
}

// Reached both from the event handler on the drawing widget and from processEvent(). The builder
// sets menu as a side effect, so menu is tested again after it. Toggles and position come before
// managing, since managing a pop-up menu is what posts it.
int YqxViewerMenu::press(XAnyEvent* event) {
  if (!drawing || event->type != ButtonPress || ((XButtonEvent*)event)->button != Button3) return 0;
  if (!menu && builder) builder();
  if (!menu) return 0;
  showing();
  XmMenuPosition(menu, (XButtonPressedEvent*)event);
  XtManageChild(menu);
  return 1;
}

// Index 0 looks up the key without its modifiers, so Shift with space counts too. setViewing() is
// virtual, so the call lands in YqxViewerKind, which also changes the owner's cursor.
int YqxViewerMenu::spaceBar(XAnyEvent* event) {
  if (event->type != KeyPress) return 0;
  if (XLookupKeysym((XKeyEvent*)event, 0) != XK_space) return 0;
  viewer->setViewing(!viewer->isViewing());
  return 1;
}

// The final FALSE keeps the base from building its widgets in its own constructor, where virtual
// calls would not yet reach this class and menu would not exist. The pop-up setting and titles are
// put in place before buildWidget() runs here.
template <class Base>
YqxViewerKind<Base>::YqxViewerKind(YqxViewer* owner, Widget parent, const char* title,
                                   SoXtViewer::Type type)
    : Base(parent, nullptr, TRUE, SoXtFullViewer::BUILD_ALL, type, FALSE), menu(owner, this) {
  this->setPopupMenuEnabled(owner && owner->getMenuFlags() != 0);
  YqxUtil::setTitles(this, title, title);
  Widget w = Base::buildWidget(this->getParentWidget());
  this->setBaseWidget(w);
  // The render area drops the exposures that come before it counts itself
  // visible (a view built in a window as that maps): it draws once it is.
  this->addVisibilityChangeCallback(
      [](void* viewer, SbBool visible) {
        if (visible) ((YqxViewerKind<Base>*)viewer)->scheduleRedraw();
      },
      this);
}

template <class Base>
void YqxViewerKind<Base>::viewAll() {
  if (menu.owner)
    menu.owner->viewAll(1.5f, YqxViewer::CURRENT);
  else
    Base::viewAll();
}

template <class Base>
void YqxViewerKind<Base>::setViewing(SbBool on) {
  if (menu.owner) menu.owner->setCursor(on ? 1 : 0);
  Base::setViewing(on);
}

template <class Base>
void YqxViewerKind<Base>::processEvent(XAnyEvent* event) {
  // The first press of the menu button lands on the drawing area's own
  // window and comes here; once made, the menu takes the button itself.
  if (!processEventSpaceBar(event) && !menu.press(event)) Base::processEvent(event);
}

// The GL context was bound to the drawing window just now, at the window's
// size of this moment: a viewer made while another one shows still has the
// size it was built with.
template <class Base>
void YqxViewerKind<Base>::initGraphic() {
  Base::initGraphic();
  Dimension width = 0, height = 0;
  XtVaGetValues(this->getNormalWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
  boundSize.setValue((short)width, (short)height);
  firstPicture = true;
}

// The GL buffers keep the size of the window at binding until a picture has
// been shown: a window that grew meanwhile (a viewer shown for the first time
// in a view that had taken its size) gets only a corner of its first picture,
// so that one is drawn again.
template <class Base>
void YqxViewerKind<Base>::redraw() {
  // Read before the base draws, and tied to visibility so that a redraw while hidden does not use
  // up the first picture. Bound at 400 x 300 and now 800 x 600, the view is drawn once more; at
  // equal sizes it is not.
  bool first = firstPicture && this->isVisible();
  Base::redraw();
  if (!first) return;
  firstPicture = false;
  Dimension width = 0, height = 0;
  XtVaGetValues(this->getNormalWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
  if (width != boundSize[0] || height != boundSize[1]) this->scheduleRedraw();
}

// The menu is made on the first press of the menu button, which keeps its
// many widgets out of the viewer's start.
template <class Base>
void YqxViewerKind<Base>::buildPopupMenu() {
  menu.attach(this->raWidget, [this] { buildMenuNow(); });
}

// menu.menu must be set before menu.build(), which creates its widgets under it. Entries appear in
// the order they are created: title, functions, draw style, the program's own, then preferences.
template <class Base>
void YqxViewerKind<Base>::buildMenuNow() {
  Arg args[8];
  int n = 0;
  SoXt::getPopupArgs(XtDisplay(this->raWidget), 0, args, &n);
  Widget popup = XmCreatePopupMenu(this->raWidget, (char*)"menu", args, n);
  SoXt::registerColormapLoad(popup, SoXt::getShellWidget(this->raWidget));
  this->popupWidget = popup;
  menu.menu = popup;
  const char* title = this->popupTitle ? this->popupTitle : "Viewer Menu";
  Widget items[4];
  items[0] = XmCreateLabel(popup, (char*)title, nullptr, 0);
  items[1] = XmCreateSeparator(popup, (char*)"sep", nullptr, 0);
  items[2] = this->buildFunctionsSubmenu(popup);
  items[3] = this->buildDrawStyleSubmenu(popup);
  XtManageChildren(items, 4);
  menu.build(is3D());
  Widget preferences = XmCreatePushButton(popup, (char*)"Preferences...", nullptr, 0);
  XtAddCallback(
      preferences, XmNactivateCallback,
      [](Widget, XtPointer data, XtPointer) { ((YqxViewerKind<Base>*)data)->createPrefSheet(); },
      this);
  XtManageChild(preferences);
}

// The handler goes first, so that a press cannot reach a menu being destroyed. If the menu was not
// asked for, popupWidget is null and no widget has to go.
template <class Base>
void YqxViewerKind<Base>::destroyPopupMenu() {
  menu.destroy();
  if (this->popupWidget) XtDestroyWidget(this->popupWidget);
  this->popupWidget = nullptr;
}

template <class Base>
void YqxViewerKind<Base>::openViewerHelpCard() {
  if (menu.owner) menu.owner->openViewerHelpCard(1);
}

// The template's member functions are defined in this source file, so the constructors of the four
// classes stand here too, where the template can be instantiated for their bases.
YqxPlaneViewer::YqxPlaneViewer(YqxViewer* owner, Widget parent)
    : YqxViewerKind<SoXtPlaneViewer>(owner, parent, "Plane", SoXtViewer::BROWSER) {}
YqxExaminerViewer::YqxExaminerViewer(YqxViewer* owner, Widget parent)
    : YqxViewerKind<SoXtExaminerViewer>(owner, parent, "Examiner", SoXtViewer::BROWSER) {}
YqxWalkViewer::YqxWalkViewer(YqxViewer* owner, Widget parent)
    : YqxViewerKind<SoXtWalkViewer>(owner, parent, "Walk", SoXtViewer::BROWSER) {}
YqxFlyViewer::YqxFlyViewer(YqxViewer* owner, Widget parent)
    : YqxViewerKind<SoXtFlyViewer>(owner, parent, "Fly", SoXtViewer::BROWSER) {}
