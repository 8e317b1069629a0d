// The modeller's windows that lower folders open or tell of changes (the
// view's pop-up dialogs, the grid's snapping, the render and paint tools'
// lists): one call at start-up hands each its hook. The program's main calls
// it, and so does every test that starts the modeller.
#pragma once

void YqcRegisterCallbacks();
