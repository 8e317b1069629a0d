// The commands behind the main window's menu items and icons, the tool
// windows' open commands and their window queries. The windows of the lower
// folders declare their own commands and queries in their headers, included
// here.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcAnchor.h"
#include "YqcCommand.h"
#include "YqcDisplayStyle.h"
#include "YqcEnvironment.h"
#include "YqcFaceBuilder.h"
#include "YqcInline.h"
#include "YqcLights.h"
#include "YqcLines.h"
#include "YqcLod.h"
#include "YqcMaterialEditor.h"
#include "YqcMoldDialog.h"
#include "YqcObjectList.h"
#include "YqcPaintOptions.h"
#include "YqcPlaneDialogs.h"
#include "YqcPotter.h"
#include "YqcPreferences.h"
#include "YqcPrimitives.h"
#include "YqcRenderOptions.h"
#include "YqcSplineSurfer.h"
#include "YqcStatistics.h"
#include "YqcText.h"
#include "YqcTextureEditor.h"
#include "YqcTransform.h"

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
// Scene menu.
YQC_COMMAND(YqcCameraControl); YQC_COMMAND(YqcTitleBackgroundImage);
YQC_COMMAND(YqcTitleVRBrowser);
// Options menu.
YQC_COMMAND(Yqc2DViewerFront); YQC_COMMAND(Yqc2DViewerRight); YQC_COMMAND(Yqc2DViewerTop);
YQC_COMMAND(Yqc2DViewerBack); YQC_COMMAND(Yqc2DViewerLeft); YQC_COMMAND(Yqc2DViewerBottom);
YQC_COMMAND(Yqc3dViewerExaminer); YQC_COMMAND(Yqc3DViewerWalk); YQC_COMMAND(Yqc3DViewerFly);
YQC_COMMAND(YqcSnapToGrid); YQC_COMMAND(YqcGridControl);
YQC_COMMAND(YqcImageUtilities); YQC_COMMAND(YqcShowInfo); YQC_COMMAND(YqcShowIconMenu);
// Help menu.
YQC_COMMAND(YqcGetHelpOnContext); YQC_COMMAND(YqcGetHelpOnTopic); YQC_COMMAND(YqcAboutHelp);
YQC_COMMAND(YqcHelpMode); YQC_COMMAND(YqcHelpTutorial); YQC_COMMAND(YqcHelpManual);
YQC_COMMAND(YqcAboutTarvo); YQC_COMMAND(YqcAboutCompany); YQC_COMMAND(YqcHomePage);
YQC_COMMAND(YqcProductSupport);
// Icons only.
YQC_COMMAND(YqcPreviewVRML); YQC_COMMAND(YqcSnapToGridIcon); YQC_COMMAND(YqcIconHideShow);
YQC_COMMAND(YqcIconGroupUngroup); YQC_COMMAND(YqcIconGetHelp);
// Tool windows opened only through their window settings or other windows.
YQC_COMMAND(YqcTips); YQC_COMMAND(YqcProjectCancel);
// Entry points no control of the main window fires.
YQC_COMMAND(YqcWardrobeDisplayShaded); YQC_COMMAND(YqcWardrobeDisplayWireframe);
YQC_COMMAND(YqcWardrobeDisplayPoints); YQC_COMMAND(YqcWardrobeDisplayBoundingBox);
YQC_COMMAND(YqcAutoSave); YQC_COMMAND(YqcPaint); YQC_COMMAND(YqcBrowseImages);
YQC_COMMAND(YqcShowLogo); YQC_COMMAND(YqcCancelTitleBar); YQC_COMMAND(YqcHelpPlainText);
YQC_COMMAND(YqcHelpShowcase); YQC_COMMAND(YqcChiselerAssembly); YQC_COMMAND(YqcChiselerBend);
YQC_COMMAND(YqcChiselerBranch); YQC_COMMAND(YqcChiselerManips); YQC_COMMAND(YqcController);
YQC_COMMAND(YqcTitleShading); YQC_COMMAND(YqcSettingsSelectBrowser); YQC_COMMAND(YqcLine);
// The hook run right after the menu bar is made.
YQC_COMMAND(YqcCreateTitleBar);

// After the tool windows were closed: "Hide All Tools" hides again.
void YqcHideShowToolsReset();

// The refresh callback of the undo manager.
void YqcSetUndo();

// Window queries: the window's shell while it exists, else null.
YQC_QUERY(YqcImportGetDialog); YQC_QUERY(YqcExportGetDialog); YQC_QUERY(YqcNotesGetDialog);
YQC_QUERY(YqcPrintGetDialog); YQC_QUERY(YqcClipboardGetDialog);
YQC_QUERY(YqcMessageGetDialog); YQC_QUERY(YqcCameraControlGetDialog); YQC_QUERY(YqcImageUtilitiesGetDialog);
YQC_QUERY(YqcBackgroundImageGetDialog); YQC_QUERY(YqcGridGetDialog);
YQC_QUERY(YqcHelpTopicGetDialog); YQC_QUERY(YqcHelpOnContextGetDialog);
