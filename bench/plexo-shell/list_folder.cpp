// Lists a folder the way plexo's file selector does (every entry examined,
// sub-folders first, case-blind order), one name a line.
#include <cstdio>

#include "toolkit/FileSelector.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: plexo_list_folder FOLDER\n");
    return 2;
  }
  for (const FolderEntry &e : ListFolder(argv[1], "", false))
    printf("%s%s\n", e.name.c_str(), e.isFile ? "" : "/");
  return 0;
}
