#include "tv_textscan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "tv_bulkmem.h"

namespace tvtext {

bool FileText::read(const char* path) { return open(path, true); }

bool FileText::readShared(const char* path) { return open(path, false); }

bool FileText::open(const char* path, bool editable) {
  release();
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  opened_ = fd >= 0;
  if (fd < 0) return false;
  editable_ = editable;
  bool ok = readDescriptor(fd);
  int saved = errno;
  close(fd);
  errno = saved;
  return ok;
}

char FileText::empty_[1] = {0};

void FileText::release() {
  if (capacity_) munmap(data_, capacity_);
  data_ = empty_;
  empty_[0] = 0;
  size_ = capacity_ = 0;
}

// The text lives in an anonymous mapping, which can grow without a copy, in
// huge pages where it is large.
bool FileText::reserve(size_t bytes) {
  const size_t page = size_t(64) << 10;
  bytes = (bytes + page - 1) / page * page;
  if (bytes <= capacity_) return true;
  void* p = capacity_ ? mremap(data_, capacity_, bytes, MREMAP_MAYMOVE) : tvmem::mapZeroed(bytes);
  if (!p || p == MAP_FAILED) return false;
  if (capacity_) tvmem::preferHugePages(p, bytes);
  data_ = static_cast<char*>(p);
  capacity_ = bytes;
  return true;
}

bool FileText::read(int fd) {
  release();
  opened_ = true;
  editable_ = true;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lseek(fd, 0, SEEK_SET) != 0) return false;
  return readDescriptor(fd);
}

// A regular file is mapped from the disk cache in one call, with a zero page
// behind it for the terminating nul. A text to be edited gets private copies
// of all its pages at once; one that is only read is the cached pages
// themselves, read-only: no copy, and no fresh memory to clear.
bool FileText::mapRegularFile(int fd, size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  size_t span = (bytes + 1 + page - 1) / page * page;
  void* region = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return false;
  int access = editable_ ? PROT_READ | PROT_WRITE : PROT_READ;
  if (mmap(region, bytes, access, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0) == MAP_FAILED) {
    munmap(region, span);
    return false;
  }
  data_ = static_cast<char*>(region);
  size_ = bytes;
  capacity_ = span;
  return true;
}

bool FileText::readDescriptor(int fd) {
  release();
  struct stat st;
  size_t guess = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 ? size_t(st.st_size) : 0;
  if (guess && lseek(fd, 0, SEEK_CUR) == 0 && mapRegularFile(fd, guess)) return true;
  if (!reserve(guess + 1)) return false;
  for (;;) {
    if (size_ + 1 >= capacity_ && !reserve(capacity_ * 2)) return false;
    ssize_t got = ::read(fd, data_ + size_, capacity_ - 1 - size_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int saved = errno;
      release();
      errno = saved;
      return false;
    }
    if (got == 0) break;
    size_ += size_t(got);
  }
  data_[size_] = '\0';
  return true;
}

namespace {

bool IsDigit(char c) { return unsigned(c - '0') <= 9; }

// The decimal at `p`, which starts with a digit or with a point and a digit
// ("digits[.digits][e[-+]digits]"), as a significand of at most 19 digits
// and a power of ten; false when it has more digits than that or an
// exponent too large to count.
bool SplitDecimal(const char* p, const char** end, uint64_t* significand, long* power) {
  while (*p == '0') ++p;
  uint64_t m = 0;
  const char* first = p;
  for (unsigned d; (d = unsigned(*p - '0')) <= 9; ++p) m = m * 10 + d;
  long digits = p - first, fraction = 0;
  if (*p == '.') {
    const char* point = ++p;
    // Zeros after the point are significant only after another digit.
    if (digits == 0)
      while (*p == '0') ++p;
    const char* significant = p;
    for (unsigned d; (d = unsigned(*p - '0')) <= 9; ++p) m = m * 10 + d;
    digits += p - significant;
    fraction = p - point;
  }
  if (digits > 19) return false;
  long exponent = 0;
  if ((*p | 0x20) == 'e') {
    const char* e = p + 1;
    bool negative = *e == '-';
    if (*e == '-' || *e == '+') ++e;
    if (IsDigit(*e)) {
      for (; IsDigit(*e); ++e) {
        if (exponent > 100000) return false;
        exponent = exponent * 10 + (*e - '0');
      }
      if (negative) exponent = -exponent;
      p = e;
    }
  }
  *end = p;
  *significand = m;
  *power = exponent - fraction;
  return true;
}

// The common decimals without the C library. A double result is the one
// rounding of the exact value. A float is that double rounded again, which
// is the float nearest the exact value unless the double lies within one
// unit of its last place of a point halfway between two floats: then the
// caller takes the slow path. (In the fast path's range a float is never
// subnormal nor infinite.)
bool FastDecimal(const char* p, const char** end, double* value) {
  uint64_t m;
  long power;
  const char* e;
  if (!SplitDecimal(p, &e, &m, &power)) return false;
  if (m == 0)
    *value = 0;
  else if (!exact::product(m, power, value))
    return false;
  *end = e;
  return true;
}

bool FastDecimal(const char* p, const char** end, float* value) {
  double d;
  const char* e;
  if (!FastDecimal(p, &e, &d) || !exact::roundsAsFloat(d)) return false;
  *end = e;
  *value = float(d);
  return true;
}

// The common case, "[-+]digits[.digits][e[-+]digits]", first by the fast
// path above, then through from_chars, which rounds exactly as strtod does;
// anything else (hexadecimal, inf, nan, out of range) goes to the C library
// itself.
template <typename T, typename Fallback>
T Scan(const char* s, const char** end, Fallback fallback) {
  const char* p = s;
  while (isSpace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  if (!hex && ((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) {
    T value;
    if (FastDecimal(p, end, &value)) return negative ? -value : value;
    // The digits end at the first character that cannot be part of a number.
    const char* last = p;
    while ((*last >= '0' && *last <= '9') || *last == '.' || *last == 'e' || *last == 'E' ||
           *last == '-' || *last == '+')
      ++last;
    std::from_chars_result r = std::from_chars(p, last, value, std::chars_format::general);
    if (r.ec == std::errc()) {
      *end = r.ptr;
      return negative ? -value : value;
    }
  }
  char* e;
  T value = fallback(s, &e);
  *end = e;
  return value;
}

}  // namespace

float scanFloat(const char* s, const char** end) {
  return Scan<float>(s, end, [](const char* t, char** e) { return strtof(t, e); });
}

double scanDouble(const char* s, const char** end) {
  return Scan<double>(s, end, [](const char* t, char** e) { return strtod(t, e); });
}

long scanLong(const char* s, const char** end) {
  const char* p = s;
  while (isSpace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') {
    *end = s;
    return 0;
  }
  // Eighteen digits fit whatever they are; only longer numbers are checked.
  unsigned long magnitude = 0;
  const char* first = p;
  for (unsigned digit; p - first < 18 && (digit = unsigned(*p - '0')) <= 9; ++p) magnitude = magnitude * 10 + digit;
  bool overflow = false;
  const unsigned long limit = negative ? (unsigned long)LONG_MAX + 1 : (unsigned long)LONG_MAX;
  for (unsigned digit; (digit = unsigned(*p - '0')) <= 9; ++p) {
    unsigned long next;
    if (overflow || __builtin_mul_overflow(magnitude, 10ul, &next) || __builtin_add_overflow(next, digit, &next) ||
        next > limit)
      overflow = true;
    else
      magnitude = next;
  }
  *end = p;
  if (overflow) return negative ? LONG_MIN : LONG_MAX;
  return negative ? (long)(0 - magnitude) : (long)magnitude;
}

int scanFormat(const char* s, const char* format, ...) {
  va_list values;
  va_start(values, format);
  int stored = 0;
  const char* f = format;
  while (*f) {
    if (isSpace(*f)) {
      while (isSpace(*f)) ++f;
      while (isSpace(*s)) ++s;
      continue;
    }
    if (*f != '%') {
      if (*s != *f) {
        if (!*s && stored == 0) stored = -1;
        break;
      }
      ++s, ++f;
      continue;
    }
    ++f;
    size_t width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + size_t(*f++ - '0');
    bool isLong = *f == 'l';
    if (isLong) ++f;
    char conversion = *f++;
    while (isSpace(*s)) ++s;
    if (!*s) {
      if (stored == 0) stored = -1;
      break;
    }
    const char* end = s;
    if (conversion == 'd') {
      long v = scanLong(s, &end);
      if (end == s) break;
      *va_arg(values, int*) = int(v);
    } else if (conversion == 'f' && isLong) {
      double v;
      if (!scanPlainDecimal(s, &end, &v)) v = scanDouble(s, &end);
      if (end == s) break;
      *va_arg(values, double*) = v;
    } else if (conversion == 'f') {
      float v;
      if (!scanPlainDecimal(s, &end, &v)) v = scanFloat(s, &end);
      if (end == s) break;
      *va_arg(values, float*) = v;
    } else if (conversion == 's' && width > 0) {
      char* out = va_arg(values, char*);
      size_t n = 0;
      while (n < width && s[n] && !isSpace(s[n])) ++n;
      memcpy(out, s, n);
      out[n] = 0;
      end = s + n;
    } else {
      break;  // not a form this scanner knows
    }
    s = end;
    ++stored;
  }
  va_end(values);
  return stored;
}

}  // namespace tvtext
