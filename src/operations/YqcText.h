// The 2D Text and 3D Text windows: the input text, applied on demand or
// while typing, its justification, line spacing, font size and font; for 3D
// text also the font by family, the parts, the complexity and the side
// profile editor.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(Yqc2DText);
YQC_COMMAND(Yqc3DText);
YQC_QUERY(YqcText2dGetDialog);
YQC_QUERY(YqcText3dGetDialog);

extern Widget yqiText2d, yqi2dTextUpdate, yqiText2dFontList, yqiText2dJustify, yqiText2dJustifyLeft,
    yqiText2dJustifyCenter, yqiText2dJustifyRight, yqiText2dLineSpacing, yqiText2dFontSize,
    yqiText2dDynamicUpdate, yqiText2dText, yqiText2dObjectName;
extern Widget yqiText3d, yqiText3dFamilyFrame, yqi3dTextItalic, yqi3dTextBold, yqi3dTextSerif, yqiText3dSans,
    yqiText3dTypewriter, yqiText3dTypeName, yqiText3dTypeFamily, yqiText3dComplexity, yqiText3dNameFrame,
    yqiText3dFontList, yqiText3dFontNameLabel, yqi3dTextFront, yqi3dTextSide, yqi3dTextBack, yqiText3dUpdate,
    yqiText3dJustify, yqiText3dJustifyLeft, yqiText3dJustifyCenter, yqiText3dJustifyRight, yqiText3dLineSpacing,
    yqiText3dFontSize, yqiTextProfileFrame, yqiText3dDynamicUpdate, yqiText3dText, yqiText3dObjectName;
extern Widget yqiChiselText3d;

Widget CreateyqiText2d(Widget parent);
Widget CreateyqiText3d(Widget parent);

void YqcText2dInit();
void YqcText3dInit();
// The 2D operation shows the spacing and size it held to their limits.
void YqcText2dShowSpacing(int spacing);
void YqcText2dShowSize(int size);
// Appends the font map's 16 names to a list.
void YqcTextListVRMLFonts(Widget list);
// Fills a font list from the fonts folder, or with the font map's names.
void YqcTextListFonts(Widget list);

void YqcText2dNew(Widget, XtPointer, XtPointer);
void YqcChiselCancelText2d(Widget, XtPointer, XtPointer);
void YqcText2dText(Widget, XtPointer, XtPointer);
void YqcText2dDynamicUpdate(Widget, XtPointer, XtPointer);
void YqcText2dJustifyLeft(Widget, XtPointer, XtPointer);
void YqcText2dJustifyCenter(Widget, XtPointer, XtPointer);
void YqcText2dJustifyRight(Widget, XtPointer, XtPointer);
void YqcText2dFont(Widget, XtPointer, XtPointer);
void YqcText2dFontSize(Widget, XtPointer, XtPointer);
void YqcText2dLineSpacing(Widget, XtPointer, XtPointer);
void YqcText2dObjectName(Widget, XtPointer, XtPointer);

void YqcText3dNew(Widget, XtPointer, XtPointer);
void YqcChiselCancelText3d(Widget, XtPointer, XtPointer);
void YqcText3dText(Widget, XtPointer, XtPointer);
void YqcText3dDynamicUpdate(Widget, XtPointer, XtPointer);
void YqcText3dJustifyLeft(Widget, XtPointer, XtPointer);
void YqcText3dJustifyCenter(Widget, XtPointer, XtPointer);
void YqcText3dJustifyRight(Widget, XtPointer, XtPointer);
void YqcText3dFont(Widget, XtPointer, XtPointer);
void YqcText3dFontSize(Widget, XtPointer, XtPointer);
void YqcText3dLineSpacing(Widget, XtPointer, XtPointer);
void YqcText3dParts(Widget, XtPointer, XtPointer);
void YqcText3dComplexity(Widget, XtPointer, XtPointer);
void YqcText3dSelectionType(Widget, XtPointer, XtPointer);
void YqcText3dSetFamily(Widget, XtPointer, XtPointer);
void YqcText3dBold(Widget, XtPointer, XtPointer);
void YqcText3dItalic(Widget, XtPointer, XtPointer);
void YqcText3dObjectName(Widget, XtPointer, XtPointer);
