// What lower folders call of higher ones, all set in one call at start-up:
// the tools the tool manager makes and what its managers ask of them (the
// appearance and operations folders' own registrations), the main window's
// menus and the windows of this folder that lower folders open or tell of
// changes (YqmWindowHooks, YqsWindowHooks, the view's pop-up dialogs, the
// grid's snapping, the render and paint tools' lists). The program's main
// calls it, and so does every test that starts the modeller.
#pragma once

void YqcRegisterCallbacks();
