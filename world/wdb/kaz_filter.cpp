// kaz_filter: loads one world, runs one filter pass over it and saves the
// result.
//   kaz_filter split|smooth|boxlod <in> <out>
// <in> is a URL (a path, "-" for the standard input, a compressed file or
// an HTTP URL); <out> a file name. Exits 1 on a usage error, when the world
// cannot be loaded, when the pass fails or when the result is not saved.
#include <cstdio>
#include <cstring>

#include "Std_Assert.h"
#include "Std_Common.h"
#include "WDB_Database.h"
#include "wdb_boxlods.h"
#include "wdb_load.h"
#include "wdb_save.h"
#include "wdb_smooth_out.h"
#include "wdb_topology_split.h"

namespace {

void info(const char* text, int line) { std_assert(STD_INFO, text, "kaz_filter", line); }

void usage(FILE* to) {
  fputs("Usage: kaz_filter split  <in> <out>\n", to);
  fputs("       kaz_filter smooth <in> <out>\n", to);
  fputs("       kaz_filter boxlod <in> <out>\n", to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    usage(stdout);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  const char* operation = argc == 4 ? argv[1] : "";
  if (strcmp(operation, "split") != 0 && strcmp(operation, "smooth") != 0 && strcmp(operation, "boxlod") != 0) {
    usage(stderr);
    return 1;
  }
  const char* in = argv[2];
  const char* out = argv[3];

  info(str_format("Loading %s...", in), __LINE__);
  WDB_Database* db = wdb_load(in, nullptr);
  if (db == nullptr) {
    fputs("Load error!\n", stderr);
    return 1;
  }

  bool passed = true;
  if (strcmp(operation, "split") == 0) {
    info("Splitting...", __LINE__);
    passed = wdb_topology_split(*db);
  } else if (strcmp(operation, "boxlod") == 0) {
    info("Adding box LODs...", __LINE__);
    wdb_boxlod(*db);
  } else {
    info("Smoothing...", __LINE__);
    passed = wdb_smooth_out(*db, true);
  }

  info(str_format("Saving %s...", out), __LINE__);
  bool saved = wdb_save(*db, out);
  info("Done.", __LINE__);
  return passed && saved ? 0 : 1;
}
