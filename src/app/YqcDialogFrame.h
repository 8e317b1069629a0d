// What the scene dialogs share: the help-mode rule, the "closed" flags of
// the dialogs whose file boxes start in a project folder, and the check that
// keeps removals to projects and scene files the user picked.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

// In help mode shows the context's topic and answers 0; otherwise registers
// the context and answers 1.
int YqcHelpModeRule(const char* context);
// After a close-first closing: the topic in help mode, else unregistering.
void YqcHelpClosed(const char* context);
// Before a closing: in help mode shows the context's topic and answers 0 (the
// window stays open); otherwise unregisters the context and answers 1.
int YqcHelpCloseRule(const char* context);

// Each sets its dialog's flag; the dialog reads and clears it at opening.
void YqcFileSelectorClose();
void YqcSaveClose();
void YqcAnchorClose();
void YqcInlineClose();
int YqcTakeClosedFlag(int& flag);
// A file box opening: sent to the project's folder when its flag was set or
// that folder is not the one it was last sent to (`sentTo`, kept by the
// dialog); otherwise its present folder is listed again, so that files made
// since it was last open show.
void YqcFileSelectorOpen(Widget box, const char* projectFolder, int& closedFlag, std::string& sentTo);
extern int yqcImportClosed;
extern int yqcExportClosed;
extern int yqcPublishClosed;
extern int yqcAnchorClosed;
extern int yqcInlineClosed;

// Set while the windows are closed before a project is left: no window asks
// then.
extern int yqiDestroyOnNew;

// The text of a selection-box callback's value (empty without one).
void YqcSelectionText(XtPointer callData, char* buffer);
// Removes a project folder (".tarvo") or a scene file (".scene.iv") after
// asking; refuses anything else, "/" and the home folder. 1 when removed.
int YqcRemoveProjectOrScene(const char* path, const char* question);
