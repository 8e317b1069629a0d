// For Inventor's own reading of version 1.0 scenes: its upgrade of their
// texture nodes reads the images with the library's image reader, which
// fails on run-length SGI images (the gallery's, plexo's exports). While an
// object of this class lives, the run-length SGI textures the scene names
// by relative names have verbatim copies in a private folder that the
// scene reader searches first, so the library reads the same pictures.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class YqnVerbatimTextures {
 public:
  // The scene's text (a binary scene or one of a later version gets no
  // copies).
  YqnVerbatimTextures(const char* data, size_t size);
  ~YqnVerbatimTextures();
  YqnVerbatimTextures(const YqnVerbatimTextures&) = delete;
  YqnVerbatimTextures& operator=(const YqnVerbatimTextures&) = delete;

  // The relative texture names of the text: what follows each word
  // "filename", quoted or not.
  static std::vector<std::string> textureNames(const char* data, size_t size);

 private:
  std::string folder;  // empty: no copies made
};
