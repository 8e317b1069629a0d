// Inventor into a model file: the source is first normalised by ivcat into a
// temporary ASCII file, started without a shell, then read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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

// Runs ivcat on the source; true when it ran and left a file.
bool Normalise(const char* source, const std::string& output) {
  const char* argv[] = {"ivcat", "-f", "-o", output.c_str(), "--", source, nullptr};
  struct stat st;
  return tvproc::run(argv).succeeded() && stat(output.c_str(), &st) == 0 && st.st_size > 0;
}

// The VRML version the source's first line names when it is not 1.0 (which
// Inventor reads), else empty.
std::string OtherVrmlVersion(const char* source) {
  FILE* in = fopen(source, "r");
  if (!in) return "";
  char line[256] = "";
  if (!fgets(line, sizeof line, in)) line[0] = 0;
  fclose(in);
  return QvOtherVersion(line);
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
  std::string version = OtherVrmlVersion(source);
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
  bool normalised = Normalise(source, temporary);
  fprintf(stderr, "iv_to_Plexo:ivcat Finished, reading new file\n");
  // A failed ivcat leaves nothing to read: the source is no Inventor file.
  FILE* in = normalised ? fopen(temporary.c_str(), "r") : nullptr;
  if (!in) {
    unlink(temporary.c_str());
    errorCallback("Not an Inventor file");
    return;
  }
  bool ok = ReadInventor(in);
  fclose(in);
  unlink(temporary.c_str());
  if (!ok) {
    errorCallback("Error in file!");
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
