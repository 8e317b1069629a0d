// The Texture dialog: the window of the texture tool, with its two pop-up
// windows. Its widget variables are read and written by the tool as well.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcWardrobeTexture);
// Answers null before the first opening and after YqcCancelTextureEditor, so the result must be
// tested.
YQC_QUERY(YqcTextureEditorGetDialog);

// Declarations only; each variable needs exactly one definition in the program. The callbacks
// compare against them or read their state, as YqcTextureMap does with the menu entries, so they
// must be filled in before the user can reach a control.
extern Widget yqiTextureEditor, yqiTextureRemove, yqiTextureScrollDown, yqiTextureScrollUp, yqiTextureEditMapping,
    yqiTextureMapOption, yqiTextureMapDefault, yqiTextureMapParametric, yqiTextureMapPlanar,
    yqiTextureMapCylindrical, yqiTextureMapSpherical, yqiTextureMapEnvironment, yqiTextureMapCustom,
    yqiTextureListFrame, yqiTextureTestWindowFrame, yqiTextureQuality, yqiTextureWrap, yqiTextureWrapRepeat,
    yqiTextureWrapClamp, yqiTextureModelTypeFrame, yqiTextureModel, yqiTextureModelModulate, yqiTextureModelDecal,
    yqiTextureBumpSizeText, yqiTextureBumpSizeFrame, yqiTextureBumpSizeLabel, yqiTexturePaletteLabel2,
    yqiTextureMirrorY, yqiTextureMirrorX, yqiTextureLayerLabel, yqiTextureLayer, yqiTextureScaleYFrame,
    yqiTextureScaleXFrame, yqiTextureComponent, yqiTextureComponentIntensity, yqiTextureComponentTransparency,
    yqiTextureComponentReflectivity, yqiTextureComponentShininess, yqiTextureComponentBump,
    yqiTextureModelTypeLabel, yqiTextureScaleYText, yqiTextureScaleXText, yqiTextureRotateText,
    yqiTextureTranslateYText, yqiTextureTranslateXText, yqiTextureRotateSlider, yqiTextureTranslateYSlider,
    yqiTextureTranslateXSlider, yqiTextureUpdate, yqiTextureAutomaticUpdate, yqiTextureSizeLabel,
    yqiTextureNameLabel, yqiTexturePaletteLabel1, yqiTexturePaletteFrame, yqiTextureInlineShell, yqiTextureInline,
    yqiTextureInlineText, yqiTextureLinkOptionsShell, yqiTextureLinkOptions, yqiTextureLinkSymbolic,
    yqiTextureLinkCopy, yqiTextureLinkRelativePath, yqiTextureLinkInMemory;

// Passed to the shell maker as a function pointer, so its signature must stay as it is.
Widget CreateyqiTextureEditor(Widget parent);
Widget YqcTextureEditorGetDialog();
// Safe to call repeatedly in the sense that an open dialog is only raised; in help mode it shows
// the topic and opens nothing.
void YqcTextureEditorInit();
// To be called whenever the preview object or its mapping changes, since the sensitivity of the
// menu entries and mirror toggles is worked out only here.
void YqcTextureEditorInitMapping();
// Has the callback signature but ignores the widget and call data; the client data is passed on to
// the shell's destruction.
void YqcCancelTextureEditor(Widget, XtPointer, XtPointer);

// From here on the functions are Xt callbacks. In help mode they show the topic and leave the tool
// alone.
void YqcTextureAutomaticUpdate(Widget, XtPointer, XtPointer);
void YqcTextureUpdate(Widget, XtPointer, XtPointer);
void YqcTextureRemove(Widget, XtPointer, XtPointer);
// Radio-like choices: each function stands for one fixed value and ignores its arguments, so it
// must be bound to the matching menu entry.
void YqcTextureComponentIntensity(Widget, XtPointer, XtPointer);
void YqcTextureComponentTransparency(Widget, XtPointer, XtPointer);
void YqcTextureComponentReflectivity(Widget, XtPointer, XtPointer);
void YqcTextureComponentShininess(Widget, XtPointer, XtPointer);
void YqcTextureComponentBump(Widget, XtPointer, XtPointer);
void YqcTextureComponentBoth(Widget, XtPointer, XtPointer);
void YqcTextureModelModulate(Widget, XtPointer, XtPointer);
void YqcTextureModelDecal(Widget, XtPointer, XtPointer);
void YqcTextureWrapRepeat(Widget, XtPointer, XtPointer);
void YqcTextureWrapClamp(Widget, XtPointer, XtPointer);
// The slider callbacks read the new value from the call data, or from the scale when that is null;
// the Drag twins do the same.
void YqcTextureTranslateX(Widget, XtPointer, XtPointer);
void YqcTextureTranslateXDrag(Widget, XtPointer, XtPointer);
void YqcTextureTranslateY(Widget, XtPointer, XtPointer);
void YqcTextureTranslateYDrag(Widget, XtPointer, XtPointer);
void YqcTextureRotate(Widget, XtPointer, XtPointer);
void YqcTextureRotateDrag(Widget, XtPointer, XtPointer);
// The text callbacks read the field through the widget argument, so they must be attached to the
// text field itself.
void YqcTextureTranslateXText(Widget, XtPointer, XtPointer);
void YqcTextureTranslateYText(Widget, XtPointer, XtPointer);
void YqcTextureRotateText(Widget, XtPointer, XtPointer);
void YqcTextureScaleXText(Widget, XtPointer, XtPointer);
void YqcTextureScaleYText(Widget, XtPointer, XtPointer);
void YqcTextureBumpSizeText(Widget, XtPointer, XtPointer);
void YqcTextureQuality(Widget, XtPointer, XtPointer);
void YqcTextureLayer(Widget, XtPointer, XtPointer);
void YqcTextureMirrorX(Widget, XtPointer, XtPointer);
void YqcTextureMirrorY(Widget, XtPointer, XtPointer);
void YqcTextureEditMapping(Widget, XtPointer, XtPointer);
// Shared by the mapping entries, which it tells apart by the widget argument; calling it with
// another widget selects the default mapping.
void YqcTextureMap(Widget, XtPointer, XtPointer);
void YqcTextureSwitchListType(Widget, XtPointer, XtPointer);
void YqcTextureScrollDown(Widget, XtPointer, XtPointer);
void YqcTextureScrollUp(Widget, XtPointer, XtPointer);
// The inline window works in three steps: this shows it, Ok hands the typed text to the tool and
// hides it, Cancel only hides it.
void YqcTextureInline(Widget, XtPointer, XtPointer);
void YqcTextureInlineOk(Widget, XtPointer, XtPointer);
void YqcTextureInlineCancel(Widget, XtPointer, XtPointer);
// Loads the tool's storage type into the toggles before showing them; only YqcTextureLinkOk writes
// a choice back.
void YqcTextureStorageOptions(Widget, XtPointer, XtPointer);
void YqcTextureLinkOk(Widget, XtPointer, XtPointer);
void YqcTextureCancelLink(Widget, XtPointer, XtPointer);
