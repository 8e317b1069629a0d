// Integer and boolean settings bound straight to an operation's fields: the
// saved value is read into the field, and the field written back on saving.
#pragma once

struct YqsSetting {
  const char* key;
  int* field;
  int boolean;
};

// Registers each entry; the entries must live as long as the operation.
void YqsRegisterSettings(YqsSetting* settings, int count);
void YqsRemoveSettings(const YqsSetting* settings, int count);
