/*
 * Runs the staged quarn on a drawing, given as text or as a file, and measures the scene it
 * writes.
 */
#include "QuarnRun.h"

namespace quarntest {

Conversion convertFile(const std::string& path, const std::vector<std::string>& extra) {
  tvtest::ScratchDir dir;
  std::vector<std::string> args = {"-q"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(path);
  args.push_back(dir.file("out.iv"));
  Conversion c;
  // The exit status is not checked here; the caller finds it in run.
  c.run = tvtest::runStaged("bin/quarn", args);
  c.scene = tvtest::readFile(dir.file("out.iv"));
  c.stats = sceneStats(c.scene);
  return c;
}

Conversion convert(const std::string& dxfText, const std::vector<std::string>& extra) {
  tvtest::ScratchDir dir;
  // dir lives until convertFile returns, so in.dxf outlasts the run.
  return convertFile(dir.write("in.dxf", dxfText), extra);
}

}  // namespace quarntest
