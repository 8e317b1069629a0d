#include "YqsSettings.h"

#include <cstdio>
#include <cstdlib>

#include "YqmMain.h"
#include "YqmResourceMgr.h"

namespace {

void readCB(const char*, void* entry, void* value) {
  if (entry && value) *((YqsSetting*)entry)->field = atoi((const char*)value);
}

void writeCB(const char*, void* entry, char** value) {
  if (entry && value && *value) snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", *((YqsSetting*)entry)->field);
}

}  // namespace

void YqsRegisterSettings(YqsSetting* settings, int count) {
  YqmResourceMgr* resources = YQM_MAIN.resourceMgr;
  if (!resources) return;
  for (int i = 0; i < count; i++)
    resources->create(settings[i].key, readCB,
                      settings[i].boolean ? YqmResourceMgr::BOOLEAN : YqmResourceMgr::INT,
                      settings[i].field, &settings[i], writeCB);
}

void YqsRemoveSettings(const YqsSetting* settings, int count) {
  YqmResourceMgr* resources = YQM_MAIN.resourceMgr;
  if (!resources) return;
  for (int i = 0; i < count; i++) resources->removeUserData(&settings[i]);
}
