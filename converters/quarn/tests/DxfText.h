// Small DXF drawings written by the tests, group by group.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quarntest {

using Groups = std::vector<std::pair<int, std::string>>;

// The groups as ASCII DXF lines.
std::string asciiDxf(const Groups& groups);
// A drawing with the given LAYER entries, BLOCKS body and ENTITIES body;
// `header` holds header variable groups.
std::string drawing(const Groups& entities, const Groups& blocks = {}, const Groups& layers = {},
                    const Groups& header = {});
// Groups of common entities.
Groups line(double x0, double y0, double z0, double x1, double y1, double z1, const std::string& layer = "0",
            int colour = -1);
Groups face3d(const std::vector<std::vector<double>>& corners, const std::string& layer = "0");
Groups layerEntry(const std::string& name, int colour, int flags = 0);
Groups join(const std::vector<Groups>& parts);

}  // namespace quarntest
