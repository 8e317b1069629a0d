// The fields of one node being read: each name with the way its value is
// read into the node.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QvFieldValues.h"

class QvFieldList {
 public:
  using Reader = std::function<void(QvParser&)>;

  template <class Field>
  void add(const char* name, Field& field) {
    slots_.push_back({name, [&field](QvParser& p) { qv_read(p, field); }});
  }
  template <class Field>
  void add(const char* name, Field& field, const QvEnumTable& names) {
    slots_.push_back({name, [&field, &names](QvParser& p) { qv_read(p, field, names); }});
  }
  void addReader(const char* name, Reader read) { slots_.push_back({name, std::move(read)}); }
  // A field whose value is read and dropped (declared in the file, or one
  // of the extra fields that Inventor's versions of the nodes carry).
  void declare(const std::string& name, const QvDeclaredType& type) {
    slots_.push_back({name, [type](QvParser& p) { qv_skip_value(p, type); }});
  }
  void ignore(const char* name, const char* type_name) {
    QvDeclaredType type;
    qv_declared_type(type_name, type);
    declare(name, type);
  }

  // The reader of the field, or null when the node has no such field.
  const Reader* find(const std::string& name) const {
    for (const Slot& s : slots_)
      if (s.name == name) return &s.read;
    return nullptr;
  }

 private:
  struct Slot {
    std::string name;
    Reader read;
  };
  std::vector<Slot> slots_;
};
