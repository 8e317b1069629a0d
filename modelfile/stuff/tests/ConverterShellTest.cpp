// The converter's side of the modeller's converter protocol, run end to end
// on staged converters.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ModelTesting.h"

using namespace mftest;
using tvtest::readFile;

namespace {

const char* const kCube =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "g side\nf 1 2 3 4\n";

class Shell : public testing::Test {
 protected:
  tvtest::ScratchDir scratch;  // the scratch folder (TMPDIR)
  tvtest::ScratchDir work;     // the user's files
};

TEST_F(Shell, NoArgumentAsksForAFile) {
  struct Case {
    const char* converter;
    const char* text;
  } cases[] = {{"obj_to_Plexo", "Drop a .obj file on me to convert it.\a\n"},
               {"asc_to_Plexo", "Drop a .asc file on me to convert it.\a\n"},
               {"Plexo_to_dxf", "Drop a .plexo file on me to convert it.\a\n"},
               {"Plexo_to_iv", "Drop a .plexo file on me to convert it.\a\n"}};
  for (const Case& c : cases) {
    auto r = runConverter(c.converter, {}, scratch.path());
    EXPECT_EQ(r.err.rfind(c.text, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(std::string("usage: ") + c.converter), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
  }
}

// Command lines typed by hand: help, files that are missing, folders, and
// arguments that are not of the converter's kind are each said by name.
TEST_F(Shell, CommandLinesByHand) {
  work.write("cube.obj", kCube);
  work.write("notes.txt", kCube);
  ASSERT_EQ(mkdir(work.file("folder.obj").c_str(), 0755), 0);
  struct Case {
    const char* converter;
    std::vector<std::string> args;
    int status;
    const char* out;  // expected at the start of the standard output
    const char* err;  // expected somewhere in the error stream
  } cases[] = {
      {"obj_to_Plexo", {"-h"}, 0, "usage: obj_to_Plexo FILE.obj...", ""},
      {"Plexo_to_iv", {"--help"}, 0, "usage: Plexo_to_iv FILE.plexo ", ""},
      {"obj_to_Plexo", {work.file("missing.obj")}, 1, "", "missing.obj: No such file or directory\n"},
      {"obj_to_Plexo", {work.file("folder.obj")}, 1, "", "folder.obj: Is a directory\n"},
      {"obj_to_Plexo", {work.file("cube.obj"), work.file("out.plexo")}, 1, "", "out.plexo: not a .obj file"},
      {"asc_to_Plexo", {work.file("a.asc"), work.file("b.asc")}, 1, "", "1 more not converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.converter + (" " + c.args[0]));
    auto r = runConverter(c.converter, c.args, scratch.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // The file that was of its kind is still converted; the other is not written.
  EXPECT_TRUE(tvtest::fileExists(work.file("cube.plexo")));
  EXPECT_FALSE(tvtest::fileExists(work.file("out.plexo.plexo")));
}

TEST_F(Shell, RegistrationWritesLabelAndExtension) {
  struct Case {
    const char* converter;
    const char* reply;
  } cases[] = {{"Plexo_to_dxf", "DXF\ndxf\n"},
               {"Plexo_to_iv", "IRIS Inventor\niv\n"},
               {"obj_to_Plexo", "Wavefront  .obj\nobj\n"},
               {"nurb_to_Plexo", "nurb file\nnurb\n"},
               {"asc_to_Plexo", "3D Studio ascii\nasc\n"},
               {"bin_to_Plexo", "SGI   .bin\nbin\n"},
               {"flt_to_Plexo", "MultiGen  .flt  v11\nflt\n"},
               {"Plexo_to_flt", "MultiGen  .flt\nflt\n"},
               {"dxf_to_Plexo", "DXF\ndxf\n"},
               {"iv_to_Plexo", "IRIS Inventor\niv\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.converter);
    scratch.write("Plexo_init", "stale reply from an earlier run\n");
    auto r = runConverter(c.converter, {"PLEXO"}, scratch.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(scratch.file("Plexo_init")), c.reply);
  }
  struct stat st;
  ASSERT_EQ(stat(scratch.file("Plexo_init").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Shell, ProtocolFilesDoNotFollowSymbolicLinks) {
  std::string victim = work.write("victim", "keep me");
  ASSERT_EQ(symlink(victim.c_str(), scratch.file("Plexo_init").c_str()), 0);
  runConverter("Plexo_to_dxf", {"PLEXO"}, scratch.path());
  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_EQ(readFile(scratch.file("Plexo_init")), "DXF\ndxf\n");
}

TEST_F(Shell, OneFileByHandGetsTheModelExtension) {
  work.write("my cube.obj", kCube);
  auto r = runConverter("obj_to_Plexo", {work.file("my cube.obj")}, scratch.path());
  EXPECT_EQ(r.status, 0);
  PlexoFilePtr file = readModel(work.file("my cube.plexo"));
  EXPECT_STREQ(file->FirstObject->Name, "my cube");
  // Only the last extension goes; a different case is not the extension.
  work.write("a.obj.obj", kCube);
  work.write("B.OBJ", kCube);
  runConverter("obj_to_Plexo", {work.file("a.obj.obj")}, scratch.path());
  runConverter("obj_to_Plexo", {work.file("B.OBJ")}, scratch.path());
  EXPECT_STREQ(readModel(work.file("a.obj.plexo"))->FirstObject->Name, "a.obj");
  EXPECT_STREQ(readModel(work.file("B.OBJ.plexo"))->FirstObject->Name, "B.OBJ");
  // The import build writes version 3.04.
  EXPECT_EQ(readFile(work.file("a.obj.plexo")).substr(0, 20), "Compatibility: 3.04\n");
}

// By hand the target beside the source is the converter's choice: a model
// there already is kept as ".bak", and stays in place when nothing is written.
TEST_F(Shell, AFileByHandAtTheTargetIsKeptAsBak) {
  work.write("cube.obj", kCube);
  ASSERT_EQ(runConverter("obj_to_Plexo", {work.file("cube.obj")}, scratch.path()).status, 0);
  ASSERT_EQ(rename(work.file("cube.plexo").c_str(), work.file("model.plexo").c_str()), 0);
  const std::string model = readFile(work.file("model.plexo"));
  auto there = runConverter("Plexo_to_flt", {work.file("model.plexo")}, scratch.path());
  ASSERT_EQ(there.status, 0) << there.err;
  const std::string flight = readFile(work.file("model.flt"));
  auto back = runConverter("flt_to_Plexo", {work.file("model.flt")}, scratch.path());
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(readFile(work.file("model.plexo.bak")), model);
  EXPECT_NE(back.out.find(work.file("model.plexo") + ": the old file is kept as " + work.file("model.plexo.bak") + "\n"),
            std::string::npos)
      << back.out;
  readModel(work.file("model.plexo"));
  // And the other way: the flight file made first is kept too.
  EXPECT_EQ(runConverter("Plexo_to_flt", {work.file("model.plexo")}, scratch.path()).status, 0);
  EXPECT_EQ(readFile(work.file("model.flt.bak")), flight);

  work.write("empty.obj", "# nothing\n");
  work.write("empty.plexo", "the user's model\n");
  auto failed = runConverter("obj_to_Plexo", {work.file("empty.obj")}, scratch.path());
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(readFile(work.file("empty.plexo")), "the user's model\n");
  EXPECT_FALSE(tvtest::fileExists(work.file("empty.plexo.bak")));
}

// A conversion run again keeps each earlier file under the next free number:
// the hand-made model stays as ".bak" however often the source is converted.
TEST_F(Shell, EachConversionByHandKeepsTheFileBeforeItAsTheNextBackup) {
  work.write("model.obj", kCube);
  ASSERT_EQ(runConverter("obj_to_Plexo", {work.file("model.obj")}, scratch.path()).status, 0);
  ASSERT_EQ(runConverter("Plexo_to_flt", {work.file("model.plexo")}, scratch.path()).status, 0);
  for (const char* source : {"model.obj", "model.flt"}) {
    SCOPED_TRACE(source);
    tvtest::ScratchDir folder;
    folder.write(source, readFile(work.file(source)));
    const std::string handMade = folder.write("model.plexo", "the user's hand-made model\n");
    const std::string converter = std::string(source) == "model.obj" ? "obj_to_Plexo" : "flt_to_Plexo";
    std::string previous = "the user's hand-made model\n";
    const char* backups[] = {"model.plexo.bak", "model.plexo.1.bak", "model.plexo.2.bak"};
    for (const char* backup : backups) {
      auto r = runConverter(converter, {folder.file(source)}, scratch.path());
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.out.find(handMade + ": the old file is kept as " + folder.file(backup) + "\n"), std::string::npos)
          << r.out;
      EXPECT_EQ(readFile(folder.file(backup)), previous);
      previous = readFile(handMade);
    }
    EXPECT_EQ(readFile(folder.file("model.plexo.bak")), "the user's hand-made model\n");
  }
}

TEST_F(Shell, AFailureByHandIsPrintedWithItsFilesAndEndsWithOne) {
  work.write("empty.obj", "# nothing\n");
  auto r = runConverter("obj_to_Plexo", {work.file("empty.obj")}, scratch.path());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error in obj to plexo (" + work.file("empty.obj") + " into " + work.file("empty.plexo") +
                       "):\nFile empty\a\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(tvtest::fileExists(work.file("empty.plexo")));
  work.write("junk.plexo", "not a model\n");
  r = runConverter("Plexo_to_iv", {work.file("junk.plexo")}, scratch.path());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error in plexo to iv (" + work.file("junk.plexo") + " into " + work.file("junk.iv") +
                       "):\nError in Plexo file!\a\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(Shell, TheModellersCallUsesTheTemporaryFileAndTheErrorFile) {
  work.write("cube.obj", kCube);
  std::string temporary = scratch.file("Plexo_importAb12Cd");
  auto r = runConverter("obj_to_Plexo", {work.file("cube.obj"), temporary}, scratch.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_STREQ(readModel(temporary)->FirstObject->Name, "cube");
  EXPECT_FALSE(tvtest::fileExists(scratch.file("Plexo_error")));

  work.write("empty.obj", "");
  r = runConverter("obj_to_Plexo", {work.file("empty.obj"), scratch.file("Plexo_importXyz")},
                   scratch.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readFile(scratch.file("Plexo_error")), "File empty\n");

  // The scratch folder named with a trailing slash is the same folder.
  tvtest::ProgramRun slash;
  slash.program = converterPath("obj_to_Plexo");
  slash.args = {work.file("cube.obj"), scratch.path() + "//Plexo_importSl"};
  slash.env["TMPDIR"] = scratch.path() + "/";
  tvtest::run(slash);
  EXPECT_TRUE(tvtest::fileExists(scratch.file("Plexo_importSl")));

  // The export form: the model file comes first.
  r = runConverter("Plexo_to_dxf", {scratch.file("Plexo_export0001"), work.file("out.dxf")},
                   scratch.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readFile(scratch.file("Plexo_error")).rfind("Couldn't open input file!\nreason:", 0), 0u);
}

// A target on a full disk (here a link to /dev/full, which refuses every
// write) is reported, for imports and exports alike.
TEST_F(Shell, AFullDiskIsReported) {
  work.write("cube.obj", kCube);
  std::string model = scratch.file("Plexo_importFull");
  ASSERT_EQ(symlink("/dev/full", model.c_str()), 0);
  runConverter("obj_to_Plexo", {work.file("cube.obj"), model}, scratch.path());
  const std::string full = "Failed to write file!\nreason:No space left on device\n\n";
  EXPECT_EQ(readFile(scratch.file("Plexo_error")), full);
  EXPECT_TRUE(tvtest::fileExists("/dev/full")) << "only regular files are removed";

  std::string good = scratch.file("Plexo_importGood");
  runConverter("obj_to_Plexo", {work.file("cube.obj"), good}, scratch.path());
  for (const char* exporter : {"Plexo_to_dxf", "Plexo_to_iv", "Plexo_to_flt"}) {
    SCOPED_TRACE(exporter);
    unlink(scratch.file("Plexo_error").c_str());
    std::string target = work.file(std::string("out.") + exporter);
    ASSERT_EQ(symlink("/dev/full", target.c_str()), 0);
    runConverter(exporter, {good, target}, scratch.path());
    EXPECT_EQ(readFile(scratch.file("Plexo_error")), full);
  }
}

// By hand, a model file that cannot be written fails the run, naming the files
// and the reason.
TEST_F(Shell, AnImportByHandThatCannotBeWrittenFails) {
  work.write("cube.obj", kCube);
  ASSERT_EQ(runConverter("obj_to_Plexo", {work.file("cube.obj")}, scratch.path()).status, 0);
  ASSERT_EQ(runConverter("Plexo_to_flt", {work.file("cube.plexo")}, scratch.path()).status, 0);
  ASSERT_EQ(unlink(work.file("cube.plexo").c_str()), 0);
  // A link into a folder that is not there: the model file cannot be opened.
  ASSERT_EQ(symlink(work.file("absent/cube.plexo").c_str(), work.file("cube.plexo").c_str()), 0);
  for (const char* importer : {"obj_to_Plexo", "flt_to_Plexo"}) {
    SCOPED_TRACE(importer);
    std::string source = work.file(std::string("cube.") + (importer[0] == 'o' ? "obj" : "flt"));
    auto r = runConverter(importer, {source}, scratch.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(" + source + " into " + work.file("cube.plexo") + "):\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
  }
}

// A source that is not there, or a target in a folder that is not there,
// is reported with the reason, and nothing is written.
TEST_F(Shell, AForeignFileThatDoesNotOpenIsReported) {
  const std::string missing = "reason:No such file or directory\n\n";
  for (const char* importer : {"obj_to_Plexo", "bin_to_Plexo", "nurb_to_Plexo", "dxf_to_Plexo", "asc_to_Plexo"}) {
    SCOPED_TRACE(importer);
    std::string target = scratch.file(std::string("Plexo_import") + importer);
    runConverter(importer, {work.file("absent"), target}, scratch.path());
    EXPECT_EQ(readFile(scratch.file("Plexo_error")), "Couldn't open input file!\n" + missing);
    EXPECT_FALSE(tvtest::fileExists(target));
  }
  work.write("cube.obj", kCube);
  std::string good = scratch.file("Plexo_importGood");
  runConverter("obj_to_Plexo", {work.file("cube.obj"), good}, scratch.path());
  for (const char* exporter : {"Plexo_to_dxf", "Plexo_to_iv", "Plexo_to_flt"}) {
    SCOPED_TRACE(exporter);
    unlink(scratch.file("Plexo_error").c_str());
    runConverter(exporter, {good, work.file("absent/out")}, scratch.path());
    EXPECT_EQ(readFile(scratch.file("Plexo_error")), "Failed to write file!\n" + missing);
  }
}

TEST_F(Shell, SeveralFilesByHand) {
  work.write("a.obj", kCube);
  work.write("b.obj", kCube);
  work.write("notes.txt", kCube);
  runConverter("obj_to_Plexo", {work.file("notes.txt"), work.file("a.obj"), work.file("b.obj")},
               scratch.path());
  EXPECT_TRUE(tvtest::fileExists(work.file("a.plexo")));
  EXPECT_TRUE(tvtest::fileExists(work.file("b.plexo")));
  EXPECT_FALSE(tvtest::fileExists(work.file("notes.plexo")));
  EXPECT_FALSE(tvtest::fileExists(work.file("notes.txt.plexo")));

  // The other converters take the first file only.
  const char* mesh = "Named object: \"m\"\nTri-mesh, Vertices: 3 Faces: 1\n"
                     "Vertex 0: X: 0 Y: 0 Z: 0\nVertex 1: X: 1 Y: 0 Z: 0\nVertex 2: X: 0 Y: 1 Z: 0\n"
                     "Face 0: A:0 B:1 C:2\n";
  work.write("c.asc", mesh);
  work.write("d.asc", mesh);
  work.write("e.asc", mesh);
  runConverter("asc_to_Plexo", {work.file("c.asc"), work.file("d.asc"), work.file("e.asc")},
               scratch.path());
  EXPECT_TRUE(tvtest::fileExists(work.file("c.plexo")));
  EXPECT_FALSE(tvtest::fileExists(work.file("d.plexo")));
  EXPECT_FALSE(tvtest::fileExists(work.file("e.plexo")));
}

}  // namespace
