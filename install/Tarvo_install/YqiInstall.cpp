/*
 * Builds the installer's main window and its icon dialog as Motif widgets at fixed positions, and
 * keeps the ones needed later in global variables. CreateyqiInstallWidget makes the main form,
 * then createIconDialog makes the second shell; both contents are created unmanaged and appear
 * only when a caller manages them and pops up their shells. Small helpers create labels, buttons,
 * toggles and text fields and attach the callbacks of YqcInstall.h, through which user actions
 * reach the install manager. Initial toggle states are set without notification, so building the
 * window triggers none of those callbacks.
 */
#include "YqiInstall.h"

#include <Xm/BulletinB.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcInstall.h"
#include "YqmInstallMgr.h"
#include "uibuilder/Uib.h"

// Set by main from the return value of CreateyqiInstallWidget, so it names the same widget as
// yqiInstallWidget, which differs only in its first letter.
Widget YqiInstallWidget;
// These are null until CreateyqiInstallWidget has run, so code that uses them must come after it.
Widget yqiInstallShell, yqiInstallWidget, yqiInstallSubsystemRemovedLabel,
    yqiInstallSubsystemAddedLabel, yqiInstallLocationLabel2, yqiInstallDiskAvail,
    yqiInstallDiskReq, yqiInstallToggleTape, yqiInstallToggleRemoteTape, yqiInstallToggleTarFile,
    yqiInstallToggleCD, yqiInstallButtonUsers, yqiInstallSystemMsg, yqiInstallReadText,
    yqiInstallReadTextOk, yqiInstallButtonInstall, yqiInstallButtonExit, yqiInstallButtonRemove,
    yqiInstallLocationText, yqiInstallLocationTextOk;
// The toggle itself identifies its subsystem: YqcInstallSubsystemOnOff receives no client data and
// hands the widget on to the manager.
Widget yqiSubsystemPictureGallery, yqiSubsystemMiscSource, yqiSubsystemTranslatorsDev,
    yqiSubsystemPhotorealRenderer, yqiSubsystemExportXlators, yqiSubsystemImportXlators,
    yqiSubsystemProjects, yqiSubsystemMaterials, yqiSubsystemModels, yqiSubsystemTextures;
// Indexed in the order of editionLabels below; entry 0 is the edition chosen at the start.
Widget yqiInstallEdition[4];
Widget yqiInstallIconShell, yqiIInstallIcon, yqiInstallIconDismiss, yqiInstallIconInstall,
    yqiInstallIconPath, yqiInstallIconProductLabel, yqiInstallUserList;

// A null widget is skipped, so this may be called before the window exists.
void YqiSetForeground(Widget w, const char* name) {
  if (w)
    XtVaSetValues(w, XmNforeground, uib::colour(w, name, BlackPixelOfScreen(XtScreen(w))),
                  nullptr);
}

// Any nonzero value switches the toggle on. The last False suppresses the value-changed callback,
// so a state set by the program is not taken for a click by the user.
void YqiSetToggle(Widget toggle, int on) {
  if (toggle) XmToggleButtonSetState(toggle, on ? True : False, False);
}

namespace {

// In these X font names the eighth field is the size in tenths of a point, so 100 asks for 10
// points and 120 for 12.
const char* kSmallFont = "-*-helvetica-medium-r-*-*-*-100-*-*-*-*-iso8859-1";
const char* kNoteFont = "-*-times-medium-i-*-*-*-120-*-*-*-*-iso8859-1";
const char* kStatusFont = "-*-helvetica-medium-r-*-*-*-120-*-*-*-*-iso8859-1";

// Pass false for managed to create a label that takes no part in the display until someone manages
// it, as for the two legends of the subsystem marks.
Widget label(Widget parent, const char* name, const char* text, int x, int y,
             bool managed = true) {
  XmString string = uib::compoundString(text);
  Widget w = XtVaCreateWidget(name, xmLabelWidgetClass, parent, XmNx, x, XmNy, y,
                              XmNlabelString, string, XmNalignment, XmALIGNMENT_BEGINNING,
                              nullptr);
  // The label widget keeps its own copy of the compound string, so this one can be freed at once;
  // button and toggle rely on the same rule.
  XmStringFree(string);
  if (managed) XtManageChild(w);
  return w;
}

// The callback gets null client data, so a handler shared by several buttons could tell them apart
// only by widget. A null callback leaves the button without an action.
Widget button(Widget parent, const char* name, const char* text, int x, int y,
              XtCallbackProc callback) {
  XmString string = uib::compoundString(text);
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, x, XmNy, y,
                                     XmNlabelString, string, nullptr);
  XmStringFree(string);
  YqiSetForeground(w, "Black");
  XtVaSetValues(w, XmNbackground, uib::colour(w, "gray", WhitePixelOfScreen(XtScreen(w))),
                nullptr);
  if (callback) XtAddCallback(w, XmNactivateCallback, callback, nullptr);
  return w;
}

// A negative x means that the parent places the toggle, as the row-column boxes do; otherwise x
// and y are its position in the form.
Widget toggle(Widget parent, const char* name, const char* text, int x, int y,
              XtCallbackProc callback, XtPointer data) {
  XmString string = uib::compoundString(text);
  // The label must stay first: for a negative x only one argument is passed, which leaves out both
  // coordinates. With x = -1 the count is 1, with x = 230 it is 3.
  Arg args[] = {{(char*)XmNlabelString, (XtArgVal)string}, {(char*)XmNx, x}, {(char*)XmNy, y}};
  Widget w = XtCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, args,
                                   x < 0 ? 1 : XtNumber(args));
  XmStringFree(string);
  // This fires when the toggle goes on and when it goes off, so handlers in a radio box have to
  // check the state.
  XtAddCallback(w, XmNvalueChangedCallback, callback, data);
  return w;
}

// A text field with its "Ok" button, both calling okCallback.
void fieldWithOk(Widget parent, const char* name, const char* okName, int x, int y, int width,
                 Widget* field, Widget* ok, XtCallbackProc okCallback,
                 XtCallbackProc changedCallback) {
  *field = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNx, x, XmNy, y,
                                   XmNwidth, width, nullptr);
  // Enter in the field fires the activate callback, which makes it equal to pressing Ok.
  XtAddCallback(*field, XmNactivateCallback, okCallback, nullptr);
  // Each edit reaches changedCallback, and so does text set by the program through
  // XmTextFieldSetString.
  XtAddCallback(*field, XmNvalueChangedCallback, changedCallback, nullptr);
  *ok = button(parent, okName, "Ok", x + width + 6, y + 2, okCallback);
}

// Built once together with the main window and reused: YqcInstallIcon shows it and
// YqcInstallIconDismiss hides it without destroying anything, so the typed path survives closing.
void createIconDialog(Widget parent) {
  yqiInstallIconShell = XtVaCreatePopupShell("yqiInstallIconShell", topLevelShellWidgetClass,
                                             parent, XmNwidth, 258, XmNheight, 361, XmNtitle,
                                             "Install Icon", nullptr);
  // Left unmanaged, since YqcInstallIcon manages it just before popping up the shell. The zero
  // margins let children sit at the edge, as the separators at x 0 do.
  yqiIInstallIcon = XtVaCreateWidget("yqiIInstallIcon", xmBulletinBoardWidgetClass,
                                     yqiInstallIconShell, XmNwidth, 258, XmNheight, 361,
                                     XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  label(yqiIInstallIcon, "label1", "Users on this system", 10, 8);
  // With the application-defined policy the list inside handles its own scroll bars, instead of
  // the window scrolling it as a picture.
  Widget scrolled = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass,
                                            yqiIInstallIcon, XmNx, 10, XmNy, 30, XmNwidth, 236,
                                            XmNheight, 110, XmNscrollingPolicy,
                                            XmAPPLICATION_DEFINED, nullptr);
  yqiInstallUserList = XtVaCreateManagedWidget("yqiInstallUserList", xmListWidgetClass, scrolled,
                                               XmNselectionPolicy, XmBROWSE_SELECT, nullptr);
  XtVaSetValues(yqiInstallUserList, XmNbackground,
                uib::colour(yqiInstallUserList, "#acacac", WhitePixelOfScreen(XtScreen(parent))),
                nullptr);
  // A single click selects through this callback and a double click fires the default action
  // below. A double click can therefore reach YqcInstallSelectUser twice with the same user, so
  // selecting has to bear repetition.
  XtAddCallback(yqiInstallUserList, XmNbrowseSelectionCallback, YqcInstallSelectUser, nullptr);
  XtAddCallback(yqiInstallUserList, XmNdefaultActionCallback, YqcInstallSelectUser, nullptr);
  XtVaCreateManagedWidget("separator3", xmSeparatorWidgetClass, yqiIInstallIcon, XmNx, 0, XmNy,
                          150, XmNwidth, 258, nullptr);
  label(yqiIInstallIcon, "label2",
        "Enter a location on your system\nwhere you want the Tarvo icon,\nfor example your "
        "home folder, and press \"Install\".",
        10, 158);
  // The text is only a start value; YqcInstallIcon replaces it with the current product's name
  // each time the dialog opens.
  yqiInstallIconProductLabel = label(yqiIInstallIcon, "yqiInstallIconProductLabel",
                                     "Tarvo icon location", 10, 222);
  yqiInstallIconPath = XtVaCreateManagedWidget("yqiInstallIconPath", xmTextFieldWidgetClass,
                                               yqiIInstallIcon, XmNx, 10, XmNy, 244, XmNwidth,
                                               236, nullptr);
  // Editing the path switches Install back on after YqcInstallIconOk has switched it off.
  XtAddCallback(yqiInstallIconPath, XmNvalueChangedCallback, YqcInstallIconLocChanged, nullptr);
  XtVaCreateManagedWidget("separator4", xmSeparatorWidgetClass, yqiIInstallIcon, XmNx, 0, XmNy,
                          290, XmNwidth, 258, nullptr);
  yqiInstallIconInstall = button(yqiIInstallIcon, "yqiInstallIconInstall", "Install", 20, 310,
                                 YqcInstallIconOk);
  yqiInstallIconDismiss = button(yqiIInstallIcon, "dismiss", "Close", 170, 310,
                                 YqcInstallIconDismiss);
}

}  // namespace

// The parent must be a realizable shell on an open display. The returned form is still unmanaged:
// main manages it first and then pops up yqiInstallShell, so the window opens with its contents in
// place.
Widget CreateyqiInstallWidget(Widget parent) {
  yqiInstallShell = XtVaCreatePopupShell("install", topLevelShellWidgetClass, parent, XmNwidth,
                                         607, XmNheight, 542, XmNtitle, "Tarvo 2.0 Installation",
                                         XmNiconName, "Tarvo install", nullptr);
  // No resizing by the form: it keeps 607 by 542 whatever its children ask for, which the fixed
  // coordinates below depend on. The margins are zero so that separators can run the full width.
  Widget bb = yqiInstallWidget = XtVaCreateWidget(
      "yqiInstallWidget", xmBulletinBoardWidgetClass, yqiInstallShell, XmNwidth, 607, XmNheight,
      542, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, nullptr);

  label(bb, "label13", "System install location (Make sure there's enough disk space!)", 12, 10);
  // The Ok button lands right of the field, at x 12 + 520 + 6 = 538 and y 32 + 2 = 34.
  fieldWithOk(bb, "yqiInstallLocationText", "yqiInstallLocationTextOk", 12, 32, 520,
              &yqiInstallLocationText, &yqiInstallLocationTextOk, YqcInstallLocationTextOk,
              YqcInstallLocationTextVal);

  label(bb, "label15", "Device to read from:", 12, 76);
  // Switching one toggle on switches the previous one off, and both changes are notified;
  // YqcInstallToggleRead acts on the first kind only.
  Widget sources = XtVaCreateManagedWidget("radioBox", xmRowColumnWidgetClass, bb, XmNx, 150,
                                           XmNy, 68, XmNorientation, XmHORIZONTAL, XmNradioBehavior,
                                           True, XmNpacking, XmPACK_TIGHT, nullptr);
  // Each source toggle carries its kind as client data, which YqcInstallToggleRead turns back into
  // a number. None is switched on here; main does that when a source was requested.
  yqiInstallToggleTape = toggle(sources, "yqiInstallToggleTape", "Local Tape", -1, -1,
                                YqcInstallToggleRead, (XtPointer)YqmInstallMgr::Tape);
  yqiInstallToggleRemoteTape = toggle(sources, "yqiInstallToggleRemoteTape", " Remote Tape ", -1,
                                      -1, YqcInstallToggleRead,
                                      (XtPointer)YqmInstallMgr::RemoteTape);
  yqiInstallToggleTarFile = toggle(sources, "yqiInstallToggleTarFile", "Tar File", -1, -1,
                                   YqcInstallToggleRead, (XtPointer)YqmInstallMgr::TarFile);
  yqiInstallToggleCD = toggle(sources, "yqiInstallToggleCD", "CD-ROM", -1, -1,
                              YqcInstallToggleRead, (XtPointer)YqmInstallMgr::CdRom);
  fieldWithOk(bb, "yqiInstallReadText", "yqiInstallReadTextOk", 12, 104, 520,
              &yqiInstallReadText, &yqiInstallReadTextOk, YqcInstallReadTextOk,
              YqcInstallReadTextVal);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, bb, XmNx, 0, XmNy, 144, XmNwidth,
                          607, nullptr);

  label(bb, "label19", "Select product being installed:", 12, 154);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, bb, XmNx, 12, XmNy, 176,
                                         nullptr);
  Widget editions = XtVaCreateManagedWidget("radioBox1", xmRowColumnWidgetClass, frame,
                                            XmNradioBehavior, True, nullptr);
  // Each text serves as both widget name and label, so changing one also changes the name by which
  // X resources address the toggle.
  const char* editionLabels[4] = {"Tarvo Velmar", "Tarvo Koster", "Tarvo Brissa",
                                  "Tarvo Orlent"};
  for (int i = 0; i < 4; i++)
    yqiInstallEdition[i] = toggle(editions, editionLabels[i], editionLabels[i], -1, -1,
                                  YqcInstallProduct, nullptr);
  // Exactly one edition is on from the start. YqcInstallProduct does not run for it, because
  // notification is off.
  XmToggleButtonSetState(yqiInstallEdition[0], True, False);

  yqiInstallLocationLabel2 = label(bb, "yqiInstallLocationLabel2", "Optional Tarvo subsystems",
                                   230, 154);
  // Each row points at the global that receives its toggle, so one loop can create and store them
  // all. The order is the order on the screen, and the notes for rows 8 and 9 depend on it.
  struct Row {
    Widget* widget;
    const char* name;
    const char* text;
  } rows[] = {
      {&yqiSubsystemTextures, "yqiSubsystemTextures", "Clip art - Textures"},
      {&yqiSubsystemMaterials, "yqiSubsystemMaterials", "Clip art - Materials"},
      {&yqiSubsystemProjects, "yqiSubsystemProjects", "Clip art - Projects"},
      {&yqiSubsystemModels, "yqiSubsystemModels", "Clip art - Models"},
      {&yqiSubsystemImportXlators, "yqiSubsystemImportXlators", "Import translators"},
      {&yqiSubsystemExportXlators, "yqiSubsystemExportXlators", "Export translators"},
      {&yqiSubsystemPhotorealRenderer, "yqiSubsystemPhotorealRenderer",
       "Photorealistic renderer"},
      {&yqiSubsystemPictureGallery, "yqiSubsystemPictureGallery", "Tarvo picture gallery"},
      {&yqiSubsystemTranslatorsDev, "yqiSubsystemTranslatorsDev", "Translators"},
      {&yqiSubsystemMiscSource, "yqiSubsystemMiscSource", "Misc. source"},
  };
  // The count must match the number of rows above; a new row also needs space over the separator
  // at y 422.
  for (int i = 0; i < 10; i++) {
    // Rows are 24 pixels apart: row 0 is at 176 and row 9 at 176 + 216 = 392.
    int y = 176 + i * 24;
    // Every subsystem starts selected, as the install state does.
    *rows[i].widget = toggle(bb, rows[i].name, rows[i].text, 230, y, YqcInstallSubsystemOnOff,
                             nullptr);
    XmToggleButtonSetState(*rows[i].widget, True, False);
    // Row 8 is yqiSubsystemTranslatorsDev at y 368; its note stands at 372, four pixels lower to
    // line up with the toggle's text. Moving rows means changing these indices.
    if (i == 8) uib::setFont(label(bb, "label18", "(Developer library)", 470, y + 4), kNoteFont);
    if (i == 9) uib::setFont(label(bb, "label20", "(Unsupported)", 470, y + 4), kNoteFont);
  }
  // Both legends start unmanaged and thus invisible, and are kept in globals so that they can be
  // shown once a subsystem is marked.
  yqiInstallSubsystemRemovedLabel = label(bb, "yqiInstallSubsystemRemovedLabel",
                                          "- Marked for removal", 12, 330, false);
  uib::setFont(yqiInstallSubsystemRemovedLabel, kSmallFont);
  YqiSetForeground(yqiInstallSubsystemRemovedLabel, "#d00");
  yqiInstallSubsystemAddedLabel = label(bb, "yqiInstallSubsystemAddedLabel",
                                        "+ Marked for installation", 12, 350, false);
  uib::setFont(yqiInstallSubsystemAddedLabel, kSmallFont);
  YqiSetForeground(yqiInstallSubsystemAddedLabel, "#008c00");

  XtVaCreateManagedWidget("separator7", xmSeparatorWidgetClass, bb, XmNx, 0, XmNy, 422, XmNwidth,
                          607, nullptr);
  label(bb, "label16", "Disk Space Available:", 12, 430);
  yqiInstallDiskAvail = label(bb, "yqiInstallDiskAvail", " Mbytes", 170, 430);
  label(bb, "label17", "Disk Space Required:", 330, 430);
  yqiInstallDiskReq = label(bb, "yqiInstallDiskReq", " Mbytes", 495, 430);
  // Fixed widths keep the fields from resizing when their text changes. The available space then
  // ends at 170 + 120 = 290, short of the next label at 330.
  for (Widget w : {yqiInstallDiskAvail, yqiInstallDiskReq})
    XtVaSetValues(w, XmNwidth, 120, XmNrecomputeSize, False, nullptr);
  XtVaCreateManagedWidget("separator10", xmSeparatorWidgetClass, bb, XmNx, 0, XmNy, 452,
                          XmNwidth, 607, nullptr);
  // Two lines of the status fit between the separators.
  yqiInstallSystemMsg = label(bb, "yqiInstallSystemMsg", "System initializing, please wait...",
                              12, 455);
  uib::setFont(yqiInstallSystemMsg, kStatusFont);
  // The width is the form's 607 less 12 on either side. It stays fixed, so messages of different
  // lengths do not resize the label.
  XtVaSetValues(yqiInstallSystemMsg, XmNwidth, 583, XmNrecomputeSize, False, nullptr);
  XtVaCreateManagedWidget("separator2", xmSeparatorWidgetClass, bb, XmNx, 0, XmNy, 494, XmNwidth,
                          607, nullptr);
  yqiInstallButtonInstall = button(bb, "yqiInstallButtonInstall", "Install", 12, 504,
                                   YqcInstallSystemInstall);
  yqiInstallButtonRemove = button(bb, "yqiInstallButtonRemove", "Remove", 112, 504,
                                  YqcInstallSystemRemove);
  yqiInstallButtonUsers = button(bb, "yqiInstallButtonUsers", "Install Icon...", 212, 504,
                                 YqcInstallIcon);
  // Exit shares its callback with the window's close control, which main registers, so both ways
  // out go through YqmInstallMgr::close.
  yqiInstallButtonExit = button(bb, "pushButton", "Exit", 530, 504, YqcInstallSystemCancel);

  // The dialog's shell hangs from the same parent as the installer's shell, not from the installer
  // window itself.
  createIconDialog(parent);
  return bb;
}
