// The texture tool: puts image textures on objects as layers of their
// render part, edited on a preview copy of the object in its own small view
// and applied to the object by Update (or at once with Auto); the mapping
// and texture transform of the layer; the tile browser of texture palettes;
// and the static operations that set images on texture nodes and carry
// them along as scenes load and save.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "YqmSelOperation.h"

class SgThumbWheel;
class SoComplexity;
class SoDragger;
class SoNode;
class SoPath;
class SoSelection;
class SoTexture2;
class SoTransform;
class YqnRenderKit;
class YqnTarvoKit;
class YqxPalette;
class YqxViewer;

// One tile of the browser: an image of the palette fitted into 32 x 32.
struct YqlTextureTile {
  std::string name;    // the file's name without folder; empty for an empty tile
  std::string path;    // the file's full path
  std::string format;  // the format name the image reader reports
  int width = 0, height = 0;  // before fitting
  int components = 0;
  unsigned char* thumbnail = nullptr;  // 32 x 32 RGB
};

class YqlTextureEditor : public YqmSelOperation {
 public:
  enum textureOption {
    SCALE_X = 0, SCALE_Y = 1, TRANSLATE_X = 2, TRANSLATE_Y = 3, ROTATE = 4,
    SLIDER_TRANSLATE_X = 5, SLIDER_TRANSLATE_Y = 6, SLIDER_ROTATE = 7,
    REPEAT = 8, CLAMP = 9, MODULATE = 10, DECAL = 11, BLEND = 12
  };
  enum StorageType { LINK = 0, COPY = 1, RELATIVE = 2, ENCODE = 3 };
  enum { TILES = 42, PAGE = 41, TILE_SIZE = 32, AREA_WIDTH = 240, AREA_HEIGHT = 206 };

  explicit YqlTextureEditor(SoSelection* selection);
  ~YqlTextureEditor() override;
  static void initClass() {}

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;
  void removeObj(SoSeparatorKit* kit) override;

  void attach(SoPath* path);
  void detach();
  void setObjectGeometry(SoNode* node);
  void updateTextureNode(SoTexture2* texture);
  void buildScene();
  void viewAll();

  // Editing the current layer.
  void selectTexture(const char* name);
  void setWrap(textureOption option);
  void setModel(textureOption option);
  void setComponent(short component);
  void setSize(float value, int relative);
  void setQuality(int quality);
  void setLayer(int layer);
  void updateMainScene(int force);
  void setAutomaticUpdate(int on);

  // Dialog refresh.
  void updateTextureUI(SoTexture2* texture, SoComplexity* complexity, YqnRenderKit* render);
  void updateTextureComponentUI(int channels);
  void updateTextureLayerUI();

  // Mapping and texture transform.
  void setField(float value, textureOption option);
  void setSlider(int value, textureOption option);
  void updateTextureFieldAndSlider(textureOption option);
  void setMirror(int axis, int on);
  int getMapping();
  void setMapping(short type);
  void setEditMapping(int on);
  void setTexCoordManip(SoTransform* transform);
  void computeTexCoords(YqnTarvoKit* kit);
  static void scaleXThumbCB(void* tool, float value);
  static void scaleYThumbCB(void* tool, float value);
  static void sizeThumbCB(void* tool, float value);
  static void manipStartCB(void* tool, SoDragger* dragger);
  static void manipMotionCB(void* tool, SoDragger* dragger);
  static void manipFinishCB(void* tool, SoDragger* dragger);

  // The tile browser and the palette's operations.
  void setListGizmo();
  void switchListType();
  void setPalette(const char* folder);
  void setGraphicalPalette(const char* folder);
  void scrollDown();
  void scrollUp();
  int addTextureEntry(int slot, const char* path);
  void deleteTextureEntry(int slot);
  static int readScaledImage(const char* path, int width, int height, int& imageWidth, int& imageHeight,
                             int& channels, std::string& format, unsigned char* buffer);
  Widget buildPaletteGizmo(Widget parent);
  static void glxInitCB(Widget, XtPointer tool, XtPointer);
  static void glxExposeCB(Widget, XtPointer tool, XtPointer);
  static void glxEventCB(Widget, XtPointer tool, XEvent* event, Boolean*);
  void handleEvent(XEvent* event);
  // The tile under a place of the tile area, -1 outside it.
  static int tileAt(int x, int y);
  void redrawPalette(int highlight);
  void drawTextureTile(int tile, int mode);
  void deselectCurrentItem(int redraw);
  void updateTextureName();
  void updateTextureImage();
  void viewImage();
  void paintImage();
  void paintImage(const char* path);
  void monotonize();
  void save(const char* folder, const char* name);
  static void paletteSelectCB(void* tool, const char* folder);
  static void paletteSaveCB(void* tool, const char* folder, const char* name);
  static void imageViewCB(Widget, XtPointer tool, XtPointer);
  static void imagePaintCB(Widget, XtPointer tool, XtPointer);
  static void imageMonochromeCB(Widget, XtPointer tool, XtPointer);
  static void fileDialogOkCB(Widget, XtPointer tool, XtPointer call);
  static void dropViewerCB(void* tool, const char* file, int dropType);
  static void dropPaletteCB(void* tool, const char* file, int dropType);

  // Texture nodes and scene storage.
  static void setFilename(SoTexture2* texture, const char* name, const char* format, YqnRenderKit* render);
  static void copyTexture(SoTexture2* to, SoTexture2* from, const char* name, int withWrapping);
  static void removeTexture(SoTexture2* texture);
  static void removeAll(SoNode* node, int keepFileNames);
  static void read(SoNode* kit, const char* loadFolder, const char* destinationFolder);
  static void write(SoNode* node, const char* fromFolder, const char* toFolder);
  static int getOriginalPath(const char* fromFolder, const char* name, YqnRenderKit* render,
                             std::string& result);
  // The texture nodes under a node, hidden ones included, without changing
  // anything (an object's parts are not made).
  static void findTextures(SoNode* node, std::vector<SoTexture2*>& found);
  // The textures under a node that show an image (a file name or pixels).
  static int countTextures(SoNode* node);
  // The failed-fetch question is asked again (a new load or a new run).
  static void resetFetchQuestion();
  // The fetch limits of remote images.
  static const long kFetchSeconds = 60;
  static const long kFetchBytes = 64L << 20;

  static void resourceCB(const char* key, void* tool, void* value);
  static void resourceUpdateCB(const char* key, void* tool, char** value);

  // State the dialog and the tests read.
  int getStorageType() const { return storageType; }
  void setStorageType(int type) { storageType = type; }
  int getAutomaticUpdate() const { return automaticUpdate; }
  int isUpdatePending() const { return updatePending; }
  int getTexturable() const { return texturable; }
  int getCurrentLayer() const { return currentLayer; }
  int getEditMapping() const { return editMapping; }
  int getSelectedTile() const { return selectedTile; }
  int getPointedTile() const { return pointedTile; }
  int getTilesOnPage() const { return tilesOnPage; }
  int getPageStart() const { return pageStart; }
  const YqlTextureTile& tile(int i) const { return tiles[i]; }
  SoTexture2* getEditTexture() const { return editTexture; }
  YqnTarvoKit* getPreviewObject() const { return previewObject; }
  YqnTarvoKit* getDefaultObject() const { return defaultObject; }
  YqnTarvoKit* getMainObject() const { return mainObject; }
  YqxPalette* getPalette() const { return palette; }
  YqxViewer* getViewer() const { return viewer; }
  Widget getTileArea() const { return tileArea; }
  Widget getFileList() const { return fileSelector; }
  SgThumbWheel* getScaleXWheel() const { return scaleXWheel; }
  SgThumbWheel* getScaleYWheel() const { return scaleYWheel; }
  SgThumbWheel* getSizeWheel() const { return sizeWheel; }
  int isCannotTextureShown() const { return cannotTextureShown; }

 private:
  void* tileContext;
  int selectedTile, pointedTile, tilesOnPage, pageStart;
  int automaticUpdate, updatePending, mappingChanged, texturable;
  YqlTextureTile* tiles;
  int paletteBuilt;
  YqxPalette* palette;
  SoTexture2* editTexture;
  SoTexture2* mainTexture;
  SoPath* attachedPath;
  YqxViewer* viewer;
  SoSelection* previewRoot;
  YqnTarvoKit* defaultObject;
  YqnTarvoKit* previewObject;
  YqnTarvoKit* mainObject;
  Widget dialog;
  Widget paletteDrop, tileArea, fileSelector;
  int cannotTextureShown;
  int currentLayer;
  float lastScaleXWheel, lastScaleYWheel, lastSizeWheel;
  SgThumbWheel *scaleXWheel, *scaleYWheel, *sizeWheel;
  int storageType;
  int editMapping;
  Time lastPressTime;
  int buttonDown;
  int moreImages;
  int fileListPointed;

  void makePalette();
  void setPreviewObject(YqnTarvoKit* kit);
  void forgetObject();
  void showCannotTexture();
  YqnRenderKit* previewRender();
  int makeCurrent();
  void showSize(float size);
};
