// The confirm box: one question with up to three buttons; the label of the
// button pressed goes to standard output and the tool ends with status 1.
//
//   YqConfirm -num <n> -b1 <label> -b2 <label> -b3 <label> -text <message>
//             -header <title>
#pragma once

#include <X11/Intrinsic.h>

// The command line's values (defaults: 2, "Ok", "Cancel", "Dismiss", no
// message, "Tarvo Confirm").
extern int YqNumButtons;
extern char* YqButton1Text;
extern char* YqButton2Text;
extern char* YqButton3Text;
extern char* YqTitle;
extern char* YqConfirmMessage;  // null: "Test message" is shown
// The window manager's close message, 0 when it could not be interned.
extern Atom WM_DELETE_WINDOW;

// The two-button box (also used for one button, and for a number other than
// 2 or 3) and the three-button box: shells and their forms.
extern Widget YqConfirmBox1Shell;
extern Widget YqConfirmBox1;
extern Widget YqConfirmBoxShell;
extern Widget YqConfirmBox;

// Reads the command line (without the toolkit's options) into the values
// above; false for a bad command line, after the usage message on the error
// stream.
bool parseArgs(int argc, char** argv);

// The layouts: each builds its dialog shell under the parent, with the form
// unmanaged, and returns the form.
Widget CreateyqConfirmBox1(Widget parent);
Widget CreateyqConfirmBox(Widget parent);

// Buttons 1 to 3: print the button's label (no newline) and exit with 1.
void YqcButton1CB(Widget, XtPointer, XtPointer);
void YqcButton2CB(Widget, XtPointer, XtPointer);
void YqcButton3CB(Widget, XtPointer, XtPointer);

// The question symbol at the left of the box, 54 x 54.
extern const char* const yqConfirmQuestionPicture[];
