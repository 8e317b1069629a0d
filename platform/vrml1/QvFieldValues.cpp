/*
 * Reads the field values of a VRML file into the kit's structures. The `qv_read` overloads pull
 * words and numbers from the parser, and the multiple-value ones share the bracket handling of
 * `read_values`. Fields with no structure to go to are described by `qv_declared_type` and then
 * consumed by `qv_skip_value`, which leaves the parser at the right place for the next field. Bad
 * values are thrown as QvReadError.
 */
#include "QvFieldValues.h"

#include <cstdint>
#include <cstring>

#include "QvParser.h"

namespace {

constexpr int64_t kInt32Min = -2147483648LL;
constexpr int64_t kUint32Max = 4294967295LL;
// Images larger than this are refused: a few bytes of header could
// otherwise ask for gigabytes.
constexpr int64_t kLargestImage = 16LL * 1024 * 1024;  // pixels

// A 32-bit integer; values up to 4294967295 wrap as in two's complement.
long read_int32(QvParser& p) {
  // The cast to 32 bits signed comes before the widening to long, so 4294967295 gives -1 even
  // where long has 64 bits.
  return static_cast<int32_t>(static_cast<uint32_t>(p.readInteger(kInt32Min, kUint32Max)));
}

// One value or a bracketed list, each value read by `one`.
template <class ReadOne>
void read_values(QvParser& p, ReadOne one) {
  // A lone value needs no brackets. In a list the closing bracket is tested before each value, so
  // "[]" gives no values.
  if (!p.takeMark('[')) {
    one();
    return;
  }
  while (!p.takeMark(']')) one();
}

// N numbers are stored flat for each value, so the length is a multiple of N: two Vec3f values
// give 6 floats. Clearing first makes the new list replace the old contents.
template <int N, class T, class ReadOne>
void read_list(QvParser& p, QvMField<N, T>& field, ReadOne one) {
  field.values.clear();
  read_values(p, [&] {
    for (int i = 0; i < N; ++i) field.values.push_back(one());
  });
}

void read_floats(QvParser& p, float* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = p.readFloat();
}

// Returns a reference into the table, which must outlive it. `line` is the one the caller noted
// for the error message.
const QvEnumValue& find_name(const QvEnumTable& names, const std::string& word, int line) {
  for (const QvEnumValue& v : names)
    if (word == v.name) return v;
  throw QvReadError{"Unknown value \"" + word + "\"", line};
}

// Names of a bit mask: one, or several joined by | in parentheses.
template <class OnName>
void read_mask_names(QvParser& p, OnName on_name) {
  if (!p.takeMark('(')) {
    on_name(p.readWord("a name"));
    return;
  }
  // Empty parentheses are allowed and name nothing, which leaves a mask at 0.
  if (p.takeMark(')')) return;
  do {
    on_name(p.readWord("a name"));
  } while (p.takeMark('|'));
  p.expectMark(')', "after the names of a bit mask");
}

}  // namespace

void qv_read(QvParser& p, QvSFBool& field) {
  // Noted before the word is read, since reading may carry the lexer on to a later line.
  int line = p.lexer().line();
  std::string word = p.readWord("TRUE or FALSE");
  if (word == "TRUE" || word == "1")
    field.value = 1;
  else if (word == "FALSE" || word == "0")
    field.value = 0;
  else
    throw QvReadError{"Expected TRUE or FALSE, found '" + word + "'", line};
}

void qv_read(QvParser& p, QvSFFloat& field) { field.value = p.readFloat(); }
void qv_read(QvParser& p, QvSFLong& field) { field.value = read_int32(p); }
void qv_read(QvParser& p, QvSFVec2f& field) { read_floats(p, field.value, 2); }
void qv_read(QvParser& p, QvSFVec3f& field) { read_floats(p, field.value, 3); }
void qv_read(QvParser& p, QvSFColor& field) { read_floats(p, field.value, 3); }

void qv_read(QvParser& p, QvSFRotation& field) {
  read_floats(p, field.axis, 3);
  field.angle = p.readFloat();
}

void qv_read(QvParser& p, QvSFMatrix& field) {
  for (float* row : field.value) read_floats(p, row, 4);
}

void qv_read(QvParser& p, QvSFString& field) { field.value = p.readString(); }

// Width, height, components, then one integer per pixel holding its
// components from the most significant byte down.
void qv_read(QvParser& p, QvSFImage& field) {
  int line = p.lexer().line();
  int64_t width = p.readInteger(0, INT32_MAX), height = p.readInteger(0, INT32_MAX);
  int64_t components = p.readInteger(0, INT32_MAX);
  // For whole numbers this is the same test as width * height > 16777216: width 4096 allows
  // heights up to 4096. Width 0 is kept out of the division.
  if (width > 0 && height > kLargestImage / width)
    throw QvReadError{"Image larger than " + std::to_string(kLargestImage) + " pixels", line};
  // Sizes are stored as short, and a 40000 by 1 image would pass the pixel limit.
  if (width > INT16_MAX || height > INT16_MAX)
    throw QvReadError{"Image wider or higher than " + std::to_string(INT16_MAX) + " pixels", line};
  if (components > 4) throw QvReadError{"Image with more than 4 components", line};
  field.size[0] = static_cast<short>(width);
  field.size[1] = static_cast<short>(height);
  field.numComponents = static_cast<int>(components);
  field.pixels.clear();
  for (int64_t i = width * height; i > 0; --i) {
    uint32_t pixel = static_cast<uint32_t>(p.readInteger(kInt32Min, kUint32Max));
    // With 3 components, 0xFF8000 is shifted by 16, 8 and 0 and stored as FF, 80, 00. With 0
    // components the integer is read but no byte stored.
    for (int64_t c = components - 1; c >= 0; --c) field.pixels.push_back(static_cast<unsigned char>(pixel >> (8 * c)));
  }
}

void qv_read(QvParser& p, QvMFFloat& field) {
  read_list(p, field, [&] { return p.readFloat(); });
}

void qv_read(QvParser& p, QvMFLong& field) {
  read_list(p, field, [&] { return read_int32(p); });
}

void qv_read(QvParser& p, QvMFVec2f& field) {
  read_list(p, field, [&] { return p.readFloat(); });
}

void qv_read(QvParser& p, QvMFVec3f& field) {
  read_list(p, field, [&] { return p.readFloat(); });
}

void qv_read(QvParser& p, QvMFString& field) {
  field.values.clear();
  read_values(p, [&] { field.values.push_back(p.readString()); });
}

void qv_read(QvParser& p, QvSFEnum& field, const QvEnumTable& names) {
  int line = p.lexer().line();
  const QvEnumValue& v = find_name(names, p.readWord("a name"), line);
  field.value = v.value;
  field.valueName = v.shownAs ? v.shownAs : v.name;
}

void qv_read(QvParser& p, QvSFBitMask& field, const QvEnumTable& names) {
  int line = p.lexer().line();
  // Cleared first, so the names in the file replace a default mask instead of adding to it.
  field.value = 0;
  read_mask_names(p, [&](const std::string& word) { field.value |= find_name(names, word, line).value; });
}

// Splits the name into SF or MF and the rest: "MFVec3f" becomes multiple, Floats, count 3. The
// result counts only when true is returned, as "MFImage" sets `multiple` before it is refused.
bool qv_declared_type(const std::string& name, QvDeclaredType& type) {
  struct Known {
    const char* name;
    QvDeclaredType::Element element;
    int count;
  };
  static const Known known[] = {
      {"Bool", QvDeclaredType::Bool, 1},     {"Float", QvDeclaredType::Floats, 1},
      {"Time", QvDeclaredType::Floats, 1},   {"Vec2f", QvDeclaredType::Floats, 2},
      {"Vec3f", QvDeclaredType::Floats, 3},  {"Color", QvDeclaredType::Floats, 3},
      {"Vec4f", QvDeclaredType::Floats, 4},  {"Rotation", QvDeclaredType::Floats, 4},
      {"Plane", QvDeclaredType::Floats, 4},  {"Matrix", QvDeclaredType::Floats, 16},
      {"Long", QvDeclaredType::Integer, 1},  {"Int32", QvDeclaredType::Integer, 1},
      {"ULong", QvDeclaredType::Integer, 1}, {"UInt32", QvDeclaredType::Integer, 1},
      {"Short", QvDeclaredType::Integer, 1}, {"UShort", QvDeclaredType::Integer, 1},
      {"Enum", QvDeclaredType::Names, 1},    {"BitMask", QvDeclaredType::Names, 1},
      {"String", QvDeclaredType::String, 1}, {"Name", QvDeclaredType::String, 1},
      {"Image", QvDeclaredType::Image, 1},   {"Node", QvDeclaredType::Node, 1},
  };
  if (name.size() < 3 || (name.compare(0, 2, "SF") != 0 && name.compare(0, 2, "MF") != 0)) return false;
  for (const Known& k : known) {
    if (name.compare(2, std::string::npos, k.name) != 0) continue;
    type.multiple = name[0] == 'M';
    if (type.multiple && k.element == QvDeclaredType::Image) return false;
    type.element = k.element;
    type.count = k.count;
    return true;
  }
  return false;
}

// Dropped values go through the same parser calls as kept ones, so a malformed one still throws.
// Integers of each width are checked against the 32-bit range alone.
void qv_skip_value(QvParser& p, const QvDeclaredType& type) {
  auto one = [&] {
    switch (type.element) {
      case QvDeclaredType::Bool: {
        QvSFBool b;
        qv_read(p, b);
        break;
      }
      case QvDeclaredType::Floats:
        for (int i = 0; i < type.count; ++i) p.readFloat();
        break;
      case QvDeclaredType::Integer:
        p.readInteger(kInt32Min, kUint32Max);
        break;
      case QvDeclaredType::Names:
        read_mask_names(p, [](const std::string&) {});
        break;
      case QvDeclaredType::String:
        p.readString();
        break;
      case QvDeclaredType::Image: {
        QvSFImage image;
        qv_read(p, image);
        break;
      }
      case QvDeclaredType::Node:
        // A node field holds either the word NULL or a node, which is read like any other and its
        // result discarded.
        if (p.lexer().peek().isWord("NULL"))
          p.lexer().take();
        else
          p.readNode();
        break;
    }
  };
  if (type.multiple)
    read_values(p, one);
  else
    one();
}
