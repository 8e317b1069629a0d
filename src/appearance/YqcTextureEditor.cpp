// The Texture dialog's functions: opening and closing it with the texture
// tool, the Mapping menu's refresh, one callback per control and the two
// pop-up windows; and the Texture... command.
#include "YqcTextureEditor.h"

#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqlTextureEditor.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnNormTexKit.h"
#include "YqnTarvoKit.h"

namespace {

// The one key passed to the help calls here, so YqcHelpModeShown and YqcHelpCloseRule speak of the
// same dialog.
const char* const kContext = "Texture";
// Null while the dialog is closed. YqcCancelTextureEditor clears it again, so code that draws or
// sets a cursor on the window tests it or runs only from the dialog's own controls.
Widget shell = nullptr;

// May return null, so callers test the result before they use it.
YqlTextureEditor* tool() {
  return YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
}

// A scale callback brings its value in the call structure; with a null call the scale itself is
// asked. The cast holds only for callbacks of an XmScale, so other widgets must not be routed
// through here.
int scaleValue(Widget w, XtPointer call) {
  if (call) return ((XmScaleCallbackStruct*)call)->value;
  int value = 0;
  XmScaleGetValue(w, &value);
  return value;
}

// The number a text begins with, 0 when none does.
float typed(Widget w) {
  // The returned text is a copy owned by the caller, hence the XtFree below, which also accepts
  // null.
  char* text = XmTextFieldGetString(w);
  // strtod stops at the first character that doesn't fit: "1.5abc" gives 1.5, while "abc" and an
  // empty field both give 0 and can't be told from a typed 0.
  float value = text ? (float)strtod(text, nullptr) : 0;
  XtFree(text);
  return value;
}

// Hides a pop-up window: its board, its window and its shell's window.
void hide(Widget board) {
  if (!board) return;
  XtUnmanageChild(board);
  // XtWindow has no window to give before the widget is realized, so both unmap calls are guarded.
  // Nothing is destroyed, which lets the same board be managed again later.
  if (XtIsRealized(board)) XUnmapWindow(XtDisplay(board), XtWindow(board));
  Widget parent = XtParent(board);
  if (parent && XtIsRealized(parent)) XUnmapWindow(XtDisplay(parent), XtWindow(parent));
}

// The tool for a callback; none in help mode, where only the topic is shown.
YqlTextureEditor* toolUnlessHelp() { return YqcHelpModeShown(kContext) ? nullptr : tool(); }

// Hands the tool one call of a callback (none in help mode).
template <class... Params, class... Values>
void call(void (YqlTextureEditor::*method)(Params...), Values... values) {
  // Params come from the method and Values from the arguments, as two separate packs, so an
  // argument may convert to the parameter's type instead of having to match it exactly. The
  // arguments are computed before the help check, so they should only read widgets, as scaleValue,
  // typed and toggled do.
  if (YqlTextureEditor* t = toolUnlessHelp()) (t->*method)(values...);
}

// The option tells setSlider which of the sliders moved; the value is the scale's raw integer.
void slide(Widget w, XtPointer data, YqlTextureEditor::textureOption option) {
  call(&YqlTextureEditor::setSlider, scaleValue(w, data), option);
}

// Unlike slide, this passes the number as typed, as a float, with the option that names the field.
void field(Widget w, YqlTextureEditor::textureOption option) {
  call(&YqlTextureEditor::setField, typed(w), option);
}

// Reduces the toggle's state to 1 or 0 for the tool's int arguments.
int toggled(Widget w) { return XmToggleButtonGetState(w) ? 1 : 0; }

}  // namespace

Widget YqcTextureEditorGetDialog() { return shell; }

// Opens the dialog, or raises it when it is already there. A second call therefore neither builds
// a second window nor activates the tool again.
void YqcTextureEditorInit() {
  if (YqcHelpModeShown(kContext)) return;
  // Mapping comes before raising, because a raise alone would not bring back an unmapped window.
  // Both calls need a realized shell.
  if (shell && XtIsRealized(shell)) {
    XtMapWidget(shell);
    XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    return;
  }
  // The Cancel function is handed over together with the builder, so closing the shell runs the
  // same clean-up as the dialog's own Close.
  int made = YqmXt::createShell(shell, "TextureEditor", CreateyqiTextureEditor, YqcCancelTextureEditor, 1);
  // The tool is activated only after a new shell was made, since it works on the widgets that the
  // builder creates.
  if (made == 1 && shell) {
    YqmXt::setCursor(YqmXt::BUSY, shell);
    if (YqlTextureEditor* t = tool()) t->activate();
  }
  if (shell) YqmXt::setCursor(YqmXt::NORMAL, shell);
}

// Brings the Mapping menu, its edit toggle and the mirror toggles in line with the tool's state.
// It does nothing without a dialog or a tool, and sets only the menu when there is no preview
// object.
void YqcTextureEditorInitMapping() {
  YqlTextureEditor* t = tool();
  if (!shell || !t) return;
  YqcSetOption(t->getMapping(), yqiTextureMapOption, yqiTextureMapDefault, yqiTextureMapCustom, yqiTextureMapPlanar,
               yqiTextureMapCylindrical, yqiTextureMapSpherical, yqiTextureMapParametric, yqiTextureMapEnvironment);
  YqnTarvoKit* preview = t->getPreviewObject();
  if (!preview) return;
  YqnNormTexKit* normTex = (YqnNormTexKit*)preview->getPart("normTex", TRUE);
  // The index is the texture coordinate type, so the order must follow the type numbers: 0 is
  // Default, 1 Custom, 2 Planar and so on to 6, Environment.
  Widget entries[7] = {yqiTextureMapDefault,     yqiTextureMapCustom,    yqiTextureMapPlanar,
                       yqiTextureMapCylindrical, yqiTextureMapSpherical, yqiTextureMapParametric,
                       yqiTextureMapEnvironment};
  for (int type = 0; type < 7; type++) YqcSetSensitive(entries[type], YqnNormTexKit::isAllowedTexCoordType(preview, type));
  // The last argument, False, keeps the toggle's callback from running, so a refresh doesn't call
  // setEditMapping back.
  XmToggleButtonSetState(yqiTextureEditMapping, t->getEditMapping() ? True : False, False);
  YqcSetSensitive(yqiTextureEditMapping, normTex->isEditableTexCoordType() == 1);
  int stored = normTex->texCoordType.getValue();
  // Mirroring is offered for types 2 to 5 only. A stored 3 (Cylindrical) enables both toggles; 0,
  // 1 and 6 (Default, Custom, Environment) grey them out.
  int mirrors = stored != 0 && stored != 1 && stored != 6;
  YqcSetSensitive(yqiTextureMirrorX, mirrors);
  YqcSetSensitive(yqiTextureMirrorY, mirrors);
}

// Closes in a fixed order: the tool is deactivated while its widgets still exist, then the shell
// is destroyed, then the pointer is cleared so that the next opening builds a new one.
void YqcCancelTextureEditor(Widget, XtPointer clientData, XtPointer) {
  // When the help rule refuses the close, the dialog and the tool stay as they are.
  if (!YqcHelpCloseRule(kContext)) return;
  if (!shell) return;
  YqmXt::setCursor(YqmXt::BUSY, shell);
  if (YqlTextureEditor* t = tool()) t->deactivate();
  YqmXt::setCursor(YqmXt::NORMAL, shell);
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
}

// The busy cursor here takes no shell because the dialog may not exist yet; YqcTextureEditorInit
// sets one on the dialog itself.
void YqcWardrobeTexture(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcTextureEditorInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcTextureAutomaticUpdate(Widget w, XtPointer, XtPointer) {
  call(&YqlTextureEditor::setAutomaticUpdate, toggled(w));
}

void YqcTextureUpdate(Widget, XtPointer, XtPointer) {
  // The tool is fetched directly instead of through call, so that the busy cursor appears only
  // when there is work to do.
  YqlTextureEditor* t = toolUnlessHelp();
  if (!t) return;
  YqmXt::setCursor(YqmXt::BUSY, shell);
  t->updateMainScene(1);
  YqmXt::setCursor(YqmXt::NORMAL, shell);
}

void YqcTextureRemove(Widget, XtPointer, XtPointer) {
  // removeTexture is static, so the texture being edited has to be passed to it.
  if (YqlTextureEditor* t = toolUnlessHelp()) YqlTextureEditor::removeTexture(t->getEditTexture());
}

// The component numbers don't follow the order of these functions: Both is 2, between Transparency
// (1) and Reflectivity (3).
void YqcTextureComponentIntensity(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setComponent, 0); }
void YqcTextureComponentTransparency(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setComponent, 1); }
void YqcTextureComponentReflectivity(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setComponent, 3); }
void YqcTextureComponentShininess(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setComponent, 4); }
void YqcTextureComponentBump(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setComponent, 5); }
void YqcTextureComponentBoth(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setComponent, 2); }

void YqcTextureModelModulate(Widget, XtPointer, XtPointer) {
  call(&YqlTextureEditor::setModel, YqlTextureEditor::MODULATE);
}
void YqcTextureModelDecal(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setModel, YqlTextureEditor::DECAL); }
void YqcTextureWrapRepeat(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setWrap, YqlTextureEditor::REPEAT); }
void YqcTextureWrapClamp(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::setWrap, YqlTextureEditor::CLAMP); }

// The drag version of each slider forwards here, so moving and releasing the slider reach the tool
// by one path.
void YqcTextureTranslateX(Widget w, XtPointer, XtPointer data) { slide(w, data, YqlTextureEditor::SLIDER_TRANSLATE_X); }
void YqcTextureTranslateXDrag(Widget w, XtPointer c, XtPointer data) { YqcTextureTranslateX(w, c, data); }
void YqcTextureTranslateY(Widget w, XtPointer, XtPointer data) { slide(w, data, YqlTextureEditor::SLIDER_TRANSLATE_Y); }
void YqcTextureTranslateYDrag(Widget w, XtPointer c, XtPointer data) { YqcTextureTranslateY(w, c, data); }
void YqcTextureRotate(Widget w, XtPointer, XtPointer data) { slide(w, data, YqlTextureEditor::SLIDER_ROTATE); }
void YqcTextureRotateDrag(Widget w, XtPointer c, XtPointer data) { YqcTextureRotate(w, c, data); }

void YqcTextureTranslateXText(Widget w, XtPointer, XtPointer) { field(w, YqlTextureEditor::TRANSLATE_X); }
void YqcTextureTranslateYText(Widget w, XtPointer, XtPointer) { field(w, YqlTextureEditor::TRANSLATE_Y); }
void YqcTextureRotateText(Widget w, XtPointer, XtPointer) { field(w, YqlTextureEditor::ROTATE); }
void YqcTextureScaleXText(Widget w, XtPointer, XtPointer) { field(w, YqlTextureEditor::SCALE_X); }
void YqcTextureScaleYText(Widget w, XtPointer, XtPointer) { field(w, YqlTextureEditor::SCALE_Y); }
// The size goes through setSize, not setField, and has no textureOption.
void YqcTextureBumpSizeText(Widget w, XtPointer, XtPointer) { call(&YqlTextureEditor::setSize, typed(w), 0); }

void YqcTextureQuality(Widget w, XtPointer, XtPointer data) {
  call(&YqlTextureEditor::setQuality, scaleValue(w, data));
}
void YqcTextureLayer(Widget w, XtPointer, XtPointer data) { call(&YqlTextureEditor::setLayer, scaleValue(w, data)); }

// The first argument picks the axis, 1 for X and 0 for Y; the second is the toggle's state.
void YqcTextureMirrorX(Widget w, XtPointer, XtPointer) { call(&YqlTextureEditor::setMirror, 1, toggled(w)); }
void YqcTextureMirrorY(Widget w, XtPointer, XtPointer) { call(&YqlTextureEditor::setMirror, 0, toggled(w)); }
void YqcTextureEditMapping(Widget w, XtPointer, XtPointer) { call(&YqlTextureEditor::setEditMapping, toggled(w)); }

// "Custom" keeps the object's own texture coordinates (type 1), the type
// the menu shows as "Custom".
void YqcTextureMap(Widget w, XtPointer, XtPointer) {
  YqlTextureEditor* t = toolUnlessHelp();
  if (!t) return;
  // The menu entry that was pressed decides the type. A widget that matches none of the six falls
  // through to DEFAULT, which is also how the Default entry gets its type.
  short type = w == yqiTextureMapCustom        ? YqnNormTexKit::CUSTOM
               : w == yqiTextureMapPlanar      ? YqnNormTexKit::PLANAR
               : w == yqiTextureMapCylindrical ? YqnNormTexKit::CYLINDRICAL
               : w == yqiTextureMapSpherical   ? YqnNormTexKit::SPHERICAL
               : w == yqiTextureMapParametric  ? YqnNormTexKit::PARAMETRIC
               : w == yqiTextureMapEnvironment ? YqnNormTexKit::ENVIRONMENT
                                               : YqnNormTexKit::DEFAULT;
  t->setMapping(type);
}

void YqcTextureSwitchListType(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::switchListType); }
void YqcTextureScrollDown(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::scrollDown); }
void YqcTextureScrollUp(Widget, XtPointer, XtPointer) { call(&YqlTextureEditor::scrollUp); }

void YqcTextureInline(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (yqiTextureInline) XtManageChild(yqiTextureInline);
}

void YqcTextureInlineOk(Widget, XtPointer, XtPointer) {
  YqlTextureEditor* t = toolUnlessHelp();
  if (!t) return;
  char* text = XmTextFieldGetString(yqiTextureInlineText);
  // The text is copied into a string so that the Motif buffer can be freed before selectTexture
  // runs. A null text becomes an empty one, which is still passed on.
  std::string url = text ? text : "";
  XtFree(text);
  YqmXt::setCursor(YqmXt::BUSY, shell);
  t->selectTexture(url.c_str());
  YqmXt::setCursor(YqmXt::NORMAL, shell);
  hide(yqiTextureInline);
}

void YqcTextureInlineCancel(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  hide(yqiTextureInline);
}

void YqcTextureStorageOptions(Widget, XtPointer, XtPointer) {
  YqlTextureEditor* t = toolUnlessHelp();
  if (!t) return;
  Widget toggles[4] = {yqiTextureLinkSymbolic, yqiTextureLinkCopy, yqiTextureLinkRelativePath, yqiTextureLinkInMemory};
  // The four toggles are cleared first, without callbacks, so that exactly one is set afterwards
  // whatever the user left behind at a cancel.
  for (Widget w : toggles) XmToggleButtonSetState(w, False, False);
  int type = t->getStorageType();
  // Types 0, 1 and 2 are also the toggle's index; a type outside that range, such as -1 or 3,
  // shows as In Memory.
  XmToggleButtonSetState(toggles[type >= 0 && type <= 2 ? type : 3], True, False);
  XtManageChild(yqiTextureLinkOptions);
}

void YqcTextureLinkOk(Widget, XtPointer, XtPointer) {
  YqlTextureEditor* t = toolUnlessHelp();
  if (!t) return;
  // The reverse of the table in YqcTextureStorageOptions. Symbolic needs no test of its own: it is
  // type 0, the result when none of the other three is set.
  int type = XmToggleButtonGetState(yqiTextureLinkInMemory)       ? 3
             : XmToggleButtonGetState(yqiTextureLinkCopy)         ? 1
             : XmToggleButtonGetState(yqiTextureLinkRelativePath) ? 2
                                                                   : 0;
  t->setStorageType(type);
  hide(yqiTextureLinkOptions);
}

void YqcTextureCancelLink(Widget, XtPointer, XtPointer) {
  // Hiding without setStorageType drops the choice; the next opening sets the toggles from the
  // tool again.
  if (YqcHelpModeShown(kContext)) return;
  hide(yqiTextureLinkOptions);
}
