// The lexical layer of the world text reader: reads one file as logical
// lines (leading white space dropped, backslash continuations joined,
// comments and blank lines skipped), recognises one statement at a time on
// the current line and keeps the value of the last statement parsed. VRML
// input is handed to the converter kaz_fromvrml and its output read instead.
//
// Every buffer has a fixed size: a line holds at most 1023 characters, a
// name or a string 127, a name list 12 names. Longer input is reported and
// its statement refused.
#pragma once

#include <cstdio>
#include <vector>

#include "Bbox.h"
#include "Color.h"
#include "Homogeneous.h"
#include "Matrix4.h"
#include "WDB_Line_List.h"
#include "WDB_Tri_List.h"
#include "wdb_number.h"
#include "wdb_vrml_input.h"

class Std_URL;

class WDB_Lex_Context {
 public:
  static const int LINE_SIZE = 1024;
  static const int NAME_SIZE = 128;
  static const int MAX_REFERENCES = 12;

  // Opens the URL; base is the caller's base when given and valid, else url.
  WDB_Lex_Context(Std_URL* url, Std_URL* base);
  ~WDB_Lex_Context();

  // False when there is no URL, it gave no stream, or the converter could
  // not be started.
  bool is_open() const { return opened; }
  // True while the lines come from the VRML converter.
  bool is_converted() const { return converter.output != nullptr; }
  bool is_eof() const { return current[0] == '\0'; }
  bool is_at_brace() const { return current[0] == '}'; }
  // Reads lines until the end or a line beginning with "}", which stays.
  void skip_until_brace();
  void next_line();
  // Closes the streams, waits for the converter and deletes the VRML copy.
  void close();
  // True once close() found that the VRML converter failed: its lines are
  // no world.
  bool has_conversion_failed() const { return conversion_failed; }
  // True once the input could not be read to its end (a read error, a
  // decompressor that failed): what was read is no world either.
  bool has_read_failed() const { return read_failed; }

  const char* get_current_line() const { return current; }
  bool current_line_starts_with(const char* keyword) const;
  const char* current_line_after_keyword(const char* keyword) const;

  Std_URL* get_url() const { return url; }
  Std_URL* get_base_url() const { return base; }
  void set_base_url(Std_URL* u) { base = u; }
  // A new URL for u resolved against the base.
  Std_URL* new_relative_url(const Std_URL* u) const;

  // "[url-line]: Error - message" and the current line echoed.
  void show_error(const char* message) const;
  // "[url-line]: Error near `word' - message".
  void show_error_near(const char* word, const char* message) const;

  // Statement operations: false, consuming nothing, unless the current line
  // begins with the keyword; else the statement is parsed, its value kept,
  // and the line consumed (with an error report when it did not parse).
  bool try_get_header(const char* keyword);
  bool try_get_float(const char* keyword);
  bool try_get_color(const char* keyword);
  bool try_get_string(const char* keyword);
  bool try_get_bbox(const char* keyword);
  bool try_get_references(const char* keyword);
  bool try_get_frame(const char* keyword);
  bool try_get_projection(const char* keyword, float unit);
  bool try_get_triangle(const char* keyword, float unit);
  bool try_get_line(const char* keyword, float unit);

  const char* get_last_header() const { return last_header; }
  const char* get_last_string() const { return last_string; }
  int get_last_reference_count() const { return last_reference_count; }
  const char* get_last_reference(int i) const { return last_references[i]; }
  float get_last_float() const { return last_float; }
  const Bbox& get_last_bbox() const { return last_bbox; }
  const Color& get_last_color() const { return last_color; }
  const HFrame& get_last_frame() const { return last_frame; }
  const Matrix4& get_last_projection() const { return last_projection; }
  const WDB_Triangle& get_last_triangle() const { return last_triangle; }
  bool get_last_triangle_is_colored() const { return last_triangle_colored; }
  const WDB_Line& get_last_line() const { return last_line; }
  bool get_last_line_is_colored() const { return last_line_colored; }
  bool get_last_line_is_lighted() const { return last_line_lighted; }
  bool get_last_line_is_textured() const { return last_line_textured; }

 private:
  WDB_Lex_Context(const WDB_Lex_Context&);
  WDB_Lex_Context& operator=(const WDB_Lex_Context&);

  void first_line();
  void convert_vrml(const char* header, size_t header_length);
  // One physical line without its end-of-line into `buffer`; false at the
  // end. A line too long for the buffer is cut there and the rest skipped;
  // `too_long` says so and `continued` whether it ended in a backslash.
  bool read_physical(char* buffer, bool& too_long, bool& continued);
  // The common case of a physical line: one that lies whole in `block`,
  // ends in a newline, holds no zero byte and fits onto the current line is
  // appended to it without its leading white space, straight from the
  // block. False, consuming nothing, for any other line; `continued` says
  // whether it ended in a backslash.
  bool append_whole_line(bool& continued);
  // The next byte of `file` through `block`, or EOF.
  int next_byte();
  // Refills `block` from `file`; false at its end.
  bool refill();
  // Appends text to the current line; false when it would not fit.
  bool append_to_current(const char* text);
  void report_too_long(const char* text);
  // Reports the message, consumes the line and returns false.
  bool refuse(const char* message);
  // The arguments after the first word.
  const char* arguments() const;

  Std_URL* url;
  Std_URL* base;
  int line;
  bool opened;
  bool conversion_failed = false;
  bool read_failed = false;
  // Padded for the number reader, which reads eight bytes at once.
  char current[LINE_SIZE + WDB_PARSE_PADDING];
  size_t current_length;
  char temporary_path[LINE_SIZE];
  FILE* file;
  WDB_Converter converter;
  // The file is read in large blocks, not a call per line.
  std::vector<char> block;
  size_t block_at = 0, block_end = 0;
  FILE* block_file = nullptr;  // the file `block` holds a piece of

  char last_header[NAME_SIZE];
  char last_string[NAME_SIZE];
  int last_reference_count;
  char last_references[MAX_REFERENCES][NAME_SIZE];
  float last_float;
  Bbox last_bbox;
  Color last_color;
  HFrame last_frame;
  Matrix4 last_projection;
  WDB_Triangle last_triangle;
  bool last_triangle_colored;
  WDB_Line last_line;
  bool last_line_colored;
  bool last_line_lighted;
  bool last_line_textured;
};
