// kaz_fromvrml [-tmp] [base name]
// Reads a VRML 1.0 scene from the standard input and writes it as world
// text on the standard output; every generated name begins with the base
// name ("nul" by default). With -tmp, inline texture images go into
// scratch files that the world loader removes after reading them.
// Ends with 0 after a conversion, 1 after a read error or a failure of a
// writer.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "QvDB.h"
#include "fromvrml.h"

int main(int argc, char** argv) {
  int tmp = 0;
  const char* base = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!tmp && strcmp(argv[i], "-tmp") == 0) {
      tmp = 1;
      continue;
    }
    if (base == nullptr) base = argv[i];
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
