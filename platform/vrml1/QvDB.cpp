#include "QvDB.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoNode.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QvFromInventor.h"

namespace {

const char kHeader[] = "#VRML V1.0 ascii";

// Messages that Inventor posted during the current read.
std::vector<std::string> posted;

void collect(const SoError* error, void*) { posted.push_back(error->getDebugString().getString()); }

// "Inventor read error: <message>\n\t<where>" becomes the message and where.
void report(const std::string& text) {
  std::string message = text, where;
  size_t colon = message.find("read error: ");
  if (colon != std::string::npos) message = message.substr(colon + strlen("read error: "));
  size_t newline = message.find('\n');
  if (newline != std::string::npos) {
    where = message.substr(newline + 1);
    message.erase(newline);
  }
  while (!where.empty() && (where[0] == '\t' || where[0] == ' ')) where.erase(0, 1);
  while (!where.empty() && where.back() == '\n') where.pop_back();
  fprintf(stderr, "VRML read error: %s\n%s\n", message.c_str(), where.c_str());
}

// Texture images that cannot be loaded are no read errors: the converters
// use the file name, not the image.
bool is_texture_note(const std::string& text) {
  return text.find("texture file") != std::string::npos;
}

// Inventor's reader overflows its stack on a long word: a pixel value of
// some 44 characters in an image field, an integer or a name of some ninety
// in a multiple-value field, a node type of a few hundred. Words (outside
// strings and comments) are kept below that.
constexpr size_t kLongestWord = 40;

// The line of the first word longer than kLongestWord, or 0 when there is none.
int line_of_long_word(const std::string& text) {
  int line = 1;
  size_t word = 0;
  // The header line is no comment: Inventor reads on after its header.
  for (size_t i = strlen(kHeader); i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {  // a string, with backslash escapes
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        if (text[i] == '\n') ++line;
      }
      word = 0;
    } else if (c == '#') {  // a comment, to the end of the line
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      word = 0;
    } else if (isspace(static_cast<unsigned char>(c)) || (c != '\0' && strchr(",[]{}", c) != nullptr)) {
      if (c == '\n') ++line;
      word = 0;
    } else if (++word > kLongestWord) {
      return line;
    }
  }
  return 0;
}

// Inventor allocates an image field's pixels as its size says, before it
// reads them: a few bytes can ask for gigabytes. Sizes above this are refused.
constexpr long long kLargestImage = 16LL * 1024 * 1024;  // pixels

// The line of the first image field of a larger declared size, or 0.
int line_of_huge_image(const std::string& text) {
  for (size_t at = text.find("image"); at != std::string::npos; at = text.find("image", at + 1)) {
    if (at > 0 && (isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    const char* p = text.c_str() + at + 5;
    char* end;
    long long size[2];
    bool numbers = true;
    for (long long& n : size) {
      n = strtoll(p, &end, 0);
      numbers = numbers && end != p;
      p = end;
    }
    if (numbers && (size[0] < 0 || size[1] < 0 || (size[0] > 0 && size[1] > kLargestImage / size[0])))
      return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  }
  return 0;
}

// An anonymous file holding the text, positioned at its start; null on failure.
FILE* text_as_file(const std::string& text) {
  int fd = memfd_create("vrml", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return nullptr;
    }
    done += size_t(n);
  }
  FILE* file = lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "r") : nullptr;
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace

struct QvInput::Impl {
  ~Impl() {
    if (copy != nullptr) fclose(copy);
  }
  FILE* file = stdin;
  FILE* copy = nullptr;  // the text in an anonymous file, read by Inventor
  bool has_text = false;
  bool started = false;
  bool failed = false;
  std::string text;
  SoInput input;
};

QvInput::QvInput() : impl(new Impl) {}

QvInput::~QvInput() { delete impl; }

void QvInput::setFilePointer(FILE* file) { impl->file = file; }

void QvInput::setBuffer(const std::string& text) {
  impl->text = text;
  impl->has_text = true;
}

void QvDB::init() {
  SoDB::init();
  SoReadError::setHandlerCallback(collect, nullptr);
  SoDebugError::setHandlerCallback(collect, nullptr);
  SoError::setHandlerCallback(collect, nullptr);
}

int QvDB::read(QvInput* in, QvNode*& node) {
  node = nullptr;
  QvInput::Impl& d = *in->impl;
  if (d.failed) return 0;
  if (!d.started) {
    d.started = true;
    if (!d.has_text) {
      char chunk[65536];
      size_t n;
      while ((n = fread(chunk, 1, sizeof chunk, d.file)) > 0) d.text.append(chunk, n);
    }
    if (d.text.compare(0, strlen(kHeader), kHeader) != 0) {
      fprintf(stderr, "VRML read error: %s\n%s\n", "File does not have a valid header string",
              "Occurred at line   1");
      d.failed = true;
      return 0;
    }
    if (int line = line_of_long_word(d.text)) {
      fprintf(stderr, "VRML read error: Word longer than %zu characters\nOccurred at line %3d\n", kLongestWord,
              line);
      d.failed = true;
      return 0;
    }
    if (int line = line_of_huge_image(d.text)) {
      fprintf(stderr, "VRML read error: Image larger than %lld pixels\nOccurred at line %3d\n", kLargestImage, line);
      d.failed = true;
      return 0;
    }
    // Inventor reads from a file, never from memory: its in-memory reader
    // overflows a stack buffer on a number of some sixty digits.
    d.copy = text_as_file(d.text);
    if (d.copy == nullptr) {
      fprintf(stderr, "VRML read error: %s\n", strerror(errno));
      d.failed = true;
      return 0;
    }
    d.input.setFilePointer(d.copy);
  }
  posted.clear();
  SoNode* read = nullptr;
  if (!SoDB::read(&d.input, read)) {
    d.failed = true;
    std::string cause = "Syntax error";
    for (const std::string& text : posted)
      if (!is_texture_note(text)) {
        cause = text;
        break;
      }
    report(cause);
    return 0;
  }
  if (read != nullptr) node = qv_from_inventor(read);
  return 1;
}
