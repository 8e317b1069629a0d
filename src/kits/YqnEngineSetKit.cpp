/*
 * Registers a node kit whose engine list starts out empty.
 */
#include "YqnEngineSetKit.h"

SO_KIT_SOURCE(YqnEngineSetKit);

void YqnEngineSetKit::initClass() { SO_KIT_INIT_CLASS(YqnEngineSetKit, SoBaseKit, "BaseKit"); }

YqnEngineSetKit::YqnEngineSetKit() {
  SO_KIT_CONSTRUCTOR(YqnEngineSetKit);
  SO_KIT_ADD_FIELD(engines, (nullptr));
  engines.setNum(0);
  // setNum clears the default flag; setting it again keeps the empty list unwritten.
  engines.setDefault(TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnEngineSetKit::~YqnEngineSetKit() {}
