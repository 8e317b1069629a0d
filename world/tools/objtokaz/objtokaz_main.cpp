// objtokaz <input.obj> <output.3d>: a Wavefront OBJ file with its material
// library into world text. Ends with 0 after a conversion, 1 when the
// arguments are wrong (-h prints the usage), the input or a library cannot be read or the output
// cannot be written.
#include <cstdlib>
#include <cstring>
#include <string>

#include "objtokaz.h"

int objtokaz_main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: objtokaz INPUT.obj OUTPUT.3d\n"
           "Converts a Wavefront OBJ file, with the material library it names, into world text.\n");
    return 0;
  }
  if (argc != 3) {
    fprintf(stderr, "Objtokaz: Objtokaz <input.obj> <output.3d>\nusage: objtokaz INPUT.obj OUTPUT.3d\n");
    return 1;
  }
  const char* path = argv[1];
  const char* slash = strrchr(path, '/');
  std::string file_part = slash ? slash + 1 : path;
  free(inputfile_dir);
  free(inputfile_name);
  inputfile_dir = copy_text(slash ? std::string(path, static_cast<size_t>(slash - path) + 1).c_str() : "");
  if (slash != nullptr) fprintf(stdout, "inputfile_name: %s\n", file_part.c_str());
  inputfile_name = copy_text(file_part.c_str());
  strip_file_extension(inputfile_name);

  initialize();
  if (!ParseLines(path)) return 1;  // nothing is written from a failed read
  return generate_report(argv[2]) ? 0 : 1;
}
