// The Face Builder dialog: the Faces object's name and triangle count, the
// edit and idle modes, edge and selection-box display, Flip, Delete, Finer
// and Detach on the selected faces, and the Polygon Reduction panel whose
// one button starts a reduction and stops the running one.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerFaces);
YQC_COMMAND(YqcMerge);
YQC_QUERY(YqcFacesGetDialog);

extern Widget yqiFaceBuilder, yqiFacesObjectName, yqiFaceBuilderTriLabel, yqiFacesEdit, yqiFacesIdle,
    yqiFacesEdges, yqiFacesSelBox, yqiFaceBuilderLabel, yqiFacesFlip, yqiFacesDelete, yqiFacesFiner,
    yqiFacesDetach, yqiFacesReduce, yqiFacesNew;
extern Widget yqiFacesReductionShell, yqiFacesReduction, yqiFacesReduceDelete, yqiFacesReduceSelected,
    yqiFacesPreserveSelected, yqiFacesReduceAll, yqiFacesReduceThres, yqiFacesReduceThresText,
    yqiFacesPreserveEdges, yqiReduceCrease, yqiReduceStart, yqiReduceClose;

Widget CreateyqiFaceBuilder(Widget parent);

Widget YqcFacesGetDialog();
void YqcFacesInit();
void YqcFacesInitUI();
void YqcFacesSetCount(int triangles);
void YqcFacesModeInit(int mode);
void YqcFacesLabelInit();
void YqcFacesReduceThresInit(int count, int isReference);
// Stops a reduction in progress, keeping what it reached; 1 when one ran.
int YqcFacesStopReduction();

void YqcChiselCancelFaces(Widget, XtPointer, XtPointer);
void YqcFacesObjectName(Widget, XtPointer, XtPointer);
void YqcFacesOldFaces(Widget, XtPointer, XtPointer);
void YqcFacesIdle(Widget, XtPointer, XtPointer);
void YqcFacesEdges(Widget, XtPointer, XtPointer);
void YqcFacesSelBox(Widget, XtPointer, XtPointer);
void YqcFacesFlipFaces(Widget, XtPointer, XtPointer);
void YqcFacesDeleteFace(Widget, XtPointer, XtPointer);
void YqcFacesSplitFace(Widget, XtPointer, XtPointer);
void YqcFacesDetachFace(Widget, XtPointer, XtPointer);
void YqcFacesReduceFace(Widget, XtPointer, XtPointer);
void YqcFacesNew(Widget, XtPointer, XtPointer);
void YqcFacesReduceType(Widget, XtPointer, XtPointer);
void YqcFacesReduceThres(Widget, XtPointer, XtPointer);
void YqcFacesReduceThresDrag(Widget, XtPointer, XtPointer);
void YqcFacesReduceThresText(Widget, XtPointer, XtPointer);
void YqcFacesPreserveEdges(Widget, XtPointer, XtPointer);
void YqcFacesReduceCrease(Widget, XtPointer, XtPointer);
void YqcFacesReduceStart(Widget, XtPointer, XtPointer);
void YqcFacesReduceCancel(Widget, XtPointer, XtPointer);
