/*
 * Makes Motif widgets accept dropped files and hands each file to a callback, along with a text
 * describing its type. registerDropPocket records the widget in a shared map; on a drop, dropCB
 * chooses a data format and starts the transfer, and transferCB passes the bytes to deliverDrop.
 * That splits them into paths, and report looks up the widget again and runs its callback once per
 * file. Types are judged from the file's status, its name and its first 512 bytes.
 */
#include "sgwidgets/SgDropPocket.h"

#include <Xm/AtomMgr.h>
#include <Xm/DragDrop.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>

namespace sg {

namespace {

struct Pocket {
  DropPocketCB callback;
  void* data;
  Atom asked;  // the target the drop in progress asked for
};

// Built on first use, so it exists whenever the first registration comes.
std::map<Widget, Pocket>& pockets() {
  static std::map<Widget, Pocket> all;
  return all;
}

bool endsWith(const std::string& text, const char* tail) {
  size_t n = strlen(tail);
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the tail.
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes decoded; false for a broken escape or an encoded NUL.
bool percentDecode(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); i++) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must be present, so "%4" at the end is refused.
    if (i + 2 >= in.size()) return false;
    int high = hexValue(in[i + 1]), low = hexValue(in[i + 2]);
    // A decoded NUL would cut the path short once it is passed on as a C string.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    out += (char)(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string localHost() {
  // The zeroed array and the byte held back keep the name terminated even when it is cut.
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

// The callback gets null for the type words when the type is unknown, and the file still counts as
// delivered. Both strings live only for the duration of the call, so a callback that needs them
// later must copy them.
bool report(Widget pocket, const std::string& file) {
  auto found = pockets().find(pocket);
  if (found == pockets().end() || file.empty()) return false;
  std::string words = typeWords(file.c_str());
  found->second.callback(pocket, found->second.data, file.c_str(), words.empty() ? nullptr : words.c_str());
  return true;
}

// The data comes typed as the sender likes (a list as text/uri-list, STRING
// or UTF8_STRING, a name as FILE_NAME or STRING): it is read as the target
// asked for. A drop that gave no file fails at the drag source.
void transferCB(Widget transfer, XtPointer clientData, Atom*, Atom* type, XtPointer value,
                unsigned long* length, int* format) {
  Widget pocket = (Widget)clientData;
  int files = 0;
  auto found = pockets().find(pocket);
  if (found != pockets().end() && value && type && *type != None && format && *format == 8 && length) {
    Atom uriList = XmInternAtom(XtDisplay(pocket), (char*)"text/uri-list", False);
    files = deliverDrop(pocket, found->second.asked == uriList ? "text/uri-list" : "FILE_NAME",
                        (const char*)value, *length);
  }
  // The transfer procedure owns the value and has to free it, also when the data was not usable.
  if (value) XtFree((char*)value);
  if (files == 0) XtVaSetValues(transfer, XmNtransferStatus, XmTRANSFER_FAILURE, nullptr);
}

void dropCB(Widget pocket, XtPointer, XtPointer callData) {
  XmDropProcCallbackStruct* drop = (XmDropProcCallbackStruct*)callData;
  Display* display = XtDisplay(pocket);
  Atom uriList = XmInternAtom(display, (char*)"text/uri-list", False);
  Atom fileName = XmInternAtom(display, (char*)"FILE_NAME", False);
  Atom* offered = nullptr;
  Cardinal count = 0;
  XtVaGetValues(drop->dragContext, XmNexportTargets, &offered, XmNnumExportTargets, &count, nullptr);
  Atom chosen = None;
  // The order of this list decides, not the sender's: a source offering FILE_NAME first and
  // text/uri-list second is still asked for the list, which can carry several files.
  for (Atom wanted : {uriList, fileName})
    for (Cardinal i = 0; i < count && chosen == None; i++)
      if (offered[i] == wanted) chosen = wanted;
  Arg args[4];
  int n = 0;
  // A refused drop must still start a transfer, with no entries and a failure status, so that the
  // drag ends properly.
  if (chosen == None || drop->dropAction != XmDROP) {
    XtSetArg(args[n], XmNtransferStatus, XmTRANSFER_FAILURE); n++;
    XtSetArg(args[n], XmNnumDropTransfers, 0); n++;
  } else {
    pockets()[pocket].asked = chosen;
    static XmDropTransferEntryRec entry;
    entry.client_data = (XtPointer)pocket;
    entry.target = chosen;
    XtSetArg(args[n], XmNdropTransfers, &entry); n++;
    XtSetArg(args[n], XmNnumDropTransfers, 1); n++;
    XtSetArg(args[n], XmNtransferProc, transferCB); n++;
  }
  XmDropTransferStart(drop->dragContext, args, n);
}

}  // namespace

void registerDropPocket(Widget pocket, DropPocketCB callback, void* data) {
  if (!pocket || !callback) return;
  // Registering a widget again replaces its callback and data but adds no second destroy callback.
  // Erasing the entry on destruction keeps a dead widget from being found.
  if (pockets().count(pocket) == 0)
    XtAddCallback(pocket, XmNdestroyCallback, [](Widget w, XtPointer, XtPointer) { pockets().erase(w); },
                  nullptr);
  pockets()[pocket] = {callback, data, None};
  Display* display = XtDisplay(pocket);
  Atom targets[2] = {XmInternAtom(display, (char*)"FILE_NAME", False),
                     XmInternAtom(display, (char*)"text/uri-list", False)};
  Arg args[5];
  int n = 0;
  XtSetArg(args[n], XmNimportTargets, targets); n++;
  XtSetArg(args[n], XmNnumImportTargets, 2); n++;
  XtSetArg(args[n], XmNdropSiteOperations, XmDROP_COPY); n++;
  XtSetArg(args[n], XmNdropProc, dropCB); n++;
  XmDropSiteRegister(pocket, args, n);
}

// Returns the local paths in the order listed. Empty lines and # comments are skipped without
// counting; entries that name no usable local file are counted in refused, which may be null.
std::vector<std::string> decodeUriList(const std::string& text, int* refused) {
  std::vector<std::string> files;
  int bad = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // A bare path is taken literally, with no percent decoding.
    if (line[0] == '/') {
      files.push_back(line);
      continue;
    }
    if (line.compare(0, 7, "file://") != 0) {
      bad++;
      continue;
    }
    std::string rest = line.substr(7);
    size_t slash = rest.find('/');
    std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
    std::string path;
    // Host and path part at the first slash: "/tmp/a%20b" after the prefix has an empty host and
    // yields "/tmp/a b". A path on another host would name a different file here, so it is
    // refused.
    if (slash == std::string::npos || (!host.empty() && host != "localhost" && host != localHost()) ||
        !percentDecode(rest.substr(slash), path)) {
      bad++;
      continue;
    }
    files.push_back(path);
  }
  if (refused) *refused = bad;
  return files;
}

// The order of the tests matters: .tarvo wins over Directory, and Script has to come before the
// plain text test, which it would also pass. An empty string means the type is unknown.
std::string fileType(const char* path) {
  struct stat info;
  if (!path || stat(path, &info) != 0) return "";
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  if (endsWith(name, ".tarvo")) return "Tarvo";
  if (S_ISDIR(info.st_mode)) return "Directory";
  if (!S_ISREG(info.st_mode)) return "";
  unsigned char head[512];
  ssize_t got = 0;
  // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the stat. A
  // symbolic link to a regular file passes the stat but not this open, so only its name can give
  // it a type.
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd >= 0) {
    got = read(fd, head, sizeof head);
    close(fd);
  }
  if (got < 0) got = 0;
  auto startsWith = [&](const char* text) {
    size_t n = strlen(text);
    return (size_t)got >= n && memcmp(head, text, n) == 0;
  };
  if (startsWith("#Inventor") || startsWith("#VRML V1.0")) return "Inventor";
  if (got >= 2 && head[0] == 0x01 && head[1] == 0xda) return "SGIImage";
  if (endsWith(name, ".html") || endsWith(name, ".htm")) return "html";
  if (got >= 12 && memcmp(head, "FORM", 4) == 0 && memcmp(head + 8, "AIFC", 4) == 0)
    return "AIFCSoundFile";
  if (startsWith("#!")) return "Script";
  if (got == 0) return "";
  // Control characters other than newline, return and tab rule out text; bytes from 0x80 up pass,
  // so accented text counts too.
  for (ssize_t i = 0; i < got; i++)
    if (head[i] < 0x20 && head[i] != '\n' && head[i] != '\r' && head[i] != '\t') return "";
  return "AsciiTextFile";
}

std::string typeWords(const char* path) {
  std::string type = fileType(path);
  if (type.empty()) return "";
  // The path quoted, its quotes and backslashes each behind a backslash.
  std::string quoted;
  // A null path never gets here, since fileType gives it no type. For a text file named a"b in
  // /tmp the result is File "/tmp/a\"b" Type:AsciiTextFile.
  for (const char* c = path; *c; c++) {
    if (*c == '"' || *c == '\\') quoted += '\\';
    quoted += *c;
  }
  return "File \"" + quoted + "\" Type:" + type;
}

// Returns how many files reached the callback; transferCB reports zero to the drag source as a
// failure. The bytes need no terminator, and reading stops at the first NUL or at length. Any
// target other than text/uri-list is read as a single path.
int deliverDrop(Widget pocket, const char* target, const char* bytes, unsigned long length) {
  if (!bytes || !target) return 0;
  std::string text(bytes, strnlen(bytes, length));
  int files = 0;
  if (strcmp(target, "text/uri-list") == 0) {
    for (const std::string& file : decodeUriList(text)) files += report(pocket, file);
    return files;
  }
  // FILE_NAME: one local path.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty() && text[0] == '/') files += report(pocket, text);
  return files;
}

}  // namespace sg
