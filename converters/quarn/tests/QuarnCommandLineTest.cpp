// The command line of quarn: options, input and output choices, messages
// and exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DxfText.h"
#include "QuarnRun.h"

using namespace quarntest;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// A drawing with a single line, so a run that worked can be told by exactly one segment in its
// scene.
const std::string oneLine = drawing(line(0, 0, 0, 1, 0, 0));

// Relative names in args are taken from cwd. Tests that look for a bare name in a message, or need
// one that starts with a dash, pass the scratch folder here.
tvtest::ProgramResult quarn(const std::vector<std::string>& args, const std::string& input = {},
                            const std::string& cwd = {}) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/quarn");
  request.args = args;
  request.input = input;
  request.cwd = cwd;
  return tvtest::run(request);
}

TEST(QuarnCommandLine, HelpPrintsTheUsageOnTheStandardOutputAndEndsWithZero) {
  auto r = quarn({"-h"});
  EXPECT_EQ(r.status, 0);
  // Help that was asked for is a result and not an error, so the error output stays empty.
  EXPECT_EQ(r.err, "");
  EXPECT_THAT(r.out, HasSubstr("quarn   Version 1.0      7/26/95    \n"));
  EXPECT_THAT(r.out, HasSubstr(std::string(76, '_')));
  EXPECT_THAT(r.out, HasSubstr("quarn converts Dxf wire files to Inventor 2.0 files."));
  // Each option once, each explained.
  EXPECT_THAT(r.out, HasSubstr("quarn [-h help] [-b binary output] [-v verbose] [-q quiet]"));
  for (const char* option : {"   -h  ", "   -b binary output", "   -v verbose", "   -q quiet"})
    EXPECT_THAT(r.out, HasSubstr(option));
  EXPECT_THAT(r.out, Not(HasSubstr("queit")));
  // With -q before it the usage comes without the version banner, hence the check on how the
  // output starts.
  auto quiet = quarn({"-q", "-h"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_THAT(quiet.out, StartsWith("quarn converts Dxf wire files"));
}

TEST(QuarnCommandLine, UnknownOptionGivesHintAndStatus255) {
  auto r = quarn({"-x"});
  // An exit status keeps only its low eight bits, so 255 is also what a status of -1 looks like
  // from outside.
  EXPECT_EQ(r.status, 255);
  std::string program = tvtest::stagePath("bin/quarn");
  // The hint repeats the program's name as it was called, here with its full path.
  EXPECT_THAT(r.err, HasSubstr(program + ": use '" + program + " -h' for help\n"));
}

TEST(QuarnCommandLine, TooManyArgumentsShowUsage) {
  // The option does not count: three names are one more than an input and an output.
  auto r = quarn({"-q", "a.dxf", "b.iv", "c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("quarn converts Dxf wire files"));
}

TEST(QuarnCommandLine, OptionsEndAtTheFirstFileNameOrAtDoubleDash) {
  tvtest::ScratchDir dir;
  dir.write("-drawing.dxf", oneLine);
  dir.write("in.dxf", oneLine);
  // After "--" names may start with "-".
  auto dashed = quarn({"-q", "--", "-drawing.dxf", "-out.iv"}, {}, dir.path());
  EXPECT_EQ(dashed.status, 0) << dashed.err;
  EXPECT_EQ(sceneStats(tvtest::readFile(dir.file("-out.iv"))).segments.size(), 1u);
  // Words after the first file name are names, not options: "-q" here is
  // the output file, and the banner is still shown.
  auto late = quarn({"in.dxf", "-q"}, {}, dir.path());
  EXPECT_EQ(late.status, 0) << late.err;
  EXPECT_THAT(late.err, HasSubstr("Version 1.0"));
  EXPECT_THAT(late.err, HasSubstr("infile = in.dxf outfile = -q\n"));
  EXPECT_EQ(sceneStats(tvtest::readFile(dir.file("-q"))).segments.size(), 1u);
}

TEST(QuarnCommandLine, OneDrawingArgumentWritesTheSceneToStandardOutput) {
  tvtest::ScratchDir dir;
  std::string in = dir.write("drawing.dxf", oneLine);
  // A single .dxf name is the input, and the scene goes to the standard output. The messages go to
  // the error output, so the scene text starts cleanly with its header.
  auto r = quarn({in});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("infile = " + in + ", outfile = stdout\n"));
  EXPECT_THAT(r.out, StartsWith("#Inventor V2.1 ascii"));
  EXPECT_EQ(sceneStats(r.out).segments.size(), 1u);
}

TEST(QuarnCommandLine, OneInventorArgumentReadsStandardInputEvenFromAPipe) {
  tvtest::ScratchDir dir;
  // A single .iv name is the output instead, so the drawing comes from the standard input. A pipe
  // cannot be rewound, so the reader has to manage in one pass or keep what it has read.
  auto r = quarn({"model.iv"}, oneLine, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("infile = stdin, outfile = model.iv\n"));
  EXPECT_EQ(sceneStats(tvtest::readFile(dir.file("model.iv"))).segments.size(), 1u);
}

TEST(QuarnCommandLine, DashAndOutputReadStandardInput) {
  tvtest::ScratchDir dir;
  // A dash in the place of the input also means the standard input, and the message shows it as
  // given.
  auto r = quarn({"-", dir.file("out.iv")}, oneLine);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("infile = - outfile = "));
  EXPECT_EQ(sceneStats(tvtest::readFile(dir.file("out.iv"))).segments.size(), 1u);
  // Without any names both ends are the standard streams.
  auto none = quarn({}, oneLine);
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_THAT(none.err, HasSubstr("Using stdin and stdout\n"));
  EXPECT_EQ(sceneStats(none.out).segments.size(), 1u);
}

TEST(QuarnCommandLine, QuietKeepsVerboseMessages) {
  tvtest::ScratchDir dir;
  std::string in = dir.write("d.dxf", oneLine);
  auto r = quarn({"-q", "-v", in, dir.file("o.iv")});
  EXPECT_EQ(r.status, 0);
  // Quiet drops the banner and the line with the file names; the messages asked for with -v still
  // come.
  EXPECT_THAT(r.err, Not(HasSubstr("infile =")));
  EXPECT_THAT(r.err, Not(HasSubstr("Version 1.0")));
  // These are compared letter by letter, "finshed" included, so a change to the wording in the
  // program has to be made here as well.
  for (const char* message : {"reading DXF file '", "file read succeeded.\n", "detaching bodies.\n",
                              "DetachBodies: searching for IndexedFaceSets.\n", "finding normals.\n",
                              "FindNormals: searching finished.\n", "finshed writing.\n"})
    EXPECT_THAT(r.err, HasSubstr(message));
}

TEST(QuarnCommandLine, InfoNodeNamesEveryCommandWord) {
  tvtest::ScratchDir dir;
  std::string in = dir.write("d.dxf", oneLine);
  std::string out = dir.file("o.iv");
  auto r = quarn({"-q", in, out});
  ASSERT_EQ(r.status, 0);
  std::string scene = tvtest::readFile(out);
  // The command line is found again in the scene, its words joined by blanks and -q among them.
  // The comparison stops at "on " because what follows depends on the time of the run.
  EXPECT_THAT(scene, HasSubstr("Inventor file generated from AutoDesk DXF file with:\n\t " +
                               tvtest::stagePath("bin/quarn") + " -q " + in + " " + out +
                               "\n\twith quarn version 1.0, on "));
}

TEST(QuarnCommandLine, BinaryOutputIsReadable) {
  Conversion c = convert(oneLine, {"-b"});
  EXPECT_EQ(c.run.status, 0);
  // The header says binary, but the stats must still find the same single segment.
  EXPECT_THAT(c.scene, StartsWith("#Inventor V2.1 binary"));
  EXPECT_TRUE(c.stats.readable);
  EXPECT_EQ(c.stats.segments.size(), 1u);
}

TEST(QuarnCommandLine, UnreadableInputFailsWithStatusOneAndWritesNothing) {
  tvtest::ScratchDir dir;
  auto r = quarn({"-q", dir.file("missing.dxf"), dir.file("out.iv")});
  EXPECT_EQ(r.status, 1);
  // One missing file is reported three times: with the system's reason, by the reader, and by the
  // program as a whole.
  EXPECT_THAT(r.err, HasSubstr("quarn: cannot read '" + dir.file("missing.dxf") + "': No such file or directory\n"));
  EXPECT_THAT(r.err, HasSubstr("DxfToSceneGraph: unable to read model file '" + dir.file("missing.dxf") + "'\n"));
  EXPECT_THAT(r.err, HasSubstr("DXF read of file '" + dir.file("missing.dxf") + "' failed.\n"));
  // A failed read must not leave an empty output behind.
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.iv")));
}

TEST(QuarnCommandLine, UnwritableOutputFailsWithStatusOne) {
  tvtest::ScratchDir dir;
  std::string in = dir.write("d.dxf", oneLine);
  // The folders above the output do not exist, and quarn is expected to fail and not to create
  // them.
  auto r = quarn({"-q", in, dir.file("no/such/folder/out.iv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("cannot write"));
}

}  // namespace

namespace {

// "prlimit --fsize=BYTES quarn ARGS": the output cut short, as on a full disk.
tvtest::ProgramResult limitedQuarn(int bytes, const std::vector<std::string>& args) {
  // prlimit sets the file size limit and then runs quarn in its place, so the status is quarn's
  // own. On Linux a write past the limit also raises SIGXFSZ, which by default ends the process; a
  // status of 1 with a message therefore shows that quarn outlives the signal.
  tvtest::ProgramRun request;
  request.program = "prlimit";
  request.args = {"--fsize=" + std::to_string(bytes), tvtest::stagePath("bin/quarn")};
  request.args.insert(request.args.end(), args.begin(), args.end());
  return tvtest::run(request);
}

TEST(QuarnCommandLine, AFailedWriteLeavesNoFileOrTheOldOne) {
  tvtest::ScratchDir dir;
  std::string in = dir.write("d.dxf", oneLine), out = dir.file("out.iv");
  // 64 bytes let the header line through and stop the scene soon after it, so the failure comes in
  // the middle of writing.
  auto r = limitedQuarn(64, {"-q", in, out});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("quarn: writing '" + out + "' failed: File too large"));
  EXPECT_FALSE(tvtest::fileExists(out));
  // Now there is an older output, which has to survive a failed run with its content intact.
  tvtest::writeFile(out, "old");
  EXPECT_EQ(limitedQuarn(64, {"-q", in, out}).status, 1);
  EXPECT_EQ(tvtest::readFile(out), "old");
  // The two entries are d.dxf and out.iv. The -A makes ls count hidden files too, so a leftover
  // with a dot name would be noticed.
  EXPECT_EQ(system(("test $(ls -A " + dir.path() + " | wc -l) -eq 2").c_str()), 0) << "no temporary file left";
  // A device is written in place, and stays.
  r = quarn({"-q", in, "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("No space left on device"));
  EXPECT_TRUE(tvtest::fileExists("/dev/full"));
}

TEST(QuarnCommandLine, AFolderAsInputFailsNamingIt) {
  tvtest::ScratchDir dir;
  // On Linux a folder can be opened for reading and fails only when it is read, so a check on
  // opening alone would not catch this.
  auto r = quarn({"-q", dir.path(), dir.file("out.iv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("'" + dir.path() + "'"));
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.iv")));
}

}  // namespace
