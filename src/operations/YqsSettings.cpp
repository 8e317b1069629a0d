/*
 * Ties tables of keys and field pointers to the resource manager, with one read and one write
 * callback for each kind of field. The address of the table entry travels as user data: the
 * callbacks cast it back to reach the field, and removal passes the same address again. Without a
 * resource manager, registering and removing do nothing.
 */
#include "YqsSettings.h"

#include <cstdio>
#include <cstdlib>

#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YquString.h"

namespace {

// The value arrives as text. atoi turns "12" into 12 and text that does not begin with a number
// into 0.
void readCB(const char*, void* entry, void* value) {
  if (entry && value) *((YqsSetting*)entry)->field = atoi((const char*)value);
}

// The caller provides the buffer, which must hold VALUE_SIZE bytes.
void writeCB(const char*, void* entry, char** value) {
  if (entry && value && *value) snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", *((YqsSetting*)entry)->field);
}

void readFloatCB(const char*, void* entry, void* value) {
  if (entry && value) YquString::toFloat((const char*)value, *((YqsFloatSetting*)entry)->field);
}

void writeFloatCB(const char*, void* entry, char** value) {
  if (entry && value && *value)
    YqmResourceMgr::setValue(*value, YqmResourceMgr::FLOAT, ((YqsFloatSetting*)entry)->field);
}

// snprintf keeps at most size - 1 characters and adds the closing zero: with size 4, "abcdef" is
// stored as "abc".
void readTextCB(const char*, void* entry, void* value) {
  YqsTextSetting* setting = (YqsTextSetting*)entry;
  if (setting && value && setting->size > 0) snprintf(setting->field, setting->size, "%s", (const char*)value);
}

void writeTextCB(const char*, void* entry, char** value) {
  if (entry && value && *value) snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%s", ((YqsTextSetting*)entry)->field);
}

// Works for the three entry types because only the entry's address is used. A copy of the table
// has other addresses and will not do.
template <typename Setting>
void removeAll(const Setting* settings, int count) {
  YqmResourceMgr* resources = YQM_MAIN.resourceMgr;
  if (!resources) return;
  for (int i = 0; i < count; i++) resources->removeUserData(&settings[i]);
}

}  // namespace

// Integers and booleans share their callbacks; the flag only changes the type named to the
// resource manager.
void YqsRegisterSettings(YqsSetting* settings, int count) {
  YqmResourceMgr* resources = YQM_MAIN.resourceMgr;
  if (!resources) return;
  for (int i = 0; i < count; i++)
    resources->create(settings[i].key, readCB,
                      settings[i].boolean ? YqmResourceMgr::BOOLEAN : YqmResourceMgr::INT,
                      settings[i].field, &settings[i], writeCB);
}

void YqsRemoveSettings(const YqsSetting* settings, int count) { removeAll(settings, count); }

void YqsRegisterSettings(YqsFloatSetting* settings, int count) {
  if (YqmResourceMgr* resources = YQM_MAIN.resourceMgr)
    for (int i = 0; i < count; i++)
      resources->create(settings[i].key, readFloatCB, YqmResourceMgr::FLOAT, settings[i].field, &settings[i],
                        writeFloatCB);
}

void YqsRemoveSettings(const YqsFloatSetting* settings, int count) { removeAll(settings, count); }

void YqsRegisterSettings(YqsTextSetting* settings, int count) {
  if (YqmResourceMgr* resources = YQM_MAIN.resourceMgr)
    for (int i = 0; i < count; i++)
      resources->create(settings[i].key, readTextCB, YqmResourceMgr::STRING, settings[i].field, &settings[i],
                        writeTextCB);
}

void YqsRemoveSettings(const YqsTextSetting* settings, int count) { removeAll(settings, count); }
