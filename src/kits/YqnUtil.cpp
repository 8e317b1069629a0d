/*
 * Reads, writes, names, copies, searches, measures and picks Inventor scenes. Reading goes from a
 * file, stream or memory block through YqnSceneGuard into an SoInput, and from there to a list of
 * top-level nodes or to one node that holds them. Many of the helpers share one action of each
 * kind, made on demand by getAction, so a result has to be taken out before another helper uses
 * the same kind. The title, triangle switch, projector, copy buffer and information text are also
 * state of the whole file, kept without a lock. Nodes made or read here come back without a
 * reference, for the caller to take one.
 */
#include "YqnUtil.h"

#include <Inventor/fields/SoFieldData.h>
#include "YqnVRMLUtil.h"
#include "YqnWriteAll.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoLists.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/details/SoFaceDetail.h>
#include <Inventor/details/SoLineDetail.h>
#include <Inventor/details/SoPointDetail.h>
#include <Inventor/events/SoEvent.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFShort.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/manips/SoDirectionalLightManip.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/manips/SoSpotLightManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoSeparatorKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoVertexShape.h>
#include <Inventor/projectors/SbPlaneProjector.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "YqnFullPath.h"
#include "YqnKitClasses.h"
#include "YqnNameTable.h"
#include "YqnTarvoKit.h"
#include "YqnSceneGuard.h"
#include "YquString.h"
#include "YquSystem.h"

namespace {

// Names that another tool wrote carry this prefix; nobody sees it.
const char* const kForeignPrefix = "Dezu1_0_";
// Names written by the product's earlier version carry this one.
const char* const kOldPrefix = "Zpht1_0_";

SbViewportRegion* viewport = nullptr;
// The slots hold the search, bounding box, matrix, ray pick and write action in this order;
// getAction fills a slot at its first use and the action then stays for the life of the program.
SoAction* actions[5] = {};
// An empty title makes writeFile add no title node. Titles are cut to 1023 characters.
char writeTitle[1024] = "";
// Made at the first titled write and held by a reference of its own, so later writes only change
// its string.
SoInfo* titleNode = nullptr;
SbPlaneProjector* projector = nullptr;
int countTriangles = 1;
// The block copyNodeWrite writes into. It is kept outside that method because Inventor's
// reallocation callback gets no user data, and growBuffer has to record where the block moved.
char* copyBuffer = nullptr;
size_t copyBufferSize = 0;
// Backs the pointer that getSceneInfo returns, which therefore holds only until the next call.
std::string sceneInfo;

// The point under `position` on the plane through the origin that faces the
// eye of this view. The projector turns its plane to the eye only when the
// plane is set, not when the view changes: it is set on every call.
SbVec3f projectOnEyePlane(const SbVec2f& position, const SbViewVolume& volume) {
  if (!projector) projector = new SbPlaneProjector(TRUE);
  projector->setPlane(SbPlane(SbVec3f(0, 0, 1), 0));
  projector->setViewVolume(volume);
  return projector->project(position);
}

// Called by Inventor when the copy outgrows its block. When realloc fails the old block is still
// valid and copyBuffer still points to it, so copyNodeWrite can free it in either case.
void* growBuffer(void* buffer, size_t size) {
  void* grown = realloc(buffer, size);
  if (grown) {
    copyBuffer = (char*)grown;
    copyBufferSize = size;
  }
  return grown;
}

// Runs before each transform and light node that getNumTriangles meets. CONTINUE lets the
// traversal go on through the node; the triangles it gives meanwhile reach countTriangle and are
// passed over.
SoCallbackAction::Response countOff(void*, SoCallbackAction*, const SoNode*) {
  countTriangles = 0;
  return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response countOn(void*, SoCallbackAction*, const SoNode*) {
  countTriangles = 1;
  return SoCallbackAction::CONTINUE;
}

void countTriangle(void* data, SoCallbackAction*, const SoPrimitiveVertex*,
                   const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
  if (countTriangles) (*(int*)data)++;
}

// All nodes of a type (and derived) under a root, every child searched.
SoPathList& searchAll(SoSearchAction& search, SoNode* root, SoType type, SbBool everyChild) {
  search.setType(type, TRUE);
  search.setInterest(SoSearchAction::ALL);
  // With everyChild the search also enters children that a switch does not show; without it only
  // those a normal traversal reaches are found.
  search.setSearchingAll(everyChild);
  search.apply(root);
  // The list belongs to the action: it is gone once the action is reset, applied again or
  // destroyed, so callers take what they need first.
  return search.getPaths();
}

// Sorts in place, directly in the array a field hands out for editing: 3, 1, 2 becomes 3, 2, 1
// when descending is nonzero and 1, 2, 3 otherwise.
template <class T>
void sortValues(T* values, int count, int descending) {
  if (descending)
    std::sort(values, values + count, [](const T& a, const T& b) { return a > b; });
  else
    std::sort(values, values + count);
}

}  // namespace

void YqnUtil::init() {
  YqnNameTable::widen();
  // Searches stop at node kits by default. The searches below look for cameras, lights and shape
  // kits that may be parts inside other kits, and would miss them without this.
  SoBaseKit::setSearchingChildren(TRUE);
  YqnKitClasses::initClasses();
  YqnVRMLUtil::init();
  // A title set before this call is lost, so setWriteFileTitle belongs after it.
  writeTitle[0] = '\0';
}

// ---- scene files --------------------------------------------------------

namespace {

// Reads every top-level node from the input into the list; false on a read
// error, with the list emptied.
bool readAllNodes(SoInput* input, SoNodeList& nodes) {
  SoNode* node = nullptr;
  bool ok = true;
  for (;;) {
    if (!SoDB::read(input, node)) {
      ok = false;
      break;
    }
    // At the end of the input the read succeeds and gives a null node, which is what tells the end
    // from an error.
    if (!node) break;
    nodes.append(node);
  }
  input->closeFile();
  // Nodes read before the error are let go with the list's references, so a caller never sees half
  // a scene.
  if (!ok) nodes.truncate(0);
  return ok;
}

// Reads every top-level node from the input; Info nodes are dropped and
// several nodes are gathered into one separator.
SoNode* readNodes(SoInput* input) {
  SoNodeList nodes;
  if (!readAllNodes(input, nodes)) return nullptr;
  SoSeparator* group = new SoSeparator;
  group->ref();
  for (int i = 0; i < nodes.getLength(); i++)
    if (!nodes[i]->isOfType(SoInfo::getClassTypeId())) group->addChild(nodes[i]);
  // The group holds its own references by now, so its children outlive the list; the Info nodes
  // left out do not depend on it and go with the list.
  nodes.truncate(0);
  if (group->getNumChildren() == 1) {
    SoNode* only = group->getChild(0);
    // The node needs a reference of its own before the group goes, or it would be deleted with it.
    // unrefNoDelete then takes the count back without deleting, so the caller gets it like a newly
    // made node.
    only->ref();
    group->unref();
    only->unrefNoDelete();
    return only;
  }
  // Input that holds no node, or Info nodes alone, ends here as an empty separator, so null from
  // this function means a read error only.
  group->unrefNoDelete();
  return group;
}

// Reads the whole stream; false on a read error.
bool readAll(FILE* stream, std::string& text) {
  // A file's size spares the text its growing copies (a pipe has none).
  struct stat status;
  if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    text.reserve((size_t)status.st_size);
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
  // fread gives 0 at the end as well as on an error; only ferror tells them apart.
  return !ferror(stream);
}

}  // namespace

namespace {

// Reads the file through the guard with the reader given, files the scene
// names (textures) looked for beside it first; false when it can't be read.
template <typename Read>
bool readFileWith(const char* path, Read read) {
  FILE* stream = path ? fopen(path, "rb") : nullptr;
  if (!stream) return false;
  std::string text;
  bool ok = readAll(stream, text);
  fclose(stream);
  if (!ok) return false;
  std::string folder = YquSystem::dirname(path);
  // The folder is in the search list only while this file is read, and it is taken out again
  // whether or not the reading worked.
  SoInput::addDirectoryFirst(folder.c_str());
  SoInput input;
  // Declared outside the call so that text setInput may put there stays alive until the reader is
  // done. The reader runs only when setInput has accepted the text.
  std::string converted;
  ok = YqnSceneGuard::setInput(input, text.data(), text.size(), converted, path) && read(&input);
  SoInput::removeDirectory(folder.c_str());
  return ok;
}

}  // namespace

// Null when the file cannot be opened, is refused by the guard or has a read error. The lambda's
// result tells readFileWith about success, while the node itself comes out through the captured
// variable.
SoNode* YqnUtil::readFile(const char* path) {
  SoNode* scene = nullptr;
  readFileWith(path, [&scene](SoInput* input) { return (scene = readNodes(input)) != nullptr; });
  return scene;
}

// Gives the top-level nodes as they stand, Info nodes included, where readFile drops those and
// gathers the rest. A read error empties the list; a file that cannot be opened or is refused
// leaves it as it was.
bool YqnUtil::readFileNodes(const char* path, SoNodeList& nodes) {
  return readFileWith(path, [&nodes](SoInput* input) { return readAllNodes(input, nodes); });
}

// Works as readFileNodes for a scene in memory, but puts no folder in the search list, since there
// is no file to look beside.
bool YqnUtil::readBufferNodes(const void* data, size_t size, SoNodeList& nodes) {
  SoInput input;
  std::string converted;
  return YqnSceneGuard::setInput(input, data, size, converted) && readAllNodes(&input, nodes);
}

void YqnUtil::readFileAhead(const char* path) {
  FILE* stream = path ? fopen(path, "rb") : nullptr;
  if (!stream) return;
  std::string text;
  bool ok = readAll(stream, text);
  fclose(stream);
  size_t header = text.find('\n');
  // Only a complete text whose first line is a valid scene header is handed on. A file without a
  // newline, or with a first line longer than the guard's limit, is dropped silently; the length
  // is tested before the line is copied.
  if (!ok || header == std::string::npos || header > YqnSceneGuard::kLongestHeader ||
      !SoDB::isValidHeader(text.substr(0, header).c_str()))
    return;
  std::string folder = YquSystem::dirname(path);
  YqnSceneGuard::readAhead(text.data(), text.size(), folder.c_str());
}

// Reads from the stream's present position to its end and leaves the stream open; closing it is up
// to the caller.
SoNode* YqnUtil::readFile(FILE* stream) {
  if (!stream) return nullptr;
  std::string text;
  if (!readAll(stream, text)) return nullptr;
  return readBuffer(text.data(), text.size());
}

// Inventor reads from memory here, not from the file (see YqnSceneGuard.h).
SoNode* YqnUtil::readBuffer(const void* data, size_t size) {
  SoInput input;
  std::string converted;
  if (!YqnSceneGuard::setInput(input, data, size, converted)) return nullptr;
  return readNodes(&input);
}

SoNode* YqnUtil::readString(const char* text) {
  if (!text) return nullptr;
  SoInput input;
  // Goes through setOwnInput, where the other readers use setInput, and so needs no string for a
  // converted text. The text must end in a null, as its length is measured here.
  if (!YqnSceneGuard::setOwnInput(input, text, strlen(text))) return nullptr;
  return readNodes(&input);
}

SoNode* YqnUtil::readResourceFile(const char* name) {
  const char* root = getenv("VADADEVIZ");
  if (!name || !root) return nullptr;
  // With VADADEVIZ set to /opt/viz, the name "arrow.iv" gives /opt/viz/resources/arrow.iv. Without
  // the variable there is no place to look and the result is null.
  std::string path = std::string(root) + "/resources/" + name;
  return readFile(path.c_str());
}

// Judges the first line only, so 1 says that the header is valid, not that the rest can be read.
int YqnUtil::isValidIvFile(const char* path) {
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return 0;
  char line[100];
  int valid = 0;
  if (fgets(line, sizeof line, file)) {
    // strcspn gives the place of the newline or, when there is none, the length of the line, so
    // the cut is right in both cases. A line of more than 99 characters is judged by its first 99.
    line[strcspn(line, "\n")] = '\0';
    valid = SoDB::isValidHeader(line) ? 1 : 0;
  }
  fclose(file);
  return valid;
}

void YqnUtil::setWriteFileTitle(const char* title) {
  snprintf(writeTitle, sizeof writeTitle, "%s", title ? title : "");
}

namespace {

// Lets the write buffer of writeFile grow. It keeps no record of the new address, unlike
// growBuffer, because writeFile asks the output for the block afterwards.
void* reallocScene(void* buffer, size_t size) { return realloc(buffer, size); }

// Every node below a scene or a path's head (the head included), depth first.
void forEachNodeBelow(SoBase* root, const std::function<void(SoNode*)>& visit) {
  if (root && root->isOfType(SoPath::getClassTypeId())) root = ((SoPath*)root)->getHead();
  if (!root || !root->isOfType(SoNode::getClassTypeId())) return;
  // A list of pending nodes replaces recursion, so the depth of a scene does not use up the call
  // stack. A node used in several places is visited once for each of them, and children are taken
  // last first.
  std::vector<SoNode*> pending{(SoNode*)root};
  while (!pending.empty()) {
    SoNode* node = pending.back();
    pending.pop_back();
    visit(node);
    if (SoChildList* children = node->getChildren())
      for (int i = 0; i < children->getLength(); i++) pending.push_back((*children)[i]);
  }
}

// A separator kit passes its caching and culling fields on to its top
// separator through connections, which it makes as it is read or copied but
// not as it is made. The binary writer writes a connected field even at its
// default, so a kit read back would be written with fields the first file
// did not have: while the scene is written, such fields at their default
// are not connected.
class CachingLeftUnwritten {
 public:
  explicit CachingLeftUnwritten(SoBase* root) {
    forEachNodeBelow(root, [this](SoNode* node) {
      SoChildList* children = node->getChildren();
      // A separator kit's top separator is its first child; a kit that has none there has nothing
      // to disconnect.
      if (!node->isOfType(SoSeparatorKit::getClassTypeId()) || !children || children->getLength() == 0 ||
          !(*children)[0]->isOfType(SoSeparator::getClassTypeId()))
        return;
      SoSeparatorKit* kit = (SoSeparatorKit*)node;
      SoSeparator* top = (SoSeparator*)(*children)[0];
      leaveOut(kit->renderCaching, top->renderCaching);
      leaveOut(kit->boundingBoxCaching, top->boundingBoxCaching);
      leaveOut(kit->renderCulling, top->renderCulling);
      leaveOut(kit->pickCulling, top->pickCulling);
    });
  }
  // Connects the fields again with notification off, so that the scene does not announce a change.
  // It uses plain pointers into the nodes, so the scene must still be alive when this object goes.
  ~CachingLeftUnwritten() {
    for (auto& [from, to] : disconnected) {
      SbBool notifying = to->enableNotify(FALSE);
      to->connectFrom(from);
      to->enableNotify(notifying);
    }
  }
  // A copy would connect the same fields a second time.
  CachingLeftUnwritten(const CachingLeftUnwritten&) = delete;
  CachingLeftUnwritten& operator=(const CachingLeftUnwritten&) = delete;

 private:
  // Cuts the connection only if the kit's field is at its default and is the very field the
  // separator's one is connected to; a connection made to some other field stays. A kit met twice
  // is recorded once, since its fields are no longer connected the second time.
  void leaveOut(SoSFEnum& from, SoSFEnum& to) {
    SoField* master = nullptr;
    if (!from.isDefault() || !to.isConnected() || !to.getConnectedField(master) || master != &from) return;
    SbBool notifying = to.enableNotify(FALSE);
    to.disconnect();
    to.enableNotify(notifying);
    disconnected.push_back({&from, &to});
  }

  std::vector<std::pair<SoSFEnum*, SoSFEnum*>> disconnected;
};

}  // namespace

// Returns 1 once the finished file stands at the path, and 0 otherwise, with a file already there
// left as it was. The root may be a node or a path.
int YqnUtil::writeFile(const char* path, SoBase* root, int binary, int precision) {
  if (!path) return 0;
  if (!YquSystem::mkdir(YquSystem::dirname(path))) return 0;
  // The scene goes into a scratch file beside the target, renamed over it
  // once complete, so that a failed write never leaves a truncated scene.
  std::string temporary = std::string(path) + ".XXXXXX";
  // mkstemp replaces the Xs in the string itself, hence the writable pointer. A file in the same
  // folder is on the same file system, which rename needs to replace the target in one step.
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return 0;
  // The scene is written into memory first and goes to the file in one
  // write: to a file, Inventor's binary writer hands the system every
  // token on its own, a few bytes each.
  const size_t firstSize = 1 << 16;
  void* start = malloc(firstSize);
  if (!start) {
    close(fd);
    unlink(temporary.c_str());
    return 0;
  }
  SoWriteAction* writer = (SoWriteAction*)getAction(WRITE);
  SoOutput* output = writer->getOutput();
  // The output may move the block through reallocScene from here on, so start must not be used
  // again; getBuffer gives the address that counts.
  output->setBuffer(start, firstSize, reallocScene);
  output->setBinary(binary ? TRUE : FALSE);
  output->setFloatPrecision(precision);
  // Actions reference and release what they are applied to; without this reference a root that
  // nobody else holds would be deleted on the way.
  if (root) root->ref();
  CachingLeftUnwritten cachingLeftOut(root);
  if (root && root->isOfType(SoNode::getClassTypeId())) {
    SoSearchAction* search = (SoSearchAction*)getAction(SEARCH);
    // An Info node already named Title takes the current title, even an empty one. Only when no
    // node has that name and a title is set does an Info node of our own go in front.
    search->setName("Title");
    search->apply((SoNode*)root);
    SoPath* found = search->getPath();
    if (!found) {
      if (writeTitle[0]) {
        if (!titleNode) {
          titleNode = new SoInfo;
          titleNode->ref();
          titleNode->setName("Title");
        }
        titleNode->string.setValue(writeTitle);
        // Written by the same action into the same buffer, it becomes a top-level node ahead of
        // the scene, and readNodes drops it again on reading.
        writer->apply(titleNode);
      }
    } else if (found->getTail()->isOfType(SoInfo::getClassTypeId())) {
      ((SoInfo*)found->getTail())->string.setValue(writeTitle);
    }
    search->reset();
    writer->apply((SoNode*)root);
  } else if (root && root->isOfType(SoPath::getClassTypeId())) {
    writer->apply((SoPath*)root);
  }
  void* scene = nullptr;
  size_t size = 0;
  // Without the memory to grow, Inventor gives up its buffer.
  bool ok = output->getBuffer(scene, size) && scene;
  // The write action is shared and outlives this call, so its output lets go of the block and
  // points to stdout again before the block is freed below.
  output->resetBuffer();
  output->setBuffer(nullptr, 0, nullptr);
  output->setFilePointer(stdout);
  partsSetAgain(root);
  // unrefNoDelete keeps the root alive for the caller, and also for cachingLeftOut, whose
  // destructor still reaches into the scene when this function returns.
  if (root) root->unrefNoDelete();
  ok = ok && yqnWriteAll(fd, (const char*)scene, size);
  free(scene);
  struct stat old;
  // mkstemp makes files that only their owner can read. The new file takes the mode of the one it
  // replaces, so 0640 stays 0640, and 0644 when there was none.
  fchmod(fd, stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644);
  // close stands first so that it runs after a failed write too; some write errors are reported
  // only here.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temporary.c_str(), path) != 0) {
    unlink(temporary.c_str());
    return 0;
  }
  return 1;
}

// Marks each kit part field that holds a node as set. A field marked as default is left out when a
// scene is written, so a part left in that state would be missing from the next file.
void YqnUtil::partsSetAgain(SoBase* root) {
  forEachNodeBelow(root, [](SoNode* node) {
    if (!node->isOfType(SoBaseKit::getClassTypeId())) return;
    SoFieldList fields;
    for (int i = node->getFields(fields) - 1; i >= 0; i--)
      if (fields[i]->isOfType(SoSFNode::getClassTypeId()) && ((SoSFNode*)fields[i])->getValue())
        fields[i]->setDefault(FALSE);
  });
}

// ---- names --------------------------------------------------------------

void YqnUtil::setName(SoBase* node, const char* name) {
  if (!node) return;
  // A null name keeps the node's present name but drops a tool prefix, as getName does:
  // Dezu1_0_Wall becomes a name made from Wall.
  std::string text = name ? std::string(YquString::makeNiceName(name, nullptr)) : getName(node);
  node->setName(text.c_str());
}

// Finds the name a node would end up with by naming a hidden node and reading the name back, so
// every change on the way shows. Null is passed as empty, because setName takes null as a wish to
// keep the old name. The probe's name is cleared afterwards so that getByName does not find it.
std::string YqnUtil::storedName(const char* name) {
  static SoInfo* probe = nullptr;
  if (!probe) {
    probe = new SoInfo;
    probe->ref();
  }
  setName(probe, name ? name : "");
  std::string result = probe->getName().getString();
  probe->setName("");
  return result;
}

const char* YqnUtil::getName(SoBase* node) {
  if (!node) return "";
  const char* name = node->getName().getString();
  if (!name) return "";
  // Both prefixes are 8 characters long. The result points into Inventor's own name storage, so
  // the caller must not free it.
  if (strncmp(name, kForeignPrefix, 8) == 0 || strncmp(name, kOldPrefix, 8) == 0) return name + 8;
  return name;
}

void YqnUtil::getByName(const char* name, SoNodeList& out) {
  out.truncate(0);
  if (!name || !*name) return;
  // The counterpart of getName: nodes are filed under their full names, so Wall is looked up as
  // Wall, Dezu1_0_Wall and Zpht1_0_Wall, the plain name's nodes coming first.
  for (const char* prefix : {"", kForeignPrefix, kOldPrefix}) {
    SoNodeList named;
    SoNode::getByName(SbName((std::string(prefix) + name).c_str()), named);
    for (int i = 0; i < named.getLength(); i++) out.append(named[i]);
  }
}

int YqnUtil::hasValidName(SoBase* node) {
  return node && node->getName().getLength() > 0 ? 1 : 0;
}

int YqnUtil::getChildByName(SoGroup* group, const char* prefix) {
  if (!group || !prefix) return -1;
  size_t length = strlen(prefix);
  // Compares only the start of the stored name, with no tool prefix taken off: Arm also finds
  // Arm_2. The first match wins, and -1 means none.
  for (int i = 0; i < group->getNumChildren(); i++)
    if (strncmp(group->getChild(i)->getName().getString(), prefix, length) == 0) return i;
  return -1;
}

// ---- copies -------------------------------------------------------------

SoNode* YqnUtil::copyNode(SoNode* node) {
  if (!node) return nullptr;
  // FALSE leaves connections to fields outside the copied nodes behind.
  SoNode* copy = node->copy(FALSE);
  YqnKitClasses::relinkCopy(copy);
  return copy;
}

// The value, and whether it is the default: a field never set stays
// unwritten. An equal value is left alone, waking nothing.
static void copyValue(SoField& to, const SoField& from) {
  if (!to.isSame(from)) to.copyFrom(from);
  if (from.isDefault()) to.setDefault(TRUE);
}

void YqnUtil::copyFields(SoNode* target, SoNode* source) {
  if (!target || !source) return;
  // A transform's center is not copied here; replaceManip, which needs it, copies it itself. This
  // case also covers a manipulator and a plain transform, whose types differ.
  if (target->isOfType(SoTransform::getClassTypeId()) &&
      source->isOfType(SoTransform::getClassTypeId())) {
    SoTransform* t = (SoTransform*)target;
    SoTransform* s = (SoTransform*)source;
    copyValue(t->translation, s->translation);
    copyValue(t->rotation, s->rotation);
    copyValue(t->scaleFactor, s->scaleFactor);
    copyValue(t->scaleOrientation, s->scaleOrientation);
  } else if (target->isOfType(source->getTypeId())) {
    // Goes through the source's fields by name, so a target of a derived type is filled as well.
    // Targets of unrelated types are left alone.
    const SoFieldData* fields = source->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); i++) {
      SoField* to = target->getField(fields->getFieldName(i));
      if (to) copyValue(*to, *fields->getField(source, i));
    }
  }
}

// Copies by writing the node in binary to memory and reading it back. Null means that memory ran
// out or the reading failed.
SoNode* YqnUtil::copyNodeWrite(SoNode* node) {
  if (!node) return nullptr;
  if (node->isOfType(SoTransform::getClassTypeId())) {
    SoTransform* copy = new SoTransform;
    copyFields(copy, node);
    return copy;
  }
  size_t estimate = 0;
  if (node->isOfType(SoGroup::getClassTypeId())) {
    SoSearchAction search;
    SoPathList& paths = searchAll(search, node, SoShapeKit::getClassTypeId(), TRUE);
    for (int i = 0; i < paths.getLength(); i++) {
      SoShapeKit* kit = (SoShapeKit*)paths[i]->getTail();
      // The estimate only saves regrowing, since growBuffer makes up for a low one. A quad mesh of
      // 1000 points with 1000 texture coordinates counts 12 * 3 * 1000 + 5000 + 8000 = 49000
      // bytes, doubled to 98000; totals under 80000 are raised to that.
      size_t own = 5000;
      SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", FALSE);
      if (coords) {
        double factor = kit->getPart("shape", FALSE) &&
                                kit->getPart("shape", FALSE)->isOfType(SoQuadMesh::getClassTypeId())
                            ? 3.0
                            : 2.0;
        own = (size_t)(12 * factor * coords->point.getNum() + 5000);
      }
      SoTextureCoordinate2* tex = (SoTextureCoordinate2*)kit->getPart("textureCoordinate2", FALSE);
      if (tex) own += 8 * tex->point.getNum();
      estimate += 2 * own;
    }
  }
  estimate = std::max<size_t>(estimate, 80000);
  free(copyBuffer);
  copyBuffer = (char*)malloc(estimate);
  copyBufferSize = copyBuffer ? estimate : 0;
  if (!copyBuffer) return nullptr;
  SoWriteAction* writer = (SoWriteAction*)getAction(WRITE);
  SoOutput* output = writer->getOutput();
  output->setBuffer(copyBuffer, copyBufferSize, growBuffer);
  output->setBinary(TRUE);
  // Notification in the groups stays off until partsSetAgain is done too, so that the writing and
  // the marks it sets do not pass for changes to the scene.
  setNotification(node, 0);
  writer->apply(node);
  partsSetAgain(node);
  setNotification(node, 1);
  // The block may have moved while it grew, so the address and the size written are asked for
  // anew.
  void* written = nullptr;
  size_t size = 0;
  output->getBuffer(written, size);
  SoInput input;
  input.setBuffer(written, size);
  SoNode* copy = nullptr;
  // The input reads straight from the block, which may therefore be freed only after this.
  if (!SoDB::read(&input, copy)) copy = nullptr;
  output->resetBuffer();
  output->setBuffer(nullptr, 0, nullptr);
  free(copyBuffer);
  copyBuffer = nullptr;
  copyBufferSize = 0;
  if (copy) {
    copy->ref();
    copy->unrefNoDelete();
  }
  return copy;
}

// ---- children and searches ----------------------------------------------

SoNode* YqnUtil::getChildByType(SoGroup* group, SoType type, int n) {
  if (!group) return nullptr;
  // Only children of the type count n down, from 0: with a light, a cube and a light, n = 1 gives
  // the third child.
  for (int i = 0; i < group->getNumChildren(); i++)
    if (group->getChild(i)->isOfType(type) && n-- == 0) return group->getChild(i);
  return nullptr;
}

void YqnUtil::removeChildren(SoGroup* group) {
  if (!group) return;
  // Holds the group in case something reacting to a removal lets go of the last reference to it.
  group->ref();
  for (int i = group->getNumChildren() - 1; i >= 0; i--) group->removeChild(i);
  group->unrefNoDelete();
}

// Both groups share the same child nodes afterwards; nothing is copied.
void YqnUtil::setChildren(SoGroup* target, SoGroup* source) {
  if (!target || !source) return;
  removeChildren(target);
  for (int i = 0; i < source->getNumChildren(); i++) target->addChild(source->getChild(i));
}

void YqnUtil::removeNodes(SoNode* root, SoType type) {
  if (!root) return;
  root->ref();
  std::vector<std::pair<SoGroup*, SoNode*>> found;
  {
    // The nodes are gathered, each with its parent and both referenced, before anything is
    // removed: removing children alters the paths found. The block ends the search, and with it
    // those paths, before the removal starts.
    SoSearchAction search;
    SoPathList& paths = searchAll(search, root, type, TRUE);
    for (int i = 0; i < paths.getLength(); i++) {
      SoPath* path = paths[i];
      if (path->getLength() < 2) continue;  // the root itself stays
      SoGroup* parent = (SoGroup*)path->getNodeFromTail(1);
      SoNode* node = path->getTail();
      parent->ref();
      node->ref();
      found.push_back({parent, node});
    }
  }
  for (auto& entry : found) {
    SoGroup* parent = entry.first;
    if (parent->isOfType(SoSwitch::getClassTypeId())) {
      SoSwitch* sw = (SoSwitch*)parent;
      // A switch about to lose its only child is set to show none, so that whichChild does not
      // point past the end. Its negative special values stay as they are.
      if (sw->whichChild.getValue() >= 0 && sw->getNumChildren() == 1) sw->whichChild = -1;
    }
    // A parent used in several places is found once for each path, so the child may already be
    // gone, and findChild then gives -1.
    int index = parent->findChild(entry.second);
    if (index >= 0) parent->removeChild(index);
    entry.second->unref();
    parent->unref();
  }
  root->unrefNoDelete();
}

int YqnUtil::getNumNodesOfType(SoNode* root, SoType type) {
  if (!root) return 0;
  SoSearchAction* search = (SoSearchAction*)getAction(SEARCH);
  // Children that a switch hides are not counted here, unlike in removeNodes, and a shared node
  // counts once for each path to it.
  int n = searchAll(*search, root, type, FALSE).getLength();
  search->reset();
  return n;
}

SoCamera* YqnUtil::findCamera(SoPath* path) {
  if (!path) return nullptr;
  // The caller's path may have no reference, and applying an action would then delete it; the
  // search runs on a copy held here.
  SoPath* copy = path->copy();
  copy->ref();
  SoSearchAction* search = (SoSearchAction*)getAction(SEARCH);
  search->setType(SoCamera::getClassTypeId(), TRUE);
  search->apply(copy);
  // The camera is taken out before the reset, which frees the path found but not the node, as the
  // scene holds that.
  SoCamera* camera = search->getPath() ? (SoCamera*)search->getPath()->getTail() : nullptr;
  search->reset();
  copy->unref();
  return camera;
}

// Gives the first path found, also through children a switch hides. It is a copy, because the
// found one goes with the action, and it has no reference yet: the caller takes one and releases
// it, as getAccumMatrix does.
SoPath* YqnUtil::getPathFromRoot(SoGroup* root, SoNode* node) {
  if (!root || !node) return nullptr;
  SoSearchAction search;
  search.setNode(node);
  search.setSearchingAll(TRUE);
  search.apply(root);
  return search.getPath() ? search.getPath()->copy() : nullptr;
}

// ---- matrices and transforms --------------------------------------------

void YqnUtil::getAccumMatrix(SoGroup* root, SoNode* node, SbMatrix& result) {
  // When the node is not under the root the result stays the identity.
  result.makeIdentity();
  SoPath* path = getPathFromRoot(root, node);
  if (!path) return;
  path->ref();
  SoGetMatrixAction* matrix = (SoGetMatrixAction*)getAction(MATRIX);
  matrix->apply(path);
  result = matrix->getMatrix();
  path->unref();
}

void YqnUtil::getUpDownMatrix(SoGroup* root, SoNode* from, SoNode* to, SbMatrix& result) {
  SbMatrix down, up;
  getAccumMatrix(root, from, down);
  getAccumMatrix(root, to, up);
  // Inventor multiplies row vectors from the left, so a point goes from the first node's space up
  // to the root and then down into the second's. If the first is moved by 5 along x and the second
  // by 2, the result moves by 3.
  result = down * up.inverse();
}

// The new transform acts as first followed by second; if either is null it is the identity. A
// matrix has no centre to keep, so the effect of both centres ends up in the other fields.
SoTransform* YqnUtil::concatXform(SoTransform* first, SoTransform* second) {
  SoTransform* result = new SoTransform;
  if (!first || !second) return result;
  SbMatrix a, b, dummy;
  first->getTranslationSpaceMatrix(a, dummy);
  second->getTranslationSpaceMatrix(b, dummy);
  result->setMatrix(a * b);
  return result;
}

// On a separator kit the transform is combined with the kit's own, which acts first, and xform
// itself stays unused. On a plain group xform itself becomes the first child, not a copy. Other
// nodes are left alone.
void YqnUtil::applyXform(SoNode* node, SoTransform* xform) {
  if (!node || !xform) return;
  if (node->isOfType(SoSeparatorKit::getClassTypeId())) {
    SoSeparatorKit* kit = (SoSeparatorKit*)node;
    SoTransform* current = (SoTransform*)kit->getPart("transform", TRUE);
    kit->setPart("transform", concatXform(current, xform));
  } else if (node->isOfType(SoGroup::getClassTypeId())) {
    ((SoGroup*)node)->insertChild(xform, 0);
  }
}

void YqnUtil::centerXform(SoPath* path) {
  if (!path || !path->getTail()->isOfType(SoTransform::getClassTypeId())) return;
  SoTransform* xform = (SoTransform*)path->getTail();
  SoPath* cut = path->copy();
  cut->ref();
  // A transform acts on what follows it up to the end of its separator, so the path is cut at the
  // nearest one above. For root, separator, transform, i starts at 1, finds the separator and
  // keeps two nodes. With no separator the whole path stays.
  for (int i = cut->getLength() - 2; i >= 0; i--)
    if (cut->getNode(i)->isOfType(SoSeparator::getClassTypeId())) {
      cut->truncate(i + 1);
      break;
    }
  SoGetBoundingBoxAction* box = (SoGetBoundingBoxAction*)getAction(BBOX);
  // The box starts afresh when the traversal comes to the transform, so shapes ahead of it do not
  // shift the centre.
  box->setResetPath(path, TRUE, SoGetBoundingBoxAction::ALL);
  box->apply(cut);
  SbVec3f centre = box->getBoundingBox().getCenter();
  // The shared action would otherwise keep this reset path for the next caller, such as
  // computeBBox.
  box->setResetPath(nullptr);
  cut->unref();
  SoGetMatrixAction* matrix = (SoGetMatrixAction*)getAction(MATRIX);
  matrix->apply(path);
  SbVec3f local;
  matrix->getInverse().multVecMatrix(centre, local);
  for (int i = 0; i < 3; i++)
    if (std::fabs(local[i]) < 1e-6) local[i] = 0;
  // recenter sets the centre and adjusts the other fields so that the whole transform stays the
  // same and nothing moves.
  xform->recenter(local);
}

void YqnUtil::replaceManip(SoShapeKit* kit) {
  if (!kit) return;
  SoNode* part = kit->getPart("transform", FALSE);
  if (!part || !part->isOfType(SoTransformManip::getClassTypeId())) return;
  SoTransform* plain = new SoTransform;
  copyFields(plain, part);
  // copyFields leaves the centre out for transforms; without it rotation and scale would turn
  // about another point and the object would jump.
  plain->center = ((SoTransform*)part)->center;
  kit->setPart("transform", plain);
}

// Returns the light the kit holds afterwards: a plain one in place of a manipulator, otherwise the
// part already there, or null if there is none.
SoNode* YqnUtil::replaceLightManip(SoLightKit* kit) {
  if (!kit) return nullptr;
  SoNode* part = kit->getPart("light", FALSE);
  if (!part) return nullptr;
  SoLight* plain = nullptr;
  if (part->isOfType(SoDirectionalLightManip::getClassTypeId()))
    plain = new SoDirectionalLight;
  else if (part->isOfType(SoSpotLightManip::getClassTypeId()))
    plain = new SoSpotLight;
  else if (part->isOfType(SoPointLightManip::getClassTypeId()))
    plain = new SoPointLight;
  if (!plain) return part;
  plain->copyFieldValues(part, FALSE);
  // The name is taken first, since setPart may release the last reference to the manipulator.
  SbName name = part->getName();
  kit->setPart("light", plain);
  setName(plain, name.getString());
  return plain;
}

// Unpickable wins over an explicit style. With neither, the part is removed, so the kit takes the
// pick style set above it in the scene.
void YqnUtil::setPickStyle(SoSeparatorKit* kit, int pickable, int explicitStyle) {
  if (!kit) return;
  if (!pickable) {
    ((SoPickStyle*)kit->getPart("pickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
  } else if (explicitStyle) {
    ((SoPickStyle*)kit->getPart("pickStyle", TRUE))->style = SoPickStyle::SHAPE;
  } else {
    kit->setPart("pickStyle", nullptr);
  }
}

// Goes down through groups only. Leaf nodes keep their setting, and so do node kits with their
// parts, as a kit is not a group.
void YqnUtil::setNotification(SoNode* node, int on) {
  if (!node || !node->isOfType(SoGroup::getClassTypeId())) return;
  SoGroup* group = (SoGroup*)node;
  group->enableNotify(on ? TRUE : FALSE);
  for (int i = 0; i < group->getNumChildren(); i++) setNotification(group->getChild(i), on);
}

// ---- shared actions -----------------------------------------------------

SoAction* YqnUtil::getAction(ActionType kind) {
  if (!viewport) viewport = new SbViewportRegion;
  switch (kind) {
    case SEARCH:
      // The search is reset at each request, so no name, type or node is left from the last user.
      // The box, matrix and write actions keep their settings, which is why centerXform and
      // writeFile undo what they set.
      if (!actions[0]) actions[0] = new SoSearchAction;
      ((SoSearchAction*)actions[0])->reset();
      return actions[0];
    case BBOX:
      if (!actions[1]) actions[1] = new SoGetBoundingBoxAction(*viewport);
      return actions[1];
    case MATRIX:
      if (!actions[2]) actions[2] = new SoGetMatrixAction(*viewport);
      return actions[2];
    case RAYPICK:
      // Picking all is turned on again at each request, so a caller who turns it off does so only
      // until the next one.
      if (!actions[3]) actions[3] = new SoRayPickAction(*viewport);
      ((SoRayPickAction*)actions[3])->setPickAll(TRUE);
      return actions[3];
    case WRITE:
      if (!actions[4]) actions[4] = new SoWriteAction;
      return actions[4];
  }
  return nullptr;
}

// ---- screen projection --------------------------------------------------

void YqnUtil::projectMouse(SoHandleEventAction* action, SbVec3f& result) {
  // Without an event the result is left as it was. The position is normalized by the viewport,
  // running from 0 to 1 across it.
  if (!action || !action->getEvent()) return;
  projectMouse(action, action->getEvent()->getNormalizedPosition(action->getViewportRegion()),
               result);
}

void YqnUtil::projectMouse(SoHandleEventAction* action, const SbVec2f& position,
                           SbVec3f& result) {
  if (!action) return;
  // The view volume comes from the traversal state, so this works only while the action is being
  // applied.
  result = projectOnEyePlane(position, SoViewVolumeElement::get(action->getState()));
}

void YqnUtil::projectMouse(const SbVec2f& position, SoCamera* camera, SbVec3f& result) {
  if (!camera) return;
  // An aspect ratio of 0 makes the camera use its own.
  result = projectOnEyePlane(position, camera->getViewVolume(0.0f));
}

void YqnUtil::projectMouse(const SbVec2f& position, const SbViewVolume& volume,
                           SbVec3f& result) {
  result = projectOnEyePlane(position, volume);
}

// Gives the length in the scene of a share of the view's width, measured on the plane through the
// origin that faces the eye. In an orthographic view 4 units wide, a size of 0.1 gives 0.4.
float YqnUtil::scaleFromScreen(const SbViewVolume& volume, float size) {
  SbVec3f a, b;
  projectMouse(SbVec2f(0, 0), volume, a);
  projectMouse(SbVec2f(size, 0), volume, b);
  return (b - a).length();
}

float YqnUtil::scaleFromScreen(SoCamera* camera, float size) {
  if (!camera) return 0;
  return scaleFromScreen(camera->getViewVolume(0.0f), size);
}

int YqnUtil::getSelectedPart(SoHandleEventAction* action, SoVertexShape* points,
                             SoVertexShape* lines, SoVertexShape* faces, int& index) {
  // Stays -1 whenever NOTHING is returned. A null shape leaves its kind out of the test.
  index = -1;
  const SoPickedPoint* picked = action ? action->getPickedPoint() : nullptr;
  if (!picked) return NOTHING;
  const SoDetail* detail = picked->getDetail();
  SoPath* path = picked->getPath();
  if (!detail || !path) return NOTHING;
  if (points && path->containsNode(points) && detail->isOfType(SoPointDetail::getClassTypeId())) {
    index = ((const SoPointDetail*)detail)->getCoordinateIndex();
    return POINT;
  }
  if (lines && path->containsNode(lines) && detail->isOfType(SoLineDetail::getClassTypeId())) {
    const SoLineDetail* line = (const SoLineDetail*)detail;
    // A segment goes by its higher end: the one between coordinates 3 and 4 is 4, whichever way it
    // was picked. In a single line starting at coordinate 0 the first segment is thus 1.
    index = std::max(line->getPoint0()->getCoordinateIndex(),
                     line->getPoint1()->getCoordinateIndex());
    return LINE;
  }
  if (faces && path->containsNode(faces) && detail->isOfType(SoFaceDetail::getClassTypeId())) {
    index = ((const SoFaceDetail*)detail)->getPartIndex();
    return FACE;
  }
  return NOTHING;
}

// ---- bounding boxes -----------------------------------------------------

SbBox3f YqnUtil::computeBBox(SoNode* node) {
  SoGetBoundingBoxAction* box = (SoGetBoundingBoxAction*)getAction(BBOX);
  if (!node) return SbBox3f();
  // Starting at the node, the action counts the transforms below it but knows none above it.
  box->apply(node);
  return box->getBoundingBox();
}

void YqnUtil::computeBBoxCoords(SoMFVec3f& points, SbBox3f& box) {
  // No points give a box of zero size at the origin, not the empty box that computeBBox returns
  // for a null node.
  if (points.getNum() == 0) {
    box.setBounds(0, 0, 0, 0, 0, 0);
    return;
  }
  // Starting from the first point needs no made-up limits: (1, 5, 0) and (3, 2, 0) give (1, 2, 0)
  // to (3, 5, 0).
  SbVec3f low = points[0], high = points[0];
  for (int i = 1; i < points.getNum(); i++)
    for (int c = 0; c < 3; c++) {
      low[c] = std::min(low[c], points[i][c]);
      high[c] = std::max(high[c], points[i][c]);
    }
  box.setBounds(low, high);
}

// ---- statistics ---------------------------------------------------------

int YqnUtil::getNumTriangles(SoNode* node) {
  if (!node) return 0;
  int count = 0;
  countTriangles = 1;
  SoCallbackAction action;
  // Manipulators derive from transform and light nodes and draw handles of their own. Counting is
  // off from the callback before such a node to the one after it, which keeps the handles out of
  // the number.
  action.addPreCallback(SoTransform::getClassTypeId(), countOff, nullptr);
  action.addPostCallback(SoTransform::getClassTypeId(), countOn, nullptr);
  action.addPreCallback(SoLight::getClassTypeId(), countOff, nullptr);
  action.addPostCallback(SoLight::getClassTypeId(), countOn, nullptr);
  action.addTriangleCallback(SoShape::getClassTypeId(), countTriangle, &count);
  action.apply(node);
  countTriangles = 1;
  return count;
}

// Returns null for an empty list; otherwise the text belongs to this file and the caller must not
// free it.
const char* YqnUtil::getSceneInfo(SoNodeList& nodes, int& triangles) {
  triangles = 0;
  if (nodes.getLength() == 0) return nullptr;
  int objects = 0, textures = 0, lights = 0;
  SoType kitType = YqnTarvoKit::getClassTypeId();
  for (int i = 0; i < nodes.getLength(); i++) {
    SoNode* node = nodes[i];
    triangles += getNumTriangles(node);
    SoSearchAction search;
    lights += searchAll(search, node, SoLightKit::getClassTypeId(), TRUE).getLength();
    // Until the kit class is registered its type is bad, and no kit of it can be in the scene.
    if (!kitType.isBad()) {
      SoSearchAction kits;
      SoPathList& found = searchAll(kits, node, kitType, TRUE);
      for (int k = 0; k < found.getLength(); k++) {
        YqnTarvoKit* kit = (YqnTarvoKit*)yqnFullTail(found[k]);
        // The levels of a level-of-detail object are parts of that one object.
        if (!kit->isLOD.getValue()) objects++;
        if (YqnTarvoKit::hasTexture(kit)) textures++;
      }
    }
  }
  std::string names;
  // The first node's name alone decides this. Otherwise the names are joined, as in "Cube, Lamp",
  // with tool prefixes taken off.
  if (strcmp(nodes[0]->getName().getString(), "Tarvo_Scene_Tarvo") == 0) {
    names = "Entire Scene";
  } else {
    for (int i = 0; i < nodes.getLength(); i++) {
      if (i) names += ", ";
      names += getName(nodes[i]);
    }
  }
  sceneInfo = "Name:   " + names;
  // A count of zero adds no line, so a scene without lights does not mention them.
  auto add = [](const char* label, int count) {
    if (count > 0) sceneInfo += label + std::to_string(count);
  };
  add("\n# of Objects:            ", objects);
  add("\n# of Triangles:          ", triangles);
  add("\n# of Textures:           ", textures);
  add("\n# of Lights:             ", lights);
  return sceneInfo.c_str();
}

// ---- other --------------------------------------------------------------

void YqnUtil::sortMField(SoMField* field, int descending) {
  // Fewer than two values are already in order. Fields of types other than the three below are
  // left as they are.
  if (!field || field->getNum() < 2) return;
  if (field->isOfType(SoMFShort::getClassTypeId())) {
    SoMFShort* f = (SoMFShort*)field;
    sortValues(f->startEditing(), f->getNum(), descending);
    // finishEditing would tell everything that watches the field; with notification off the new
    // order is stored silently.
    f->enableNotify(FALSE);
    f->finishEditing();
    f->enableNotify(TRUE);
  } else if (field->isOfType(SoMFInt32::getClassTypeId())) {
    SoMFInt32* f = (SoMFInt32*)field;
    sortValues(f->startEditing(), f->getNum(), descending);
    f->enableNotify(FALSE);
    f->finishEditing();
    f->enableNotify(TRUE);
  } else if (field->isOfType(SoMFFloat::getClassTypeId())) {
    SoMFFloat* f = (SoMFFloat*)field;
    sortValues(f->startEditing(), f->getNum(), descending);
    f->enableNotify(FALSE);
    f->finishEditing();
    f->enableNotify(TRUE);
  }
}

void YqnUtil::printVec(const SbVec3f& v, const char* label, FILE* stream) {
  // A null label prints as empty: (1, 2, 3) gives ": 1.000000 2.000000 3.000000".
  fprintf(stream, "%s: %f %f %f\n", label ? label : "", v[0], v[1], v[2]);
}
