// The Render Options dialog: the render program, output kind and size, the
// image file and format; Render and Test Render; and the main window's
// render commands.
#include "YqcRenderOptions.h"

#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "YqcDialogHelpers.h"
#include "YqiLayout.h"
#include "YqiTitleBarWidgets.h"
#include "YqlRenderOptions.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnPhotorealInfoKit.h"
#include "YquImageUtil.h"

namespace {

// Called as the choosing of the render sub-window starts and ends; the main
// window stays as it is, for the sub-window is dragged in its view.
void YqcSetGlobalSensitive(int) {}

}  // namespace

namespace {

// Carries render settings between the dialog's widgets, the render tool and the project's
// photoreal kit. Opening the dialog activates the tool and then runs fill, which sets the widgets
// from the kit; from then on the control callbacks ask the help system first and pass their value
// to the tool. Changes that start outside the controls come back through YqcRenderOptionsRefresh
// and YqcRenderOptionsShowSubwindow. The shell variable is null while the dialog is closed, and
// rendering works in that state too, with the settings already stored.
const char* const kContext = "RenderOptions";
Widget shell = nullptr;

// Null while there is no tool manager, so callers test it. The cast is unchecked and relies on
// what the manager holds under RENDER_OPTIONS.
YqlRenderOptions* tool() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  return manager ? (YqlRenderOptions*)manager->getTool(YqmToolMgr::RENDER_OPTIONS) : nullptr;
}

// The chosen list item as plain text. Missing callback data or a failed conversion gives an empty
// string, which the caller takes as no choice.
std::string listChoice(XtPointer callData) {
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* text = nullptr;
  if (!data || !XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &text)) return "";
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

void setField(Widget field, const char* text) {
  if (field) XmTextFieldSetString(field, (char*)text);
}

void setNumber(Widget field, int value) {
  char text[32];
  snprintf(text, sizeof text, "%d", value);
  setField(field, text);
}

// A missing widget or null text gives an empty string, which atoi later turns into 0.
std::string fieldText(Widget field) {
  char* text = field ? XmTextFieldGetString(field) : nullptr;
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

int scaleValue(Widget scale) {
  int value = 0;
  XmScaleGetValue(scale, &value);
  return value;
}

// The title, and the controls that only a ray tracer uses.
void updateProgramUI() {
  YqlRenderOptions* t = tool();
  if (!shell || !t) return;
  char text[3200];
  // A remote program also shows its host and location in the title. Titles too long for the buffer
  // are cut by snprintf.
  if (t->remote)
    snprintf(text, sizeof text, "Render %s [%s:%s]", t->programName, t->remoteHostname,
             t->remoteLocation);
  else
    snprintf(text, sizeof text, "Render Options           %s", t->programName);
  yqi::setTitle(yqiRenderOptionsDialog, text);
  // Any program name other than exactly "OpenGL" counts as a ray tracer.
  int rayTraced = strcmp(t->programName, "OpenGL") != 0;
  for (Widget w : {yqiRenderTestRender, yqiFootlampTestRender, yqiRenderSubwindow, yqiRenderCutOff, yqiRenderShadows,
                   yqiRenderFilter, yqiRenderFilterBox, yqiRenderFilterGaussian,
                   yqiRenderMaxRayDepth, yqiRenderLabel, yqiRenderLabel1, yqiRenderLabel2,
                   yqiRenderLabel3, yqiRenderLabel7, yqiRenderGridSizeLabel,
                   yqiRenderOptimizeSpeed, yqiRenderOptimizeMemory, yqiRenderGridSize,
                   yqiRenderGridSizeText, yqiRenderPriority})
    YqcSetSensitive(w, rayTraced);
  // The samples scale and its label are not in the list above: a ray tracer enables them, and
  // OpenGL leaves them as they are.
  if (rayTraced) {
    YqcSetSensitive(yqiRenderSamples, 1);
    YqcSetSensitive(yqiRenderLabel4, 1);
  }
}

// The image folder, a "/" and the image file, in a font that fits.
void updateLabelUI() {
  YqlRenderOptions* t = tool();
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  if (!shell || !t || !kit) return;
  // A folder "/tmp" and a file "a.rgb" are shown as "/tmp/a.rgb".
  std::string path = std::string(t->imageDir) + "/" + kit->imageFile.getValue().getString();
  YqcLabelSetStringAndResize(yqiRenderImagePathLabel, yqiRenderOptionsDialog, path.c_str(), 70, 85);
}

void gridSizeSensitive(int on) {
  for (Widget w : {yqiRenderGridSize, yqiRenderGridSizeText, yqiRenderGridSizeLabel})
    YqcSetSensitive(w, on);
}

// The format's description beside the list, and the image file renamed to
// the format's extension.
void applyImageFormat(const char* format) {
  YqlRenderOptions* t = tool();
  if (!t || !format || !*format) return;
  // The tool takes the format first and returns the file name that goes with it, which is then
  // shown in the field.
  std::string file = t->setImageFormat(format);
  char description[1024];
  // An unknown format leaves the old description standing.
  if (YquImageUtil::getImageFormatDescription(format, description))
    YqcLabelSetString(yqiRenderImageFormatLabel, description);
  setField(yqiRenderImageFile, file.c_str());
  updateLabelUI();
}

// Fills the dialog from the project's render settings.
void fill() {
  YqlRenderOptions* t = tool();
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  if (!shell || !t) return;
  // Without a kit there are no settings to show, but the title, the sensitivity and the format
  // list are still set below.
  if (kit) {
    // Kept within 1 to 5 for the scale: a stored 0 shows as 1 and a stored 9 as 5. The stored
    // value itself does not change.
    XmScaleSetValue(yqiRenderSamples, std::max(1, std::min(5, (int)kit->samples.getValue())));
    XmScaleSetValue(yqiRenderWidthSlider, t->widthPerMille());
    XmScaleSetValue(yqiRenderHeightSlider, t->heightPerMille());
    setNumber(yqiRenderWidthField, kit->width.getValue());
    setNumber(yqiRenderHeightField, kit->height.getValue());
    int subwindow = kit->renderSubwindow.getValue() != 0;
    // False keeps the toggle's callback from running; otherwise opening the dialog with a
    // sub-window set would at once start the choosing of a new one.
    XmToggleButtonSetState(yqiRenderSubwindow, subwindow ? True : False, False);
    YqcSetSensitive(yqiRenderSetSubwindow, subwindow);
    setField(yqiRenderImageFile, kit->imageFile.getValue().getString());
    // Does more than show: it passes the format to the tool and replaces the file name just set
    // with the one the tool returns. An empty format leaves that name in place.
    applyImageFormat(kit->imageFormat.getValue().getString());
    YqcSliderSetValue(yqiRenderGridSize, kit->gridSize.getValue());
    setNumber(yqiRenderGridSizeText, kit->gridSize.getValue());
    // 0 stands for speed and 1 for memory, the same values the two optimize callbacks store.
    YqcSetRadio(kit->optimize.getValue() ? 1 : 0, yqiRenderOptimizeSpeed, yqiRenderOptimizeMemory);
    XmToggleButtonSetState(yqiRenderShadows, kit->shadow.getValue() ? True : False, False);
    YqcSliderSetValue(yqiRenderMaxRayDepth, kit->rayDepth.getValue());
    // The scale counts in thousandths, so a cut-off of 0.25 stands at 250; YqcRenderCutOff turns
    // it back.
    YqcSliderSetValue(yqiRenderCutOff, (int)(kit->cutOff.getValue() * 1000.0f));
    YqcSetRadio(kit->renderToFile.getValue() ? 1 : 0, yqiRenderToWindow, yqiRenderToFile);
    // The menu history sets which entry the option menu shows.
    XtVaSetValues(yqiRenderFilter, XmNmenuHistory,
                  kit->boxFilter.getValue() ? yqiRenderFilterBox : yqiRenderFilterGaussian, nullptr);
    updateLabelUI();
  }
  updateProgramUI();
  int count = 0;
  const YquImageConvertor* formats = YquImageUtil::listToConvertors(count);
  std::vector<const char*> formatNames;
  for (int i = 0; i < count; i++)
    if (formats[i].description && *formats[i].description) formatNames.push_back(formats[i].extension);
  XmListDeleteAllItems(yqiRenderFormatList);
  YqcListItems(yqiRenderFormatList, formatNames.data(), (int)formatNames.size(), nullptr);
  // Must follow updateProgramUI, which enables the grid size controls for every ray tracer; here
  // they are turned off again when memory is optimized.
  if (kit) gridSizeSensitive(kit->optimize.getValue() == 0 && strcmp(t->programName, "OpenGL") != 0);
}

// Returns 0 when help mode has used the click to show the help for this context, and 1 when the
// command should go ahead.
int registerContext(const char* context) {
  if (YqcHelpModeShown(context)) return 0;
  return 1;
}

void takeImageFile() {
  YqlRenderOptions* t = tool();
  if (shell && t) {
    std::string name = fieldText(yqiRenderImageFile);
    // An empty field does not wipe the stored name, and with the dialog closed the stored name is
    // used as it is.
    if (!name.empty()) t->setImageFile(name.c_str());
  }
}

void doRender(Widget w, int test) {
  YqlRenderOptions* t = tool();
  if (!t) return;
  // Picks up a file name that was typed but not confirmed, so the render writes to what the field
  // shows.
  takeImageFile();
  // The progress display is set to 0 before and 100 after the render; shell is null here when the
  // command comes from a menu with the dialog closed.
  YqmXt::setPercent(0, shell);
  t->render(test);
  YqmXt::setPercent(100, shell);
  (void)w;
}

}  // namespace

// What the tool changes later: the title and sensitivity, the image file
// and its path.
void YqcRenderOptionsRefresh() {
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  if (!shell) return;
  updateProgramUI();
  if (kit) setField(yqiRenderImageFile, kit->imageFile.getValue().getString());
  updateLabelUI();
}

// The sub-window box dragged: its pixels into the four fields.
void YqcRenderOptionsShowSubwindow(const int pixels[4]) {
  // Without the sub-window form there are no fields to fill. The order is minimum x, maximum x,
  // minimum y, maximum y, as YqcRenderSubWindowSizeAccept reads them.
  if (!yqiRenderSubwindowSize) return;
  setNumber(yqiRenderSubwindowMinX, pixels[0]);
  setNumber(yqiRenderSubwindowMaxX, pixels[1]);
  setNumber(yqiRenderSubwindowMinY, pixels[2]);
  setNumber(yqiRenderSubwindoMaxY, pixels[3]);
}

Widget YqcRenderOptionsGetDialog() { return shell; }

void YqcRenderOptionsInit() {
  if (YqcHelpModeShown(kContext)) return;
  // Any result other than 1 ends here, with neither the tool activated nor the controls filled.
  if (YqmXt::createShell(shell, "RenderOptions", CreateyqiRenderOptions, YqcCancelRenderOptions, 1) !=
      1)
    return;
  // The tool is activated before fill, which asks it for the sizes, the program and the image
  // file.
  if (YqlRenderOptions* t = tool()) t->activate();
  fill();
}

void YqcRenderOptions(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcRenderOptionsInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcCancelRenderOptions(Widget, XtPointer clientData, XtPointer) {
  if (YqmHelp* help = YQM_MAIN.help) {
    // Both contexts are released even if no dialog is open.
    help->unregisterContext(kContext);
    help->unregisterContext("Render");
  }
  if (!shell) return;
  // A sub-window still being chosen ends with the dialog.
  if (yqiRenderSubwindowSize && XtIsManaged(yqiRenderSubwindowSize)) {
    // YqcRenderSetSubwindow made the shell insensitive for the choosing; that is undone here
    // because the Accept button will not be pressed any more.
    yqcRenderHideDialog(yqiRenderSubwindowSize);
    XtSetSensitive(shell, True);
    YqcSetGlobalSensitive(1);
  }
  YqmXt::destroyShell(shell, clientData, 1);
  takeImageFile();
  if (YqlRenderOptions* t = tool()) t->deactivate(0);
  // Cleared last, because takeImageFile does nothing once shell is null.
  shell = nullptr;
}

void YqcRenderDoRender(Widget w, XtPointer, XtPointer) {
  if (registerContext("Render")) doRender(w, 0);
}

void YqcRenderTestRender(Widget w, XtPointer, XtPointer) {
  if (registerContext("TestRender")) doRender(w, 1);
}

// The Scene menu's entries and the Test Render icon: the same as the
// dialog's buttons, whether the dialog is open or not.
void YqcRender(Widget w, XtPointer, XtPointer) {
  if (registerContext("Render")) doRender(w, 0);
}

void YqcTestRender(Widget w, XtPointer, XtPointer) {
  if (registerContext("TestRender")) doRender(w, 1);
}

void YqcRenderToFile(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext)) return;
  // A radio toggle's callback also runs for the button being switched off, so only the one now on
  // stores its choice. A null widget counts as on, for calls made without a toggle.
  if (tool() && (!w || XmToggleButtonGetState(w))) tool()->setRenderToFile(1);
}

void YqcRenderToWindow(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext)) return;
  if (tool() && (!w || XmToggleButtonGetState(w))) tool()->setRenderToFile(0);
}

// ---- width and height ----------------------------------------------------------

namespace {

// What differs between width and height, so that one set of functions serves both. It holds the
// addresses of the widget variables, not the widgets, because the constants below are set up
// before any dialog exists and the widgets change with each opening.
struct Dimension {
  Widget* scale;
  Widget* field;
  bool width;
};
const Dimension kWidth = {&yqiRenderWidthSlider, &yqiRenderWidthField, true};
const Dimension kHeight = {&yqiRenderHeightSlider, &yqiRenderHeightField, false};

// The main view's size in pixels along this dimension, which is what the full scale of 1000 stands
// for.
int viewSize(const Dimension& d) {
  int w, h;
  YqlRenderOptions::mainViewSize(w, h);
  return d.width ? w : h;
}

// While dragging: the pixels the scale stands for, shown, not stored.
void showScalePixels(const Dimension& d) {
  // With a view 800 pixels wide, a scale at 500 shows 400.
  setNumber(*d.field, (int)(scaleValue(*d.scale) * 0.001 * viewSize(d)));
}

void scaleChanged(const Dimension& d) {
  YqlRenderOptions* t = tool();
  if (!t) return;
  float fraction = scaleValue(*d.scale) * 0.001f;
  // A fraction of the view is stored, not pixels: 500 on the scale becomes 0.5. A typed size goes
  // to the tool in pixels instead.
  d.width ? t->setWidthFrac(fraction) : t->setHeightFrac(fraction);
  showScalePixels(d);
}

// A typed size: below 1 (or no number) is half the view; the scale follows
// without its callbacks; the field keeps what was typed.
void fieldEntered(const Dimension& d) {
  YqlRenderOptions* t = tool();
  if (!t) return;
  int size = viewSize(d);
  int value = atoi(fieldText(*d.field).c_str());
  // In a view of 800, "abc" or "0" becomes 400.
  if (value < 1) value = size / 2;
  // Half of a view of 0 or 1 pixels is still 0, so there is no usable size and nothing is stored.
  if (value < 1) return;
  // 200 in a view of 800 puts the scale at 250. 1600 would give 2000 and is held at 1000, the end
  // of the scale, while the tool still receives the full 1600. A view without size would mean
  // dividing by zero, so the scale goes to its end.
  XmScaleSetValue(*d.scale, size > 0 ? (int)std::min<long>(1000, value * 1000L / size) : 1000);
  d.width ? t->setWidth(value) : t->setHeight(value);
}

}  // namespace

void YqcRenderWidthDrag(Widget, XtPointer, XtPointer) {
  // Runs while the slider moves and only updates the number shown; YqcRenderWidth stores the
  // value.
  if (registerContext(kContext)) showScalePixels(kWidth);
}

void YqcRenderHeightDrag(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) showScalePixels(kHeight);
}

void YqcRenderWidth(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) scaleChanged(kWidth);
}

void YqcRenderHeight(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) scaleChanged(kHeight);
}

void YqcRenderWidthText(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) fieldEntered(kWidth);
}

void YqcRenderHeightText(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) fieldEntered(kHeight);
}

// ---- image file, format and folder ---------------------------------------------

void YqcRenderSetImageFile(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) takeImageFile();
}

void YqcRenderImageFormat(Widget, XtPointer, XtPointer callData) {
  if (!registerContext(kContext) || !tool()) return;
  std::string format = listChoice(callData);
  // An empty choice keeps the current format and file name.
  if (!format.empty()) applyImageFormat(format.c_str());
}

void YqcRenderImageFolder(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !yqiRenderImageFolderSelector) return;
  // The selector sits in a form of its own, and it is the form that is shown here and hidden by
  // YqcCancelRenderImageFolder.
  Widget form = XtParent(yqiRenderImageFolderSelector);
  XtManageChild(form);
  XtUnmanageChild(XmFileSelectionBoxGetChild(yqiRenderImageFolderSelector, XmDIALOG_APPLY_BUTTON));
  // Each opening starts in the home folder; if HOME is unset or empty the selector stays where it
  // was.
  if (const char* home = getenv("HOME"))
    if (*home) YqcFileSelectorSetDirectory(yqiRenderImageFolderSelector, home);
}

void YqcSetRenderImageFolder(Widget, XtPointer, XtPointer callData) {
  if (!registerContext(kContext) || !tool()) return;
  XmFileSelectionBoxCallbackStruct* data = (XmFileSelectionBoxCallbackStruct*)callData;
  char* folder = nullptr;
  if (data && data->value) XmStringGetLtoR(data->value, (char*)XmFONTLIST_DEFAULT_TAG, &folder);
  // An empty or unreadable selection changes no setting, but the selector is closed below all the
  // same.
  if (folder && *folder) {
    tool()->setImageDir(folder);
    updateLabelUI();
  }
  XtFree(folder);
  YqcCancelRenderImageFolder(nullptr, nullptr, nullptr);
}

void YqcCancelRenderImageFolder(Widget, XtPointer, XtPointer) {
  if (yqiRenderImageFolderSelector) yqcRenderHideDialog(XtParent(yqiRenderImageFolderSelector));
}

// ---- ray tracing ------------------------------------------------------------------

void YqcRenderSamples(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setSamples(scaleValue(yqiRenderSamples));
}

void YqcRenderRayDepth(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setRayDepth(scaleValue(yqiRenderMaxRayDepth));
}

void YqcRenderShadows(Widget w, XtPointer, XtPointer) {
  // Called without a widget, it reads the dialog's own toggle, so that must exist then.
  if (registerContext(kContext) && tool())
    tool()->setShadows(XmToggleButtonGetState(w ? w : yqiRenderShadows) ? 1 : 0);
}

void YqcRenderPriority(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setPriority(scaleValue(yqiRenderPriority));
}

void YqcRenderCutOff(Widget, XtPointer, XtPointer) {
  // Thousandths back to a fraction: 250 on the scale is stored as 0.25.
  if (registerContext(kContext) && tool()) tool()->setCutOff(scaleValue(yqiRenderCutOff) * 0.001f);
}

void YqcRenderFilterBox(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setFilterBox();
}

void YqcRenderFilterGaussian(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setFilterGaussian();
}

// "Speed" hashes the scene into a grid of the size chosen; "Memory" does not.
void YqcRenderOptimizeSpeed(Widget w, XtPointer, XtPointer) {
  // The toggle switched off calls back too and is ignored; a null widget counts as a choice.
  if (!registerContext(kContext) || !tool() || (w && !XmToggleButtonGetState(w))) return;
  tool()->setOptimize(0);
  gridSizeSensitive(1);
}

void YqcRenderOptimizeMemory(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool() || (w && !XmToggleButtonGetState(w))) return;
  tool()->setOptimize(1);
  // No grid is used in this mode, so its size cannot be changed until speed is chosen again.
  gridSizeSensitive(0);
}

void YqcRenderGridSize(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  int value = scaleValue(yqiRenderGridSize);
  tool()->setGridSize(value);
  // Scale and field show the same number, so each of the two callbacks updates the other control.
  setNumber(yqiRenderGridSizeText, value);
}

void YqcRenderGridSizeText(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  int value = atoi(fieldText(yqiRenderGridSizeText).c_str());
  // Unlike the width and height fields, a number below 1 or text without a number is corrected in
  // the field itself, so it shows the 1 that is stored.
  if (value < 1) {
    value = 1;
    setField(yqiRenderGridSizeText, "1");
  }
  tool()->setGridSize(value);
  YqcSliderSetValue(yqiRenderGridSize, value);
}

// ---- the render sub-window ------------------------------------------------------

void YqcRenderSubwindow(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  int on = XmToggleButtonGetState(w ? w : yqiRenderSubwindow) ? 1 : 0;
  tool()->setRenderSubwindow(on);
  YqcSetSensitive(yqiRenderSetSubwindow, on);
  // Switching the toggle on leads straight into choosing the box; switching it off only stores the
  // setting.
  if (on) YqcRenderSetSubwindow(w, nullptr, nullptr);
}

void YqcRenderSetSubwindow(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool() || !yqiRenderSubwindowSize) return;
  XtManageChild(yqiRenderSubwindowSize);
  int pixels[4] = {0, 0, 0, 0};
  // The 1 starts the choosing and the tool fills in the current box, which the next call shows in
  // the fields. The zeros above give the array defined contents beforehand.
  tool()->setRenderSubwindowSize(1, pixels);
  YqcRenderOptionsShowSubwindow(pixels);
  YqcSetGlobalSensitive(0);
  // The dialog takes no input while the box is being chosen; accepting the box or closing the
  // dialog ends that.
  if (shell) XtSetSensitive(shell, False);
}

void YqcRenderSubWindowSizeAccept(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  // Read in the order minimum x, maximum x, minimum y, maximum y, which the tool shares with the
  // display function. An empty field or one without a number counts as 0.
  int pixels[4] = {atoi(fieldText(yqiRenderSubwindowMinX).c_str()),
                   atoi(fieldText(yqiRenderSubwindowMaxX).c_str()),
                   atoi(fieldText(yqiRenderSubwindowMinY).c_str()),
                   atoi(fieldText(yqiRenderSubwindoMaxY).c_str())};
  // The 0 ends the choosing that YqcRenderSetSubwindow began with 1, this time with the pixels
  // going from the fields to the tool.
  tool()->setRenderSubwindowSize(0, pixels);
  // Undoes what YqcRenderSetSubwindow did to the dialog; without this it would stay deaf to input.
  if (shell) XtSetSensitive(shell, True);
  YqcSetGlobalSensitive(1);
  yqcRenderHideDialog(yqiRenderSubwindowSize);
}
