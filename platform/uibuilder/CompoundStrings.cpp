/*
 * Converts between plain text and Motif compound strings, with a newline standing for a separator
 * component. Single strings, whole tables and widget labels are all built through compoundString;
 * whatever a function here returns belongs to its caller.
 */
#include <string.h>

#include <string>

#include "uibuilder/Uib.h"

namespace uib {

XmString compoundString(const char* text) {
  if (!text) text = "";
  XmString result = nullptr;
  const char* start = text;
  // Two newlines in a row give an empty part between two separators, and null text gives one empty
  // part.
  for (;;) {
    const char* end = strchr(start, '\n');
    std::string line(start, end ? size_t(end - start) : strlen(start));
    XmString part = XmStringGenerate((XtPointer)line.c_str(), XmFONTLIST_DEFAULT_TAG,
                                     XmCHARSET_TEXT, nullptr);
    if (result) {
      XmString separator = XmStringSeparatorCreate();
      // Each call consumes both its arguments, so only result is left to free.
      XmString withBreak = XmStringConcatAndFree(result, separator);
      result = XmStringConcatAndFree(withBreak, part);
    } else {
      result = part;
    }
    if (!end) break;
    start = end + 1;
  }
  return result;
}

XmStringTable stringTable(const char* const* texts, int count) {
  if (count < 0) count = 0;
  // Room for at least one entry, so that a count of zero still gives a table to free.
  XmStringTable table = (XmStringTable)XtMalloc(sizeof(XmString) * (count > 0 ? count : 1));
  for (int i = 0; i < count; i++) table[i] = compoundString(texts ? texts[i] : nullptr);
  return table;
}

// The count must be the one the table was made with.
void freeStringTable(XmStringTable table, int count) {
  if (!table) return;
  for (int i = 0; i < count; i++) XmStringFree(table[i]);
  XtFree((char*)table);
}

char* plainText(XmString string) {
  std::string text;
  XmStringContext context;
  if (string && XmStringInitContext(&context, string)) {
    XmStringComponentType type;
    unsigned int length;
    XtPointer value;
    while ((type = XmStringGetNextTriple(context, &length, &value)) != XmSTRING_COMPONENT_END) {
      if (type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT)
        text.append(static_cast<const char*>(value), length);
      else if (type == XmSTRING_COMPONENT_SEPARATOR)
        text += '\n';
      // The value of each triple is a copy that the caller must free.
      XtFree(static_cast<char*>(value));
    }
    XmStringFreeContext(context);
  }
  return XtNewString(text.c_str());
}

void setLabelText(Widget label, const char* text) {
  if (!label) return;
  XmString string = compoundString(text);
  XtVaSetValues(label, XmNlabelString, string, nullptr);
  XmStringFree(string);
}

}  // namespace uib
