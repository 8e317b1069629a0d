/*
 * Holds the shared pointers to the information line's widgets, which start out null.
 */
#include "YqiInfoLine.h"

Widget yqiLogoIcon, yqiFrame, yqiInfoWindow, yqiInfoText, yqiSettingsShowInfo;
