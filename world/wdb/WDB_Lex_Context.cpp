/*
 * Turns the bytes of a URL into one logical line held in current and parses that line on request.
 * The constructor opens the URL, and first_line() loads the first statement or hands VRML to
 * convert_vrml(). From then on next_line() refills current, where an empty string stands for the
 * end of input and also for a failed start. The try_get_ methods test a keyword, parse what
 * follows into a last_ member and move on, so a caller fetches the value before its next try. The
 * failure flags are final only after close().
 */
#include "WDB_Lex_Context.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Std_Assert.h"
#include "Std_Common.h"
#include "Std_URL.h"
#include "wdb_layouts.h"
#include "wdb_scan.h"
#include "wdb_scratch.h"

namespace {

// Conversions of this process, counted for the converter's base names.
int conversion_count = 0;

const size_t MAX_LINE = WDB_Lex_Context::LINE_SIZE - 1;
const int COPY_BLOCK = 1024;
const size_t READ_BLOCK = 1 << 20;

void info(const char* text) { std_assert(STD_INFO, text, "WDB_Lex_Context", __LINE__); }

// The white space of the C locale.
bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* skip_space(const char* s) {
  while (is_c_space(*s)) ++s;
  return s;
}

}  // namespace

WDB_Lex_Context::WDB_Lex_Context(Std_URL* u, Std_URL* b)
    : url(u),
      base(b != nullptr && b->is_valid() ? b : u),
      line(0),
      opened(false),
      current_length(0),
      file(nullptr),
      converter{nullptr, -1},
      last_reference_count(0),
      last_float(0),
      last_triangle_colored(false),
      last_line_colored(false),
      last_line_lighted(false),
      last_line_textured(false) {
  // The padding is zeroed along with the line, so a number reader that runs past the terminator of
  // a full line meets zeros.
  memset(current, 0, sizeof current);
  temporary_path[0] = '\0';
  last_header[0] = last_string[0] = '\0';
  if (url == nullptr) return;
  // A URL that is already open is refused like an invalid one. opened stays false and current
  // empty, so the object reads as being at its end.
  if (!url->is_valid() || url->is_open()) {
    info("Invalid URL");
    return;
  }
  url->open();
  if (!url->is_open()) return;
  // Set before first_line(), which may take it back when the converter does not start.
  opened = true;
  first_line();
}

WDB_Lex_Context::~WDB_Lex_Context() {
  if (url != nullptr) close();
}

// Unread bytes are kept and count as success; only an empty block leads to a read. A change of
// file voids what the block still holds, and a null file yields no bytes, hence the end. The
// buffer is allocated on the first read.
bool WDB_Lex_Context::refill() {
  if (block_file != file) {
    block_file = file;
    block_at = block_end = 0;
  }
  if (block_at < block_end) return true;
  if (block.empty()) block.resize(READ_BLOCK);
  block_at = 0;
  block_end = file != nullptr ? fread(block.data(), 1, block.size(), file) : 0;
  return block_end > 0;
}

int WDB_Lex_Context::next_byte() {
  if ((block_file != file || block_at == block_end) && !refill()) return EOF;
  return static_cast<unsigned char>(block[block_at++]);
}

bool WDB_Lex_Context::read_physical(char* buffer, bool& too_long, bool& continued) {
  too_long = continued = false;
  // As a stream's line read would: through the newline, at most LINE_SIZE - 1 bytes.
  size_t got = 0;
  while (got < LINE_SIZE - 1 && ((block_file == file && block_at < block_end) || refill())) {
    size_t take = std::min(block_end - block_at, LINE_SIZE - 1 - got);
    const char* from = block.data() + block_at;
    const void* newline = memchr(from, '\n', take);
    size_t k = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - from) + 1 : take;
    memcpy(buffer + got, from, k);
    got += k;
    block_at += k;
    if (newline != nullptr) break;
  }
  if (got == 0) return false;
  // The line ends at its newline whatever it holds: a NUL byte in it only
  // ends its text early.
  buffer[got] = '\0';
  if (buffer[got - 1] == '\n') {
    buffer[got - 1] = '\0';
    return true;
  }
  // A full buffer without a newline need not mean a line too long. With 1023 characters and then a
  // newline, the byte read here is that newline and the line is accepted whole; any other byte
  // proves it longer.
  int c = next_byte();
  if (c == EOF || c == '\n') return true;
  too_long = true;
  // The rest is read away up to the newline while remembering the byte before it, as that byte
  // alone tells whether the long line is continued.
  int last = c;
  while (c != EOF && c != '\n') {
    last = c;
    c = next_byte();
  }
  continued = last == '\\';
  return true;
}

bool WDB_Lex_Context::append_to_current(const char* text) {
  size_t n = strlen(text);
  // A refused text leaves current untouched. The copy below takes n + 1 bytes to bring the
  // terminator along.
  if (current_length + n > MAX_LINE) return false;
  memcpy(current + current_length, text, n + 1);
  current_length += n;
  return true;
}

void WDB_Lex_Context::report_too_long(const char* text) {
  std_assert(STD_INFO,
             str_format("[%s-%d]: Error - line longer than %d characters, skipped",
                        url->get_url_string(), line, static_cast<int>(MAX_LINE)),
             "WDB_Lex_Context", __LINE__);
  std_assert(STD_INFO, str_format("[%s-%d]:         |%s|", url->get_url_string(), line, text),
             "WDB_Lex_Context", __LINE__);
}

// Looks for the newline in the next 1023 unread bytes at most, so a line that straddles two blocks
// or fills the buffer is left to read_physical(). The checks all come before the first copy, which
// lets next_line() read the same bytes again the slow way.
bool WDB_Lex_Context::append_whole_line(bool& continued) {
  if ((block_file != file || block_at == block_end) && !refill()) return false;
  const char* from = block.data() + block_at;
  size_t room = std::min(block_end - block_at, static_cast<size_t>(LINE_SIZE - 1));
  const char* newline = static_cast<const char*>(memchr(from, '\n', room));
  if (newline == nullptr) return false;
  size_t length = static_cast<size_t>(newline - from);
  if (memchr(from, '\0', length) != nullptr) return false;
  size_t skipped = 0;
  while (skipped < length && is_c_space(from[skipped])) ++skipped;
  size_t n = length - skipped;
  if (current_length + n > MAX_LINE) return false;
  memcpy(current + current_length, from + skipped, n);
  current_length += n;
  current[current_length] = '\0';
  block_at += length + 1;
  continued = length > 0 && from[length - 1] == '\\';
  return true;
}

void WDB_Lex_Context::next_line() {
  current[0] = '\0';
  current_length = 0;
  if (file == nullptr) return;
  char buffer[LINE_SIZE];
  bool dropping = false;  // the logical line under way is too long
  while (true) {
    bool continued_whole;
    // While dropping, the fast way is barred, since it would append the tail of a line already
    // given up.
    if (!dropping && append_whole_line(continued_whole)) {
      ++line;
      if (continued_whole) {
        // Only the backslash goes, and the next physical line joins on without its indentation: "p
        // 1 \" followed by "   2" gives "p 1 2".
        current[--current_length] = '\0';
        continue;
      }
      // Judged after joining, so a comment ending in a backslash takes the following physical line
      // with it.
      if (current[0] == '\0' || current[0] == '#') {
        current[0] = '\0';
        current_length = 0;
        continue;
      }
      return;
    }
    ++line;
    bool too_long, continued;
    if (!read_physical(buffer, too_long, continued)) {
      // The input ended inside a continued line. A comment or an overlong line is cleared, while
      // an unfinished statement stays in current as the last line.
      if (dropping || current[0] == '#') {
        current[0] = '\0';
        current_length = 0;
      }
      return;
    }
    const char* text = skip_space(buffer);
    if (!dropping && (too_long || !append_to_current(text))) {
      report_too_long(text);
      dropping = true;
    }
    size_t n = strlen(buffer);
    // For a cut line the last byte in the buffer is not the last of the line, so the verdict of
    // read_physical() counts instead.
    if (too_long ? continued : (n > 0 && buffer[n - 1] == '\\')) {
      if (!dropping) current[--current_length] = '\0';
      continue;
    }
    // An overlong logical line is cleared only here, at its last physical line, so that its tail
    // is not taken for a statement of its own.
    if (dropping || current[0] == '\0' || current[0] == '#') {
      current[0] = '\0';
      current_length = 0;
      dropping = false;
      continue;
    }
    return;
  }
}

// getline() sets no length limit and keeps the newline, so a VRML header reaches convert_vrml()
// whole. line stays 0 for this first line, and the second physical line is number 1.
void WDB_Lex_Context::first_line() {
  current[0] = '\0';
  current_length = 0;
  line = 0;
  file = url->get_file();
  char* header = nullptr;
  size_t capacity = 0;
  ssize_t n = getline(&header, &capacity, file);
  if (n <= 0) {
    free(header);
    return;
  }
  // Must precede the comment test at the end, where the leading # would drop this line and leave
  // VRML text to be read as world text.
  if (strncmp(header, "#VRML", 5) == 0) {
    convert_vrml(header, static_cast<size_t>(n));
    free(header);
    return;
  }
  if (header[n - 1] == '\n') header[--n] = '\0';
  const char* text = skip_space(header);
  bool fits = strlen(text) <= MAX_LINE;
  if (!fits) report_too_long(text);
  else append_to_current(text);
  free(header);
  if (!fits) {
    next_line();
    return;
  }
  // next_line() overwrites current, so the first part waits in kept and is put back in front. With
  // "world " kept (6) and "a {" read (3), the new text moves up by 6 and the length becomes 9. The
  // two ranges overlap, hence memmove().
  if (current_length > 0 && current[current_length - 1] == '\\') {
    current[--current_length] = '\0';
    char kept[LINE_SIZE];
    memcpy(kept, current, current_length + 1);
    next_line();
    size_t k = strlen(kept);
    if (k + current_length > MAX_LINE) {
      report_too_long(kept);
      next_line();
      return;
    }
    memmove(current + k, current, current_length + 1);
    memcpy(current, kept, k);
    current_length += k;
  }
  if (current[0] == '\0' || current[0] == '#') next_line();
}

// The header is already gone from the stream, so it is written to the copy ahead of the rest. A
// failure leaves file null and current empty, which callers see as the end of input.
// temporary_path is cleared wherever there is no copy left for close() to delete.
void WDB_Lex_Context::convert_vrml(const char* header, size_t header_length) {
  info("Converting from VRML");
  FILE* copy = wdb_create_temp("kazvrml", temporary_path, sizeof temporary_path);
  if (copy == nullptr) {
    temporary_path[0] = '\0';
    info("Unable to open local tmp file");
    url->close();
    file = nullptr;
    return;
  }
  bool written = fwrite(header, 1, header_length, copy) == header_length;
  char block[COPY_BLOCK];
  size_t n;
  while (written && (n = fread(block, 1, sizeof block, file)) > 0)
    written = fwrite(block, 1, n, copy) == n;
  // fclose() stands first so that it runs even after a failed write. It also flushes, so a write
  // error may show up only here.
  written = fclose(copy) == 0 && written;
  if (!url->close()) read_failed = true;
  file = nullptr;
  if (!written || read_failed) {
    if (!written) info("Problem writing to tmpfile");
    unlink(temporary_path);
    temporary_path[0] = '\0';
    return;
  }

  ++conversion_count;
  char suffix[32];
  snprintf(suffix, sizeof suffix, "_vrml_%d", conversion_count);
  char base_name[NAME_SIZE];
  // The base name is cut rather than the suffix, which keeps the names distinct. For the first
  // conversion "_vrml_1" takes 7 characters and leaves 127 - 7 = 120 for the name.
  int room = static_cast<int>(sizeof base_name - 1 - strlen(suffix));
  snprintf(base_name, sizeof base_name, "%.*s%s", room, base->get_name(), suffix);
  if (!wdb_start_converter(temporary_path, base_name, converter)) {
    unlink(temporary_path);
    temporary_path[0] = '\0';
    opened = false;
    return;
  }
  // From here line counts the converter's output, so reported numbers do not refer to the VRML
  // source.
  file = converter.output;
  next_line();
}

// Depth is not counted: the first line beginning with a closing brace ends the skip, even if it
// closes a nested block.
void WDB_Lex_Context::skip_until_brace() {
  while (!is_eof() && !is_at_brace()) next_line();
}

// The converter is finished before its input, the temporary copy, is deleted. Clearing url last
// keeps the destructor from closing again.
void WDB_Lex_Context::close() {
  current[0] = '\0';
  current_length = 0;
  line = 0;
  if (converter.output != nullptr && !wdb_finish_converter(converter)) {
    info("VRML conversion failed");
    conversion_failed = true;
  }
  file = nullptr;
  if (url != nullptr && url->is_open() && !url->close()) read_failed = true;
  if (temporary_path[0] != '\0') {
    if (unlink(temporary_path) != 0) info("Problems unlinking temporary VRML file");
    temporary_path[0] = '\0';
  }
  url = nullptr;
}

bool WDB_Lex_Context::current_line_starts_with(const char* keyword) const {
  return strncasecmp(current, keyword, strlen(keyword)) == 0;
}

// Does not check that the keyword matched. It skips as many characters as the keyword has, and
// gives the empty end of a shorter line.
const char* WDB_Lex_Context::current_line_after_keyword(const char* keyword) const {
  size_t n = strlen(keyword);
  return current_length >= n ? current + n : current + current_length;
}

Std_URL* WDB_Lex_Context::new_relative_url(const Std_URL* u) const {
  if (base == nullptr || !base->is_valid()) return new Std_URL(u->get_url_string());
  return base->composed_with(u);
}

void WDB_Lex_Context::show_error(const char* message) const {
  const char* where = url != nullptr ? url->get_url_string() : "";
  std_assert(STD_INFO, str_format("[%s-%d]: Error - %s", where, line, message), "WDB_Lex_Context",
             __LINE__);
  std_assert(STD_INFO, str_format("[%s-%d]:         |%s|", where, line, current), "WDB_Lex_Context",
             __LINE__);
}

void WDB_Lex_Context::show_error_near(const char* word, const char* message) const {
  const char* where = url != nullptr ? url->get_url_string() : "";
  std_assert(STD_INFO, str_format("[%s-%d]: Error near `%s' - %s", where, line, word, message),
             "WDB_Lex_Context", __LINE__);
}

// The error echoes current, so it must be shown before next_line() replaces the line.
bool WDB_Lex_Context::refuse(const char* message) {
  show_error(message);
  next_line();
  return false;
}

const char* WDB_Lex_Context::arguments() const {
  WDB_Scanner s(current);
  s.skip_word();
  return s.rest();
}

// Without a usable name the whole body is skipped, and the closing brace stays current for the
// caller.
bool WDB_Lex_Context::try_get_header(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  int n = s.name(last_header, NAME_SIZE);
  if (n > 0) {
    next_line();
    return true;
  }
  show_error(n == 0 ? "name expected" : "name longer than 127 characters");
  skip_until_brace();
  return false;
}

bool WDB_Lex_Context::try_get_float(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  // Parsed into a local first, so a refused line leaves last_float at its earlier value.
  float v;
  if (!s.number(v)) return refuse("number expected");
  last_float = v;
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_color(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  float v[3];
  if (!s.numbers(v, 3)) return refuse("color r,g,b expected");
  last_color = Color(v[0], v[1], v[2]);
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_string(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  int n = s.string(last_string, NAME_SIZE);
  if (n == 0) return refuse("string expected");
  if (n < 0) return refuse("string longer than 127 characters");
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_bbox(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  float v[6];
  if (!s.numbers(v, 6)) return refuse("bbox x0,y0,z0,x1,y1,z1 expected");
  last_bbox = Bbox(Point(v[0], v[1], v[2]), Point(v[3], v[4], v[5]));
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_references(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  int count = 0;
  while (count < MAX_REFERENCES) {
    int n = s.name(last_references[count], NAME_SIZE);
    if (n == 0) break;
    if (n < 0) return refuse("name longer than 127 characters");
    ++count;
  }
  if (count == 0) return refuse("reference names expected");
  // A thirteenth name goes into a scratch buffer just to learn that it exists, and one too long to
  // fit counts as well. The statement is still accepted with its twelve names.
  char extra[NAME_SIZE];
  if (count == MAX_REFERENCES && s.name(extra, NAME_SIZE) != 0)
    show_error_near(last_references[MAX_REFERENCES - 1], "more than 12 names, the rest ignored");
  last_reference_count = count;
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_frame(const char* keyword) {
  if (!current_line_starts_with(keyword)) return false;
  if (!wdb_parse_frame(arguments(), last_frame))
    return refuse("frame m ... or frame s ... sh ... r ... t ...  expected");
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_projection(const char* keyword, float unit) {
  if (!current_line_starts_with(keyword)) return false;
  WDB_Scanner s(arguments());
  float v[5];
  // The eye separation is optional. The second attempt starts over with four numbers, so it relies
  // on a failed numbers() leaving the scanner in place.
  bool with_eye = s.numbers(v, 5);
  if (!with_eye && !s.numbers(v, 4)) return refuse("perspective fovy,ratio,near,far,eye_sep expected");
  // The angle comes in degrees, so 90 becomes about 1.571 radians. Only the distances are scaled
  // by unit, and the ratio v[1] is read but not passed on.
  last_projection = Matrix4::perspective(static_cast<float>(v[0] / 180.0 * M_PI), v[2] * unit, v[3] * unit);
  // Shares last_float with try_get_float(), so the eye separation must be fetched before the next
  // number statement.
  last_float = with_eye ? v[4] * unit : 0.0f;
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_triangle(const char* keyword, float unit) {
  if (!current_line_starts_with(keyword)) return false;
  if (!wdb_parse_triangle(current_line_after_keyword(keyword), unit, last_triangle, last_triangle_colored))
    return refuse("triangle p ... n ... c ... t ... expected");
  next_line();
  return true;
}

bool WDB_Lex_Context::try_get_line(const char* keyword, float unit) {
  if (!current_line_starts_with(keyword)) return false;
  if (!wdb_parse_line(current_line_after_keyword(keyword), unit, last_line, last_line_colored,
                      last_line_lighted, last_line_textured))
    return refuse("line p ... n ... c ... t ... expected");
  next_line();
  return true;
}
