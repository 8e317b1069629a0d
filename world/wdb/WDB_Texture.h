// An image to map on the nodes that name it. The image is brought to
// power-of-two sides when the texture is made.
#pragma once

#include "WDB_Obj.h"

class PX_Map;

class WDB_Texture : public WDB_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Texture, "WDB_Texture", WDB_Obj)

  // Keeps the image (not a copy) and aligns it for texturing.
  explicit WDB_Texture(PX_Map* image);

  PX_Map* get_image() const { return image; }

  // "image (<width> x <height> x <components>)".
  std::ostream& print_contents(std::ostream& os) const override;

 private:
  PX_Map* image;
};
