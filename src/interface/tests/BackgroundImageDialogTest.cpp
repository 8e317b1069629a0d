// The Background Image dialog in the running modeller on the test display,
// driven through its real widgets and the views' background buttons.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/Shell.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcBackgroundImage.h"
#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqiMessageBoxes.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"
#include "YqnBackgroundImage.h"
#include "YqxColorEditor.h"
#include "YquImageRec.h"
#include "YquImageUtil.h"
#include "YqxViewer.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Checks that the dialog, the view it edits and the stored settings stay in step. The program is
// started once for the suite on a private display, and the tests share it together with the
// scratch folder, so settings and files left by one test are there for the next. Actions go in by
// running widget callbacks, or the dialog's own callback functions, and settle() then lets queued
// events run before results are read. A repeating timer answers message boxes meanwhile and
// collects their texts in messages, which SetUp empties.
tvtest::ScratchDir* scratch;
XtAppContext app;
std::vector<std::string> messages;

// Stands in for the user at a message box. A box is answered only while YqErrorMessageOk is -1,
// and its text is saved before the answer is given. Error boxes and information boxes have
// different OK callbacks, so they are told apart by which widget exists.
void answerBoxes(XtPointer, XtIntervalId*) {
  if (yqiErrorMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  } else if (yqiInfoMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  }
  // An Xt timeout fires once, so the function has to arm itself again to keep watching.
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

// A 40 x 20 SGI image.
std::string writeImage(const std::string& path) {
  // One grey level throughout, 40 * 20 * 3 = 2400 bytes. The record merely points into this
  // vector, which therefore has to live until saveImage returns.
  std::vector<unsigned char> pixels(40 * 20 * 3, 90);
  YquImageRec image = {};
  image.width = image.origWidth = 40;
  image.height = image.origHeight = 20;
  image.channels = 3;
  image.pixels = pixels.data();
  EXPECT_TRUE(YquImageUtil::saveImage(&image, path.c_str(), "sgi"));
  return path;
}

// Motif returns an allocated copy of the text, which the caller must release with XtFree; a null
// result reads as an empty string.
std::string fieldText(Widget field) {
  char* text = XmTextFieldGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

int scaleValue(Widget scale) {
  int value = 0;
  XmScaleGetValue(scale, &value);
  return value;
}

class BackgroundImageDialog : public ::testing::Test {
 protected:
  // The display comes first because the program connects to it on starting, and it is static so
  // that it outlives this function. The test installation also has to be in place before
  // startTarvo, and the timer needs the application context that startTarvo returns.
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    mkdir(scratch->file("pictures").c_str(), 0755);
    useTestInstallation(*scratch);
    app = startTarvo();
    XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
  }
  void SetUp() override { messages.clear(); }
  // Closes a dialog that a test left open, on purpose or through a failed assertion, since an open
  // one would make the next test's opening be refused.
  void TearDown() override {
    if (YqcBackgroundImageGetDialog()) close();
  }
  static YqxViewer* mainView() { return YQM_MAIN.mainWindow->getViewer(); }
  // The background image node is expected as the first child of the view's root. The cast is
  // unchecked, so a change in that order would break the tests that read the node.
  static YqnBackgroundImage* node(YqxViewer* view) {
    return (YqnBackgroundImage*)view->getRoot()->getChild(0);
  }
  static void settle() { tvtest::processEvents(app, 20); }
  // The dialog's "Close" button.
  static void close() {
    // The file selection box's Help callback serves as Close. Its Cancel callback is not a
    // substitute: it also takes the image off the view, as the slider test shows at its end.
    XtCallCallbacks(yqiBackgroundImageFileSelector, XmNhelpCallback, nullptr);
    settle();
  }
  // Opens the dialog with the Background button on the view's viewer.
  static void pressBackgroundButton(YqxViewer* view) {
    // The asterisk finds the button at any depth below the viewer's widget. A failed ASSERT here
    // leaves just this helper, so callers check for the dialog themselves.
    Widget button = XtNameToWidget(view->getWidget(), "*viewerButtonBackground");
    ASSERT_NE(button, nullptr);
    XtCallCallbacks(button, XmNactivateCallback, nullptr);
    settle();
  }
  static void load(const std::string& path) {
    // Imitates the OK button of the file selection box. Fields other than the reason and the file
    // name stay zero, and the name string is freed once the callbacks have returned.
    XmFileSelectionBoxCallbackStruct call = {};
    call.reason = XmCR_OK;
    call.value = XmStringCreateLocalized((char*)path.c_str());
    XtCallCallbacks(yqiBackgroundImageFileSelector, XmNokCallback, &call);
    XmStringFree(call.value);
    settle();
  }
  static void click(Widget toggle) {
    // The last True makes Motif run the value-changed callbacks, as a real click would.
    XmToggleButtonSetState(toggle, True, True);
    settle();
  }
  // A list entry browsed with the selection text showing path.
  static std::string browse(const std::string& entry, const std::string& selection) {
    // No real list event takes place, so the selection text must be filled in by hand before the
    // callback runs. The result is what the dialog's name label shows afterwards.
    Widget text = XmFileSelectionBoxGetChild(yqiBackgroundImageFileSelector, XmDIALOG_TEXT);
    XmTextFieldSetString(text, (char*)selection.c_str());
    XmListCallbackStruct call = {};
    call.reason = XmCR_BROWSE_SELECT;
    call.item = XmStringCreateLocalized((char*)entry.c_str());
    YqcBackgroundImageBrowse(nullptr, nullptr, &call);
    XmStringFree(call.item);
    char* shown = YqcLabelGetString(yqiBackgroundImageNameLabel);
    std::string result = shown;
    XtFree(shown);
    return result;
  }
};

TEST_F(BackgroundImageDialog, OpensForOneViewAtATime) {
  pressBackgroundButton(mainView());
  ASSERT_NE(YqcBackgroundImageGetDialog(), nullptr);
  // A second opening, from the menu or the view again, is refused.
  YqcTitleBackgroundImage(nullptr, nullptr, nullptr);
  settle();
  pressBackgroundButton(mainView());
  // One message for the refused menu command and one for the refused button.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("Cannot set background attributes for more than one viewer at the same time!"),
            std::string::npos);
  close();
  EXPECT_EQ(YqcBackgroundImageGetDialog(), nullptr);

  // Destroying a view that has an image node closes the dialog editing it.
  Widget top = XtVaAppCreateShell("extra", "Extra", topLevelShellWidgetClass,
                                  XtDisplay(YQM_MAIN.shell), nullptr);
  // The extra view has a shell of its own but shows the same project selection as the main view.
  YqxViewer* extra = new YqxViewer(top, YqxViewer::EXAMINER, YQM_MAIN.projectMgr->getSelection(),
                                   "extra", 1, 1);
  extra->show();
  XtRealizeWidget(top);
  settle();
  pressBackgroundButton(extra);
  ASSERT_NE(YqcBackgroundImageGetDialog(), nullptr);
  // The view is deleted while its shell still stands, and the dialog must be gone once both are
  // destroyed.
  delete extra;
  XtDestroyWidget(top);
  settle();
  EXPECT_EQ(YqcBackgroundImageGetDialog(), nullptr);
  // The dialog's controls no longer reach the view that went.
  YqcBackgroundImageRemove(nullptr, nullptr, nullptr);
  YqcBackgroundImageSizeType(yqiBackgroundImageZoom, nullptr, nullptr);
}

// The steps build on each other: factors, toggles and positions set in one block are the starting
// values of the next.
TEST_F(BackgroundImageDialog, SizeTypeSlidersAndFieldsDriveTheView) {
  // Reopened from the window settings, for the main view.
  YQM_MAIN.resourceMgr->setString("Footlamp.backgroundImage", "VISIBLE", 1);
  settle();
  ASSERT_NE(YqcBackgroundImageGetDialog(), nullptr);
  YqxViewer* view = mainView();
  load(writeImage(scratch->file("pictures/sky.rgb")));
  ASSERT_STREQ(view->getImageName(), scratch->file("pictures/sky.rgb").c_str());
  // The streamed messages.front() is evaluated only if the check fails, so an empty vector is not
  // read.
  EXPECT_TRUE(messages.empty()) << messages.front();

  // Fitted: both frames greyed; the image's own size: factors 1.
  click(yqiBackgroundImageFitToWindow);
  EXPECT_EQ(view->getImageScaleType(), 0);
  EXPECT_FALSE(XtIsSensitive(yqiBackgroundImageScaleFrame));
  EXPECT_FALSE(XtIsSensitive(yqiBackgroundImagePositionFrame));
  click(yqiBackgroundImageOriginalSize);
  EXPECT_EQ(view->getImageScaleType(), 1);
  EXPECT_FALSE(XtIsSensitive(yqiBackgroundImageScaleFrame));
  EXPECT_TRUE(XtIsSensitive(yqiBackgroundImagePositionFrame));
  // The scale sliders count in tenths: 10 stands for a factor of 1.0, 15 for 1.5 and 25 for 2.5.
  EXPECT_EQ(scaleValue(yqiBackgroundImageScaleX), 10);
  EXPECT_EQ(fieldText(yqiBackgroundImageScaleXText), "1.000000");
  click(yqiBackgroundImageZoom);
  EXPECT_EQ(view->getImageScaleType(), 2);
  EXPECT_TRUE(XtIsSensitive(yqiBackgroundImageScaleFrame));
  EXPECT_EQ(YQM_MAIN.resourceMgr->getInt("BackgroundImage.scaleType"), 2);

  // Without interactive update a drag shows the factor (both, keeping the
  // aspect) and the view changes when the slider is let go.
  XmToggleButtonSetState(yqiBackgroundImageInteractive, False, True);
  XmToggleButtonSetState(yqiBackgroundImageMaintainAspect, True, True);
  EXPECT_EQ(view->getImageMaintainAspect(), 1);
  EXPECT_EQ(YQM_MAIN.resourceMgr->getBoolean("BackgroundImage.maintainAspect"), 1);
  // XmScaleSetValue moves the slider without running its callbacks, so the drag callback, and
  // later the release callback, are called by hand.
  XmScaleSetValue(yqiBackgroundImageScaleX, 15);
  YqcBackgroundImageDragScaleX(yqiBackgroundImageScaleX, nullptr, nullptr);
  EXPECT_EQ(fieldText(yqiBackgroundImageScaleXText), "1.500000");
  EXPECT_EQ(fieldText(yqiBackgroundImageScaleYText), "1.500000");
  EXPECT_EQ(scaleValue(yqiBackgroundImageScaleY), 15);
  float x, y;
  view->getImageScale(x, y);
  // The drag has changed the fields and the other slider, yet the view still holds factor 1 until
  // the release callback runs.
  EXPECT_FLOAT_EQ(x, 1);
  YqcBackgroundImageScaleX(yqiBackgroundImageScaleX, nullptr, nullptr);
  view->getImageScale(x, y);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, 1.5f);

  // A typed factor moves its own slider only.
  XmToggleButtonSetState(yqiBackgroundImageMaintainAspect, False, True);
  XmTextFieldSetString(yqiBackgroundImageScaleXText, (char*)"2.5");
  YqcBackgroundImageScaleXText(yqiBackgroundImageScaleXText, nullptr, nullptr);
  EXPECT_EQ(scaleValue(yqiBackgroundImageScaleX), 25);
  EXPECT_EQ(scaleValue(yqiBackgroundImageScaleY), 15);
  view->getImageScale(x, y);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 1.5f);

  // With interactive update the view follows the drag.
  XmToggleButtonSetState(yqiBackgroundImageInteractive, True, True);
  EXPECT_EQ(view->getImageInteractive(), 1);
  // Position sliders count in hundredths, so 150 is position 1.5. The node's range is shifted by
  // one, which gives 1.5 - 1 = 0.5.
  XmScaleSetValue(yqiBackgroundImagePositionX, 150);
  YqcBackgroundImageDragPositionX(yqiBackgroundImagePositionX, nullptr, nullptr);
  view->getImagePosition(x, y);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(node(view)->location.getValue()[0], 0.5f) << "positions 0 to 2 are -1 to 1";
  XmToggleButtonSetState(yqiBackgroundImageInteractive, False, True);

  // While the dialog is open the image is not cached; closing caches it.
  EXPECT_FALSE(node(view)->isCached());
  close();
  EXPECT_TRUE(node(view)->isCached());
  YqcTitleBackgroundImage(nullptr, nullptr, nullptr);
  settle();
  EXPECT_EQ(scaleValue(yqiBackgroundImageScaleX), 25) << "reopening shows the view's values";
  // Unlike Close, Cancel drops the image: the view's image name becomes empty and the node has
  // nothing to draw.
  XtCallCallbacks(yqiBackgroundImageFileSelector, XmNcancelCallback, nullptr);
  EXPECT_STREQ(view->getImageName(), "");
  EXPECT_FALSE(node(view)->hasImage());
}

TEST_F(BackgroundImageDialog, BrowsingNamesTheFormatOrCountsTheFiles) {
  YqcTitleBackgroundImage(nullptr, nullptr, nullptr);
  settle();
  std::string image = writeImage(scratch->file("pictures/sea.rgb"));
  EXPECT_EQ(browse(image, image), image + " [SGI rgb format]");
  std::string other = scratch->file("pictures/notes.txt");
  FILE* f = fopen(other.c_str(), "w");
  fputs("no picture\n", f);
  fclose(f);
  EXPECT_EQ(browse(other, other), other + " [unknown format]");
  std::string folder = scratch->file("pictures");
  EXPECT_EQ(browse(folder + "/", folder), folder + " (2 files found)");
  mkdir(scratch->file("one").c_str(), 0755);
  writeImage(scratch->file("one/a.rgb"));
  EXPECT_EQ(browse(scratch->file("one") + "/", scratch->file("one")),
            scratch->file("one") + " (1 file found)");
  // Loading a file that is no image leaves the view without one.
  load(image);
  EXPECT_TRUE(node(mainView())->hasImage());
  load(other);
  EXPECT_FALSE(node(mainView())->hasImage());
}

// The push button under `w` that shows `label`.
Widget findButton(Widget w, const char* label) {
  // Searches depth first and returns the first match, or null. The label string fetched from the
  // widget is a copy and must be freed, as must the one made for the comparison.
  if (XmIsPushButton(w)) {
    XmString shown = nullptr, wanted = XmStringCreateLocalized((char*)label);
    XtVaGetValues(w, XmNlabelString, &shown, nullptr);
    bool same = shown && XmStringCompare(shown, wanted);
    XmStringFree(shown);
    XmStringFree(wanted);
    return same ? w : nullptr;
  }
  if (!XtIsComposite(w)) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  // The children array belongs to the widget and is not a copy, so it must not be freed.
  XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (Widget found = findButton(children[i], label)) return found;
  return nullptr;
}

TEST_F(BackgroundImageDialog, BackgroundColorOpensTheColourEditorWithTheSettings) {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  // The material tool registers the colour editor's settings.
  ASSERT_NE(store->getData("Color.sliderType"), nullptr);
  // These three values show up in the editor below: 3 as the HSV sliders, 0 as WYSIWYG off, and 1
  // as changes reaching the view on accept.
  store->setInt("Color.sliderType", 3);
  store->setBoolean("Color.wysiwyg", 0);
  store->setInt("Color.updateFrequency", 1);
  YqxViewer* view = mainView();
  view->setBackgroundColor(SbColor(0, 0, 0));
  pressBackgroundButton(view);
  ASSERT_NE(YqcBackgroundImageGetDialog(), nullptr);
  Widget button = findButton(YqcBackgroundImageGetDialog(), "Background color...");
  ASSERT_NE(button, nullptr);
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
  settle();

  YqxColorEditor* editor = view->getColorEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->getCurrentSliders(), SgColorEditor::HSV);
  EXPECT_FALSE(editor->isWYSIWYG());
  EXPECT_FALSE(XtIsManaged(XtParent(editor->getSlider(SgColorEditor::RED))));
  Pixmap icon = None;
  XtVaGetValues(editor->getShellWidget(), XmNiconPixmap, &icon, nullptr);
  EXPECT_NE(icon, None) << "the application icon";

  // After accept: the view changes when the user accepts, not before.
  Widget value = editor->getSlider(SgColorEditor::VALUE);
  // The slider runs in thousandths, so 600 is a value of 0.6. Starting from black there is no
  // saturation, so the colour becomes a grey whose red part is 0.6 as well.
  XmScaleSetValue(value, 600);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.value = 600;
  XtCallCallbacks(value, XmNvalueChangedCallback, &call);
  EXPECT_EQ(view->getBackgroundColor(), SbColor(0, 0, 0));
  XtCallCallbacks(editor->getAcceptButton(), XmNactivateCallback, nullptr);
  EXPECT_NEAR(view->getBackgroundColor()[0], 0.6f, 1e-3);

  // What the user picked goes back into the settings.
  editor->setCurrentSliders(SgColorEditor::RGB_HSV);
  editor->setResourceVal();
  // RGB_HSV is stored as 5, just as HSV was read from 3.
  EXPECT_EQ(store->getInt("Color.sliderType"), 5);

  // Closing the dialog takes the editor away.
  close();
  // The editor is still asked after the close, so closing must hide it and not delete it.
  EXPECT_FALSE(editor->isVisible());
}

}  // namespace
