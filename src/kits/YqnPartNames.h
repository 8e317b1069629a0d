// The names of the object kits' parts that making and changing each object
// asks for, made once: a name made from text is a look-up in Inventor's
// table of names, and a scene's objects come by the thousand.
#pragma once

#include <Inventor/SbString.h>

struct YqnPartNames {
  SbName appearance{"appearance"};
  SbName material{"appearance.material"};
  SbName transform{"transform"};
  SbName shape{"shape"};
  SbName coordinate3{"coordinate3"};
  SbName complexity{"complexity"};
  SbName shapeHints{"shapeHints"};
  SbName normal{"normal"};
  SbName normalBinding{"normalBinding"};
  SbName normTex{"normTex"};
  SbName render{"render"};
  SbName texture2{"texture2"};
  SbName textureCoordinateBinding{"textureCoordinateBinding"};
  SbName textureCoordinate2{"textureCoordinate2"};
  SbName textureCoordinateFunction{"textureCoordinateFunction"};
};

inline const YqnPartNames& yqnPartNames() {
  static const YqnPartNames names;
  return names;
}
