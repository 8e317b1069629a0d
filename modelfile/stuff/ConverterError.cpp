// Conversion failures go to the error stream, naming the files, or to the
// error file when the modeller started the converter.
#include <cstdio>

#include "ConverterShell.h"
#include "ConverterSides.h"
#include "ScratchFolder.h"

const char* ErrorFile = nullptr;
bool ConversionFailed = false;
std::string ConvertingSource, ConvertingTarget;

int PrintError(const char* text) {
  ConversionFailed = true;
  if (!ErrorFile) {
    fprintf(stderr, "Error in %s to %s (%s into %s):\n%s\a\n", SourceExtension(), TargetExtension(),
            ConvertingSource.c_str(), ConvertingTarget.c_str(), text);
    fflush(stderr);
    return 0;
  }
  FILE* f = CreateProtocolFile(ErrorFile);
  if (!f) return 0;
  fprintf(f, "%s\n", text);
  return fclose(f);
}
