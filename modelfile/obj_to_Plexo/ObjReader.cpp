// Wavefront OBJ into a model file: one object with one level of detail, a sub
// object per group, a material per "usemtl" name. Vertices turn from the
// file's y-up axes into the model's z-up axes.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "ConverterShell.h"
#include "PlexoFileIO.h"
#include "tv_textscan.h"

const char* const FileExtension = "obj";
const char* const Description = "Wavefront  .obj";
const bool ConvertEveryArgument = true;

namespace {

constexpr size_t MaxLine = 64000;
constexpr size_t MaxGroupName = 999;

const char* const ErrorList[] = {"No error", "Line too long", "Illegal character in file",
                                 "Bad file", "Face before any group"};

// State of one conversion.
std::vector<real> vertex;  // three floats per vertex; grows geometrically
size_t NoVertices = 0;
int faceLines = 0;
MMaterialPtr currentMaterial = nullptr;
int nextMaterialNumber = 1;
int ErrorNo = 0;
std::unordered_map<std::string, MSubObjectPtr> groups;
std::unordered_map<std::string, MMaterialPtr> materials;
char line[MaxLine + 1];

void SetFileError(int code) { ErrorNo = code; }

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

// The file, read whole; `at` is where the next line starts.
tvtext::FileText text;
char* at = nullptr;

// A line that needs more than cutting out: tabs become spaces, a backslash
// before the newline joins the next line; a character above 127 or a line
// longer than MaxLine is an error. Copied into `line`.
char* CopyNextLine() {
  char* end = text.data() + text.size();
  for (;;) {
    size_t n = 0;
    bool atEnd = true;
    while (at < end) {
      char c = *at++;
      if (c == '\n') {
        if (n > 0 && line[n - 1] == '\\') {
          --n;
          continue;
        }
        atEnd = false;
        break;
      }
      if (c & 0x80) {
        SetFileError(2);
        return nullptr;
      }
      if (n == MaxLine) {
        SetFileError(1);
        return nullptr;
      }
      line[n++] = c == '\t' ? ' ' : c;
    }
    line[n] = 0;
    if (n > 0) return line;
    if (atEnd) return nullptr;
  }
}

// The next line that is not empty, NUL-terminated, or null at the end of the
// file or on an error. A plain line is ended in place in the file's buffer.
char* ReadNextLine(size_t* length) {
  char* end = text.data() + text.size();
  for (;;) {
    char* start = at;
    char* p = start;
    while (p < end && *p != '\n' && *p != '\t' && *p != '\0' && !(*p & 0x80)) ++p;
    size_t n = size_t(p - start);
    bool plain = (p == end || *p == '\n') && n <= MaxLine && !(n > 0 && p[-1] == '\\');
    if (!plain) {
      char* copied = CopyNextLine();
      if (copied) *length = strlen(copied);
      return copied;
    }
    if (p == end) {
      at = end;
      if (n == 0) return nullptr;
    } else {
      *p = 0;
      at = p + 1;
      if (n == 0) continue;
    }
    *length = n;
    return start;
  }
}

const char* SkipSpace(const char* s) {
  while (*s == ' ') ++s;
  return s;
}

const char* SkipToSpace(const char* s) {
  while (*s && *s != ' ') ++s;
  return s;
}

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void AddVertex(real x, real y, real z) {
  if (NoVertices * 3 + 3 > vertex.size()) vertex.resize(std::max<size_t>(3000, vertex.size() * 2));
  real* v = &vertex[NoVertices * 3];
  v[0] = x;
  v[1] = -z;
  v[2] = y;
  ++NoVertices;
}

// "v %f %f %f"; texture, normal and parameter vertices do not match.
void DealWithV(const char* s) {
  real xyz[3];
  ++s;
  for (real& value : xyz) {
    const char* end;
    value = tvtext::scanFloat(s, &end);
    if (end == s) return;
    s = end;
  }
  AddVertex(xyz[0], xyz[1], xyz[2]);
}

// "f" or "fo" with vertex numbers; texture and normal numbers after a slash
// are passed over. Negative numbers count back from the last vertex.
void DealWithF(const char* s, size_t length) {
  if (length <= 2 || (s[1] != ' ' && s[1] != 'o')) return;
  ++faceLines;
  MPolygonBeadPtr beads = nullptr;
  MPolygonBeadPtr* last = &beads;
  int items = 0;
  for (s += 2;;) {
    s = SkipSpace(s);
    if (!*s) break;
    bool negative = *s == '-';
    if (negative) ++s;
    if (*s < '0' || *s > '9') {
      SetFileError(3);
      break;
    }
    long long n = 0;
    while (*s >= '0' && *s <= '9' && n <= INT_MAX) n = n * 10 + (*s++ - '0');
    long long index = negative ? (long long)NoVertices - n : n - 1;
    if (index < 0 || index >= (long long)NoVertices) {  // no such vertex
      SetFileError(3);
      break;
    }
    MPolygonBeadPtr bead = Plexo_AddPolygonBead(last, &vertex[size_t(index) * 3], nullptr);
    last = &bead->Next;
    ++items;
    s = SkipToSpace(s);
  }
  // A polygon needs a sub object, which only a group line makes.
  if (!ErrorNo && items >= 3 && groups.empty()) SetFileError(4);
  if (ErrorNo || items < 3) {
    Plexo_FreeBeads(beads);
    return;
  }
  MPolygonPtr p = Plexo_AddPolygon(beads, nullptr);
  if (currentMaterial) {
    p->NormalMaterial = currentMaterial;
    p->LightGroup = currentMaterial->Id;
  }
}

// "g name": the group's sub object, made and listed in the level of detail
// the first time the name appears. Names are cut at 999 characters.
void DealWithG(const char* s) {
  ++s;
  while (IsBlank(*s)) ++s;
  const char* end = s;
  while (*end && !IsBlank(*end)) ++end;
  if (end == s) return;
  std::string name(s, std::min<size_t>(end - s, MaxGroupName));
  auto found = groups.find(name);
  if (found != groups.end()) {
    Plexo_SetObject(nullptr, found->second);
    return;
  }
  MSubObjectPtr sub = Plexo_AddSubObject(name.c_str());
  Plexo_AddLodBead(sub);
  groups.emplace(name, sub);
}

// "usemtl name": the material of that name, made when new (numbered from 1,
// no specular); no material library is read.
void DealWithU(const char* s) {
  if (strncmp(s, "usemtl", 6) != 0) return;
  std::string name = SkipSpace(s + 6);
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

void ReadObj() {
  int lines = 0;
  at = text.data();
  size_t length;
  const char* current;
  while (!ErrorNo && (current = ReadNextLine(&length))) {
    ++lines;
    switch (current[0]) {
      case 'v': DealWithV(current); break;
      case 'f': DealWithF(current, length); break;
      case 'g': DealWithG(current); break;
      case 'u': DealWithU(current); break;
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
  currentMaterial = nullptr;
  nextMaterialNumber = 1;
  ErrorNo = 0;
  groups.clear();
  materials.clear();

  if (!text.read(source)) {
    ReportOpenFailure("Couldn't open input file!", errorCallback);
    Plexo_FreeFile(CurrentPlexoFile);
    CurrentPlexoFile = nullptr;
    return;
  }
  ReadObj();
  text.release();
  if (faceLines == 0) {
    errorCallback("File empty");
  } else if (ErrorNo) {
    char text[200];
    snprintf(text, sizeof text, "Error during conversion:\n%s\n", ErrorList[ErrorNo]);
    errorCallback(text);
  } else {
    WriteModel(target, errorCallback);
  }
  Plexo_FreeFile(CurrentPlexoFile);
  CurrentPlexoFile = nullptr;
}
