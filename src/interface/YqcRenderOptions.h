// The Render Options dialog and the Render Process Sheet.
#pragma once

#include <X11/Intrinsic.h>

// Declares the shared state and entry points of the render dialogs, the render process sheet and
// the remote and notify dialogs. The widgets are global variables, so code in one source file can
// read or change a control that another file built. Functions of the form (Widget, XtPointer,
// XtPointer) match XtCallbackProc and can be handed straight to XtAddCallback. The Create
// functions, YqcRenderOptionsInit and yqcRenderProgramRemote have other signatures and must be
// called directly.
extern Widget yqiRenderWidthText, yqiRenderHeightText, yqiRenderToFile, yqiRenderToWindow,
    yqiRenderImageFile, yqiRenderImageFormat, yqiRenderProgramList, yqiRenderRender,
    yqiRenderTestRender, yqiRenderWidthSlider, yqiRenderHeightSlider, yqiRenderSamples,
    yqiRenderMaxRayDepth, yqiRenderShadows, yqiRenderImagePathLabel, yqiRenderPriority,
    yqiRenderImageFolder, yqiRenderCutOff, yqiRenderFilterBox, yqiRenderFilterGaussian,
    yqiRenderOptimizeSpeed, yqiRenderOptimizeMemory, yqiRenderGridSize;
// These are extern declarations, so each variable needs exactly one definition in some source
// file, or the program does not link.
extern Widget yqiRenderProcessSheetList, yqiRenderShowStatus, yqiRenderStopRendering,
    yqiRenderShowImage, yqiRenderShowReport, yqiRenderShowBoth;

// Hands the new widget back to the caller, unlike YqcCreateRenderSetupDialogs below, whose results
// can be reached only through shared variables.
Widget CreateyqiRenderOptions(Widget parent);
Widget CreateyqiRenderProcessSheet(Widget parent);
// Takes no arguments, so it cannot be registered as an Xt callback without a wrapper.
void YqcRenderOptionsInit();
// From here on the callbacks share one signature. C++ encodes parameter types in the linked name,
// so a definition whose parameters differ becomes a separate overload and leaves the declared one
// unresolved at link time.
void YqcCancelRenderOptions(Widget, XtPointer, XtPointer);
void YqcRenderDoRender(Widget, XtPointer, XtPointer);
void YqcRenderTestRender(Widget, XtPointer, XtPointer);
void YqcRenderToFile(Widget, XtPointer, XtPointer);
void YqcRenderToWindow(Widget, XtPointer, XtPointer);
void YqcRenderWidth(Widget, XtPointer, XtPointer);
void YqcRenderHeight(Widget, XtPointer, XtPointer);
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
void YqcRenderProcessSelect(Widget, XtPointer, XtPointer);
void YqcRenderShowStatus(Widget, XtPointer, XtPointer);
void YqcRenderStopRendering(Widget, XtPointer, XtPointer);
void YqcRenderProcessSheetUpdate(Widget, XtPointer, XtPointer);
void YqcRenderShowImage(Widget, XtPointer, XtPointer);
void YqcRenderShowReport(Widget, XtPointer, XtPointer);
void YqcRenderShowBoth(Widget, XtPointer, XtPointer);
void YqcRenderProcessSheetDismiss(Widget, XtPointer, XtPointer);

// The remote setup and notify options dialogs.
extern Widget yqiRenderRemoteSetup, yqiRenderRemoteNFS, yqcRenderRemoteCommand,
    yqcRenderRemoteScratchFolder, yqcRenderRemoteLocation, yqiRenderRemoteProgName,
    yqiRenderRemoteHostname;
// Widget is a pointer type, so copying one of these variables copies the handle and not the
// control.
extern Widget yqiRenderNotifyOptions, yqiRenderNotifyEmailText, yqiRenderNotifyEmaillabel,
    yqiRenderNotifyGraphical, yqiRenderNotifyEmail, yqiRenderNotifyNone;
void YqcCreateRenderSetupDialogs(Widget parent);
// Takes a plain C string instead of the callback triple, so a callback that wants it must first
// obtain the name itself.
void yqcRenderProgramRemote(const char* name);
void YqcRenderRemoteCurrent(Widget, XtPointer, XtPointer);
void YqcRenderRemoteOptionChanged(Widget, XtPointer, XtPointer);
void YqcRenderRemoteNFSMounted(Widget, XtPointer, XtPointer);
void YqcRenderRemoteOk(Widget, XtPointer, XtPointer);
void YqcRenderRemoteCancel(Widget, XtPointer, XtPointer);
void YqcRenderNotifyOptions(Widget, XtPointer, XtPointer);
void YqcRenderNotifyGraphical(Widget, XtPointer, XtPointer);
void YqcRenderNotifyEmail(Widget, XtPointer, XtPointer);
void YqcRenderNotifyNone(Widget, XtPointer, XtPointer);
void YqcRenderNotifyOk(Widget, XtPointer, XtPointer);
void YqcRenderNotifyCancel(Widget, XtPointer, XtPointer);
