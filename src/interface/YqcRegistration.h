// What lower folders call of higher ones, all set in one call at start-up:
// the tools the tool manager makes and what its managers ask of them (each
// folder's own registration), and the modeller's windows that lower folders
// open or tell of changes (the view's pop-up dialogs, the grid's snapping,
// the render and paint tools' lists). The program's main calls
// it, and so does every test that starts the modeller.
#pragma once

void YqcRegisterCallbacks();
