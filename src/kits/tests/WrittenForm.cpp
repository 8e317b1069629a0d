/*
 * Writes a node into a growing memory buffer and returns the bytes.
 */
#include "WrittenForm.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>

#include <cstdlib>

std::string writtenForm(SoNode* node, bool binary) {
  SoOutput output;
  output.setBinary(binary);
  output.setBuffer(malloc(1024), 1024, realloc);
  SoWriteAction(&output).apply(node);
  void* buffer = nullptr;
  size_t size = 0;
  output.getBuffer(buffer, size);
  // The size is passed because binary output can hold zero bytes.
  std::string text((const char*)buffer, size);
  free(buffer);
  return text;
}
