// iv_to_Plexo's reader of the Inventor text that ivcat writes: the input
// read into a model as one conversion does.
#include <cstdio>

#include "FuzzSupport.h"
#include "IvReader.h"
#include "PlexoLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!in) return 0;
  NewPlexoFile();
  Plexo_AddObject("fuzz");
  Plexo_AddLod("Lod");
  Plexo_AddLodBead(Plexo_AddSubObject("fuzz"));
  ReadInventor(in);
  fclose(in);
  Plexo_FreeFile(CurrentPlexoFile);
  CurrentPlexoFile = nullptr;
  return 0;
}
