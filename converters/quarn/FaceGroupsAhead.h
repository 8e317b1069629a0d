// The bodies and normals of a compact scene's face groups, found on other
// threads ahead of the text writer, in the order the writer takes them: the
// writer then only writes them. What a group gives is the same on any
// thread (the finding reads the scene and changes nothing shared).
#pragma once

#include <Inventor/SbLinear.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CompactScene.h"
#include "NumberTexts.h"
#include "ScenePasses.h"

class SoNode;

// One body of a face group: its points, its faces oriented, its normals,
// and their text.
struct FacesBody {
  std::vector<SbVec3f> points;
  std::vector<int32_t> index;
  FaceSetNormals normals;
  NumberTexts pointText, normalText, indexText, normalIndexText;
};

// A face group as written: split into bodies (each in a separator of its
// own), or one body as it is.
struct FacesOfGroup {
  bool split = false;
  std::vector<FacesBody> bodies;
};

FacesOfGroup findFacesOfGroup(const CompactScene& compact, uint32_t id, DetachBodies& detach, FindNormals& normals);

// The face groups below the root in the order a writer meets them.
std::vector<uint32_t> faceGroupsInOrder(const CompactScene& compact, SoNode* root);

class FaceGroupsAhead {
 public:
  // Starts `threads` threads on the groups, in `order`.
  FaceGroupsAhead(const CompactScene& compact, DetachBodies& detach, FindNormals& normals,
                  std::vector<uint32_t> order, int threads);
  ~FaceGroupsAhead();
  FaceGroupsAhead(const FaceGroupsAhead&) = delete;
  FaceGroupsAhead& operator=(const FaceGroupsAhead&) = delete;

  // The group's bodies: found ahead, or found now when no thread has begun
  // on them (or one failed).
  FacesOfGroup take(uint32_t id);

 private:
  enum class State { Waiting, Finding, Found, Failed, Taken };
  struct Slot {
    State state = State::Waiting;
    FacesOfGroup found;
  };
  void work();
  // Whether the threads may have begun the groups before `end`.
  bool roomUpTo(size_t end) const;

  // Threads stay ahead of the writer by at most this many index entries (a
  // few tens of bytes each, found) beyond the group they begin, and this
  // many groups (each found group holds some allocations).
  static const size_t kAhead = size_t(4) << 20;
  static const size_t kGroupsAhead = 4096;

  const CompactScene& compact_;
  DetachBodies& detach_;
  FindNormals& normals_;
  std::vector<uint32_t> order_;
  std::vector<size_t> entriesBefore_;  // of the groups before each position
  std::unordered_map<uint32_t, size_t> position_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable room_;   // threads wait for room ahead of the writer
  std::condition_variable found_;  // the writer waits for a group being found
  size_t next_ = 0;      // the next position a thread takes
  size_t written_ = 0;   // the writer took the groups before this position
  size_t awaited_ = SIZE_MAX;  // the position the writer waits for
  int sleeping_ = 0;     // threads waiting for room
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
