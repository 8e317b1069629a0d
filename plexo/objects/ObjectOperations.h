// The object commands once their questions are answered: new, delete,
// rename, copy and delete everything else, and the redraw of the windows
// that show objects.
#pragma once

// Makes an empty default-named object current, reusing one that exists.
void CreateNewObject();
// Removes the current object's placements and deletes it.
void DeleteCurrentObject();
// What renaming or copying under a name did.
enum NameResult { NameTaken = 0, NameUnchanged = 1, NameDone = 2 };
NameResult RenameCurrentObject(const char *name);
// The copy becomes the current object; its source keeps no undo copy.
NameResult CopyCurrentObjectAs(const char *name);
// Frees the scene and every other object with the materials and textures no
// polygon uses; the model's file name becomes the object's name.
void DeleteAllButCurrentObject();
// The model windows, the object browser, the scene builder and the
// structure editor.
void DirtyObjectWindows();
