/*
 * Runs the staged converters on files in scratch folders and gives the tests access to the models
 * that result. An import writes a source file, converts it and reads the model back on request; an
 * export first saves the library's current model and converts that. Both collect the error file
 * from the folder passed as TMPDIR. The library keeps one current model, so reading another
 * replaces what CurrentPlexoFile points to. Bytes builds binary input by appending, and each of
 * its calls returns the object so that calls can be chained.
 */
#include "ModelTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace mftest {

std::string converterPath(const std::string& name) {
  // Only a match at position 0 counts: Plexo_to_obj is looked for in from_Plexo, obj_to_Plexo in
  // to_Plexo.
  bool exporter = name.rfind("Plexo_to_", 0) == 0;
  return tvtest::stagePath(std::string("plexo/converters/") +
                           (exporter ? "from_Plexo/" : "to_Plexo/") + name);
}

tvtest::ProgramResult runConverter(const std::string& name, const std::vector<std::string>& args,
                                   const std::string& scratch) {
  tvtest::ProgramRun run;
  run.program = converterPath(name);
  run.args = args;
  const std::string stage = tvtest::stageDir();
  run.env["TMPDIR"] = scratch;
  run.env["HOME"] = scratch;
  // Both converter folders come before the system's, so a converter that starts another by its
  // bare name gets the staged one.
  run.env["PATH"] = stage + "/plexo/converters/to_Plexo:" + stage + "/plexo/converters/from_Plexo:/usr/bin:/bin";
  return tvtest::run(run);
}

PlexoFilePtr readModel(const std::string& path) {
  bool ok = ReadPlexo(path.c_str());
  // The check for a negative error number keeps it from being used as an index into the list. A
  // failed read is reported but does not stop the caller, which still gets the current model.
  EXPECT_TRUE(ok) << path << ": " << (PlexoErrorType >= 0 ? PlexoErrorList[PlexoErrorType] : "?");
  return CurrentPlexoFile;
}

std::string dumpModel(const std::string& path) {
  tvtest::ProgramRun run;
  run.program = MODELFILE_DUMP;
  run.args = {path};
  return tvtest::run(run).out;
}

int countPolygons(MSubObjectPtr s) {
  int n = 0;
  for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) ++n;
  return n;
}

int countBeads(MPolygonPtr p) {
  int n = 0;
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) ++n;
  return n;
}

std::vector<MSubObjectPtr> subObjects(PlexoObjectPtr o) {
  std::vector<MSubObjectPtr> list;
  for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) list.push_back(s);
  return list;
}

std::vector<MPolygonPtr> polygons(MSubObjectPtr s) {
  std::vector<MPolygonPtr> list;
  for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) list.push_back(p);
  return list;
}

Import::Import(const std::string& converter, const std::string& sourceName,
               const std::string& content) {
  std::string source = work.write(sourceName, content);
  modelPath = scratch.file("Plexo_importQ1w2E3");
  result = runConverter(converter, {source, modelPath}, scratch.path());
  error = tvtest::readFile(scratch.file("Plexo_error"));
}

bool Import::wroteModel() const { return tvtest::fileExists(modelPath); }

Export::Export(const std::string& converter, const std::string& targetName) {
  std::string model = scratch.file("Plexo_exportZ9x8C7");
  // This saves whatever model is current, so a test must build or read its model before it creates
  // an Export.
  EXPECT_TRUE(WritePlexo(model.c_str()));
  targetPath = work.file(targetName);
  result = runConverter(converter, {model, targetPath}, scratch.path());
  error = tvtest::readFile(scratch.file("Plexo_error"));
}

void ExpectDamageHandled(const std::string& converter, const std::string& sourceName, const std::string& valid,
                         int rounds) {
  ASSERT_FALSE(valid.empty()) << "no valid " << sourceName << " to damage";
  tvtest::ScratchDir scratch, work;
  // The fixed seed makes every run damage the bytes in the same way, so a round number in a
  // failure message is enough to repeat it.
  std::mt19937 random(4321);
  for (int round = 0; round < rounds; ++round) {
    std::string bytes = valid;
    // Every third round also cuts the end off. The new length is below the old one and may be 0,
    // which is why the loop below checks for empty bytes before it takes a remainder by their
    // size.
    if (round % 3 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
    int changes = 1 + int(random() % 6);
    for (int i = 0; i < changes && !bytes.empty(); ++i) bytes[random() % bytes.size()] = char(random());
    std::string source = work.write(sourceName, bytes);
    tvtest::ProgramRun run;
    run.program = converterPath(converter);
    run.args = {source, scratch.file("Plexo_importFuzz")};
    run.env["TMPDIR"] = scratch.path();
    run.timeoutSeconds = 20;
    auto r = tvtest::run(run);
    EXPECT_FALSE(r.timedOut) << "round " << round;
    EXPECT_EQ(r.signal, 0) << "round " << round << "\n" << r.err;
    // An exit status keeps only its low eight bits, so 666 arrives as 154.
    EXPECT_TRUE(r.status == 0 || r.status == 1 || (converter == "nurb_to_Plexo" && r.status == (666 & 0xFF)))
        << "round " << round << " status " << r.status << "\n" << r.err;
  }
}

Bytes& Bytes::text(const std::string& s) {
  data_ += s;
  return *this;
}
Bytes& Bytes::byte(int b) {
  data_ += char(b & 0xFF);
  return *this;
}
Bytes& Bytes::bytes(std::initializer_list<int> list) {
  for (int b : list) byte(b);
  return *this;
}
Bytes& Bytes::shortBE(int v) { return byte(v >> 8).byte(v); }
Bytes& Bytes::intBE(int32_t v) {
  // The shifts work on the unsigned pattern, so negative numbers come out in two's complement: -2
  // gives FF FF FF FE.
  uint32_t w = uint32_t(v);
  return byte(w >> 24).byte(w >> 16).byte(w >> 8).byte(w);
}
Bytes& Bytes::floatBE(float v) {
  int32_t w;
  // The bits are copied, not the value converted: 1.0 becomes 3F 80 00 00.
  memcpy(&w, &v, 4);
  return intBE(w);
}
Bytes& Bytes::floats(std::initializer_list<float> list) {
  for (float f : list) floatBE(f);
  return *this;
}
Bytes& Bytes::string(const std::string& s) { return text(s).byte('\n'); }

// Each corner needs at least three numbers. A sub object must be current, or the library ends the
// program with its user error.
MPolygonPtr addPolygon(const std::vector<std::vector<float>>& corners) {
  MPolygonBeadPtr list = nullptr;
  for (const auto& c : corners) {
    real v[3] = {c[0], c[1], c[2]};
    Plexo_AddPolygonBead(&list, v, nullptr);
  }
  return Plexo_AddPolygon(list, nullptr);
}

void writeImageFile(const std::string& path) {
  // The length 4 is given because the magic contains a zero byte that would otherwise end the
  // string. With the 508 zeros the file has 512 bytes.
  tvtest::writeFile(path, std::string("\x01\xDA\x00\x01", 4) + std::string(508, '\0'));
}

}  // namespace mftest
