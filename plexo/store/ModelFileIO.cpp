/*
 * Holds the error state of model file reading and writing and puts single items on a stream. The
 * first failure sticks: later items write nothing and return 0 until PlexoError is cleared.
 */
#include "store/ModelFileIO.h"

#include "store/format/ModelEncoder.h"

int PlexoError = 0;
int PlexoErrorType = 0;
int Compatibility = WrittenCompatibility;

void SetError(int code) {
  PlexoError = 1;
  PlexoErrorType = code;
}

namespace {

template <typename Write>
int PutItem(FILE *f, Write write) {
  if (PlexoError) return 0;
  // The encoder lives for one item and is flushed before returning, so items reach the stream in
  // call order.
  modelformat::ModelEncoder out(f);
  write(out);
  if (out.Flush()) return 1;
  SetError(-1);
  return 0;
}

}  // namespace

int PutShort(FILE *f, int value) {
  return PutItem(f, [value](modelformat::ModelEncoder &out) { out.Short(value); });
}

int PutString(FILE *f, const char *text) {
  return PutItem(f, [text](modelformat::ModelEncoder &out) { out.String(text); });
}

int PutSize(FILE *f, unsigned size) {
  return PutItem(f, [size](modelformat::ModelEncoder &out) { out.Size(size); });
}
