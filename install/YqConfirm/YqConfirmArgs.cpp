/*
 * Keeps the confirm box's values with their defaults and overwrites them from pairs of option and
 * value on the command line. The texts are heap copies from the beginning, because a later option
 * frees the old one before storing its own. When an option is repeated the last one wins, and
 * values read before a bad option stay changed although the result is false.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "YqConfirm.h"

int YqNumButtons = 2;
char* YqButton1Text = strdup("Ok");
char* YqButton2Text = strdup("Cancel");
char* YqButton3Text = strdup("Dismiss");
char* YqTitle = strdup("Tarvo Confirm");
char* YqConfirmMessage = nullptr;

namespace {

// The value must not point into the old text, which is freed before the copy is made.
void replace(char*& target, const char* value) {
  free(target);
  target = strdup(value);
}

}  // namespace

bool parseArgs(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "YqConfirm";
  // Help counts only as the sole argument; elsewhere -h is an unknown option.
  if (argc == 2 && (!strcmp(argv[1], "-h") || !strcmp(argv[1], "--help"))) {
    printf("Usage: %s -num <num-buttons> -b1 <button-1> -b2 <button-2> -b3 <button-3> "
           "-text <message text> [-header <header>]\n"
           "Shows the message with its buttons and prints the label of the one pressed.\n",
           program);
    fflush(stdout);
    exit(0);
  }
  for (int i = 1; i < argc; i++) {
    const char* option = argv[i];
    bool known = !strcmp(option, "-num") || !strcmp(option, "-b1") || !strcmp(option, "-b2") ||
                 !strcmp(option, "-b3") || !strcmp(option, "-text") || !strcmp(option, "-header");
    // A known option without a value is refused too. The value itself isn't checked: "-b1 -b2"
    // labels button 1 "-b2".
    if (!known || i + 1 >= argc) {
      fprintf(stderr,
              "Usage: %s -num <num-buttons> -b1 <button-1> -b2 <button-2> -b3 <button-3> "
              "-text <message text>\n",
              program);
      return false;
    }
    const char* value = argv[++i];
    if (!strcmp(option, "-num")) {
      // Text that isn't a number gives 0, and main then takes the same layout as for 2.
      YqNumButtons = atoi(value);
    } else if (!strcmp(option, "-b1")) {
      replace(YqButton1Text, value);
    } else if (!strcmp(option, "-b2")) {
      replace(YqButton2Text, value);
    } else if (!strcmp(option, "-b3")) {
      replace(YqButton3Text, value);
    } else if (!strcmp(option, "-header")) {
      replace(YqTitle, value);
    } else if (!strcmp(value, " ")) {
      // A single blank is how callers say "no message".
      free(YqConfirmMessage);
      YqConfirmMessage = nullptr;
    } else {
      replace(YqConfirmMessage, value);
    }
  }
  return true;
}
