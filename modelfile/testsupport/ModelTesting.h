// Test helpers: running converters the way the modeller does, reading their
// model files back, and writing binary files byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PlexoFileIO.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace mftest {

// Staged path of a converter, e.g. converterPath("obj_to_Plexo").
std::string converterPath(const std::string& name);

// Runs a converter with the arguments; the scratch folder (TMPDIR) is `scratch`.
tvtest::ProgramResult runConverter(const std::string& name, const std::vector<std::string>& args,
                                   const std::string& scratch);

// Reads a model file with the library; fails the test when it cannot be read.
PlexoFilePtr readModel(const std::string& path);

// The output of the dump program for a model file.
std::string dumpModel(const std::string& path);

int countPolygons(MSubObjectPtr s);
int countBeads(MPolygonPtr p);
std::vector<MSubObjectPtr> subObjects(PlexoObjectPtr o);
std::vector<MPolygonPtr> polygons(MSubObjectPtr s);

// One import as the modeller runs it: the source file (given content) and a
// temporary model file in the scratch folder; any failure text lands in the
// error file.
class Import {
 public:
  Import(const std::string& converter, const std::string& sourceName, const std::string& content);
  tvtest::ScratchDir scratch, work;
  tvtest::ProgramResult result;
  std::string error;      // the error file's text, empty when there is none
  std::string modelPath;  // the temporary model file
  bool wroteModel() const;
  PlexoFilePtr model() const { return readModel(modelPath); }
};

// One export as the modeller runs it: the current model of the library is
// written to a temporary model file, then converted into `targetName`.
class Export {
 public:
  Export(const std::string& converter, const std::string& targetName);
  tvtest::ScratchDir scratch, work;
  tvtest::ProgramResult result;
  std::string error;
  std::string targetPath;
  std::string text() const { return tvtest::readFile(targetPath); }
};

// Big-endian bytes for hand-made binary files.
class Bytes {
 public:
  Bytes& text(const std::string& s);  // characters only
  Bytes& byte(int b);
  Bytes& bytes(std::initializer_list<int> list);
  Bytes& shortBE(int v);
  Bytes& intBE(int32_t v);
  Bytes& floatBE(float v);
  Bytes& floats(std::initializer_list<float> list);
  Bytes& string(const std::string& s);  // characters and a newline
  const std::string& data() const { return data_; }
  size_t size() const { return data_.size(); }

 private:
  std::string data_;
};

// Runs the converter as the modeller does on `rounds` randomly damaged copies
// of `valid` (bytes changed, the end cut off); every run must end normally
// with status 0 (an error text or a model, never a crash or a hang).
void ExpectDamageHandled(const std::string& converter, const std::string& sourceName, const std::string& valid,
                         int rounds);

// Builds polygons for tests: a polygon of the given corners in the current
// sub object.
MPolygonPtr addPolygon(const std::vector<std::vector<float>>& corners);

// A file that holds the image-file magic, so the library accepts it as a texture.
void writeImageFile(const std::string& path);

}  // namespace mftest
