// The Background Image dialog: edits one view's background image through
// the view's own operations, and keeps no image data itself.
#include "YqcBackgroundImage.h"

#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmXt.h"
#include "YquImageUtil.h"
#include "YquString.h"
#include "YquSystem.h"
#include "YqxViewer.h"

namespace {

const char* const kContext = "Background";
Widget shell = nullptr;
YqxViewer* edited = nullptr;  // kept after closing

bool helpShown() { return YqcHelpModeShown(kContext) != 0; }

int scaleValue(Widget scale) {
  int value = 0;
  XmScaleGetValue(scale, &value);
  return value;
}

void writeFactor(Widget field, float factor) {
  char text[64];
  snprintf(text, sizeof text, "%f", factor);
  XmTextFieldSetString(field, text);
}

// The view's factors and position into the sliders and fields.
void showScaleAndPosition() {
  if (!edited) return;
  float x, y;
  edited->getImageScale(x, y);
  writeFactor(yqiBackgroundImageScaleXText, x);
  YqcSliderSetValue(yqiBackgroundImageScaleX, (int)(x * 10));
  writeFactor(yqiBackgroundImageScaleYText, y);
  YqcSliderSetValue(yqiBackgroundImageScaleY, (int)(y * 10));
  edited->getImagePosition(x, y);
  YqcSliderSetValue(yqiBackgroundImagePositionX, (int)(x * 100));
  YqcSliderSetValue(yqiBackgroundImagePositionY, (int)(y * 100));
}

// The size type's frames: the factors only for a custom size, the position
// unless the image fills the window.
void frameSensitivity(int type) {
  YqcSetSensitive(yqiBackgroundImageScaleFrame, type == 2);
  YqcSetSensitive(yqiBackgroundImagePositionFrame, type != 0);
}

// The factors typed in the fields to the view; setX and setY move the
// sliders to them first.
void applyScale(int setX, int setY) {
  if (helpShown() || !edited) return;
  char* xText = XmTextFieldGetString(yqiBackgroundImageScaleXText);
  char* yText = XmTextFieldGetString(yqiBackgroundImageScaleYText);
  if (setX && xText) YqcSliderSetValue(yqiBackgroundImageScaleX, (int)(atof(xText) * 10));
  if (setY && yText) YqcSliderSetValue(yqiBackgroundImageScaleY, (int)(atof(yText) * 10));
  if (xText && yText) edited->setImageScale((float)atof(xText), (float)atof(yText));
  XtFree(xText);
  XtFree(yText);
}

void applyPosition() {
  if (edited)
    edited->setImagePosition(0.01f * scaleValue(yqiBackgroundImagePositionX),
                             0.01f * scaleValue(yqiBackgroundImagePositionY));
}

// A size slider dragged: its factor in its field and, keeping the aspect,
// in the other slider and field too.
void dragScale(Widget slider, Widget field, Widget otherSlider, Widget otherField) {
  if (helpShown()) return;
  int value = scaleValue(slider);
  writeFactor(field, 0.1f * value);
  if (XmToggleButtonGetState(yqiBackgroundImageMaintainAspect)) {
    YqcSliderSetValue(otherSlider, value);
    writeFactor(otherField, 0.1f * value);
  }
  if (edited && edited->getImageInteractive()) applyScale(0, 0);
}

}  // namespace

Widget YqcBackgroundImageGetDialog() { return shell; }

// The Scene menu's entry: the dialog for the main window's view.
void YqcTitleBackgroundImage(Widget, XtPointer, XtPointer) {
  YqxViewer* main = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  YqcBackgroundImage(nullptr, (XtPointer)main, nullptr);
}

void YqcBackgroundImage(Widget, XtPointer view, XtPointer) {
  if (helpShown()) return;
  if (shell) {
    YqmError::userError("Cannot set background attributes for more than one viewer at the same time!");
    return;
  }
  YqmXt::createShell(shell, "Background Image", CreateyqiBackgroundImage, YqcBackgroundImageCancel,
                     1);
  if (!view) return;
  edited = (YqxViewer*)view;
  edited->activateBackgroundImage();
  int type = edited->getImageScaleType();
  for (Widget w : {yqiBackgroundImageZoom, yqiBackgroundImageOriginalSize,
                   yqiBackgroundImageFitToWindow})
    XmToggleButtonSetState(w, False, False);
  Widget chosen = type == 0   ? yqiBackgroundImageFitToWindow
                  : type == 1 ? yqiBackgroundImageOriginalSize
                              : yqiBackgroundImageZoom;
  XmToggleButtonSetState(chosen, True, False);
  frameSensitivity(type);
  XmToggleButtonSetState(yqiBackgroundImageMaintainAspect,
                         edited->getImageMaintainAspect() ? True : False, False);
  XmToggleButtonSetState(yqiBackgroundImageInteractive,
                         edited->getImageInteractive() ? True : False, False);
  showScaleAndPosition();
  edited->setImageCache(0);
}

void YqcBackgroundImageCancel(Widget w, XtPointer clientData, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY, w);
  bool wasOpen = shell != nullptr;
  YqmXt::destroyShell(shell, clientData, 1);
  // Closed by a view going away, no view is touched, and the view edited is
  // forgotten: it may be the one going.
  if (w && wasOpen && edited) {
    edited->setImageCache(1);
    edited->editColor(0);
  }
  if (!w) edited = nullptr;
  shell = nullptr;
  YqmHelp* help = YQM_MAIN.help;
  if (help && help->isHelpMode())
    help->onTopic(kContext);
  else if (help)
    help->unregisterContext(kContext);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcCreateBackgroundImageFileSelector(Widget box, XtPointer, XtPointer) {
  Widget list = XmFileSelectionBoxGetChild(box, XmDIALOG_LIST);
  XtAddCallback(list, XmNbrowseSelectionCallback, YqcBackgroundImageBrowse, nullptr);
}

void YqcBackgroundImageSetColor(Widget, XtPointer, XtPointer) {
  if (!helpShown() && edited) edited->editColor(1);
}

void YqcBackgroundImageInteractive(Widget w, XtPointer, XtPointer) {
  if (!helpShown() && edited) edited->setImageInteractive(XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcBackgroundImageMaintainAspect(Widget w, XtPointer, XtPointer) {
  if (helpShown() || !edited) return;
  edited->setImageMaintainAspect(XmToggleButtonGetState(w) ? 1 : 0);
  showScaleAndPosition();
}

// The toggle that reports sets its own type, whatever its new state: the
// radio box reports the one switched off first, then the one switched on.
void YqcBackgroundImageSizeType(Widget w, XtPointer, XtPointer) {
  if (helpShown() || !edited) return;
  int type = w == yqiBackgroundImageFitToWindow ? 0 : w == yqiBackgroundImageOriginalSize ? 1 : 2;
  edited->setImageScaleType(type);
  frameSensitivity(type);
  showScaleAndPosition();
}

void YqcBackgroundImageDragScaleX(Widget, XtPointer, XtPointer) {
  dragScale(yqiBackgroundImageScaleX, yqiBackgroundImageScaleXText, yqiBackgroundImageScaleY,
            yqiBackgroundImageScaleYText);
}

void YqcBackgroundImageDragScaleY(Widget, XtPointer, XtPointer) {
  dragScale(yqiBackgroundImageScaleY, yqiBackgroundImageScaleYText, yqiBackgroundImageScaleX,
            yqiBackgroundImageScaleXText);
}

// A size slider let go applies the factors the fields show.
void YqcBackgroundImageScaleX(Widget, XtPointer, XtPointer) {
  if (edited && !edited->getImageInteractive()) applyScale(0, 0);
}

void YqcBackgroundImageScaleY(Widget, XtPointer, XtPointer) {
  if (edited && !edited->getImageInteractive()) applyScale(0, 0);
}

void YqcBackgroundImageScaleXText(Widget, XtPointer, XtPointer) { applyScale(1, 0); }
void YqcBackgroundImageScaleYText(Widget, XtPointer, XtPointer) { applyScale(0, 1); }

void YqcBackgroundImagePositionX(Widget, XtPointer, XtPointer) {
  if (!helpShown() && edited && !edited->getImageInteractive()) applyPosition();
}

void YqcBackgroundImagePositionY(Widget, XtPointer, XtPointer) {
  if (!helpShown() && edited && !edited->getImageInteractive()) applyPosition();
}

void YqcBackgroundImageDragPositionX(Widget, XtPointer, XtPointer) {
  if (!helpShown() && edited && edited->getImageInteractive()) applyPosition();
}

void YqcBackgroundImageDragPositionY(Widget, XtPointer, XtPointer) {
  if (!helpShown() && edited && edited->getImageInteractive()) applyPosition();
}

// A file list entry chosen: its name with its format, or for a folder the
// number of files in it.
void YqcBackgroundImageBrowse(Widget, XtPointer, XtPointer callData) {
  if (helpShown()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* entry = nullptr;
  if (data && data->item) XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &entry);
  Widget textChild = XmFileSelectionBoxGetChild(yqiBackgroundImageFileSelector, XmDIALOG_TEXT);
  char* selection = textChild ? XmTextFieldGetString(textChild) : nullptr;
  if (entry && *entry && selection) {
    std::string label;
    if (YquSystem::isADirectory(selection)) {
      int count = YquSystem::numFiles(selection);
      std::string name = entry;
      std::vector<char> cut(name.begin(), name.end());
      cut.push_back(0);
      YquString::truncateAtChar(cut.data(), '/', 0);
      char text[2200];
      snprintf(text, sizeof text, count == 1 ? "%s (%d file found)" : "%s (%d files found)",
               cut.data(), count);
      label = text;
    } else {
      char extension[1024] = "", description[1024] = "";
      bool known = YquImageUtil::getImageFormat(entry, extension, description) != 0;
      label = std::string(entry) + " [" + (known ? description : "unknown format") + "]";
    }
    YqcLabelSetString(yqiBackgroundImageNameLabel, label.c_str());
  }
  XtFree(entry);
  XtFree(selection);
}

void YqcBackgroundImageOk(Widget w, XtPointer, XtPointer callData) {
  if (helpShown() || !edited) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  XmFileSelectionBoxCallbackStruct* data = (XmFileSelectionBoxCallbackStruct*)callData;
  char* path = nullptr;
  if (data && data->value && XmStringGetLtoR(data->value, (char*)XmFONTLIST_DEFAULT_TAG, &path))
    edited->setImageName(path);
  XtFree(path);
  showScaleAndPosition();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcBackgroundImageRemove(Widget, XtPointer, XtPointer) {
  if (!helpShown() && edited) edited->setImageName("");
}
