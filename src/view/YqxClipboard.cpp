#include "YqxClipboard.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoLists.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/Xt/SoXtClipboard.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoNode.h>
#include <X11/Xatom.h>

#include "YqnSceneGuard.h"

#include <cstring>
#include <string>

// Transfers go through our own selection handling: the scene toolkit's
// clipboard answers the TARGETS request with a list whose size does not
// match 64-bit atoms, which breaks the owner while a paste is served.
namespace {

YqxClipboard* owner = nullptr;

Atom atom(Widget w, const char* name) { return XInternAtom(XtDisplay(w), name, False); }

void* writeBuffer = nullptr;
size_t writeSize = 0;
void* growBuffer(void* ptr, size_t size) {
  writeBuffer = realloc(ptr, size);
  writeSize = size;
  return writeBuffer;
}

}  // namespace

YqxClipboard::YqxClipboard(Widget parent)
    : widget(parent), clipboard(parent ? new SoXtClipboard(parent) : nullptr), pasteDone(nullptr),
      pasteData(nullptr) {}

YqxClipboard::~YqxClipboard() {
  if (owner == this) owner = nullptr;
  delete clipboard;
}

void YqxClipboard::copy(SoPathList* paths, Time eventTime) {
  if (!widget || !paths) return;
  SoOutput output;
  output.setBinary(FALSE);
  output.setBuffer(malloc(4096), 4096, growBuffer);
  SoWriteAction writer(&output);
  // The whole scene of each path goes: its head node.
  for (int i = 0; i < paths->getLength(); i++) writer.apply((*paths)[i]->getHead());
  void* buffer = nullptr;
  size_t size = 0;
  output.getBuffer(buffer, size);
  copied.assign((const char*)buffer, size);
  free(buffer);
  owner = this;
  XtOwnSelection(widget, atom(widget, "CLIPBOARD"), eventTime, convertCB, nullptr, nullptr);
}

Boolean YqxClipboard::convertCB(Widget w, Atom*, Atom* target, Atom* type, XtPointer* value,
                                unsigned long* length, int* format) {
  if (!owner) return False;
  Atom inventor = atom(w, "INVENTOR_2_1"), old = atom(w, "INVENTOR"), targets = atom(w, "TARGETS");
  if (*target == targets) {
    long* list = (long*)XtMalloc(4 * sizeof(long));
    list[0] = (long)targets;
    list[1] = (long)inventor;
    list[2] = (long)old;
    list[3] = (long)XA_STRING;
    *type = XA_ATOM;
    *value = (XtPointer)list;
    *length = 4;  // items, each a long for format 32
    *format = 32;
    return True;
  }
  if (*target != inventor && *target != old && *target != XA_STRING) return False;
  char* copy = XtMalloc(owner->copied.size() + 1);
  memcpy(copy, owner->copied.data(), owner->copied.size() + 1);
  *type = *target;
  *value = copy;
  *length = owner->copied.size();
  *format = 8;
  return True;
}

void YqxClipboard::paste(Time eventTime, PasteCB done, void* data) {
  if (!widget) return;
  pasteDone = done;
  pasteData = data;
  XtGetSelectionValue(widget, atom(widget, "CLIPBOARD"), atom(widget, "INVENTOR_2_1"), receiveCB,
                      this, eventTime);
}

void YqxClipboard::receiveCB(Widget, XtPointer self, Atom*, Atom* type, XtPointer value,
                             unsigned long* length, int* format) {
  YqxClipboard* clipboard = (YqxClipboard*)self;
  SoPathList* paths = new SoPathList;
  if (value && *type != XT_CONVERT_FAIL && *format == 8 && *length > 0) {
    SoInput input;
    std::string converted;
    SoNode* node = nullptr;
    if (YqnSceneGuard::setInput(input, value, *length, converted))
      while (SoDB::read(&input, node) && node) paths->append(new SoPath(node));
  }
  if (value) XtFree((char*)value);
  if (clipboard->pasteDone && paths->getLength() > 0)
    clipboard->pasteDone(clipboard->pasteData, paths);
  else
    delete paths;
}
