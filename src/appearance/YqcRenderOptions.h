// The Render Options dialog and the Render Process Sheet.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcRender);
YQC_COMMAND(YqcRenderOptions);
YQC_COMMAND(YqcRenderProcessSheet);
YQC_COMMAND(YqcTestRender);
YQC_QUERY(YqcRenderOptionsGetDialog);
// Returns the shell of the process sheet, or null before it is first opened and again after
// YqcRenderProcessSheetDismiss, so the result also tells whether the sheet exists.
YQC_QUERY(YqcRenderProcessSheetGetDialog);

extern Widget yqiRenderOptionsDialog, yqiRenderWidthField, yqiRenderHeightField, yqiRenderToFile,
    yqiRenderToWindow, yqiRenderImageFile, yqiRenderFormatList, yqiRenderImageFormatLabel,
    yqiRenderRender, yqiRenderTestRender, yqiRenderWidthSlider, yqiRenderHeightSlider,
    yqiRenderSamples, yqiRenderMaxRayDepth, yqiRenderShadows, yqiRenderImagePathLabel,
    yqiRenderPriority, yqiRenderImageFolderSelector, yqiRenderCutOff, yqiRenderFilter,
    yqiRenderFilterBox, yqiRenderFilterGaussian, yqiRenderOptimizeSpeed, yqiRenderOptimizeMemory,
    yqiRenderGridSize, yqiRenderGridSizeText, yqiRenderGridSizeLabel, yqiRenderSubwindow,
    yqiRenderSetSubwindow, yqiRenderLabel, yqiRenderLabel1, yqiRenderLabel2, yqiRenderLabel3,
    yqiRenderLabel4, yqiRenderLabel7;
// The sub-window size dialog.
extern Widget yqiRenderSubwindowSize, yqiRenderSubwindowMinX, yqiRenderSubwindowMaxX,
    yqiRenderSubwindowMinY, yqiRenderSubwindoMaxY;
// Filled in by CreateyqiRenderProcessSheet. Dismissing the sheet clears its shell pointer but not
// these, so check YqcRenderProcessSheetGetDialog() before using one.
extern Widget yqiRenderProcessSheetList, yqiRenderShowStatus, yqiRenderStopRendering,
    yqiRenderShowImage, yqiRenderShowReport, yqiRenderShowBoth;

Widget CreateyqiRenderOptions(Widget parent);
// Builds the form and returns it unmanaged; YqcRenderRenderProcessSheet hands this function to
// YqmXt::createShell, so its signature has to stay as it is.
Widget CreateyqiRenderProcessSheet(Widget parent);
void YqcRenderOptionsInit();
// What the render tool reports: its settings changed (title, sensitivity,
// image file), the sub-window box dragged to these pixels, its list of
// processes changed, the project's notify settings to show.
void YqcRenderOptionsRefresh();
void YqcRenderOptionsShowSubwindow(const int pixels[4]);
// Returns at once while the sheet is closed or the tool is missing, so it may be called whether or
// not the sheet is open.
void YqcRenderProcessSheetFill();
// Needs the project's info kit, the built notify board and a non-null YqcRenderOptionsGetDialog();
// without one of them it leaves the controls alone.
void YqcRenderNotifyOptionsFill();
void YqcCancelRenderOptions(Widget, XtPointer, XtPointer);
void YqcRenderDoRender(Widget, XtPointer, XtPointer);
void YqcRenderTestRender(Widget, XtPointer, XtPointer);
void YqcRenderToFile(Widget, XtPointer, XtPointer);
void YqcRenderToWindow(Widget, XtPointer, XtPointer);
void YqcRenderWidth(Widget, XtPointer, XtPointer);
void YqcRenderHeight(Widget, XtPointer, XtPointer);
void YqcRenderWidthDrag(Widget, XtPointer, XtPointer);
void YqcRenderHeightDrag(Widget, XtPointer, XtPointer);
void YqcRenderGridSizeText(Widget, XtPointer, XtPointer);
void YqcRenderSubwindow(Widget, XtPointer, XtPointer);
void YqcRenderSetSubwindow(Widget, XtPointer, XtPointer);
void YqcRenderSubWindowSizeAccept(Widget, XtPointer, XtPointer);
void YqcRenderSamples(Widget, XtPointer, XtPointer);
void YqcRenderRayDepth(Widget, XtPointer, XtPointer);
void YqcRenderShadows(Widget, XtPointer, XtPointer);
void YqcRenderPriority(Widget, XtPointer, XtPointer);
void YqcRenderProgramInfo(Widget, XtPointer, XtPointer);
void YqcRenderImageFolder(Widget, XtPointer, XtPointer);
void YqcSetRenderImageFolder(Widget, XtPointer, XtPointer);
void YqcCancelRenderImageFolder(Widget, XtPointer, XtPointer);
void YqcRenderCutOff(Widget, XtPointer, XtPointer);
void YqcRenderFilterBox(Widget, XtPointer, XtPointer);
void YqcRenderFilterGaussian(Widget, XtPointer, XtPointer);
void YqcRenderOptimizeSpeed(Widget, XtPointer, XtPointer);
void YqcRenderOptimizeMemory(Widget, XtPointer, XtPointer);
void YqcRenderGridSize(Widget, XtPointer, XtPointer);
void YqcRenderWidthText(Widget, XtPointer, XtPointer);
void YqcRenderHeightText(Widget, XtPointer, XtPointer);
void YqcRenderSetImageFile(Widget, XtPointer, XtPointer);
void YqcRenderImageFormat(Widget, XtPointer, XtPointer);
void YqcRenderProgramSelection(Widget, XtPointer, XtPointer);
void YqcRenderRenderProcessSheet(Widget, XtPointer, XtPointer);
// Hands the tool the text of the chosen row rather than its position, so the row text must be
// enough to identify a process.
void YqcRenderProcessSelect(Widget, XtPointer, XtPointer);
void YqcRenderShowStatus(Widget, XtPointer, XtPointer);
void YqcRenderStopRendering(Widget, XtPointer, XtPointer);
void YqcRenderProcessSheetUpdate(Widget, XtPointer, XtPointer);
void YqcRenderShowImage(Widget, XtPointer, XtPointer);
void YqcRenderShowReport(Widget, XtPointer, XtPointer);
void YqcRenderShowBoth(Widget, XtPointer, XtPointer);
// Serves both the Close button and YqmXt::createShell, which receives it as an argument; a call
// with no sheet open does nothing.
void YqcRenderProcessSheetDismiss(Widget, XtPointer, XtPointer);

// The dependent dialogs: a board in a dialog shell of its own under parent,
// shown by managing the board; hiding unmanages and unmaps it.
Widget yqcRenderDialogBoard(Widget parent, const char* name, const char* title, int x, int y, int w,
                            int h);
// Accepts null. The widgets are hidden and not destroyed, so field contents and toggle states are
// still there when the board is managed again.
void yqcRenderHideDialog(Widget board);

// The program selection, remote setup and notify options dialogs.
extern Widget yqiRenderProgramSelection, yqiRenderProgramList, yqiRenderProgramName,
    yqiRenderProgramRemote;
extern Widget yqiRenderRemoteSetup, yqiRenderRemoteNFS, yqcRenderRemoteCommand,
    yqcRenderRemoteScratchFolder, yqcRenderRemoteLocation, yqiRenderRemoteProgName,
    yqiRenderRemoteHostname;
extern Widget yqiRenderNotifyOptions, yqiRenderNotifyEmailText, yqiRenderNotifyEmaillabel,
    yqiRenderNotifyGraphical, yqiRenderNotifyEmail, yqiRenderNotifyNone;
// Builds all three boards unmanaged under parent. The widget pointers above are null until this
// has run, which is why several of the functions below test their board first.
void YqcCreateRenderSetupDialogs(Widget parent);
void YqcRenderSelectProcess(Widget, XtPointer, XtPointer);
void YqcRenderProcessName(Widget, XtPointer, XtPointer);
void YqcRenderProgramOk(Widget, XtPointer, XtPointer);
void YqcCancelRenderProcessOptions(Widget, XtPointer, XtPointer);
void YqcRenderProgramRemote(Widget, XtPointer, XtPointer);
// Differs from the callback YqcRenderProgramRemote only in the case of its first letter. This one
// takes the program name directly; both that callback and YqcRenderRemoteCurrent end up here.
void yqcRenderProgramRemote(const char* name);
void YqcRenderRemoteCurrent(Widget, XtPointer, XtPointer);
void YqcRenderRemoteOptionChanged(Widget, XtPointer, XtPointer);
void YqcRenderRemoteNFSMounted(Widget, XtPointer, XtPointer);
void YqcRenderRemoteOk(Widget, XtPointer, XtPointer);
// Belongs to the button labelled "Turn off": it clears the remote settings in the tool instead of
// leaving them as they were.
void YqcRenderRemoteCancel(Widget, XtPointer, XtPointer);
void YqcRenderNotifyOptions(Widget, XtPointer, XtPointer);
void YqcRenderNotifyGraphical(Widget, XtPointer, XtPointer);
void YqcRenderNotifyEmail(Widget, XtPointer, XtPointer);
void YqcRenderNotifyNone(Widget, XtPointer, XtPointer);
void YqcRenderNotifyOk(Widget, XtPointer, XtPointer);
// Stores nothing; the three toggle callbacks above don't either, since the choice reaches the tool
// in YqcRenderNotifyOk.
void YqcRenderNotifyCancel(Widget, XtPointer, XtPointer);
