// The object browser window, which lists the objects and switches the
// current one, and the object commands that ask before they act.
#pragma once

extern int ObjectBrowserOpened, ObjectBrowserX, ObjectBrowserY, ObjectBrowserH;

void OpenObjectBrowser();
// Asks, then deletes the current object.
void ChuckObjectAway();
// Ask for a name.
void RenameObject();
void MakeCopyOfObject();
// Asks, then deletes the scene and every other object.
void DeleteAllButObject();

// Locked out while a modal tool runs (StoreHooks.LockCompanionWindows).
void DisableObjectBrowser();
void EnableObjectBrowser();
