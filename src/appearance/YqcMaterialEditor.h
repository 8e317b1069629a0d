// The Material dialog: the window of the material and photoreal material
// tools. Its widget variables are read and written by the tools as well.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcWardrobeColor);
YQC_COMMAND(YqcWardrobeMaterial);
YQC_QUERY(YqcColorGetDialog);
YQC_QUERY(YqcMaterialEditorGetDialog);

extern Widget yqiMaterialEditor, yqiMaterialPaletteLabel1, yqiMaterialPaletteLabel2, yqiMaterialSwitchButton,
    yqiMaterialOverall, yqiMaterialFace, yqiMaterialVertex, yqiMaterialPaletteFrame, yqiMaterialListFrame,
    yqiPhotorealReflectivity, yqiPhotorealTranslucency, yqiPhotorealExtinction, yqiMaterialRefractionFrame,
    yqiPhotorealRefractionText, yqiMaterialAutomaticUpdate, yqiMaterialUpdate, yqiMaterialListSwitchButton,
    yqiMaterialCloseButton;

Widget CreateyqiMaterialEditor(Widget parent);
Widget YqcMaterialEditorGetDialog();
void YqcMaterialEditorInit();
void YqcMaterialEditorUpdateUI();
void YqcCancelMaterialEditor(Widget, XtPointer, XtPointer);

void YqcMaterialSwitchEditor(Widget, XtPointer, XtPointer);
void YqcMaterialBinding(Widget, XtPointer, XtPointer);
void YqcPhotorealReflectivity(Widget, XtPointer, XtPointer);
void YqcPhotorealTranslucency(Widget, XtPointer, XtPointer);
void YqcPhotorealExtinction(Widget, XtPointer, XtPointer);
void YqcPhotorealRefraction(Widget, XtPointer, XtPointer);
void YqcMaterialAutomaticUpdate(Widget, XtPointer, XtPointer);
void YqcMaterialUpdate(Widget, XtPointer, XtPointer);
void YqcMaterialSwitchListType(Widget, XtPointer, XtPointer);
void YqcPhotorealUseDefaults(Widget, XtPointer, XtPointer);
// The colour editor window of the material tool while it is shown.
Widget YqcColorGetDialog();
