#include <stdio.h>
#include <stdlib.h>

#include "YqConfirm.h"

namespace {

// The caller reads the label from our output; the status is the same for
// every button.
void answer(const char* label) {
  fputs(label ? label : "", stdout);
  fflush(stdout);
  exit(1);
}

}  // namespace

void YqcButton1CB(Widget, XtPointer, XtPointer) { answer(YqButton1Text); }
void YqcButton2CB(Widget, XtPointer, XtPointer) { answer(YqButton2Text); }
void YqcButton3CB(Widget, XtPointer, XtPointer) { answer(YqButton3Text); }
