// The project, import, export, notes and command dialogs: openers, the
// functions other modules call, and the callbacks their layouts wire.
#pragma once

#include <X11/Intrinsic.h>

// Declares a function with the XtCallbackProc signature, so its name can go straight to
// XtAddCallback. The macro leaves out the semicolon, which each use supplies.
#define YQC_CALLBACK(name) void name(Widget, XtPointer, XtPointer)

// Project dialog: mode 0 open, 1 save as.
int YqcProjectInit(int mode, int askSave);
// YqcFileCommands.cpp reaches this dialog through YqcProjectInit alone: New and Open with mode 0,
// Save As with mode 1.
Widget YqcProjectGetDialog();
void YqcProjectUpdate();
// A builder of this form, parent in and top widget out, is what YqmXt::createShell is given for
// the grid and image dialogs.
Widget CreateyqiProjectSelectionBoxForm(Widget parent);
// A definition must repeat these three parameters exactly. With others it would compile as an
// overload, and the function declared here would stay undefined until the link fails.
YQC_CALLBACK(YqcProjectOk); YQC_CALLBACK(YqcProjectSetFolder); YQC_CALLBACK(YqcProjectRemove);
YQC_CALLBACK(YqcProjectApply); YQC_CALLBACK(YqcProjectPublish); YQC_CALLBACK(YqcProjectPublishOk);
YQC_CALLBACK(YqcProjectPublishEntering);
// Declarations only: one source file has to define each widget that is used.
extern Widget yqiProjectSelectionBox, yqiProjectPublish, yqiProjectPublishOk;

// Import dialog: mode 0 import, 1 potter template.
int YqcFileSelectorInit(int mode);
void YqcFileSelectorUpdate();
Widget CreateyqiFileSelectorForm(Widget parent);
YQC_CALLBACK(YqcSelectFile); YQC_CALLBACK(YqcSelectFileFilter); YQC_CALLBACK(YqcFileSelectorPreview);
YQC_CALLBACK(YqcCancelFileSelector); YQC_CALLBACK(YqcFileSelectorFormat);
YQC_CALLBACK(YqcFileSelectorFormatInfo); YQC_CALLBACK(YqcFileSelectorNonTarvo);
YQC_CALLBACK(YqcFileSelectorResize);
extern Widget yqiFileSelectionBox, yqiFileSelectorFormat, yqiFileSelectorMakeTarvo,
    yqiFileSelectorAsIs, yqiFileSelectorResize;

// Export dialog: mode 0 export, 1 potter template, 2 publish.
int YqcSaveInit(int mode);
void YqcSaveUpdate();
void YqcSaveSetFilename(const char* name);
// The reference to an array of 1024 makes the compiler reject a buffer of another size, or a bare
// pointer, so the callee knows its room without a length argument.
void YqcSaveGetFilename(char (&name)[1024]);
void YqcSaveTextBinaryInit();
Widget CreateyqiSave(Widget parent);
YQC_CALLBACK(YqcSaveOk); YQC_CALLBACK(YqcSaveCmd); YQC_CALLBACK(YqcSaveCancel);
YQC_CALLBACK(YqcSaveFileFormat); YQC_CALLBACK(YqcSaveInfo); YQC_CALLBACK(YqcSavePreview);
YQC_CALLBACK(YqcSaveEdit); YQC_CALLBACK(YqcSaveRemove); YQC_CALLBACK(YqcSaveScene);
YQC_CALLBACK(YqcSaveAllObjects); YQC_CALLBACK(YqcSaveSelectedObjects); YQC_CALLBACK(YqcSaveSpline);
YQC_CALLBACK(YqcSaveTextBinary); YQC_CALLBACK(YqcSaveCompress); YQC_CALLBACK(YqcSaveOptimize);
YQC_CALLBACK(YqcSaveVerifyLocal); YQC_CALLBACK(YqcSaveVerifyRemote); YQC_CALLBACK(YqcSaveDecimal2);
// yqiSaveDecimal holds nine widgets, with indexes 0 to 8. Its size here and in the definition must
// agree.
extern Widget yqiSaveSelectionBox, yqiSaveFileFormat, yqiSaveTitle, yqiSaveScene,
    yqiSaveAllObjects, yqiSaveSelectedObjects, yqiSaveSpline, yqiSaveText, yqiSaveBinary,
    yqiSaveDecimal[9], yqiSaveOptimize, yqiSaveCompress, yqiSaveVerifyLocal, yqiSaveVerifyRemote;

// Notes and command dialogs.
void YqcNotesInit();
void YqcNotesDisplay();
Widget CreateyqiNotes(Widget parent);
YQC_CALLBACK(YqcNotesCancel);
extern Widget yqiNotesText;
// Takes a file name where YqcNotesInit takes nothing, so it cannot itself be wired as a callback;
// the YQC_CALLBACK entries below can.
void YqcCommandInit(const char* file);
void YqcCommandInitFile(const char* file);
Widget CreateyqiCommand(Widget parent);
Widget YqcCommandGetDialog();
YQC_CALLBACK(YqcCommandList); YQC_CALLBACK(YqcCommandOk); YQC_CALLBACK(YqcCommandText);
YQC_CALLBACK(YqcCommandClear); YQC_CALLBACK(YqcCommandCancel);
extern Widget yqiCommandList, yqiCommandText, yqiCommandOk;
