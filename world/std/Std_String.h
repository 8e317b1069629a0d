// Text values of up to 32758 characters, always followed by a zero byte, and
// views of ranges of one string through which the range can be read,
// compared and replaced.
#pragma once

#include <cstring>
#include <iosfwd>

#include "Std_Obj.h"

// The storage of one string's text: a 4-byte header, then the characters and
// a zero byte at index len.
struct Std_Str_Rep {
  unsigned short len;
  unsigned short cap;  // most characters the block holds, the zero not counted
  char text[1];
};

// Shared by every empty string that never had storage; never written.
extern Std_Str_Rep _nil_Std_Str_Rep;

// Storage routines: each takes the storage a string has now and returns the
// storage it is to have. A length below 0 measures the text.
Std_Str_Rep* Snew(int n);
Std_Str_Rep* Salloc(Std_Str_Rep* old, const char* t, int tlen, int newlen);
Std_Str_Rep* Sresize(Std_Str_Rep* old, int n);
Std_Str_Rep* Scopy(Std_Str_Rep* old, const Std_Str_Rep* src);
Std_Str_Rep* Scat(Std_Str_Rep* old, const char* s, int slen, const char* t, int tlen);
Std_Str_Rep* Scat(Std_Str_Rep* old, const char* s, int slen, const char* t, int tlen,
                  const char* u, int ulen);
Std_Str_Rep* Sprepend(Std_Str_Rep* old, const char* t, int tlen);
Std_Str_Rep* Sreverse(const Std_Str_Rep* src, Std_Str_Rep* dest);
Std_Str_Rep* Supcase(const Std_Str_Rep* src, Std_Str_Rep* dest);
Std_Str_Rep* Sdowncase(const Std_Str_Rep* src, Std_Str_Rep* dest);
Std_Str_Rep* Scapitalize(const Std_Str_Rep* src, Std_Str_Rep* dest);

class Std_String;
class Std_Sub_String;

// The characters and length of a text operand.
struct Std_Text {
  const char* s;
  int len;
};

// The four kinds of text operand.
#define STD_TEXT_KINDS(X) X(const Std_String&) X(const Std_Sub_String&) X(const char*) X(char)

#define STD_STRING_TEXT_MEMBERS(T)            \
  Std_String& operator+=(T y);                \
  Std_String& prepend(T y);                   \
  int index(T y, int startpos = 0) const;     \
  bool contains(T y) const;                   \
  bool contains(T y, int pos) const;          \
  bool matches(T y, int pos = 0) const;       \
  int freq(T y) const;                        \
  Std_Sub_String at(T y, int startpos = 0);   \
  Std_Sub_String before(T y, int startpos = 0); \
  Std_Sub_String through(T y, int startpos = 0); \
  Std_Sub_String after(T y, int startpos = 0); \
  Std_Sub_String from(T y, int startpos = 0); \
  void del(T y, int startpos = 0);

class Std_String : public Std_Obj {
  friend class Std_Sub_String;
  friend struct Std_String_Storage;
  friend std::istream& operator>>(std::istream& s, Std_String& x);
  friend int readline(std::istream& s, Std_String& x, char terminator, int discard);

 public:
  STD_OBJ_IDENTITY(Std_String, "Std_String", Std_Obj)

  Std_String() : rep(&_nil_Std_Str_Rep) {}
  // The empty sentinel string, which takes no instance number.
  explicit Std_String(Std_Obj::Unnumbered u) : Std_Obj(u), rep(&_nil_Std_Str_Rep) {}
  Std_String(const Std_String& x);
  Std_String(const char* t);
  Std_String(const char* t, int n);  // n characters, zero bytes included
  Std_String(const Std_Sub_String& y);
  Std_String(char c);
  virtual ~Std_String();

  Std_String& operator=(const Std_String& y);
  Std_String& operator=(const Std_Sub_String& y);
  Std_String& operator=(const char* y);
  Std_String& operator=(char y);

  int length() const { return rep->len; }
  bool empty() const { return rep->len == 0; }
  const char* chars() const { return rep->text; }
  operator const char*() const { return rep->text; }
  int allocation() const { return rep->cap; }

  // Indexes 0 to length; others read a zero and write nowhere.
  char& operator[](int i);
  const char& operator[](int i) const;
  char elem(int i) const { return (*this)[i]; }
  char firstchar() const { return (*this)[0]; }
  char lastchar() const { return (*this)[length() - 1]; }
  // Room for n characters; the text and its length are kept.
  void alloc(int n);

  STD_TEXT_KINDS(STD_STRING_TEXT_MEMBERS)

  // Search within [0, sl): the index found, or -1. A start below 0 searches
  // backwards from sl + start.
  int search(int start, int sl, char c) const;
  int search(int start, int sl, const char* t, int tl = -1) const;
  // tl when t stands at the anchored place, else -1.
  int match(int start, int sl, int exact, const char* t, int tl = -1) const;

  Std_Sub_String at(int first, int len);
  Std_Sub_String operator()(int first, int len);
  Std_Sub_String before(int pos);
  Std_Sub_String through(int pos);
  Std_Sub_String after(int pos);
  Std_Sub_String from(int pos);

  void del(int pos, int len);
  int gsub(const Std_String& pat, const Std_String& repl);
  int gsub(const Std_Sub_String& pat, const Std_String& repl);
  int gsub(const char* pat, const Std_String& repl);
  int gsub(const char* pat, const char* repl);

  void reverse();
  void upcase();
  void downcase();
  void capitalize();

  int OK() const;

 private:
  Std_Sub_String _substr(int first, int l);
  int _gsub(const char* pat, int pl, const char* repl, int rl);
  int index_text(Std_Text y, int startpos) const;
  int freq_text(Std_Text y) const;

  Std_Str_Rep* rep;
};

#undef STD_STRING_TEXT_MEMBERS

// A view of len characters of a parent string from pos.
class Std_Sub_String : public Std_Obj {
  friend class Std_String;
  friend struct Std_String_Storage;

 public:
  STD_OBJ_IDENTITY(Std_Sub_String, "Std_Sub_String", Std_Obj)

  // No range check: the view makers of Std_String check.
  Std_Sub_String(Std_String& parent, int pos, int len)
      : parent(parent), pos(static_cast<unsigned short>(pos)), len(static_cast<unsigned short>(len)) {}
  Std_Sub_String(const Std_Sub_String& x) : Std_Obj(x), parent(x.parent), pos(x.pos), len(x.len) {}
  virtual ~Std_Sub_String() {}

  // Replaces the viewed range of the parent.
  Std_Sub_String& operator=(const Std_String& y);
  Std_Sub_String& operator=(const Std_Sub_String& y);
  Std_Sub_String& operator=(const char* y);
  Std_Sub_String& operator=(char y);

  int length() const { return len; }
  bool empty() const { return len == 0; }
  // Not terminated at the view's end.
  const char* chars() const { return parent.rep->text + pos; }

  bool contains(const Std_String& y) const;
  bool contains(const Std_Sub_String& y) const;
  bool contains(const char* y) const;
  bool contains(char y) const;

  int OK() const;

 private:
  void assign(const Std_Str_Rep* src, const char* t, int tl);

  Std_String& parent;
  unsigned short pos;
  unsigned short len;
};

extern Std_String _nil_Std_String;

inline Std_Text std_text(const Std_String& x) { return {x.chars(), x.length()}; }
inline Std_Text std_text(const Std_Sub_String& x) { return {x.chars(), x.length()}; }
inline Std_Text std_text(const char* t) {
  return {t ? t : "", t ? static_cast<int>(strlen(t)) : 0};
}
inline Std_Text std_text(const char& c) { return {&c, 1}; }

// Concatenation, building the result from no storage.
struct Std_String_Storage {
  static Std_String concatenation(Std_Text x, Std_Text y);
  static void cat(Std_Text x, Std_Text y, Std_String& r);
  static void cat(Std_Text x, Std_Text y, Std_Text z, Std_String& r);
};

#define STD_STRING_PLUS(A, B) \
  inline Std_String operator+(A x, B y) { return Std_String_Storage::concatenation(std_text(x), std_text(y)); }
#define STD_STRING_PLUS_ANY(A) \
  STD_STRING_PLUS(A, const Std_String&) STD_STRING_PLUS(A, const Std_Sub_String&) \
  STD_STRING_PLUS(A, const char*) STD_STRING_PLUS(A, char)
STD_STRING_PLUS_ANY(const Std_String&)
STD_STRING_PLUS_ANY(const Std_Sub_String&)
STD_STRING_PLUS(const char*, const Std_String&)
STD_STRING_PLUS(const char*, const Std_Sub_String&)
#undef STD_STRING_PLUS_ANY
#undef STD_STRING_PLUS

// cat (x, y, r) stores x then y in r; cat (x, y, z, r) stores x, y and z.
#define STD_STRING_CAT3(A, B) \
  inline void cat(A x, B y, Std_String& r) { Std_String_Storage::cat(std_text(x), std_text(y), r); }
#define STD_STRING_CAT3_ANY(A) \
  STD_STRING_CAT3(A, const Std_String&) STD_STRING_CAT3(A, const Std_Sub_String&) \
  STD_STRING_CAT3(A, const char*) STD_STRING_CAT3(A, char)
STD_STRING_CAT3_ANY(const Std_String&)
STD_STRING_CAT3_ANY(const Std_Sub_String&)
STD_STRING_CAT3_ANY(const char*)
#define STD_STRING_CAT4(A, B, C)                                 \
  inline void cat(A x, B y, C z, Std_String& r) {                \
    Std_String_Storage::cat(std_text(x), std_text(y), std_text(z), r); \
  }
#define STD_STRING_CAT4_ANY(A, B) \
  STD_STRING_CAT4(A, B, const Std_String&) STD_STRING_CAT4(A, B, const Std_Sub_String&) \
  STD_STRING_CAT4(A, B, const char*) STD_STRING_CAT4(A, B, char)
#define STD_STRING_CAT4_ANY2(A) \
  STD_STRING_CAT4_ANY(A, const Std_String&) STD_STRING_CAT4_ANY(A, const Std_Sub_String&) \
  STD_STRING_CAT4_ANY(A, const char*)
STD_STRING_CAT4_ANY2(const Std_String&)
STD_STRING_CAT4_ANY2(const char*)
#undef STD_STRING_CAT3
#undef STD_STRING_CAT3_ANY
#undef STD_STRING_CAT4
#undef STD_STRING_CAT4_ANY
#undef STD_STRING_CAT4_ANY2

// Negative, zero or positive as x sorts before, equal to or after y.
int compare(const Std_String& x, const Std_String& y);
int compare(const Std_String& x, const char* y);
int compare(const Std_String& x, const Std_Sub_String& y);
int compare(const Std_Sub_String& x, const Std_String& y);
int compare(const Std_Sub_String& x, const Std_Sub_String& y);
int compare(const Std_Sub_String& x, const char* y);
// The same, with the ASCII letters compared regardless of case.
int fcompare(const Std_String& x, const Std_String& y);

#define STD_STRING_RELATIONS(A, B, RESULT)                           \
  inline bool operator==(A x, B y) { return (RESULT) == 0; }         \
  inline bool operator!=(A x, B y) { return (RESULT) != 0; }         \
  inline bool operator<(A x, B y) { return (RESULT) < 0; }           \
  inline bool operator<=(A x, B y) { return (RESULT) <= 0; }         \
  inline bool operator>(A x, B y) { return (RESULT) > 0; }           \
  inline bool operator>=(A x, B y) { return (RESULT) >= 0; }
STD_STRING_RELATIONS(const Std_String&, const Std_String&, compare(x, y))
STD_STRING_RELATIONS(const Std_String&, const char*, compare(x, y))
STD_STRING_RELATIONS(const Std_String&, const Std_Sub_String&, compare(x, y))
STD_STRING_RELATIONS(const Std_Sub_String&, const Std_String&, -compare(y, x))
STD_STRING_RELATIONS(const Std_Sub_String&, const Std_Sub_String&, compare(x, y))
STD_STRING_RELATIONS(const Std_Sub_String&, const char*, compare(x, y))
#undef STD_STRING_RELATIONS

// Changed copies; x is left alone.
Std_String reverse(const Std_String& x);
Std_String upcase(const Std_String& x);
Std_String downcase(const Std_String& x);
Std_String capitalize(const Std_String& x);

Std_String replicate(char ch, int n);
Std_String replicate(const Std_String& y, int n);
Std_String common_prefix(const Std_String& x, const Std_String& y, int startpos = 0);
Std_String common_suffix(const Std_String& x, const Std_String& y, int startpos = -1);

// Stores at most n pieces of src cut at sep; returns the number stored.
int split(const Std_String& src, Std_String results[], int n, const Std_String& sep);
// The n texts with sep between neighbours.
Std_String join(const Std_String src[], int n, const Std_String& sep);

std::ostream& operator<<(std::ostream& s, const Std_String& x);
std::ostream& operator<<(std::ostream& s, const Std_Sub_String& x);
// Reads one word.
std::istream& operator>>(std::istream& s, Std_String& x);
// Reads up to and including the terminator; returns the characters stored.
int readline(std::istream& s, Std_String& x, char terminator = '\n', int discard = 1);
