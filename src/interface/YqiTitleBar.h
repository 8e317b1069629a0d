// The main window's generated layout: menu bar, icon bar, viewer frame,
// information line and logo.
#pragma once

#include <X11/Intrinsic.h>

#include "YqiInfoLine.h"
#include "YqiTitleBarWidgets.h"

// Gives other code its hold on the main window: one call builds the layout below the parent it is
// given and returns a widget, and the globals that follow name items inside that layout. They are
// plain process-wide variables, so they can describe one layout at a time. Several commands have
// both a menu item and an icon, such as yqiTitleLines and yqiIconLine; these are separate widgets,
// so a change to one, such as greying it, has to be made to the other too if both are to agree.
Widget CreateyqiTitleBar(Widget parent);

// Widgets other code changes after the layout is built.
extern Widget yqiTitleBarIconLabel;
extern Widget yqiIconText2D, yqiIconText3D, yqiIconPotter, yqiIconSplineSurfer,
    yqiIconFaceBuilder, yqiIconSlice, yqiIconMirror, yqiIconLine, yqiIconMold, yqiIconImport,
    yqiIconExport, yqiIconLod, yqiIconAnchor, yqiIconPreviewVRML, yqiIconLights, yqiIconTexture,
    yqiIconTransform, yqiIconComplexity, yqiIconInline, yqiIconCamera, yqiIconTestRender,
    yqiIconSnapGrid, yqiIconSave, yqiIconRedo, yqiIconUndo, yqiIconCut, yqiIconDuplicate,
    yqiIconHide, yqiIconObjectList, yqiIconGroup, yqiIconPrimitives, yqiIconMaterial;
extern Widget yqiTitleFile, yqiTitleEdit, yqiTitleModel, yqiTitleAttribute, yqiTitleScene,
    yqiTitleOptions, yqiTitleHelp;
extern Widget yqiFileSave, yqiFileSaveAs, yqiFileRevert, yqiFileImport, yqiFileExport,
    yqiFilePublish, yqiNotesWidget, yqiPrint, yqiIconize;
extern Widget yqiEditUndo, yqiEditRedo, yqiEditCut, yqiEditCopy, yqiEditPaste, yqiTitleGroup,
    yqiTitleUngroup;
extern Widget yqiTitlePrimitives, yqiTitlePotter, yqiTitleSplineSurfer, yqiTitleFaces,
    yqiTitleText3D, yqiTitleText2D, yqiTitleLines, yqiTitleMerge, yqiTitleMold, yqiTitleSlice,
    yqiTitleMirror, yqiTitleInline;
extern Widget yqiTitleShading, yqiTitleMaterial, yqiTitleTexture, yqiTitleStatistics,
    yqiTitleLod, yqiTitleAnchor;
extern Widget yqiTitleObjectList, yqiLightsMenu, yqiEnvironmentMenu, yqiTitleCameraControl,
    yqiBackgroundImageMenu, yqiFootlampRenderOptions, yqiFootlampRenderProcessSheet,
    yqiFootlampRender, yqiTitleVRBrowser;
extern Widget yqiTitleSelect, yqiTitleSnapToGrid, yqiSettingsGrid, yqiFootlampImageUtil,
    yqiSettingsPreferences;
extern Widget yqiTitleSupport;
