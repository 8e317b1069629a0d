#include "YqcProjectWindows.h"

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcFileDialogs.h"
#include "YqmXt.h"

// The project dialog stays open; a closed project folder sends the import
// and export boxes back to the next project's scene folder.
void YqcCloseWindows(int sceneFileProject) {
  YqmXt::closeWindows({YqcTransformCancel, YqcProjectCancel});
  if (!sceneFileProject) {
    YqcFileSelectorClose();
    YqcSaveClose();
  }
}

void YqcUpdateFileSelectors() {
  YqcFileSelectorUpdate();
  YqcSaveUpdate();
  YqcProjectUpdate();
}

// Waiting for the selection-driven menu sensitivity.
void YqcSelectObjSensitive(YqnTarvoKit*) {}

// Waiting for the object list window: its lines follow the project's objects
// here.
void yqcCreateObject(const char*, int) {}
void yqcRemoveObject(const char*) {}
void yqcSelectObject(const char*) {}
void yqcDeselectObject(const char*) {}
void yqcObjectListNames(int) {}
