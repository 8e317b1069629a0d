/*
 * Names wait in a map keyed by object until give or giveAll passes them to Inventor. The map takes
 * no reference, so an object that is deleted while its name is held must be forgotten first.
 */
#include "YqnHeldNames.h"

#include "YqnUtil.h"

void YqnHeldNames::hold(SoBase* object, const char* name) {
  if (!object) return;
  std::string stored = YqnUtil::storedName(name);
  if (stored.empty()) {
    YqnUtil::setName(object, name);
    return;
  }
  names[object] = stored;
}

std::string YqnHeldNames::nameOf(SoBase* object) const {
  auto found = names.find(object);
  return found != names.end() ? found->second : std::string(YqnUtil::getName(object));
}

void YqnHeldNames::give(SoBase* object) {
  auto found = names.find(object);
  if (found == names.end()) return;
  object->setName(found->second.c_str());
  names.erase(found);
}

void YqnHeldNames::giveAll() {
  for (auto& held : names) held.first->setName(held.second.c_str());
  names.clear();
}
