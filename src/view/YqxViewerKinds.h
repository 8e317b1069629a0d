// The four viewer classes behind a view window, one per family of view kinds.
// Each adds to its toolkit viewer a link to the view window, its own pop-up
// menu, the space bar as a viewing switch, and forwarding of view-all,
// viewing and help to the view window.
#pragma once

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/Xt/viewers/SoXtFlyViewer.h>
#include <Inventor/Xt/viewers/SoXtPlaneViewer.h>
#include <Inventor/Xt/viewers/SoXtWalkViewer.h>

#include <functional>

class YqxViewer;

// What the four classes share, whatever their toolkit base.
class YqxViewerMenu {
 public:
  enum { GRID_TOGGLES = 7 };
  YqxViewerMenu(YqxViewer* owner, SoXtFullViewer* viewer);

  // Listens for the menu button on the viewer's drawing widget; the menu is
  // built by `builder` when it is first asked for.
  void attach(Widget drawing, std::function<void()> builder);
  // Adds the program's own entries to the pop-up menu being built.
  void build(int threeD);
  void destroy();
  // Updates the grid toggles from the owner's grid without callbacks.
  void showing();
  // A press of the menu button posts the menu, made on the first; 1 when
  // taken.
  int press(XAnyEvent* event);
  // A key press of the space bar toggles viewing; 1 when taken.
  int spaceBar(XAnyEvent* event);

  YqxViewer* owner;
  SoXtFullViewer* viewer;
  int gridMenu, typeMenu;
  Widget menu;
  Widget drawing;
  Widget gridToggles[GRID_TOGGLES];
  Widget viewing, decoration, headlight;
  std::function<void()> builder;

  // The owner of the viewer whose pop-up menu was shown last.
  static YqxViewer* currentParent;
};

template <class Base>
class YqxViewerKind : public Base {
 public:
  YqxViewerKind(YqxViewer* owner, Widget parent, const char* title, SoXtViewer::Type type);
  virtual ~YqxViewerKind() { menu.destroy(); }

  virtual void viewAll();
  virtual void setViewing(SbBool on);
  virtual SbBool is3D() { return TRUE; }
  virtual int processEventSpaceBar(XAnyEvent* event) { return menu.spaceBar(event); }
  YqxViewer* getOwner() { return menu.owner; }
  Widget getDrawingWidget() { return this->raWidget; }
  void showPreferences() { this->createPrefSheet(); }

 protected:
  virtual void processEvent(XAnyEvent* event);
  virtual void buildPopupMenu();
  virtual void destroyPopupMenu();
  virtual void openViewerHelpCard();
  virtual void initGraphic();
  virtual void redraw();
  void buildMenuNow();

 private:
  YqxViewerMenu menu;
  // The drawing window's size when its GL context was first bound to it,
  // kept until the first picture is shown.
  SbVec2s boundSize;
  bool firstPicture = false;
};

class YqxPlaneViewer : public YqxViewerKind<SoXtPlaneViewer> {
 public:
  YqxPlaneViewer(YqxViewer* owner, Widget parent);
};

class YqxExaminerViewer : public YqxViewerKind<SoXtExaminerViewer> {
 public:
  YqxExaminerViewer(YqxViewer* owner, Widget parent);
};

class YqxWalkViewer : public YqxViewerKind<SoXtWalkViewer> {
 public:
  YqxWalkViewer(YqxViewer* owner, Widget parent);
};

class YqxFlyViewer : public YqxViewerKind<SoXtFlyViewer> {
 public:
  YqxFlyViewer(YqxViewer* owner, Widget parent);
};
