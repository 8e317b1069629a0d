/*
 * Reads VRML 1.0 text one top-level read at a time. The first `QvDB::read` on an input loads the
 * whole text, from the buffer or else the file, checks the header and builds a parser; later calls
 * go on with that parser. A failure is printed to stderr and remembered in the input, so further
 * calls return 0 without a second message.
 */
#include "QvDB.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "QvParser.h"
#include "QvVersion.h"

namespace {

const char kHeader[] = "#VRML V1.0 ascii";

void report(const char* message, int line) {
  fprintf(stderr, "VRML read error: %s\nOccurred at line %3d\n", message, line);
}

}  // namespace

struct QvInput::Impl {
  FILE* file = stdin;
  // Kept apart from `text` so that an empty buffer still counts as given and the file isn't read
  // instead.
  bool has_text = false;
  bool started = false;
  bool failed = false;
  std::string text;
  std::unique_ptr<QvParser> parser;
};

QvInput::QvInput() : impl(new Impl) {}

QvInput::~QvInput() { delete impl; }

void QvInput::setFilePointer(FILE* file) { impl->file = file; }

void QvInput::setBuffer(const std::string& text) {
  impl->text = text;
  impl->has_text = true;
}

void QvDB::init() {}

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
      if (ferror(d.file)) {
        fprintf(stderr, "VRML read error: %s\n", strerror(errno));
        d.failed = true;
        return 0;
      }
    }
    // The header begins the first line; the rest of that line is ignored.
    if (d.text.compare(0, strlen(kHeader), kHeader) != 0) {
      std::string version = QvOtherVersion(d.text.substr(0, d.text.find('\n')));
      if (version.empty()) {
        report("File does not have a valid header string", 1);
      } else {
        std::string refusal = QvVersionRefusal(version);
        refusal[0] = 'T';  // a sentence of its own
        report(refusal.c_str(), 1);
      }
      d.failed = true;
      return 0;
    }
    // Parsing starts at the end of the header line. Without a line break `find_first_of` gives
    // npos, which `min` turns into the text's length.
    d.parser.reset(new QvParser(d.text, std::min(d.text.find_first_of("\r\n"), d.text.size())));
  }
  try {
    node = d.parser->readTopLevel();
    return 1;
  } catch (const QvReadError& e) {
    report(e.message.c_str(), e.line);
    d.failed = true;
    return 0;
  }
}
