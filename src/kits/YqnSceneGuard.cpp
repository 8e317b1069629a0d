#include "YqnSceneGuard.h"
#include "YqnSceneHandBack.h"
#include "YqnSceneStrings.h"
#include "YqnWriteAll.h"

#include <Inventor/SbString.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/SbPList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoFieldData.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "YqnUtil.h"
#include "YqnVerbatimTextures.h"

namespace {

bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string tooLong(const char* what, size_t length, int line, size_t limit) {
  char text[200];
  snprintf(text, sizeof text, "%s of %zu characters in line %d is longer than the %zu characters Inventor can read",
           what, length, line, limit);
  return text;
}

size_t headerLength(const char* text, size_t size) {
  const void* end = memchr(text, '\n', size);
  return end ? (const char*)end - text : size;
}

// A fault in the child ends the child alone: none of the parent's handlers
// (a sanitizer's or a fuzzer's, which would report the parent's death) runs.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

void quietDeath() {
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(fault, SIG_DFL);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
}

// The first read error the child meets, given back to the parent.
std::string childError;
void keepChildError(const SoError* error, void*) {
  if (childError.empty()) childError = error->getDebugString().getString();
}

// Where Inventor's read error says it occurred.
const char kOccurred[] = "\n\tOccurred at line";

// A read error without Inventor's prefix (posting adds it again).
std::string withoutPrefix(std::string text) {
  const std::string prefix = "Inventor read error: ";
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  return text;
}

// The child's read error as the parent posts it: without Inventor's prefix,
// its location told as "in line N".
std::string childMessage(std::string text) {
  text = withoutPrefix(text);
  size_t at = text.find(kOccurred);
  if (at == std::string::npos) return text;
  // A message relayed from a deeper child already says where.
  bool placed = text.rfind(" in line ", at) != std::string::npos;
  int line = atoi(text.c_str() + at + strlen(kOccurred));
  return text.substr(0, at) + (placed ? "" : " in line " + std::to_string(line));
}

// Reads every node of the input into roots (each referenced); false on a
// read error, kept in childError.
bool readRoots(SoInput& input, std::vector<SoNode*>& roots) {
  SoNode* node = nullptr;
  bool ok = true;
  while ((ok = SoDB::read(&input, node)) && node) {
    node->ref();
    roots.push_back(node);
  }
  return ok;
}

// The name a node is written under: an unknown node's is the one it was
// read with, not its type's.
struct FormatName : SoNode {
  static const char* of(const SoBase* base) {
    return (base->*(&FormatName::getFileFormatName))();
  }
};

// True when text could hold the name: a word of the given start and
// following characters, no longer than Inventor's buffers take.
bool textHolds(const char* name, SbBool (*start)(char), SbBool (*next)(char)) {
  size_t length = strlen(name);
  if (length > YqnSceneGuard::kLongestName) return false;
  for (size_t i = 0; i < length; i++)
    if (!(i == 0 ? start : next)(name[i])) return false;
  return true;
}

// Why the names of the nodes read, their types' and fields' names, could
// not stand in a text scene; empty when all could. A binary scene can hold
// names of any bytes: the program writes its scenes as text, and Inventor's
// reader loses the group it was reading on a read error (a leak the fuzzer
// found), so such scenes are refused here. Type and field names of every
// scene are checked before the child writes them: a long one overruns
// Inventor's binary reader in the program (defined names do not).
class TextNames {
 public:
  // Node names are checked only when the scene came in binary form: read
  // from text they are text's already, and of any length.
  explicit TextNames(bool nodeNames) : nodeNames(nodeNames) {}

  std::string check(const std::vector<SoNode*>& roots) {
    for (SoNode* root : roots)
      if (!visit(root)) break;
    return problem;
  }

 private:
  bool refuse(const char* what) {
    problem = std::string(nodeNames ? "the binary scene holds what Inventor cannot read as text ("
                                    : "the scene holds what Inventor cannot read back (") +
              what + ")";
    return false;
  }

  bool visit(SoNode* node) {
    if (!node) return true;
    // Looking a name up is a search of Inventor's table of names.
    const char* name = nodeNames ? node->getName().getString() : "";
    if (*name && !textHolds(name, SbName::isBaseNameStartChar, SbName::isBaseNameChar))
      return refuse("a node name");
    // Names are Inventor's own strings, one for each name: each is checked
    // once, and so is each class's list of fields.
    const char* type = FormatName::of(node);
    if (typeNames.insert(type).second &&
        !textHolds(type, SbName::isIdentStartChar, SbName::isIdentChar))
      return refuse("a node type name");
    const SoFieldData* fields = node->getFieldData();
    const std::vector<int>* nodeFields = fields ? fieldsHoldingNodes(node, fields) : nullptr;
    if (fields && !nodeFields) return refuse("a field name");
    SoChildList* children = node->getChildren();
    bool leaf = (!nodeFields || nodeFields->empty()) && (!children || children->getLength() == 0);
    // A node used again is walked once (a leaf costs less to check again).
    if (leaf || !seen.insert(node).second) return true;
    for (size_t n = 0; nodeFields && n < nodeFields->size(); n++) {
      SoField* field = fields->getField(node, (*nodeFields)[n]);
      if (field->isOfType(SoSFNode::getClassTypeId()) && !visit(((SoSFNode*)field)->getValue()))
        return false;
      if (field->isOfType(SoMFNode::getClassTypeId()))
        for (int k = 0; k < ((SoMFNode*)field)->getNum(); k++)
          if (!visit((*(SoMFNode*)field)[k])) return false;
    }
    for (int i = 0; children && i < children->getLength(); i++)
      if (!visit((*children)[i])) return false;
    return true;
  }

  // The fields of the list that hold nodes, or null when a field's name
  // could not stand in text.
  const std::vector<int>* fieldsHoldingNodes(SoNode* node, const SoFieldData* fields) {
    auto found = fieldLists.find(fields);
    if (found != fieldLists.end()) return found->second.first ? &found->second.second : nullptr;
    auto& entry = fieldLists[fields];
    for (int i = 0; i < fields->getNumFields(); i++) {
      if (!textHolds(fields->getFieldName(i).getString(), SbName::isIdentStartChar,
                     SbName::isIdentChar))
        return nullptr;
      SoField* field = fields->getField(node, i);
      if (field->isOfType(SoSFNode::getClassTypeId()) || field->isOfType(SoMFNode::getClassTypeId()))
        entry.second.push_back(i);
    }
    entry.first = true;
    return &entry.second;
  }

  const bool nodeNames;
  std::unordered_set<SoNode*> seen;
  std::unordered_set<const char*> typeNames;
  std::unordered_map<const SoFieldData*, std::pair<bool, std::vector<int>>> fieldLists;
  std::string problem;
};

// In the child: reads the scene and writes into fd "B", the length and the
// scene in Inventor's binary form, which gives back every float as it was
// read and reads without parsing numbers, or "E" and Inventor's read error.
bool readInChild(const char* data, size_t size, int fd) {
  // The text's limits are checked here, before Inventor reads it, while the
  // program goes on with its own work; a scene refused only for what its
  // long strings hold is read with them set aside.
  std::string refused, shorter;
  std::vector<std::string> strings;
  if (!YqnSceneGuard::isBinary(data, size)) {
    refused = YqnSceneGuard::check(data, size);
    if (!refused.empty() && YqnSceneStrings::setAside(data, size, shorter, strings) &&
        YqnSceneGuard::check(shorter.data(), shorter.size()).empty()) {
      data = shorter.data();
      size = shorter.size();
    } else if (!refused.empty()) {
      return yqnWriteAll(fd, "E", 1) && yqnWriteAll(fd, refused.data(), refused.size());
    }
  }
  SoReadError::setHandlerCallback(keepChildError, nullptr);
  // The library's own image reader meets a version 1.0 scene's textures.
  YqnVerbatimTextures verbatim(data, size);
  SoInput input;
  input.setBuffer((void*)data, size);
  std::vector<SoNode*> roots;
  bool read = readRoots(input, roots);
  // Read with stand-ins, the scene is refused for its first reason unless
  // each string went back whole where Inventor read its stand-in; a read
  // error that meets no stand-in is the scene's own.
  bool ownError = !read && childError.find(YqnSceneStrings::kMark) == std::string::npos;
  if (!strings.empty() && !ownError && !(read && YqnSceneStrings::putBack(roots, strings)))
    return yqnWriteAll(fd, "E", 1) && yqnWriteAll(fd, refused.data(), refused.size());
  if (!read) return yqnWriteAll(fd, "E", 1) && yqnWriteAll(fd, childError.data(), childError.size());
  std::string error = TextNames(YqnSceneGuard::isBinary(data, size)).check(roots);
  if (!error.empty()) return yqnWriteAll(fd, "E", 1) && yqnWriteAll(fd, error.data(), error.size());
  const size_t start = 65536;
  void* buffer = malloc(start);
  if (!buffer) return false;
  SoOutput output;
  output.setBuffer(buffer, start, [](void* old, size_t size) { return realloc(old, size); });
  output.setBinary(TRUE);
  SoWriteAction writer(&output);
  for (SoNode* root : roots) writer.apply(root);
  size_t length = 0;
  if (!output.getBuffer(buffer, length)) return false;
  // Its length first: the program reads the scene into one buffer.
  uint64_t bytes = length;
  return yqnWriteAll(fd, "B", 1) && yqnWriteAll(fd, (const char*)&bytes, sizeof bytes) &&
         yqnWriteAll(fd, (const char*)buffer, length);
}

// Files included into a scene are read through the guard too: Inventor's
// own File node reads them with its file reader.
class GuardedFile : public SoFile {
 public:
  static void* create() { return new GuardedFile; }
  // How deep in included files the reading is.
  static int depth;

 protected:
  SbBool readInstance(SoInput* in, unsigned short flags) override {
    // The name's sensor would read the file the unguarded way.
    name.enableNotify(FALSE);
    SbBool ok = SoNode::readInstance(in, flags);
    name.enableNotify(TRUE);
    if (!ok) return FALSE;
    std::string path = find(name.getValue().getString());
    if (path.empty()) {
      SoReadError::post(in, "Can't open included file \"%s\"", name.getValue().getString());
      return FALSE;
    }
    if (depth >= kDeepestInclude) {
      SoReadError::post(in, "Files included deeper than %d levels", kDeepestInclude);
      return FALSE;
    }
    depth++;
    SoNode* root = YqnUtil::readFile(path.c_str());
    depth--;
    if (!root) return FALSE;
    // Inventor keeps what an included file sets to itself.
    if (!root->isOfType(SoSeparator::getClassTypeId())) {
      SoSeparator* group = new SoSeparator;
      group->addChild(root);
      root = group;
    }
    getChildren()->truncate(0);
    getChildren()->append(root);
    return TRUE;
  }

 private:
  // Each level is read twice, in a child and here: the work doubles with
  // every level.
  static constexpr int kDeepestInclude = 8;

  // The file as Inventor looks for it: as named when absolute, else in
  // the reader's folders in order.
  static std::string find(const char* fileName) {
    if (!fileName || !*fileName) return "";
    if (fileName[0] == '/') return access(fileName, R_OK) == 0 ? fileName : "";
    const SbStringList& folders = SoInput::getDirectories();
    for (int i = 0; i < folders.getLength(); i++) {
      std::string path = std::string(folders[i]->getString()) + "/" + fileName;
      if (access(path.c_str(), R_OK) == 0) return path;
    }
    return "";
  }
};

int GuardedFile::depth = 0;


// Inventor creates our File node in place of its own from now on.
void guardIncludedFiles() {
  static bool guarded = SoType::overrideType(SoFile::getClassTypeId(), GuardedFile::create) !=
                        SoType::badType();
  (void)guarded;
}

YqnSceneGuard::WhileReading whileReading = nullptr;
void (*unreadWork)() = nullptr;

// One reading of a scene in a child process, which hands it back through a
// pipe (YqnSceneHandBack).
class ChildRead {
 public:
  ~ChildRead() { stop(); }

  bool start(const char* data, size_t size) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    fflush(nullptr);
    pid = fork();
    if (pid < 0) {
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      return false;
    }
    if (pid == 0) {
      close(pipeEnds[0]);
      quietDeath();
      bool ok = false;
      // Nothing may leave the child but through _exit.
      try {
        ok = readInChild(data, size, pipeEnds[1]);
      } catch (...) {
      }
      _exit(ok ? 0 : 1);
    }
    close(pipeEnds[1]);
    fd = pipeEnds[0];
    // A larger pipe hands a scene back in fewer turns (the system may keep
    // its own size).
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    return true;
  }

  // Waits for the child reading data, doing the program's work meanwhile;
  // true with the scene text, else false with the reason.
  bool finish(const char* data, size_t size, std::string& text, std::string& error) {
    text.clear();
    error = "Inventor's reader failed on the scene";
    // Included files are read inside the program's own reading: no work there.
    bool worked = whileReading && GuardedFile::depth == 0 && fd >= 0;
    if (worked) whileReading(data, size, [this] { return answered(); });
    YqnSceneHandBack::Answer answer;
    if (fd >= 0) answer = YqnSceneHandBack::receive(fd, size, YqnSceneHandBack::silenceLimitMs(size));
    // A child that gave no whole answer may still run: it is ended.
    if (answer.kind == 0) stop();
    bool exited = reap() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exited && answer.kind == 'B' && YqnSceneGuard::isBinary(answer.text.data(), answer.text.size())) {
      text.swap(answer.text);
      return true;
    }
    if (exited && answer.kind == 'E') error = childMessage(answer.text);
    if (!answer.why.empty()) error = answer.why;
    if (worked && unreadWork) unreadWork();
    return false;
  }

  // Ends a child whose reading is no longer wanted.
  void stop() {
    if (pid > 0) kill(pid, SIGKILL);
    reap();
  }

  bool running() const { return pid > 0; }

 private:
  // True once the child has written or ended.
  bool answered() const {
    pollfd ready = {fd, POLLIN, 0};
    int n;
    while ((n = poll(&ready, 1, 0)) < 0 && errno == EINTR) {
    }
    return n != 0;
  }

  bool reap() {
    if (fd >= 0) close(fd);
    fd = -1;
    if (pid <= 0) return false;
    pid_t waited;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    bool ok = waited == pid;
    pid = -1;
    return ok;
  }

  pid_t pid = -1;
  int fd = -1;
  int status = 0;
};

// Where a reading looks for the files a scene names: the reader's folders
// and the current folder, which relative folders start from.
std::string readingPlaces() {
  std::string places;
  char here[4096];
  if (getcwd(here, sizeof here)) places = here;
  const SbStringList& folders = SoInput::getDirectories();
  for (int i = 0; i < folders.getLength(); i++) places += "\n" + std::string(folders[i]->getString());
  return places;
}

// A scene being read ahead of its turn, with the places it was read from.
struct ReadAhead {
  std::string data, places;
  ChildRead child;
} pending;

// The read-ahead's result, when it read these very bytes from the same
// places; a read error there is left for the reading proper to meet.
bool takeReadAhead(const char* data, size_t size, std::string& text, std::string& error) {
  if (!pending.child.running() || pending.data.size() != size ||
      memcmp(pending.data.data(), data, size) != 0 || pending.places != readingPlaces())
    return false;
  bool ok = pending.child.finish(data, size, text, error);
  pending.data.clear();
  return ok;
}

}  // namespace

namespace YqnSceneGuard {

bool setInput(SoInput& input, const void* data, size_t size, std::string& keep, const char* name) {
  guardIncludedFiles();
  const char* text = (const char*)data;
  // The child checks the text's limits, then reads it.
  std::string refused;
  if (readApart(text, size, keep, refused)) {
    // The child's binary scene: Inventor wrote it from what it read.
    input.setBuffer((void*)keep.data(), keep.size());
    return true;
  }
  if (name && *name)
    SoReadError::post(&input, "%s: %s", name, refused.c_str());
  else
    SoReadError::post(&input, "%s", refused.c_str());
  return false;
}

bool setOwnInput(SoInput& input, const char* text, size_t size) {
  guardIncludedFiles();
  input.setBuffer((void*)text, size);
  std::string refused = check(text, size);
  if (refused.empty()) return true;
  SoReadError::post(&input, "%s", refused.c_str());
  return false;
}

std::string check(const char* text, size_t size) {
  size_t header = headerLength(text, size);
  if (header > kLongestHeader) return tooLong("a header line", header, 1, kLongestHeader);
  // Characters by class: a table, and a quick pass over the text between
  // runs (scenes are mostly numbers, but a run ends at every blank).
  enum : unsigned char { Number = 1, Name = 2, Digit = 4 };
  static const struct Classes {
    unsigned char of[256] = {};
    Classes() {
      for (int c = 0; c < 256; c++)
        of[c] = (isNumberChar(char(c)) ? Number : 0) | (isNameChar(char(c)) ? Name : 0) |
                (c >= '0' && c <= '9' ? Digit : 0);
    }
  } classes;
  const unsigned char* at = (const unsigned char*)text;
  int line = 1, numberLine = 1, nameLine = 1;
  size_t number = 0, name = 0;
  bool numberHasDigit = false;
  for (size_t i = 0; i <= size; i++) {
    if (number == 0 && name == 0)
      for (; i < size && classes.of[at[i]] == 0; i++)
        if (at[i] == '\n') line++;
    unsigned char kind = i < size ? classes.of[at[i]] : 0;
    if (kind & Number) {
      if (number++ == 0) numberLine = line;
      numberHasDigit = numberHasDigit || (kind & Digit);
    } else {
      if (numberHasDigit && number > kLongestNumber) return tooLong("a number", number, numberLine, kLongestNumber);
      number = 0;
      numberHasDigit = false;
    }
    if (kind & Name) {
      if (name++ == 0) nameLine = line;
    } else {
      if (name > kLongestName) return tooLong("a name", name, nameLine, kLongestName);
      name = 0;
    }
    if (i < size && at[i] == '\n') line++;
  }
  return "";
}

bool isBinary(const char* text, size_t size) {
  size_t header = headerLength(text, size);
  if (header > kLongestHeader) return false;
  SbString line(std::string(text, header).c_str());
  SbBool binary = FALSE;
  float version = 0;
  SoDBHeaderCB* pre = nullptr;
  SoDBHeaderCB* post = nullptr;
  void* data = nullptr;
  return SoDB::getHeaderData(line, binary, version, pre, post, data, TRUE) && binary;
}

bool readApart(const char* data, size_t size, std::string& text, std::string& error) {
  if (takeReadAhead(data, size, text, error)) return true;
  // Like system(3): a SIGCHLD handler of the program must not reap the child.
  sigset_t childSignal, programMask;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childSignal, &programMask);
  ChildRead child;
  bool ok = child.start(data, size) && child.finish(data, size, text, error);
  sigprocmask(SIG_SETMASK, &programMask, nullptr);
  return ok;
}

void readAhead(const char* data, size_t size, const char* folder) {
  dropReadAhead();
  guardIncludedFiles();
  if (isBinary(data, size) || !check(data, size).empty()) return;
  if (folder) SoInput::addDirectoryFirst(folder);
  pending.places = readingPlaces();
  pending.data.assign(data, size);
  if (!pending.child.start(data, size)) pending.data.clear();
  if (folder) SoInput::removeDirectory(folder);
}

void dropReadAhead() {
  pending.child.stop();
  pending.data.clear();
}

void setWhileReading(WhileReading work, void (*unread)()) {
  whileReading = work;
  unreadWork = unread;
}

}  // namespace YqnSceneGuard
