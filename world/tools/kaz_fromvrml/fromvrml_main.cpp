// kaz_fromvrml [-tmp] [base name]
// Reads a VRML 1.0 scene from the standard input and writes it as world
// text on the standard output; every generated name begins with the base
// name ("nul" by default). With -tmp, inline texture images go into
// scratch files that the world loader removes after reading them.
// Ends with 0 after a conversion, 1 after a read error or a failure of a
// writer, or when the command line is wrong (-h prints the usage).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "QvDB.h"
#include "fromvrml.h"

namespace {

void usage(FILE* to) {
  fprintf(to,
          "usage: kaz_fromvrml [-tmp] [BASE] < SCENE.wrl > WORLD.3d\n"
          "Reads a VRML 1.0 scene from standard input and writes world text; every name\n"
          "written begins with BASE (default \"nul\"). -tmp keeps inline textures in scratch files.\n");
}

}  // namespace

int fromvrml_main(int argc, char** argv) {
  int tmp = 0;
  const char* base = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!tmp && strcmp(argv[i], "-tmp") == 0) {
      tmp = 1;
      continue;
    }
    if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
      usage(stdout);
      return 0;
    }
    if ((argv[i][0] == '-' && strcmp(argv[i], "-tmp") != 0) || base != nullptr) {
      fprintf(stderr, "kaz_fromvrml: unexpected argument '%s'\n", argv[i]);
      usage(stderr);
      return 1;
    }
    base = argv[i];
  }
  // The scene comes on standard input: a terminal there means the user
  // named the scene as an argument, or forgot it.
  if (isatty(STDIN_FILENO)) {
    usage(stderr);
    return 1;
  }
  Init_VRML(base ? base : "nul", tmp);
  static char out_buffer[1 << 16];
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);

  QvDB::init();
  QvInput in;
  QvNode* root = nullptr;
  int status = 0;
  while (true) {
    if (!QvDB::read(&in, root)) {
      if (base && access(base, F_OK) == 0)
        fprintf(stderr, "kaz_fromvrml: the scene is read from standard input ('%s' is the base name): "
                        "kaz_fromvrml BASE < %s\n", base, base);
      status = 1;
      break;
    }
    if (root == nullptr) break;
    QvState* state = new QvState;
    root->traverse(state);
    delete state;
  }
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "kaz_fromvrml: cannot write the world: %s\n", strerror(errno ? errno : EIO));
    status = 1;
  }
  return status;
}
