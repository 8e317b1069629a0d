// Gadget lists: entries of nodes, drawn, clicked, given keys and freed in
// creation order.
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

int GooeyRight = 0;

// Only the node is cleared here, not its data block, so the maker must fill the data before the
// node is drawn or freed.
Gooey *NewGooey(int dataSize) {
  Gooey *node = static_cast<Gooey *>(Allocate(sizeof(Gooey)));
  memset(node, 0, sizeof(Gooey));
  node->active = 1;
  node->data = dataSize > 0 ? Allocate(unsigned(dataSize)) : nullptr;
  return node;
}

// With no current window the node comes back linked to nothing, so the caller alone holds it.
// Otherwise it joins the end of the list, which keeps a backdrop added first beneath later
// gadgets.
Gooey *CreateEntry(int dataSize) {
  Gooey *node = NewGooey(dataSize);
  if (!CurrentWindow) return node;
  if (!CurrentWindow->gadgets) {
    CurrentWindow->gadgets = node;
  } else {
    Gooey *last = CurrentWindow->gadgets;
    while (last->nextEntry) last = last->nextEntry;
    last->nextEntry = node;
  }
  return node;
}

// An inactive node ends the walk and so hides the nodes after it in the same entry;
// CheckGooeyClick does likewise, while CheckGooeyKey merely skips it.
void RedrawGooey(Gooey *entry) {
  for (Gooey *node = entry; node && node->active; node = node->nextNode)
    if (node->drawFunction) node->drawFunction(node);
}

void GooeyDraw(Gooey *list) {
  for (Gooey *entry = list; entry; entry = entry->nextEntry) RedrawGooey(entry);
}

void DrawGooeyWindow() {
  if (!CurrentWindow) return;
  GooeyDraw(CurrentWindow->gadgets);
  if (CurrentWindow->flags & WindowDoubleBuffer) swapbuffers();
}

void DeselectOtherNodes(Gooey *list, Gooey *node) {
  for (Gooey *entry = list; entry; entry = entry->nextEntry)
    for (Gooey *other = entry; other; other = other->nextNode)
      if (other != node && other->deselectFunction) other->deselectFunction(other);
}

int CheckGooeyClick(Gooey *list) {
  for (Gooey *entry = list; entry; entry = entry->nextEntry)
    for (Gooey *node = entry; node && node->active; node = node->nextNode)
      if (node->clickFunction && node->clickFunction(node)) {
        // Only a winner that can itself be deselected takes the selection from the others.
        if (node->deselectFunction) DeselectOtherNodes(list, node);
        return 1;
      }
  return 0;
}

int CheckGooeyKey(Gooey *list, int key) {
  for (Gooey *entry = list; entry; entry = entry->nextEntry)
    for (Gooey *node = entry; node; node = node->nextNode)
      if (node->active && node->keyFunction && node->keyFunction(node, key)) return 1;
  return 0;
}

void FreeGooeyList(Gooey *list) {
  while (list) {
    Gooey *nextEntry = list->nextEntry;
    for (Gooey *node = list; node;) {
      Gooey *next = node->nextNode;
      // The freeFunction must run before data is freed, since it may read pointers kept there, as
      // FreeTextLabel does.
      if (node->freeFunction) node->freeFunction(node);
      if (node->data) Free(node->data);
      Free(node);
      node = next;
    }
    list = nextEntry;
  }
}
