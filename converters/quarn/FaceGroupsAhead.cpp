/*
 * Finds the bodies, normals and number texts of face groups on worker threads while a writer takes
 * them one at a time. The constructor records the writing order and starts the threads; each
 * claims the next position, finds that group without holding the lock, and stores the result in
 * its slot. The writer calls take, which moves a finished result out, waits for one in progress,
 * or does the work itself. Slots, positions and flags are shared under one mutex, and two
 * conditions separate threads waiting for room from the writer waiting for a result.
 */
#include "FaceGroupsAhead.h"

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "FaceList.h"

using Item = CompactScene::Item;

namespace {

void makeTexts(FacesOfGroup& found) {
  for (FacesBody& body : found.bodies) {
    body.pointText.setVectors(body.points.data(), (int)body.points.size());
    body.normalText.setVectors(body.normals.vectors.data(), (int)body.normals.vectors.size());
    body.indexText.setIntegers(body.index.data(), (int)body.index.size());
    body.normalIndexText.setIntegers(body.normals.normalIndex.data(), (int)body.normals.normalIndex.size());
  }
}

}  // namespace

// Tries to split the group into bodies first, and treats it as one body when that is not worth
// trying or gives no more than one. In a split each body gets normals from its own face list, so
// faces of different bodies do not affect each other.
FacesOfGroup findFacesOfGroup(const CompactScene& compact, uint32_t id, DetachBodies& detach, FindNormals& normals) {
  FacesOfGroup found;
  std::vector<SbVec3f> points;
  std::vector<int32_t> index;
  compact.groupContent(id, points, index);
  // One list of the faces serves both finding the bodies and, when there is
  // one, its normals: the second finds in it what a fresh one would hold.
  // Its edges are found only then: each body has a list of its own.
  FaceList faces(points.data(), (int)points.size(), index.data(), (int)index.size(), false, FaceList::FacesOnly);
  if (detach.worthSplitting(index.data(), (int)index.size())) {
    int bodies = detach.splitBodies(faces, [&](int, const std::vector<SbVec3f>& bodyPoints,
                                               const std::vector<int32_t>& bodyIndex) {
      found.bodies.emplace_back();
      // This reference holds until the next emplace_back, which may move the bodies. The face list
      // below, which points into the body's arrays, therefore lives no longer than this call.
      FacesBody& body = found.bodies.back();
      body.points = bodyPoints;
      body.index = bodyIndex;
      FaceList bodyFaces(body.points.data(), (int)body.points.size(), body.index.data(), (int)body.index.size(),
                         false);
      normals.findNormals(bodyFaces, true, body.normals);
    });
    if (bodies > 1) {
      found.split = true;
      makeTexts(found);
      return found;
    }
  }
  // Replaces whatever a split into fewer than two bodies may have added above.
  found.bodies.assign(1, FacesBody());
  FacesBody& body = found.bodies.back();
  faces.findEdges();
  normals.findNormals(faces, true, body.normals);
  // The face list works on these two arrays directly, so they are handed to the body once the
  // normals are found and any turned faces are in place.
  body.points = std::move(points);
  body.index = std::move(index);
  makeTexts(found);
  return found;
}

namespace {

void collect(const CompactScene& compact, SoNode* node, std::vector<uint32_t>& order) {
  if (!node->isOfType(SoGroup::getClassTypeId())) return;
  SoGroup* group = (SoGroup*)node;
  const std::vector<Item>* items =
      node->isOfType(SoSeparator::getClassTypeId()) ? compact.findItems((SoSeparator*)group) : nullptr;
  const int count = group->getNumChildren();
  int child = 0;
  // With 5 children and the items Child, Group, Child, the first 3 children are visited, then
  // child 3, the group, and child 4.
  if (items) {
    // The items stand for the last children; those before them come first.
    child = count - (int)std::count_if(items->begin(), items->end(), [](const Item& i) { return i.kind == Item::Child; });
    for (int i = 0; i < child; i++) collect(compact, group->getChild(i), order);
    for (const Item& item : *items) {
      if (item.kind == Item::Child) {
        if (child < count) collect(compact, group->getChild(child++), order);
      } else if (item.kind == Item::Group && compact.isFaces(item.id)) {
        order.push_back(item.id);
      }
    }
    return;
  }
  for (int i = 0; i < count; i++) collect(compact, group->getChild(i), order);
}

}  // namespace

std::vector<uint32_t> faceGroupsInOrder(const CompactScene& compact, SoNode* root) {
  std::vector<uint32_t> order;
  collect(compact, root, order);
  return order;
}

FaceGroupsAhead::FaceGroupsAhead(const CompactScene& compact, DetachBodies& detach, FindNormals& normals,
                                 std::vector<uint32_t> order, int threads)
    : compact_(compact), detach_(detach), normals_(normals), order_(std::move(order)), slots_(order_.size()) {
  // Running totals of index entries: groups of 10, 20 and 5 entries give 0, 10, 30, 35, so the
  // size of a stretch of groups is one subtraction.
  entriesBefore_.assign(order_.size() + 1, 0);
  for (size_t i = 0; i < order_.size(); i++) {
    // An id that occurs twice keeps its first position; taking it again meets a slot already
    // taken, and the group is found anew.
    position_.emplace(order_[i], i);
    entriesBefore_[i + 1] = entriesBefore_[i] + compact_.indexSize(order_[i]);
  }
  // Started last, since the threads read the order and the totals at once. With no threads, take
  // finds each group itself.
  for (int t = 0; t < threads; t++) threads_.emplace_back([this] { work(); });
}

FaceGroupsAhead::~FaceGroupsAhead() {
  {
    // The flag changes under the mutex, so a thread cannot test it, miss the change and then sleep
    // through the notification. A thread in the middle of a group finishes that group before it
    // ends.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool FaceGroupsAhead::roomUpTo(size_t end) const {
  // The wake-up test in take asks well beyond the next position, which may be past the last group.
  end = std::min(end, order_.size());
  return end <= written_ + kGroupsAhead && entriesBefore_[end] - entriesBefore_[written_] <= kAhead;
}

void FaceGroupsAhead::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!stopping_ && next_ < order_.size() && !roomUpTo(next_ + 1)) {
      sleeping_++;
      room_.wait(lock, [&] { return stopping_ || next_ >= order_.size() || roomUpTo(next_ + 1); });
      sleeping_--;
    }
    if (stopping_ || next_ >= order_.size()) return;
    // The position is claimed under the lock, so two threads cannot work on the same one.
    size_t at = next_++;
    if (slots_[at].state != State::Waiting) continue;  // the writer is at it
    slots_[at].state = State::Finding;
    // The finding is the long part and runs unlocked; the state Finding tells the writer to wait
    // for this slot.
    lock.unlock();
    FacesOfGroup found;
    bool failed = false;
    try {
      found = findFacesOfGroup(compact_, order_[at], detach_, normals_);
    } catch (...) {
      failed = true;  // the writer tries again, and fails as it would alone
    }
    lock.lock();
    slots_[at].found = std::move(found);
    slots_[at].state = failed ? State::Failed : State::Found;
    // The writer waits for one position at a time, so finishing another group need not wake it.
    if (awaited_ == at) found_.notify_one();
  }
}

FacesOfGroup FaceGroupsAhead::take(uint32_t id) {
  auto where = position_.find(id);
  // An id that was not in the order has no slot, and is found here.
  if (where == position_.end()) return findFacesOfGroup(compact_, id, detach_, normals_);
  const size_t at = where->second;
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = slots_[at];
  if (at + 1 > written_) written_ = at + 1;
  // Sleeping threads are woken when a quarter of the way ahead is free
  // again, or when the writer would find a group itself: not for each group.
  if (sleeping_ > 0 && (slot.state == State::Waiting || roomUpTo(next_ + kGroupsAhead / 4))) room_.notify_all();
  if (slot.state == State::Finding) {
    awaited_ = at;
    found_.wait(lock, [&] { return slot.state != State::Finding; });
    awaited_ = SIZE_MAX;
  }
  // The slot is marked as taken while the lock is held, so no thread begins a group that the
  // writer is about to find. Any state but Found, including Failed, leads to finding it here after
  // the lock is released, and an exception then reaches the caller.
  State state = slot.state;
  slot.state = State::Taken;
  FacesOfGroup found = std::move(slot.found);
  lock.unlock();
  if (state == State::Found) return found;
  return findFacesOfGroup(compact_, id, detach_, normals_);
}
