// The current model file's name helpers.
#pragma once

extern const char *const PlexoExtension;  // ".plexo"

// Splits a path at its last "/" into folder and name (static storage,
// overwritten by the next call). No "/", or only a leading one: empty folder.
void SplitFileName(const char *path, char **folder, char **name);
// Appends the extension unless the name already ends with it; returns 0 (and
// changes nothing) when the result would not fit the buffer's size.
int AddExtension(char *name, const char *extension, int size);
// Cuts the model extension off a name that is longer than it and ends with it.
void ChopOffPlexo(char *name);
