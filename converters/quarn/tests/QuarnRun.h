// Runs the staged quarn on a drawing and reads back what it wrote.
#pragma once

#include <string>
#include <vector>

#include "tvtest/ProgramRun.h"
#include "SceneStats.h"
#include "tvtest/ScratchDir.h"

namespace quarntest {

struct Conversion {
  tvtest::ProgramResult run;
  std::string scene;  // the written Inventor file
  SceneStats stats;
};

// Converts the DXF text with "quarn -q [extra] in.dxf out.iv".
Conversion convert(const std::string& dxfText, const std::vector<std::string>& extra = {});
// Converts a file.
Conversion convertFile(const std::string& path, const std::vector<std::string>& extra = {});

}  // namespace quarntest
