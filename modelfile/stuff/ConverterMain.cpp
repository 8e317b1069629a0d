// The converter's side of the modeller's converter protocol: registration
// with "PLEXO", one conversion per call from the modeller, or conversions of
// files given by hand. The program ends with status 1 when a registration or
// a conversion failed (its message stays where the protocol puts it), when
// a file given by hand is missing or not of the converter's kind, or when it
// was given no file at all; else 0.
#include <sys/stat.h>

#include <cerrno>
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

const char* ProgramName = "";

void PrintUsage(FILE* to) {
  const char* many = ConvertEveryArgument ? "..." : "";
  fprintf(to,
          "usage: %s FILE.%s%s    converts into FILE.%s beside it\n"
          "       %s PLEXO         registers with the modeller (its reply goes to %s)\n",
          ProgramName, SourceExtension(), many, TargetExtension(), ProgramName, ScratchFile("Plexo_init").c_str());
}

// A file named by hand that cannot be a source is said with its name.
bool Readable(const char* source) {
  struct stat st;
  const char* reason = nullptr;
  if (stat(source, &st) != 0)
    reason = strerror(errno);
  else if (S_ISDIR(st.st_mode))
    reason = strerror(EISDIR);
  if (!reason) return true;
  fprintf(stderr, "%s: %s: %s\n", ProgramName, source, reason);
  ConversionFailed = true;
  return false;
}

void Convert(const char* source) {
  if (!Readable(source)) return;
  std::string target, name;
  ChopFileName(source, target, &name);
  ConvertingSource = source;
  ConvertingTarget = target;
  std::string backup;
  if (!KeepOldTarget(target, backup)) return;
  DoConversion(source, target.c_str(), name.c_str(), PrintError);
  SettleOldTarget(target, backup);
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

void ConverterMain(int argc, char** argv) {
  static std::string errorFile;
  const char* slash = strrchr(argv[0], '/');
  ProgramName = slash ? slash + 1 : argv[0];
  if (argc == 1) {
    fprintf(stderr, "Drop a .%s file on me to convert it.\a\n", SourceExtension());
    PrintUsage(stderr);
    ConversionFailed = true;
  } else if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    PrintUsage(stdout);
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
      for (int i = 1; i <= last; ++i) {
        if (EndsWith(argv[i], SourceExtension())) {
          Convert(argv[i]);
        } else {
          fprintf(stderr, "%s: %s: not a .%s file, not converted\n", ProgramName, argv[i], SourceExtension());
          ConversionFailed = true;
        }
      }
      if (!ConvertEveryArgument && argc > 2) {
        fprintf(stderr, "%s: only the first file is converted; %d more not converted\n", ProgramName, argc - 2);
        ConversionFailed = true;
      }
    }
  }
  if (fflush(stdout) != 0) ConversionFailed = true;
  exit(ConversionFailed ? 1 : 0);
}
