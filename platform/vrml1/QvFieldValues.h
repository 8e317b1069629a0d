// Reading field values into the kit's field structures. A multiple-value
// field takes one value, or a list in brackets; values of several numbers
// are written as plain numbers in a row.
#pragma once

#include <string>
#include <vector>

#include "QvFields.h"

class QvParser;

// A name of an enumeration or bit-mask field and its value; `shownAs` is
// the name kept in the field when it differs (a synonym's meaning).
struct QvEnumValue {
  const char* name;
  int value;
  const char* shownAs = nullptr;
};
using QvEnumTable = std::vector<QvEnumValue>;

void qv_read(QvParser& p, QvSFBool& field);
void qv_read(QvParser& p, QvSFFloat& field);
void qv_read(QvParser& p, QvSFLong& field);
void qv_read(QvParser& p, QvSFVec2f& field);
void qv_read(QvParser& p, QvSFVec3f& field);
void qv_read(QvParser& p, QvSFColor& field);
void qv_read(QvParser& p, QvSFRotation& field);
void qv_read(QvParser& p, QvSFMatrix& field);
void qv_read(QvParser& p, QvSFString& field);
void qv_read(QvParser& p, QvSFImage& field);
void qv_read(QvParser& p, QvMFFloat& field);
void qv_read(QvParser& p, QvMFLong& field);
void qv_read(QvParser& p, QvMFVec2f& field);
void qv_read(QvParser& p, QvMFVec3f& field);  // also QvMFColor
void qv_read(QvParser& p, QvMFString& field);
void qv_read(QvParser& p, QvSFEnum& field, const QvEnumTable& names);
// One name, or names joined by | in parentheses.
void qv_read(QvParser& p, QvSFBitMask& field, const QvEnumTable& names);

// A field type by its VRML name ("SFFloat", "MFVec3f", "SFNode", ...),
// for fields the kit keeps no value of: read and dropped.
struct QvDeclaredType {
  enum Element { Bool, Floats, Integer, Names, String, Image, Node };
  bool multiple = false;
  Element element = Floats;
  int count = 1;  // numbers in one value of Floats
};
bool qv_declared_type(const std::string& name, QvDeclaredType& type);
void qv_skip_value(QvParser& p, const QvDeclaredType& type);
