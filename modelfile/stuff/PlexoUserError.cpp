// Misuse of the builder interface ends the program with a fixed sentence.
#include <cstdio>
#include <cstdlib>

#include "PlexoInternal.h"

// Ends the program with a sentence picked by error code from MLibErrors, whose order must
// therefore follow the PlexoUserError enum. NeedStartedFile guards calls that need a current file
// and returns only when there is one.
const char* const MLibErrors[] = {
    "call 'NewPlexoFile()' before any other storage function",
    "create an object with 'Plexo_AddObject()' before you can create LODs",
    "create an object with 'Plexo_AddObject()' before you can create SubObjects",
    "create an LOD with 'Plexo_AddLod()' before you can create LodBeads",
    "create a SubObject with 'Plexo_AddSubObject()' before you can create Polygons",
    "create some data before you call 'WritePlexo()'",
    "bad direction in 'Plexo_AddBranch()'",
};

void PlexoUserErrorExit(PlexoUserError error, const char* reason) {
  fprintf(stderr, "libPlexo: User error.\nYou must %s\a\n", MLibErrors[error]);
  if (reason) fprintf(stderr, "%s\n", reason);
  fflush(stdout);
  exit(0);
}

void NeedStartedFile(const char* call) {
  if (CurrentPlexoFile) return;
  char reason[200];
  // A call name too long for the buffer is cut, still with its terminating zero.
  snprintf(reason, sizeof reason, "Error in %s", call);
  PlexoUserErrorExit(StartFileFirst, reason);
}
