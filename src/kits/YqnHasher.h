// Welds points: numbers each incoming 3D or 2D vector by its first exact
// occurrence and collects the distinct vectors into the caller's list.
#pragma once

#include <Inventor/SbLinear.h>

class SoMFVec2f;
class SoMFVec3f;

class YqnHasher {
 public:
  // `capacity` is the most distinct vectors the caller will enter; the
  // list is set to that length until `finish`.
  YqnHasher(SoMFVec3f* list, int capacity, const SbVec3f& minimum, const SbVec3f& inverseSize);
  YqnHasher(SoMFVec2f* list, int capacity, const SbVec2f& minimum, const SbVec2f& inverseSize);
  ~YqnHasher();

  // The number of the vector; a new one gets the count before the call.
  int addVector(const SbVec3f& v);
  int addVector(const SbVec2f& v);
  // Cuts the list to the distinct vectors; the hasher is spent afterwards.
  void finish();
  int getCount() const { return count; }

 private:
  // Open addressing over the vectors' bit patterns: the table holds vector
  // numbers + 1 (0 = empty) and is at least twice the capacity, so welding
  // stays linear in the number of vectors.
  size_t hashVector(const float* v) const;
  bool sameVector(const float* v, int number) const;
  int addIfNotThere(const float* v, bool& isNew);
  void start(int capacity);

  int dimension;
  SoMFVec3f* list3 = nullptr;
  SoMFVec2f* list2 = nullptr;
  float* values = nullptr;  // the list's storage, `dimension` floats per vector
  float minimum[3];
  float scale[3];
  int* table = nullptr;
  size_t tableMask = 0;
  int capacity = 0;
  int count = 0;
};
