/*
 * Keeps the latest messages in a ring of fixed-length lines and prints the newest to standard
 * error. One messager is current for the process; a default one is made on first use when none has
 * been set.
 */
#include "Std_Messager.h"

#include <cstdio>
#include <cstring>

namespace {

Std_Messager* current_messager = nullptr;
Std_Messager* default_messager = nullptr;

Std_Messager* the_default_messager() {
  // NoGC memory is not collected but is scanned, which keeps the history it points to alive.
  if (default_messager == nullptr) default_messager = new (NoGC) Std_Messager(5, 256);
  return default_messager;
}

}  // namespace

Std_Messager::Std_Messager(int history_size_, int message_length_)
    : message_length(message_length_ > 0 ? message_length_ : 0),
      history_size(history_size_ > 0 ? history_size_ : 1),
      position(0) {
  // The array must be scanned because it holds the pointers to the lines; the lines hold only text
  // and start zero-filled, hence empty.
  items = new (GC) char*[history_size];
  for (int i = 0; i < history_size; ++i) items[i] = new (GCAtomic) char[message_length + 1];
}

void Std_Messager::refresh(const char* text) {
  if (text) update_history(text);
  refresh_after_updating_history();
}

void Std_Messager::refresh_after_updating_history() {
  fprintf(stderr, "INFO   : %s\n", message_history_item(0));
}

void Std_Messager::update_history(const char* text) {
  char* slot = items[position];
  strncpy(slot, text ? text : "", message_length);
  // strncpy writes no terminator when the text fills the whole length.
  slot[message_length] = '\0';
  position = (position + 1) % history_size;
}

int Std_Messager::message_history_index(int i) const {
  // Item 0 is the newest. With 5 lines and position 0, -1 % 5 is -1 in C++, and adding 5 turns it
  // into index 4.
  return ((position - 1 - i) % history_size + history_size) % history_size;
}

const char* Std_Messager::message_history_item(int i) const {
  return items[message_history_index(i)];
}

void Std_Messager::clear_message_history() {
  for (int i = 0; i < history_size; ++i) update_history("");
}

void std_set_current_messager(Std_Messager* messager) { current_messager = messager; }

Std_Messager* std_get_current_messager() {
  if (current_messager == nullptr) current_messager = the_default_messager();
  return current_messager;
}

void std_refresh_current_messager() {
  Std_Messager* messager = std_get_current_messager();
  // A null text reprints the newest message without adding to the history; the default messager is
  // left out.
  if (messager != default_messager) messager->refresh(nullptr);
}
