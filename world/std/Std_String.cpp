/*
 * Stores counted, zero-terminated texts in blocks of their own and builds searching, editing,
 * comparison, joining and stream input and output on them. The S... routines take an old block and
 * hand back the block to use from then on, which may be another one, so a caller has to store the
 * result in its rep. A null block and the shared nil block both mean "no text yet"; neither is
 * freed or written to. Searches report a miss as -1, which _substr turns into an empty view of the
 * nil string, and assigning to that view does nothing. A Std_Sub_String holds only a position and
 * a length in its parent, so its edits replace or rewrite the parent's block.
 */
#include "Std_String.h"

#include <cctype>
#include <istream>
#include <ostream>

#include "Std_Assert.h"
#include "Std_GC.h"

// Shared by any number of strings, so no routine may write to it. Code about to change a text
// first tests is_nil and takes a block from Snew instead.
Std_Str_Rep _nil_Std_Str_Rep = {0, 1, {0}};

// Made before any other static object of the program may need the nil view.
Std_String _nil_Std_String __attribute__((init_priority(101))){Std_Obj::Unnumbered()};

namespace {

// Keeps lengths and capacities within an unsigned short: the largest block that passes is 32768, a
// request of 32764 bytes with room for 32758 characters.
const int MAX_BLOCK_REQUEST = 32767;

bool is_nil(const Std_Str_Rep* r) { return r == nullptr || r == &_nil_Std_Str_Rep; }

// The nil block is static storage and did not come from the allocator, so it must not reach
// std_gc_free.
void release(Std_Str_Rep* r) {
  if (!is_nil(r)) std_gc_free(r);
}

// A negative length asks for the length up to the terminating zero, and a null text then counts as
// empty. A length of zero or more is taken as given, so counted texts may contain zero bytes.
int measure(const char* t, int tlen) {
  if (tlen >= 0) return tlen;
  return t ? static_cast<int>(strlen(t)) : 0;
}

// Whether t starts inside the current text of r.
bool starts_inside(const char* t, const Std_Str_Rep* r) {
  // The position of the terminating zero is not inside, so an empty text gives false for any
  // pointer.
  return !is_nil(r) && t >= r->text && t < r->text + r->len;
}

// Source and target may overlap, hence memmove. With n of 0 the source is not touched and may be
// null.
void copy_text(char* to, const char* from, int n) {
  if (n > 0 && to != from) memmove(to, from, n);
}

// Writes the pieces one after another, reusing old when they fit. The first piece may lie in old,
// since it moves to the front before anything else is written; appending passes old's own text
// there, and copy_text then skips the copy. A later piece inside old, as in x += x, would be
// overwritten before its turn, so that case takes a new block.
Std_Str_Rep* concatenate(Std_Str_Rep* old, const Std_Text* pieces, int count) {
  if (is_nil(old)) old = nullptr;
  long total = 0;
  bool overlaps = false;
  for (int i = 0; i < count; ++i) {
    total += pieces[i].len;
    if (i > 0 && starts_inside(pieces[i].s, old)) overlaps = true;
  }
  // The sum is kept in a long and cut to the largest int, so an excessive length reaches Snew's
  // range check instead of wrapping to a small number.
  Std_Str_Rep* r = (old == nullptr || old->cap < total || overlaps)
                       ? Snew(total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total))
                       : old;
  int offset = 0;
  for (int i = 0; i < count; ++i) {
    copy_text(r->text + offset, pieces[i].s, pieces[i].len);
    offset += pieces[i].len;
  }
  r->text[offset] = '\0';
  r->len = static_cast<unsigned short>(offset);
  // Released only now because the pieces may have pointed into the old block.
  if (old && r != old) release(old);
  return r;
}

// The result is cut to -128..127, so its sign follows the byte order only while the two values are
// less than 128 apart: 97 against 233 is -136, which comes out as 120.
int wrapped_difference(char a, char b) {
  return static_cast<signed char>(static_cast<unsigned char>(a) - static_cast<unsigned char>(b));
}

// Over the shorter length, the first differing pair; else the length difference.
int compare_counted(const char* a, int alen, const char* b, int blen) {
  // Equal over the shorter length means the shorter text sorts first: "ab" against "abcd" gives
  // -2.
  int n = alen < blen ? alen : blen;
  for (int i = 0; i < n; ++i)
    if (a[i] != b[i]) return wrapped_difference(a[i], b[i]);
  return alen - blen;
}

// Changes a to z only and ignores the locale, unlike the toupper used by Supcase.
char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// With src equal to dest the change is made in place and nothing is allocated; this is how the
// members call the case and reversal routines. A nil block passes through too, and as its length
// is 0 the callers' loops never write to it.
Std_Str_Rep* copy_for_change(const Std_Str_Rep* src, Std_Str_Rep* dest) {
  if (src == dest) return dest;
  return Salloc(dest, src->text, src->len, src->len);
}

}  // namespace

// ---- storage routines

Std_Str_Rep* Snew(int n) {
  // Sizes double from 16 until the text and 10 more bytes fit, which leaves spare room for growth.
  // For n = 6 the block stays 16 with capacity 6; for n = 7 it becomes 32 with capacity 22. The
  // text is left unset, so the caller must write the characters, the terminating zero and the
  // length.
  long block = 16;
  while (block < static_cast<long>(n) + 10) block *= 2;
  long request = block - 4;
  if (request >= MAX_BLOCK_REQUEST)
    std_assert(STD_FATAL, "Std_String: Requested length out of range", "Std_String", 137);
  Std_Str_Rep* r = static_cast<Std_Str_Rep*>(std_gc_alloc(request, GCAtomic));
  r->len = 0;
  r->cap = static_cast<unsigned short>(block - 10);
  return r;
}

// Makes a block of length newlen that starts with t. When newlen exceeds tlen, the characters
// between the two zeros are not set. t may point into old, as when a string is assigned a view of
// itself: memmove copes with the overlap, and an outgrown block is released after the copy.
Std_Str_Rep* Salloc(Std_Str_Rep* old, const char* t, int tlen, int newlen) {
  if (is_nil(old)) old = nullptr;
  tlen = measure(t, tlen);
  if (newlen < tlen) newlen = tlen;
  Std_Str_Rep* r = (old && old->cap >= newlen) ? old : Snew(newlen);
  copy_text(r->text, t, tlen);
  r->text[tlen] = '\0';
  r->text[newlen] = '\0';
  r->len = static_cast<unsigned short>(newlen);
  if (old && r != old) release(old);
  return r;
}

// Sets the length to n without writing a zero there, so callers must end the text themselves. The
// old characters survive a move because len + 1 bytes are copied; code that has written past len
// must therefore update len before calling.
Std_Str_Rep* Sresize(Std_Str_Rep* old, int n) {
  if (n < 0) n = 0;
  if (is_nil(old)) old = nullptr;
  Std_Str_Rep* r = old;
  if (old == nullptr) {
    r = Snew(n);
  } else if (old->cap < n) {
    r = Snew(n);
    memcpy(r->text, old->text, old->len + 1);
    release(old);
  }
  r->len = static_cast<unsigned short>(n);
  return r;
}

// An empty source empties old in place and keeps its capacity. Two nil arguments yield the shared
// nil block, so copying a string without text allocates nothing.
Std_Str_Rep* Scopy(Std_Str_Rep* old, const Std_Str_Rep* src) {
  if (is_nil(old)) old = nullptr;
  if (is_nil(src)) src = nullptr;
  if (old == src) return old ? old : &_nil_Std_Str_Rep;
  if (src == nullptr) {
    old->len = 0;
    old->text[0] = '\0';
    return old;
  }
  int n = src->len;
  Std_Str_Rep* r = (old && old->cap >= n) ? old : Snew(n);
  memcpy(r->text, src->text, n);
  r->text[n] = '\0';
  r->len = static_cast<unsigned short>(n);
  if (old && r != old) release(old);
  return r;
}

Std_Str_Rep* Scat(Std_Str_Rep* old, const char* s, int slen, const char* t, int tlen) {
  Std_Text pieces[2] = {{s, measure(s, slen)}, {t, measure(t, tlen)}};
  return concatenate(old, pieces, 2);
}

Std_Str_Rep* Scat(Std_Str_Rep* old, const char* s, int slen, const char* t, int tlen,
                  const char* u, int ulen) {
  Std_Text pieces[3] = {{s, measure(s, slen)}, {t, measure(t, tlen)}, {u, measure(u, ulen)}};
  return concatenate(old, pieces, 3);
}

Std_Str_Rep* Sprepend(Std_Str_Rep* old, const char* t, int tlen) {
  Std_Str_Rep* current = is_nil(old) ? nullptr : old;
  int current_length = current ? current->len : 0;
  tlen = measure(t, tlen);
  int newlen = current_length + tlen;
  // Moving the current text right would also move a t that lies inside it, so that case needs a
  // new block, as does a lack of capacity.
  bool fresh = current == nullptr || current->cap < newlen || starts_inside(t, current);
  Std_Str_Rep* r = fresh ? Snew(newlen) : current;
  // Moves the zero along with the text: putting "ab" before "cd" shifts 3 bytes to offset 2, then
  // fills offsets 0 and 1. The order matters in place, since writing t first would destroy the
  // start of the text.
  if (current) memmove(r->text + tlen, current->text, current_length + 1);
  copy_text(r->text, t, tlen);
  r->text[newlen] = '\0';
  r->len = static_cast<unsigned short>(newlen);
  if (fresh && current) release(current);
  return r;
}

Std_Str_Rep* Sreverse(const Std_Str_Rep* src, Std_Str_Rep* dest) {
  Std_Str_Rep* r = copy_for_change(src, dest);
  for (int i = 0, j = r->len - 1; i < j; ++i, --j) {
    char c = r->text[i];
    r->text[i] = r->text[j];
    r->text[j] = c;
  }
  return r;
}

Std_Str_Rep* Supcase(const Std_Str_Rep* src, Std_Str_Rep* dest) {
  Std_Str_Rep* r = copy_for_change(src, dest);
  for (int i = 0; i < r->len; ++i) {
    unsigned char c = static_cast<unsigned char>(r->text[i]);
    if (islower(c)) r->text[i] = static_cast<char>(toupper(c));
  }
  return r;
}

Std_Str_Rep* Sdowncase(const Std_Str_Rep* src, Std_Str_Rep* dest) {
  Std_Str_Rep* r = copy_for_change(src, dest);
  for (int i = 0; i < r->len; ++i) {
    unsigned char c = static_cast<unsigned char>(r->text[i]);
    if (isupper(c)) r->text[i] = static_cast<char>(tolower(c));
  }
  return r;
}

// A word starts at a letter or digit and runs on through letters, digits and apostrophes; its
// first letter is raised and the rest lowered. "don't STOP" becomes "Don't Stop", and "3RD"
// becomes "3rd" because the digit already opens the word.
Std_Str_Rep* Scapitalize(const Std_Str_Rep* src, Std_Str_Rep* dest) {
  Std_Str_Rep* r = copy_for_change(src, dest);
  char* text = r->text;
  int n = r->len;
  int i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (islower(c)) {
      text[i] = static_cast<char>(toupper(c));
    } else if (!isupper(c) && !isdigit(c)) {
      ++i;
      continue;
    }
    for (++i; i < n; ++i) {
      unsigned char w = static_cast<unsigned char>(text[i]);
      if (!isalnum(w) && w != '\'') break;
      text[i] = static_cast<char>(tolower(w));
    }
    ++i;  // the character that ends the word is passed over
  }
  return r;
}

// ---- Std_String: construction and assignment

Std_String::Std_String(const Std_String& x) : Std_Obj(x), rep(Scopy(nullptr, x.rep)) {}
// A null or empty t still gets a block of its own, not the nil one.
Std_String::Std_String(const char* t) : rep(Salloc(nullptr, t, -1, -1)) {}
Std_String::Std_String(const char* t, int n) : rep(Salloc(nullptr, t, n, n)) {}
Std_String::Std_String(const Std_Sub_String& y)
    : rep(Salloc(nullptr, y.chars(), y.length(), y.length())) {}
Std_String::Std_String(char c) : rep(Salloc(nullptr, &c, 1, 1)) {}

// Pointing rep back at the nil block means that nothing is left to release a second time.
Std_String::~Std_String() {
  release(rep);
  rep = &_nil_Std_Str_Rep;
}

Std_String& Std_String::operator=(const Std_String& y) {
  if (this != &y) rep = Scopy(rep, y.rep);
  return *this;
}
Std_String& Std_String::operator=(const Std_Sub_String& y) {
  rep = Salloc(rep, y.chars(), y.length(), y.length());
  return *this;
}
Std_String& Std_String::operator=(const char* y) {
  rep = Salloc(rep, y, -1, -1);
  return *this;
}
Std_String& Std_String::operator=(char y) {
  rep = Salloc(rep, &y, 1, 1);
  return *this;
}

// The reference can be written through, so a string on the nil block first gets its own. An index
// equal to the length reaches the terminating zero. Any other index outside the text gets a
// scratch character, reset on each such call so that earlier writes to it do not show.
char& Std_String::operator[](int i) {
  static char nowhere;
  if (is_nil(rep)) rep = Snew(0);
  if (i < 0 || i > rep->len) {
    nowhere = '\0';
    return nowhere;
  }
  return rep->text[i];
}

const char& Std_String::operator[](int i) const {
  static const char zero = '\0';
  if (i < 0 || i > rep->len) return zero;
  return rep->text[i];
}

// Reserves room without changing the length. Sresize sets the length to n, so the old one is put
// back. A block that is already large enough stays, and a smaller n does not shorten the text.
void Std_String::alloc(int n) {
  int keep = length();
  rep = Sresize(rep, n);
  if (!is_nil(rep)) rep->len = static_cast<unsigned short>(keep);
}

int Std_String::OK() const {
  if (rep == nullptr || rep->len > rep->cap || rep->text[rep->len] != '\0')
    std_assert(STD_FATAL, "invariant failure", "Std_String", 1163);
  return 1;
}

// ---- search

int Std_String::search(int start, int sl, char c) const {
  // sl is the end of the searched stretch, cut to the text's length. A negative start searches
  // backwards and counts from that end: with sl = 5, a start of -1 begins at index 4.
  if (sl > length()) sl = length();
  if (sl <= 0) return -1;
  const char* s = rep->text;
  if (start >= 0) {
    for (int i = start; i < sl; ++i)
      if (s[i] == c) return i;
  } else {
    for (int i = sl + start; i >= 0; --i)
      if (s[i] == c) return i;
  }
  return -1;
}

int Std_String::search(int start, int sl, const char* t, int tl) const {
  tl = measure(t, tl);
  if (sl > length()) sl = length();
  if (sl <= 0 || tl <= 0) return -1;
  const char* s = rep->text;
  if (start >= 0) {
    for (int i = start; i <= sl - tl; ++i)
      if (memcmp(s + i, t, tl) == 0) return i;
  } else {
    // Backwards, start names the last character of a candidate, not its first. In "abcabc",
    // looking for "bc" from -1 tries end 5 and returns 4; from -2 it begins at end 4 and returns
    // 1.
    for (int end = sl + start; end >= tl - 1; --end)
      if (end < sl && memcmp(s + end - tl + 1, t, tl) == 0) return end - tl + 1;
  }
  return -1;
}

// Returns the matched length, or -1. A negative start fixes where the match ends: with sl = 5 and
// tl = 2, a start of -1 compares at index 3. For a start of zero or more, exact demands that the
// pattern fill everything from there to sl. An empty pattern does not match, not even an empty
// text.
int Std_String::match(int start, int sl, int exact, const char* t, int tl) const {
  tl = measure(t, tl);
  if (sl > length()) sl = length();
  if (start < 0) {
    start = sl + start - tl + 1;
    if (start < 0 || (exact && start != 0)) return -1;
  } else if (exact && sl - start != tl) {
    return -1;
  }
  if (sl == 0 || tl == 0 || sl - start < tl || start >= sl) return -1;
  return memcmp(rep->text + start, t, tl) == 0 ? tl : -1;
}

int Std_String::index_text(Std_Text y, int startpos) const {
  return search(startpos, length(), y.s, y.len);
}

int Std_String::freq_text(Std_Text y) const {
  int count = 0;
  // Each position is tried, so overlapping occurrences count: "aa" is found twice in "aaa".
  for (int i = 0; i < length(); ++i)
    if (match(i, length(), 0, y.s, y.len) >= 0) ++count;
  return count;
}

// ---- views

Std_Sub_String Std_String::_substr(int first, int l) {
  // The one range check for the views. The callers below pass results of searches and subtractions
  // unchecked and rely on a negative position or length ending here.
  if (first < 0 || l < 0 || first + l > length()) return Std_Sub_String(_nil_Std_String, 0, 0);
  return Std_Sub_String(*this, first, l);
}

Std_Sub_String Std_String::at(int first, int len) { return _substr(first, len); }
Std_Sub_String Std_String::operator()(int first, int len) { return _substr(first, len); }
Std_Sub_String Std_String::before(int pos) { return _substr(0, pos); }
Std_Sub_String Std_String::through(int pos) { return _substr(0, pos + 1); }
Std_Sub_String Std_String::after(int pos) { return _substr(pos + 1, length() - pos - 1); }
Std_Sub_String Std_String::from(int pos) { return _substr(pos, length() - pos); }

// ---- the members taking any kind of text

#define STD_STRING_TEXT_DEFINITIONS(T)                                              \
  Std_String& Std_String::operator+=(T y) {                                         \
    Std_Text t = std_text(y);                                                       \
    rep = Scat(rep, rep->text, rep->len, t.s, t.len);                               \
    return *this;                                                                   \
  }                                                                                 \
  Std_String& Std_String::prepend(T y) {                                            \
    Std_Text t = std_text(y);                                                       \
    rep = Sprepend(rep, t.s, t.len);                                                \
    return *this;                                                                   \
  }                                                                                 \
  int Std_String::index(T y, int startpos) const { return index_text(std_text(y), startpos); } \
  bool Std_String::contains(T y) const {                                            \
    Std_Text t = std_text(y);                                                       \
    return search(0, length(), t.s, t.len) >= 0;                                    \
  }                                                                                 \
  bool Std_String::contains(T y, int pos) const {                                   \
    Std_Text t = std_text(y);                                                       \
    return match(pos, length(), 0, t.s, t.len) >= 0;                                \
  }                                                                                 \
  bool Std_String::matches(T y, int pos) const {                                    \
    Std_Text t = std_text(y);                                                       \
    return match(pos, length(), 1, t.s, t.len) >= 0;                                \
  }                                                                                 \
  int Std_String::freq(T y) const { return freq_text(std_text(y)); }                \
  Std_Sub_String Std_String::at(T y, int startpos) {                                \
    Std_Text t = std_text(y);                                                       \
    return _substr(index_text(t, startpos), t.len);                                 \
  }                                                                                 \
  Std_Sub_String Std_String::before(T y, int startpos) {                            \
    return _substr(0, index_text(std_text(y), startpos));                           \
  }                                                                                 \
  Std_Sub_String Std_String::through(T y, int startpos) {                           \
    Std_Text t = std_text(y);                                                       \
    int f = index_text(t, startpos);                                                \
    return f < 0 ? _substr(0, -1) : _substr(0, f + t.len);                          \
  }                                                                                 \
  Std_Sub_String Std_String::after(T y, int startpos) {                             \
    Std_Text t = std_text(y);                                                       \
    int f = index_text(t, startpos);                                                \
    return f < 0 ? _substr(-1, 0) : _substr(f + t.len, length() - f - t.len);       \
  }                                                                                 \
  Std_Sub_String Std_String::from(T y, int startpos) {                              \
    int f = index_text(std_text(y), startpos);                                      \
    return _substr(f, length() - f);                                                \
  }                                                                                 \
  void Std_String::del(T y, int startpos) {                                         \
    Std_Text t = std_text(y);                                                       \
    del(index_text(t, startpos), t.len);                                            \
  }
// Gives each kind of text the same members, by way of std_text's pointer and length. A miss of -1
// mostly fails in _substr or del by itself, but through and after test it first: -1 plus a pattern
// length of 3 would be 2, a position that looks valid. Appending passes the string's own text as
// the first piece, so concatenate can extend the block in place.
STD_TEXT_KINDS(STD_STRING_TEXT_DEFINITIONS)
#undef STD_STRING_TEXT_DEFINITIONS

// ---- editing

void Std_String::del(int pos, int len) {
  // A range that is not wholly inside the text deletes nothing; it is not cut to fit. The move
  // includes the terminating zero.
  if (pos < 0 || len <= 0 || pos + len > length()) return;
  memmove(rep->text + pos, rep->text + pos + len, length() - pos - len + 1);
  rep->len = static_cast<unsigned short>(rep->len - len);
}

// Builds the result in a second block and leaves rep alone until the end, so pat and repl may be
// parts of this string. si is the read position, xi the write position and remaining the unread
// length. Replacements are not searched again and matches do not overlap: "aa" is replaced once in
// "aaa", although freq_text counts two.
int Std_String::_gsub(const char* pat, int pl, const char* repl, int rl) {
  pl = measure(pat, pl);
  rl = measure(repl, rl);
  int sl = length();
  if (sl == 0 || pl < 1 || sl < pl) return 0;
  int si = 0, xi = 0, remaining = sl, count = 0;
  Std_Str_Rep* out = nullptr;
  while (remaining >= pl) {
    int f = search(si, sl, pat, pl);
    if (f < 0) break;
    // The result's length if this were the last match. Turning "-" into "--" in "a-b-c" needs 5 +
    // 2 - 1 = 6 at first and 3 + 3 + 2 - 1 = 7 at the second match, which outgrows the capacity of
    // 6.
    int needed = xi + remaining + rl - pl;
    if (out == nullptr || needed >= out->cap) {
      // Sresize copies only up to len, and len still holds the size asked for earlier, so it is
      // set to what has really been written.
      if (out) out->len = static_cast<unsigned short>(xi);
      out = Sresize(out, needed);
    }
    copy_text(out->text + xi, rep->text + si, f - si);
    copy_text(out->text + xi + f - si, repl, rl);
    xi += f - si + rl;
    remaining -= f - si + pl;
    si = f + pl;
    ++count;
  }
  if (count == 0) return 0;
  copy_text(out->text + xi, rep->text + si, remaining);
  int newlen = xi + remaining;
  out->text[newlen] = '\0';
  out->len = static_cast<unsigned short>(newlen);
  // Keeps the string's own block when the result fits, and with it any room reserved by alloc;
  // otherwise the work block becomes the string's.
  if (rep->cap >= newlen) {
    memcpy(rep->text, out->text, newlen + 1);
    rep->len = static_cast<unsigned short>(newlen);
    release(out);
  } else {
    release(rep);
    rep = out;
  }
  return count;
}

int Std_String::gsub(const Std_String& pat, const Std_String& repl) {
  return _gsub(pat.chars(), pat.length(), repl.chars(), repl.length());
}
int Std_String::gsub(const Std_Sub_String& pat, const Std_String& repl) {
  return _gsub(pat.chars(), pat.length(), repl.chars(), repl.length());
}
int Std_String::gsub(const char* pat, const Std_String& repl) {
  return _gsub(pat, -1, repl.chars(), repl.length());
}
// A null or empty pattern replaces nothing and returns 0; a null replacement measures as empty and
// so removes the matches.
int Std_String::gsub(const char* pat, const char* repl) { return _gsub(pat, -1, repl, -1); }

void Std_String::reverse() { rep = Sreverse(rep, rep); }
void Std_String::upcase() { rep = Supcase(rep, rep); }
void Std_String::downcase() { rep = Sdowncase(rep, rep); }
void Std_String::capitalize() { rep = Scapitalize(rep, rep); }

Std_String reverse(const Std_String& x) {
  Std_String r(x);
  r.reverse();
  return r;
}
Std_String upcase(const Std_String& x) {
  Std_String r(x);
  r.upcase();
  return r;
}
Std_String downcase(const Std_String& x) {
  Std_String r(x);
  r.downcase();
  return r;
}
Std_String capitalize(const Std_String& x) {
  Std_String r(x);
  r.capitalize();
  return r;
}

Std_String replicate(char ch, int n) {
  Std_String r;
  if (n <= 0) return Std_String("");
  // Reserving the full length first lets each append below work in the same block.
  r.alloc(n);
  for (int i = 0; i < n; ++i) r += ch;
  return r;
}

Std_String replicate(const Std_String& y, int n) {
  Std_String r("");
  if (n <= 0 || y.empty()) return r;
  // Multiplied as a long and cut to the largest int, so that too large a result is stopped in
  // Snew.
  long total = static_cast<long>(y.length()) * n;
  r.alloc(total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total));
  for (int i = 0; i < n; ++i) r += y;
  return r;
}

// Compares both texts from the same index startpos on. "abcde" and "abxde" give "ab" from 0 and
// "de" from 3.
Std_String common_prefix(const Std_String& x, const Std_String& y, int startpos) {
  if (startpos < 0) return Std_String("");
  int i = startpos;
  while (i < x.length() && i < y.length() && x.chars()[i] == y.chars()[i]) ++i;
  if (i <= startpos) return Std_String("");
  return Std_String(x.chars() + startpos, i - startpos);
}

// startpos counts from the end of each text, -1 being the last character; zero or more yields an
// empty result. For "testing" and "king" from -1, i runs from 6 down to 3 and the 3 characters
// after it, "ing", are returned.
Std_String common_suffix(const Std_String& x, const Std_String& y, int startpos) {
  int last = x.length() + startpos;
  int i = last;
  int j = y.length() + startpos;
  while (i >= 0 && j >= 0 && i < x.length() && j < y.length() && x.chars()[i] == y.chars()[j]) {
    --i;
    --j;
  }
  if (i >= last) return Std_String("");
  return Std_String(x.chars() + i + 1, last - i);
}

// Fills at most n results, returns how many, and drops what is left of the text. "a,,b" gives "a",
// "" and "b", but a separator at the very end adds no empty piece. An empty separator is never
// found, so the whole text becomes one piece.
int split(const Std_String& src, Std_String results[], int n, const Std_String& sep) {
  // Working on a copy allows src to be one of the results.
  Std_String text(src);
  int pos = 0, i = 0;
  while (i < n && pos < text.length()) {
    int f = text.search(pos, text.length(), sep.chars(), sep.length());
    if (f < 0) f = text.length();
    results[i] = Std_String(text.chars() + pos, f - pos);
    ++i;
    pos = f + sep.length();
  }
  return i;
}

Std_String join(const Std_String src[], int n, const Std_String& sep) {
  Std_String r("");
  if (n < 1) return r;
  // n pieces have n - 1 separators between them; with the total reserved, the appends need no
  // further block.
  long total = static_cast<long>(sep.length()) * (n - 1);
  for (int i = 0; i < n; ++i) total += src[i].length();
  r.alloc(total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total));
  for (int i = 0; i < n; ++i) {
    if (i > 0) r += sep;
    r += src[i];
  }
  return r;
}

// ---- comparison

int compare(const Std_String& x, const Std_String& y) { return compare(x, y.chars()); }

// Stops at the first zero byte, and so does the comparison of two strings, which comes through
// here. The comparisons of views go by length instead. A null y counts as an empty text.
int compare(const Std_String& x, const char* y) {
  const char* a = x.chars();
  if (y == nullptr) return a[0] != '\0' ? 1 : 0;
  for (;; ++a, ++y) {
    if (*a != *y) return wrapped_difference(*a, *y);
    if (*a == '\0') return 0;
  }
}

int compare(const Std_String& x, const Std_Sub_String& y) {
  return compare_counted(x.chars(), x.length(), y.chars(), y.length());
}
int compare(const Std_Sub_String& x, const Std_String& y) {
  return compare_counted(x.chars(), x.length(), y.chars(), y.length());
}
int compare(const Std_Sub_String& x, const Std_Sub_String& y) {
  return compare_counted(x.chars(), x.length(), y.chars(), y.length());
}

int compare(const Std_Sub_String& x, const char* y) {
  if (y == nullptr) return x.length();
  const char* a = x.chars();
  for (int i = 0; i < x.length(); ++i) {
    if (a[i] != y[i]) return wrapped_difference(a[i], y[i]);
  }
  // The view matched up to its end, so y is either equal or longer.
  return y[x.length()] != '\0' ? -1 : 0;
}

// Compares without regard to ASCII case, then by length: "ABC" equals "abc", and "ab" against
// "ABCD" gives -2.
int fcompare(const Std_String& x, const Std_String& y) {
  int n = x.length() < y.length() ? x.length() : y.length();
  const char* a = x.chars();
  const char* b = y.chars();
  for (int i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    char ua = upper_ascii(a[i]), ub = upper_ascii(b[i]);
    if (ua != ub) return wrapped_difference(ua, ub);
  }
  return x.length() - y.length();
}

// ---- concatenation

Std_String Std_String_Storage::concatenation(Std_Text x, Std_Text y) {
  Std_String r;
  r.rep = Scat(r.rep, x.s, x.len, y.s, y.len);
  return r;
}

// r may also supply x or y, since concatenate takes a new block when a later piece lies in the old
// one.
void Std_String_Storage::cat(Std_Text x, Std_Text y, Std_String& r) {
  r.rep = Scat(r.rep, x.s, x.len, y.s, y.len);
}

void Std_String_Storage::cat(Std_Text x, Std_Text y, Std_Text z, Std_String& r) {
  r.rep = Scat(r.rep, x.s, x.len, y.s, y.len, z.s, z.len);
}

// ---- Std_Sub_String

void Std_Sub_String::assign(const Std_Str_Rep* src, const char* t, int tl) {
  // The nil string stands for a failed search or range, so storing into such a view changes
  // nothing.
  if (&parent == &_nil_Std_String) return;
  Std_Str_Rep* old = parent.rep;
  int parent_length = old->len;
  if (pos + len > parent_length) return;  // a stale view describes nothing
  tl = measure(t, tl);
  // A text taken from the parent itself would be disturbed by moving the tail; marking src as old
  // sends it to the fresh-block branch.
  if (starts_inside(t, old)) src = old;
  int newlen = parent_length - len + tl;
  // Replacing the "ell" of "hello" by "ipp!" gives a newlen of 5 - 3 + 4 = 6 and a tail of 5 - 1 -
  // 3 + 1 = 2 bytes, the "o" and the zero.
  int tail = parent_length - pos - len + 1;  // the text after the view and its zero
  if (src == old || is_nil(old) || newlen >= old->cap) {
    Std_Str_Rep* fresh = Sresize(nullptr, newlen);
    memcpy(fresh->text, old->text, pos);
    copy_text(fresh->text + pos, t, tl);
    memcpy(fresh->text + pos + tl, old->text + pos + len, tail);
    // Must follow the three copies, because t and both kept parts may lie in the old block.
    release(old);
    parent.rep = fresh;
  } else if (tl == len) {
    copy_text(old->text + pos, t, tl);
  } else if (tl < len) {
    copy_text(old->text + pos, t, tl);
    memmove(old->text + pos + tl, old->text + pos + len, tail);
  } else {
    // The tail has to move before the longer text is written, or the text would overwrite the
    // tail's beginning.
    memmove(old->text + pos + tl, old->text + pos + len, tail);
    copy_text(old->text + pos, t, tl);
  }
  parent.rep->len = static_cast<unsigned short>(newlen);
}

Std_Sub_String& Std_Sub_String::operator=(const Std_String& y) {
  assign(y.rep, y.chars(), y.length());
  return *this;
}
// Passing the block of y's parent lets assign notice that both views belong to the same string.
Std_Sub_String& Std_Sub_String::operator=(const Std_Sub_String& y) {
  assign(y.parent.rep, y.chars(), y.length());
  return *this;
}
Std_Sub_String& Std_Sub_String::operator=(const char* y) {
  assign(nullptr, y, -1);
  return *this;
}
Std_Sub_String& Std_Sub_String::operator=(char y) {
  assign(nullptr, &y, 1);
  return *this;
}

#define STD_SUB_STRING_CONTAINS(T)                                   \
  bool Std_Sub_String::contains(T y) const {                         \
    Std_Text t = std_text(y);                                        \
    return parent.search(pos, pos + len, t.s, t.len) >= 0;           \
  }
// The search ends at pos + len, so an occurrence reaching beyond the view does not count.
STD_TEXT_KINDS(STD_SUB_STRING_CONTAINS)
#undef STD_SUB_STRING_CONTAINS

int Std_Sub_String::OK() const {
  parent.OK();
  if (pos + len > parent.length())
    std_assert(STD_FATAL, "Std_Sub_String invariant failure", "Std_String", 1172);
  return 1;
}

// ---- streams

std::ostream& operator<<(std::ostream& s, const Std_String& x) { return s << x.chars(); }

// A view has no zero at its end, so its characters go to the buffer one by one. This bypasses the
// stream's field width, and zero bytes inside the view are written too.
std::ostream& operator<<(std::ostream& s, const Std_Sub_String& x) {
  std::streambuf* buffer = s.rdbuf();
  if (buffer)
    for (int i = 0; i < x.length(); ++i) buffer->sputc(x.chars()[i]);
  return s;
}

namespace {

// The common prefix of the readers: false when nothing is to be read.
bool prepare_to_read(std::istream& s, bool always_skip_white_space) {
  if (!s.good()) {
    s.setstate(std::ios::failbit);
    return false;
  }
  if (s.tie()) s.tie()->flush();
  std::streambuf* buffer = s.rdbuf();
  if (buffer == nullptr) {
    s.setstate(std::ios::failbit | std::ios::badbit);
    return false;
  }
  if (always_skip_white_space || (s.flags() & std::ios::skipws)) {
    // sgetc only looks at the character, so the first one that is not white space stays in the
    // buffer for the reader.
    int c;
    while ((c = buffer->sgetc()) != EOF && isspace(c)) buffer->sbumpc();
    if (c == EOF) {
      s.setstate(std::ios::eofbit | std::ios::failbit);
      return false;
    }
  }
  return true;
}

// Stores character i of the text being read, growing it as needed.
void store(Std_Str_Rep*& rep, int i, char c) {
  if (i >= rep->cap - 1) {
    // Sresize copies by len, so the i characters stored so far must be declared before the block
    // changes. With a capacity of 22, index 21 still fits, while index 22 asks for 23 and moves to
    // a block with capacity 54.
    rep->len = static_cast<unsigned short>(i);
    rep = Sresize(rep, i + 1);
  }
  rep->text[i] = c;
}

// Ends the text being read after n characters.
void finish(Std_Str_Rep* rep, int n) {
  rep->text[n] = '\0';
  rep->len = static_cast<unsigned short>(n);
}

}  // namespace

std::istream& operator>>(std::istream& s, Std_String& x) {
  // When preparation fails, x keeps its old text.
  if (!prepare_to_read(s, true)) return s;
  std::streambuf* buffer = s.rdbuf();
  // Also replaces the nil block, which store and finish must not write to.
  x.rep = Sresize(x.rep, 20);
  int i = 0;
  bool ended = false;
  while (true) {
    int c = buffer->sbumpc();
    if (c == EOF) {
      ended = true;
      break;
    }
    // The white space that ends the word has already been taken from the stream and is dropped.
    if (isspace(c)) break;
    store(x.rep, i++, static_cast<char>(c));
  }
  finish(x.rep, i);
  if (i == 0) s.setstate(std::ios::failbit);
  if (ended) s.setstate(std::ios::eofbit);
  return s;
}

// Returns the number of characters stored. Reading "ab" and its terminator gives 2 when discard is
// set and 3 otherwise, as the terminator is then kept. An empty line and a failed preparation both
// return 0, so the stream's state must tell them apart. While the stream's skipws flag is on,
// leading white space is lost, including empty lines.
int readline(std::istream& s, Std_String& x, char terminator, int discard) {
  if (!prepare_to_read(s, false)) return 0;
  std::streambuf* buffer = s.rdbuf();
  x.rep = Sresize(x.rep, 80);
  int i = 0;
  while (true) {
    int c = buffer->sbumpc();
    if (c == EOF) {
      // Only the end-of-file bit is set, so a last line without a terminator is not marked as a
      // failure.
      s.setstate(std::ios::eofbit);
      break;
    }
    bool is_terminator = static_cast<char>(c) == terminator;
    if (!is_terminator || !discard) store(x.rep, i++, static_cast<char>(c));
    if (is_terminator) break;
  }
  finish(x.rep, i);
  return i;
}
