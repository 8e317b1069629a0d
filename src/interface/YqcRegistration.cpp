#include "YqcRegistration.h"

#include "YqcBackgroundImage.h"
#include "YqcGrid.h"
#include "YqcPaintOptions.h"
#include "YqcRenderOptions.h"
#include "YqcViewerDrawing.h"
#include "YqlPaintOptions.h"
#include "YqlRegistration.h"
#include "YqlRenderOptions.h"
#include "YqsRegistration.h"
#include "YqxGrid.h"
#include "YqxViewer.h"

void YqcRegisterCallbacks() {
  YqlRegisterTools();
  YqsRegisterOperations();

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
