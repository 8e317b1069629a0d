/*
 * Message boxes run as a separate program, and the answer comes back through a scratch file.
 * userInfo and userError set the shared icon and go through userConfirm, which builds the argument
 * list, runs the program with the reply file as its output and turns the line it reads back into a
 * button index. The icon is shared static state, so it has to be set before userConfirm is called.
 */
#include "YquUtil.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YquScratch.h"
#include "YquSystem.h"

char YquUtil::_productName[1024];
char YquUtil::_productDescription[1024];
char YquUtil::_productVersion[1024];
char YquUtil::_productMajorVersion[1024];
char YquUtil::_productMinorVersion[1024];
char YquUtil::_productCopyright[1024];
char YquUtil::_productResourceName[1024];

namespace {

// The icon of the fallback box; kept between calls.
char confirmIcon[1024] = "";

const char* const REPLY_FILE = ".tarvoUserConfirm";

// The target must hold 1024 bytes: longer text is cut to 1023 characters plus the terminator, and
// null becomes an empty string.
void copyText(char* target, const char* text) {
  snprintf(target, 1024, "%s", text ? text : "");
}

// The fallback box's arguments: the message one "-t" per line, the buttons
// last first with the first one marked as default.
void addFallbackArguments(std::vector<std::string>& args, int n, const char* const labels[],
                          const char* message, const char* header) {
  // The first element only holds the place of the program; userConfirm overwrites it with the path
  // from fallbackProgram.
  args = {"xconfirm", "-useslider", "-icon", confirmIcon, "-header", header};
  std::string text = message ? message : "";
  size_t start = 0;
  for (;;) {
    // "a\nb" gives -t a -t b. An empty message still gives one "-t" with an empty text, because
    // the loop tests for the end after pushing.
    size_t end = text.find('\n', start);
    args.push_back("-t");
    args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (int i = n - 1; i >= 0; i--) {
    args.push_back(i == 0 ? "-B" : "-b");
    args.push_back(labels[i] ? labels[i] : "");
  }
}

// The fallback box comes from PATH, else from the installation's bin folder.
std::string fallbackProgram() {
  const char* root = getenv("VADADEVIZ");
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  // With `<=` an empty PATH, or one ending in a colon, still yields a last empty entry, which
  // stands for the current folder.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/xconfirm";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (root && *root) return std::string(root) + "/bin/xconfirm";
  return "xconfirm";
}

}  // namespace

void YquUtil::initClass(const char* name, const char* description, const char* majorVersion,
                        const char* minorVersion, const char* copyright,
                        const char* resourceName) {
  copyText(_productName, name);
  copyText(_productDescription, description);
  copyText(_productMajorVersion, majorVersion);
  // Both parts must be stored before they are joined below, because the join reads the buffers,
  // where null has already become empty.
  copyText(_productMinorVersion, minorVersion);
  // Cut to the buffer when the two are longer together.
  if (snprintf(_productVersion, sizeof _productVersion, "%s%s", _productMajorVersion,
               _productMinorVersion) < 0)
    _productVersion[0] = 0;
  copyText(_productCopyright, copyright);
  copyText(_productResourceName, resourceName ? resourceName : name);
}

int YquUtil::userInfo(const char* message) {
  // This icon survives because userConfirm replaces it only when the header is null.
  copyText(confirmIcon, "info");
  const char* labels[] = {"Continue"};
  return userConfirm(1, labels, message, "For your information...");
}

int YquUtil::userError(const char* message) {
  copyText(confirmIcon, "error");
  const char* labels[] = {"Continue"};
  userConfirm(1, labels, message, "Oooops... Sorry!");
  return 0;
}

int YquUtil::userConfirm(int n, const char* const labels[], const char* message,
                         const char* header) {
  char headerText[1024];
  if (header) {
    copyText(headerText, header);
  } else {
    copyText(confirmIcon, "question");
    copyText(headerText, "Please confirm...");
  }
  if (n < 0) n = 0;

  std::vector<std::string> args;
  const char* root = getenv("VADADEVIZ");
  std::string tool = root ? std::string(root) + "/bin/YqConfirm" : "";
  // The installation's tool is used for one to three buttons only; any other count goes to the
  // fallback box.
  if (root && n >= 1 && n <= 3 && YquSystem::fileExists(nullptr, tool.c_str(), 0)) {
    args = {tool, "-num", std::to_string(n)};
    for (int i = 0; i < n; i++) {
      args.push_back("-b" + std::to_string(i + 1));
      // A single button reads "Continue" here whatever its label; the fallback box shows the
      // caller's label.
      args.push_back(n == 1 ? "Continue" : (labels[i] ? labels[i] : ""));
    }
    args.insert(args.end(), {"-text", message ? message : "", "-header", headerText});
  } else {
    addFallbackArguments(args, n, labels, message, headerText);
    args[0] = fallbackProgram();
  }

  char replyPath[1024];
  YquScratch::path(REPLY_FILE, replyPath);
  int reply = YquScratch::createFile(replyPath, 0600);
  // Without a reply file the box still shows; its answer is lost.
  int output = reply >= 0 ? reply : open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::vector<const char*> argv;
  // These pointers borrow from `args`, which must stay unchanged until the run is over.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  YquSystem::run(argv.data(), 1, -1, output);

  // With one button there is nothing to tell apart, so the reply is not read. `output` is the same
  // descriptor as `reply` when that exists, so it is closed only once.
  if (n == 1) {
    if (output >= 0) close(output);
    if (reply >= 0) unlink(replyPath);
    return 1;
  }
  // The answer is read through the descriptor we created, not by name.
  FILE* file = reply >= 0 ? fdopen(reply, "r") : nullptr;
  if (!file) {
    if (output >= 0) close(output);
    if (reply >= 0) unlink(replyPath);
    fprintf(stderr, "Internal Error: Could not open temporary file %s.", replyPath);
    fflush(stderr);
    return 0;
  }
  // Writing through this descriptor has moved its position, so go back to the start before
  // reading.
  rewind(file);
  char line[256] = "";
  if (!fgets(line, sizeof line, file)) line[0] = 0;
  // This also closes `reply`, and with it `output`, which has the same number here.
  fclose(file);
  unlink(replyPath);
  if (n <= 0) return 0;
  for (int i = 0; i < n; i++) {
    const char* label = labels[i] ? labels[i] : "";
    // Only the label's length is compared because fgets keeps the line feed: "Yes\n" matches the
    // label "Yes".
    if (strncmp(line, label, strlen(label)) == 0) return i;
  }
  return n;
}
