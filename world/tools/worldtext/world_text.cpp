#include "world_text.h"

#include <charconv>
#include <cstring>

namespace {

bool is_unsafe_in_name(unsigned char c) {
  return c <= ' ' || c == 0x7f || c == '{' || c == '}' || c == '"' || c == '\\';
}

}  // namespace

std::string wt_safe_name(const char* name) {
  std::string result(name ? name : "");
  for (char& c : result)
    if (is_unsafe_in_name(static_cast<unsigned char>(c))) c = '_';
  return result;
}

std::string wt_quoted(const char* text) {
  std::string result = "\"";
  for (const char* p = text ? text : ""; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"':
        result += "\\\"";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\t':
        result += "\\t";
        break;
      default:
        if (c < ' ' || c == 0x7f) {
          char octal[8];
          snprintf(octal, sizeof octal, "\\%03o", c);
          result += octal;
        } else {
          result += static_cast<char>(c);
        }
    }
  }
  return result + "\"";
}

size_t wt_format_fixed(char* buffer, double value) {
  std::to_chars_result r = std::to_chars(buffer, buffer + 329, value, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return static_cast<size_t>(snprintf(buffer, 330, "%f", value));
  *r.ptr = '\0';
  return static_cast<size_t>(r.ptr - buffer);
}

void wt_put_fixed(FILE* file, double value) {
  char buffer[336];
  size_t n = wt_format_fixed(buffer, value);
  fwrite(buffer, 1, n, file);
}
