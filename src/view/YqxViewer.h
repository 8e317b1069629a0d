// The 3D view window: one component that shows the scene selection through
// ten view kinds, switching among four toolkit viewers without losing the
// user's camera work.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <Inventor/Xt/SoXtComponent.h>
#include <vector>

class SoBoxHighlightRenderAction;
class SoCamera;
class SoGroup;
class SoNode;
class SoSelection;
class SoSeparator;
class SoSwitch;
class SoXtViewer;
class YqxGrid;
class YqnBackgroundImage;
class YqxColorEditor;

class YqxViewer : public SoXtComponent {
 public:
  enum viewerType { FRONT = 0, RIGHT, TOP, BACK, LEFT, BOTTOM, EXAMINER, WALK, FLY, CURRENT };
  enum { BUTTON_COUNT = 11 };

  YqxViewer(Widget parent, viewerType kind, SoSelection* selection, const char* name,
            int buildInsideParent, int menuFlags);
  virtual ~YqxViewer();

  virtual void show();
  virtual void hide();
  virtual void setSceneGraph(SoNode* scene);
  // The scene's environment node (fog), which the grid is drawn in too.
  void setEnvironment(SoNode* environment);
  virtual void setOverlaySceneGraph(SoNode* node, int width, int height);
  virtual void setOverlayText(const char* text, int width, int height);
  virtual void viewAll(float slack, int kind);
  virtual void setViewing(int on);
  virtual void setPopupMenuEnabled(int on);
  virtual void setDecoration(int on);
  virtual void openViewerHelpCard(int onTopic);
  virtual void setAutoRedraw(int on);
  virtual void setCursor(int mode);
  virtual void setCursor(Cursor cursor);

  void setViewer(int kind);
  SoCamera* getCamera();
  int setCamera(SoCamera* camera, int kind);
  int is3D(int kind);
  void viewAll(SoNode* node, float slack);
  void setPtEditMode(int on);
  int isPtEditMode() const { return ptEditMode; }
  void setVisibleHighlight(int visible, int redraw);
  // While held, selection changes do not redraw; releasing with `redraw`
  // redraws once.
  void holdSelectionRedraws(int hold, int redraw);
  void showLogo(int on);
  void render();

  // Background image: acts only while the view has a background-image node.
  void setImageName(const char* file);
  const char* getImageName();
  void setImageMaintainAspect(int flag);
  int getImageMaintainAspect();
  void setImageScaleType(int type);
  int getImageScaleType();
  void setImageScale(float x, float y);
  void getImageScale(float& x, float& y);
  void setImagePosition(float x, float y);
  void getImagePosition(float& x, float& y);
  void setImageCache(int on);
  void setImageInteractive(int on);
  int getImageInteractive();
  void activateBackgroundImage();


  // The background-colour editor: 1 opens (or raises) it, 0 hides it.
  void editColor(int on);
  YqxColorEditor* getColorEditor() { return colorEditor; }
  // Puts the camera and head light into the scene's viewer switch: the 3D
  // view's camera (the examiner's while a plane view shows), or with viewed
  // set the camera the view shows now, of whatever kind.
  int getCameraHeadlight(SoSwitch* viewerSwitch, int viewed = 0);
  int setCameraHeadlight(SoSwitch* viewerSwitch);
  void updateAppButtons();
  void selectAppButton(int index);

  // State the main window saves and restores.
  SoXtViewer* getToolkitViewer() { return current; }
  YqxGrid* getGrid() { return grid; }
  Widget getDrawArea();
  int getKind() const { return currentKind; }
  int getMenuFlags() const { return menuFlags; }
  int isViewing();
  int isDecoration();
  int isHeadlight();
  void setHeadlight(int on);
  SbColor getBackgroundColor();
  void setBackgroundColor(const SbColor& color);
  SoSeparator* getRoot() { return root; }
  static const char* kindName(int kind);

 protected:
  Widget buildWidget(Widget parent, const char* name);

 private:
  int buildViewer(int kind);
  void setCameraView(int kind);
  void setViewerDrawStyle(SoXtViewer* viewer);
  void buildAppButtons(SoXtViewer* viewer, int slot);
  static void appButtonCB(Widget, XtPointer, XtPointer);
  static void imageWindowSizeCB(void* data, short size[2]);
  static void backgroundColorCB(void* view, const SbColor* color);
  YqnBackgroundImage* image();

  Widget form;
  SoSeparator* root;
  SoGroup* environment;
  SoNode* shown;
  SoSeparator* overlayRoot;
  short overlayWidth, overlayHeight;
  std::vector<SoCamera*> cameras;
  YqxGrid* grid;
  SoNode* backgroundImage;  // drawn first, made on first use
  YqxColorEditor* colorEditor;  // made on first use
  int imageInteractive = 0;
  int logoShown;
  int menuFlags;
  int initialKind, currentKind;
  SoXtViewer* current;
  SoXtViewer* viewers[4];
  SbRotation orientations[10];
  Cursor editCursor;
  int ptEditMode;
  SoBoxHighlightRenderAction* highlight;
  int redrawOnSelection;
  Widget buttons[4][BUTTON_COUNT];
};
