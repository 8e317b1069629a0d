/*
 * Connects the folders by storing function addresses in hook tables, after running the tool and
 * operation registrations. The hook assignments open no window; each function runs only when its
 * hook is called.
 */
#include "YqcRegistration.h"

#include "YqcBackgroundImage.h"
#include "YqcCommands.h"
#include "YqcFileDialogs.h"
#include "YqcGrid.h"
#include "YqcPaintOptions.h"
#include "YqcProjectWindows.h"
#include "YqcRenderOptions.h"
#include "YqcViewerDrawing.h"
#include "YqiTitleBar.h"
#include "YqlRegistration.h"
#include "YqlWindowHooks.h"
#include "YqmWindowHooks.h"
#include "YqnSceneHooks.h"
#include "YqsRegistration.h"
#include "YqsWindowHooks.h"
#include "YqtVRMLTool.h"
#include "YqxViewHooks.h"

void YqcRegisterCallbacks() {
  YqlRegisterTools();
  YqsRegisterOperations();

  YqmWindowHooks.createTitleBar = CreateyqiTitleBar;
  YqmWindowHooks.exitCommand = YqcExit;
  YqmWindowHooks.closeWindows = YqcCloseWindows;
  YqmWindowHooks.saveNotes = YqcNotesSave;
  YqmWindowHooks.updateFileSelectors = YqcUpdateFileSelectors;
  YqmWindowHooks.selectObjSensitive = YqcSelectObjSensitive;
  // A default argument does not travel with a function's address, so a caller through this hook
  // has to pass reduceFaces itself.
  YqmWindowHooks.editObject = YqcEditObject;
  YqnSceneHooks.readURL = YqtVRMLTool::readURLCB;
  YqsWindowHooks.openImport = YqcFileSelectorInit;
  YqsWindowHooks.openExport = YqcSaveInit;

  YqxViewHooks.backgroundDialog = YqcBackgroundImage;
  YqxViewHooks.backgroundDialogClose = YqcBackgroundImageCancel;
  YqxViewHooks.transparencyDialog = YqcTransparency;
  YqxViewHooks.antialiasingDialog = YqcAntialiasing;
  YqxViewHooks.iconHelp = YqcIconGetHelp;
  // The grid tells the dialog and the menu of every change of snapping.
  YqxViewHooks.snapShown = YqcGridSnapInit;
  // YqcGridSnap has the form of an Xt callback, so this adapter packs the int into the client data
  // pointer. The step through long widens it to pointer size first; 0 arrives as a null pointer
  // and 1 as a non-null one.
  YqxViewHooks.snapResource = [](int on) { YqcGridSnap(nullptr, (XtPointer)(long)on, nullptr); };

  YqlWindowHooks.renderSettingsChanged = YqcRenderOptionsRefresh;
  YqlWindowHooks.renderSubwindowDragged = YqcRenderOptionsShowSubwindow;
  YqlWindowHooks.renderProcessesChanged = YqcRenderProcessSheetFill;
  YqlWindowHooks.renderNotifyOptions = YqcRenderNotifyOptionsFill;
  YqlWindowHooks.paintPrograms = YqcPaintOptionsListPrograms;
}
