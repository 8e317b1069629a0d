// The builder's run-time on the test display: texts, colours, fonts,
// pictures and the resource converter.
#include <gtest/gtest.h>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushBG.h>
#include <Xm/Xm.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "tvtest/XEvents.h"
#include "uibuilder/Uib.h"

namespace {

// One display for the whole test program: Motif keeps fonts of a display
// after it is closed.
class UibTest : public testing::Test {
 protected:
  // The application shell is opened by the first test and shared by the later ones, so the labels
  // and forms a test creates stay under `top` for those that follow.
  void SetUp() override {
    // Checked first because Xt ends the whole program when it can't open a display; a failed
    // assertion here fails the test and skips its body.
    ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    if (!top) {
      int argc = 1;
      char name[] = "uibtest";
      char* argv[] = {name, nullptr};
      top = XtVaOpenApplication(&app, "UibTest", nullptr, 0, &argc, argv, nullptr,
                                applicationShellWidgetClass, XmNwidth, 100, XmNheight, 100,
                                nullptr);
    }
    ASSERT_NE(top, nullptr);
  }
  // Copies the text before freeing it, so tests can compare strings without owning Xt memory. The
  // compound string itself stays the caller's to free.
  std::string text(XmString string) {
    char* plain = uib::plainText(string);
    std::string result = plain;
    XtFree(plain);
    return result;
  }
  static XtAppContext app;
  static Widget top;
};
XtAppContext UibTest::app = nullptr;
Widget UibTest::top = nullptr;

TEST_F(UibTest, CompoundStringsKeepTheirLines) {
  for (const char* sample : {"", "one line", "two\nlines", "ends with a break\n", "\n\nthree"}) {
    XmString string = uib::compoundString(sample);
    EXPECT_EQ(text(string), sample);
    // One line more than there are breaks: the empty text has 1 line, "ends with a break\n" has 2
    // and "\n\nthree" has 3.
    int breaks = 0;
    for (const char* c = sample; *c; c++) breaks += *c == '\n';
    EXPECT_EQ(XmStringLineCount(string), breaks + 1) << sample;
    XmStringFree(string);
  }
  XmString none = uib::compoundString(nullptr);
  EXPECT_EQ(text(none), "");
  XmStringFree(none);

  const char* items[] = {"Comment", "Defect\nReport", "Question"};
  XmStringTable table = uib::stringTable(items, 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(text(table[i]), items[i]);
  uib::freeStringTable(table, 3);
}

TEST_F(UibTest, LabelTextAndTypedResourcesBreakAtNewlines) {
  // Has to come before the label is created, since the typed argument is converted during
  // creation. The 12 there is the size in bytes with the closing null: 8 + 1 + 2 + 1.
  uib::registerConverters();
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, top, XtVaTypedArg,
                                         XmNlabelString, XmRString, "Customer\nID", 12, nullptr);
  XmString string = nullptr;
  XtVaGetValues(label, XmNlabelString, &string, nullptr);
  EXPECT_EQ(text(string), "Customer\nID");
  // Motif hands out a copy of a label's compound string, so each get is paired with a free.
  XmStringFree(string);

  uib::setLabelText(label, "Machine\nInfo");
  XtVaGetValues(label, XmNlabelString, &string, nullptr);
  EXPECT_EQ(text(string), "Machine\nInfo");
  EXPECT_EQ(XmStringLineCount(string), 2);
  XmStringFree(string);
}

// Motif ignores an accelerator with a lower-case modifier or a space after
// "<Key>"; the keys themselves are pressed in the modeller's menu tests.
TEST(UibAccelerators, LayoutKeysBecomeTheFormMotifReads) {
  struct Case {
    const char* layout;
    std::string motif;
  } cases[] = {
      {"Ctrl <Key> a", "Ctrl <Key>a"},
      {"ctrl <Key> j", "Ctrl <Key>j"},
      {"Ctrl Shift <Key> A", "Ctrl Shift <Key>A"},
      {"  shift  ALT <Key>\tF4 ", "Shift Alt <Key>F4"},
      {"<Key> F1", "<Key>F1"},
      {"Ctrl<Key>space", "Ctrl <Key>space"},
      {"Ctrl+Q", "Ctrl+Q"},
      {nullptr, ""},
  };
  // Extra spaces and tabs go, and modifiers are capitalised whatever their case; "Ctrl+Q", having
  // no Key part, comes back unchanged, and null gives an empty string.
  for (const Case& c : cases) EXPECT_EQ(uib::accelerator(c.layout), c.motif) << c.layout;
}

TEST_F(UibTest, ColoursByNameAndFallback) {
  XtRealizeWidget(top);
  Pixel grey = uib::colour(top, "#c1c1c1", 7);
  XColor cell;
  cell.pixel = grey;
  Colormap map;
  XtVaGetValues(top, XmNcolormap, &map, nullptr);
  XQueryColor(XtDisplay(top), map, &cell);
  // X keeps 16 bits for each primary, so the shift leaves the byte that the name gave: 0xc1c1
  // becomes 0xc1.
  EXPECT_EQ(cell.red >> 8, 0xc1);
  EXPECT_EQ(cell.green >> 8, 0xc1);
  EXPECT_EQ(cell.blue >> 8, 0xc1);
  EXPECT_EQ(uib::colour(top, "no such colour", 7), 7u);
  EXPECT_EQ(uib::colour(top, nullptr, 9), 9u);
}

// Two colours and a transparent corner.
const char* const SMALL_XPM[] = {
    "4 2 3 1", ". c None", "r c #ff0000", "b c #0000ff",
    ".rrb",
    "bbrr"};

TEST_F(UibTest, FontsTheServerHasAreSetOthersLeaveTheWidgetAlone) {
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, top, nullptr);
  XmFontList before = nullptr;
  XtVaGetValues(label, XmNfontList, &before, nullptr);
  EXPECT_FALSE(uib::setFont(label, "-nosuch-font-medium-r-*-*-*-140-75-75-*-*-iso8859-1"));
  XmFontList after = nullptr;
  XtVaGetValues(label, XmNfontList, &after, nullptr);
  // A get returns the widget's own font list pointer, so equal pointers show that the failed call
  // replaced nothing.
  EXPECT_EQ(before, after);
  EXPECT_EQ(uib::fontList(label, "-nosuch-font-*"), nullptr);

  XmFontList fixed = uib::fontList(label, "fixed");
  ASSERT_NE(fixed, nullptr);
  XmFontListFree(fixed);
  EXPECT_TRUE(uib::setFont(label, "fixed"));

  // Gadgets take fonts, colours and pictures through their parent's window.
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, top, nullptr);
  Widget gadget = XtVaCreateManagedWidget("button", xmPushButtonGadgetClass, form, nullptr);
  EXPECT_TRUE(uib::setFont(gadget, "fixed"));
  // The fallbacks differ, 1 and 2, so two failed lookups could not pass as equal.
  EXPECT_EQ(uib::colour(gadget, "#c1c1c1", 1), uib::colour(top, "#c1c1c1", 2));
  EXPECT_NE(uib::picture(gadget, SMALL_XPM), XmUNSPECIFIED_PIXMAP);
}

TEST_F(UibTest, PicturesTakeTheWidgetsBackgroundWhereTransparent) {
  Pixel background = uib::colour(top, "#c1c1c1", 0);
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, top, XmNbackground,
                                         background, nullptr);
  XtRealizeWidget(top);
  int width = 0, height = 0;
  ASSERT_TRUE(uib::pictureSize(SMALL_XPM, &width, &height));
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  Pixmap pixmap = uib::picture(label, SMALL_XPM);
  ASSERT_NE(pixmap, XmUNSPECIFIED_PIXMAP);
  XImage* image = XGetImage(XtDisplay(top), pixmap, 0, 0, 4, 2, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // The first row is ".rrb" and the second "bbrr": pixel (0,0) is transparent, (1,0) red and (0,1)
  // blue.
  EXPECT_EQ(XGetPixel(image, 0, 0), background);
  EXPECT_EQ(XGetPixel(image, 1, 0), uib::colour(top, "#ff0000", 1));
  EXPECT_EQ(XGetPixel(image, 0, 1), uib::colour(top, "#0000ff", 1));
  XDestroyImage(image);
  XFreePixmap(XtDisplay(top), pixmap);

  // Text without the four leading numbers fails the size check, which `picture` makes before it
  // asks the widget for anything.
  const char* const broken[] = {"not a picture"};
  EXPECT_FALSE(uib::pictureSize(broken, nullptr, nullptr));
  EXPECT_EQ(uib::picture(label, broken), XmUNSPECIFIED_PIXMAP);
  EXPECT_EQ(uib::picture(label, nullptr), XmUNSPECIFIED_PIXMAP);
}

}  // namespace
