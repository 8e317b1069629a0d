#include "SceneText.h"

#include <Inventor/SbString.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFName.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoGroup.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

enum class FieldKind { Float, Vec3, FloatList, Vec3List, IntList, AsText, Unknown };

FieldKind kindOf(SoField* field) {
  SoType type = field->getTypeId();
  if (type == SoSFFloat::getClassTypeId()) return FieldKind::Float;
  if (type == SoSFVec3f::getClassTypeId() || type == SoSFColor::getClassTypeId()) return FieldKind::Vec3;
  if (type == SoMFVec3f::getClassTypeId() || type == SoMFColor::getClassTypeId()) return FieldKind::Vec3List;
  if (type == SoMFFloat::getClassTypeId()) return FieldKind::FloatList;
  if (type == SoMFInt32::getClassTypeId()) return FieldKind::IntList;
  // Single words and strings: Inventor's own text of the value.
  if (type == SoSFEnum::getClassTypeId() || type == SoSFBitMask::getClassTypeId() ||
      type == SoSFString::getClassTypeId() || type == SoSFName::getClassTypeId())
    return FieldKind::AsText;
  if (type == SoMFString::getClassTypeId() && ((SoMFString*)field)->getNum() == 1) return FieldKind::AsText;
  return FieldKind::Unknown;
}

// The node itself, not its children.
bool nodeWritable(SoNode* node, bool isRoot) {
  if (!isRoot && node->getRefCount() != 1) return false;  // shared: would need DEF/USE
  SoChildList* children = node->getChildren();
  bool group = node->isOfType(SoGroup::getClassTypeId());
  if (children && !group) return false;
  const SoFieldData* fields = node->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); i++) {
    SoField* field = fields->getField(node, i);
    if (field->isConnected() || field->isIgnored()) return false;
    if (field->isDefault()) continue;
    if (kindOf(field) == FieldKind::Unknown) return false;
  }
  return true;
}

bool writable(SoNode* node, bool isRoot) {
  if (!nodeWritable(node, isRoot)) return false;
  if (node->isOfType(SoGroup::getClassTypeId())) {
    SoGroup* g = (SoGroup*)node;
    for (int i = 0; i < g->getNumChildren(); i++)
      if (!writable(g->getChild(i), false)) return false;
  }
  return true;
}

class TextOut {
 public:
  explicit TextOut(FILE* file) : file_(file) { text_.reserve(kBlock + 4096); }

  SceneTextResult finish() {
    drain();
    if (unwritable_) return SceneTextResult::Unwritable;
    return failed_ ? SceneTextResult::WriteFailed : SceneTextResult::Written;
  }

  void node(SoNode* node, int level) {
    if (unwritable_ || !nodeWritable(node, level == 0)) {
      unwritable_ = true;
      return;
    }
    indent(4 * level);
    const char* name = node->getName().getString();
    if (name && *name) {
      text_ += "DEF ";
      text_ += name;
      text_ += ' ';
    }
    text_ += node->getTypeId().getName().getString();
    text_ += " {\n";
    const SoFieldData* fields = node->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); i++) {
      SoField* field = fields->getField(node, i);
      if (!field->isDefault()) this->field(fields->getFieldName(i).getString(), field, level + 1);
    }
    if (node->isOfType(SoGroup::getClassTypeId())) {
      SoGroup* group = (SoGroup*)node;
      for (int i = 0; i < group->getNumChildren() && !unwritable_; i++) this->node(group->getChild(i), level + 1);
    }
    indent(4 * level);
    text_ += "}\n";
    if (text_.size() >= kBlock) drain();
  }

 private:
  static const size_t kBlock = 1 << 20;

  void field(const char* name, SoField* field, int level) {
    indent(4 * level);
    text_ += name;
    text_ += '\t';
    // Lists continue on lines indented past the field's name.
    const int continuation = 4 * level + 18;
    switch (kindOf(field)) {
      case FieldKind::Float: number(((SoSFFloat*)field)->getValue()); break;
      case FieldKind::Vec3:
        vector(field->isOfType(SoSFColor::getClassTypeId()) ? ((SoSFColor*)field)->getValue()
                                                              : ((SoSFVec3f*)field)->getValue());
        break;
      case FieldKind::Vec3List: {
        // A colour list is a list of its own, not a vector list, in this
        // library; its values are vectors all the same.
        const SbVec3f* values = field->isOfType(SoMFColor::getClassTypeId())
                                    ? ((const SoMFColor*)field)->getValues(0)
                                    : ((const SoMFVec3f*)field)->getValues(0);
        list_(((const SoMField*)field)->getNum(), 1, continuation, [&](int i) { vector(values[i]); });
        break;
      }
      case FieldKind::FloatList: {
        const SoMFFloat* list = (const SoMFFloat*)field;
        const float* values = list->getValues(0);
        list_(list->getNum(), 4, continuation, [&](int i) { number(values[i]); });
        break;
      }
      case FieldKind::IntList: {
        const SoMFInt32* list = (const SoMFInt32*)field;
        const int32_t* values = list->getValues(0);
        list_(list->getNum(), 8, continuation, [&](int i) { integer(values[i]); });
        break;
      }
      default: text_ += asText(field);
    }
    text_ += '\n';
  }

  // Inventor's text of a field's value; words (enumerations and bit masks)
  // are asked for once per field and value.
  const std::string& asText(SoField* field) {
    SoType type = field->getTypeId();
    uint64_t key = 0;
    bool word = type == SoSFEnum::getClassTypeId() || type == SoSFBitMask::getClassTypeId();
    if (word) {
      SoFieldContainer* node = field->getContainer();
      int offset = int((const char*)field - (const char*)node);
      key = (uint64_t)node->getTypeId().getKey() << 48 | (uint64_t)(uint16_t)offset << 32 |
            (uint32_t)((SoSFEnum*)field)->getValue();
      auto it = words_.find(key);
      if (it != words_.end()) return it->second;
    }
    SbString value;
    field->get(value);
    if (!word) return scratch_ = value.getString();
    return words_[key] = value.getString();
  }

  template <typename Each>
  void list_(int count, int perLine, int continuation, Each each) {
    if (count == 1) {
      each(0);
      return;
    }
    text_ += "[ ";
    for (int i = 0; i < count; i++) {
      if (i > 0) {
        if (i % perLine == 0) {
          text_ += ",\n";
          indent(continuation);
        } else {
          text_ += ", ";
        }
      }
      each(i);
    }
    text_ += " ]";
  }

  void indent(int columns) {
    text_.append(columns / 8, '\t');
    text_.append(columns % 8, ' ');
  }

  void vector(const SbVec3f& v) {
    number(v[0]);
    text_ += ' ';
    number(v[1]);
    text_ += ' ';
    number(v[2]);
  }

  void integer(long value) {
    char digits[24];
    int n = 0;
    unsigned long magnitude = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    do {
      digits[n++] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (value < 0) text_ += '-';
    while (n) text_ += digits[--n];
  }

  // As printf's "%g": whole numbers below a million are their digits.
  void number(float value) {
    double v = value;
    if (v == std::floor(v) && std::fabs(v) < 1e6) {
      if (v == 0 && std::signbit(v)) text_ += '-';
      integer((long)v);
      return;
    }
    // The same digits as "%g" (six significant), without printf's cost.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
    text_.append(buffer, end - buffer);
  }

  void drain() {
    if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) failed_ = true;
    text_.clear();
  }

  FILE* file_;
  std::string text_;
  std::string scratch_;
  std::unordered_map<uint64_t, std::string> words_;
  bool failed_ = false;
  bool unwritable_ = false;
};

}  // namespace

bool canWriteSceneText(SoNode* root) { return writable(root, true); }

SceneTextResult writeSceneText(SoNode* root, FILE* file) {
  TextOut out(file);
  std::string header = "#Inventor V2.1 ascii\n\n";
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return SceneTextResult::WriteFailed;
  out.node(root, 0);
  return out.finish();
}
