// lanyard end to end: the header line rewritten, everything else copied, and
// a missing header shown through the confirm box (a recording fake here).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

using namespace tvtest;

namespace {

// An installation tree whose confirm-box tool records its arguments, one a
// line, into "confirm-args" at the tree's top.
struct FakeInstallation {
  // Declared first, so the folder exists before the constructor body fills it; each test's own
  // tree starts without "confirm-args".
  ScratchDir dir;
  FakeInstallation() {
    mkdir(dir.file("bin").c_str(), 0755);
    // The script finds the tree's top from its own path, so it works in whatever folder the
    // scratch tree gets. Its ">" overwrites the record, so only the latest call's arguments are
    // kept.
    std::string tool = dir.write("bin/YqConfirm",
                                 "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/../confirm-args\"\n"
                                 "printf Continue\n"
                                 "exit 1\n");
    chmod(tool.c_str(), 0755);
  }
  std::string confirmArgs() const { return readFile(dir.file("confirm-args")); }
};

// VADADEVIZ has to be set, or lanyard ends before it opens its input; pointing it at the fake tree
// also puts the recording tool in the place of the real confirm box.
ProgramResult runLanyard(const FakeInstallation& installation, const std::vector<std::string>& args) {
  ProgramRun r;
  r.program = stagePath("bin/lanyard");
  r.args = args;
  r.env = {{"VADADEVIZ", installation.dir.path()}, {"TMPDIR", installation.dir.path()}};
  return run(r);
}

// True when `args` (one a line) hold the option directly followed by the value.
bool hasOption(const std::string& args, const std::string& option, const std::string& value) {
  // The closing newline makes the value match to its end: "-num", "1" is not found in
  // "-num\n10\n". A value may itself hold newlines, since the script prints them as they are.
  return args.find(option + "\n" + value + "\n") != std::string::npos;
}

}  // namespace

TEST(Lanyard, RewritesTheFirstHeaderLineOnly) {
  // The replaced line is dropped whole and the new header brings its own newline, so an input
  // without a final newline gains one. The 300-character lines show that a long header leaves no
  // tail behind, and that "#VRML" counts only at the start of a line.
  struct Case {
    const char* what;
    std::string input, output;
  } cases[] = {
      {"VRML header", "#VRML V1.0 ascii\nSeparator { }\n", "#Inventor V2.0 ascii\nSeparator { }\n"},
      {"Inventor header of another version", "#Inventor V2.1 ascii\nCube {}\n",
       "#Inventor V2.0 ascii\nCube {}\n"},
      {"header after a blank line", "\n#VRML V1.0 ascii\nCube {}\n", "\n#Inventor V2.0 ascii\nCube {}\n"},
      {"second header copied", "#VRML V1.0 ascii\n#VRML V1.0 ascii\n#Inventor V2.1 ascii\n",
       "#Inventor V2.0 ascii\n#VRML V1.0 ascii\n#Inventor V2.1 ascii\n"},
      {"header without a newline at the end", "#VRML V1.0 ascii", "#Inventor V2.0 ascii\n"},
      {"long lines kept whole", "#VRML V1.0 ascii " + std::string(300, 'x') + "\n" +
                                    std::string(300, 'y') + "#VRML\n",
       "#Inventor V2.0 ascii\n" + std::string(300, 'y') + "#VRML\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tree for each case, so that neither an output nor a "confirm-args" left by an earlier
    // case can decide the checks.
    FakeInstallation installation;
    std::string in = installation.dir.write("in.wrl", c.input);
    ProgramResult r = runLanyard(installation, {in, installation.dir.file("out.iv")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(installation.dir.file("out.iv")), c.output);
    EXPECT_FALSE(fileExists(installation.dir.file("confirm-args")));
  }
}

TEST(Lanyard, TurnsRealVrmlFilesIntoScenesThatIvcatReads) {
  for (const char* name : {"vrml1/castle_cones.wrl", "vrml1/castle_instancing.wrl",
                           "vrml1/castle_non_convex_face.wrl", "vrml1/castle_normals.wrl",
                           "vrml1/castle_vrml_sample1.wrl", "vrml1/dime_Bug01_dxf2vrml.wrl",
                           "vrml1/dime_Bug04_dxf2vrml.wrl"}) {
    SCOPED_TRACE(name);
    FakeInstallation installation;
    std::string out = installation.dir.file("out.iv");
    ProgramResult r = runLanyard(installation, {fixturePath(name), out});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string original = readFile(fixturePath(name));
    std::string converted = readFile(out);
    // Searching backwards from position 0 can match only there, so this is a starts-with test. It
    // is an ASSERT because the substr calls below need a newline to be found; with npos they would
    // throw.
    ASSERT_EQ(converted.rfind("#Inventor V2.0 ascii\n", 0), 0u);
    // Both texts are compared from their first newline on, so everything after the header line
    // must be the same byte for byte.
    EXPECT_EQ(converted.substr(converted.find('\n')), original.substr(original.find('\n')));

    // Inventor's own tool reads the result, which shows that the new header suits the nodes that
    // follow it.
    ProgramRun ivcat;
    ivcat.program = "ivcat";
    ivcat.args = {out};
    ProgramResult cat = run(ivcat);
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_NE(cat.out.find("Separator"), std::string::npos);
  }
}

TEST(Lanyard, ShowsAFileWithoutHeaderThroughTheConfirmBoxAndTheErrorStream) {
  FakeInstallation installation;
  std::string text = "Separator {\n  Cube {}\n}\n";
  std::string in = installation.dir.write("plain.txt", text);
  ProgramResult r = runLanyard(installation, {"-confirm", in, installation.dir.file("out.iv")});
  // The status is 1 although the output is complete: the copy is committed before the missing
  // header is reported.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lanyard: cannot read " + in + ": no VRML or Inventor header line\n");
  EXPECT_EQ(readFile(installation.dir.file("out.iv")), text);  // copied unchanged
  std::string args = installation.confirmArgs();
  EXPECT_TRUE(hasOption(args, "-num", "1")) << args;
  EXPECT_TRUE(hasOption(args, "-b1", "Continue")) << args;
  // The box names only the file; the reason stands on the error stream alone, as this call of
  // inputError leaves reasonInBox false.
  EXPECT_TRUE(hasOption(args, "-text", "Could not read VRML file " + in)) << args;
  EXPECT_TRUE(hasOption(args, "-header", "Oooops... Sorry!")) << args;
}

// Inventor reads none of a VRML 2.0 file's nodes: such a file is refused as
// what it is, by lanyard and by the import translator, and leaves no output.
TEST(Lanyard, RefusesVrml2FilesNamingTheirVersion) {
  FakeInstallation installation;
  const std::string vrml2 = "#VRML V2.0 utf8\n\n# written by Blender\nNavigationInfo { type \"EXAMINE\" }\n"
                            "Shape { geometry Box { } }\n";
  std::string in = installation.dir.write("scene.wrl", vrml2);
  std::string out = installation.dir.file("out.iv");
  ProgramResult r = runLanyard(installation, {in, out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lanyard: cannot read " + in + ": the file is VRML 2.0; only VRML 1.0 is read\n");
  // The refusal comes after the output was opened, so this checks that abandoning it leaves
  // nothing under the output's name.
  EXPECT_FALSE(fileExists(out));
  std::string x3d = installation.dir.write("scene.x3dv", "#X3D V3.3 utf8\nShape { }\n");
  r = runLanyard(installation, {x3d, out});
  EXPECT_EQ(r.err, "lanyard: cannot read " + x3d + ": the file is X3D 3.3; only VRML 1.0 is read\n");

  // The same refusal with a file already in place: now the old content has to survive.
  writeFile(out, "old content");
  ProgramRun translator;
  translator.program = stagePath("subsystems/translatorsIn/VRML.wrl/VRML.wrl.trn");
  translator.args = {"-o", out, in};
  translator.env = {{"VADADEVIZ", installation.dir.path()}, {"TMPDIR", installation.dir.path()}};
  // The translator runs with the fake tree as its installation, so the real lanyard is linked in
  // beside the recording tool.
  ASSERT_EQ(symlink(stagePath("bin/lanyard").c_str(), installation.dir.file("bin/lanyard").c_str()), 0);
  r = run(translator);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readFile(out), "old content");
  // A refused version is the case where the box also gets the reason, as a second line of the same
  // argument.
  EXPECT_TRUE(hasOption(installation.confirmArgs(), "-text",
                        "Could not read VRML file " + in + ":\nthe file is VRML 2.0; only VRML 1.0 is read"))
      << installation.confirmArgs();
}

TEST(Lanyard, AnInputThatCannotBeReadLeavesTheOutputAsItWas) {
  FakeInstallation installation;
  std::string out = installation.dir.write("out.iv", "old content");
  // The two inputs fail at different steps: the missing file in fopen, the folder in the fstat
  // check, since Linux lets a folder be opened for reading. Both come before the output is opened.
  for (const std::string& bad : {installation.dir.file("missing.wrl"), installation.dir.path()}) {
    ProgramResult r = runLanyard(installation, {"-confirm", bad, out});
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_NE(r.err.find("lanyard: cannot read " + bad + ": "), std::string::npos) << r.err;
    EXPECT_EQ(readFile(out), "old content");
    // On the second pass the first record could not match by accident: its text goes on with
    // "/missing.wrl" where a newline is wanted.
    EXPECT_TRUE(hasOption(installation.confirmArgs(), "-text", "Could not read VRML file " + bad));
  }
}

// Run by hand or from a script, lanyard says what went wrong on the error
// stream and waits on no box; the import translator asks for the box.
TEST(Lanyard, ShowsTheConfirmBoxOnlyWhenAsked) {
  FakeInstallation installation;
  std::string missing = installation.dir.file("nosuch.wrl");
  ProgramResult r = runLanyard(installation, {missing, installation.dir.file("x.iv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lanyard: cannot read " + missing + ": No such file or directory\n");
  EXPECT_FALSE(fileExists(installation.dir.file("confirm-args")));

  ProgramRun translator;
  translator.program = stagePath("subsystems/translatorsIn/VRML.wrl/VRML.wrl.trn");
  translator.args = {"-o", installation.dir.file("x.iv"), missing};
  translator.env = {{"VADADEVIZ", installation.dir.path()}, {"TMPDIR", installation.dir.path()}};
  ASSERT_EQ(symlink(stagePath("bin/lanyard").c_str(), installation.dir.file("bin/lanyard").c_str()), 0);
  // The same missing input as above, now through the translator, has to reach the box.
  r = run(translator);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(hasOption(installation.confirmArgs(), "-text", "Could not read VRML file " + missing));
}

TEST(Lanyard, AFailedWriteLeavesNoFileOrTheOldOne) {
  FakeInstallation installation;
  // The result would be 21 + 4001 + 8 = 4030 bytes, well past the 1000-byte limit set below, so
  // the write has to fail.
  std::string in = installation.dir.write("in.wrl", "#VRML V1.0 ascii\n" + std::string(4000, ' ') + "\nCube {}\n");
  std::string out = installation.dir.file("out.iv");
  ProgramRun limited;
  limited.program = "prlimit";
  limited.args = {"--fsize=1000", stagePath("bin/lanyard"), in, out};
  limited.env = {{"VADADEVIZ", installation.dir.path()}};
  ProgramResult r = run(limited);
  EXPECT_EQ(r.status, 1);
  // Passing the limit raises SIGXFSZ, which ends a process by default; this message and status 1
  // show that lanyard gets the write error instead.
  EXPECT_EQ(r.err, "lanyard: could not write " + out + ": File too large\n");
  EXPECT_FALSE(fileExists(out));
  // With a file already there, the failed run must leave it whole, so no partial result may reach
  // that name.
  writeFile(out, "old");
  EXPECT_EQ(run(limited).status, 1);
  EXPECT_EQ(readFile(out), "old");
  // /dev/full can be opened but fails its writes with ENOSPC, so this error comes from writing;
  // the missing folder below fails on opening.
  r = runLanyard(installation, {in, "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lanyard: could not write /dev/full: No space left on device\n");
  r = runLanyard(installation, {in, installation.dir.file("no/such/out.iv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lanyard: could not write " + installation.dir.file("no/such/out.iv") +
                       ": No such file or directory\n");
  EXPECT_FALSE(fileExists(installation.dir.file("confirm-args")));  // output errors need no display
}

TEST(Lanyard, RefusesBadCallsOnTheErrorStream) {
  FakeInstallation installation;
  std::string in = installation.dir.write("in.wrl", "#VRML V1.0 ascii\n");
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{in}}) {
    ProgramResult r = runLanyard(installation, args);
    // lanyard_main returns -1, of which the system keeps the low eight bits: 255.
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "USAGE: lanyard [-confirm] <file.wrl> <file.iv>\n");
  }
  ProgramResult help = runLanyard(installation, {"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, "USAGE: lanyard [-confirm] <file.wrl> <file.iv>\n");

  ProgramRun unset;
  unset.program = stagePath("bin/lanyard");
  unset.args = {in, installation.dir.file("out.iv")};
  // The variable must be absent, not empty: getenv returns a non-null pointer for an empty value,
  // and the check would pass.
  unset.env = {{"VADADEVIZ", std::nullopt}};
  ProgramResult r = run(unset);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "VADADEVIZ is not set...\n");
  // The variable is checked before either file is opened, so no output can appear.
  EXPECT_FALSE(fileExists(installation.dir.file("out.iv")));
}
