// The object structure editor: the current object's sub objects, its levels
// of detail with their switch distances, and what the selected level holds.
#pragma once

extern int StructureEditorOpened, StructX, StructY;

void OpenStructureEditor();
void StructKey(int key);
void HandleStructureMenu(int command);
// Puts the selected polygons (whole families) into the selected sub object.
void AttachSelectedPolys();

// Locked out while a modal tool runs (StoreHooks.LockCompanionWindows).
void DisableStructureEditor();
void EnableStructureEditor();
