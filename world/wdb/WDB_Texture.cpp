/*
 * Aligns a given image once, at construction, and prints its current dimensions; a null image is
 * accepted and printed as none.
 */
#include "WDB_Texture.h"

#include <ostream>

#include "PX_Map.h"

WDB_Texture::WDB_Texture(PX_Map* image) : image(image) {
  if (image != nullptr) image->texture_align();
}

std::ostream& WDB_Texture::print_contents(std::ostream& os) const {
  if (image == nullptr) return os << "image (none)\n";
  return os << "image (" << image->get_width() << " x " << image->get_height() << " x "
            << image->get_component() << ")\n";
}
