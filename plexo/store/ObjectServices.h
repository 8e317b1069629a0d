// Object services of the object and structure code that the tools call.
#pragma once

// 1 when polygons may be made in the selected level of detail (making the
// first level the selected one when none is); 0 with a message when it is
// empty.
int PolygonCreationAllowed();
// Toggles bit 0 (billboard) of the current object's attributes.
void ToggleBillboard();
// Writes the current object's counts and memory sizes to the diagnostic stream.
void ShowObjectInfo();
