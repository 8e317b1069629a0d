/*
 * A singly linked list of untyped items with integer keys and one built-in cursor, which next and
 * find share. The list owns its nodes but not the items.
 */
#include <new>

#include "quillet/Maths.h"
#include "quillet/Report.h"

sLinkClass::~sLinkClass() {
  for (node* n = first; n;) {
    node* following = n->next;
    delete n;
    n = following;
  }
}

void sLinkClass::append(void* item, int key) {
  node* n = new (std::nothrow) node{key, item, nullptr};
  if (!n) {
    showErrorBox("[sLinkClass_append:: OUT OF MEMORY]");
    return;
  }
  ++nodes;
  if (!first) {
    first = last = cursor = n;
  } else {
    last->next = n;
    last = n;
  }
}

void sLinkClass::remove(void* item) {
  if (!item) return;
  node* previous = nullptr;
  node* n = first;
  while (n && n->item != item) {
    previous = n;
    n = n->next;
  }
  if (!n) return;
  if (n == first) first = n->next;
  // Must run before last changes: a cursor on the removed tail steps back, any other steps
  // forward.
  if (cursor == n) cursor = n == last ? previous : n->next;
  if (n == last) last = previous;
  if (previous) previous->next = n->next;
  --nodes;
  delete n;
}

void* sLinkClass::next() {
  if (!cursor) return nullptr;
  void* item = cursor->item;
  cursor = cursor->next;
  return item;
}

// Leaves the cursor on the first match, so a following next() returns the same item again. Without
// a match the cursor is null.
void* sLinkClass::find(int key) {
  for (cursor = first; cursor; cursor = cursor->next)
    if (cursor->key == key) return cursor->item;
  return nullptr;
}
