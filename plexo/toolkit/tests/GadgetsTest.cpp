// The gadget kinds on the test display: button layouts, radio rows and
// presses, check boxes, text inputs and their filters, sliders and
// increment/decrement boxes, scroll bars, labels and the packed images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitTesting.h"
#include "toolkit/Gadgets.h"
#include "toolkit/PackedImages.h"
#include "toolkit/Gadgets.h"

namespace {

using shelltest::OpenTestWindow;
using shelltest::PointAt;

// Each test gets a fresh 400 by 300 window that is current when the test starts. TearDown closes
// every window, so gadgets and their windows never reach the next test.
class Gadgets : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test body be skipped, so no test runs with window still
    // null.
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    window = OpenTestWindow(400, 300);
  }
  void TearDown() override { CloseAllWindows(); }
  Window *window = nullptr;
};

// The node passed in stands for the row itself, and the buttons hang on the nodes after it in the
// order of their labels. The cast is valid only for a button row's list.
std::vector<Button *> ButtonsOf(Gooey *row) {
  std::vector<Button *> buttons;
  for (Gooey *n = row->nextNode; n; n = n->nextNode) buttons.push_back(static_cast<Button *>(n->data));
  return buttons;
}

int fired = 0, lastChoice = -1;
// ButtonChoice is copied during the callback, which shows that the row sets it before calling the
// action.
void CountFire() {
  ++fired;
  lastChoice = ButtonChoice;
}

TEST_F(Gadgets, AnAutomaticRowSharesItsWidthOrEndsTheProgramWhenTooWide) {
  // Digits are 10 pixels wide in the normal font: labels of 40, 60 and 50.
  const char *labels[3] = {"0000", "000000", "00000"};
  Gooey *row = AddButtons(20, 10, 300, 0, 3, labels, nullptr, nullptr, nullptr);
  std::vector<Button *> b = ButtonsOf(row);
  ASSERT_EQ(b.size(), 3u);
  // Every button takes the widest label plus 24: 60 + 24 = 84. Three of them use 252 of the 300,
  // which leaves 48, or 16 a button. Half a gap goes before the first, so 20 + 8 = 28, and each
  // next one starts 84 + 16 = 100 further on.
  const int expectedX[3] = {28, 128, 228};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b[i]->x, expectedX[i]);
    EXPECT_EQ(b[i]->width, 84);
    EXPECT_EQ(b[i]->height, 30);
  }
  EXPECT_EQ(b[1]->labelX, 128 + (84 - 60) / 2);
  EXPECT_EQ(GooeyRight, 20 + 308);

  // With a width of 0 the row takes the room its buttons need: six digits of 8 make 48, plus 24
  // and a gap of 8, so 80 a button and 160 for two.
  AddButtons(0, 0, 0, ButtonsSmall, 2, labels, nullptr, nullptr, nullptr);
  EXPECT_EQ(GooeyRight, 2 * (48 + 24 + 8)) << "small font: 8 pixels a digit";

  // Anchored to the right edge: laid out from the anchor at every draw.
  const int minimum[1] = {100};
  Gooey *anchored = AddButtons(-170, 4, 170, 0, 2, labels, nullptr, nullptr, minimum);
  // The positions of an anchored row are only known after a draw, so this has to come before x is
  // read.
  RedrawWindow(window);
  std::vector<Button *> a = ButtonsOf(anchored);
  // 170 - 168 leaves 2, a gap of 1 whose half rounds down to 0. In a window 400 wide the buttons
  // start at 230 and 315.
  int gap = (170 - 2 * 84) / 2;
  EXPECT_EQ(a[0]->x, window->width - 170 + gap / 2);
  EXPECT_EQ(a[1]->x, window->width - 170 + gap / 2 + 84 + gap);

  // Three buttons of 84 need 252, more than the 200 given. The call runs in a child process, so
  // its exit does not end the test. Only the low eight bits of an exit status reach the parent,
  // hence the mask: 666 becomes 154.
  EXPECT_EXIT(AddButtons(20, 10, 200, 0, 3, labels, nullptr, nullptr, nullptr),
              ::testing::ExitedWithCode(666 & 0xff),
              "Buttons too wide: \\(Text=0000 000000 00000 \\)");
}

TEST_F(Gadgets, ARadioRowMovesItsSelectionAndAReleaseOutsideFiresNothing) {
  const char *labels[2] = {"One", "Two"};
  int selection = 0;
  fired = 0;
  // The pointer to selection is what makes this a radio row: the row reads it to mark a button and
  // writes the choice back to it.
  Gooey *row = AddButtons(0, 10, 400, 0, 2, labels, CountFire, &selection, nullptr);
  std::vector<Button *> b = ButtonsOf(row);
  RedrawWindow(window);
  EXPECT_TRUE(b[0]->selected);

  // The pointer over the second button and no button held: a full press
  // (again when another test on the display moved the pointer meanwhile).
  for (int attempt = 0; attempt < 20 && fired == 0; ++attempt) {
    SetWindow(window);
    PointAt(b[1]->x + 5, b[1]->y + 5);
    EXPECT_EQ(row->clickFunction(row), 1);
  }
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(lastChoice, 1);
  // The click redraws the row only while a window is current: a late
  // leave event of the shared display may have cleared it meanwhile.
  RedrawWindow(window);
  EXPECT_TRUE(b[1]->selected);
  EXPECT_FALSE(b[0]->selected);

  // Pressed on the first, released away from it: consumed, nothing fires.
  SetWindow(window);
  MouseX = b[0]->x + 5;
  MouseY = b[0]->y + 5;
  PointAt(b[0]->x + 5, 200);
  // PointAt has just moved MouseX and MouseY outside as well, so they are put back on the button.
  // The row takes the press from these two and the release from the pointer itself.
  MouseX = b[0]->x + 5;
  MouseY = b[0]->y + 5;
  EXPECT_EQ(row->clickFunction(row), 1);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(fired, 1);

  // A quick click: its release already waits in the queue, over the button
  // (where the pointer is too, whichever of the two the row reads).
  SetWindow(window);
  // The queued release needs screen positions while the buttons are placed within the window, so
  // the window's origin is added.
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  PointAt(b[0]->x + 5, b[0]->y + 5);
  shelltest::QueueLeftRelease(ox + b[0]->x + 5, oy + b[0]->y + 5);
  EXPECT_EQ(row->clickFunction(row), 1);
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(fired, 2);

  SetWindow(window);
  PointAt(5, 200);
  // A return of 0 means the click was not taken, where the release outside above still returned 1
  // because its press had hit a button.
  EXPECT_EQ(row->clickFunction(row), 0) << "a click beside every button";
}

int toggles = 0;
void CountToggle(int) { ++toggles; }

TEST_F(Gadgets, OnlyTheCheckBoxSquareTogglesItsValue) {
  int value = 0;
  toggles = 0;
  AddCheckBox(10, 10, 0, 0, 7, "Label", CountToggle, &value);
  // New gadgets are appended to the window's list, so the check box is its last entry.
  Gooey *box = window->gadgets;
  while (box->nextEntry) box = box->nextEntry;
  CheckBox *c = static_cast<CheckBox *>(box->data);
  EXPECT_EQ(c->size, 22);
  // The label starts after the square of 22 and the gap of 7 passed in: 29.
  EXPECT_EQ(c->labelOffset, 29);
  EXPECT_EQ(GooeyRight, 10 + 29 + StringWidth("Label") + 8);
  // x = 44 lies on the label, which starts at 39. The click is declined and the value stays.
  PointAt(10 + 29 + 5, 15);
  EXPECT_EQ(box->clickFunction(box), 0);
  EXPECT_EQ(value, 0);
  // (15, 15) lies inside the square, which spans 10 to 32.
  PointAt(15, 15);
  EXPECT_EQ(box->clickFunction(box), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(toggles, 1);
}

// A band of its own colour under a check box, as a tool bar is.
void DrawBand(Gooey *) {
  cpack(0x202020);
  rectfi(0, 0, 200, 60);
}

// The pixels of the box and its tick's reach, as the window shows them.
std::vector<uint32_t> AroundTheBox(Window *w) {
  // The redraw comes first so that the pixels are current. PushToWindow then makes the read
  // relative to this window, and PopWindow restores whichever was current before. Both corners
  // count, so 5 to 44 is 40 pixels each way.
  RedrawWindow(w);
  PushToWindow(w);
  std::vector<uint32_t> pixels(40 * 40);
  readsource(SRC_FRONT);
  lrectread(5, 5, 44, 44, pixels.data());
  PopWindow();
  // The top byte is not part of the colour and is dropped, or the comparisons with plain colour
  // values could fail.
  for (uint32_t &p : pixels) p &= 0xffffff;
  return pixels;
}

int CountColour(const std::vector<uint32_t> &pixels, uint32_t colour) {
  int n = 0;
  for (uint32_t p : pixels) n += p == colour;
  return n;
}

TEST_F(Gadgets, AnUntickedBoxOnABandOfAnotherColourShowsNoTick) {
  window->background = 0x806040;
  AddBackdrop();
  // The band goes in before the check box because gadgets draw in list order. It covers the whole
  // area read back, so a pixel in the window's colour there can only come from the box.
  AddGadget(DrawBand, nullptr, 0);
  int value = 0;
  AddCheckBox(10, 10, 0, 0, 0, "Label", nullptr, &value);
  Gooey *box = window->gadgets;
  while (box->nextEntry) box = box->nextEntry;
  EXPECT_EQ(CountColour(AroundTheBox(window), 0x806040), 0) << "a tick in the window's colour shows";
  SetWindow(window);
  PointAt(15, 15);
  ASSERT_EQ(box->clickFunction(box), 1);
  // Packed colours hold red in the low byte, so 0x0000ff is pure red.
  EXPECT_GT(CountColour(AroundTheBox(window), 0x0000ff), 20) << "the red tick";
  // A second click unticks the box, which must leave neither the red tick nor one painted over in
  // the window's colour.
  SetWindow(window);
  PointAt(15, 15);
  ASSERT_EQ(box->clickFunction(box), 1);
  std::vector<uint32_t> unticked = AroundTheBox(window);
  EXPECT_EQ(CountColour(unticked, 0x0000ff), 0);
  EXPECT_EQ(CountColour(unticked, 0x806040), 0);
}

int doneCalls = 0;
std::vector<int> returnSeen;
// Stores TextReturnReal at each call, so the test sees both how many calls came and in which order
// the values did.
void RecordDone() {
  ++doneCalls;
  returnSeen.push_back(TextReturnReal);
}

void Type(Gooey *input, const std::string &keys) {
  for (char k : keys) TextInputKey(input, k);
}

TEST_F(Gadgets, TextInputsKeepTheirSizeFilterKeysAndReportReturn) {
  char small[8] = "";
  // The size counts the ending zero, so a buffer of 8 holds seven characters and the last three of
  // the ten keys typed below are dropped.
  Gooey *input = AddTextInput(10, 10, 300, 0, "Name", nullptr, sizeof small, nullptr, small, nullptr);
  EXPECT_EQ(TextInputKey(input, 'a'), 0) << "an inactive input takes no keys";
  ActivateText(input, 0);
  Type(input, "abcdefghij");
  EXPECT_STREQ(small, "abcdefg");
  // Key 130 steps the cursor back over the g, so the backspace (8) after it removes the f and not
  // the last character. Key 27 then empties the whole text.
  TextInputKey(input, 130);
  TextInputKey(input, 8);
  EXPECT_STREQ(small, "abcdeg");
  TextInputKey(input, 27);
  EXPECT_STREQ(small, "");
  Type(input, "a-b");
  EXPECT_STREQ(small, "ab") << "without a filter only letters, digits and blanks";

  // FPFilter turns a comma into a point, drops a second point and takes a minus only at the start.
  // PositiveFPFilter drops the minus there too, and AsciiFilter lets the tilde through.
  struct Case {
    const char *keys, *text;
    CharacterFilter filter;
  } cases[] = {{"1,5", "1.5", FPFilter},    {"1.5.2", "1.52", FPFilter}, {"-1-2", "-12", FPFilter},
               {"1-2", "12", FPFilter},     {"-3", "3", PositiveFPFilter},
               {"a~ b", "a~ b", AsciiFilter}};
  for (const Case &c : cases) {
    char buffer[32] = "";
    Gooey *field = AddTextInput(10, 60, 300, 0, nullptr, nullptr, sizeof buffer, c.filter, buffer, nullptr);
    ActivateText(field, 0);
    Type(field, c.keys);
    EXPECT_STREQ(buffer, c.text) << c.keys;
  }

  char text[16] = "";
  doneCalls = 0;
  returnSeen.clear();
  Gooey *notify = AddTextInput(10, 100, 300, InputDoneOnDeactivate, nullptr, "x", sizeof text,
                               nullptr, text, RecordDone);
  ActivateText(notify, 0);
  TextInputKey(notify, 13);
  // One Return runs the callback twice with InputDoneOnDeactivate: first with 0 as the input is
  // deactivated, then with 1 for the Return itself.
  EXPECT_EQ(returnSeen, (std::vector<int>{0, 1}));

  testing::internal::CaptureStdout();
  // A text set by the program obeys the same limit as typing: seven characters are kept and the
  // cut is reported on standard output.
  ChangeText(input, "much too long");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Plexo: String truncated - much too long\n");
  EXPECT_STREQ(small, "much to");
  EXPECT_EQ(InputHeight(InputLabelAbove | InputSmall), 58);
  EXPECT_EQ(InputHeight(0), 38);
}

TEST_F(Gadgets, SlidersClampAndCountersStepWhileHeld) {
  Gooey *slider = AddSlider(10, 10, 16, 100, 0, 50, nullptr, nullptr, nullptr, nullptr, nullptr, 0, "R");
  Slider *s = static_cast<Slider *>(slider->data);
  // The length is the sum of the 16 and the 100 passed in.
  EXPECT_EQ(s->length, 116);
  // Values beyond either end stop at the limit, 100 or 0, and are not refused.
  ConfigureSlider(slider, 500, 1);
  EXPECT_EQ(s->value, 100);
  ConfigureSlider(slider, -4, 0);
  EXPECT_EQ(s->value, 0);

  int count = 5;
  Gooey *box = AddIncDec(100, 10, 80, 0, nullptr, nullptr, &count);
  EXPECT_EQ(GooeyRight, 188);
  TrackIncDec(box, 1);  // no button held: one step at once
  EXPECT_EQ(count, 6);
  // The width is checked when the box is made. It runs in a child process, so count here is not
  // affected.
  EXPECT_EXIT(AddIncDec(10, 10, 52, 0, nullptr, nullptr, &count),
              ::testing::ExitedWithCode(666 & 0xff), "Error in AddIncDec - Width too small");
}

TEST_F(Gadgets, ScrollThumbsFollowTheVisibleFraction) {
  int thumb = 0;
  // Half of the content visible gives a thumb of 80. In the same proportion 200 of 10000 would
  // give about 3, but the thumb never gets smaller than 10 here.
  EXPECT_EQ(ScrollSizeCalc(200, 400, &thumb), 1);
  EXPECT_EQ(thumb, 80);
  EXPECT_EQ(ScrollSizeCalc(200, 10000, &thumb), 1);
  EXPECT_EQ(thumb, 10);
  // Content that fits returns 0, for nothing to scroll. An empty content is treated the same way,
  // without a division by zero, and its thumb fills the bar.
  EXPECT_EQ(ScrollSizeCalc(200, 150, &thumb), 0);
  EXPECT_EQ(ScrollSizeCalc(200, 0, &thumb), 0);
  EXPECT_EQ(thumb, 200);

  // A bar 200 wide over content 400: offset 100 puts the thumb at 40.
  Gooey *node = AddScrollWindow(0, 0, 200, 100, ScrollXBar, 400, 0, 30, 0, nullptr, nullptr);
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  // The offset is set directly, and ConfigureScroll works out the thumb's position from it.
  s->xOffset = 100;
  ConfigureScroll(node, -1, -1, 200, 100, 400, 0);
  EXPECT_EQ(s->xThumbPos, 40);
  // Ten steps are more than the 200 of travel needs, so both loops run into their limit: 400 - 200
  // at one end and 0 at the other.
  for (int i = 0; i < 10; ++i) ScrollXRight(node);
  EXPECT_EQ(s->xOffset, 200) << "clamped at content - view";
  for (int i = 0; i < 10; ++i) ScrollXLeft(node);
  EXPECT_EQ(s->xOffset, 0);

  // Content that fits: no scrolling, clicks on the bar not taken.
  ConfigureScroll(node, -1, -1, 200, 100, 150, 0);
  EXPECT_EQ(s->xActive, 0);
  PointAt(100, 10);
  EXPECT_EQ(node->clickFunction(node), 0);
}

TEST_F(Gadgets, LabelsCopyTheirTextAndReportTheirRightEdge) {
  std::string text = "Label";
  Gooey *label = AddText(-100, 20, text.c_str(), 1);
  // Changing the string after the call shows that the gadget keeps its own copy, so a caller may
  // free or reuse its text.
  text = "changed";
  EXPECT_STREQ(static_cast<TextLabel *>(label->data)->label, "Label");
  EXPECT_EQ(GooeyRight, -100 + StringWidth("Label") + 8);
  // A gadget made with neither function still has a click function that can be called and
  // declines, and the redraw below has to cope with it too.
  Gooey *custom = Plexo_AddGadget(nullptr, nullptr);
  EXPECT_EQ(custom->clickFunction(custom), 0);
  RedrawCurrentWindow();
}

TEST(PackedImages, LiteralsAndReferencesUnpackWithinTheirSize) {
  // The first four bytes give the unpacked size. The same data passes with size 6 and fails with
  // size 5, so output that would pass the stated size is refused.
  struct Case {
    std::vector<unsigned char> packed;
    int ok;
    std::string out;
  } cases[] = {
      {{0, 0, 0, 6, 0x00, 0x41, 0x82, 0x00}, 1, "AAAAAA"},
      {{0, 0, 0, 5, 0x00, 0x41, 0x82, 0x00}, 0, ""},
      {{0, 0, 0, 3, 0x02, 'a', 'b', 'c'}, 1, "abc"},
      {{0, 0, 0, 2, 0x02, 'a', 'b', 'c'}, 0, ""},
      {{0, 0, 0, 4, 0x00, 'a', 0x80, 0x05}, 0, ""},  // a source before the start
      {{0, 0, 0, 0}, 1, ""},
  };
  for (const Case &c : cases) {
    // The extra byte keeps the buffer from being empty when the size is 0.
    std::vector<unsigned char> out(DecompressedSize(c.packed.data()) + 1, 0);
    EXPECT_EQ(DecompressData(c.packed.data(), out.data()), c.ok) << c.out;
    // The output is compared only on success, as a refused stream may have written part of it.
    if (c.ok) EXPECT_EQ(std::string(out.begin(), out.begin() + long(c.out.size())), c.out);
  }
}

TEST_F(Gadgets, TheBuiltInImagesUnpackAndDraw) {
  DrawLogo(0, 0);
  DrawOpenEye(0, 0);
  DrawDimOpenEye(30, 0);
  DrawClosedEye(60, 0);
  DrawDimClosedEye(90, 0);
  uint32_t normal = 0, dim = 0;
  // Both reads take the same spot of the eye, (5, 11) from its corner: the dim one is drawn 30
  // further right.
  lrectread(5, 11, 5, 11, &normal);
  lrectread(35, 11, 35, 11, &dim);
  EXPECT_NE(normal, dim);
}

}  // namespace
