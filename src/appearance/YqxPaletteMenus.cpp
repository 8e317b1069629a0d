// The palette manager's menu bar (the Palette menu and the item menu) and
// its dialogs: New Palette, Load Palette, Palette Rename Menu, Save and the
// item load window.
#include <Xm/CascadeB.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YqxPalette.h"

namespace {

// If the server has no match for this pattern, setFont leaves the widget with the font it already
// had.
const char* const kTitleFont = "-*-helvetica-bold-o-*-*-*-140-75-75-*-*-iso8859-1";

// The caller owns the result and has to release it with XmStringFree. Motif labels keep their own
// copy, so it can go as soon as the widget has been created.
XmString text(const char* t) { return XmStringCreateLocalized((char*)t); }

// Wraps the font in a font list, which the widget copies, so the list is freed at once. The font
// itself stays loaded, because the widget's copy still refers to it.
void setFont(Widget w, const char* font) {
  XFontStruct* f = XLoadQueryFont(XtDisplay(w), font);
  if (!f) return;
  XmFontList list = XmFontListCreate(f, XmSTRING_DEFAULT_CHARSET);
  XtVaSetValues(w, XmNfontList, list, nullptr);
  XmFontListFree(list);
}

// A mnemonic of 0 gives the entry no shortcut, and a null callback leaves it without an action.
// The data pointer reaches the callback as its client data.
Widget push(Widget menu, const char* name, const char* label, char mnemonic, XtCallbackProc cb, XtPointer data) {
  XmString s = text(label);
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, menu, XmNlabelString, s, nullptr);
  XmStringFree(s);
  if (mnemonic) XtVaSetValues(w, XmNmnemonic, (KeySym)mnemonic, nullptr);
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, data);
  return w;
}

Widget separator(Widget parent, const char* name = "separator") {
  return XtVaCreateManagedWidget(name, xmSeparatorWidgetClass, parent, nullptr);
}

// The menu comes back unmanaged: the cascade button that names it as its submenu posts it. With
// radio set, turning on one toggle turns the others in that menu off.
Widget pulldown(Widget parent, const char* name, int radio) {
  Widget menu = XmCreatePulldownMenu(parent, (char*)name, nullptr, 0);
  if (radio) XtVaSetValues(menu, XmNradioBehavior, True, nullptr);
  return menu;
}

Widget cascade(Widget parent, const char* name, const char* label, Widget menu, char mnemonic = 0) {
  XmString s = text(label);
  Widget w = XtVaCreateManagedWidget(name, xmCascadeButtonWidgetClass, parent, XmNlabelString, s,
                                     XmNsubMenuId, menu, nullptr);
  XmStringFree(s);
  if (mnemonic) XtVaSetValues(w, XmNmnemonic, (KeySym)mnemonic, nullptr);
  return w;
}

// Places two 70 by 34 buttons on the same y and gives both callbacks the same data. The return
// value is the Ok button.
Widget okCancel(Widget form, int okX, int cancelX, int y, XtCallbackProc ok, XtCallbackProc cancel, XtPointer data) {
  Widget buttons[2];
  const char* labels[2] = {"Ok", "Cancel"};
  int xs[2] = {okX, cancelX};
  XtCallbackProc cbs[2] = {ok, cancel};
  for (int i = 0; i < 2; i++) {
    XmString s = text(labels[i]);
    buttons[i] = XtVaCreateManagedWidget(labels[i], xmPushButtonWidgetClass, form, XmNlabelString, s,
                                         XmNx, xs[i], XmNy, y, XmNwidth, 70, XmNheight, 34, nullptr);
    XmStringFree(s);
    XColor shown, exact;
    // The colour name has to be known to the X server. If it is not, or no colour cell is free,
    // the button keeps its default background.
    if (XAllocNamedColor(XtDisplay(form), DefaultColormapOfScreen(XtScreen(form)), "Sgi Gray 76", &shown, &exact))
      XtVaSetValues(buttons[i], XmNbackground, shown.pixel, nullptr);
    XtAddCallback(buttons[i], XmNactivateCallback, cbs[i], data);
  }
  return buttons[0];
}

// A label, a text field whose Enter acts as Ok, a separator and the buttons.
Widget nameDialog(Widget form, const char* labelText, const char* fieldName, int width, int buttonsY,
                  int okX, int cancelX, XtCallbackProc ok, XtCallbackProc cancel, XtPointer data) {
  XmString s = text(labelText);
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, s, XmNalignment,
                          XmALIGNMENT_END, XmNx, 5, XmNy, 12, XmNwidth, 80, XmNheight, 40, nullptr);
  XmStringFree(s);
  // The field starts at 90 and takes the width less 100, which leaves a margin of 10 on the right.
  // A dialog 261 wide gets a field of 161, ending at 251.
  Widget field = XtVaCreateManagedWidget(fieldName, xmTextFieldWidgetClass, form, XmNx, 90, XmNy, 14,
                                         XmNwidth, width - 100, XmNheight, 32, nullptr);
  XtAddCallback(field, XmNactivateCallback, ok, data);
  // The line sits 14 above the buttons and is 8 high. With buttons at 70 it covers 56 to 64, below
  // the text field, which ends at 46.
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, buttonsY - 14,
                          XmNwidth, width, XmNheight, 8, nullptr);
  okCancel(form, okX, cancelX, buttonsY, ok, cancel, data);
  return field;
}

// Gives an empty string for a missing field. The text is copied before Motif's buffer is freed, so
// the result outlives the dialog; callers must read it before closeDialog destroys the field.
std::string fieldText(Widget field) {
  if (!field) return "";
  char* t = XmTextFieldGetString(field);
  std::string result = t ? t : "";
  XtFree(t);
  return result;
}

}  // namespace

// Xt calls plain functions, so these are static and find their palette manager through an
// argument. Most get it as client data. The entries made per palette use their client data for the
// palette's index, so those two callbacks fetch the manager from the widget's user data through
// `of`. The class makes this struct a friend because the callbacks use its private members.
struct YqxPaletteMenus {
  // Works for widgets created with XmNuserData set to the manager, as addPaletteMenuEntry does;
  // where nothing was set the result is null, which both callers test.
  static YqxPalette* of(Widget w) {
    XtPointer data = nullptr;
    XtVaGetValues(w, XmNuserData, &data, nullptr);
    return (YqxPalette*)data;
  }
  static void paletteMenuCB(Widget w, XtPointer index, XtPointer) {
    YqxPalette* self = of(w);
    // The index is carried in the pointer value itself. It was fixed when the entry was created,
    // so an entry has to be made again if its palette moves to another place in the list. A
    // callback for the palette that is already current is ignored, so it is not loaded again.
    if (self && (int)(long)index != self->current) self->switchPalette((int)(long)index);
  }
  static void transferMenuCB(Widget w, XtPointer index, XtPointer) {
    if (YqxPalette* self = of(w)) self->transfer((int)(long)index);
  }
  static void projectPaletteCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    // This toggle is one fixed widget and not tied to an index, so the project palette's place is
    // looked up at each click. A negative result means there is none.
    int project = self->findProjectPalette();
    if (project < 0) {
      YqmError::userError("ERROR: Could not locate project palette.");
      return;
    }
    self->switchPalette(project);
  }
  // Does the same lookup as projectPaletteCB, but the index becomes the destination of a copy and
  // the current palette is not switched here.
  static void transferProjectPaletteCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    int project = self->findProjectPalette();
    if (project < 0) {
      YqmError::userError("ERROR: Could not locate project palette.");
      return;
    }
    self->transfer(project);
  }

  // New Palette.
  static void paletteNewCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    Widget form = self->createDialog("PaletteNew", "New Palette", 261, 115, 352, 64, self->newDialog,
                                     self->paletteNewButton);
    // createDialog returns null when the window is already open or there is no shell to hang it
    // on. Going on would replace the field pointer of the open dialog.
    if (!form) return;
    self->newNameField = nameDialog(form, "Palette\nName", "newPalette", 261, 70, 34, 147, paletteNewOkCB,
                                    paletteNewCancelCB, self);
  }
  static void paletteNewOkCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    // The order matters: the name is read while the field still exists, then the window is closed
    // and the pointer cleared, and the palette is created last. An empty name just closes the
    // dialog; the 1 asks for a switch to the new palette.
    std::string name = fieldText(self->newNameField);
    self->closeDialog(self->newDialog, self->paletteNewButton);
    self->newNameField = nullptr;
    if (!name.empty()) self->createNewPalette(name.c_str(), 1);
  }
  // Serves both the Cancel button and the window manager's close, which createDialog connects to
  // it. The field pointer is cleared because closeDialog destroys the field along with the window.
  static void paletteNewCancelCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    self->closeDialog(self->newDialog, self->paletteNewButton);
    self->newNameField = nullptr;
  }

  // Palette Rename Menu.
  static void paletteRenameCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    Widget form = self->createDialog("PaletteRename", "Palette Rename Menu", 279, 110, 224, 160,
                                     self->renameDialog, self->paletteRenameButton);
    if (!form) return;
    self->renameNameField = nameDialog(form, "New palette\nname", "renamePaletteName", 279, 65, 40, 150,
                                       paletteRenameOkCB, paletteRenameCancelCB, self);
  }
  static void paletteRenameOkCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    std::string name = fieldText(self->renameNameField);
    self->closeDialog(self->renameDialog, self->paletteRenameButton);
    self->renameNameField = nullptr;
    // Unlike the New Palette and Save dialogs, an empty name is passed on here, so renamePalette
    // is the one to deal with it.
    self->renamePalette(name.c_str());
  }
  static void paletteRenameCancelCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    self->closeDialog(self->renameDialog, self->paletteRenameButton);
    self->renameNameField = nullptr;
  }

  // Save.
  static void objectSaveCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    // The title follows the kind of item: a kind name of "Material" gives "Save Material".
    std::string title = "Save " + self->kindName;
    Widget form = self->createDialog("ObjectSave", title.c_str(), 261, 115, 256, 192, self->saveDialog,
                                     self->itemSave);
    if (!form) return;
    self->saveNameField = nameDialog(form, "Name", "objectSaveName", 261, 70, 34, 147, objectSaveOkCB,
                                     objectSaveCancelCB, self);
    // The chosen item's name, selected: a typed name replaces it.
    if (!self->selected.empty()) {
      XmTextFieldSetString(self->saveNameField, (char*)self->selected.c_str());
      // Typing replaces the selected text because a Motif text field by default deletes a
      // selection pending at the cursor.
      XmTextFieldSetSelection(self->saveNameField, 0, XmTextFieldGetLastPosition(self->saveNameField),
                              CurrentTime);
    }
  }
  static void objectSaveOkCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    std::string name = fieldText(self->saveNameField);
    self->closeDialog(self->saveDialog, self->itemSave);
    self->saveNameField = nullptr;
    // The item is saved after the dialog is gone, and an empty name saves nothing.
    if (!name.empty()) self->saveObject(name.c_str());
  }
  static void objectSaveCancelCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    self->closeDialog(self->saveDialog, self->itemSave);
    self->saveNameField = nullptr;
  }

  // The item load window stays open after each load.
  static void objectLoadCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    std::string title = self->kindName + " Load Menu";
    Widget form = self->createDialog("ObjectLoad", title.c_str(), 346, 392, 288, 224, self->loadItemDialog,
                                     self->itemLoad);
    if (!form) return;
    Arg args[2];
    // This has to be given when the box is created, hence the argument list. It tells Motif not to
    // take the box down when one of its buttons is pressed.
    XtSetArg(args[0], XmNautoUnmanage, False);
    self->loadObjectSelector = XmCreateFileSelectionBox(form, (char*)"loadObjectSelector", args, 1);
    // The box is attached on all four sides with a margin of 5, so it grows and shrinks with the
    // window.
    XtVaSetValues(self->loadObjectSelector, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5,
                  XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 5, XmNleftAttachment, XmATTACH_FORM,
                  XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, nullptr);
    XtAddCallback(self->loadObjectSelector, XmNokCallback, objectLoadOkCB, self);
    XtAddCallback(self->loadObjectSelector, XmNcancelCallback, objectLoadCancelCB, self);
    XtManageChild(self->loadObjectSelector);
  }
  static void objectLoadOkCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    // Starts empty, so nothing is loaded if no text is delivered. The dialog is not closed here,
    // and the selector pointer stays valid for the next Ok.
    char chosen[4096] = "";
    YqcWidgetGetTextString(self->loadObjectSelector, chosen);
    if (*chosen) self->loadNewObject(chosen);
  }
  static void objectLoadCancelCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    // Closing also makes the Load entry of the item menu usable again, and the selector pointer is
    // cleared since the box goes with the window.
    self->closeDialog(self->loadItemDialog, self->itemLoad);
    self->loadObjectSelector = nullptr;
  }
  static void objectRemoveCB(Widget, XtPointer data, XtPointer) { ((YqxPalette*)data)->removeObject(); }
  static void paletteRemoveCB(Widget, XtPointer data, XtPointer) { ((YqxPalette*)data)->removePalette(); }

  // Load Palette.
  static void paletteLoadCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    Widget form = self->createDialog("PaletteLoad", "Load Palette", 359, 614, 320, 32, self->loadDialog,
                                     self->paletteLoadButton);
    if (!form) return;
    // Reset at each opening so that it agrees with the radio box below, which is built with its
    // first toggle set. Without this, a choice left from the last time would apply while the
    // window shows the link option.
    self->loadMode = YqxPalette::LINK;
    XmString s = text(
        "Use the \"Directories\" list to traverse through\ndirectories and the \"Palettes\" list to select \n"
        "the palette to load.");
    Widget intro = XtVaCreateManagedWidget("loadText", xmLabelWidgetClass, form, XmNlabelString, s,
                                           XmNalignment, XmALIGNMENT_BEGINNING, XmNx, 10, XmNy, 8, nullptr);
    XmStringFree(s);
    (void)intro;
    XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 62, XmNwidth, 359,
                            XmNheight, 8, nullptr);
    s = text("Palette\nName");
    XtVaCreateManagedWidget("nameLabel", xmLabelWidgetClass, form, XmNlabelString, s, XmNalignment,
                            XmALIGNMENT_END, XmNx, 10, XmNy, 76, XmNwidth, 70, XmNheight, 36, nullptr);
    XmStringFree(s);
    self->loadNameField = XtVaCreateManagedWidget("loadPaletteName", xmTextFieldWidgetClass, form, XmNx, 90,
                                                  XmNy, 78, XmNwidth, 190, XmNheight, 32, nullptr);
    Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 80, XmNy, 118, nullptr);
    Widget radio = XmCreateRadioBox(frame, (char*)"radioBox", nullptr, 0);
    XtManageChild(radio);
    const char* labels[3] = {"symbolic link (save space)", "copy entire palette", "use for this session only"};
    XtCallbackProc cbs[3] = {paletteLoadLinkCB, paletteLoadCopyCB, paletteLoadSessionCB};
    // Labels and callbacks are matched by position, in the order of the LoadMode values: link,
    // copy, session. The first is set, to agree with the loadMode given above.
    for (int i = 0; i < 3; i++) {
      s = text(labels[i]);
      Widget t = XtVaCreateManagedWidget(labels[i], xmToggleButtonWidgetClass, radio, XmNlabelString, s,
                                         XmNwidth, 188, XmNheight, 24, XmNset, i == 0 ? True : False, nullptr);
      XmStringFree(s);
      XtAddCallback(t, XmNvalueChangedCallback, cbs[i], self);
    }
    XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 215, XmNwidth, 359,
                            XmNheight, 8, nullptr);
    Arg args[3];
    XmString palettesTitle = text("Palettes"), browse = text("Browse"), load = text("Load");
    // A palette is a folder, so the box's file list has to show directories instead of files.
    XtSetArg(args[0], XmNfileTypeMask, XmFILE_DIRECTORY);
    XtSetArg(args[1], XmNautoUnmanage, False);
    self->loadPaletteSelector = XmCreateFileSelectionBox(form, (char*)"loadPaletteSelector", args, 2);
    // The box's Help button is relabelled "Load" and starts the load through its help callback
    // below. The sizes fill the window: 15 + 330 + 14 is its width of 359, and 228 + 370 ends at
    // 598, 16 above the bottom edge.
    XtVaSetValues(self->loadPaletteSelector, XmNfileListLabelString, palettesTitle, XmNokLabelString, browse,
                  XmNhelpLabelString, load, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 228,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 15, XmNrightAttachment, XmATTACH_FORM,
                  XmNrightOffset, 14, XmNwidth, 330, XmNheight, 370, nullptr);
    XmStringFree(palettesTitle);
    XmStringFree(browse);
    XmStringFree(load);
    // The apply button of a file selection box is its Filter button. Unmanaging hides it but
    // leaves it in place for Motif's own use.
    if (Widget filter = XmFileSelectionBoxGetChild(self->loadPaletteSelector, XmDIALOG_APPLY_BUTTON))
      XtUnmanageChild(filter);
    XtAddCallback(self->loadPaletteSelector, XmNhelpCallback, paletteLoadOkCB, self);
    XtAddCallback(self->loadPaletteSelector, XmNcancelCallback, paletteLoadCancelCB, self);
    XtManageChild(self->loadPaletteSelector);
  }
  // The literals 0, 1 and 2 in these three callbacks are LINK, COPY and SESSION, so they have to
  // change together with the LoadMode enum.
  static void paletteLoadLinkCB(Widget, XtPointer data, XtPointer) { ((YqxPalette*)data)->loadMode = 0; }
  static void paletteLoadCopyCB(Widget, XtPointer data, XtPointer) { ((YqxPalette*)data)->loadMode = 1; }
  static void paletteLoadSessionCB(Widget, XtPointer data, XtPointer) { ((YqxPalette*)data)->loadMode = 2; }
  static void paletteLoadOkCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    char chosen[4096] = "";
    YqcWidgetGetTextString(self->loadPaletteSelector, chosen);
    // Both texts are copied out first, because the cancel callback called next destroys the
    // widgets they come from.
    std::string source = chosen, name = fieldText(self->loadNameField);
    // Reuses Cancel to close the window and clear both pointers; it ignores its widget argument,
    // so null will do. loadMode is left as chosen, which matters because loadNewPalette is not
    // given the mode as an argument.
    paletteLoadCancelCB(nullptr, self, nullptr);
    // Without a chosen folder nothing is loaded. An empty name is passed on as it is.
    if (!source.empty()) self->loadNewPalette(source.c_str(), name.c_str());
  }
  static void paletteLoadCancelCB(Widget, XtPointer data, XtPointer) {
    YqxPalette* self = (YqxPalette*)data;
    self->closeDialog(self->loadDialog, self->paletteLoadButton);
    self->loadNameField = self->loadPaletteSelector = nullptr;
  }
};

// Builds the menu bar and stores the widgets that other methods use later. The submenus start
// without palettes: addPaletteMenuEntry fills them, and needs systemMenu, personalMenu,
// transferMenu and projectToggle from here. Custom buttons have to be registered before this call
// to appear, since the list is walked once.
Widget YqxPalette::buildWidget(Widget parent) {
  Arg args[1];
  XtSetArg(args[0], XmNorientation, XmHORIZONTAL);
  Widget bar = XmCreateMenuBar(parent, (char*)"topMenu", args, 1);
  XtVaSetValues(bar, XmNx, 0, XmNy, 0, XmNwidth, 188, XmNheight, 28, XmNmarginWidth, 0, XmNmarginHeight, 0,
                nullptr);
  // Attachments are constraints that a form applies to its children, so they are set only when the
  // parent is one.
  if (XtIsSubclass(parent, xmFormWidgetClass))
    XtVaSetValues(bar, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 2, XmNtopAttachment, XmATTACH_FORM,
                  nullptr);
  Pixel black = BlackPixelOfScreen(XtScreen(parent));
  XtVaSetValues(bar, XmNforeground, black, nullptr);

  Widget menu = pulldown(bar, "palettePulldown", 0);
  paletteNewButton = push(menu, "newPalette", "New...", 'N', YqxPaletteMenus::paletteNewCB, this);
  paletteLoadButton = push(menu, "loadPalette", "Load...", 'L', YqxPaletteMenus::paletteLoadCB, this);
  paletteRemoveButton = push(menu, "removePalette", "Remove...", 'R', YqxPaletteMenus::paletteRemoveCB, this);
  paletteRenameButton = push(menu, "renamePalette", "Rename...", 'n', YqxPaletteMenus::paletteRenameCB, this);
  separator(menu);
  XmString s = text("Project Palette");
  // The project palette has this single toggle in place of a submenu entry. addPaletteMenuEntry
  // points the palette's selectEntry at it, and removePaletteMenuEntry takes care not to destroy
  // it.
  projectToggle = XtVaCreateManagedWidget("projectPalette", xmToggleButtonWidgetClass, menu, XmNlabelString,
                                          s, XmNindicatorSize, 14, nullptr);
  XmStringFree(s);
  XtAddCallback(projectToggle, XmNvalueChangedCallback, YqxPaletteMenus::projectPaletteCB, this);
  separator(menu);
  // Each submenu is its own radio group, so turning on a toggle in one does not by itself turn off
  // a toggle in the other or the project toggle.
  systemMenu = pulldown(menu, "systemPalettePulldown", 1);
  personalMenu = pulldown(menu, "personalPalettePulldown", 1);
  for (Widget sub : {systemMenu, personalMenu}) {
    s = text("palette001");
    // Created without being managed, so it takes no room in the menu and is not shown.
    Widget placeholder = XtVaCreateWidget(sub == systemMenu ? "systemPalette_0" : "personalPalette_0",
                                          xmToggleButtonWidgetClass, sub, XmNlabelString, s, nullptr);
    XmStringFree(s);
    (void)placeholder;
  }
  cascade(menu, "systemPalette", "System Palette  ", systemMenu);
  cascade(menu, "personalPalette", "Personal Palette", personalMenu);
  Widget title = cascade(bar, "Palette", "Palette", menu, 'P');
  setFont(title, kTitleFont);

  Widget items = pulldown(bar, "objectPulldown", 0);
  // Begins with the fixed project entry and a separator; addPaletteMenuEntry adds one push button
  // for each personal palette after them.
  transferMenu = pulldown(items, "transferPulldown", 0);
  push(transferMenu, "projectPaletteTransfer", "Project Palette", 0, YqxPaletteMenus::transferProjectPaletteCB,
       this);
  separator(transferMenu);
  transferCascade = cascade(items, "transferButton", "Copy To    ", transferMenu, 'T');
  itemLoad = push(items, "objectLoad", "Load...", 'L', YqxPaletteMenus::objectLoadCB, this);
  itemRemove = push(items, "objectRemove", "Remove", 'R', YqxPaletteMenus::objectRemoveCB, this);
  itemSave = push(items, "objectSave", "Save", 'S', YqxPaletteMenus::objectSaveCB, this);
  for (size_t i = 0; i < buttons.size(); i++) {
    // Taken by reference, so that the widget made below is stored in the list itself and not in a
    // copy.
    YqxPaletteButton& b = buttons[i];
    if (b.name == "separator") {
      char name[64];
      // The index keeps the widget names distinct: a separator at place 3 is named "separator_3".
      snprintf(name, sizeof name, "%s_%d", "separator", (int)i);
      b.widget = separator(items, name);
    } else {
      // The button's name serves as widget name and label, and its first letter as the mnemonic.
      // The callback gets the client data given at registration, not the palette manager.
      b.widget = push(items, b.name.c_str(), b.name.c_str(), b.name[0], b.callback, b.clientData);
    }
  }
  // The item menu is titled with the kind name and takes its first letter as mnemonic, so
  // "Texture" gives T; an empty name gives none.
  title = cascade(bar, "objectMenu", kindName.c_str(), items, kindName.empty() ? 0 : kindName[0]);
  setFont(title, kTitleFont);
  XtManageChild(bar);
  return bar;
}

// Makes the menu entries for the palette at this place. Does nothing for a place outside the list
// or while there is no top widget.
void YqxPalette::addPaletteMenuEntry(int index) {
  if (index < 0 || index >= (int)palettes.size() || !topWidget) return;
  // Removing the old entries first lets this be called again for the same place, after a rename
  // for instance, without leaving duplicates. A palette with a negative kind ends up with no
  // entries.
  removePaletteMenuEntry(index);
  YqxPaletteEntry* e = palettes[index];
  if (e->kind < 0) return;
  if (e->kind == PROJECT) {
    e->selectEntry = projectToggle;
    // The last argument suppresses the value-changed callback; with it on, showing the state would
    // run projectPaletteCB and switch palettes.
    if (index == current) XmToggleButtonSetState(projectToggle, True, False);
    return;
  }
  char name[1100];
  // A very long name is cut to fit the buffer, which affects just the widget's name, as the label
  // is made from the full text. The index tells palettes of equal name apart: "Wood" at place 3
  // gives "palToggleWood_3".
  snprintf(name, sizeof name, "palToggle%s_%d", e->name.c_str(), index);
  XmString s = text(e->name.c_str());
  // Anything that is not a system palette goes into the personal menu, so remote palettes are
  // listed there too. The user data is what lets paletteMenuCB find this object, as its client
  // data is taken by the index.
  e->selectEntry = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass,
                                           e->kind == SYSTEM ? systemMenu : personalMenu, XmNlabelString, s,
                                           XmNuserData, this, XmNindicatorSize, 14, XmNset,
                                           index == current ? True : False, nullptr);
  XtAddCallback(e->selectEntry, XmNvalueChangedCallback, YqxPaletteMenus::paletteMenuCB, (XtPointer)(long)index);
  // Personal palettes alone get an entry in the "Copy To" menu here; the project palette's is the
  // fixed one from buildWidget, and system and remote palettes are not offered as destinations.
  if (e->kind == PERSONAL) {
    snprintf(name, sizeof name, "Pushbutton%s_%d", e->name.c_str(), index);
    e->copyEntry = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, transferMenu, XmNlabelString, s,
                                           XmNuserData, this, nullptr);
    XtAddCallback(e->copyEntry, XmNactivateCallback, YqxPaletteMenus::transferMenuCB, (XtPointer)(long)index);
  }
  XmStringFree(s);
}

// Has to run while the palette is still at this place in the list, since the widgets are found
// through it. The shared project toggle is spared, and clearing both pointers keeps a second call
// from destroying the widgets again.
void YqxPalette::removePaletteMenuEntry(int index) {
  if (index < 0 || index >= (int)palettes.size()) return;
  YqxPaletteEntry* e = palettes[index];
  if (e->selectEntry && e->selectEntry != projectToggle) XtDestroyWidget(e->selectEntry);
  if (e->copyEntry) XtDestroyWidget(e->copyEntry);
  e->selectEntry = e->copyEntry = nullptr;
}

// A top-level window of that name under the application's shell; its menu
// entry stays insensitive while it is open.
Widget YqxPalette::createDialog(const char* name, const char* title, int width, int height, int x, int y,
                                Widget& dialog, Widget entry) {
  // A dialog that is already open is left alone, and null tells the caller not to build its
  // contents again.
  if (dialog) return nullptr;
  Widget top = YQM_MAIN.shell ? YQM_MAIN.shell : topWidget;
  while (top && !XtIsShell(top)) top = XtParent(top);
  // Returns before anything has changed, so the dialog pointer stays null and the menu entry stays
  // usable.
  if (!top) return nullptr;
  // With XmDO_NOTHING Motif leaves the window alone when the window manager asks to close it.
  // Otherwise it would destroy the shell itself and the member would go on pointing at it.
  dialog = XtVaCreatePopupShell(name, topLevelShellWidgetClass, top, XmNtitle, title, XmNx, x, XmNy, y,
                                XmNwidth, width, XmNheight, height, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  YqmXt::setIconPixmap(dialog);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, dialog, XmNwidth, width, XmNheight, height,
                                        nullptr);
  // The window manager's close is the dialog's Cancel (a shell has no user
  // data to carry it in).
  XtCallbackProc cancel = nullptr;
  // `dialog` refers to one of the members, so comparing addresses tells which dialog this is. A
  // new dialog needs a line of its own here, or the window manager's close will have no effect on
  // it.
  if (&dialog == &newDialog) cancel = YqxPaletteMenus::paletteNewCancelCB;
  if (&dialog == &renameDialog) cancel = YqxPaletteMenus::paletteRenameCancelCB;
  if (&dialog == &saveDialog) cancel = YqxPaletteMenus::objectSaveCancelCB;
  if (&dialog == &loadItemDialog) cancel = YqxPaletteMenus::objectLoadCancelCB;
  if (&dialog == &loadDialog) cancel = YqxPaletteMenus::paletteLoadCancelCB;
  Atom deleteAtom = XmInternAtom(XtDisplay(dialog), (char*)"WM_DELETE_WINDOW", False);
  if (cancel) XmAddWMProtocolCallback(dialog, deleteAtom, cancel, this);
  if (entry) XtSetSensitive(entry, False);
  // No grab is made, so the other windows stay usable while the dialog is open. The window is
  // popped up with an empty form, which the caller then fills.
  XtPopup(dialog, XtGrabNone);
  return form;
}

// Does nothing when the dialog is not open. The caller has to clear its own pointers to fields
// inside the window, because they are destroyed with it.
void YqxPalette::closeDialog(Widget& dialog, Widget entry) {
  if (!dialog) return;
  // This is called from callbacks of buttons inside the window itself. Xt puts off the actual
  // destruction until the running callback has returned.
  XtDestroyWidget(dialog);
  dialog = nullptr;
  if (entry) XtSetSensitive(entry, True);
  // Comes after the entry is turned back on, so that updateSensitivity has the last word on its
  // state.
  updateSensitivity();
}
