// Writes the current store as a binary model file of version 3.05.
#pragma once

// 1 on success, 0 when the file could not be opened or a write failed.
int WritePlexo(const char *path);
// The name under which a texture file is stored: relative to the model's
// folder, else to the texture directory, else the full path.
void StoredTextureName(const char *file, char *out, int size);
