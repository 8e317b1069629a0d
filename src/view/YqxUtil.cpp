/*
 * Names a toolkit window and its icon; without a component or title nothing happens.
 */
#include "YqxUtil.h"

#include <Inventor/Xt/SoXtComponent.h>

void YqxUtil::setTitles(SoXtComponent* component, const char* title, const char* iconTitle) {
  if (!component || !title) return;
  component->setTitle(title);
  component->setIconTitle(iconTitle ? iconTitle : title);
}
