// Moving a record of a doubly linked list (materials, textures) along its
// list, a neighbour at a time, as the palettes' arrow keys do.
#pragma once

// Exchanges `record` with `neighbour`, the record just before or after it;
// `head` is the list's first-record pointer.
template <class Record>
void SwapWithNeighbour(Record *record, Record *neighbour, Record **head) {
  Record *first = neighbour->Next == record ? neighbour : record;
  Record *second = first == record ? neighbour : record;
  Record *before = first->Prev, *after = second->Next;
  if (before) {
    before->Next = second;
  } else {
    *head = second;
  }
  if (after) after->Prev = first;
  second->Prev = before;
  second->Next = first;
  first->Prev = second;
  first->Next = after;
}

// Moves `record` up to n places towards the start (left) or the end;
// swapped(neighbour) follows each step.
template <class Record, class Swapped>
void MoveAlongList(Record *record, int n, int left, Record **head, Swapped swapped) {
  for (int i = 0; i < n; ++i) {
    Record *neighbour = left ? record->Prev : record->Next;
    if (!neighbour) break;
    SwapWithNeighbour(record, neighbour, head);
    swapped(neighbour);
  }
}
