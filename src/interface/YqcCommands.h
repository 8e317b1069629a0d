// The commands behind the main window's menu items and icons, the tool
// windows' open commands and their window queries.
#pragma once

#include <X11/Intrinsic.h>

#define YQC_COMMAND(name) void name(Widget, XtPointer, XtPointer)
#define YQC_QUERY(name) Widget name()

// File menu.
YQC_COMMAND(YqcNew); YQC_COMMAND(YqcOpen); YQC_COMMAND(YqcSave); YQC_COMMAND(YqcSaveAs);
YQC_COMMAND(YqcRevert); YQC_COMMAND(YqcLoadFile); YQC_COMMAND(YqcSaveFile);
YQC_COMMAND(YqcPublishFile); YQC_COMMAND(YqcNotes); YQC_COMMAND(YqcPrint);
YQC_COMMAND(YqcInstallSubsystems); YQC_COMMAND(YqcInstallDesktopIcons);
YQC_COMMAND(YqcHideShowTools); YQC_COMMAND(YqcExit);
// Edit menu.
YQC_COMMAND(YqcUndo); YQC_COMMAND(YqcCut); YQC_COMMAND(YqcCopy); YQC_COMMAND(YqcPaste);
YQC_COMMAND(YqcDelete); YQC_COMMAND(YqcDuplicate); YQC_COMMAND(YqcSelectParent);
YQC_COMMAND(YqcSelectAll); YQC_COMMAND(YqcDeselectAll); YQC_COMMAND(YqcGroup);
YQC_COMMAND(YqcUngroup); YQC_COMMAND(YqcShow); YQC_COMMAND(YqcShowClipboard);
YQC_COMMAND(YqcHideThisObject); YQC_COMMAND(YqcHideEverythingElse);
// Model menu.
YQC_COMMAND(YqcChiselerPrimitives); YQC_COMMAND(YqcChiselerPotter);
YQC_COMMAND(YqcChiselerSplineSurfer); YQC_COMMAND(YqcChiselerFaces); YQC_COMMAND(Yqc3DText);
YQC_COMMAND(Yqc2DText); YQC_COMMAND(YqcChiselerLines); YQC_COMMAND(YqcMerge);
YQC_COMMAND(YqcChiselerMold); YQC_COMMAND(YqcChiselerSlice); YQC_COMMAND(YqcChiselerMirror);
YQC_COMMAND(YqcInline);
// Attribute menu.
YQC_COMMAND(YqcWardrobeDisplayStyle); YQC_COMMAND(YqcWardrobeColor);
YQC_COMMAND(YqcWardrobeMaterial); YQC_COMMAND(YqcWardrobeTexture); YQC_COMMAND(YqcTransform);
YQC_COMMAND(YqcChiselerStatistics); YQC_COMMAND(YqcLevelOfDetail); YQC_COMMAND(YqcAnchor);
// Scene menu.
YQC_COMMAND(YqcChiselerObjectList); YQC_COMMAND(YqcLights); YQC_COMMAND(YqcEnvironment);
YQC_COMMAND(YqcCameraControl); YQC_COMMAND(YqcTitleBackgroundImage);
YQC_COMMAND(YqcRenderOptions); YQC_COMMAND(YqcRenderProcessSheet); YQC_COMMAND(YqcTestRender);
YQC_COMMAND(YqcRender); YQC_COMMAND(YqcTitleVRBrowser);
// Options menu.
YQC_COMMAND(Yqc2DViewerFront); YQC_COMMAND(Yqc2DViewerRight); YQC_COMMAND(Yqc2DViewerTop);
YQC_COMMAND(Yqc2DViewerBack); YQC_COMMAND(Yqc2DViewerLeft); YQC_COMMAND(Yqc2DViewerBottom);
YQC_COMMAND(Yqc3dViewerExaminer); YQC_COMMAND(Yqc3DViewerWalk); YQC_COMMAND(Yqc3DViewerFly);
YQC_COMMAND(YqcTitleSelect); YQC_COMMAND(YqcSnapToGrid); YQC_COMMAND(YqcGridControl);
YQC_COMMAND(YqcImageUtilities); YQC_COMMAND(YqcShowInfo); YQC_COMMAND(YqcShowIconMenu);
YQC_COMMAND(YqcPreferences);
// Help menu.
YQC_COMMAND(YqcGetHelpOnContext); YQC_COMMAND(YqcGetHelpOnTopic); YQC_COMMAND(YqcAboutHelp);
YQC_COMMAND(YqcHelpMode); YQC_COMMAND(YqcHelpTutorial); YQC_COMMAND(YqcHelpManual);
YQC_COMMAND(YqcAboutTarvo); YQC_COMMAND(YqcAboutCompany); YQC_COMMAND(YqcHomePage);
YQC_COMMAND(YqcProductSupport);
// Icons only.
YQC_COMMAND(YqcPreviewVRML); YQC_COMMAND(YqcSnapToGridIcon); YQC_COMMAND(YqcIconHideShow);
YQC_COMMAND(YqcIconGroupUngroup); YQC_COMMAND(YqcIconGetHelp);
// Tool windows opened only through their window settings or other windows.
YQC_COMMAND(YqcTips); YQC_COMMAND(YqcPaintOptions);
YQC_COMMAND(YqcTransformCancel); YQC_COMMAND(YqcProjectCancel);
// Entry points no control of the main window fires.
YQC_COMMAND(YqcWardrobeDisplayShaded); YQC_COMMAND(YqcWardrobeDisplayWireframe);
YQC_COMMAND(YqcWardrobeDisplayPoints); YQC_COMMAND(YqcWardrobeDisplayBoundingBox);
YQC_COMMAND(YqcAutoSave); YQC_COMMAND(YqcPaint); YQC_COMMAND(YqcBrowseImages);
YQC_COMMAND(YqcShowLogo); YQC_COMMAND(YqcCancelTitleBar); YQC_COMMAND(YqcHelpPlainText);
YQC_COMMAND(YqcHelpShowcase); YQC_COMMAND(YqcChiselerAssembly); YQC_COMMAND(YqcChiselerBend);
YQC_COMMAND(YqcChiselerBranch); YQC_COMMAND(YqcChiselerManips); YQC_COMMAND(YqcController);
YQC_COMMAND(YqcTitleShading); YQC_COMMAND(YqcSettingsSelectBrowser); YQC_COMMAND(YqcLine);
YQC_COMMAND(YqcStatistics);
// The hook run right after the menu bar is made.
YQC_COMMAND(YqcCreateTitleBar);

// After the tool windows were closed: "Hide All Tools" hides again.
void YqcHideShowToolsReset();

// The refresh callback of the undo manager.
void YqcSetUndo();

// Window queries: the window's shell while it exists, else null.
YQC_QUERY(YqcImportGetDialog); YQC_QUERY(YqcExportGetDialog); YQC_QUERY(YqcNotesGetDialog);
YQC_QUERY(YqcPrintGetDialog); YQC_QUERY(YqcClipboardGetDialog);
YQC_QUERY(YqcPrimitivesGetDialog); YQC_QUERY(YqcPotterGetDialog); YQC_QUERY(YqcFacesGetDialog);
YQC_QUERY(YqcText3dGetDialog); YQC_QUERY(YqcText2dGetDialog); YQC_QUERY(YqcLinesGetDialog);
YQC_QUERY(YqcDisplayStyleGetDialog); YQC_QUERY(YqcColorGetDialog);
YQC_QUERY(YqcMaterialEditorGetDialog); YQC_QUERY(YqcTextureEditorGetDialog);
YQC_QUERY(YqcObjectListGetDialog); YQC_QUERY(YqcTransformGetDialog);
YQC_QUERY(YqcStatisticsGetDialog); YQC_QUERY(YqcAnchorGetDialog); YQC_QUERY(YqcInlineGetDialog);
YQC_QUERY(YqcMessageGetDialog); YQC_QUERY(YqcLightEditorGetDialog);
YQC_QUERY(YqcEnvironmentGetDialog); YQC_QUERY(YqcCameraControlGetDialog);
YQC_QUERY(YqcRenderOptionsGetDialog); YQC_QUERY(YqcRenderProcessSheetGetDialog);
YQC_QUERY(YqcImageUtilitiesGetDialog); YQC_QUERY(YqcPaintOptionsGetDialog);
YQC_QUERY(YqcBackgroundImageGetDialog); YQC_QUERY(YqcGridGetDialog);
YQC_QUERY(YqcHelpTopicGetDialog); YQC_QUERY(YqcHelpOnContextGetDialog);

// Processes toolkit events until none is pending, then flushes the display.
void YqcFlushEvents(Widget widget, XtAppContext context);

// Called with 0 while a dialog takes the main view for itself (the render
// sub-window) and with 1 after; the main window stays as it is.
void YqcSetGlobalSensitive(int on);
