// Finding the image of a texture named in a model file that may have moved.
#pragma once

// Tries the usual places for the stored name; fills path (size bytes) with
// the first that is a readable image. 0 when none is.
int FindImageFile(const char *storedName, char *path, int size);
int TryTexture(const char *path);
