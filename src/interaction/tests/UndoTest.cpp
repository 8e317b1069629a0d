// The undo manager and its steps: the level limit, the redo list, deferred
// resets, groups, node steps and coordinate steps.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstring>
#include <string>
#include <vector>

#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoCollect.h"
#include "YqtUndoCoords.h"
#include "YqtUndoData.h"
#include "YqtUndoNode.h"

namespace {

// These tests drive one global undo manager and compare what it leaves in its two lists: list 1
// holds the steps to undo, list 0 the steps to redo. A test hands steps to YqtUndo::set, calls
// undo(1) to undo or undo(0) to redo, and then reads the lists back by label. Callbacks add
// "label:direction" entries to calls, so both the order of the callbacks and the direction each
// one saw can be checked. The manager, calls and refreshes outlive a single test, so the fixture
// resets them before each one.
std::vector<std::string> calls;
int refreshes = 0;

void refreshCB() { refreshes++; }

// A null label is recorded as an empty string, because std::string cannot be built from a null
// pointer.
void recordCB(void*, YqtUndoData* step) {
  calls.push_back(std::string(step->label ? step->label : "") + ":" +
                  std::to_string(step->direction));
}

// The label's string may end with the calling statement, yet tests read the label later, so they
// rely on the step keeping its own copy.
YqtUndoData* step(const std::string& label) {
  return new YqtUndoData(label.c_str(), 0, nullptr, recordCB, nullptr, 1, 1);
}

// Walks from index 0 until getData returns null, so it relies on an index past the end giving
// null. The labels come out oldest first.
std::vector<std::string> labels(int list) {
  std::vector<std::string> out;
  for (int i = 0; YqtUndo::getData(list, i); i++) out.push_back(YqtUndo::getData(list, i)->label);
  return out;
}

class Undo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    YqnUtil::init();
  }
  void SetUp() override {
    // Tests change the limit and the state, so both go back to known values before init. The
    // counters are cleared last, so nothing that happens during init is counted.
    YqtUndo::_levels = 20;
    YqtUndo::setState(YqtUndo::RECORDING);
    YqtUndo::setCollectEnd();
    YqtUndo::init(refreshCB);
    calls.clear();
    refreshes = 0;
  }
  // Some tests have already called close themselves, so a second close must do no harm.
  void TearDown() override { YqtUndo::close(); }
};

TEST_F(Undo, TheOldestStepGoesAtTheLimit) {
  // With a limit of 20, the 21st step pushes out s1 and leaves s2 to s21. Each set refreshes once,
  // including the one that trims.
  for (int i = 1; i <= 21; i++) YqtUndo::set(step("s" + std::to_string(i)), 0);
  std::vector<std::string> list = labels(1);
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front(), "s2");
  EXPECT_EQ(list.back(), "s21");
  EXPECT_EQ(refreshes, 21);
  // A lower limit trims at the next step.
  YqtUndo::_levels = 5;
  // Lowering the limit trims nothing by itself. This set brings s22 in and then keeps the newest
  // five, s18 to s22, so several steps can go at once.
  YqtUndo::set(step("s22"), 0);
  list = labels(1);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list.front(), "s18");
}

TEST_F(Undo, ALimitOfZeroOrLessKeepsNothingAndDoesNotHang) {
  for (int levels : {0, -3}) {
    YqtUndo::_levels = levels;
    YqtUndo::set(step("a"), 0);
    YqtUndo::set(step("b"), 0);
    // Null at index -1 is how these tests check that a list is empty.
    EXPECT_EQ(YqtUndo::getData(1, -1), nullptr);
  }
}

TEST_F(Undo, UndoMovesTheInverseToTheRedoListAndANewStepClearsIt) {
  YqtUndo::set(step("first"), 0);
  YqtUndo::set(step("second"), 0);
  YqtUndo::undo(1);
  // The callback receives the undone step, still with direction 1. The inverse that goes to list 0
  // has direction 0, which is what the redo then reports.
  EXPECT_EQ(calls, (std::vector<std::string>{"second:1"}));
  EXPECT_EQ(labels(1), (std::vector<std::string>{"first"}));
  EXPECT_EQ(labels(0), (std::vector<std::string>{"second"}));
  EXPECT_EQ(YqtUndo::getData(0, -1)->direction, 0);
  YqtUndo::undo(0);  // redo
  EXPECT_EQ(calls.back(), "second:0");
  EXPECT_EQ(labels(1), (std::vector<std::string>{"first", "second"}));
  YqtUndo::undo(1);
  // List 0 holds the inverse of "second" at this point. Recording "third" must empty it, since
  // that redo no longer follows from the current state.
  YqtUndo::set(step("third"), 0);
  EXPECT_EQ(YqtUndo::getData(0, -1), nullptr);
  EXPECT_EQ(YqtUndo::getData(0, 5), nullptr);
  // Undo of an empty list does nothing, not even a refresh.
  YqtUndo::resetData(1, -1);
  // Read after resetData, so that a refresh made by the reset is not blamed on the undo.
  int before = refreshes;
  YqtUndo::undo(1);
  EXPECT_EQ(refreshes, before);
}

void recordingCB(void*, YqtUndoData*) { YqtUndo::set(step("sneaky"), 0); }
void resettingCB(void*, YqtUndoData*) { YqtUndo::reset(1); }

TEST_F(Undo, StepsRecordedWhileUndoingAreDroppedAndResetsWait) {
  YqtUndo::set(new YqtUndoData("move", 0, nullptr, recordingCB, nullptr, 1, 1), 0);
  YqtUndo::undo(1);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr);
  // The dropped step must not act as a new step either: it would have cleared the redo list, and
  // "move" would be gone.
  EXPECT_EQ(labels(0), (std::vector<std::string>{"move"}));

  YqtUndo::set(step("kept"), 0);
  YqtUndo::set(new YqtUndoData("reset", 0, nullptr, resettingCB, nullptr, 1, 1), 0);
  // The reset is asked for in the middle of this undo and takes effect once it is over. It
  // therefore removes "kept" and also the inverse that the undo has just produced.
  YqtUndo::undo(1);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr);
  EXPECT_EQ(YqtUndo::getData(0, -1), nullptr);
  EXPECT_EQ(YqtUndo::getState(), YqtUndo::RECORDING);

  YqtUndo::setState(YqtUndo::DISABLED);
  YqtUndo::set(step("off"), 0);
  // Recording is switched on again before the check, to show that the step was dropped and not
  // merely held back.
  YqtUndo::setState(YqtUndo::RECORDING);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr);
}

// The callback of a step gives an inverse of its own, which is redone as
// the step's; it outlives a reset the callback asked for, other steps go.
void givingCB(void*, YqtUndoData* undone) {
  // The direction is flipped by hand, and the null label leaves the redo step to take the label of
  // the undone one.
  YqtUndo::setInverse(new YqtUndoData(nullptr, 0, nullptr, recordCB, nullptr, undone->direction ? 0 : 1, 0));
}
void resettingGivingCB(void* data, YqtUndoData* undone) {
  // The reset is requested before the inverse is given, and the inverse must still survive it.
  YqtUndo::reset(1);
  givingCB(data, undone);
}

TEST_F(Undo, GroupStepsUndoTheirMembersInOrderAndAreRedoneLastFirst) {
  // Between setCollect and setCollectEnd, steps join the group instead of list 1, so only "Group"
  // shows there.
  YqtUndo::setCollect(new YqtUndoCollect("Group", recordCB, nullptr), 0);
  YqtUndo::set(step("a"), 0);
  YqtUndo::set(new YqtUndoData("b", 0, nullptr, givingCB, nullptr, 1, 0), 0);
  YqtUndo::setCollectEnd();
  EXPECT_EQ(labels(1), (std::vector<std::string>{"Group"}));
  YqtUndo::undo(1);
  // "b" is missing because its callback gives an inverse and records nothing. That inverse uses
  // recordCB, so "b:0" does appear in the redo. The group's own callback comes after its members
  // both ways.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "Group:1"}));
  EXPECT_EQ(labels(0), (std::vector<std::string>{"Group"}));
  calls.clear();
  YqtUndo::undo(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:0", "a:0", "Group:0"}));
  EXPECT_EQ(labels(1), (std::vector<std::string>{"Group"}));
  EXPECT_EQ(YqtUndo::getData(0, -1), nullptr);

  // Alone, the given inverse is the redo step, under the step's label, and
  // stays through the reset.
  YqtUndo::set(step("kept"), 0);
  YqtUndo::set(new YqtUndoData("given", 0, nullptr, resettingGivingCB, nullptr, 1, 0), 0);
  YqtUndo::undo(1);
  EXPECT_EQ(labels(1), std::vector<std::string>{});
  EXPECT_EQ(labels(0), (std::vector<std::string>{"given"}));
  // Redo runs recordCB from the given inverse and not resettingGivingCB, so no further reset is
  // requested.
  YqtUndo::undo(0);
  EXPECT_EQ(calls.back(), "given:0");
  YqtUndo::reset(1);
  // Collecting without a group step keeps each step on its own.
  YqtUndo::setCollect(step("plain"), 0);
  YqtUndo::set(step("c"), 0);
  YqtUndo::setCollectEnd();
  EXPECT_EQ(labels(1), (std::vector<std::string>{"plain", "c"}));
}

TEST_F(Undo, SavedBytesComeBackThroughTheCallback) {
  struct Value {
    int number;
  } value = {5};
  auto restoreCB = [](void*, YqtUndoData* s) {
    int saved;
    // The saved bytes are a plain byte buffer, so memcpy reads the int whatever the buffer's
    // alignment.
    memcpy(&saved, s->savedBytes, sizeof saved);
    memcpy(s->source, &saved, sizeof saved);
  };
  // The step must be built before the value changes, because it saves the bytes as they are now,
  // here 5.
  YqtUndo::set(new YqtUndoData("Change", sizeof value, (char*)&value, restoreCB, nullptr, 1, 1), 0);
  value.number = 9;
  YqtUndo::undo(1);
  EXPECT_EQ(value.number, 5);
  // This works only if the inverse saved the 9 before the callback wrote the 5 back.
  YqtUndo::undo(0);
  EXPECT_EQ(value.number, 9);
}

TEST_F(Undo, NodeStepsKeepTheOutermostNodeOnce) {
  SoSeparator* parent = new SoSeparator;
  parent->ref();
  SoCube* cube = new SoCube;
  parent->addChild(cube);
  YqtUndoNode* s = new YqtUndoNode("Nodes", cube, nullptr, recordCB, nullptr, 1, 1, 0, 0);
  s->addNode(cube, nullptr);
  EXPECT_EQ(s->nodes.getLength(), 1);
  // The parent contains the cube, so it replaces it. Adding the cube again afterwards changes
  // nothing, as it is already covered.
  s->addNode(parent, nullptr);
  ASSERT_EQ(s->nodes.getLength(), 1);
  EXPECT_EQ(s->nodes[0], parent);
  s->addNode(cube, nullptr);
  EXPECT_EQ(s->nodes.getLength(), 1);
  // This step was never passed to YqtUndo::set, so the test deletes it itself.
  delete s;

  // Snapshots put the field values back.
  cube->width = 2;
  // Built while the width is 2 and with direction 0, so undo reports "Size:0" and redo "Size:1".
  YqtUndo::set(new YqtUndoNode("Size", cube, parent, recordCB, nullptr, 0, 1, 0, 1), 0);
  cube->width = 7;
  YqtUndo::undo(1);
  EXPECT_FLOAT_EQ(cube->width.getValue(), 2);
  EXPECT_EQ(calls.back(), "Size:0");
  YqtUndo::undo(0);
  EXPECT_FLOAT_EQ(cube->width.getValue(), 7);
  EXPECT_EQ(calls.back(), "Size:1");

  // A step without nodes undoes to nothing and runs no callback.
  calls.clear();
  YqtUndoNode empty("Empty", nullptr, nullptr, recordCB, nullptr, 1, 1, 1, 0);
  EXPECT_EQ(empty.undo(), nullptr);
  EXPECT_TRUE(calls.empty());
  // The list still holds a step made from the cube and its parent, so it is emptied before the
  // nodes are released.
  YqtUndo::close();
  parent->unref();
}

TEST_F(Undo, CoordinateSteps) {
  SoMFVec3f points;
  for (int i = 0; i < 4; i++) points.set1Value(i, SbVec3f((float)i, 0, 0));

  // Adding a vertex at 2: undo deletes it, redo puts it back at 2.
  points.insertSpace(2, 1);
  // The x values are now 0, 1, 9, 2, 3. Undoing the insertion brings 2 back to index 2.
  points.set1Value(2, SbVec3f(9, 9, 9));
  YqtUndoCoords* add = new YqtUndoCoords(YqtUndoCoords::ADD, &points, 2, nullptr, nullptr, recordCB,
                                         nullptr, 1);
  EXPECT_STREQ(add->label, "Add  vertex");
  YqtUndo::set(add, 0);
  YqtUndo::undo(1);
  ASSERT_EQ(points.getNum(), 4);
  EXPECT_EQ(points[2], SbVec3f(2, 0, 0));
  EXPECT_STREQ(YqtUndo::getData(0, -1)->label, "Add  vertex");
  YqtUndo::undo(0);
  ASSERT_EQ(points.getNum(), 5);
  EXPECT_EQ(points[2], SbVec3f(9, 9, 9));

  // Deleting vertices 1 and 3: undo re-inserts them in ascending order.
  SoMFInt32 which;
  which.setValues(0, 2, std::vector<int32_t>{1, 3}.data());
  // Built before the deletion, while the vertices at 1 and 3 can still be saved.
  YqtUndoCoords* del = new YqtUndoCoords(YqtUndoCoords::DELETE, &points, 0, &which, nullptr,
                                         recordCB, nullptr, 1);
  // The higher index goes first: deleting 1 first would shift vertex 3 to index 2.
  points.deleteValues(3, 1);
  points.deleteValues(1, 1);
  YqtUndo::set(del, 0);
  // From 0, 9, 3, inserting at 1 gives 0, 1, 9, 3, and inserting at 3 gives 0, 1, 9, 2, 3. In
  // descending order the last two would end up swapped.
  YqtUndo::undo(1);
  ASSERT_EQ(points.getNum(), 5);
  EXPECT_EQ(points[1], SbVec3f(1, 0, 0));
  EXPECT_EQ(points[3], SbVec3f(2, 0, 0));

  // Moving every vertex: the plural label, and undo puts them back.
  YqtUndoCoords* move = new YqtUndoCoords(YqtUndoCoords::MOVE, &points, -1, nullptr, nullptr,
                                          recordCB, nullptr, 1);
  EXPECT_STREQ(move->label, "Move vertices");
  // Index -1 without an index list stands for every vertex, and their positions were saved when
  // the step was built, before the loop below.
  YqtUndo::set(move, 0);
  for (int i = 0; i < 5; i++) points.set1Value(i, SbVec3f(0, 0, 0));
  YqtUndo::undo(1);
  EXPECT_EQ(points[4], SbVec3f(3, 0, 0));
  YqtUndoCoords single(YqtUndoCoords::DELETE, &points, 0, nullptr, nullptr, nullptr, nullptr, 1);
  EXPECT_STREQ(single.label, "Delete vertex");
  // The steps point to the local points field, which is gone by the time TearDown runs, so the
  // lists are closed here.
  YqtUndo::close();
}

}  // namespace
