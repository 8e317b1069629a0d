/*
 * Offers scenes as Inventor text on the X CLIPBOARD selection, reads them back, and shows them in
 * a small viewer. Copying stores the text and claims the selection; Xt then calls convertCB for
 * requests, which are answered from that text. Pasting is asynchronous: the request goes out, and
 * receiveCB later turns the answer into paths for the callback that came with it. The window's own
 * paste takes the same way through showPasteCB, and awaitingPaste decides whether a late answer
 * may still replace the scene.
 */
#include "YqxClipboard.h"

#include <Inventor/SoLists.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/Xt/SoXtClipboard.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoNode.h>
#include <X11/Xatom.h>

#include <Inventor/nodes/SoSelection.h>

#include "YqmMain.h"
#include "YqnUtil.h"
#include "YqxGrid.h"
#include "YqxUtil.h"
#include "YqxViewer.h"

#include <cstring>
#include <string>

// Transfers go through our own selection handling: the scene toolkit's
// clipboard answers the TARGETS request with a list whose size does not
// match 64-bit atoms, which breaks the owner while a paste is served.
namespace {

// convertCB gets no data pointer from Xt, so the object whose text is on offer is kept here. The
// latest copy sets it.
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
    : scene(nullptr), viewer(nullptr), widget(parent),
      clipboard(parent ? new SoXtClipboard(parent) : nullptr) {}

YqxClipboard::~YqxClipboard() {
  // From here on convertCB refuses requests instead of reading a deleted object.
  if (owner == this) owner = nullptr;
  delete viewer;
  if (scene) scene->unref();
  delete clipboard;
}

void YqxClipboard::show() {
  if (!widget) return;
  if (!viewer) {
    // Closing the window deletes the viewer but keeps the scene, so a scene left from an earlier
    // window is released here.
    if (scene) scene->unref();
    scene = new SoSelection;
    scene->ref();
    viewer = new YqxViewer(widget, YqxViewer::EXAMINER, scene, "TarvoClipboard", 0, 7);
    viewer->setWindowCloseCallback(
        [](void* data, SoXtComponent*) {
          YqxClipboard* self = (YqxClipboard*)data;
          delete self->viewer;
          self->viewer = nullptr;
        },
        this);
    viewer->setSize(SbVec2s(440, 314));
    YqxUtil::setTitles(viewer, "Tarvo Clipboard", "Tarvo Clipboard");
    viewer->setPopupMenuEnabled(0);
    viewer->setDecoration(0);
    if (viewer->getGrid()) viewer->getGrid()->set(0);
  }
  viewer->setSceneGraph(scene);
  viewer->show();
  paste();
}

void YqxClipboard::update() {
  if (viewer && viewer->isVisible()) {
    // Cleared first because showPasteCB leaves the scene alone when no paths came; without this,
    // old objects would stay on view.
    clear();
    paste();
  }
}

void YqxClipboard::clear() {
  if (!scene) return;
  // Runs from the last child to the first, so a removal does not shift the indexes still to come.
  for (int i = scene->getNumChildren() - 1; i >= 0; i--) scene->removeChild(i);
}

void YqxClipboard::paste() {
  // Set before the request, since Xt may deliver the answer during the call when this program owns
  // the selection.
  awaitingPaste = true;
  paste(CurrentTime, showPasteCB, this);
}

void YqxClipboard::fitView() {
  if (viewer) viewer->viewAll(1.5f, YqxViewer::CURRENT);
}

void YqxClipboard::showPasteCB(void* data, SoPathList* paths) {
  YqxClipboard* self = (YqxClipboard*)data;
  // The list belongs to this callback, so the early return deletes it too. Of two answers on the
  // way the first clears the flag and the second is dropped.
  if (!self->scene || !self->awaitingPaste || !paths || paths->getLength() == 0) {
    delete paths;
    return;
  }
  self->awaitingPaste = false;
  // What the clipboard holds replaces what the window showed.
  self->clear();
  SoSelection* scene = self->scene;
  scene->deselectAll();
  auto addSelected = [scene](SoNode* node) {
    scene->addChild(node);
    // The path starts at the scene, as a selection needs. Our reference keeps it alive during
    // append and select, and is then given back.
    SoPath* path = new SoPath(scene);
    path->ref();
    path->append(node);
    scene->select(path);
    path->unref();
  };
  for (int i = 0; i < paths->getLength(); i++) {
    SoNode* head = (*paths)[i]->getHead();
    // A copied scene may have a selection node as its head. Its children are taken one by one, so
    // that no selection ends up nested in the window's own.
    if (head->isOfType(SoSelection::getClassTypeId())) {
      SoSelection* held = (SoSelection*)head;
      for (int k = 0; k < held->getNumChildren(); k++) addSelected(held->getChild(k));
    } else {
      addSelected(head);
    }
  }
  scene->policy = SoSelection::TOGGLE;
  // Deleted last: the paths hold the nodes that the loop above reads.
  delete paths;
  self->fitView();
}

int YqxClipboard::setSceneGraph(SoNode* node) {
  show();
  // Has to follow show, which asks for a paste of its own; clearing the flag earlier would let
  // that answer replace this node.
  awaitingPaste = false;
  clear();
  if (node && scene) scene->addChild(node);
  fitView();
  return 1;
}

int YqxClipboard::setSceneGraph(const char* fileName) {
  SoNode* node = fileName ? YqnUtil::readFile(fileName) : nullptr;
  if (!node) return 0;
  // Held during the call, then given back without deleting, as the scene now has its own
  // reference.
  node->ref();
  setSceneGraph(node);
  node->unrefNoDelete();
  return 1;
}

void YqxClipboard_update(Widget, XtPointer, XtPointer) {
  if (YQM_MAIN.clipboard) YQM_MAIN.clipboard->update();
}

void YqxClipboard::copy(SoPathList* paths, Time eventTime) {
  if (!widget || !paths) return;
  SoOutput output;
  output.setBinary(FALSE);
  // The buffer grows through realloc, so it must start from malloc. It may move, which is why
  // getBuffer is asked for its final place before it is freed.
  output.setBuffer(malloc(4096), 4096, growBuffer);
  SoWriteAction writer(&output);
  // The whole scene of each path goes: its head node.
  for (int i = 0; i < paths->getLength(); i++) {
    writer.apply((*paths)[i]->getHead());
    YqnUtil::partsSetAgain((*paths)[i]->getHead());
  }
  void* buffer = nullptr;
  size_t size = 0;
  output.getBuffer(buffer, size);
  copied.assign((const char*)buffer, size);
  free(buffer);
  owner = this;
  // With no done procedure Xt frees the converted value itself, so convertCB has to allocate it
  // with XtMalloc.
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
  // All three data targets get the same text; the reply only repeats the type that was asked for.
  if (*target != inventor && *target != old && *target != XA_STRING) return False;
  // The extra byte holds the terminator, which is copied but not counted in the length.
  char* copy = XtMalloc(owner->copied.size() + 1);
  memcpy(copy, owner->copied.data(), owner->copied.size() + 1);
  *type = *target;
  *value = copy;
  *length = owner->copied.size();
  *format = 8;
  return True;
}

namespace {
// Each request carries its own receiver: two pastes asked for before the
// first answer each reach the one that asked.
struct PasteRequest {
  YqxClipboard::PasteCB done;
  void* data;
};
}  // namespace

void YqxClipboard::paste(Time eventTime, PasteCB done, void* data) {
  if (!widget) return;
  XtGetSelectionValue(widget, atom(widget, "CLIPBOARD"), atom(widget, "INVENTOR_2_1"), receiveCB,
                      new PasteRequest{done, data}, eventTime);
}

void YqxClipboard::receiveCB(Widget, XtPointer asked, Atom*, Atom* type, XtPointer value,
                             unsigned long* length, int* format) {
  // A request is answered once, so it is copied and freed here before any callback runs.
  PasteRequest request = *(PasteRequest*)asked;
  delete (PasteRequest*)asked;
  SoPathList* paths = new SoPathList;
  if (value && *type != XT_CONVERT_FAIL && *format == 8 && *length > 0) {
    SoNodeList nodes;
    if (YqnUtil::readBufferNodes(value, *length, nodes))
      for (int i = 0; i < nodes.getLength(); i++) paths->append(new SoPath(nodes[i]));
  }
  // The value belongs to the receiver, and the nodes have been read from it by now.
  if (value) XtFree((char*)value);
  // The callback takes over the list; when nothing was read it is not called at all.
  if (request.done && paths->getLength() > 0)
    request.done(request.data, paths);
  else
    delete paths;
}
