/*
 * Runs the Preferences window: it shows the stored settings and hands each change to the object
 * that owns it. Opening creates the shell, lets settings, folders and info fill their own
 * controls, then fills the rest and greys the "Ok" buttons. A text row works in two steps: typing
 * makes its "Ok" sensitive, and pressing that applies the text and greys it again. The three
 * folder rows share one selector, so the row being served is remembered in folderKind from the
 * moment its toggle is pressed until a folder is chosen. Most callbacks first ask the help rule
 * and do nothing when it refuses.
 */
#include "YqcPreferences.h"

#include <Xm/FileSB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmSettings.h"
#include "YqmXt.h"
#include "YquSystem.h"

namespace {

const char* const kContext = "Preferences";

// Null while the window is closed.
Widget shell = nullptr;
// The row the shared folder selector works for. folderToggle sets it before the selector opens,
// and the choice is stored by it.
YqmFolders::folderKind folderKind = YqmFolders::TEXTURES;
// The toggle that opened the selector, kept so that closing can switch it off again.
Widget servedToggle = nullptr;

// The prologue of the window's callbacks: 1 when the callback may act.
int allowed() { return YqcHelpModeRule(kContext); }

// Copies the widget's allocated text and frees it, so callers own nothing. A null field reads as
// empty.
std::string fieldText(Widget field) {
  char* text = field ? XmTextGetString(field) : nullptr;
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

void setOk(Widget ok, int sensitive) {
  if (ok) XtSetSensitive(ok, sensitive ? True : False);
}

// The folder rows: field, "Ok", the setter and the getter of each kind.
struct FolderRow {
  // Addresses of the widget variables, not the widgets, so a row reads whatever widget the
  // variable holds when it is used.
  Widget* field;
  Widget* ok;
  void (YqmFolders::*set)(const char*);
  const char* (YqmFolders::*get)(int);
};

// The one place that ties a kind to its controls and functions; a new kind needs a case here, or
// it is treated as textures.
FolderRow folderRow(YqmFolders::folderKind kind) {
  switch (kind) {
    case YqmFolders::MATERIALS:
      return {&yqiMaterialPalettesFolder, &yqiMaterialsFolderOk, &YqmFolders::setMaterialFolder,
              &YqmFolders::getMaterialFolder};
    case YqmFolders::FONTS:
      return {&yqiFontFolder, &yqiFontFolderOk, &YqmFolders::setFontFolder,
              &YqmFolders::getFontFolder};
    default:
      return {&yqiTexturePalettesFolder, &yqiTexturesFolderOk, &YqmFolders::setTextureFolder,
              &YqmFolders::getTextureFolder};
  }
}

// Applies a folder row's field: an empty field brings the default back.
void applyFolder(YqmFolders::folderKind kind) {
  FolderRow row = folderRow(kind);
  setOk(*row.ok, 0);
  YqmFolders* folders = YQM_MAIN.folders;
  if (!folders) return;
  std::string text = fieldText(*row.field);
  if (!text.empty()) {
    (folders->*row.set)(text.c_str());
    return;
  }
  // Argument 1 asks for the default, where yqcFoldersSetFolder passes 0 for the folder in use.
  const char* restored = (folders->*row.get)(1);
  XmTextFieldSetString(*row.field, (char*)(restored ? restored : ""));
  // Writing the field counts as typing and makes "Ok" sensitive again, so it is greyed a second
  // time.
  setOk(*row.ok, 0);
}

void folderToggle(Widget w, YqmFolders::folderKind kind, XtPointer callData) {
  if (!allowed()) return;
  // Stored before either call, since opening the selector looks up its row by this kind.
  folderKind = kind;
  if (w && XmToggleButtonGetState(w))
    yqcFoldersSetFolder(w, nullptr, callData);
  else
    yqcFoldersUnsetFolder(w, nullptr, callData);
}

void hideSelector(Widget box, Widget boxShell) {
  if (!box) return;
  XtUnmanageChild(box);
  // Only a realized widget has a window to unmap.
  if (XtIsRealized(box)) XtUnmapWidget(box);
  if (boxShell && XtIsRealized(boxShell)) XtUnmapWidget(boxShell);
}

}  // namespace

Widget YqcPreferencesGetDialog() { return shell; }

void YqcPreferences(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcPreferencesInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcPreferencesInit() {
  if (!allowed()) return;
  if (!YqmXt::createShell(shell, "Preferences", CreateyqiPreferences, YqcPreferencesCancel, 1))
    return;
  // The owners fill their controls first; this needs the widgets, so it comes after the shell is
  // created.
  if (YQM_MAIN.settings) YQM_MAIN.settings->activate(YqmSettings::SAVE);
  if (YQM_MAIN.folders) YQM_MAIN.folders->activate();
  if (YQM_MAIN.info) YQM_MAIN.info->activate();
  YqmProjectMgr* project = YQM_MAIN.projectMgr;
  if (project) {
    // The stored type is turned into a button's place: 2 picks the interval (0), 1 picks after
    // each tool (1), and anything else picks no saving (2).
    YqcSetRadio(project->autoSaveType == 2 ? 0 : project->autoSaveType == 1 ? 1 : 2,
                yqiSettingsAutoSaveIntervalTog, yqiSettingsAutoSaveToolTog,
                yqiSettingsAutoSaveNoTog);
    // A stored interval outside the scale shows at the scale's end.
    YqcSliderSetValue(yqiSettingsAutoSaveInterval, (int)project->autoSaveInterval);
    // Read back from the scale after it is set, so the text shows the value the scale accepted.
    YqcSliderGetValue(yqiSettingsAutoSaveInterval, yqiSettingsAutoSaveIntervalText, 1);
    XmTextFieldSetString(yqiVRBrowser, (char*)project->savePreviewCmd.c_str());
  }
  if (YQM_MAIN.settings) {
    XmTextFieldSetString(yqiTextEditor, YQM_MAIN.settings->editor);
    YqcSliderSetValue(yqiSettingsUndoLevels, YQM_MAIN.settings->getUndoLevels());
  }
  // Last: filling a field made its "Ok" sensitive.
  for (Widget ok : {yqiTextEditorOk, yqiInfoHistoryFileOk, yqiInfoHistorySizeOk,
                    yqiMaterialsFolderOk, yqiTexturesFolderOk, yqiVRBrowserOk, yqiFontFolderOk})
    setOk(ok, 0);
}

void YqcPreferencesCancel(Widget, XtPointer clientData, XtPointer) {
  // Also reached from YqcSaveSettingsSave; without a window nothing is done, not even the help
  // rule's closing.
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
  YqcHelpCloseRule(kContext);
}

void YqcLoadSettings(Widget, XtPointer, XtPointer) { YqcLoadSettingsInit(); }

void YqcSaveSettingsSave(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  std::string path = fieldText(yqiSaveSettingsFile);
  // A file that is not a settings file is replaced only when the user says so.
  const char* labels[] = {"Replace", "Cancel"};
  // The tests run in order: an empty path or a settings file is never asked about. The answer is
  // the label's index, so 0 is "Replace" and anything else keeps the file.
  bool keep = !path.empty() && !YqmSettings::isResourceFile(path.c_str()) &&
              YqmError::userAsk(2, labels, "The file ", path.c_str(),
                                " is not a settings file.\nReplace it with the settings?") != 0;
  if (!keep && YQM_MAIN.settings) YQM_MAIN.settings->save(path.c_str());
  // The window closes whether or not the file was written. The path was copied earlier, as its
  // field goes with the window.
  YqcPreferencesCancel(nullptr, nullptr, nullptr);
}

void YqcSaveSettingsEverySession(Widget w, XtPointer, XtPointer) {
  if (YQM_MAIN.settings) YQM_MAIN.settings->setSaveEverySession(XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcSaveSettingsWindowAutomatic(Widget, XtPointer, XtPointer) {
  if (YQM_MAIN.settings) YQM_MAIN.settings->setWindowPositioning(YqmSettings::AUTOMATIC);
}

void YqcSaveSettingsWindowManual(Widget, XtPointer, XtPointer) {
  if (YQM_MAIN.settings) YQM_MAIN.settings->setWindowPositioning(YqmSettings::MANUAL);
}

void YqcSettingsAutoSaveTog(Widget w, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.projectMgr) return;
  // One callback serves three toggles and tells them apart by the widget; one that is neither of
  // the first two turns automatic saving off.
  YqmProjectMgr::autoSaveOption kind = w == yqiSettingsAutoSaveIntervalTog ? YqmProjectMgr::AUTO_TIMER
                                       : w == yqiSettingsAutoSaveToolTog
                                           ? YqmProjectMgr::AUTO_AFTER_OPERATION
                                           : YqmProjectMgr::AUTO_OFF;
  YQM_MAIN.projectMgr->setAutoSave(kind);
}

void YqcSettingsAutoSaveInterval(Widget, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.projectMgr) return;
  // Argument 1 is passed when the scale was moved, and 0 in the next callback, when the text was
  // typed.
  int minutes = YqcSliderGetValue(yqiSettingsAutoSaveInterval, yqiSettingsAutoSaveIntervalText, 1);
  YQM_MAIN.projectMgr->setAutoSaveInterval((float)minutes);
}

void YqcSettingsAutoSaveIntervalText(Widget, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.projectMgr) return;
  int minutes = YqcSliderGetValue(yqiSettingsAutoSaveInterval, yqiSettingsAutoSaveIntervalText, 0);
  YQM_MAIN.projectMgr->setAutoSaveInterval((float)minutes);
}

void YqcSettingsUndoLevel(Widget, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.settings) return;
  YQM_MAIN.settings->setUndoLevels(YqcSliderGetValue(yqiSettingsUndoLevels, nullptr, 1));
}

void YqcTextEditorEntering(Widget, XtPointer, XtPointer) {
  if (allowed()) setOk(yqiTextEditorOk, 1);
}

void YqcTextEditorOk(Widget, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.settings) return;
  // The editor is kept in a fixed buffer, so a longer command is cut to TEXT_SIZE - 1 characters.
  snprintf(YQM_MAIN.settings->editor, YqmSettings::TEXT_SIZE, "%s",
           fieldText(yqiTextEditor).c_str());
  setOk(yqiTextEditorOk, 0);
}

void YqcVRBrowserEntering(Widget, XtPointer, XtPointer) {
  if (allowed()) setOk(yqiVRBrowserOk, 1);
}

void YqcVRBrowserOk(Widget, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.projectMgr) return;
  YQM_MAIN.projectMgr->setSavePreviewCmd(fieldText(yqiVRBrowser).c_str());
  setOk(yqiVRBrowserOk, 0);
}

void YqcInfoHistorySizeEntering(Widget, XtPointer, XtPointer) {
  if (allowed()) setOk(yqiInfoHistorySizeOk, 1);
}

void YqcInfoSizeOk(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  setOk(yqiInfoHistorySizeOk, 0);
  // atoi reads the leading digits: "200 lines" gives 200, while an empty field or "abc" gives 0.
  if (YQM_MAIN.info) YQM_MAIN.info->setMaxLines(atoi(fieldText(yqiInfoSize).c_str()));
}

void YqcInfoHistoryFileEntering(Widget, XtPointer, XtPointer) {
  if (allowed()) setOk(yqiInfoHistoryFileOk, 1);
}

void YqcInfoFileOk(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  setOk(yqiInfoHistoryFileOk, 0);
  if (YQM_MAIN.info) YQM_MAIN.info->setFile(fieldText(yqiInfoFile).c_str());
}

void YqcInfoWriteToFile(Widget w, XtPointer, XtPointer) {
  if (!allowed()) return;
  int on = XmToggleButtonGetState(w) ? 1 : 0;
  XtSetSensitive(yqiInfoFile, on);
  XtSetSensitive(yqiInfoFileLabel, on);
  // Turning the toggle on applies the name already in the field, without waiting for its "Ok".
  if (on) YqcInfoFileOk(yqiInfoFile, nullptr, nullptr);
}

// The folder rows act in help mode too.
void YqcFolderTexturesEntering(Widget, XtPointer, XtPointer) { setOk(yqiTexturesFolderOk, 1); }
void YqcFolderMaterialsEntering(Widget, XtPointer, XtPointer) { setOk(yqiMaterialsFolderOk, 1); }
void YqcFolderFontDirEntering(Widget, XtPointer, XtPointer) { setOk(yqiFontFolderOk, 1); }
void YqcFolderTexturesOk(Widget, XtPointer, XtPointer) { applyFolder(YqmFolders::TEXTURES); }
void YqcFolderMaterialsOk(Widget, XtPointer, XtPointer) { applyFolder(YqmFolders::MATERIALS); }
void YqcFolderFontDirOk(Widget, XtPointer, XtPointer) { applyFolder(YqmFolders::FONTS); }

void YqcFoldersSetTextureFolder(Widget w, XtPointer, XtPointer call) {
  folderToggle(w, YqmFolders::TEXTURES, call);
}
void YqcFoldersSetMaterialFolder(Widget w, XtPointer, XtPointer call) {
  folderToggle(w, YqmFolders::MATERIALS, call);
}
void YqcFoldersSetFontFolder(Widget w, XtPointer, XtPointer call) {
  folderToggle(w, YqmFolders::FONTS, call);
}

void yqcFoldersSetFolder(Widget w, XtPointer, XtPointer) {
  if (!allowed()) return;
  servedToggle = w;
  // With the frame insensitive the controls inside it take no input, so folderKind can't change
  // while the selector is up.
  XtSetSensitive(yqiFolderSettingsFrame, False);
  XtManageChild(yqiFolderSelector);
  FolderRow row = folderRow(folderKind);
  const char* current = YQM_MAIN.folders ? (YQM_MAIN.folders->*row.get)(0) : nullptr;
  char parent[1024];
  // A local copy, so that taking the directory part can't alter the stored folder. The selector
  // opens one level up: for "/data/fonts" it starts in "/data". Without a known folder the path is
  // ".".
  snprintf(parent, sizeof parent, "%s", current ? current : ".");
  YqcFileSelectorSetDirectory(yqiFolderSelector, YquSystem::dirname(parent));
}

void yqcFoldersUnsetFolder(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  XtSetSensitive(yqiFolderSettingsFrame, True);
  // Set without notifying, otherwise the toggle's callback would run and close the selector a
  // second time.
  if (servedToggle) XmToggleButtonSetState(servedToggle, False, False);
  hideSelector(yqiFolderSelector, yqiFolderSelectorShell);
}

void YqcFolderSettingsSelectFolder(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  // The selector is only hidden, not destroyed, so its text can still be read below.
  yqcFoldersUnsetFolder(nullptr, nullptr, nullptr);
  Widget selection = XmFileSelectionBoxGetChild(yqiFolderSelector, XmDIALOG_TEXT);
  std::string folder = fieldText(selection);
  FolderRow row = folderRow(folderKind);
  if (YQM_MAIN.folders) (YQM_MAIN.folders->*row.set)(folder.c_str());
  XmTextFieldSetString(*row.field, (char*)folder.c_str());
  // After the field is written, for the same reason as in applyFolder.
  setOk(*row.ok, 0);
}

void YqcCancelFolderSettingsFolder(Widget, XtPointer, XtPointer) {
  if (allowed()) yqcFoldersUnsetFolder(nullptr, nullptr, nullptr);
}
