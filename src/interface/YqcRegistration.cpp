#include "YqcRegistration.h"

#include "YqcBackgroundImage.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqcFileDialogs.h"
#include "YqcGrid.h"
#include "YqcPaintOptions.h"
#include "YqcProjectWindows.h"
#include "YqcRenderOptions.h"
#include "YqcViewerDrawing.h"
#include "YqiTitleBar.h"
#include "YqlPaintOptions.h"
#include "YqlRegistration.h"
#include "YqlRenderOptions.h"
#include "YqmWindowHooks.h"
#include "YqsRegistration.h"
#include "YqsWindowHooks.h"
#include "YqxGrid.h"
#include "YqxViewer.h"

void YqcRegisterCallbacks() {
  YqlRegisterTools();
  YqsRegisterOperations();

  YqmWindowHooks::createTitleBar = CreateyqiTitleBar;
  YqmWindowHooks::exitCommand = YqcExit;
  YqmWindowHooks::iconHelpCommand = YqcIconGetHelp;
  YqmWindowHooks::closeWindows = YqcCloseWindows;
  YqmWindowHooks::saveNotes = YqcNotesSave;
  YqmWindowHooks::updateFileSelectors = YqcUpdateFileSelectors;
  YqmWindowHooks::selectObjSensitive = YqcSelectObjSensitive;
  YqmWindowHooks::editObject = [](int reduceFaces) {
    yqcFacesReduceInit = reduceFaces;
    int taken = YqcEditObject();
    yqcFacesReduceInit = 0;
    return taken;
  };
  YqmWindowHooks::selectImportFormat = YqcFileSelectorSelectFormat;
  YqmWindowHooks::importFormat = YqcFileSelectorGetFormat;
  YqsWindowHooks::openImport = YqcFileSelectorInit;
  YqsWindowHooks::openExport = YqcSaveInit;

  YqxViewer::_backgroundDialogCB = YqcBackgroundImage;
  YqxViewer::_backgroundDialogCloseCB = YqcBackgroundImageCancel;
  YqxViewer::_transparencyDialogCB = YqcTransparency;
  YqxViewer::_antialiasingDialogCB = YqcAntialiasing;

  // The grid tells the dialog and the menu of every change of snapping.
  YqxGrid::_snapShownCB = YqcGridSnapInit;
  YqxGrid::_snapResourceCB = [](int on) { YqcGridSnap(nullptr, (XtPointer)(long)on, nullptr); };

  YqlRenderOptions::_settingsChangedCB = YqcRenderOptionsRefresh;
  YqlRenderOptions::_subwindowDraggedCB = YqcRenderOptionsShowSubwindow;
  YqlRenderOptions::_processesChangedCB = YqcRenderProcessSheetFill;
  YqlRenderOptions::_notifyOptionsCB = YqcRenderNotifyOptionsFill;
  YqlPaintOptions::_listProgramsCB = YqcPaintOptionsListPrograms;
}
