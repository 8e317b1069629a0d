// The Preferences window, where the general settings are seen and changed,
// and the Load Settings window, which reads settings back from a file. The
// owners of the settings (YqmSettings, YqmFolders, YqmInfo) fill the controls
// through the widget variables below when a window opens.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// yqiSaveSettingsFile holds the path that YqcSaveSettingsSave writes to.
extern Widget yqiSaveSettingsEverySession, yqiSaveSettingsWindowAutomatic,
    yqiSaveSettingsWindowManual, yqiSaveSettingsUser, yqiSaveSettingsAutoRestoreFile,
    yqiSaveSettingsFile;
// The three toggles form one choice and share YqcSettingsAutoSaveTog, which compares its widget
// with the first two variables. The interval has both a scale and a text, each with its own
// callback.
extern Widget yqiSettingsAutoSaveIntervalTog, yqiSettingsAutoSaveToolTog,
    yqiSettingsAutoSaveNoTog, yqiSettingsAutoSaveInterval, yqiSettingsAutoSaveIntervalText,
    yqiSettingsUndoLevels;
// Each text has its own "Ok", sensitive only after the text was edited.
extern Widget yqiTextEditor, yqiTextEditorOk, yqiVRBrowser, yqiVRBrowserOk;
// The frame is greyed as a whole while a folder is being chosen.
extern Widget yqiFolderSettingsFrame, yqiTexturePalettesFolder, yqiTexturesFolderOk,
    yqiMaterialPalettesFolder, yqiMaterialsFolderOk, yqiFontFolder, yqiFontFolderOk,
    yqiTextureFolderToggle, yqiMaterialFolderToggle, yqiFontFolderToggle;
// One selector serves all three folder rows, so only one row can use it at a time.
extern Widget yqiFolderSelectorShell, yqiFolderSelector;
extern Widget yqiLoadSettingsFactory, yqiLoadSettingsAutoRestore, yqiLoadSettingsFromFile,
    yqiLoadSettingsSelectorShell, yqiLoadSettingsSelector;

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcPreferences);

// Handed to createShell, which is given it along with the cancel callback.
Widget CreateyqiPreferences(Widget parent);
Widget CreateyqiLoadSettings(Widget parent);

Widget YqcPreferencesGetDialog();
// Does the work of opening; the command YqcPreferences wraps it in the busy cursor.
void YqcPreferencesInit();
Widget YqcLoadSettingsGetDialog();
void YqcLoadSettingsInit();

// Gives each name the signature Xt needs of a callback: with YqcTextEditorOk it declares void
// YqcTextEditorOk(Widget, XtPointer, XtPointer). It is undefined again at the end, so it doesn't
// reach the files that include this one.
#define YQC_PREFERENCES_CALLBACK(name) void name(Widget, XtPointer, XtPointer)
// Also called with three nulls once the settings have been saved.
YQC_PREFERENCES_CALLBACK(YqcPreferencesCancel);
YQC_PREFERENCES_CALLBACK(YqcLoadSettings);
YQC_PREFERENCES_CALLBACK(YqcSaveSettingsSave);
YQC_PREFERENCES_CALLBACK(YqcSaveSettingsEverySession);
YQC_PREFERENCES_CALLBACK(YqcSaveSettingsWindowAutomatic);
YQC_PREFERENCES_CALLBACK(YqcSaveSettingsWindowManual);
YQC_PREFERENCES_CALLBACK(YqcSettingsAutoSaveTog);
YQC_PREFERENCES_CALLBACK(YqcSettingsAutoSaveInterval);
YQC_PREFERENCES_CALLBACK(YqcSettingsAutoSaveIntervalText);
YQC_PREFERENCES_CALLBACK(YqcSettingsUndoLevel);
YQC_PREFERENCES_CALLBACK(YqcTextEditorOk);
YQC_PREFERENCES_CALLBACK(YqcTextEditorEntering);
YQC_PREFERENCES_CALLBACK(YqcVRBrowserOk);
YQC_PREFERENCES_CALLBACK(YqcVRBrowserEntering);
YQC_PREFERENCES_CALLBACK(YqcInfoSizeOk);
YQC_PREFERENCES_CALLBACK(YqcInfoHistorySizeEntering);
// Calls YqcInfoFileOk itself when its toggle is turned on.
YQC_PREFERENCES_CALLBACK(YqcInfoWriteToFile);
YQC_PREFERENCES_CALLBACK(YqcInfoFileOk);
YQC_PREFERENCES_CALLBACK(YqcInfoHistoryFileEntering);
YQC_PREFERENCES_CALLBACK(YqcFolderTexturesOk);
YQC_PREFERENCES_CALLBACK(YqcFolderTexturesEntering);
YQC_PREFERENCES_CALLBACK(YqcFolderMaterialsOk);
YQC_PREFERENCES_CALLBACK(YqcFolderMaterialsEntering);
YQC_PREFERENCES_CALLBACK(YqcFolderFontDirOk);
YQC_PREFERENCES_CALLBACK(YqcFolderFontDirEntering);
// These three record which row is meant and then call one of the two functions below, depending on
// the toggle's state.
YQC_PREFERENCES_CALLBACK(YqcFoldersSetTextureFolder);
YQC_PREFERENCES_CALLBACK(YqcFoldersSetMaterialFolder);
YQC_PREFERENCES_CALLBACK(YqcFoldersSetFontFolder);
// Opens the selector for the row recorded last, so it is to be reached through the three callbacks
// above.
YQC_PREFERENCES_CALLBACK(yqcFoldersSetFolder);
// Closes the selector without storing a folder; both choosing and cancelling go through it.
YQC_PREFERENCES_CALLBACK(yqcFoldersUnsetFolder);
YQC_PREFERENCES_CALLBACK(YqcFolderSettingsSelectFolder);
YQC_PREFERENCES_CALLBACK(YqcCancelFolderSettingsFolder);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsCancel);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsFactory);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsAutoRestore);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsFromFile);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsLoad);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsFileOk);
YQC_PREFERENCES_CALLBACK(YqcLoadSettingsFileCancel);
#undef YQC_PREFERENCES_CALLBACK
