/*
 * Adds a resource converter to Xt, so that resources given as text can set compound string
 * resources; compoundString does the work, newlines included.
 */
#include <Xm/Manager.h>
#include <Xm/Primitive.h>

#include "uibuilder/Uib.h"

namespace uib {
namespace {

Boolean stringToCompoundString(Display* display, XrmValue*, Cardinal* count, XrmValue* from,
                               XrmValue* to, XtPointer*) {
  if (*count != 0)
    XtAppWarningMsg(XtDisplayToApplicationContext(display), "wrongParameters",
                    "stringToCompoundString", "UibConversion",
                    "String to XmString conversion takes no arguments", nullptr, nullptr);
  XmString string = compoundString(static_cast<const char*>(from->addr));
  // Xt may supply the storage. If it is too small, the string is freed, the size needed is
  // reported and False returned.
  if (to->addr) {
    if (to->size < sizeof(XmString)) {
      XmStringFree(string);
      to->size = sizeof(XmString);
      return False;
    }
    *reinterpret_cast<XmString*>(to->addr) = string;
  } else {
    // With no storage supplied, the result lives here until the next such call, so the caller must
    // copy the pointer before then.
    static XmString result;
    result = string;
    to->addr = reinterpret_cast<XPointer>(&result);
  }
  to->size = sizeof(XmString);
  return True;
}

void freeCompoundString(XtAppContext, XrmValue* to, XtPointer, XrmValue*, Cardinal*) {
  XmStringFree(*reinterpret_cast<XmString*>(to->addr));
}

}  // namespace

void registerConverters() {
  // Motif registers its own converters when its first classes are set up:
  // have that done now, so that ours are the last registered.
  XtInitializeWidgetClass(xmPrimitiveWidgetClass);
  XtInitializeWidgetClass(xmManagerWidgetClass);
  XtSetTypeConverter(XmRString, XmRXmString, stringToCompoundString, nullptr, 0, XtCacheNone,
                     freeCompoundString);
}

}  // namespace uib
