// Wavefront OBJ into a model file: one object with one level of detail, a sub
// object per group (faces before any "g" line go into the group "default", as
// in OBJ itself), a material per "usemtl" name. Vertices turn from the
// file's y-up axes into the model's z-up axes.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <string>
#include <unordered_map>
#include <vector>

#include "ConverterShell.h"
#include "PlexoFileIO.h"
#include "tv_bulkmem.h"
#include "tv_textscan.h"

const char* const FileExtension = "obj";
const char* const Description = "Wavefront  .obj";
const bool ConvertEveryArgument = true;

namespace {

constexpr size_t MaxLine = 64000;
constexpr size_t MaxGroupName = 999;

const char* const ErrorList[] = {"No error", "Line too long", "Illegal character in file", "Bad file"};
const char* const DefaultGroup = "default";

// State of one conversion.
// Three floats per vertex, in a region reserved for as many vertices as the
// file can hold: its pages are taken as they are filled, and it never moves,
// so that the model's polygons can name their corners by number.
real* vertex = nullptr;
size_t MaxVertices = 0, NoVertices = 0;
int faceLines = 0;
int lineOrPointLines = 0;  // "l" and "p" elements, which a model cannot hold
MMaterialPtr currentMaterial = nullptr;
int nextMaterialNumber = 1;
int ErrorNo = 0;
std::unordered_map<std::string, MSubObjectPtr> groups;
std::unordered_map<std::string, MMaterialPtr> materials;
char line[MaxLine + 1];

void SetFileError(int code) { ErrorNo = code; }

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

// The file, read whole and never edited; `at` is where the next line starts,
// `lineStart` where the line being read started (for the line number of an
// error).
tvtext::FileText text;
const char* at = nullptr;
const char* lineStart = nullptr;

// The number of the line that starts at `lineStart`, counted from 1.
int CurrentLineNumber() {
  return 1 + int(std::count(text.begin(), lineStart, '\n'));
}

// A line without its newline (and without a carriage return before it): it
// holds no tab or nul, and the character at `end` stops every scan (a
// newline, a carriage return or a nul). Bytes above 127 stand in names and
// comments as they are.
struct Line {
  const char* begin;
  const char* end;
};

// A line that needs more than cutting out: tabs become spaces, a backslash
// before the newline joins the next line; a nul or a line longer than MaxLine
// is an error. Copied into `line`.
char* CopyNextLine() {
  const char* end = text.end();
  for (;;) {
    size_t n = 0;
    bool atEnd = true;
    lineStart = at;
    while (at < end) {
      char c = *at++;
      if (c == '\n') {
        if (n > 0 && line[n - 1] == '\r') --n;
        if (n > 0 && line[n - 1] == '\\') {
          --n;
          continue;
        }
        atEnd = false;
        break;
      }
      if (c == '\0') {
        SetFileError(2);
        return nullptr;
      }
      if (n == MaxLine) {
        SetFileError(1);
        return nullptr;
      }
      line[n++] = c == '\t' ? ' ' : c;
    }
    if (atEnd && n > 0 && line[n - 1] == '\r') --n;
    line[n] = 0;
    if (n > 0) return line;
    if (atEnd) return nullptr;
  }
}

// The first newline, tab or nul from `p` on, or `end`.
const char* FindLineStop(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n'), tab = _mm_set1_epi8('\t'), nul = _mm_setzero_si128();
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, newline), _mm_cmpeq_epi8(v, tab)),
                                 _mm_cmpeq_epi8(v, nul));
    if (int mask = _mm_movemask_epi8(stops)) return p + __builtin_ctz(unsigned(mask));
  }
#endif
  while (p < end && *p != '\n' && *p != '\t' && *p != '\0') ++p;
  return p;
}

// The next line that is not empty; false at the end of the file or on an
// error. A plain line stays where it is in the file's text.
bool ReadNextLine(Line* current) {
  const char* end = text.end();
  for (;;) {
    const char* start = lineStart = at;
    const char* p = FindLineStop(start, end);
    const char* contentEnd = p > start && p[-1] == '\r' && (p == end || *p == '\n') ? p - 1 : p;
    size_t n = size_t(contentEnd - start);
    bool plain = (p == end || *p == '\n') && n <= MaxLine && !(n > 0 && contentEnd[-1] == '\\');
    if (!plain) {
      char* copied = CopyNextLine();
      if (!copied) return false;
      *current = {copied, copied + strlen(copied)};
      return true;
    }
    at = p == end ? end : p + 1;
    if (n == 0) {
      if (p == end) return false;
      continue;
    }
    *current = {start, contentEnd};
    return true;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// White space within a line: blanks, and a carriage return or a form feed
// that some exporters leave (tabs are spaces by now).
const char* SkipSpace(const char* s, const char* end) {
  while (s < end && IsBlank(*s)) ++s;
  return s;
}

const char* SkipToSpace(const char* s, const char* end) {
  while (s < end && !IsBlank(*s)) ++s;
  return s;
}

// A vertex line holds "v" and three numbers, which take at least five
// characters ("1-2-3"), and a newline unless it is the last.
size_t MostVertices(size_t fileSize) { return std::min<size_t>(fileSize / 7 + 1, UINT32_MAX); }

void ReleaseVertices() {
  tvmem::unmapZeroed(vertex, MaxVertices * 3 * sizeof(real));
  vertex = nullptr;
  MaxVertices = NoVertices = 0;
}

bool ReserveVertices(size_t count) {
  ReleaseVertices();  // left by a conversion that never finished
  MaxVertices = count;
  vertex = static_cast<real*>(tvmem::mapZeroed(count * 3 * sizeof(real)));
  return vertex != nullptr;
}

void AddVertex(real x, real y, real z) {
  if (NoVertices == MaxVertices) {  // cannot happen: see MostVertices
    SetFileError(3);
    return;
  }
  real* v = &vertex[NoVertices * 3];
  v[0] = x;
  v[1] = -z;
  v[2] = y;
  ++NoVertices;
}

// "v %f %f %f"; texture, normal and parameter vertices do not match. A byte
// above 127 where a number of a vertex must stand is a damaged file.
void DealWithV(Line l) {
  real xyz[3];
  const char* s = l.begin + 1;
  bool vertexLine = s < l.end && IsBlank(*s);
  for (real& value : xyz) {
    while (s < l.end && tvtext::isSpace(*s)) ++s;
    if (s == l.end) return;
    const char* end;
    if (!tvtext::scanPlainDecimal(s, &end, &value)) value = tvtext::scanFloat(s, &end);
    if (end == s) {
      if (vertexLine && (*s & 0x80)) SetFileError(3);
      return;
    }
    s = end;
  }
  AddVertex(xyz[0], xyz[1], xyz[2]);
}

// "g name": the group's sub object, made and listed in the level of detail
// the first time the name appears. Names are cut at 999 characters.
void UseGroup(const std::string& name) {
  auto found = groups.find(name);
  if (found != groups.end()) {
    Plexo_SetObject(nullptr, found->second);
    return;
  }
  MSubObjectPtr sub = Plexo_AddSubObject(name.c_str());
  Plexo_AddLodBead(sub);
  groups.emplace(name, sub);
}

void DealWithG(Line l) {
  const char* s = l.begin + 1;
  while (s < l.end && IsBlank(*s)) ++s;
  const char* end = s;
  while (end < l.end && !IsBlank(*end)) ++end;
  if (end == s) return;
  UseGroup(std::string(s, std::min<size_t>(end - s, MaxGroupName)));
}

std::vector<uint32_t> corners;  // of the face being read, kept to save allocations

// "f" or "fo" with vertex numbers; texture and normal numbers after a slash
// are passed over. Negative numbers count back from the last vertex.
void DealWithF(Line l) {
  const char* s = l.begin;
  if (l.end - s <= 2 || (s[1] != ' ' && s[1] != 'o')) return;
  ++faceLines;
  corners.clear();
  for (s += 2;;) {
    s = SkipSpace(s, l.end);
    if (s == l.end) break;
    bool negative = *s == '-';
    if (negative) ++s;
    if (*s < '0' || *s > '9') {
      SetFileError(3);
      break;
    }
    long long n = 0;
    for (unsigned d; (d = unsigned(*s - '0')) <= 9 && n <= INT_MAX; ++s) n = n * 10 + d;
    long long index = negative ? (long long)NoVertices - n : n - 1;
    if (index < 0 || index >= (long long)NoVertices) {  // no such vertex
      SetFileError(3);
      break;
    }
    corners.push_back(uint32_t(index));
    s = SkipToSpace(s, l.end);
  }
  int items = int(corners.size());
  if (ErrorNo || items < 3) return;
  if (groups.empty()) UseGroup(DefaultGroup);
  if (currentMaterial)
    Plexo_AddPackedPolygonOfVertices(vertex, corners.data(), items, currentMaterial, Smooth, currentMaterial->Id);
  else
    Plexo_AddPackedPolygonOfVertices(vertex, corners.data(), items, nullptr, Smooth, 0);
}

// "usemtl name": the material of that name, made when new (numbered from 1,
// no specular); no material library is read.
void DealWithU(Line l) {
  if (l.end - l.begin < 6 || memcmp(l.begin, "usemtl", 6) != 0) return;
  std::string name(SkipSpace(l.begin + 6, l.end), l.end);
  auto found = materials.find(name);
  if (found != materials.end()) {
    currentMaterial = found->second;
    return;
  }
  MMaterialPtr first = CurrentPlexoFile->FirstMaterial;  // "default", made by a polygon
  if (first && first->Name && name == first->Name) {
    currentMaterial = first;
    return;
  }
  MMaterialPtr m = Plexo_AddMaterial(name.c_str());
  m->Id = nextMaterialNumber++;
  m->Specular[0] = m->Specular[1] = m->Specular[2] = 0;
  materials.emplace(name, m);
  currentMaterial = m;
}

// Text in UTF-16 (with its byte-order mark, or ASCII with a nul beside each
// character) reads as nothing in 8-bit lines: it is said as such.
bool IsUtf16(const char* p, size_t size) {
  if (size < 2) return false;
  unsigned char a = p[0], b = p[1];
  return (a == 0xff && b == 0xfe) || (a == 0xfe && b == 0xff) || ((a == 0) != (b == 0));
}

void ReadObj() {
  int lines = 0;
  at = tvtext::afterByteOrderMark(text.begin(), text.end());
  Line current;
  while (!ErrorNo && ReadNextLine(&current)) {
    ++lines;
    switch (current.begin[0]) {
      case 'v': DealWithV(current); break;
      case 'f': DealWithF(current); break;
      case 'g': DealWithG(current); break;
      case 'u': DealWithU(current); break;
      case 'l':
      case 'p':
        if (current.end - current.begin > 1 && IsBlank(current.begin[1])) ++lineOrPointLines;
        break;
      default: break;
    }
  }
  DEBUG("%d lines read\n", lines);
  DEBUG("%d vertices found\n", int(NoVertices));
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImportModel(objectName);
  NoVertices = 0;
  faceLines = 0;
  lineOrPointLines = 0;
  currentMaterial = nullptr;
  nextMaterialNumber = 1;
  ErrorNo = 0;
  groups.clear();
  materials.clear();

  if (!text.readShared(source) || !ReserveVertices(MostVertices(text.size()))) {
    ReportOpenFailure("Couldn't open input file!", errorCallback);
    text.release();
    Plexo_FreeFile(CurrentPlexoFile);
    CurrentPlexoFile = nullptr;
    return;
  }
  bool utf16 = IsUtf16(text.begin(), text.size());
  if (!utf16) ReadObj();
  int errorLine = ErrorNo ? CurrentLineNumber() : 0;
  text.release();
  // A read that stopped names its line first, whether faces came before or not.
  if (utf16) {
    errorCallback("File is UTF-16 text: only 8-bit text (ASCII, UTF-8 or Latin-1) is read");
  } else if (ErrorNo) {
    std::string text = std::string("Error during conversion:\n") + source + ":" +
                       std::to_string(errorLine) + ": " + ErrorList[ErrorNo] + "\n";
    errorCallback(text.c_str());
  } else if (faceLines == 0 && (NoVertices > 0 || lineOrPointLines > 0)) {
    errorCallback("File holds no faces, only vertices, lines or points: a model holds polygons only");
  } else if (faceLines == 0) {
    errorCallback("File empty");
  } else {
    WriteModel(target, errorCallback);
  }
  Plexo_FreeFile(CurrentPlexoFile);
  CurrentPlexoFile = nullptr;
  ReleaseVertices();
}
