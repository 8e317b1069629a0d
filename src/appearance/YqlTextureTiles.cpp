// The texture tool's palette views: the tile browser (an OpenGL area of
// 7 x 6 tiles of 32 x 32 pixels, a page of at most 41 images) or the file
// list; choosing an image puts it on the current layer. Also the item
// operations of the texture palette (view, paint, black-and-white copy,
// save) and the two drop places.
#include <GL/gl.h>
#include <GL/glx.h>
#include <Xm/Xm.h>
#undef GLAPI
// GLAPI becomes plain extern before GLwMDrawA.h is read, so a declaration there that uses the
// macro gets ordinary external linkage.
#define GLAPI extern
#include <GL/GLwMDrawA.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Xm/FileSB.h>
#include <Xm/ToggleB.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqcTextureEditor.h"
#include "YqlPaintOptions.h"
#include "YqlTextureEditor.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YquImageUtil.h"
#include "YquSystem.h"
#include "YqxDesktop.h"
#include "YqxPalette.h"

namespace {

// Set once the notice about scrolling has been shown, so it appears at most one time per run,
// whatever palettes are opened later.
bool moreImagesShown = false;
// The file selector is pointed at the palette folder when it first appears; later changes of view
// just refresh it and keep the folder the user went to.
bool fileListPointedOnce = false;

bool dialogOpen() { return YqcTextureEditorGetDialog() != nullptr; }

// A null widget is skipped, so callers can pass widgets that have not been created yet.
void manage(Widget w, bool on) {
  if (!w) return;
  if (on)
    XtManageChild(w);
  else
    XtUnmanageChild(w);
}

struct Frame {
  unsigned char r, g, b;
  int rings;
};

// Indexed by the mode of drawTextureTile: 0 is a tile at rest, 1 the one under the pointer, 2 the
// selected one. Two rings stay in the gap around the image; four rings reach two pixels into it.
const Frame kFrames[4] = {{150, 150, 150, 2}, {230, 50, 50, 2}, {50, 230, 50, 4}, {150, 150, 150, 4}};

// No palette gives -1, which matches neither writable kind. The rule is the same as in
// YqxPalette::writable.
bool isWritableKind(YqxPalette* palette) {
  int kind = palette ? palette->getType() : -1;
  return kind == YqxPalette::PERSONAL || kind == YqxPalette::PROJECT;
}

}  // namespace

// Shows the view that palette->listType names and hides the other. The widgets of either view are
// created at first use and then merely managed and unmanaged, so the call may be repeated.
void YqlTextureEditor::setListGizmo() {
  if (!palette) return;
  if (palette->listType == YqxPalette::GRAPHICAL) {
    if (fileSelector) {
      manage(fileSelector, false);
      manage(yqiTextureListFrame, false);
    }
    if (!paletteDrop)
      paletteDrop = YqxDesktop::createDropPocket("texturePaletteDrop", yqiTexturePaletteFrame, dropPaletteCB, this, 0, 0);
    if (!tileArea) tileArea = buildPaletteGizmo(yqiTexturePaletteFrame);
    // When the drop place is the frame itself it keeps the frame's geometry; a separate pocket is
    // sized to 238 x 204, which is 7 x 6 tiles at a pitch of 34 pixels.
    if (paletteDrop && paletteDrop != yqiTexturePaletteFrame)
      XtVaSetValues(paletteDrop, XmNx, 2, XmNy, 2, XmNwidth, 238, XmNheight, 204, nullptr);
    if (tileArea) XtVaSetValues(tileArea, XmNwidth, AREA_WIDTH, XmNheight, AREA_HEIGHT, nullptr);
    manage(yqiTexturePaletteFrame, true);
    if (paletteDrop && paletteDrop != yqiTexturePaletteFrame) manage(paletteDrop, true);
    manage(tileArea, true);
    manage(yqiTextureNameLabel, true);
    manage(yqiTextureSizeLabel, true);
    // Without a current palette the null folder gives empty tiles, and the name label then says
    // that no palette was found.
    setGraphicalPalette(palette->getCurrent() >= 0 ? palette->getPalettePath() : nullptr);
  } else {
    if (tileArea) {
      manage(tileArea, false);
      manage(yqiTexturePaletteFrame, false);
    }
    manage(yqiTextureNameLabel, false);
    manage(yqiTextureSizeLabel, false);
    if (!fileSelector) fileSelector = YqcCreateSimpleFileSelector(yqiTextureListFrame, "textureFileSelect", fileDialogOkCB, this);
    manage(yqiTextureListFrame, true);
    manage(fileSelector, true);
    if (dialogOpen()) {
      manage(yqiTextureScrollDown, false);
      manage(yqiTextureScrollUp, false);
    }
    const char* folder = palette->getCurrent() >= 0 ? palette->getPalettePath() : nullptr;
    if (!fileListPointedOnce && folder) {
      fileListPointedOnce = true;
      YqcFileSelectorSetDirectory(fileSelector, folder);
    } else if (fileSelector) {
      YqcFileSelectorUpdate(fileSelector);
    }
  }
}

void YqlTextureEditor::switchListType() {
  if (!palette) return;
  // The type must change first, since setListGizmo decides from it which view to show.
  palette->setListType(palette->listType == YqxPalette::GRAPHICAL ? YqxPalette::FILE_LIST : YqxPalette::GRAPHICAL);
  setListGizmo();
}

void YqlTextureEditor::paletteSelectCB(void* tool, const char* folder) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->setPalette(folder);
}

void YqlTextureEditor::paletteSaveCB(void* tool, const char* folder, const char* name) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->save(folder, name);
}

// A new folder starts at its first page. The scroll buttons are hidden until setGraphicalPalette
// has read the folder and knows whether there are further pages. In the file list a null folder
// changes nothing.
void YqlTextureEditor::setPalette(const char* folder) {
  if (!palette) return;
  if (palette->listType == YqxPalette::GRAPHICAL) {
    pageStart = 0;
    if (dialogOpen()) {
      manage(yqiTextureScrollDown, false);
      manage(yqiTextureScrollUp, false);
    }
    setGraphicalPalette(folder);
  } else if (fileSelector && folder) {
    YqcFileSelectorSetDirectory(fileSelector, folder);
  }
}

// Fills the tiles with one page of the folder in readdir order, passing over the first pageStart
// files, then empties the remaining tiles, drops the selection and repaints. Dot files and
// subfolders are not counted. A null or unreadable folder ends as an empty page.
void YqlTextureEditor::setGraphicalPalette(const char* folder) {
  Widget shell = YqcTextureEditorGetDialog();
  if (shell) YqmXt::setCursor(YqmXt::NORMAL, shell);
  int filled = 0;
  moreImages = 0;
  DIR* dir = folder ? opendir(folder) : nullptr;
  if (dir) {
    int total = YquSystem::numFiles(folder);
    // The total divides the percentage below, so it must not be zero, and a large folder is
    // measured against one page. With 200 files the total becomes 41, and 20 filled tiles report
    // 2000 / 41 = 48 percent.
    if (total < 1 || total > PAGE) total = PAGE;
    int counted = 0;
    while (struct dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::string path = std::string(folder) + "/" + entry->d_name;
      if (YquSystem::isADirectory(path.c_str())) continue;
      if (counted++ < pageStart) continue;
      // The page is full and one more file exists, which is enough to know that a next page can be
      // offered. The test stands before the read so that this extra image is not decoded.
      if (filled >= PAGE) {
        moreImages = 1;
        break;
      }
      // The slot advances only after a successful read, so an unreadable file leaves no gap and
      // the next file reuses its slot.
      if (addTextureEntry(filled, path.c_str())) filled++;
      if (shell) YqmXt::setPercent((float)(filled * 100 / total), shell);
    }
    closedir(dir);
  }
  if (dialogOpen()) {
    manage(yqiTextureScrollDown, pageStart != 0);
    manage(yqiTextureScrollUp, moreImages != 0);
  }
  // scrollDown sets tilesOnPage to -1 beforehand, so paging back to the first page does not count
  // as opening a palette.
  if (moreImages && pageStart == 0 && tilesOnPage != -1 && !moreImagesShown) {
    moreImagesShown = true;
    YqmError::userInfo(
        "Palette contains more images than can be displayed. Use the scroll buttons at the bottom of the pallete "
        "browser to scroll through the palette.");
  }
  // A page has at most 41 images and the area 42 tiles, so at least the last tile is emptied here.
  // That leaves a place to double-click for loading an item, see handleEvent.
  for (int i = filled; i < TILES; i++) deleteTextureEntry(i);
  tilesOnPage = filled;
  if (shell) YqmXt::setPercent(100, shell);
  // Both indices refer to the page just replaced. They must be reset before redrawPalette(0),
  // whose loop leaves out the pointed and the selected tile.
  selectedTile = pointedTile = -1;
  redrawPalette(0);
  updateTextureName();
}

// pageStart moves in steps of PAGE, as 0, 41, 82, so a value below PAGE means that the first page
// is showing.
void YqlTextureEditor::scrollDown() {
  if (!palette || palette->getCurrent() < 0 || pageStart < PAGE) return;
  pageStart -= PAGE;
  tilesOnPage = -1;
  setGraphicalPalette(palette->getPalettePath());
}

void YqlTextureEditor::scrollUp() {
  if (!palette || palette->getCurrent() < 0) return;
  pageStart += PAGE;
  setGraphicalPalette(palette->getPalettePath());
}

// Returns 1 if the slot now holds the image. The thumbnail is decoded straight into the tile; the
// other fields are set after success. The full path is kept for viewing, painting and texturing,
// the name is what follows its last slash.
int YqlTextureEditor::addTextureEntry(int slot, const char* path) {
  if (slot < 0 || slot >= TILES || !path) return 0;
  YqlTextureTile& t = tiles[slot];
  int width = 0, height = 0, channels = 0;
  std::string format;
  if (!readScaledImage(path, TILE_SIZE, TILE_SIZE, width, height, channels, format, t.thumbnail)) return 0;
  t.width = width;
  t.height = height;
  t.components = channels;
  t.format = format;
  const char* slash = strrchr(path, '/');
  t.name = slash ? slash + 1 : path;
  t.path = path;
  return 1;
}

// The empty name is what marks a tile as empty; the thumbnail and the size keep their old
// contents.
void YqlTextureEditor::deleteTextureEntry(int slot) {
  if (slot < 0 || slot >= TILES) return;
  tiles[slot].name.clear();
  tiles[slot].path.clear();
}

// Width and height are the size to fit into, imageWidth and imageHeight return the size of the
// original. The pixels go into the caller's buffer, of which drawTextureTile reads 32 * 32 * 3 =
// 3072 bytes. The record with the remaining facts is freed here.
int YqlTextureEditor::readScaledImage(const char* path, int width, int height, int& imageWidth, int& imageHeight,
                                      int& channels, std::string& format, unsigned char* buffer) {
  YquImageRec* image = YquImageUtil::readFittedImage(path, width, height, 1, 1, buffer);
  if (!image) return 0;
  imageWidth = image->origWidth;
  imageHeight = image->origHeight;
  channels = image->channels;
  format = image->format;
  free(image);
  return 1;
}

// The area is created unmanaged and setListGizmo manages it. No double buffer is requested, which
// is why drawing ends with glFlush and not with a swap. The GL context comes later, in glxInitCB,
// once the widget has its window.
Widget YqlTextureEditor::buildPaletteGizmo(Widget parent) {
  if (!parent) return nullptr;
  Widget area = XtVaCreateWidget("paletteGLX", glwMDrawingAreaWidgetClass, parent, XmNwidth, AREA_WIDTH, XmNheight,
                                 AREA_HEIGHT, GLwNrgba, True, GLwNredSize, 1, GLwNgreenSize, 1, GLwNblueSize, 1,
                                 nullptr);
  // Button and pointer input is handled by glxEventCB, so the widget's own translations are
  // removed.
  XtUninstallTranslations(area);
  XtAddCallback(area, GLwNginitCallback, glxInitCB, this);
  XtAddCallback(area, GLwNexposeCallback, glxExposeCB, this);
  XtAddEventHandler(area, ButtonPressMask | ButtonReleaseMask | LeaveWindowMask | PointerMotionMask, False,
                    glxEventCB, this);
  return area;
}

// Without a visual or a context this returns before tileContext is stored, and makeCurrent refuses
// to draw while that is null.
void YqlTextureEditor::glxInitCB(Widget w, XtPointer tool, XtPointer) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (!self) return;
  XVisualInfo* visual = nullptr;
  XtVaGetValues(w, GLwNvisualInfo, &visual, nullptr);
  if (!visual) return;
  GLXContext context = glXCreateContext(XtDisplay(w), visual, nullptr, True);
  if (!context) return;
  self->tileContext = context;
  glXMakeCurrent(XtDisplay(w), XtWindow(w), context);
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One GL unit is one pixel, with the origin at the lower left, so drawTextureTile can work in
  // pixel coordinates.
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Thumbnail rows follow one another without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void YqlTextureEditor::glxExposeCB(Widget, XtPointer tool, XtPointer) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->redrawPalette(1);
}

void YqlTextureEditor::glxEventCB(Widget, XtPointer tool, XEvent* event, Boolean*) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->handleEvent(event);
}

// Must succeed before tiles are drawn, since another window's context may be current. It returns 0
// until the area has a window and a context; callers then skip the drawing but still update their
// indices, and the expose callback paints the result later.
int YqlTextureEditor::makeCurrent() {
  if (!tileArea || !tileContext || !XtIsRealized(tileArea)) return 0;
  return glXMakeCurrent(XtDisplay(tileArea), XtWindow(tileArea), (GLXContext)tileContext) ? 1 : 0;
}

// Event y runs downward, so row 0 is the top row. Column 2 in row 1 gives 1 * 7 + 2 = 9; a place
// outside the area gives -1.
int YqlTextureEditor::tileAt(int x, int y) {
  if (x < 0 || y < 0 || x >= AREA_WIDTH || y >= AREA_HEIGHT) return -1;
  int column = x * 7 / AREA_WIDTH, row = y * 6 / AREA_HEIGHT;
  return row * 7 + column;
}

// pointedTile follows the pointer and selectedTile follows button 1. Only the tiles concerned are
// redrawn, resting ones before highlighted ones, because the frames of neighbours share the gap
// between them and the later one wins.
void YqlTextureEditor::handleEvent(XEvent* event) {
  if (!event) return;
  switch (event->type) {
    case ButtonPress: {
      if (event->xbutton.button != Button1) break;
      Time time = event->xbutton.time;
      // Times are in milliseconds: presses at 1000 and 1250 make a double click, presses at 1000
      // and 1300 do not. If the clock has wrapped round, the press counts as a single one.
      if (lastPressTime && time >= lastPressTime && time - lastPressTime < 300) {
        viewImage();
        // On an empty tile viewImage does nothing; in a writable palette the double click then
        // acts like the menu entry for loading an item.
        if (selectedTile >= 0 && tiles[selectedTile].name.empty() && isWritableKind(palette))
          if (palette->itemLoad) XtCallCallbacks(palette->itemLoad, XmNactivateCallback, nullptr);
      } else if (pointedTile != selectedTile) {
        if (makeCurrent()) {
          // Both the old and the new index are needed here, so selectedTile changes afterwards. An
          // index of -1 is ignored by drawTextureTile.
          drawTextureTile(selectedTile, 0);
          drawTextureTile(pointedTile, 2);
          glFlush();
        }
        selectedTile = pointedTile;
        // Telling the palette manager the name is what makes its operations on a selected item
        // available.
        if (selectedTile >= 0 && !tiles[selectedTile].name.empty() && palette) palette->select(tiles[selectedTile].name.c_str());
        updateTextureImage();
      }
      lastPressTime = time;
      buttonDown = 1;
      break;
    }
    case ButtonRelease:
      buttonDown = 0;
      break;
    case MotionNotify: {
      // While the button is held the highlight stays where it is.
      if (buttonDown) break;
      int now = tileAt(event->xmotion.x, event->xmotion.y);
      if (now < 0 || now == pointedTile) break;  // a grab reports places outside the area
      if (makeCurrent()) {
        // Example: the pointer goes from tile 8 to 9 while 10 is selected. Tile 8 turns grey, 9
        // red, and 10 is drawn again last because the frame of 9 has painted over part of its own.
        if (pointedTile >= 0 && pointedTile != selectedTile) drawTextureTile(pointedTile, 0);
        if (now != selectedTile) drawTextureTile(now, 1);
        drawTextureTile(selectedTile, 2);
        glFlush();
      }
      pointedTile = now;
      updateTextureName();
      break;
    }
    case LeaveNotify:
      // If the pointer leaves from the selected tile, the picture is already right and pointedTile
      // keeps its value. Otherwise the labels fall back to the selected tile or the palette.
      if (pointedTile != selectedTile) {
        if (makeCurrent()) {
          drawTextureTile(pointedTile, 0);
          drawTextureTile(selectedTile, 2);
          glFlush();
        }
        pointedTile = -1;
        updateTextureName();
      }
      buttonDown = 0;
      break;
    default:
      break;
  }
}

// Repaints all tiles. Highlight 1 keeps the selection and the pointer mark, as an expose needs;
// highlight 0 drops the selection and expects both indices to be cleared already. In the file list
// it refreshes the selector.
void YqlTextureEditor::redrawPalette(int highlight) {
  if (!palette) return;
  if (palette->listType != YqxPalette::GRAPHICAL) {
    if (fileSelector) YqcFileSelectorUpdate(fileSelector);
    return;
  }
  if (!makeCurrent()) return;
  glClearColor(0.75f, 0.75f, 0.75f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  for (int i = 0; i < TILES; i++)
    if (i != pointedTile && i != selectedTile) drawTextureTile(i, 0);
  if (!highlight) {
    selectedTile = -1;
  } else {
    if (pointedTile >= 0 && pointedTile != selectedTile) drawTextureTile(pointedTile, 1);
    if (selectedTile >= 0) drawTextureTile(selectedTile, 2);
  }
  glFlush();
}

// Tile 9 is column 2, row 1, so x0 = 34 * 2 + 2 = 70 and y0 = 172 - 34 = 138, counted from the
// bottom. The image is painted again before the frame, which wipes out the inner rings of an
// earlier selection.
void YqlTextureEditor::drawTextureTile(int tile, int mode) {
  if (tile < 0 || tile >= TILES || mode < 0 || mode > 3) return;
  int x0 = 34 * (tile % 7) + 2, y0 = 172 - 34 * (tile / 7);
  const YqlTextureTile& t = tiles[tile];
  if (!t.name.empty()) {
    glRasterPos2i(x0, y0);
    glDrawPixels(TILE_SIZE, TILE_SIZE, GL_RGB, GL_UNSIGNED_BYTE, t.thumbnail);
  } else {
    glColor3ub(150, 150, 150);
    glRecti(x0, y0, x0 + 32, y0 + 32);
  }
  const Frame& f = kFrames[mode];
  glColor3ub(f.r, f.g, f.b);
  for (int ring = 0; ring < f.rings; ring++) {
    // Ring 0 runs from -2 to 33 around the 32-pixel image, ring 3 from 1 to 30.
    int hi = 33 - ring, lo = -2 + ring;
    glBegin(GL_LINE_STRIP);
    glVertex2i(x0 + hi, y0 + hi);
    glVertex2i(x0 + lo, y0 + hi);
    glVertex2i(x0 + lo, y0 + lo);
    glVertex2i(x0 + hi, y0 + lo);
    // The strip ends one pixel past its start, because GL may leave out the last pixel of a line
    // and the corner would stay open.
    glVertex2i(x0 + hi, y0 + hi + 1);
    glEnd();
  }
}

// The tile returns to the pointer mark or to rest. The pointed tile is drawn after the grey one,
// whose frame may overlap it. A caller that repaints everything itself passes 0.
void YqlTextureEditor::deselectCurrentItem(int redraw) {
  if (selectedTile < 0 || !tileArea) return;
  if (redraw && makeCurrent()) {
    if (selectedTile == pointedTile) {
      drawTextureTile(selectedTile, 1);
    } else {
      drawTextureTile(selectedTile, 0);
      if (pointedTile >= 0) drawTextureTile(pointedTile, 1);
    }
    glFlush();
  }
  selectedTile = -1;
  updateTextureName();
}

// The pointed tile has precedence over the selected one; with neither, the labels describe the
// palette. While cannotTextureShown is set they are left alone.
void YqlTextureEditor::updateTextureName() {
  if (!dialogOpen() || cannotTextureShown || !palette || palette->listType != YqxPalette::GRAPHICAL) return;
  if (pointedTile < 0 && selectedTile < 0) {
    const char* name = palette->getCurrent() >= 0 ? palette->getPaletteName() : nullptr;
    if (name && *name) {
      YqcLabelSetString(yqiTextureNameLabel, name);
      char text[64];
      snprintf(text, sizeof text, "%d image(s) found.", tilesOnPage < 0 ? 0 : tilesOnPage);
      YqcLabelSetString(yqiTextureSizeLabel, text);
    } else {
      YqcLabelSetString(yqiTextureNameLabel, "No palette found.");
      YqcLabelSetString(yqiTextureSizeLabel, "Please create a palette first.");
    }
    return;
  }
  const YqlTextureTile& t = tiles[pointedTile >= 0 ? pointedTile : selectedTile];
  if (t.name.empty()) {
    YqcLabelSetString(yqiTextureNameLabel, "<empty>");
    YqcLabelSetString(yqiTextureSizeLabel, " ");
    return;
  }
  std::string label = t.name + " (" + t.format + ")";
  YqcLabelSetStringAndResize(yqiTextureNameLabel, YqcTextureEditorGetDialog(), label.c_str(), 30, 40);
  if (t.width == 0 || t.height == 0) {
    YqcLabelSetString(yqiTextureSizeLabel, " ");
  } else {
    char text[128];
    snprintf(text, sizeof text, "%d x %d  (%d components)", t.width, t.height, t.components);
    YqcLabelSetString(yqiTextureSizeLabel, text);
  }
}

// Puts the selected image on the current layer of the preview and on editTexture, then brings the
// controls, the mapping, the coordinates and the main scene into line. Selecting an empty tile
// passes on its empty path and a component count of 0.
void YqlTextureEditor::updateTextureImage() {
  if (selectedTile < 0) return;
  const YqlTextureTile& t = tiles[selectedTile];
  Widget shell = YqcTextureEditorGetDialog();
  if (shell) YqmXt::setCursor(YqmXt::BUSY, shell);
  YqnRenderKit* render = previewRender();
  YqnRenderKit* origin = currentLayer == 0 ? render : nullptr;
  const char* format = t.format.empty() ? nullptr : t.format.c_str();
  if (render)
    if (SoTexture2* layer = render->getTexture(currentLayer)) setFilename(layer, t.path.c_str(), format, origin);
  // OpenGL does not define decal mode for one-component textures, so such an image switches to
  // modulate. For the others the dialog's decal toggle, if set, brings decal back.
  if (t.components == 1 && editTexture->model.getValue() == SoTexture2::DECAL)
    editTexture->model = SoTexture2::MODULATE;
  else if (yqiTextureModelDecal && shell && XmToggleButtonGetState(yqiTextureModelDecal))
    editTexture->model = SoTexture2::DECAL;
  setFilename(editTexture, t.path.c_str(), format, origin);
  updateTextureComponentUI(t.name.empty() ? 0 : t.components);
  setEditMapping(editMapping);
  computeTexCoords(nullptr);
  updateMainScene(0);
  if (shell) YqmXt::setCursor(YqmXt::NORMAL, shell);
}

void YqlTextureEditor::viewImage() {
  if (selectedTile < 0 || tiles[selectedTile].name.empty()) return;
  YquImageUtil::view(tiles[selectedTile].path.c_str(), tiles[selectedTile].format.c_str());
}

// A read-only palette causes a notice, but the image is opened all the same, so the user can save
// it elsewhere.
void YqlTextureEditor::paintImage() {
  if (selectedTile < 0 || tiles[selectedTile].name.empty()) return;
  if (!isWritableKind(palette))
    YqmError::userInfo(
        "Currently selected palette is a read only palette. You may want to use the \"Save As\" option in the paint "
        "program to save to a different location on your system.");
  paintImage(tiles[selectedTile].path.c_str());
}

void YqlTextureEditor::paintImage(const char* path) {
  if (!path || !YQM_MAIN.toolMgr) return;
  if (YqlPaintOptions* paint = YqmToolMgr::toolOf<YqlPaintOptions>(YqmToolMgr::PAINT_OPTIONS)) paint->paint(path);
}

// Writes the copy beside the original if the palette is writable, otherwise into the project's
// scene folder after the user has agreed. Answer 0 is the first label, "Yes".
void YqlTextureEditor::monotonize() {
  if (selectedTile < 0 || tiles[selectedTile].name.empty() || !palette) return;
  const YqlTextureTile& t = tiles[selectedTile];
  std::string target;
  bool own = isWritableKind(palette);
  if (own) {
    target = palette->getPalettePath() ? palette->getPalettePath() : "";
  } else {
    const char* labels[] = {"Yes", "No"};
    if (YqmError::userConfirm(2, labels,
                              "Currently selected palette is a read only palette. Copy monochrome image to project "
                              "palette?") != 0)
      return;
    YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
    if (!project) return;
    target = project->sceneDir;
  }
  std::string base = t.name;
  // Just the last extension is replaced: "oak.light.rgb" becomes "oak.light.bw".
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  const char* root = getenv("VADADEVIZ");
  std::string program = std::string(root ? root : "") + "/bin/imageFormat.yq";
  std::string output = target + "/" + base + ".bw";
  // The array holds pointers into program, output and the tile's path, so these strings must live
  // until run returns.
  const char* argv[] = {program.c_str(), t.path.c_str(), "bw", output.c_str(), "FALSE", nullptr};
  if (YquSystem::run(argv, 0) != 0) {
    YqmError::userError(
        "ERROR: Could not copy image to palette. Please check for write permissions in palette directory: ",
        target.c_str());
    return;
  }
  std::string made = base + ".bw";
  YqmError::userInfo("Successfully created black and white image: ", made.c_str());
  // This reloads the tiles, after which t may describe another image; the message above is
  // therefore built from the copied name.
  if (own) setPalette(palette->getPalettePath());
  deselectCurrentItem(0);
  redrawPalette(1);
}

// A name starting with "/" is a full path; any other must be a single file name and is placed in
// the folder. Saving an image onto itself does nothing.
void YqlTextureEditor::save(const char* folder, const char* name) {
  if (selectedTile < 0 || tiles[selectedTile].name.empty() || !name || !*name || !folder) return;
  if (name[0] != '/' && !YqxPalette::isPlainName(name)) {
    YqmError::userError("Sorry, an item name is one file name: ", name);
    return;
  }
  std::string source = std::string(folder) + "/" + tiles[selectedTile].name;
  std::string target = name[0] == '/' ? std::string(name) : std::string(folder) + "/" + name;
  if (!YqxPalette::pathFits(target)) return;
  if (target == source) return;
  struct stat info;
  // With lstat a link whose target is gone also counts as existing, so the question is asked for
  // it too.
  if (lstat(target.c_str(), &info) == 0) {
    const char* labels[] = {"Yes", "No"};
    std::string question = "Texture \"" + target + "\" already exists. Overwrite?";
    if (YqmError::userAsk(2, labels, question.c_str()) != 0) return;
  }
  if (YquSystem::cp(source.c_str(), target.c_str(), 0) != 1) {
    YqmError::userError("ERROR: Could not save file ", name, "(permission denied) in the following folder: ", folder);
    return;
  }
  setPalette(folder);
}

void YqlTextureEditor::imageViewCB(Widget, XtPointer tool, XtPointer) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->viewImage();
}

void YqlTextureEditor::imagePaintCB(Widget, XtPointer tool, XtPointer) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->paintImage();
}

void YqlTextureEditor::imageMonochromeCB(Widget, XtPointer tool, XtPointer) {
  if (YqlTextureEditor* self = (YqlTextureEditor*)tool) self->monotonize();
}

void YqlTextureEditor::fileDialogOkCB(Widget, XtPointer tool, XtPointer) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (!self || !self->fileSelector) return;
  char chosen[4096] = "";
  YqcWidgetGetTextString(self->fileSelector, chosen);
  if (*chosen) self->selectTexture(chosen);
}

void YqlTextureEditor::dropViewerCB(void* tool, const char* file, int dropType) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (self && file && dropType == 1) self->selectTexture(file);
}

// The palette manager copies the file in and reloads its items, which reaches the tool again
// through its select callback.
void YqlTextureEditor::dropPaletteCB(void* tool, const char* file, int dropType) {
  YqlTextureEditor* self = (YqlTextureEditor*)tool;
  if (self && self->palette && file && dropType == 1) self->palette->loadNewObject(file);
}
