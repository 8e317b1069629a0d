/*
 * Holds the fixed texts of the support window: the address put into the e-mail field, the contact
 * block and the help.
 */
#include "YqcSupportText.h"

// The same address is spelled out again in the contact block below, so a change has to be made in
// both.
const char* const yqcSupportAddress = "tarvo-support@quennel.example";

// Each newline starts a new line of the label that YqcSupportInit fills with this text.
const char* const yqcSupportContact =
    "Quennel Tarvo Support\n"
    "1200 Harbour Road, Suite 40\n"
    "Telephone: +1 555 0142 300\n"
    "Fax: +1 555 0142 301\n"
    "E-mail: tarvo-support@quennel.example";

// The telephone number repeats the one in the contact block, and the button names in quotes refer
// to the labels in the window.
const char* const yqcSupportHelpText =
    "Tarvo support: We like to hear from you...\n\n"
    "Choose the type of your entry (comment, defect report, feature request or question) "
    "and its priority.\n\n"
    "Type the description in the big text window.\n\n"
    "\"Save Entry\" appends the entry to the log file and starts a new one.\n\n"
    "Send the log with \"Email Log\": more addresses may be added in its text box; watch "
    "the console for errors. Or print it with \"Print Log\" (type your own print command "
    "in its text box, %s stands for the log file) and send the print-out to Tarvo "
    "support, or telephone support during office hours: +1 555 0142 300.\n\n"
    "Clear the log with \"Clear Log\" once it has been sent.\n\n"
    "Another log file may be typed into the \"Log File\" text box.\n\n"
    "\"Edit Log\" shows the log in a text editor, where it can be changed.";
