/*
 * Defines the title bar's shared widget handles, which start out null.
 */
#include "YqiTitleBarWidgets.h"

Widget yqiTitleBarIconFrame;
Widget yqiIconLabel;
Widget yqiSettingsShowIcons;
Widget yqiFootlampTestRender;
Widget yqiTitleSelectManip, yqiTitleSelectTball, yqiTitleSelectHilite, yqiTitleSelectNone;
