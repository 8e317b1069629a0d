#include "YqsTextLines.h"

#include <Inventor/fields/SoMFString.h>

#include "YquTextWrapper.h"

namespace {
const int kWrapWidth = 256;
}

std::string YqsTextPreparse(const char* text) {
  std::string result = text ? text : "";
  for (char& c : result)
    if (c == '\t' || c == '"') c = ' ';
  return result;
}

// One line of the node per paragraph: the first of its lines wrapped at 256
// characters, so that a text object stays one line per typed line.
void YqsTextSetLines(SoMFString& lines, const std::string& text) {
  YquTextWrapper wrapper(text.c_str(), kWrapWidth);
  int n = wrapper.numParagraphs();
  SbString* values = new SbString[n > 0 ? n : 1];
  int k = 0;
  for (int p = 0; p < n; p++) {
    const char* line = wrapper.numLines(p) > 0 ? wrapper.getLine(p, 0) : nullptr;
    values[k++] = line ? line : "";
  }
  lines.setNum(k);
  if (k > 0) lines.setValues(0, k, values);
  delete[] values;
}

std::string YqsTextFromLines(const SoMFString& lines) {
  std::string text;
  for (int i = 0; i < lines.getNum(); i++) text += std::string(lines[i].getString()) + "\n";
  return text;
}

int YqsTextIsEmpty(const SoMFString& lines) {
  for (int i = 0; i < lines.getNum(); i++)
    if (lines[i].getLength() > 0) return 0;
  return 1;
}
