// The Image Utilities dialog and its Image Format Conversion window.
#include "YqcImageUtilities.h"

#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqcPaintOptions.h"
#include "YqiLayout.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YquImageUtil.h"
#include "YquScratch.h"
#include "YquString.h"
#include "YquSystem.h"
#include "tv_process.h"

// Filled by CreateyqiImageUtilities and not cleared on closing. The ones named Convert, Output and
// Format belong to the conversion window, the others to the main dialog.
Widget yqiImageUtilNameLabel, yqiImageUtilFileSelector, yqiImageUtilConvert,
    yqiImageUtilConvertOutputName, yqiImageUtilOutputFormatLabel, yqiImageUtilFormatList,
    yqiImageUtilConvertFormat, yqiImageUtilConvertName;

namespace {

const char* const kContext = "ImageUtilities";
// Non-null while the dialog exists; YqcImageUtilClose clears it.
Widget shell = nullptr;
// State shared by the callbacks. YqcImageUtilConvert sets inputPath. inputFormat follows the last
// entry browsed or sent to conversion, and is empty when unknown. outputFormat comes from the
// format list, and is empty until one is picked. They are not cleared when the dialog closes.
std::string inputPath, inputFormat, outputFormat;

bool helpShown() { return YqcHelpModeShown(kContext) != 0; }

// Copies the file name out of a selection callback. Missing data or a failed conversion gives "",
// so callers need only test for empty.
std::string selectionText(XtPointer callData) {
  XmFileSelectionBoxCallbackStruct* data = (XmFileSelectionBoxCallbackStruct*)callData;
  char* text = nullptr;
  if (!data || !data->value || !XmStringGetLtoR(data->value, (char*)XmFONTLIST_DEFAULT_TAG, &text))
    return "";
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

// Returns what the selector's text field holds now, for callbacks whose own data lacks the path.
// The toolkit's copy is freed once the string has its own.
std::string selectorText() {
  Widget text = yqiImageUtilFileSelector
                    ? XmFileSelectionBoxGetChild(yqiImageUtilFileSelector, XmDIALOG_TEXT)
                    : nullptr;
  char* value = text ? XmTextFieldGetString(text) : nullptr;
  std::string result = value ? value : "";
  XtFree(value);
  return result;
}

// Greys or enables "Paint..." and "Convert...", which sit on the box's Cancel and Help buttons.
// "View" is left alone because it also opens folders.
void setButtons(int sensitive) {
  if (!yqiImageUtilFileSelector) return;
  YqcSetSensitive(XmFileSelectionBoxGetChild(yqiImageUtilFileSelector, XmDIALOG_CANCEL_BUTTON),
                  sensitive);
  YqcSetSensitive(XmFileSelectionBoxGetChild(yqiImageUtilFileSelector, XmDIALOG_HELP_BUTTON),
                  sensitive);
}

Widget redLabel(Widget board, const char* text, int x, int y, int w, int h, const char* name) {
  Widget label = yqi::label(board, text, x, y, w, h, XmALIGNMENT_BEGINNING);
  // XtVaTypedArg makes Xt turn the colour name into a pixel. The 5 is the string's size with its
  // end: four letters and the zero.
  XtVaSetValues(label, XtVaTypedArg, XmNforeground, XmRString, "Red2", 5, nullptr);
  (void)name;
  return label;
}

// Compares device and inode, so two spellings or links of one file match, such as "a.rgb" and
// "./a.rgb". If either file does not exist the answer is false, which lets a new output name pass.
bool sameFile(const char* a, const char* b) {
  struct stat sa, sb;
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A private file next to path; its name in result, or "" on failure.
std::string temporaryBeside(const char* path) {
  // The file is made in the target's own folder because rename cannot cross file systems.
  std::string folder = YquSystem::dirname(path);
  char name[1024];
  YquString::basename(path, name);
  // For "/pics/a.gif" the pattern is "/pics/.a.gif.XXXXXX". mkstemp replaces the six X's, which
  // must stay at the end.
  std::string pattern = folder + "/." + name + ".XXXXXX";
  // mkstemp writes into its argument, so it gets a writable copy with its own closing zero.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  int fd = mkstemp(buffer.data());
  if (fd < 0) return "";
  // Only the name is needed from here on. The empty file stays and keeps the name taken until the
  // image is written over it.
  close(fd);
  return buffer.data();
}

bool copyFile(const char* from, const char* to) {
  FILE* in = fopen(from, "rb");
  // The target is opened only after the source, so an unreadable source does not truncate it.
  FILE* out = in ? fopen(to, "wb") : nullptr;
  bool ok = in && out;
  char block[65536];
  size_t n;
  while (ok && (n = fread(block, 1, sizeof block, in)) > 0) ok = fwrite(block, 1, n, out) == n;
  if (in) fclose(in);
  // Buffered bytes may reach the disk only at fclose, so a full disk can show up here. Its result
  // counts as part of the copy.
  if (out && fclose(out) != 0) ok = false;
  return ok;
}

}  // namespace

// Converts in up to two steps with SGI in the middle. A GIF to be made a JPEG is first turned into
// a temporary SGI image, then written beside the output and renamed onto it. Returns 1 on success,
// 0 on failure, -1 when input and output are the same file, and -2 when the input cannot be
// converted to SGI.
int YqcConvertImageFile(const char* input, const char* inFormat, const char* output,
                        const char* outFormat) {
  if (!input || !output || !inFormat || !outFormat) return 0;
  // The names are compared first because sameFile is false for files that do not exist.
  if (strcmp(input, output) == 0 || sameFile(input, output)) return -1;
  std::string folder = YquSystem::dirname(output);
  // Write access is tested on the folder, not on the output file, because a new file is created
  // there and renamed.
  if (!YquSystem::isADirectory(folder.c_str()) || access(folder.c_str(), W_OK) != 0) {
    // Type 1 makes YqcImageUtilConvertOk advise checking the write permission.
    YquImageUtil::_errorType = 1;
    return 0;
  }
  // The SGI source: the input itself, or a private temporary image.
  std::string source = input;
  std::string temporary;
  // An input already in SGI format is used directly, and temporary stays empty.
  if (strcmp(inFormat, "sgi") != 0) {
    char pattern[1024];
    YquScratch::path(".tmpImage_XXXXXX", pattern);
    int fd = mkstemp(pattern);
    if (fd < 0) {
      YquImageUtil::_errorType = 4;
      return 0;
    }
    // convertFrom works by file name, so the descriptor from mkstemp is not needed.
    close(fd);
    temporary = pattern;
    if (!YquImageUtil::convertFrom(input, temporary.c_str(), inFormat, 0)) {
      // Each return after the temporary file is made has to remove it.
      unlink(temporary.c_str());
      return -2;
    }
    source = temporary;
  }
  // The result grows under this name, so a failed conversion leaves an existing output file
  // untouched.
  std::string written = temporaryBeside(output);
  int ok = 0;
  if (written.empty()) {
    YquImageUtil::_errorType = 1;
  } else if (!strcmp(outFormat, "sgi") || !strcmp(outFormat, "rgb")) {
    // The source is SGI by now in either case, so for "sgi" and "rgb" a plain copy is enough.
    ok = copyFile(source.c_str(), written.c_str());
    if (!ok) YquImageUtil::_errorType = 1;
  } else {
    ok = YquImageUtil::convertTo(source.c_str(), written.c_str(), outFormat, 0);
  }
  // rename replaces an existing output in one step, so a reader finds either the old image or the
  // complete new one.
  if (ok && rename(written.c_str(), output) != 0) {
    YquImageUtil::_errorType = 1;
    ok = 0;
  }
  // After a successful rename the temporary name is gone, so there is something to remove only on
  // failure.
  if (!ok && !written.empty()) unlink(written.c_str());
  // Removes the intermediate image only. It tests temporary, not source, since source may be the
  // user's own input file.
  if (!temporary.empty()) unlink(temporary.c_str());
  return ok;
}

// Builds the main form and, as a popup of its file selector, the conversion window. The form is
// returned unmanaged. The attachments are set after the children exist, because the two lower
// buttons are attached to the selector.
Widget CreateyqiImageUtilities(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiImageUtilities", xmFormWidgetClass, parent, XmNx, 82, XmNy, 114,
                                 XmNwidth, 408, XmNheight, 420, XmNresizePolicy, XmRESIZE_GROW,
                                 nullptr);
  setTitle(form, "Image Utilities");
  yqiImageUtilNameLabel = label(form, " ", 60, 10, 288, 22, XmALIGNMENT_CENTER, true);
  Widget paint = button(form, "Paint Options...", 84, 377, 123, 34, YqcPaintOptions);
  Widget close = button(form, "Close", 228, 377, 86, 34, YqcImageUtilClose);
  XmString view = XmStringCreateLocalized((char*)"View");
  XmString painting = XmStringCreateLocalized((char*)"Paint...");
  XmString convert = XmStringCreateLocalized((char*)"Convert...");
  // The box's OK, Cancel and Help buttons become View, Paint and Convert. XmNautoUnmanage is off
  // because OK and Cancel would otherwise close the box after each use.
  yqiImageUtilFileSelector = XtVaCreateManagedWidget(
      "yqiImageUtilFileSelector", xmFileSelectionBoxWidgetClass, form, XmNx, 12, XmNy, 26,
      XmNwidth, 382, XmNheight, 345, XmNresizePolicy, XmRESIZE_NONE, XmNokLabelString, view,
      XmNcancelLabelString, painting, XmNhelpLabelString, convert, XmNautoUnmanage, False, nullptr);
  // The widget keeps its own copies of the labels, so these can be freed once it is created.
  XmStringFree(view);
  XmStringFree(painting);
  XmStringFree(convert);
  XtAddCallback(yqiImageUtilFileSelector, XmNokCallback, YqcImageUtilView, nullptr);
  XtAddCallback(yqiImageUtilFileSelector, XmNcancelCallback, YqcImageUtilPaint, nullptr);
  XtAddCallback(yqiImageUtilFileSelector, XmNhelpCallback, YqcImageUtilConvert, nullptr);
  // Called directly rather than registered, to hook up the list and grey the buttons before the
  // box is first used.
  YqcCreateImageUtilFileSelector(yqiImageUtilFileSelector, nullptr, nullptr);
  // The selector grows with the form, and the bottom offset of 49 keeps a strip free for the two
  // buttons.
  XtVaSetValues(yqiImageUtilFileSelector, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 26,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 49, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 12, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset,
                14, nullptr);
  XtVaSetValues(yqiImageUtilNameLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 60,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 60, nullptr);
  XtVaSetValues(paint, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, yqiImageUtilFileSelector,
                XmNtopOffset, 6, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 84, nullptr);
  // With the left side unattached the button keeps its width and follows the right edge when the
  // form is resized.
  XtVaSetValues(close, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, yqiImageUtilFileSelector,
                XmNtopOffset, 6, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 94,
                XmNleftAttachment, XmATTACH_NONE, nullptr);

  // The conversion window, hidden until "Convert..." shows it.
  Widget dialog = XtVaCreatePopupShell("yqiImageUtilConvert_popup", xmDialogShellWidgetClass,
                                       yqiImageUtilFileSelector, XmNx, 581, XmNy, 80, XmNwidth,
                                       254, XmNheight, 366, nullptr);
  // Created unmanaged: a dialog shell pops up when its child is managed and down when it is
  // unmanaged. YqcImageUtilConvert and YqcImageUtilConvertCancel work that way.
  yqiImageUtilConvert = XtVaCreateWidget("yqiImageUtilConvert", xmBulletinBoardWidgetClass, dialog,
                                         XmNx, 581, XmNy, 80, XmNwidth, 254, XmNheight, 366,
                                         XmNresizePolicy, XmRESIZE_GROW, nullptr);
  setTitle(yqiImageUtilConvert, "Image Format Conversion");
  Widget board = yqiImageUtilConvert;
  button(board, "Convert", 42, 323, 72, 33, YqcImageUtilConvertOk);
  YqcCloseLikeButton(dialog, button(board, "Close", 138, 323, 72, 33, YqcImageUtilConvertCancel));
  label(board, "Output image filename", 44, 241, 160, 20);
  yqiImageUtilConvertOutputName = textField(board, 32, 263, 187, 36, "yqiImageUtilConvertOutputName");
  // Return in the name field does the same as the Convert button.
  XtAddCallback(yqiImageUtilConvertOutputName, XmNactivateCallback, YqcImageUtilConvertOk, nullptr);
  yqiImageUtilOutputFormatLabel = label(board, "Output image format", 39, 72, 160, 20);
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); n++;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  yqiImageUtilFormatList = XmCreateScrolledList(board, (char*)"yqiImageUtilFormatList", args, n);
  // XmCreateScrolledList returns the list, but its parent, the scrolled window, is what sits on
  // the board. Position and size therefore go to the parent.
  XtVaSetValues(XtParent(yqiImageUtilFormatList), XmNx, 31, XmNy, 93, XmNwidth, 190, XmNheight, 142,
                nullptr);
  XtAddCallback(yqiImageUtilFormatList, XmNbrowseSelectionCallback, YqcImageUtilSelectFormat,
                nullptr);
  XtManageChild(yqiImageUtilFormatList);
  // This text and the file name below are placeholders that YqcImageUtilConvert replaces.
  yqiImageUtilConvertFormat = redLabel(board, "SGI", 90, 38, 150, 33, "yqiImageUtilConvertFormat");
  yqiImageUtilConvertName =
      redLabel(board, "myImage.rgb", 90, 14, 155, 32, "yqiImageUtilConvertName");
  label(board, "Format:", 17, 37, 71, 34, XmALIGNMENT_BEGINNING);
  label(board, "Filename:", 17, 14, 73, 32, XmALIGNMENT_BEGINNING);
  return form;
}

Widget YqcImageUtilitiesGetDialog() { return shell; }

void YqcImageUtilitiesInit() {
  if (YqcHelpModeShown("ImageUtilities")) return;
  YqmXt::createShell(shell, "Image Utilities", CreateyqiImageUtilities, YqcImageUtilClose, 1);
}

void YqcImageUtilities(Widget w, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY, w);
  YqcImageUtilitiesInit();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcCreateImageUtilFileSelector(Widget box, XtPointer, XtPointer) {
  Widget list = XmFileSelectionBoxGetChild(box, XmDIALOG_LIST);
  // The box's own callbacks report its buttons. A single click on an entry is seen only through
  // the list inside it.
  if (list) XtAddCallback(list, XmNbrowseSelectionCallback, YqcImageUtilBrowse, nullptr);
  // Nothing is selected yet, so there is no image to paint or convert.
  setButtons(0);
}

void YqcImageUtilBrowse(Widget, XtPointer, XtPointer callData) {
  if (helpShown()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* entry = nullptr;
  // XmStringGetLtoR leaves entry null when it fails, and XtFree accepts that, so one exit serves
  // all the bad cases.
  if (!data || !XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &entry) || !entry ||
      !*entry) {
    XtFree(entry);
    return;
  }
  // The text field is preferred because it holds the selector's current path. The clicked entry is
  // used only if the field is empty.
  std::string path = selectorText();
  if (path.empty()) path = entry;
  char text[2200];
  if (YquSystem::isADirectory(path.c_str())) {
    int count = YquSystem::numFiles(path.c_str());
    char name[1024];
    snprintf(name, sizeof name, "%s", entry);
    YquString::truncateAtChar(name, '/', 0);
    // The count picks the wording: 1 gives "(1 file found)", while 0 or 5 gives "files".
    snprintf(text, sizeof text, count == 1 ? "%s (%d file found)" : "%s (%d files found)", name,
             count);
    // A folder has no image format, and one left from an earlier file must not reach
    // YquImageUtil::view.
    inputFormat.clear();
  } else {
    char extension[1024], description[1024];
    if (YquImageUtil::getImageFormat(path.c_str(), extension, description)) {
      snprintf(text, sizeof text, "%s [%s]", entry, description);
      setButtons(1);
      // Kept for a later View, which passes it on as the known format.
      inputFormat = extension;
    } else {
      snprintf(text, sizeof text, "%s [%s]", entry, "unknown format");
      setButtons(0);
      inputFormat.clear();
    }
  }
  XtFree(entry);
  YqcLabelSetString(yqiImageUtilNameLabel, text);
}

void YqcImageUtilView(Widget w, XtPointer clientData, XtPointer callData) {
  if (helpShown()) return;
  std::string path = selectionText(callData);
  if (path.empty()) return;
  // A folder goes to the graphical browser, which reads the selector's text again instead of using
  // path.
  if (YquSystem::isADirectory(path.c_str())) {
    YqcImageUtilGraphicalBrowser(w, clientData, callData);
    return;
  }
  // An empty format is passed as null, so view gets no format name when none was recognized.
  YquImageUtil::view(path.c_str(), inputFormat.empty() ? nullptr : inputFormat.c_str());
}

void YqcImageUtilGraphicalBrowser(Widget, XtPointer, XtPointer) {
  // The folder in this variable is the base for both the default pictures and the browser program.
  // If it is unset or empty, the current directory takes its place.
  const char* root = getenv("VADADEVIZ");
  std::string installation = root && *root ? root : ".";
  std::string text = selectorText();
  std::string folder;
  if (text.empty())
    folder = installation + "/subsystems/pictures";
  else if (YquSystem::isADirectory(text.c_str()))
    folder = text;   // a selected folder is browsed itself, not its parent
  else
    folder = YquSystem::dirname(text.c_str());
  // Drops one trailing slash, so "/data/pics/" becomes "/data/pics". The length test keeps "/"
  // from becoming empty.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string program = installation + "/bin/pixroam";
  // The list must end with a null pointer. It borrows the text of program and folder, so neither
  // may change before run is called.
  const char* argv[] = {program.c_str(), "-n", folder.c_str(), nullptr};
  YquSystem::run(argv, 0, -1, -1, 1);
}

void YqcImageUtilPaint(Widget, XtPointer, XtPointer callData) {
  if (helpShown()) return;
  std::string path = selectionText(callData);
  if (path.empty()) return;
  YqcPaintFile(path.c_str());
}

void YqcImageUtilConvert(Widget, XtPointer, XtPointer callData) {
  if (helpShown()) return;
  std::string path = selectionText(callData);
  if (path.empty()) {
    YqmError::userError("First select an image file using the file selector before selecting "
                        "\"Convert\"!");
    return;
  }
  // The window is shown before the format is checked, so the unknown-format path below has to take
  // it down again.
  XtManageChild(yqiImageUtilConvert);
  // The window is kept between uses, so without this each call would add the formats again.
  XmListDeleteAllItems(yqiImageUtilFormatList);
  int count = 0;
  const YquImageConvertor* rows = YquImageUtil::listToConvertors(count);
  for (int i = 0; i < count; i++) {
    // Converters without a description are left out of the list.
    if (!rows[i].description || !*rows[i].description) continue;
    XmString item = XmStringCreateLocalized((char*)rows[i].extension);
    // Position 0 appends at the end, which keeps the order of the table.
    XmListAddItemUnselected(yqiImageUtilFormatList, item, 0);
    XmStringFree(item);
  }
  char extension[1024], description[1024];
  if (!YquImageUtil::getImageFormat(path.c_str(), extension, description)) {
    YqmError::userError("File ", path.c_str(), " is in unknown image format. Not an image file?");
    XtUnmanageChild(yqiImageUtilConvert);
    return;
  }
  char name[1024];
  YquString::basename(path.c_str(), name);
  YqcLabelSetString(yqiImageUtilConvertName, name);
  YqcLabelSetString(yqiImageUtilConvertFormat, description);
  // Stored only once the format is known, so a refused file does not replace the path and format
  // of the previous one.
  inputPath = path;
  inputFormat = extension;
  // Makes the user pick a format for each new file; YqcImageUtilConvertOk refuses to go on without
  // one.
  outputFormat.clear();
}

void YqcImageUtilSelectFormat(Widget, XtPointer, XtPointer callData) {
  if (helpShown()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* text = nullptr;
  if (!data || !XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &text) || !text) return;
  // The list shows extensions, so this text serves as format name for the converter and as suffix
  // for the proposed file.
  outputFormat = text;
  XtFree(text);
  char name[1024];
  YquString::basename(inputPath.c_str(), name);
  // Cuts at the last dot only: with "jpg" chosen, "sky.old.gif" becomes "sky.old.jpg". A name
  // without a dot simply gets the suffix added.
  if (char* dot = strrchr(name, '.')) *dot = 0;
  std::string proposed = std::string(name) + "." + outputFormat;
  XmTextFieldSetString(yqiImageUtilConvertOutputName, (char*)proposed.c_str());
  char description[1024];
  // The label keeps its former text when the format has no description.
  if (YquImageUtil::getImageFormatDescription(outputFormat.c_str(), description))
    YqcLabelSetString(yqiImageUtilOutputFormatLabel, description);
}

// Checks the choices, asks before overwriting, converts and reports the outcome. The input comes
// from inputPath as stored by YqcImageUtilConvert, not from the selector, whose selection may have
// changed since.
void YqcImageUtilConvertOk(Widget w, XtPointer, XtPointer) {
  if (helpShown()) return;
  if (outputFormat.empty()) {
    YqmError::userError("No output image format selected.\nCannot convert image!");
    return;
  }
  if (inputFormat == outputFormat) {
    char text[2200];
    snprintf(text, sizeof text, "Input file %s is already in %s format!", inputPath.c_str(),
             inputFormat.c_str());
    YqmError::userError(text);
  }
  char* typed = XmTextFieldGetString(yqiImageUtilConvertOutputName);
  std::string name = typed ? typed : "";
  XtFree(typed);
  if (name.empty()) {
    YqmError::userError("Please enter a name for the output image!\nCannot convert image!");
    return;
  }
  // A bare name goes into the input's folder: "sky.jpg" for "/pics/sky.gif" becomes
  // "/pics/sky.jpg". A name with a slash is used as typed.
  std::string output = YquString::characterCt(name.c_str(), '/')
                           ? name
                           : std::string(YquSystem::dirname(inputPath.c_str())) + "/" + name;
  // Tested before the overwrite question, so the user is not asked about replacing the image being
  // read.
  if (output == inputPath || sameFile(output.c_str(), inputPath.c_str())) {
    YqmError::userError("The output image ", output.c_str(),
                        " is the input image.\nCannot convert image!");
    return;
  }
  if (access(output.c_str(), F_OK) == 0) {
    char text[2200];
    snprintf(text, sizeof text, "Image file '%s' already exists. Overwrite?", output.c_str());
    // Only the answer 1 goes on; other results leave the existing file alone.
    if (YqmError::userYesNo(text) != 1) return;
  }
  YqmXt::setCursor(YqmXt::BUSY, w);
  int result = YqcConvertImageFile(inputPath.c_str(), inputFormat.c_str(), output.c_str(),
                                   outputFormat.c_str());
  // Restored before the outcome is examined, so the message boxes do not come up under a busy
  // cursor.
  YqmXt::setCursor(YqmXt::NORMAL, w);
  if (result == 1) {
    YqmError::userInfo("Successfully converted to ", outputFormat.c_str(), " format.");
  } else if (result == -2) {
    YqmError::userError("Image file ", inputPath.c_str(), " is in unknown format. Cannot convert!");
  } else {
    char text[1200];
    snprintf(text, sizeof text, "Could not convert to image format %s.", outputFormat.c_str());
    // _errorType is 1 when the output folder is unusable or the new file could not be created,
    // copied or renamed. Other failures are put down to the installation.
    YqmError::userError(text, "\n",
                        YquImageUtil::_errorType == 1
                            ? "Please check for write permission in that directory."
                            : "System may not be installed correctly.");
  }
}

void YqcImageUtilConvertCancel(Widget, XtPointer, XtPointer) {
  if (helpShown()) return;
  // Only hides the window. It stays a child of the selector, and the next "Convert..." shows it
  // again.
  XtUnmanageChild(yqiImageUtilConvert);
}

void YqcImageUtilClose(Widget, XtPointer clientData, XtPointer) {
  // Done before the shell test, so the context is unregistered even if the window is already gone.
  if (YqmHelp* help = YQM_MAIN.help) help->unregisterContext(kContext);
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  // Cleared so that YqcImageUtilitiesGetDialog and the next YqcImageUtilitiesInit do not meet a
  // destroyed widget.
  shell = nullptr;
}
