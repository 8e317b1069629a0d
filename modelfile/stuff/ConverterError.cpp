// Conversion failures go to the terminal, or to the error file when the
// modeller started the converter.
#include <cstdio>

#include "ConverterShell.h"
#include "ConverterSides.h"
#include "ScratchFolder.h"

const char* ErrorFile = nullptr;
bool ConversionFailed = false;

int PrintError(const char* text) {
  ConversionFailed = true;
  if (!ErrorFile) {
    printf("Error in %s to %s:\n%s\a\n", SourceExtension(), TargetExtension(), text);
    fflush(stdout);
    return 0;
  }
  FILE* f = CreateProtocolFile(ErrorFile);
  if (!f) return 0;
  fprintf(f, "%s\n", text);
  return fclose(f);
}
