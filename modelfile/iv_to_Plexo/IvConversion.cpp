// Inventor into a model file: the source is first normalised by ivcat into a
// temporary ASCII file, started without a shell, then read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ConverterShell.h"
#include "IvReader.h"
#include "PlexoFileIO.h"
#include "QvVersion.h"
#include "ScratchFolder.h"
#include "tv_process.h"

const char* const FileExtension = "iv";
const char* const Description = "IRIS Inventor";
const bool ConvertEveryArgument = true;

namespace {

// Runs ivcat on the source; true when it ran and left a file. crashed is
// set when ivcat ended by a signal.
bool Normalise(const char* source, const std::string& output, bool& crashed) {
  const char* argv[] = {"ivcat", "-f", "-o", output.c_str(), "--", source, nullptr};
  struct stat st;
  tvproc::Outcome outcome = tvproc::run(argv);
  crashed = outcome.signal != 0;
  return outcome.succeeded() && stat(output.c_str(), &st) == 0 && st.st_size > 0;
}

// The source's first line (at most 255 characters), or empty.
std::string FirstLine(const char* source) {
  char line[256] = "";
  FILE* in = fopen(source, "r");
  if (!in) return "";
  if (!fgets(line, sizeof line, in)) line[0] = 0;
  fclose(in);
  return line;
}

// Whether the file starts as an ASCII Inventor file ("#Inventor V1.0 ascii",
// "#Inventor V2.1 ascii", ...).
bool IsAsciiInventor(const char* source) {
  std::string head = FirstLine(source);
  return head.compare(0, 11, "#Inventor V") == 0 && head.find(" ascii") != std::string::npos;
}

bool HasPolygons(PlexoFilePtr file) {
  for (PlexoObjectPtr o = file->FirstObject; o; o = o->Next)
    for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next)
      if (s->FirstPolygon) return true;
  return false;
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImportModel(objectName, "Lod", true);
  // Inventor reads VRML 1.0, and no other version.
  std::string version = QvOtherVersion(FirstLine(source));
  if (!version.empty()) {
    errorCallback(("Not an Inventor file: " + QvVersionRefusal(version)).c_str());
    return;
  }

  std::string temporary = ScratchFile("ivtmpXXXXXX");
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    errorCallback("Failure during conversion!");
    return;
  }
  close(fd);
  fprintf(stderr, "iv_to_Plexo:ivcat-ing....\n");
  bool crashed = false;
  bool normalised = Normalise(source, temporary, crashed);
  fprintf(stderr, "iv_to_Plexo:ivcat Finished, reading new file\n");
  // Debian's ivcat dies on textures its image reader cannot read (run-length
  // SGI images): an ASCII file, such as Plexo_to_iv writes, is then read as
  // it is. Else a failed ivcat leaves nothing to read: the source is no
  // Inventor file.
  const char* readable = normalised ? temporary.c_str() : nullptr;
  if (!normalised && crashed && IsAsciiInventor(source)) {
    fprintf(stderr, "iv_to_Plexo: ivcat failed on %s (a run-length SGI texture?); reading the file as it is\n",
            source);
    readable = source;
  }
  FILE* in = readable ? fopen(readable, "r") : nullptr;
  if (!in) {
    unlink(temporary.c_str());
    errorCallback("Not an Inventor file");
    return;
  }
  bool ok = ReadInventor(in);
  fclose(in);
  unlink(temporary.c_str());
  if (!ok) {
    // Unread by ivcat and by the reader: no Inventor file this program takes.
    errorCallback(readable == source ? "Not an Inventor file" : "Error in file!");
    return;
  }
  // Only face sets and triangle strips become polygons.
  if (!HasPolygons(CurrentPlexoFile)) {
    errorCallback("File holds no face sets or triangle strips: a model holds polygons only "
                  "(Cube, Cone, Cylinder, Sphere, text, lines and points are not read)");
    return;
  }
  Plexo_ConvertToNewCoordinates();
  WriteModel(target, errorCallback);
}
