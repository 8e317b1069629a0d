// Every window the menus open, closed by the window manager (a real
// WM_DELETE_WINDOW client message from another client): it goes as through
// its own Close or Cancel, the main window takes input again, and the model
// and later commands are as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "objects/ObjectOperations.h"
#include "toolkit/MessageWindows.h"
#include "store/Accessors.h"
#include "store/Storage.h"

namespace {

using viewtest::ModelWindow;

Window *Titled(const char *title) {
  for (Window *w = WindowList; w; w = w->next)
    if (w->title && std::string(w->title) == title) return w;
  return nullptr;
}

void CloseThroughTheWindowManager(const char *title) {
  ASSERT_TRUE(shelltest::CloseThroughTheWindowManager(title)) << title << " is not shown";
}

struct MenuWindow {
  int id;             // the menu item that opens it
  const char *title;  // the window it opens
};

TEST_F(ModelWindow, EveryWindowOfTheMenusClosesThroughTheWindowManager) {
  MakeSquare(0);
  Refresh();
  const MenuWindow windows[] = {
      {103, " Grid control"},       {104, " Material palette "}, {105, " Texture gizmo"},
      {76, " Object browser"},      {77, " Object Structure"},    {83, " Object Dimensions "},
      {16, " File information"},    {119, " Preferences"},        {125, "About..."},
      {60, " Solid of revolution"}, {61, " Text generator"},      {62, " Volume sweeper"},
      {38, "Digitiser"},            {44, "Amalgamate vertices"},  {80, "Input"},
      {11, "Open file..."},         {13, "Save file as..."},         {15, "Merge file..."},
      {39, "Open file..."},
  };
  for (int round = 0; round < 2; ++round)
    for (const MenuWindow &m : windows) {
      SCOPED_TRACE(m.title);
      int polygons = CountPolygons();
      DealWithPulldown(m.id);
      Settle();
      ASSERT_NE(Titled(m.title), nullptr);
      CloseThroughTheWindowManager(m.title);
      shelltest::SettleUntil([&] { return Titled(m.title) == nullptr; });
      Settle();
      EXPECT_EQ(Titled(m.title), nullptr);
      ASSERT_NE(MainWindow, nullptr);
      EXPECT_LE(MainWindow->disabled, 0);
      EXPECT_LE(Viewport[0]->disabled, 0);
      EXPECT_FALSE(ToolBarUp());
      EXPECT_EQ(KeyCheckFunc, nullptr);
      EXPECT_EQ(CountPolygons(), polygons);
    }
}

// A window that waits on another (disabled) has no Cancel to press: the
// window manager's close leaves it too, and the notice that names it can
// still hand the input back.
TEST_F(ModelWindow, AWindowWaitingOnANoticeStaysThroughAWindowManagerClose) {
  RenameCurrentObject("first");
  CopyCurrentObjectAs("second");
  std::string taken = std::string(*ObjectName()) == "first" ? "second" : "first";
  DealWithPulldown(80);  // Object > Rename object
  Settle();
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  unsigned long input = shelltest::XWindowOnceShown(d, "Input");
  ASSERT_NE(input, 0ul);
  std::string keys(40, '\b');
  shelltest::SendKeys(d, input, keys + taken + "\r");
  XCloseDisplay(d);
  shelltest::SettleUntil([] { return Titled("Notifier") != nullptr; });
  ASSERT_NE(Titled("Notifier"), nullptr) << "the name is taken";
  ASSERT_GT(Titled("Input")->disabled, 0);
  // The notice's one button goes on to the name again: it says so.
  std::vector<std::string> buttons;
  for (Gooey *e = Titled("Notifier")->gadgets; e; e = e->nextEntry)
    if (e->nextNode && e->drawFunction && e->clickFunction)
      for (Gooey *n = e->nextNode; n; n = n->nextNode) buttons.push_back(static_cast<Button *>(n->data)->label);
  EXPECT_EQ(buttons, std::vector<std::string>{"Continue"});

  CloseThroughTheWindowManager("Input");
  Settle();
  ASSERT_NE(Titled("Input"), nullptr) << "closed while it waited on the notice";
  EXPECT_EQ(MessageWindow, Titled("Notifier"));
  EXPECT_GT(MainWindow->disabled, 0);

  // The notice goes: the input takes keys again, and then it closes.
  CloseThroughTheWindowManager("Notifier");
  shelltest::SettleUntil([] { return Titled("Notifier") == nullptr; });
  ASSERT_NE(Titled("Input"), nullptr);
  EXPECT_LE(Titled("Input")->disabled, 0);
  CloseThroughTheWindowManager("Input");
  shelltest::SettleUntil([] { return Titled("Input") == nullptr; });
  EXPECT_EQ(Titled("Input"), nullptr);
  EXPECT_EQ(MessageWindow, nullptr);
  EXPECT_LE(MainWindow->disabled, 0);
  EXPECT_STRNE(*ObjectName(), taken.c_str());
}

}  // namespace
