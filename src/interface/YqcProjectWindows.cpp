#include "YqcProjectWindows.h"

#include "YqmXt.h"

void YqcCloseWindows(int) { YqmXt::closeWindows(0); }

// Waiting for the notes window: its text is handed to the project here.
void YqcNotesSave() {}

// Waiting for the save, file selection and project windows: their file lists
// are refreshed here.
void YqcUpdateFileSelectors() {}

// Waiting for the selection-driven menu sensitivity.
void YqcSelectObjSensitive(YqnTarvoKit*) {}

// Waiting for the object list window: its lines follow the project's objects
// here.
void yqcCreateObject(const char*, int) {}
void yqcRemoveObject(const char*) {}
void yqcSelectObject(const char*) {}
void yqcDeselectObject(const char*) {}
void yqcObjectListNames(int) {}
