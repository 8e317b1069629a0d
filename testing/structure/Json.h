// A small reader of JSON text, enough for the replies of CMake's file API.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace structure {

class Json {
 public:
  enum Kind { Null, Bool, Number, String, Array, Object };

  // Parses text; throws std::runtime_error naming the offset of a fault.
  static Json parse(const std::string& text);
  // Reads and parses a file; throws std::runtime_error naming it.
  static Json parseFile(const std::string& path);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Null; }
  // The text of a string, a number as written, "true" or "false".
  const std::string& text() const { return text_; }
  bool truth() const { return kind_ == Bool && text_ == "true"; }
  long number() const;
  const std::vector<Json>& items() const { return items_; }
  // The member of an object, or a null value when there is none.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t index) const;
  bool has(const std::string& key) const;

 private:
  friend class JsonReader;
  Kind kind_ = Null;
  std::string text_;
  std::vector<Json> items_;
  std::map<std::string, size_t> members_;  // key -> index into items_
};

}  // namespace structure
