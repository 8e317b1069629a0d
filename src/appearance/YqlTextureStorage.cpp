// The texture tool's static operations on texture nodes: setting an image
// from a file or a URL (linked by name or encoded in the node), copying and
// clearing, and carrying the images along when objects are loaded into the
// project, written elsewhere or copied to the clipboard.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoTexture2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YqFetchWWW.h"
#include "YqlTextureEditor.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqnFullPath.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnTexture.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"
#include "YquImageUtil.h"
#include "YquScratch.h"
#include "YquSystem.h"

namespace {

// The first failed fetch of a run asks whether to go on.
bool fetchQuestionPending = true;

int currentStorageType() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  YqlTextureEditor* tool = manager ? (YqlTextureEditor*)manager->getTool(YqmToolMgr::TEXTURE, 1) : nullptr;
  return tool ? tool->getStorageType() : 0;
}

bool hasName(SoTexture2* texture) { return texture->filename.getValue().getLength() > 0; }

bool holdsImage(SoTexture2* texture) {
  SbVec2s size;
  int components = 0;
  texture->image.getValue(size, components);
  return size[0] > 0 && size[1] > 0 && components > 0;
}

void clearImage(SoTexture2* texture) {
  if (holdsImage(texture)) texture->image.setValue(SbVec2s(0, 0), 0, nullptr);
}

// What a texture is told when its image is larger than a node holds.
const char kTooLarge[] = "larger than a texture takes (at most 32767 pixels on a side)";

bool tooLarge(const YquImageRec* image) {
  return image->width > YquImageUtil::kLongestSide || image->height > YquImageUtil::kLongestSide;
}

// Why the image of the file did not read: too large, or no image.
const char* readFailure() { return YquImageUtil::_errorType == 6 ? kTooLarge : "could not be read"; }

// The record's pixels (always three bytes a pixel) as the node's image: one
// component for grey files, three otherwise. False, with the node left as it
// is, when a side is more than the node's size holds.
bool setImage(SoTexture2* texture, const YquImageRec* image) {
  if (tooLarge(image) || image->width <= 0 || image->height <= 0) return false;
  int components = image->channels <= 2 ? 1 : 3;
  size_t count = size_t(image->width) * size_t(image->height);
  std::vector<unsigned char> pixels(count * size_t(components));
  for (size_t i = 0; i < count; i++)
    for (int c = 0; c < components; c++) pixels[i * size_t(components) + size_t(c)] = image->pixels[i * 3 + size_t(c)];
  texture->image.setValue(SbVec2s((short)image->width, (short)image->height), components, pixels.data());
  return true;
}

void freeImage(YquImageRec* image) {
  if (!image) return;
  free(image->pixels);
  free(image);
}

// Reads the file and, when it reads, encodes it in the node; the format the
// reader reports comes back in `format`.
bool encode(SoTexture2* texture, const char* file, const char* format, std::string* reported) {
  YquImageRec* image = YquImageUtil::readImage(file, 0, format);
  if (!image) return false;
  bool ok = setImage(texture, image);
  if (ok && reported) *reported = image->format;
  freeImage(image);
  return ok;
}

// Names the file; run-length SGI files are read by our reader. Taking the
// name away also takes the pixels read from the file.
void nameTexture(SoTexture2* texture, const char* name) {
  if (name && *name) {
    YqnTexture::setFilename(texture, name);
    return;
  }
  bool fromFile = texture->image.isDefault();
  texture->filename = "";
  if (fromFile && holdsImage(texture)) {
    texture->image.setValue(SbVec2s(0, 0), 0, nullptr);
    texture->image.setDefault(TRUE);
  }
}

// Fetches the image at the URL through a private scratch file, made new for
// the fetch and bounded in time and size, and encodes it in the node; the
// fetch's error texts come back in `message`.
bool fetchImage(SoTexture2* texture, const char* url, const char* format, YqnRenderKit* render,
                std::string& message) {
  if (YQM_MAIN.info) YQM_MAIN.info->info("Trying to fetch remote texture url ", url, " ...\n");
  std::string temporary = std::string(YquScratch::folder()) + "/.tarvoTextureTmp.XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    message = std::string("Could not create a temporary file in ") + YquScratch::folder();
    return false;
  }
  close(fd);
  char errors[4096] = "";
  bool ok = YqFetchWWW(url, temporary.c_str(), errors, YqlTextureEditor::kFetchSeconds,
                       YqlTextureEditor::kFetchBytes) != 0;
  message = errors;
  YquImageRec* image = ok ? YquImageUtil::readImage(temporary.c_str(), 0, format) : nullptr;
  unlink(temporary.c_str());
  if (!ok) return false;
  if (!image || tooLarge(image)) {
    message = !image && YquImageUtil::_errorType != 6 ? "The fetched file is not an image."
                                                      : std::string("The fetched image is ") + kTooLarge + ".";
    if (image) freeImage(image);
    return false;
  }
  // The node holds the pixels; a URL left as its file name would be read as
  // a local file.
  if (hasName(texture)) nameTexture(texture, "");
  setImage(texture, image);
  if (render) {
    render->originalTexturePath = url;
    render->originalFormat = image->format;
  }
  freeImage(image);
  return true;
}

bool isImage(const std::string& path) {
  int w = 0, h = 0, c = 0;
  return YquSystem::fileIsReadable(path.c_str()) && YquImageUtil::getImageSize(path.c_str(), w, h, c) && w > 0 &&
         h > 0;
}

// A name that stays inside the folder it is joined to: relative, and no
// component "..".
bool staysInside(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string lastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool entryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Brings the image `source` into `place` (inside a folder) by copy or by
// link, making the sub-folders a name with folders needs.
bool bringIn(const std::string& source, const std::string& place, bool copy) {
  std::string folder = YquSystem::dirname(place.c_str());
  if (!folder.empty() && !YquSystem::isADirectory(folder.c_str()) && !YquSystem::mkdir(folder.c_str())) return false;
  return copy ? YquSystem::cp(source.c_str(), place.c_str(), 0) == 1 : YquSystem::ln(source.c_str(), place.c_str()) == 1;
}

// What did not come along, told once per load or save.
struct Problems {
  std::vector<std::string> lines;
  void add(const std::string& name, const char* why) { lines.push_back("  " + name + ": " + why); }
  void report(const char* what) {
    if (lines.empty()) return;
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 20; i++) text += lines[i] + "\n";
    if (lines.size() > 20) text += "  ... and " + std::to_string(lines.size() - 20) + " more\n";
    YqmError::userError(what, "\n", text.c_str());
  }
};

YqnRenderKit* renderOf(SoNode* node) {
  if (!node || !node->isOfType(YqnTarvoKit::getClassTypeId())) return nullptr;
  return (YqnRenderKit*)((YqnTarvoKit*)node)->getPart("render", TRUE);
}

}  // namespace

void YqlTextureEditor::resetFetchQuestion() { fetchQuestionPending = true; }

void YqlTextureEditor::findTextures(SoNode* node, std::vector<SoTexture2*>& found) {
  found.clear();
  if (!node) return;
  node->ref();
  SoSearchAction search;
  search.setType(SoTexture2::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(node);
  const SoPathList& paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); i++) {
    SoTexture2* texture = (SoTexture2*)yqnFullTail(paths[i]);
    bool seen = false;
    for (SoTexture2* t : found) seen = seen || t == texture;
    if (!seen) found.push_back(texture);
  }
  search.reset();
  node->unrefNoDelete();
}

int YqlTextureEditor::countTextures(SoNode* node) {
  std::vector<SoTexture2*> found;
  findTextures(node, found);
  int count = 0;
  for (SoTexture2* t : found)
    if (hasName(t) || holdsImage(t)) count++;
  return count;
}

void YqlTextureEditor::setFilename(SoTexture2* texture, const char* name, const char* format,
                                   YqnRenderKit* render) {
  if (!texture) return;
  if (!name || !*name) {
    if (texture->model.getValue() == SoTexture2::DECAL) texture->model = SoTexture2::MODULATE;
    nameTexture(texture, "");
    return;
  }
  if (YqnVRMLUtil::isRemoteURL(name)) {
    std::string message;
    if (fetchImage(texture, name, format, render, message) || !fetchQuestionPending) return;
    fetchQuestionPending = false;
    const char* labels[] = {"Yes", "No"};
    if (YqmError::userConfirm(2, labels, "Could not fetch remote URL. Still create a texture map?\n\n",
                              message.c_str()) == 0)
      YqmError::userInfo(
          "Alright, you'll not be able to see the texture image on the object. But you can set attributes "
          "like translate, rotate, scale, model type, etc.");
    return;
  }
  if (strlen(name) >= 4096) {
    YqmError::userError("Sorry, this path is too long: ", std::string(name, 60).c_str(), "...");
    return;
  }
  if (!YquSystem::fileIsReadable(name)) {
    YqmError::userError("Could not open file: ", name, ". Please check for permissions in your project folder.");
    return;
  }
  int width = 0, height = 0, channels = 0;
  if (YquImageUtil::isInDefaultFormat(name) && YquImageUtil::getImageSize(name, width, height, channels) &&
      (width > YquImageUtil::kLongestSide || height > YquImageUtil::kLongestSide)) {
    YqmError::userError("The image ", name, " is ", kTooLarge);
    return;
  }
  if (currentStorageType() == ENCODE || !YquImageUtil::isInDefaultFormat(name)) {
    YquImageRec* image = YquImageUtil::readImage(name, 0, format);
    if (!image || tooLarge(image)) {
      if (image || YquImageUtil::_errorType == 6) YqmError::userError("The image ", name, " is ", kTooLarge);
      if (image) freeImage(image);
      return;
    }
    // The node holds the pixels: a file name would take their place.
    if (hasName(texture)) nameTexture(texture, "");
    setImage(texture, image);
    if (render) {
      render->originalTexturePath = name;
      render->originalFormat = image->format;
    }
    freeImage(image);
    return;
  }
  if (render && strcmp(texture->filename.getValue().getString(), name) != 0) {
    render->originalFormat = "sgi";
    render->originalTexturePath = name;
  }
  nameTexture(texture, name);
}

void YqlTextureEditor::copyTexture(SoTexture2* to, SoTexture2* from, const char* name, int withWrapping) {
  if (!to || !from || to == from) return;
  to->model = from->model.getValue();
  to->blendColor = from->blendColor.getValue();
  if (withWrapping) {
    to->wrapS = from->wrapS.getValue();
    to->wrapT = from->wrapT.getValue();
  }
  std::string given = name ? name : from->filename.getValue().getString();
  if (given.empty()) {
    if (hasName(to)) nameTexture(to, "");
    SbVec2s size;
    int components = 0;
    const unsigned char* pixels = from->image.getValue(size, components);
    if (holdsImage(from))
      to->image.setValue(size, components, pixels);
    else
      clearImage(to);
    return;
  }
  // The same file shown already: its pixels are not read again.
  if (given == to->filename.getValue().getString() && (holdsImage(to) || !holdsImage(from))) return;
  if (given == from->filename.getValue().getString()) {
    YqnTexture::copyTexture(to, from);
    return;
  }
  setFilename(to, given.c_str(), nullptr, nullptr);
}

void YqlTextureEditor::removeTexture(SoTexture2* texture) {
  if (!texture) return;
  if (!hasName(texture))
    clearImage(texture);
  else
    nameTexture(texture, "");
}

void YqlTextureEditor::removeAll(SoNode* node, int keepFileNames) {
  std::vector<SoTexture2*> found;
  findTextures(node, found);
  for (SoTexture2* texture : found) {
    if (!hasName(texture))
      clearImage(texture);
    else if (!keepFileNames)
      nameTexture(texture, "");
  }
}

void YqlTextureEditor::read(SoNode* kit, const char* loadFolder, const char* destinationFolder) {
  if (!kit) return;
  int type = currentStorageType();
  kit->ref();
  std::vector<SoTexture2*> found;
  findTextures(kit, found);
  Problems problems;
  std::vector<SoTexture2*> remote;
  for (SoTexture2* texture : found) {
    std::string name = texture->filename.getValue().getString();
    if (name.empty()) continue;
    if (YqnVRMLUtil::isRemoteURL(name.c_str())) {
      remote.push_back(texture);
      continue;
    }
    if (!loadFolder && name[0] != '/') continue;  // a remote scene's relative names have no folder here
    char resolved[4096] = "";
    YquSystem::getAbsolutePath(name.c_str(), resolved, name[0] == '/' ? nullptr : loadFolder);
    std::string absolute = *resolved ? resolved : name;
    if (!isImage(absolute)) {
      problems.add(name, YquSystem::fileIsReadable(absolute.c_str()) ? "not an image" : "not found");
      continue;
    }
    // The object's layer 0 records where its image came from.
    YqnRenderKit* render = renderOf(kit);
    if (render && render->getNumTextures() > 0 && render->getTexture(0) == texture)
      render->originalTexturePath = absolute.c_str();
    if (type == ENCODE) {
      if (!encode(texture, absolute.c_str(), nullptr, nullptr)) problems.add(name, readFailure());
      continue;
    }
    if (destinationFolder && *destinationFolder) {
      if (name[0] != '/' && !staysInside(name)) {
        problems.add(name, "names a place outside the scene folder");
        continue;
      }
      // An absolute name comes in under its last component.
      std::string place = std::string(destinationFolder) + "/" + (name[0] == '/' ? lastComponent(name) : name);
      if (!entryExists(place) && !bringIn(absolute, place, type == COPY))
        problems.add(name, type == COPY ? "could not be copied" : "could not be linked");
    }
    if (name != absolute) nameTexture(texture, absolute.c_str());
  }
  problems.report("Some texture images of the loaded scene were not brought into the scene folder:");
  if (!remote.empty()) {
    const char* labels[] = {"Yes", "No"};
    std::string count = std::to_string(remote.size());
    if (YqmError::userAsk(2, labels, "The loaded scene names ", count.c_str(),
                          " remote texture image(s). Fetch them now?") == 0) {
      Problems failed;
      for (SoTexture2* texture : remote) {
        std::string url = texture->filename.getValue().getString();
        std::string message;
        if (!fetchImage(texture, url.c_str(), nullptr, nullptr, message)) failed.add(url, message.c_str());
      }
      failed.report("Some remote texture images could not be fetched:");
    }
  }
  kit->unrefNoDelete();
}

void YqlTextureEditor::write(SoNode* node, const char* fromFolder, const char* toFolder) {
  if (!node) return;
  int type = currentStorageType();
  if (type == RELATIVE) return;
  if (fromFolder && toFolder && strcmp(fromFolder, toFolder) == 0) return;
  if (type != ENCODE) {
    // The same folder under two names is the same folder.
    char a[4096] = "", b[4096] = "";
    if (fromFolder && toFolder && YquSystem::getAbsolutePath(fromFolder, a, nullptr) &&
        YquSystem::getAbsolutePath(toFolder, b, nullptr) && strcmp(a, b) == 0)
      return;
  }
  node->ref();
  std::vector<SoTexture2*> found;
  findTextures(node, found);
  Problems problems;
  for (SoTexture2* texture : found) {
    std::string name = texture->filename.getValue().getString();
    if (name.empty()) continue;
    if (type == ENCODE) {
      std::string file = name[0] == '/' || !fromFolder ? name : std::string(fromFolder) + "/" + name;
      YquImageRec* image = YquImageUtil::readImage(file.c_str(), 0, nullptr);
      if (!image || tooLarge(image)) {
        problems.add(name, image ? kTooLarge : readFailure());
        if (image) freeImage(image);
        continue;
      }
      nameTexture(texture, "");
      fputs("Setting image fieldd...\n", stderr);
      setImage(texture, image);
      freeImage(image);
      continue;
    }
    if (!toFolder || YqnVRMLUtil::isRemoteURL(name.c_str())) continue;
    if (name[0] != '/' && !staysInside(name)) {
      problems.add(name, "names a place outside the folder of the saved file");
      continue;
    }
    // An absolute name is placed beside the file under its last component.
    bool absolute = name[0] == '/';
    std::string place = std::string(toFolder) + "/" + (absolute ? lastComponent(name) : name);
    if (entryExists(place)) continue;
    std::string source = absolute ? name : "";
    if ((!absolute && !getOriginalPath(fromFolder, name.c_str(), nullptr, source)) || !isImage(source)) {
      problems.add(name, "not found as an image");
      continue;
    }
    if (!bringIn(source, place, type == COPY)) problems.add(name, type == COPY ? "could not be copied" : "could not be linked");
  }
  problems.report("Some texture images were not placed beside the saved file:");
  node->unrefNoDelete();
}

int YqlTextureEditor::getOriginalPath(const char* fromFolder, const char* name, YqnRenderKit* render,
                                      std::string& result) {
  if (render) {
    result = render->originalTexturePath.getValue().getString();
    return 1;
  }
  std::string joined = std::string(fromFolder ? fromFolder : ".") + "/" + (name ? name : "");
  char resolved[4096] = "";
  int ok = YquSystem::getAbsolutePath(joined.c_str(), resolved, nullptr);
  result = resolved;
  return ok;
}
