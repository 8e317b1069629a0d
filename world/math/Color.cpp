#include "Color.h"

#include <ostream>

std::ostream& operator<<(std::ostream& s, const Color& c) {
  return s << "Color(" << static_cast<double>(c[0]) << "," << static_cast<double>(c[1]) << ","
           << static_cast<double>(c[2]) << ")\n";
}
