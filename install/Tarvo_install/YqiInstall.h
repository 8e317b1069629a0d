// The installer window and its icon dialog. Every control is a global under
// its widget name so that the install manager can reach it.
#pragma once

#include <X11/Intrinsic.h>

// Builds the window (in a shell "install" on the given parent) and the icon
// dialog, and connects their controls to the callbacks of YqcInstall.h.
// Returns the window's bulletin board, unmanaged.
Widget CreateyqiInstallWidget(Widget parent);

// Sets a control's text colour by name ("#d00", "Black"); null: nothing.
void YqiSetForeground(Widget w, const char* colour);
// Sets a toggle without its callbacks; null: nothing.
void YqiSetToggle(Widget toggle, int on);

extern Widget YqiInstallWidget;
extern Widget yqiInstallShell, yqiInstallWidget, yqiInstallSubsystemRemovedLabel,
    yqiInstallSubsystemAddedLabel, yqiInstallLocationLabel2, yqiInstallDiskAvail,
    yqiInstallDiskReq, yqiInstallToggleTape, yqiInstallToggleRemoteTape,
    yqiInstallToggleTarFile, yqiInstallToggleCD, yqiInstallButtonUsers, yqiInstallSystemMsg,
    yqiInstallReadText, yqiInstallReadTextOk, yqiInstallButtonInstall, yqiInstallButtonExit,
    yqiInstallButtonRemove, yqiInstallLocationText, yqiInstallLocationTextOk;
// The ten subsystem toggles.
extern Widget yqiSubsystemPictureGallery, yqiSubsystemMiscSource, yqiSubsystemTranslatorsDev,
    yqiSubsystemPhotorealRenderer, yqiSubsystemExportXlators, yqiSubsystemImportXlators,
    yqiSubsystemProjects, yqiSubsystemMaterials, yqiSubsystemModels, yqiSubsystemTextures;
// The edition toggles of "radioBox1", in the edition table's order.
extern Widget yqiInstallEdition[4];
// The icon dialog.
extern Widget yqiInstallIconShell, yqiIInstallIcon, yqiInstallIconDismiss,
    yqiInstallIconInstall, yqiInstallIconPath, yqiInstallIconProductLabel, yqiInstallUserList;
