// The Cue Cards window, which shows one help topic and saves it, and the Cue
// Cards on Topic window, which lists the topics of the help folder.
#pragma once

#include <X11/Intrinsic.h>

#include "YqmHelp.h"  // yqiCueCards

extern Widget yqiCueCardsText, yqiCueCardsFileSelectionShell, yqiCueCardsFileSelection;
extern Widget yqiHelpTopicList;

Widget CreateyqiCueCards(Widget parent);
Widget CreateyqiHelpTopic(Widget parent);

void YqcCancelCueCards(Widget, XtPointer, XtPointer);
void YqcCueCardsSave(Widget, XtPointer, XtPointer);
void YqcCueCardsSaveOk(Widget, XtPointer, XtPointer);
void YqcCancelSaveCuecards(Widget, XtPointer, XtPointer);

Widget YqcHelpTopicGetDialog();
void YqcHelpTopicInit();
void YqcHelpTopicSelect(Widget, XtPointer, XtPointer);
void YqcCancelHelpTopic(Widget, XtPointer, XtPointer);
