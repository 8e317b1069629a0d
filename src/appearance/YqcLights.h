// The Lights dialog: the list of the scene's lights, making, naming,
// switching and deleting them, the spot light's cone, and the frame that
// holds the lights tool's colour editor.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcLights);
YQC_QUERY(YqcLightEditorGetDialog);

extern Widget yqiLightTypeLabel, yqiLightPointAtObject, yqiLightOnOff, yqiLightShowIcon,
    yqiLightCastShadows, yqiLightSpotLightAttr, yqiLightColorFrame, yqiLightNameOk, yqiLightName,
    yqiLightRemove, yqiLightCreate, yqiLightListLabel, yqiLightList, yqiLightTypeWidget,
    yqiAmbientLight, yqiHeadLight, yqiDirectionalLight, yqiSpotLight, yqiPointLight,
    yqiLightSpotlightOptionsShell, yqiLightSpotlightOptions, yqiLightDropOffRate,
    yqiLightConeAngle;

Widget CreateyqiLightEditor(Widget parent);
void YqcLightsInit();
Widget YqcLightEditorGetDialog();
// The list of the open dialog; nothing while it is closed.
void YqcLightAddEntry(const char* name);
void YqcLightRemoveEntry(const char* name);
void YqcLightSelectEntry(const char* name);
void YqcLightCreateNew(int keep);

void YqcCancelLightEditor(Widget, XtPointer, XtPointer);
void YqcLightAccept(Widget, XtPointer, XtPointer);
void YqcLightSelect(Widget, XtPointer, XtPointer);
void YqcLightChangeNameOk(Widget, XtPointer, XtPointer);
void YqcLightNameEditing(Widget, XtPointer, XtPointer);
void YqcLightRemove(Widget, XtPointer, XtPointer);
void YqcLightDirectional(Widget, XtPointer, XtPointer);
void YqcLightPoint(Widget, XtPointer, XtPointer);
void YqcLightSpot(Widget, XtPointer, XtPointer);
void YqcLightOnOff(Widget, XtPointer, XtPointer);
void YqcLightShowIcon(Widget, XtPointer, XtPointer);
void YqcLightCastShadows(Widget, XtPointer, XtPointer);
void YqcSpotLightAttr(Widget, XtPointer, XtPointer);
void YqcCancelSpotlightOptions(Widget, XtPointer, XtPointer);
void YqcLightConeAngle(Widget, XtPointer, XtPointer);
void YqcLightDropOff(Widget, XtPointer, XtPointer);
void YqcLightPointAtObject(Widget, XtPointer, XtPointer);
