// The toolkit base: shade ramp, decimal text, hit tests, window placement,
// cursor outlines and gadget lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

// Entry i holds i fifteenths of each channel: for white, entry 8 is 8 * 0x11 = 0x88 in all three.
// Entry 0 is black whatever the colour.
TEST(Toolkit, ShadeRampOfWhite) {
  SetColour(0xffffff);
  EXPECT_EQ(Colour[0], 0u);
  EXPECT_EQ(Colour[8], 0x888888u);
  EXPECT_EQ(Colour[15], 0xffffffu);
  SetColour(0x0000ff);
  EXPECT_EQ(Colour[1], 0x000011u);
  EXPECT_EQ(Colour[0], 0u);
  for (int i = 0; i < 50; ++i) {
    uint32_t c = RandomColour();
    // At least one channel is 0x80 or more, so a random colour is never very dark, and the top
    // byte stays clear.
    EXPECT_NE(c & 0x808080, 0u);
    EXPECT_EQ(c & 0xff000000, 0u);
  }
}

TEST(Toolkit, DecimalText) {
  char buffer[16];
  EXPECT_EQ(itoa(-305, buffer), 4);
  EXPECT_STREQ(buffer, "-305");
  EXPECT_EQ(itoa(0, buffer), 1);
  EXPECT_STREQ(buffer, "0");
  // The smallest int has no positive counterpart, so negating it first would overflow. It is
  // written as a subtraction because 2147483648 does not fit an int. The result has 11 characters
  // and needs 12 bytes.
  EXPECT_EQ(itoa(-2147483647 - 1, buffer), 11);
  EXPECT_STREQ(buffer, "-2147483648");
}

TEST(Toolkit, MouseInBoxIsStrictOnAllSides) {
  MouseY = 12;
  MouseX = 10;
  // The box runs from 10 to 15 and its edges are outside: x = 10 and x = 15 miss, 11 hits.
  EXPECT_FALSE(MouseInBox(10, 10, 5, 5));
  MouseX = 11;
  EXPECT_TRUE(MouseInBox(10, 10, 5, 5));
  MouseX = 15;
  EXPECT_FALSE(MouseInBox(10, 10, 5, 5));
  MouseX = 13;
  MouseY = 10;
  EXPECT_FALSE(MouseInBox(10, 10, 5, 5));
  MouseX = 3;
  MouseY = 4;
  // (3, 4) is exactly 5 from the centre, so it is inside radius 6 but not radius 5, where it lies
  // on the rim.
  EXPECT_TRUE(MouseInCircle(0, 0, 6));
  EXPECT_FALSE(MouseInCircle(0, 0, 5));
}

TEST(Toolkit, TextWidthsOfTheThreeFonts) {
  EXPECT_EQ(StringWidth("0123456789"), 100);
  EXPECT_EQ(SmallWidth("0123456789"), 80);
  EXPECT_EQ(MenuTextWidth("0123456789"), 80);
  // The widths of A, W and i are 13, 19 and 5, with 4 for each blank: 45 in all.
  EXPECT_EQ(StringWidth("A W i"), 13 + 4 + 19 + 4 + 5);
  EXPECT_EQ(SmallWidth("AWi "), 10 + 14 + 4 + 4);
  EXPECT_EQ(MenuTextWidth("AWi "), 9 + 14 + 4 + 4);
  EXPECT_EQ(StringWidth(""), 0);
}

TEST(Toolkit, CursorOutlineIsOnePixelWiderThanTheShape) {
  uint16_t shape[16] = {0}, mask[16];
  shape[5] = 0x0180;  // two pixels in row 5
  MakeMask16(shape, mask);
  // The two pixels are widened by one on each side, from 0x0180 to 0x03C0. The rows above and
  // below get that whole span, while the row itself leaves out the shape's own pixels.
  EXPECT_EQ(mask[4], 0x03C0);
  EXPECT_EQ(mask[5], 0x03C0 & ~0x0180);
  EXPECT_EQ(mask[6], 0x03C0);
  EXPECT_EQ(mask[3], 0);
  uint32_t shape32[32] = {0}, mask32[32];
  shape32[0] = 0x80000001u;  // both edges: the span fills the whole row
  MakeMask32(shape32, mask32);
  // The outline has no room beyond either edge, so nothing wraps round: row 0 keeps all but the
  // two end pixels and row 1 is full.
  EXPECT_EQ(mask32[0], 0x7FFFFFFEu);
  EXPECT_EQ(mask32[1], 0xFFFFFFFFu);
}

// The callbacks below all log here, so one comparison checks which ran and in what order.
std::vector<std::string> calls;

void Draw(Gooey *node) { calls.push_back("draw " + std::to_string(node->active)); }
int Click(Gooey *) {
  calls.push_back("click");
  return 1;
}
int Decline(Gooey *) {
  calls.push_back("decline");
  return 0;
}
int TakeKey(Gooey *, int key) {
  calls.push_back("key " + std::to_string(key));
  return 1;
}
void Deselect(Gooey *) { calls.push_back("deselect"); }
void Release(Gooey *) { calls.push_back("free"); }

TEST(Toolkit, GadgetListsDrawClickKeyAndFree) {
  Window window{};
  // CreateEntry appends to the current window's list, so a window must be set first. NewGooey only
  // makes a node, which joins an entry when it is linked through nextNode.
  CurrentWindow = &window;
  Gooey *first = CreateEntry(8);
  first->drawFunction = Draw;
  first->clickFunction = Decline;
  first->deselectFunction = Deselect;
  first->freeFunction = Release;
  Gooey *hidden = NewGooey(0);
  hidden->active = 0;
  hidden->drawFunction = Draw;
  hidden->clickFunction = Click;
  hidden->keyFunction = TakeKey;
  first->nextNode = hidden;
  Gooey *after = NewGooey(0);
  after->drawFunction = Draw;
  after->keyFunction = TakeKey;
  hidden->nextNode = after;
  Gooey *second = CreateEntry(0);
  second->drawFunction = Draw;
  second->clickFunction = Click;
  second->deselectFunction = Deselect;
  ASSERT_EQ(window.gadgets, first);
  ASSERT_EQ(first->nextEntry, second);

  GooeyDraw(window.gadgets);
  EXPECT_EQ(calls, (std::vector<std::string>{"draw 1", "draw 1"}))
      << "an inactive node hides the rest of its entry, later entries still draw";
  calls.clear();
  EXPECT_EQ(CheckGooeyClick(window.gadgets), 1);
  // The click goes on to the second entry because the first declined. Only one of the two deselect
  // functions runs, and the inactive node's Click is not called.
  EXPECT_EQ(calls, (std::vector<std::string>{"decline", "click", "deselect"}));
  calls.clear();
  EXPECT_EQ(CheckGooeyKey(window.gadgets, 65), 1);
  // Keys differ from drawing: the inactive node is passed over, but the node behind it still gets
  // the key.
  EXPECT_EQ(calls, (std::vector<std::string>{"key 65"})) << "the inactive node gets no key";
  calls.clear();
  FreeGooeyList(window.gadgets);
  // Only the first entry has a free function; nodes without one are accepted.
  EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
  // The window is a local variable, so the global pointer must not outlive it.
  CurrentWindow = nullptr;
}

}  // namespace
