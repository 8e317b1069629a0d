// The Edit menu's Undo and Redo entries follow the undo lists: "%s %s" with
// the last step's label and usable, or the bare word and greyed out.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <string>

#include "PrivateDisplay.h"
#include "YqcCommands.h"
#include "YqiTitleBar.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/MotifText.h"

namespace {

XtAppContext app;

std::string labelOf(Widget w) { return tvtest::labelText(w); }

int restored = 0;
void restoreCB(void*, YqtUndoData*) { restored++; }

TEST(EditMenuUndo, EntriesFollowTheLists) {
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  int argc = 1;
  char name[] = "undo";
  char* argv[] = {name, nullptr};
  Widget top = XtVaAppInitialize(&app, "Undo", nullptr, 0, &argc, argv, nullptr, nullptr);
  Widget column = XmCreateRowColumn(top, (char*)"edit", nullptr, 0);
  yqiEditUndo = XmCreatePushButton(column, (char*)"yqiEditUndo", nullptr, 0);
  yqiEditRedo = XmCreatePushButton(column, (char*)"yqiEditRedo", nullptr, 0);
  yqiIconUndo = XmCreatePushButton(column, (char*)"undoIcon", nullptr, 0);
  yqiIconRedo = XmCreatePushButton(column, (char*)"redoIcon", nullptr, 0);

  YqtUndo::init(YqcSetUndo);
  YqtUndo::reset(1);  // as start-up does once it is done
  EXPECT_EQ(labelOf(yqiEditUndo), "Undo");
  EXPECT_FALSE(XtIsSensitive(yqiEditUndo));
  EXPECT_FALSE(XtIsSensitive(yqiIconRedo));

  YqtUndo::set(new YqtUndoData("Move", 0, nullptr, restoreCB, nullptr, 1, 1), 0);
  EXPECT_EQ(labelOf(yqiEditUndo), "Undo Move");
  EXPECT_TRUE(XtIsSensitive(yqiEditUndo));
  EXPECT_TRUE(XtIsSensitive(yqiIconUndo));
  EXPECT_EQ(labelOf(yqiEditRedo), "Redo");

  YqcUndo(yqiEditUndo, nullptr, nullptr);
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(labelOf(yqiEditUndo), "Undo");
  EXPECT_EQ(labelOf(yqiEditRedo), "Redo Move");
  EXPECT_TRUE(XtIsSensitive(yqiIconRedo));

  YqcUndo(yqiIconRedo, nullptr, nullptr);
  EXPECT_EQ(restored, 2);
  EXPECT_EQ(labelOf(yqiEditUndo), "Undo Move");

  // A new step empties the redo list; a step without a label greys Undo.
  YqcUndo(yqiEditUndo, nullptr, nullptr);
  YqtUndo::set(new YqtUndoData(nullptr, 0, nullptr, restoreCB, nullptr, 1, 1), 0);
  EXPECT_EQ(labelOf(yqiEditRedo), "Redo");
  EXPECT_EQ(labelOf(yqiEditUndo), "Undo");
  EXPECT_FALSE(XtIsSensitive(yqiEditUndo));

  // A long label is kept whole, up to 1023 characters.
  std::string long600(600, 'x');
  YqtUndo::set(new YqtUndoData(long600.c_str(), 0, nullptr, restoreCB, nullptr, 1, 1), 0);
  EXPECT_EQ(labelOf(yqiEditUndo), "Undo " + long600);
  YqtUndo::close();
}

}  // namespace
