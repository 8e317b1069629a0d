// Reading the pieces of one world text statement: names, quoted strings and
// numbers, each bounded by the size of the buffer it goes into.
#pragma once

// The characters of names: letters, digits and - _ . / + *.
bool wdb_is_name_char(char c);

// A cursor over one line of text, followed by WDB_PARSE_PADDING readable
// bytes after its zero (see wdb_number.h). Every operation skips the white
// space in front of what it reads; on failure the cursor stays where it was.
class WDB_Scanner {
 public:
  explicit WDB_Scanner(const char* text) : at(text) {}

  // Skips the first word (a run of name characters) of the line.
  void skip_word();
  // The exact characters of `word` come next.
  bool expect(const char* word);
  // A number as the C library's "%f" reads it.
  bool number(float& value);
  bool numbers(float* values, int count);

  // Results of name and string: the length read, 0 for none, or TOO_LONG
  // when the text does not fit `size` bytes (nothing is written beyond).
  static const int TOO_LONG = -1;
  // A run of name characters.
  int name(char* out, int size);
  // A double quote, then everything up to the next one (or the end of the
  // line); at least one character. \" stands for a double quote inside.
  int string(char* out, int size);

  const char* rest() const { return at; }

 private:
  void skip_space();

  const char* at;
};
