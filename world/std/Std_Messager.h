// The sink of information reports: keeps a ring of the latest texts and shows
// the latest one. A program that wants messages elsewhere derives from it and
// installs its object as the current messager.
#pragma once

#include "Std_Obj.h"

class Std_Messager : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Std_Messager, "Std_Messager", Std_Obj)

  Std_Messager(int history_size = 5, int message_length = 256);

  // Slot 6: records a non-null text, then always shows the latest.
  virtual void refresh(const char* text);
  // Slot 7: writes "INFO   : " and the latest text on the standard error.
  virtual void refresh_after_updating_history();
  // Slot 8: copies the text into the next ring slot.
  virtual void update_history(const char* text);

  // The slot of the i-th latest text (0 is the latest).
  int message_history_index(int i) const;
  const char* message_history_item(int i) const;
  int message_history_count() const { return history_size; }
  void clear_message_history();

 private:
  int message_length;
  int history_size;
  int position;
  char** items;
};

void std_set_current_messager(Std_Messager* messager);
// The current messager; the default one when none is set.
Std_Messager* std_get_current_messager();
// Lets a messager other than the default show itself again.
void std_refresh_current_messager();
