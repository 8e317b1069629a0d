// The converter's side of the modeller's converter protocol: registration
// with "PLEXO", one conversion per call from the modeller, or conversions of
// files given by hand. The program ends with status 1 when a registration or
// a conversion failed (its message stays where the protocol puts it), else 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ConverterShell.h"
#include "ConverterSides.h"
#include "ScratchFolder.h"

namespace {

bool Register() {
  FILE* f = CreateProtocolFile(ScratchFile("Plexo_init"));
  if (!f) return false;
  fprintf(f, "%s\n%s\n", Description, FileExtension);
  return fclose(f) == 0;
}

bool EndsWith(const char* text, const char* ending) {
  size_t n = strlen(text), m = strlen(ending);
  return n > m && strcmp(text + n - m, ending) == 0;
}

void Convert(const char* source) {
  std::string target, name;
  ChopFileName(source, target, &name);
  DoConversion(source, target.c_str(), name.c_str(), PrintError);
}

// A folder name without repeated or trailing slashes.
std::string Tidy(const std::string& folder) {
  std::string tidy;
  for (char c : folder)
    if (c != '/' || tidy.empty() || tidy.back() != '/') tidy += c;
  while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
  return tidy;
}

// The modeller names its temporary model files "Plexo..." in the scratch folder.
bool IsTemporaryModelFile(const char* path) {
  std::string p = path;
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return false;
  return p.compare(slash + 1, 5, "Plexo") == 0 && Tidy(p.substr(0, slash + 1)) == Tidy(ScratchFolder());
}

}  // namespace

int main(int argc, char** argv) {
  static std::string errorFile;
  if (argc == 1) {
    fprintf(stderr, "Drop a .%s file on me to convert it.\a\n", SourceExtension());
  } else if (argc == 2 && strcmp(argv[1], "PLEXO") == 0) {
    if (!Register()) ConversionFailed = true;
  } else if (argc == 2) {
    Convert(argv[1]);
  } else {
#ifdef PLEXO_EXPORT_FORM
    const char* modelFile = argv[1];
#else
    const char* modelFile = argv[2];
#endif
    if (argc == 3 && IsTemporaryModelFile(modelFile)) {
      std::string unusedTarget, name;
      ChopFileName(argv[1], unusedTarget, &name);
      errorFile = ScratchFile("Plexo_error");
      ErrorFile = errorFile.c_str();
      DoConversion(argv[1], argv[2], name.c_str(), PrintError);
    } else {
      int last = ConvertEveryArgument ? argc - 1 : 1;
      for (int i = 1; i <= last; ++i)
        if (EndsWith(argv[i], SourceExtension())) Convert(argv[i]);
    }
  }
  if (fflush(stdout) != 0) ConversionFailed = true;
  exit(ConversionFailed ? 1 : 0);
}
