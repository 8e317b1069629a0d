#include "YqnSceneStrings.h"

#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFName.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFName.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "YqnSceneGuard.h"

namespace {

// A stand-in: the mark, the string's number, the mark again, then the
// string's line breaks, which keep the lines counted.
using YqnSceneStrings::kMark;

std::string standIn(size_t index, size_t lineBreaks) {
  return kMark + std::to_string(index) + kMark + std::string(lineBreaks, '\n');
}

// The string's number when text is a stand-in, whole; -1 otherwise.
long standInIndex(const char* text) {
  if (text[0] != kMark) return -1;
  char* end = nullptr;
  long index = strtol(text + 1, &end, 10);
  if (end == text + 1 || *end != kMark || index < 0) return -1;
  for (const char* at = end + 1; *at; at++)
    if (*at != '\n') return -1;
  return index;
}

class PutBack {
 public:
  explicit PutBack(const std::vector<std::string>& strings) : strings(strings), used(strings.size(), false) {}

  bool run(const std::vector<SoNode*>& roots) {
    for (SoNode* root : roots) visit(root);
    if (!sound) return false;
    for (bool once : used)
      if (!once) return false;
    return true;
  }

 private:
  // The string put back for text, or false when text holds a stand-in's
  // mark and is none, or one used already.
  bool take(const char* text, const std::string*& original) {
    original = nullptr;
    if (!strchr(text, kMark)) return true;
    long index = standInIndex(text);
    if (index < 0 || (size_t)index >= strings.size() || used[index]) return false;
    used[index] = true;
    original = &strings[index];
    return true;
  }

  void visit(SoNode* node) {
    if (!node || !sound || !seen.insert(node).second) return;
    if (strchr(node->getName().getString(), kMark)) sound = false;
    const SoFieldData* fields = node->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); i++) {
      SoField* field = fields->getField(node, i);
      const std::string* original = nullptr;
      // No sensor of the node is told: it would act on a half-read scene.
      SbBool notifying = field->isNotifyEnabled();
      field->enableNotify(FALSE);
      // Strings and names are read as strings; other fields read no quote.
      if (field->isOfType(SoSFString::getClassTypeId())) {
        SoSFString* one = (SoSFString*)field;
        if (!take(one->getValue().getString(), original)) sound = false;
        if (original) one->setValue(original->c_str());
      } else if (field->isOfType(SoMFString::getClassTypeId())) {
        SoMFString* many = (SoMFString*)field;
        for (int k = 0; k < many->getNum(); k++) {
          if (!take((*many)[k].getString(), original)) sound = false;
          if (original) many->set1Value(k, original->c_str());
        }
      } else if (field->isOfType(SoSFName::getClassTypeId())) {
        SoSFName* one = (SoSFName*)field;
        if (!take(one->getValue().getString(), original)) sound = false;
        if (original) one->setValue(SbName(original->c_str()));
      } else if (field->isOfType(SoMFName::getClassTypeId())) {
        SoMFName* many = (SoMFName*)field;
        for (int k = 0; k < many->getNum(); k++) {
          if (!take((*many)[k].getString(), original)) sound = false;
          if (original) many->set1Value(k, SbName(original->c_str()));
        }
      } else if (field->isOfType(SoSFNode::getClassTypeId())) {
        visit(((SoSFNode*)field)->getValue());
      } else if (field->isOfType(SoMFNode::getClassTypeId())) {
        for (int k = 0; k < ((SoMFNode*)field)->getNum(); k++) visit((*(SoMFNode*)field)[k]);
      }
      field->enableNotify(notifying);
    }
    SoChildList* children = node->getChildren();
    for (int i = 0; children && i < children->getLength(); i++) visit((*children)[i]);
  }

  const std::vector<std::string>& strings;
  std::vector<bool> used;
  std::unordered_set<SoNode*> seen;
  bool sound = true;
};

}  // namespace

namespace YqnSceneStrings {

bool setAside(const char* text, size_t size, std::string& shorter, std::vector<std::string>& strings) {
  shorter.clear();
  strings.clear();
  const void* firstBreak = memchr(text, '\n', size);
  size_t at = firstBreak ? (const char*)firstBreak - text : size;  // the header line holds none
  shorter.assign(text, at);
  while (at < size) {
    const void* quote = memchr(text + at, '"', size - at);
    size_t next = quote ? (const char*)quote - text : size;
    shorter.append(text + at, next - at);
    if ((at = next) >= size) break;
    // As Inventor reads a quoted string: up to the next quote that no
    // backslash stands before; a backslash keeps only a quote after it.
    std::string value;
    size_t end = at + 1, lineBreaks = 0;
    for (; end < size && text[end] != '"'; end++) {
      if (text[end] == '\\' && end + 1 < size && text[end + 1] == '"') end++;
      if (text[end] == '\n') lineBreaks++;
      value += text[end];
    }
    if (end >= size || value.size() <= YqnSceneGuard::kLongestNumber) {
      // A string that ends the text, or a short one, stays.
      shorter.append(text + at, std::min(end + 1, size) - at);
      at = end + 1;
      continue;
    }
    shorter += '"' + standIn(strings.size(), lineBreaks) + '"';
    strings.push_back(value);
    at = end + 1;
  }
  return !strings.empty();
}

bool putBack(const std::vector<SoNode*>& roots, const std::vector<std::string>& strings) {
  return PutBack(strings).run(roots);
}

}  // namespace YqnSceneStrings
