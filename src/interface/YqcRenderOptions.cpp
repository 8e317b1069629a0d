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

#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqiLayout.h"
#include "YqlRenderOptions.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnPhotorealInfoKit.h"
#include "YquImageUtil.h"

// Keeps the dialog's widgets and the render tool's settings in step. CreateyqiRenderOptions builds
// the controls, fill copies the settings into them, and the callbacks pass user changes to the
// tool, some calling fill again where one setting affects other controls. fill is also installed
// as the tool's settings changed callback. The shell pointer marks whether the dialog exists and
// must be tested before its widgets are touched, since the render commands can also run without
// it.
Widget yqiRenderWidthText, yqiRenderHeightText, yqiRenderToFile, yqiRenderToWindow,
    yqiRenderImageFile, yqiRenderImageFormat, yqiRenderProgramList, yqiRenderRender,
    yqiRenderTestRender, yqiRenderWidthSlider, yqiRenderHeightSlider, yqiRenderSamples,
    yqiRenderMaxRayDepth, yqiRenderShadows, yqiRenderImagePathLabel, yqiRenderPriority,
    yqiRenderImageFolder, yqiRenderCutOff, yqiRenderFilterBox, yqiRenderFilterGaussian,
    yqiRenderOptimizeSpeed, yqiRenderOptimizeMemory, yqiRenderGridSize;

namespace {

const char* const kContext = "RenderOptions";
Widget shell = nullptr;
Widget heading = nullptr;

// Null while there is no tool manager, and the callers test for that. The cast relies on
// RENDER_OPTIONS naming a YqlRenderOptions.
YqlRenderOptions* tool() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  return manager ? (YqlRenderOptions*)manager->getTool(YqmToolMgr::RENDER_OPTIONS) : nullptr;
}

Widget scrolledList(Widget board, const char* name, int x, int y, int w, int h, XtCallbackProc cb) {
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); n++;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;
  XtSetArg(args[n], XmNvisibleItemCount, 5); n++;
  Widget list = XmCreateScrolledList(board, (char*)name, args, n);
  // The list sits inside a scrolled window made along with it, and that parent is what the board
  // places, so position and size go there.
  XtVaSetValues(XtParent(list), XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
  XtAddCallback(list, XmNbrowseSelectionCallback, cb, nullptr);
  XtManageChild(list);
  return list;
}

// Gives the chosen item as plain text, or an empty string when there is no callback data or the
// item has no text in the default font tag. The callers take empty to mean no choice.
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

std::string fieldText(Widget field) {
  char* text = field ? XmTextFieldGetString(field) : nullptr;
  std::string result = text ? text : "";
  // XtFree accepts null, so a missing field needs no separate case and simply gives an empty
  // string.
  XtFree(text);
  return result;
}

// Fills the dialog from the tool and the project's settings.
void fill() {
  YqlRenderOptions* t = tool();
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  // The settings callback can arrive while the dialog is closed, when the widget pointers are null
  // or out of date.
  if (!shell || !t) return;
  char text[1100];
  snprintf(text, sizeof text, "Render Options           %s", t->programName);
  // A remote program replaces the heading, for example "Render rayshade [host:place]" instead of
  // "Render Options           rayshade".
  if (t->remote)
    snprintf(text, sizeof text, "Render %s [%s:%s]", t->programName, t->remoteHostname,
             t->remoteLocation);
  YqcLabelSetString(heading, text);
  std::vector<std::string> programs = YqlRenderOptions::listPrograms();
  std::vector<const char*> names;
  // names only borrows the characters held by programs, so programs must stay alive and unchanged
  // until YqcListItems has returned.
  for (const std::string& p : programs) names.push_back(p.c_str());
  YqcListItems(yqiRenderProgramList, names.data(), (int)names.size(), t->programName);
  int count = 0;
  const YquImageConvertor* formats = YquImageUtil::listToConvertors(count);
  std::vector<const char*> formatNames;
  // Convertors without a description are left out. The list shows the extension, and that is also
  // the text which YqcRenderImageFormat later passes to the tool.
  for (int i = 0; i < count; i++)
    if (formats[i].description && *formats[i].description) formatNames.push_back(formats[i].extension);
  YqcListItems(yqiRenderImageFormat, formatNames.data(), (int)formatNames.size(),
               kit ? kit->imageFormat.getValue().getString() : nullptr);
  // The heading and both lists need only the tool. Everything below reads the project's settings,
  // so without a kit those controls keep what they show.
  if (!kit) return;
  snprintf(text, sizeof text, "%d", (int)kit->width.getValue());
  setField(yqiRenderWidthText, text);
  snprintf(text, sizeof text, "%d", (int)kit->height.getValue());
  setField(yqiRenderHeightText, text);
  setField(yqiRenderImageFile, kit->imageFile.getValue().getString());
  // The last argument False keeps the toggle callbacks from firing. Otherwise filling the dialog
  // would call the tool's setters, which may lead back here.
  XmToggleButtonSetState(yqiRenderToFile, kit->renderToFile.getValue() ? True : False, False);
  XmScaleSetValue(yqiRenderWidthSlider, t->widthPerMille());
  XmScaleSetValue(yqiRenderHeightSlider, t->heightPerMille());
  // The value is held within the range the scale was created with, as Motif does not accept one
  // outside it. Only the slider is limited: a setting of 8 shows as 5 but stays 8 until the user
  // moves the slider. These limits and those in CreateyqiRenderOptions must be changed together.
  XmScaleSetValue(yqiRenderSamples, std::max(1, std::min(5, (int)kit->samples.getValue())));
  XmScaleSetValue(yqiRenderMaxRayDepth, std::max(1, std::min(20, (int)kit->rayDepth.getValue())));
  XmToggleButtonSetState(yqiRenderShadows, kit->shadow.getValue() ? True : False, False);
  XmScaleSetValue(yqiRenderPriority, std::max(0, std::min(39, t->priority)));
  // The slider counts thousandths, so a cutoff of 0.002 shows as 2 and 0.05, which would be 50,
  // shows as 10. YqcRenderCutOff divides by 1000 on the way back.
  XmScaleSetValue(yqiRenderCutOff, std::max(1, std::min(10, (int)(kit->cutOff.getValue() * 1000))));
  XmToggleButtonSetState(yqiRenderFilterBox, kit->boxFilter.getValue() ? True : False, False);
  // One setting drives both toggles of the pair, so they get opposite states. The speed and memory
  // pair below works the same way.
  XmToggleButtonSetState(yqiRenderFilterGaussian, kit->boxFilter.getValue() ? False : True, False);
  XmToggleButtonSetState(yqiRenderOptimizeSpeed, kit->optimize.getValue() ? True : False, False);
  XmToggleButtonSetState(yqiRenderOptimizeMemory, kit->optimize.getValue() ? False : True, False);
  XmScaleSetValue(yqiRenderGridSize, std::max(1, std::min(40, (int)kit->gridSize.getValue())));
  // "OpenGL" draws with the graphics hardware: no test render, no ray tracing.
  int rayTraced = strcmp(t->programName, "OpenGL") != 0;
  for (Widget w : {yqiRenderTestRender, yqiRenderMaxRayDepth, yqiRenderShadows, yqiRenderCutOff,
                   yqiRenderFilterBox, yqiRenderFilterGaussian, yqiRenderOptimizeSpeed,
                   yqiRenderOptimizeMemory, yqiRenderPriority})
    YqcSetSensitive(w, rayTraced);
  // The grid size can be changed only for a ray traced program with optimize at 0, which is the
  // "Memory" choice.
  YqcSetSensitive(yqiRenderGridSize, rayTraced && kit->optimize.getValue() == 0);
  snprintf(text, sizeof text, "%s/%s", t->imageDir, kit->imageFile.getValue().getString());
  YqcLabelSetString(yqiRenderImagePathLabel, text);
  XmToggleButtonSetState(yqiRenderToWindow, kit->renderToFile.getValue() ? False : True, False);
}

// Answers 1 when a callback may go on and 0 when YqcHelpModeShown took the context, in which case
// the callback changes nothing.
int registerContext(const char* context) {
  if (YqcHelpModeShown(context)) return 0;
  return 1;
}

// Hands the typed image name to the tool. Return in the field does this, and so do rendering and
// closing, so a name typed without Return still counts. An empty field leaves the old name in
// place.
void takeImageFile() {
  YqlRenderOptions* t = tool();
  if (shell && t) {
    std::string name = fieldText(yqiRenderImageFile);
    if (!name.empty()) t->setImageFile(name.c_str());
  }
}

void doRender(Widget w, int test) {
  YqlRenderOptions* t = tool();
  if (!t) return;
  // The tool must know the typed name before it renders. Without an open dialog this does nothing
  // and the stored name is used.
  takeImageFile();
  YqmXt::setPercent(0, shell);
  t->render(test);
  YqmXt::setPercent(100, shell);
  (void)w;
}

}  // namespace

// The variable exists only for its initializer, which installs fill at program start, before any
// dialog is opened. The comma expression then yields 1 as its value.
static int hooked = (YqlRenderOptions::_settingsChangedCB = fill, 1);

// Builds the board with fixed positions and returns it unmanaged. The texts and slider values
// given here are only starting values, which fill replaces once the dialog is open.
Widget CreateyqiRenderOptions(Widget parent) {
  using namespace yqi;
  Widget board = XtVaCreateWidget("yqiRenderOptions", xmBulletinBoardWidgetClass, parent, XmNwidth,
                                  420, XmNheight, 570, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  setTitle(board, "Render Options");
  heading = label(board, "Render Options           rayshade", 10, 4, 400, 24, XmALIGNMENT_BEGINNING);
  label(board, "Render program", 10, 34, 150, 20, XmALIGNMENT_BEGINNING);
  yqiRenderProgramList = scrolledList(board, "yqiRenderProgramList", 10, 56, 180, 90,
                                      YqcRenderProgramSelection);
  Widget kind = radioBox(board, 210, 56, 190, 60);
  yqiRenderToWindow = toggle(kind, "Render to window", 170, 22, YqcRenderToWindow, "yqiRenderToWindow");
  yqiRenderToFile = toggle(kind, "Render to file", 170, 22, YqcRenderToFile, "yqiRenderToFile");
  label(board, "Width", 10, 160, 60, 24, XmALIGNMENT_END);
  yqiRenderWidthText = textField(board, 80, 156, 70, 30, "yqiRenderWidthText");
  XtAddCallback(yqiRenderWidthText, XmNactivateCallback, YqcRenderWidthText, nullptr);
  label(board, "Height", 170, 160, 60, 24, XmALIGNMENT_END);
  yqiRenderHeightText = textField(board, 240, 156, 70, 30, "yqiRenderHeightText");
  XtAddCallback(yqiRenderHeightText, XmNactivateCallback, YqcRenderHeightText, nullptr);
  label(board, "Image file", 10, 204, 80, 24, XmALIGNMENT_END);
  yqiRenderImageFile = textField(board, 100, 200, 220, 30, "yqiRenderImageFile");
  XtAddCallback(yqiRenderImageFile, XmNactivateCallback, YqcRenderSetImageFile, nullptr);
  // Both size sliders run from 0 to 1000 and stand for a fraction in thousandths, matching
  // widthPerMille and heightPerMille in fill and the division by 1000 in the callbacks.
  yqiRenderWidthSlider = scale(board, 230, 120, 129, 20, 0, 1000, 500, "yqiRenderWidthSlider");
  XtAddCallback(yqiRenderWidthSlider, XmNvalueChangedCallback, YqcRenderWidth, nullptr);
  yqiRenderHeightSlider = scale(board, 230, 190, 129, 20, 0, 1000, 500, "yqiRenderHeightSlider");
  XtAddCallback(yqiRenderHeightSlider, XmNvalueChangedCallback, YqcRenderHeight, nullptr);
  yqiRenderImagePathLabel = label(board, " ", 10, 232, 400, 20, XmALIGNMENT_BEGINNING, true);
  label(board, "Samples", 210, 310, 80, 22, XmALIGNMENT_END);
  yqiRenderSamples = scale(board, 295, 300, 110, 40, 1, 5, 3, "yqiRenderSamples");
  XtVaSetValues(yqiRenderSamples, XmNshowValue, True, nullptr);
  XtAddCallback(yqiRenderSamples, XmNvalueChangedCallback, YqcRenderSamples, nullptr);
  label(board, "Max ray depth", 190, 356, 100, 22, XmALIGNMENT_END);
  yqiRenderMaxRayDepth = scale(board, 295, 346, 110, 40, 1, 20, 3, "yqiRenderMaxRayDepth");
  XtVaSetValues(yqiRenderMaxRayDepth, XmNshowValue, True, nullptr);
  XtAddCallback(yqiRenderMaxRayDepth, XmNvalueChangedCallback, YqcRenderRayDepth, nullptr);
  yqiRenderShadows = toggleAt(board, "yqiRenderShadows", "Render Shadows", 210, 400, 150, 20,
                              YqcRenderShadows);
  label(board, "Image format", 10, 254, 100, 20, XmALIGNMENT_BEGINNING);
  yqiRenderImageFormat = scrolledList(board, "yqiRenderImageFormat", 10, 276, 180, 120,
                                      YqcRenderImageFormat);
  button(board, "Process Sheet...", 210, 256, 150, 32, YqcRenderRenderProcessSheet);
  button(board, "Remote...", 210, 420, 90, 30, YqcRenderRemoteCurrent);
  button(board, "Notify Options...", 305, 420, 110, 30, YqcRenderNotifyOptions);
  YqcCreateRenderSetupDialogs(board);
  label(board, "Cutoff", 10, 456, 60, 22, XmALIGNMENT_END);
  // The range of 1 to 10 means 0.001 to 0.010.
  yqiRenderCutOff = scale(board, 75, 446, 120, 40, 1, 10, 2, "yqiRenderCutOff");
  XtVaSetValues(yqiRenderCutOff, XmNshowValue, True, nullptr);
  XtAddCallback(yqiRenderCutOff, XmNvalueChangedCallback, YqcRenderCutOff, nullptr);
  Widget filter = radioBox(board, 10, 490, 200, 30);
  XtVaSetValues(filter, XmNorientation, XmHORIZONTAL, nullptr);
  yqiRenderFilterBox = toggle(filter, "Box filter", 90, 22, YqcRenderFilterBox, "yqiRenderFilterBox");
  yqiRenderFilterGaussian =
      toggle(filter, "Gaussian", 90, 22, YqcRenderFilterGaussian, "yqiRenderFilterGaussian");
  Widget optimise = radioBox(board, 210, 456, 200, 30);
  XtVaSetValues(optimise, XmNorientation, XmHORIZONTAL, nullptr);
  yqiRenderOptimizeSpeed =
      toggle(optimise, "Speed", 75, 22, YqcRenderOptimizeSpeed, "yqiRenderOptimizeSpeed");
  yqiRenderOptimizeMemory =
      toggle(optimise, "Memory", 75, 22, YqcRenderOptimizeMemory, "yqiRenderOptimizeMemory");
  label(board, "Grid size", 210, 496, 70, 22, XmALIGNMENT_END);
  yqiRenderGridSize = scale(board, 285, 486, 120, 40, 1, 40, 5, "yqiRenderGridSize");
  XtVaSetValues(yqiRenderGridSize, XmNshowValue, True, nullptr);
  XtAddCallback(yqiRenderGridSize, XmNvalueChangedCallback, YqcRenderGridSize, nullptr);
  button(board, "Info...", 210, 120, 80, 28, YqcRenderProgramInfo);
  button(board, "Set Image Folder...", 240, 290, 150, 28, YqcRenderImageFolder);
  label(board, "Priority", 10, 404, 60, 22, XmALIGNMENT_END);
  yqiRenderPriority = scale(board, 75, 396, 120, 40, 0, 39, 20, "yqiRenderPriority");
  XtVaSetValues(yqiRenderPriority, XmNshowValue, True, nullptr);
  XtAddCallback(yqiRenderPriority, XmNvalueChangedCallback, YqcRenderPriority, nullptr);
  // The image folder selector: folders only.
  Widget folderShell = XtVaCreatePopupShell("yqiRenderImageFolderShell", xmDialogShellWidgetClass,
                                            board, XmNwidth, 351, XmNheight, 399, nullptr);
  // With XmNautoUnmanage off, the box stays up after a button press, so the OK and Cancel
  // callbacks have to unmanage it themselves.
  yqiRenderImageFolder = XtVaCreateWidget("yqiRenderImageFolder", xmFileSelectionBoxWidgetClass,
                                          folderShell, XmNfileTypeMask, XmFILE_DIRECTORY,
                                          XmNautoUnmanage, False, nullptr);
  yqi::setTitle(yqiRenderImageFolder, "Render Image Folder");
  XtAddCallback(yqiRenderImageFolder, XmNokCallback, YqcSetRenderImageFolder, nullptr);
  XtAddCallback(yqiRenderImageFolder, XmNcancelCallback, YqcCancelRenderImageFolder, nullptr);
  XtUnmanageChild(XmFileSelectionBoxGetChild(yqiRenderImageFolder, XmDIALOG_HELP_BUTTON));
  yqiRenderRender = button(board, "Render", 40, 530, 97, 32, YqcRenderDoRender, "yqiRenderRender");
  yqiRenderTestRender =
      button(board, "Test Render", 169, 530, 100, 32, YqcRenderTestRender, "yqiRenderTestRender");
  button(board, "Close", 300, 530, 80, 32, YqcCancelRenderOptions);
  return board;
}

Widget YqcRenderOptionsGetDialog() { return shell; }

void YqcRenderOptionsInit() {
  if (YqcHelpModeShown(kContext)) return;
  // Only an answer of 1 leads on to activating the tool and filling the controls.
  if (YqmXt::createShell(shell, "RenderOptions", CreateyqiRenderOptions, YqcCancelRenderOptions, 1) !=
      1)
    return;
  if (YqlRenderOptions* t = tool()) t->activate();
  fill();
}

void YqcRenderOptions(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcRenderOptionsInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcCancelRenderOptions(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  // The name is read from its text field, so this must come before the shell is destroyed.
  takeImageFile();
  YqmXt::destroyShell(shell, clientData, 1);
  // From here on fill and takeImageFile return early instead of using destroyed widgets.
  shell = nullptr;
  if (YqmHelp* help = YQM_MAIN.help) help->unregisterContext(kContext);
}

void YqcRenderDoRender(Widget w, XtPointer, XtPointer) {
  if (registerContext("Render")) doRender(w, 0);
}

void YqcRenderTestRender(Widget w, XtPointer, XtPointer) {
  if (registerContext("TestRender")) doRender(w, 1);
}

// This and YqcTestRender start a render without the help mode check that the dialog's own buttons
// make.
void YqcRender(Widget w, XtPointer, XtPointer) { doRender(w, 0); }
void YqcTestRender(Widget w, XtPointer, XtPointer) { doRender(w, 1); }

void YqcRenderToFile(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext)) return;
  // In a radio box one click changes two toggles, and both report it. The state test lets only the
  // one switched on act, so the one switched off does not undo the choice. A null widget stands
  // for a direct call and counts as switched on.
  if (tool() && (!w || XmToggleButtonGetState(w))) tool()->setRenderToFile(1);
}

void YqcRenderToWindow(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext)) return;
  if (tool() && (!w || XmToggleButtonGetState(w))) tool()->setRenderToFile(0);
}

// A typed size: a whole number from 1 on, else the field shows the setting.
static void sizeText(Widget field, bool width) {
  YqlRenderOptions* t = tool();
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  if (!t || !kit) return;
  std::string text = fieldText(field);
  char* end = nullptr;
  long value = strtol(text.c_str(), &end, 10);
  // The number at the start of the text counts: "640" and "640 px" both give 640, while "abc",
  // "0", "-5" and "100000" are refused. The largest size taken is 99999.
  if (end != text.c_str() && value > 0 && value < 100000)
    width ? t->setWidth((int)value) : t->setHeight((int)value);
  // Runs in either case: it puts the stored size back after refused input and moves the slider
  // after an accepted one.
  fill();
}

void YqcRenderWidthText(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) sizeText(yqiRenderWidthText, true);
}

void YqcRenderHeightText(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) sizeText(yqiRenderHeightText, false);
}

void YqcRenderSetImageFile(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext)) takeImageFile();
}

void YqcRenderImageFormat(Widget, XtPointer, XtPointer callData) {
  if (!registerContext(kContext) || !tool()) return;
  std::string format = listChoice(callData);
  if (format.empty()) return;
  std::string file = tool()->setImageFormat(format.c_str());
  // The tool answers with the file name that goes with the new format. It must replace the text in
  // the field, or the next takeImageFile would hand the old name back to the tool.
  setField(yqiRenderImageFile, file.c_str());
}

void YqcRenderProgramSelection(Widget, XtPointer, XtPointer callData) {
  if (!registerContext(kContext) || !tool()) return;
  std::string name = listChoice(callData);
  if (!name.empty()) tool()->setRenderProgram(name.c_str());
}

static int scaleValue(Widget scale) {
  int value = 0;
  XmScaleGetValue(scale, &value);
  return value;
}

void YqcRenderWidth(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  // The float divisor keeps the fraction: 250 gives 0.25, where whole number division would give
  // 0. fill then shows the resulting width in the text field.
  tool()->setWidthFrac(scaleValue(yqiRenderWidthSlider) / 1000.0f);
  fill();
}

void YqcRenderHeight(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  tool()->setHeightFrac(scaleValue(yqiRenderHeightSlider) / 1000.0f);
  fill();
}

void YqcRenderSamples(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setSamples(scaleValue(yqiRenderSamples));
}

void YqcRenderRayDepth(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setRayDepth(scaleValue(yqiRenderMaxRayDepth));
}

void YqcRenderShadows(Widget w, XtPointer, XtPointer) {
  // Without a widget, as in a direct call, the state comes from the dialog's own toggle.
  if (registerContext(kContext) && tool())
    tool()->setShadows(XmToggleButtonGetState(w ? w : yqiRenderShadows) ? 1 : 0);
}

void YqcRenderPriority(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setPriority(scaleValue(yqiRenderPriority));
}

void YqcRenderProgramInfo(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  const char* name = tool()->programName;
  // An empty program name has no information text to look up, so the user is asked to choose a
  // program first.
  if (!*name) {
    YqmError::userError("Please select render program for which you seek info.\n");
    return;
  }
  YqmError::userInfoText(tool()->programInfoPath(name).c_str(), nullptr);
}

void YqcRenderImageFolder(Widget, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool()) return;
  YqcFileSelectorSetDirectory(yqiRenderImageFolder, tool()->imageDir);
  // Managing the child of a dialog shell also pops the shell up, and unmanaging it takes the
  // window down again.
  XtManageChild(yqiRenderImageFolder);
}

void YqcSetRenderImageFolder(Widget, XtPointer, XtPointer callData) {
  if (!registerContext(kContext) || !tool()) return;
  XmFileSelectionBoxCallbackStruct* data = (XmFileSelectionBoxCallbackStruct*)callData;
  char* folder = nullptr;
  if (data && data->value) XmStringGetLtoR(data->value, (char*)XmFONTLIST_DEFAULT_TAG, &folder);
  // An empty or unreadable choice keeps the present folder, but the selector closes all the same.
  // After a change fill rewrites the image path label.
  if (folder && *folder) {
    tool()->setImageDir(folder);
    fill();
  }
  XtFree(folder);
  XtUnmanageChild(yqiRenderImageFolder);
}

void YqcCancelRenderImageFolder(Widget, XtPointer, XtPointer) {
  // The pointer is null until the render dialog has been built once.
  if (yqiRenderImageFolder) XtUnmanageChild(yqiRenderImageFolder);
}

void YqcRenderCutOff(Widget, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool()) tool()->setCutOff(scaleValue(yqiRenderCutOff) / 1000.0f);
}

void YqcRenderFilterBox(Widget w, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool() && (!w || XmToggleButtonGetState(w))) tool()->setFilterBox();
}

void YqcRenderFilterGaussian(Widget w, XtPointer, XtPointer) {
  if (registerContext(kContext) && tool() && (!w || XmToggleButtonGetState(w)))
    tool()->setFilterGaussian();
}

void YqcRenderOptimizeSpeed(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool() || (w && !XmToggleButtonGetState(w))) return;
  tool()->setOptimize(1);
  // The grid size slider depends on this choice, so the controls are filled again: choosing speed
  // greys it, and choosing memory makes it available for a ray traced program.
  fill();
}

void YqcRenderOptimizeMemory(Widget w, XtPointer, XtPointer) {
  if (!registerContext(kContext) || !tool() || (w && !XmToggleButtonGetState(w))) return;
  tool()->setOptimize(0);
  fill();
}

void YqcRenderGridSize(Widget, XtPointer, XtPointer) {
  // The grid size goes over as the whole number shown, without the scaling that the cutoff needs.
  if (registerContext(kContext) && tool()) tool()->setGridSize(scaleValue(yqiRenderGridSize));
}
