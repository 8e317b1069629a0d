// The layouts of the Preferences and Load Settings windows.
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogHelpers.h"
#include "YqcPreferences.h"
#include "YqiLayout.h"
#include "YqmInfo.h"

// These globals start out null and are filled in as CreateyqiPreferences and CreateyqiLoadSettings
// run. Calling either function again would point its globals at the new widgets and lose the old
// ones.
Widget yqiSaveSettingsEverySession, yqiSaveSettingsWindowAutomatic, yqiSaveSettingsWindowManual,
    yqiSaveSettingsUser, yqiSaveSettingsAutoRestoreFile, yqiSaveSettingsFile;
Widget yqiSettingsAutoSaveIntervalTog, yqiSettingsAutoSaveToolTog, yqiSettingsAutoSaveNoTog,
    yqiSettingsAutoSaveInterval, yqiSettingsAutoSaveIntervalText, yqiSettingsUndoLevels;
Widget yqiTextEditor, yqiTextEditorOk, yqiVRBrowser, yqiVRBrowserOk;
Widget yqiFolderSettingsFrame, yqiTexturePalettesFolder, yqiTexturesFolderOk,
    yqiMaterialPalettesFolder, yqiMaterialsFolderOk, yqiFontFolder, yqiFontFolderOk,
    yqiTextureFolderToggle, yqiMaterialFolderToggle, yqiFontFolderToggle;
Widget yqiFolderSelectorShell, yqiFolderSelector;
Widget yqiLoadSettingsFactory, yqiLoadSettingsAutoRestore, yqiLoadSettingsFromFile,
    yqiLoadSettingsSelectorShell, yqiLoadSettingsSelector;

namespace {

using namespace yqi;

// Captions end-aligned with this finish close to the field on their right, whatever the length of
// their text.
const unsigned char kRight = XmALIGNMENT_END;

void separator(Widget parent, int x, int y, int w, int h, unsigned char orientation = XmHORIZONTAL) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth,
                          w, XmNheight, h, XmNorientation, orientation, nullptr);
}

// Children of a group are placed relative to its own corner, not the window's. The margins are cut
// to 1 because a bulletin board pushes children in as far as its margin, and "History Size" sits
// at x 1. XmRESIZE_NONE holds the given size whatever the children ask for.
Widget group(Widget parent, const char* name, int x, int y, int w, int h) {
  return XtVaCreateManagedWidget(name, xmBulletinBoardWidgetClass, parent, XmNx, x, XmNy, y,
                                 XmNwidth, w, XmNheight, h, XmNmarginWidth, 1, XmNmarginHeight, 1,
                                 XmNresizePolicy, XmRESIZE_NONE, nullptr);
}

// A text field with its value-changed and activate callbacks.
Widget field(Widget parent, const char* name, int x, int y, int w, int h, XtCallbackProc enter,
             XtCallbackProc changed) {
  Widget f = textField(parent, x, y, w, h, name);
  // Return in the field runs the enter callback. Callers also hand that callback to the row's Ok
  // button, so both ways of finishing an entry do the same thing.
  XtAddCallback(f, XmNactivateCallback, enter, nullptr);
  // Motif calls this for text set from code as well as for typing, so the callback must cope with
  // both.
  XtAddCallback(f, XmNvalueChangedCallback, changed, nullptr);
  return f;
}

// A folder row: two captions, the field, "Ok" and the blank toggle.
void folderRow(Widget parent, const char* top, const char* bottom, int y, Widget& f, Widget& ok,
               Widget& toggleOut, const char* name, XtCallbackProc enter, XtCallbackProc changed,
               XtCallbackProc set) {
  // The two captions stack beside one tall field. With y 14 they cover 12 to 32 and 34 to 54,
  // while the field covers 14 to 54. They end at x 142, 8 pixels short of the field.
  label(parent, top, 2, y - 2, 140, 20, kRight);
  label(parent, bottom, 2, y + 20, 140, 20, kRight);
  // The field, button and toggle go out through references, so one call fills the three globals of
  // a row.
  f = field(parent, name, 150, y, 370, 40, enter, changed);
  ok = button(parent, "Ok", 525, y + 2, 34, 34, enter);
  toggleOut = toggleAt(parent, nullptr, "               ", 567, y, 22, 40, set);
  XtVaSetValues(toggleOut, XmNindicatorSize, 16, nullptr);
}

// A dialog shell holding a file selection box that the layout leaves hidden.
Widget selectorBox(Widget parent, const char* shellName, Widget& shellOut, int x, int y, int w,
                   int h, const char* title) {
  // The shell is only created here, not popped up. A dialog shell appears when its child is
  // managed, so managing the returned box is what opens the window.
  shellOut = XtVaCreatePopupShell(shellName, xmDialogShellWidgetClass, parent, XmNx, x, XmNy, y,
                                  XmNwidth, w, XmNheight, h, nullptr);
  // The box is left unmanaged to keep the window hidden. With XmNautoUnmanage False its buttons do
  // not close it either, so the callbacks have to.
  Widget box = XtVaCreateWidget("fileSelection", xmFileSelectionBoxWidgetClass, shellOut, XmNwidth,
                                w, XmNheight, h, XmNautoUnmanage, False, nullptr);
  setTitle(box, title);
  // The Cancel gives the window it greyed back; a window manager's close too.
  YqcCloseLikeButton(shellOut, XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  return box;
}

// Sets one compound string resource, such as XmNokLabelString, from plain text. The widget keeps
// its own copy of the string, so the one made here has to be freed or each call would leak it.
void setLabel(Widget w, const char* resource, const char* text) {
  XmString s = XmStringCreateLocalized((char*)text);
  XtVaSetValues(w, resource, s, nullptr);
  XmStringFree(s);
}

}  // namespace

// Builds the whole window at fixed coordinates and returns it unmanaged, so nothing appears until
// the caller manages it. Widgets that callbacks need later go into globals; the rest are reachable
// only through the widget tree.
Widget CreateyqiPreferences(Widget parent) {
  // XmRESIZE_GROW lets the board become larger than 674 by 634 if its children need room, but does
  // not let it shrink. XmNautoUnmanage False means that pressing a button does not hide the window
  // by itself.
  Widget board = XtVaCreateWidget("yqiPreferences", xmBulletinBoardWidgetClass, parent, XmNwidth,
                                  674, XmNheight, 634, XmNresizePolicy, XmRESIZE_GROW,
                                  XmNautoUnmanage, False, nullptr);
  setTitle(board, "Preferences");
  // User settings.
  label(board, "USER SETTINGS", 80, 10, 138, 20);
  yqiSaveSettingsEverySession = toggleAt(board, "yqiSaveSettingsEverySession",
                                         "Save preferences after every session", 22, 39, 275, 24,
                                         YqcSaveSettingsEverySession);
  label(board, "Window positioning", 66, 68, 143, 20, kRight);
  // A radio box is inset 3 pixels on each side of its frame, so its size is the frame's less 6:
  // 183 by 34 gives 177 by 28. Change the two together.
  Widget positions = radioBox(frame(board, 50, 95, 183, 34), 3, 3, 177, 28);
  // Side by side, the two toggles of 85 take 170 of the 177 pixels; the frame is too low for them
  // to stack.
  XtVaSetValues(positions, XmNorientation, XmHORIZONTAL, nullptr);
  yqiSaveSettingsWindowAutomatic = toggle(positions, "Automatic", 85, 22, nullptr,
                                          "yqiSaveSettingsWindowAutomatic");
  yqiSaveSettingsWindowManual = toggle(positions, "Manual", 85, 22, nullptr,
                                       "yqiSaveSettingsWindowManual");
  // The last argument, False, sets the state without notifying, so choosing the starting mode runs
  // no value-changed callback.
  XmToggleButtonSetState(yqiSaveSettingsWindowAutomatic, True, False);
  // The arm callback comes when the mouse button goes down, even on the toggle that is already
  // set. Setting the state from code does not trigger it, unlike a value-changed callback with
  // notification on.
  XtAddCallback(yqiSaveSettingsWindowAutomatic, XmNarmCallback, YqcSaveSettingsWindowAutomatic,
                nullptr);
  XtAddCallback(yqiSaveSettingsWindowManual, XmNarmCallback, YqcSaveSettingsWindowManual, nullptr);
  label(board, "User", 10, 140, 90, 27);
  yqiSaveSettingsUser = label(board, " ", 110, 140, 219, 27, XmALIGNMENT_BEGINNING);
  label(board, "Auto restore", 10, 170, 90, 27, kRight);
  yqiSaveSettingsAutoRestoreFile = label(board, " ", 110, 170, 231, 27, XmALIGNMENT_BEGINNING);
  // XtVaTypedArg has the toolkit convert the colour name to a pixel value. The 5 is the size in
  // bytes of "Red2" with its closing null, so a name of another length needs another number.
  for (Widget w : {yqiSaveSettingsUser, yqiSaveSettingsAutoRestoreFile})
    XtVaSetValues(w, XtVaTypedArg, XmNforeground, XmRString, "Red2", 5, nullptr);
  label(board, "Settings file", 10, 210, 95, 35, kRight);
  yqiSaveSettingsFile = textField(board, 110, 210, 203, 35, "yqiSaveSettingsFile");
  separator(board, 321, 10, 21, 373, XmVERTICAL);

  // Auto save and undo.
  label(board, "AUTO SAVE SETTINGS", 385, 15, 179, 21);
  // Positions from here to the interval field are relative to this group at 350, 40. The interval
  // scale at 77, 105 therefore appears at 427, 145 of the window.
  Widget project = group(board, "yqiProjectSettings1", 350, 40, 292, 150);
  label(project, "Auto", 18, 32, 50, 20);
  label(project, "Save", 17, 53, 50, 20);
  // The radio box keeps the three modes exclusive. They share YqcSettingsAutoSaveTog, so a fourth
  // mode would have to be handled there too.
  Widget kinds = radioBox(frame(project, 77, 6, 173, 92), 3, 3, 167, 86);
  yqiSettingsAutoSaveIntervalTog = toggle(kinds, "At Regular Intervals", 161, 24,
                                          YqcSettingsAutoSaveTog, "yqiSettingsAutoSaveIntervalTog");
  yqiSettingsAutoSaveToolTog = toggle(kinds, "Every Tool Dismiss", 161, 24, YqcSettingsAutoSaveTog,
                                      "yqiSettingsAutoSaveToolTog");
  yqiSettingsAutoSaveNoTog = toggle(kinds, "Off", 161, 24, YqcSettingsAutoSaveTog,
                                    "yqiSettingsAutoSaveNoTog");
  label(project, "Save", 7, 99, 60, 18);
  label(project, "Interval", 11, 117, 60, 18);
  yqiSettingsAutoSaveInterval =
      scale(project, 77, 105, 140, 34, 1, 30, 10, "yqiSettingsAutoSaveInterval");
  // The scale draws no number of its own. The text field stands where the number would be read, at
  // x 222, just past the scale's end at 217.
  XtVaSetValues(yqiSettingsAutoSaveInterval, XmNshowValue, False, nullptr);
  XtAddCallback(yqiSettingsAutoSaveInterval, XmNvalueChangedCallback, YqcSettingsAutoSaveInterval,
                nullptr);
  // The value-changed callback comes once the slider is released; the drag callback comes while it
  // moves. Without this one, nothing would react until the end of a drag.
  XtAddCallback(yqiSettingsAutoSaveInterval, XmNdragCallback, YqcSettingsAutoSaveInterval, nullptr);
  yqiSettingsAutoSaveIntervalText =
      textField(project, 222, 106, 52, 34, "yqiSettingsAutoSaveIntervalText");
  // Only Return hands over a typed interval. There is no value-changed callback, so half-typed
  // numbers are not acted on.
  XtAddCallback(yqiSettingsAutoSaveIntervalText, XmNactivateCallback,
                YqcSettingsAutoSaveIntervalText, nullptr);
  separator(board, 340, 180, 311, 10);
  label(board, "Levels of", 342, 213, 70, 18);
  label(board, "Undo", 356, 230, 50, 18);
  yqiSettingsUndoLevels = scale(board, 417, 201, 224, 45, 0, 100, 20, "yqiSettingsUndoLevels");
  // No drag callback here, unlike the interval scale: the undo level is passed on when the slider
  // is let go, not at each step on the way.
  XtAddCallback(yqiSettingsUndoLevels, XmNvalueChangedCallback, YqcSettingsUndoLevel, nullptr);
  separator(board, 10, 250, 646, 10);

  // Commands.
  label(board, "COMMAND SETTINGS", 80, 270, 160, 26);
  label(board, "Text editor", 10, 306, 95, 20, kRight);
  // Each edit runs YqcTextEditorEntering, while Return and the Ok button both run YqcTextEditorOk.
  // The VR Browser row below works the same way with its own pair.
  yqiTextEditor = field(board, "yqiTextEditor", 110, 300, 163, 34, YqcTextEditorOk,
                        YqcTextEditorEntering);
  yqiTextEditorOk = button(board, "Ok", 280, 300, 34, 34, YqcTextEditorOk, "yqiTextEditorOk");
  label(board, "VR Browser", 10, 346, 95, 20, kRight);
  yqiVRBrowser = field(board, "yqiVRBrowser", 110, 340, 163, 34, YqcVRBrowserOk,
                       YqcVRBrowserEntering);
  yqiVRBrowserOk = button(board, "Ok", 280, 340, 34, 34, YqcVRBrowserOk, "yqiVRBrowserOk");

  // Information history.
  label(board, "INFO SETTINGS", 408, 268, 131, 26);
  Widget info = group(board, "yqiInfoOptions", 339, 288, 319, 88);
  label(info, "History Size", 1, 7, 98, 39);
  yqiInfoSize = field(info, "yqiInfoSize", 105, 7, 51, 34, YqcInfoSizeOk, YqcInfoHistorySizeEntering);
  // The callbacks are already attached, so this also runs YqcInfoHistorySizeEntering. The loop
  // below comes later and has the last word on which widgets start insensitive.
  XmTextFieldSetString(yqiInfoSize, (char*)"10");
  yqiInfoHistorySizeOk = button(info, "Ok", 159, 8, 31, 31, YqcInfoSizeOk, "yqiInfoHistorySizeOk");
  yqiInfoWriteToFile = toggleAt(info, "yqiInfoWriteToFile", "Write To File", 201, 14, 104, 20,
                                YqcInfoWriteToFile);
  XtVaSetValues(yqiInfoWriteToFile, XmNindicatorSize, 16, nullptr);
  yqiInfoFileLabel = label(info, "History File", 9, 54, 89, 20);
  yqiInfoFile = field(info, "yqiInfoFile", 103, 48, 168, 34, YqcInfoFileOk,
                      YqcInfoHistoryFileEntering);
  yqiInfoHistoryFileOk = button(info, "Ok", 277, 49, 32, 32, YqcInfoFileOk, "yqiInfoHistoryFileOk");
  // The size field and the Write To File toggle are left out on purpose of this list: they stay
  // usable, so the user has somewhere to start.
  for (Widget w : {yqiInfoHistorySizeOk, yqiInfoFileLabel, yqiInfoFile, yqiInfoHistoryFileOk})
    XtSetSensitive(w, False);
  separator(board, 10, 379, 651, 10);

  // Folders.
  label(board, "FOLDER SETTINGS", 251, 399, 177, 20);
  // The rows start at 14, 63 and 112, 49 apart for fields 40 high. The last field ends at 152,
  // just inside the height of 154, so a fourth row needs a taller group and everything beneath it
  // moved down.
  yqiFolderSettingsFrame = group(board, "yqiFolderSettingsFrame", 34, 419, 607, 154);
  folderRow(yqiFolderSettingsFrame, "Personal Texture", "Palette Folder", 14,
            yqiTexturePalettesFolder, yqiTexturesFolderOk, yqiTextureFolderToggle,
            "yqiTexturePalettesFolder", YqcFolderTexturesOk, YqcFolderTexturesEntering,
            YqcFoldersSetTextureFolder);
  folderRow(yqiFolderSettingsFrame, "Personal Material", "Palette Folder", 63,
            yqiMaterialPalettesFolder, yqiMaterialsFolderOk, yqiMaterialFolderToggle,
            "yqiMaterialPalettesFolder", YqcFolderMaterialsOk, YqcFolderMaterialsEntering,
            YqcFoldersSetMaterialFolder);
  folderRow(yqiFolderSettingsFrame, "Display PostScript", "Font Folder", 112, yqiFontFolder,
            yqiFontFolderOk, yqiFontFolderToggle, "yqiFontFolder", YqcFolderFontDirOk,
            YqcFolderFontDirEntering, YqcFoldersSetFontFolder);
  separator(board, 10, 573, 657, 10);
  button(board, "Load", 167, 590, 90, 34, YqcLoadSettings, "load");
  button(board, "Save", 309, 590, 90, 34, YqcSaveSettingsSave, "save");
  button(board, "Close", 451, 590, 90, 34, YqcPreferencesCancel, "close");

  yqiFolderSelector = selectorBox(board, "yqiFolderSelectorShell", yqiFolderSelectorShell, 438,
                                  139, 391, 412, "Folder Selector");
  // Limits the box's list to directories, since a folder is what the user has to pick here.
  XtVaSetValues(yqiFolderSelector, XmNfileTypeMask, XmFILE_DIRECTORY, nullptr);
  setLabel(yqiFolderSelector, XmNselectionLabelString, "Folder Path");
  setLabel(yqiFolderSelector, XmNokLabelString, "Browse");
  // The Help button is turned into Select, which is why YqcFolderSettingsSelectFolder hangs on
  // XmNhelpCallback. A handler put on XmNokCallback would answer Browse instead.
  setLabel(yqiFolderSelector, XmNhelpLabelString, "Select");
  XtAddCallback(yqiFolderSelector, XmNhelpCallback, YqcFolderSettingsSelectFolder, nullptr);
  XtAddCallback(yqiFolderSelector, XmNcancelCallback, YqcCancelFolderSettingsFolder, nullptr);
  return board;
}

// Follows the same plan as the Preferences window: an unmanaged board at fixed coordinates,
// globals for the widgets used later, and a hidden file selector.
Widget CreateyqiLoadSettings(Widget parent) {
  Widget board = XtVaCreateWidget("yqiLoadSettings", xmBulletinBoardWidgetClass, parent, XmNwidth,
                                  243, XmNheight, 192, XmNresizePolicy, XmRESIZE_GROW,
                                  XmNautoUnmanage, False, nullptr);
  setTitle(board, "Load Settings");
  label(board, "Read in settings from:", 36, 13, 156, 24);
  Widget sources = radioBox(frame(board, 20, 40, 205, 88), 3, 3, 199, 82);
  yqiLoadSettingsFactory = toggle(sources, "Factory Settings", 193, 24, YqcLoadSettingsFactory,
                                  "yqiLoadSettingsFactory");
  yqiLoadSettingsAutoRestore = toggle(sources, "User Auto Restore Settings", 193, 24,
                                      YqcLoadSettingsAutoRestore, "yqiLoadSettingsAutoRestore");
  yqiLoadSettingsFromFile = toggle(sources, "Settings File", 193, 24, YqcLoadSettingsFromFile,
                                   "yqiLoadSettingsFromFile");
  // Exactly one source is set from the start, so Ok has a choice to work with. As notification is
  // off, YqcLoadSettingsAutoRestore does not run for it.
  XmToggleButtonSetState(yqiLoadSettingsAutoRestore, True, False);
  separator(board, 10, 130, 230, 10);
  button(board, "Ok", 29, 150, 79, 34, YqcLoadSettingsLoad, "ok");
  button(board, "Cancel", 132, 150, 79, 34, YqcLoadSettingsCancel, "cancel");
  yqiLoadSettingsSelector = selectorBox(board, "yqiLoadSettingsSelectorShell",
                                        yqiLoadSettingsSelectorShell, 154, 227, 329, 366,
                                        "Settings File Selector");
  setLabel(yqiLoadSettingsSelector, XmNselectionLabelString, "Load Settings File");
  setLabel(yqiLoadSettingsSelector, XmNfileListLabelString, "Settings Files");
  // Here Ok keeps its usual meaning, unlike in the folder selector, where the choice is made with
  // the relabelled Help button.
  XtAddCallback(yqiLoadSettingsSelector, XmNokCallback, YqcLoadSettingsFileOk, nullptr);
  XtAddCallback(yqiLoadSettingsSelector, XmNcancelCallback, YqcLoadSettingsFileCancel, nullptr);
  return board;
}
