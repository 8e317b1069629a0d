// Inventor into a model file: the source is first normalised by ivcat into a
// temporary ASCII file, started without a shell, then read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ConverterShell.h"
#include "IvReader.h"
#include "PlexoFileIO.h"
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

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImport(objectName, "Lod", true);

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
  Plexo_ConvertToNewCoordinates();
  WriteModel(target, errorCallback);
}
