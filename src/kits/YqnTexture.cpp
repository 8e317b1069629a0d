#include "YqnTexture.h"

#include <Inventor/SoInput.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sgiimage.h"

SO_NODE_SOURCE(YqnTexture);

namespace {

void* createTexture() { return new YqnTexture; }

bool loadsImages = true;

// Sets the name alone: the library reads whatever its file name is set to.
void nameOnly(SoTexture2* texture, const SbString& name, SbBool isDefault) {
  SbBool notifying = texture->filename.enableNotify(FALSE);
  texture->filename.setValue(name);
  texture->filename.enableNotify(notifying);
  texture->filename.setDefault(isDefault);
}

}  // namespace

std::string YqnTexture::findFile(const char* name, const char* folder) {
  if (name[0] == '/') return access(name, R_OK) == 0 ? name : "";
  std::vector<std::string> places;
  if (folder && *folder) places.push_back(folder);
  const SbStringList& directories = SoInput::getDirectories();
  for (int i = 0; i < directories.getLength(); i++) places.push_back(directories[i]->getString());
  for (const std::string& place : places) {
    std::string path = place + "/" + name;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return "";
}

namespace {

// The start of an SGI image file: whether it is one, run-length or not (either
// byte order of the magic number is taken, as readers of these files do),
// and its size.
struct SgiHead {
  bool sgi = false, runLength = false;
  unsigned width = 0, height = 0, channels = 0;
};

SgiHead sgiHead(const std::string& path) {
  SgiHead head;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return head;
  unsigned char bytes[12] = {};
  size_t got = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  if (got < 3) return head;
  bool big = bytes[0] == 0x01 && bytes[1] == 0xda, little = bytes[0] == 0xda && bytes[1] == 0x01;
  head.sgi = big || little;
  head.runLength = head.sgi && bytes[2] == 1;
  if (head.sgi && got == sizeof bytes) {
    auto field = [&](int at) { return big ? bytes[at] << 8 | bytes[at + 1] : bytes[at + 1] << 8 | bytes[at]; };
    head.width = unsigned(field(6));
    head.height = unsigned(field(8));
    head.channels = unsigned(field(10));
  }
  return head;
}

// The file's samples as the library's image: rows bottom first, channels
// interleaved, 8 bits each (the top 8 of 16-bit samples). A file of more
// than 4 channels shows its first 4.
bool readPixels(const std::string& path, SbVec2s& size, int& channels,
                std::vector<unsigned char>& pixels) {
  IMAGE* image = iopen(path.c_str(), "r");
  if (!image) return false;
  int width = image->xsize, height = image->dim == 1 ? 1 : image->ysize;
  channels = image->dim == 3 ? std::min<int>(image->zsize, 4) : 1;
  bool wide = BPP(image->type) == 2;
  bool ok = width > 0 && height > 0 && width <= 32767 && height <= 32767 && channels > 0;
  if (ok) {
    pixels.assign(size_t(width) * height * channels, 0);
    std::vector<unsigned short> row(static_cast<size_t>(width));
    for (int y = 0; y < height && ok; y++)
      for (int z = 0; z < channels && ok; z++) {
        ok = getrow(image, row.data(), unsigned(y), unsigned(z)) == width;
        for (int x = 0; x < width && ok; x++)
          pixels[(size_t(y) * width + x) * channels + z] =
              (unsigned char)(wide ? row[size_t(x)] >> 8 : row[size_t(x)]);
      }
  }
  iclose(image);
  size.setValue(short(width), short(height));
  return ok;
}

}  // namespace

void YqnTexture::initClass() {
  SO_NODE_INIT_CLASS(YqnTexture, SoTexture2, "Texture2");
  SoType::overrideType(SoTexture2::getClassTypeId(), createTexture);
}

void YqnTexture::setLoadsImages(bool loads) { loadsImages = loads; }

YqnTexture::YqnTexture() {
  SO_NODE_CONSTRUCTOR(YqnTexture);
  // Written as the library's own Texture2, with no field list.
  isBuiltIn = TRUE;
}

YqnTexture::~YqnTexture() {}

const char* YqnTexture::getFileFormatName() const { return "Texture2"; }

void YqnTexture::setFilename(SoTexture2* texture, const char* name, const char* folder) {
  if (!texture) return;
  if (!name || !*name) {
    texture->filename = "";
    return;
  }
  std::string path = findFile(name, folder);
  SgiHead head = path.empty() ? SgiHead() : sgiHead(path);
  // Inventor's images hold their sides in shorts; its reader gives up on
  // larger images by running out of memory.
  if (head.sgi && (head.width > 32767 || head.height > 32767 ||
                   uint64_t(head.width) * head.height * head.channels > 0x7fffffff)) {
    fprintf(stderr, "Cannot read texture file %s: %u x %u pixels of %u channels, more than a texture holds\n",
            path.c_str(), head.width, head.height, head.channels);
    texture->image.setValue(SbVec2s(0, 0), 0, nullptr);
    nameOnly(texture, name, FALSE);
    texture->image.setDefault(TRUE);
    return;
  }
  if (path.empty() || !head.runLength) {
    if (path.empty() || path == name) {
      texture->filename = name;
    } else {
      texture->filename = path.c_str();
      nameOnly(texture, name, FALSE);
    }
    return;
  }
  SbVec2s size(0, 0);
  int channels = 0;
  std::vector<unsigned char> pixels;
  if (!readPixels(path, size, channels, pixels)) {
    fprintf(stderr, "Cannot read texture file %s\n", path.c_str());
    size.setValue(0, 0);
    channels = 0;
    pixels.clear();
  }
  texture->image.setValue(size, channels, pixels.empty() ? nullptr : pixels.data());
  nameOnly(texture, name, FALSE);
  // As when the library reads the file: the name is saved, not the pixels.
  texture->image.setDefault(TRUE);
}

void YqnTexture::copyTexture(SoTexture2* to, const SoTexture2* from) {
  if (!to || !from || to == from) return;
  to->model = from->model.getValue();
  to->blendColor = from->blendColor.getValue();
  to->wrapS = from->wrapS.getValue();
  to->wrapT = from->wrapT.getValue();
  SbVec2s size;
  int channels = 0;
  const unsigned char* pixels = from->image.getValue(size, channels);
  to->image.setValue(size, channels, pixels);
  nameOnly(to, from->filename.getValue(), from->filename.isDefault());
  to->image.setDefault(from->image.isDefault());
}

SbBool YqnTexture::readInstance(SoInput* in, unsigned short flags) {
  // The fields are read as they are; the file named is loaded afterwards.
  filename.enableNotify(FALSE);
  SbBool ok = SoNode::readInstance(in, flags);
  filename.enableNotify(TRUE);
  setReadStatus(ok);
  if (ok && loadsImages && !filename.isDefault() && filename.getValue().getLength() > 0) {
    SbString name = filename.getValue();
    const char* current = in->getCurFileName();
    std::string folder;
    if (current && *current) {
      folder = current;
      size_t slash = folder.rfind('/');
      folder = slash == std::string::npos ? "." : folder.substr(0, slash ? slash : 1);
    }
    setFilename(this, name.getString(), folder.empty() ? nullptr : folder.c_str());
  }
  return ok;
}

void YqnTexture::copyContents(const SoFieldContainer* from, SbBool copyConnections) {
  // Copying the name would make the library read the file again.
  filename.enableNotify(FALSE);
  SoTexture2::copyContents(from, copyConnections);
  filename.enableNotify(TRUE);
  copyTexture(this, (const SoTexture2*)from);
}
