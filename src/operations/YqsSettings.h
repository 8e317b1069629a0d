// Settings bound straight to an operation's fields (integers, booleans,
// floats and texts): the saved value is read into the field, and the field
// written back on saving.
#pragma once

struct YqsSetting {
  const char* key;
  int* field;
  int boolean;
};

// Registers each entry; the entries must live as long as the operation.
void YqsRegisterSettings(YqsSetting* settings, int count);
void YqsRemoveSettings(const YqsSetting* settings, int count);

struct YqsFloatSetting {
  const char* key;
  float* field;
};

// A text field of `size` bytes, copied up to its size.
struct YqsTextSetting {
  const char* key;
  char* field;
  int size;
};

void YqsRegisterSettings(YqsFloatSetting* settings, int count);
void YqsRemoveSettings(const YqsFloatSetting* settings, int count);
void YqsRegisterSettings(YqsTextSetting* settings, int count);
void YqsRemoveSettings(const YqsTextSetting* settings, int count);
