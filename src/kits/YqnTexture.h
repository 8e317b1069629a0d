// The texture node that scenes read and copy: the scene library's own SGI
// image reader fails on run-length compressed files, so this node reads
// those with ours and hands the library the pixels. The node still names its
// file and is written as a plain Texture2.
#pragma once

#include <Inventor/nodes/SoTexture2.h>

#include <string>

class YqnTexture : public SoTexture2 {
  SO_NODE_HEADER(YqnTexture);

 public:
  YqnTexture();
  // Registers the class and makes it the one created wherever a Texture2 is
  // read from a file or made by type (kit parts, copies).
  static void initClass();
  // Whether a texture read from a scene loads the image it names (the
  // default). A program that only passes scenes on turns it off: the names
  // and inline images go through untouched, whatever the files hold.
  static void setLoadsImages(bool loads);

  // Names `name` as the texture's file and loads its pixels. A relative name
  // is looked for in `folder` (when given), then in the scene reader's
  // directories. A run-length SGI file is read here; any other file is left
  // to the scene library as before.
  static void setFilename(SoTexture2* texture, const char* name, const char* folder = nullptr);
  // The file a texture name stands for: an absolute name as it is, a
  // relative one looked for in `folder` (when given), then in the scene
  // reader's directories. Empty when none is readable.
  static std::string findFile(const char* name, const char* folder = nullptr);
  // Gives `to` the pixels, file name and texture settings of `from`
  // without reading the file again.
  static void copyTexture(SoTexture2* to, const SoTexture2* from);

  virtual const char* getFileFormatName() const;

 protected:
  virtual ~YqnTexture();
  virtual SbBool readInstance(SoInput* in, unsigned short flags);
  virtual void copyContents(const SoFieldContainer* from, SbBool copyConnections);
};
