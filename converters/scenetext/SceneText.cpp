/*
 * Walks a scene depth first and gathers its text in a large memory buffer that goes to the file as
 * it fills. A field's exact type decides how its value is written: numbers and vectors are
 * formatted here, single words and strings come from Inventor. The same node test serves the check
 * made beforehand and the writing itself, because a caller's steps may add nodes in between. Those
 * steps can also write nodes of their own through the same object, which tracks their indentation
 * apart from the walk's. Failures during the walk are noted and turned into a result after it.
 */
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
#include <vector>

#include "GeneralNumber.h"

namespace {

enum class FieldKind { Float, Vec3, FloatList, Vec3List, IntList, AsText, Unknown };

// Compares types exactly, so a type derived from one of these counts as Unknown unless it is
// listed itself. The answer is used twice, to accept a node and to pick how its field is written.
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
  // With no string or several, the list is Unknown and its node is turned down.
  if (type == SoMFString::getClassTypeId() && ((SoMFString*)field)->getNum() == 1) return FieldKind::AsText;
  return FieldKind::Unknown;
}

// Whether the node is a group: Inventor's own test walks the type's
// parents on every call, so the answer is kept per type.
bool isGroup(SoNode* node) {
  static std::vector<signed char> known;  // by type key: 0 unknown, 1 yes, -1 no
  SoType type = node->getTypeId();
  size_t key = type.getKey();
  if (known.size() <= key) known.resize(key + 1, 0);
  if (known[key] == 0) known[key] = type.isDerivedFrom(SoGroup::getClassTypeId()) ? 1 : -1;
  return known[key] > 0;
}

// The node itself, not its children.
bool nodeWritable(SoNode* node, bool isRoot) {
  if (!isRoot && node->getRefCount() != 1) return false;  // shared: would need DEF/USE
  bool group = isGroup(node);
  // Children outside a group would be lost, as node() descends into groups alone.
  if (!group && node->getChildren()) return false;
  const SoFieldData* fields = node->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); i++) {
    SoField* field = fields->getField(node, i);
    // Asked before the default test, since a connection or an ignore flag has to be written even
    // when the value is the default.
    if (field->isConnected() || field->isIgnored()) return false;
    // node() skips default fields too, so their kind doesn't matter.
    if (field->isDefault()) continue;
    if (kindOf(field) == FieldKind::Unknown) return false;
  }
  return true;
}

bool writable(SoNode* node, bool isRoot) {
  if (!nodeWritable(node, isRoot)) return false;
  if (isGroup(node)) {
    SoGroup* g = (SoGroup*)node;
    for (int i = 0; i < g->getNumChildren(); i++)
      if (!writable(g->getChild(i), false)) return false;
  }
  return true;
}

// The buffer is filled up to `at_`, which must stay within its size: drain() empties it, and
// room() is how the writers make sure of that. One object serves one scene.
class TextOut : public SceneTextOut {
 public:
  TextOut(FILE* file, SceneTextSteps* steps) : file_(file), steps_(steps), buffer_(kBlock + kSlack) {}

  SceneTextResult finish() {
    drain();
    // Unwritable wins over WriteFailed, since the text is then incomplete whatever the file took.
    if (unwritable_) return SceneTextResult::Unwritable;
    return failed_ ? SceneTextResult::WriteFailed : SceneTextResult::Written;
  }

  // Writes a node and what is below it, with four columns of indentation per level. Once a node is
  // turned down, the loops above stop at their next test, but groups already open still get their
  // closing brace; the text is then only a part, which finish() reports.
  void node(SoNode* node, int level) {
    if (unwritable_ || !nodeWritable(node, level == 0)) {
      unwritable_ = true;
      return;
    }
    indent(4 * level);
    const char* name = node->getName().getString();
    if (name && *name) {
      put("DEF ", 4);
      put(name);
      put(' ');
    }
    put(node->getTypeId().getName().getString());
    put(" {\n", 3);
    const SoFieldData* fields = node->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); i++) {
      SoField* field = fields->getField(node, i);
      if (!field->isDefault()) this->field(fields->getFieldName(i).getString(), field, level + 1);
    }
    if (isGroup(node)) {
      SoGroup* group = (SoGroup*)node;
      // The number of children is read afresh because steps may change it. With n children that
      // stay as they are, writeBefore() gets the indices 0 to n, the last one standing for the
      // group's end.
      for (int i = 0; !unwritable_; i++) {
        if (steps_) {
          // Set again on each turn, so nodes begun by the steps start level with the group's
          // children.
          ownLevel_ = level + 1;
          steps_->writeBefore(group, i, *this);
        }
        if (i >= group->getNumChildren()) break;
        if (steps_) steps_->beforeChild(group, i);
        // beforeChild() may have removed the child, so the index is tested again.
        if (i < group->getNumChildren()) this->node(group->getChild(i), level + 1);
      }
      // Not called after a stop, so steps can't count on it to release what they added.
      if (steps_ && !unwritable_) steps_->afterGroup(group);
    }
    indent(4 * level);
    put("}\n", 2);
    if (at_ >= kBlock) drain();
  }

  void begin(const char* type, const char* name) override {
    indent(4 * ownLevel_);
    if (name && *name) {
      put("DEF ", 4);
      put(name);
      put(' ');
    }
    put(type);
    put(" {\n", 3);
    ownLevel_++;
  }
  void vectors(const char* field, const SbVec3f* values, int count) override {
    fieldName(field, ownLevel_);
    vectorList(values, count, continuation(ownLevel_));
    put('\n');
  }
  void integers(const char* field, const int32_t* values, int count) override {
    fieldName(field, ownLevel_);
    integerList(values, count, continuation(ownLevel_));
    put('\n');
  }
  void texts(const char* field, const NumberTexts& values) override {
    fieldName(field, ownLevel_);
    const char* text = values.text.data();
    const uint32_t* ends = values.ends.data();
    // Same line lengths as vectors() and integers(), so text made before gives the same bytes. A
    // value has at most 50 characters (vector) or 11 (integer), within the room list_() makes.
    list_((int)values.ends.size(), values.kind == NumberTexts::Vectors ? 1 : 8, continuation(ownLevel_), [&](int i) {
      uint32_t begin = i > 0 ? ends[i - 1] : 0;
      this->text(text + begin, ends[i] - begin);
    });
    put('\n');
  }
  void word(const char* field, const char* value) override {
    fieldName(field, ownLevel_);
    put(value);
    put('\n');
  }
  void end() override {
    ownLevel_--;
    indent(4 * ownLevel_);
    put("}\n", 2);
    if (at_ >= kBlock) drain();
  }

 private:
  static const size_t kBlock = 1 << 20;
  // More than a value of one number or vector can take.
  static const size_t kSlack = 64;

  void fieldName(const char* name, int level) {
    indent(4 * level);
    put(name);
    put('\t');
  }
  // Lists continue on lines indented past the field's name.
  static int continuation(int level) { return 4 * level + 18; }
  void vectorList(const SbVec3f* values, int count, int continuation) {
    list_(count, 1, continuation, [&](int i) { vector(values[i]); });
  }
  void integerList(const int32_t* values, int count, int continuation) {
    list_(count, 8, continuation, [&](int i) { integer(values[i]); });
  }

  void field(const char* name, SoField* field, int level) {
    fieldName(name, level);
    const int continuation = this->continuation(level);
    switch (kindOf(field)) {
      case FieldKind::Float: room(kSlack), number(((SoSFFloat*)field)->getValue()); break;
      case FieldKind::Vec3:
        room(kSlack);
        vector(field->getTypeId() == SoSFColor::getClassTypeId() ? ((SoSFColor*)field)->getValue()
                                                                   : ((SoSFVec3f*)field)->getValue());
        break;
      case FieldKind::Vec3List: {
        // A colour list is a list of its own, not a vector list, in this
        // library; its values are vectors all the same.
        const SbVec3f* values = field->getTypeId() == SoMFColor::getClassTypeId()
                                    ? ((const SoMFColor*)field)->getValues(0)
                                    : ((const SoMFVec3f*)field)->getValues(0);
        vectorList(values, ((const SoMField*)field)->getNum(), continuation);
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
        integerList(list->getValues(0), list->getNum(), continuation);
        break;
      }
      // AsText alone gets here: nodeWritable() has already turned down Unknown.
      default: put(asText(field));
    }
    put('\n');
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
      // Type key, field offset and value share the 64 bits: 5, 0x90 and 2 make 0x0005009000000002.
      // The offset is the same in all nodes of a type, so it stands for the field.
      key = (uint64_t)node->getTypeId().getKey() << 48 | (uint64_t)(uint16_t)offset << 32 |
            (uint32_t)((SoSFEnum*)field)->getValue();
      auto it = words_.find(key);
      if (it != words_.end()) return it->second;
    }
    SbString value;
    field->get(value);
    // Strings differ from node to node, so they aren't kept: the reference holds until the next
    // call with one.
    if (!word) return scratch_ = value.getString();
    return words_[key] = value.getString();
  }

  // Each value, with what goes before it, is written into room made for it.
  template <typename Each>
  void list_(int count, int perLine, int continuation, Each each) {
    room(kSlack);
    if (count == 1) {
      each(0);
      return;
    }
    put("[ ", 2);
    for (int i = 0, inLine = 0; i < count; i++, inLine++) {
      // Enough for the separator, the indentation and the value together.
      room(kSlack + 2 + continuation);
      if (i > 0) {
        // With eight to a line, the ninth value (i = 8) finds `inLine` at 8, goes to a new line
        // and restarts the count.
        if (inLine == perLine) {
          inLine = 0;
          text(",\n", 2);
          indent(continuation);
        } else {
          text(", ", 2);
        }
      }
      each(i);
    }
    put(" ]", 2);
  }

  // Writing into the buffer: put() makes room first, text() and the number
  // writers rely on room made before.
  void room(size_t n) {
    if (at_ + n <= buffer_.size()) return;
    drain();
    // Only a single text larger than the whole buffer gets here, such as a very long string.
    if (n > buffer_.size()) buffer_.resize(n);
  }
  void text(const char* s, size_t n) {
    std::memcpy(buffer_.data() + at_, s, n);
    at_ += n;
  }
  void put(const char* s, size_t n) {
    room(n);
    text(s, n);
  }
  void put(const char* s) { put(s, std::strlen(s)); }
  void put(const std::string& s) { put(s.data(), s.size()); }
  void put(char c) {
    room(1);
    buffer_[at_++] = c;
  }

  // A tab stands for eight columns: 22 columns become two tabs and six spaces.
  void indent(int columns) {
    room(columns);
    char* out = buffer_.data() + at_;
    std::memset(out, '\t', columns / 8);
    std::memset(out + columns / 8, ' ', columns % 8);
    at_ += columns / 8 + columns % 8;
  }

  void vector(const SbVec3f& v) {
    number(v[0]);
    buffer_[at_++] = ' ';
    number(v[1]);
    buffer_[at_++] = ' ';
    number(v[2]);
  }

  void integer(long value) {
    char* out = buffer_.data() + at_;
    at_ = std::to_chars(out, out + 24, value).ptr - buffer_.data();
  }

  // As printf's "%g".
  void number(float value) { at_ = writeGeneralNumber(buffer_.data() + at_, value) - buffer_.data(); }

  // `at_` goes back to 0 even after a failed write, so the walk can go on without overrunning the
  // buffer; `failed_` keeps the failure.
  void drain() {
    if (at_ && std::fwrite(buffer_.data(), 1, at_, file_) != at_) failed_ = true;
    at_ = 0;
  }

  FILE* file_;
  SceneTextSteps* steps_;
  std::vector<char> buffer_;
  size_t at_ = 0;
  std::string scratch_;
  std::unordered_map<uint64_t, std::string> words_;
  bool failed_ = false;
  bool unwritable_ = false;
  int ownLevel_ = 0;  // where nodes of the steps' own go
};

}  // namespace

// The root may have any number of references, as it is not written as a child.
bool canWriteSceneText(SoNode* root) { return writable(root, true); }

SceneTextResult writeSceneText(SoNode* root, FILE* file, SceneTextSteps* steps) {
  TextOut out(file, steps);
  std::string header = "#Inventor V2.1 ascii\n\n";
  // Goes straight to the file, ahead of the still empty buffer; on failure no step is called.
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return SceneTextResult::WriteFailed;
  out.node(root, 0);
  return out.finish();
}
