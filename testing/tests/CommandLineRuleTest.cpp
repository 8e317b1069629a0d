// One rule for every program of the installation, checked for each program
// found in the staged tree: -h prints the usage on the standard output and
// ends with 0 (and opens no window); a wrong command line prints the usage
// on the error stream and fails; a failure names its file on the error
// stream and fails; a program with windows given a file it cannot open says
// so before it starts empty; a file the program names itself (not the user)
// that is there already is kept; a program that starts a copy of itself
// starts its own file, never one of the current folder; a program at work
// in a folder of the user's files writes nothing there but the outputs it
// was asked for (its work files go to the scratch folder). A program staged
// without a row here fails the test, so a new program must state how it
// keeps the rule.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

extern char** environ;

namespace {

// What one cell of the table expects.
enum class Expect {
  Help,          // usage on the standard output, status 0
  UsageError,    // usage on the error stream, a failure status
  Fails,         // the file (and the reason, when given) on the error stream, a failure status
  Works,         // status 0: the program's ordinary use
  SaysAndStarts, // a program with windows: the file and the reason on the error stream, then it runs
  KeepsOld,      // the file `mention` names was there: afterwards it, or its ".bak", holds it still
  OnlyOutputs,   // status 0, and the folder of the user's files gained only `outputs`, the rest as it was
  NotApplicable  // the column has no meaning for the program: `note` says why
};

struct Cell {
  Expect expect = Expect::NotApplicable;
  std::vector<std::string> args;  // @MISSING, @DIR, @IN, @OUT, @BLOCKED are replaced
  std::string mention;            // what the error stream names (a placeholder or a text)
  std::string reason;             // and, when not empty, this too
  bool display = true;            // run with the test's display (else without one)
  bool throughPath = false;       // started by name through PATH from a folder that holds a planted
                                  // program of that name, which must not run
  std::string note;               // for NotApplicable
  std::vector<std::string> outputs;  // for OnlyOutputs: the names the program was asked to write
};

Cell help() { return {Expect::Help, {"-h"}}; }
Cell usage(std::vector<std::string> args = {}) { return {Expect::UsageError, args}; }
Cell fails(std::vector<std::string> args, std::string mention, std::string reason = "") {
  return {Expect::Fails, args, mention, reason};
}
Cell works(std::vector<std::string> args = {}, bool display = true) {
  Cell c{Expect::Works, args};
  c.display = display;
  return c;
}
Cell saysAndStarts(std::vector<std::string> args, std::string mention, std::string reason) {
  return {Expect::SaysAndStarts, args, mention, reason};
}
// A program with windows started without a display says so and fails.
Cell noDisplay() {
  Cell c{Expect::Fails, {}, "display"};
  c.display = false;
  return c;
}
Cell withoutDisplay(Cell c) {
  c.display = false;
  return c;
}
// Run with a file already at the output the program names itself.
Cell keepsOld(std::vector<std::string> args, std::string existing) {
  return {Expect::KeepsOld, args, existing};
}
// Run in the folder of the user's files, which must gain only the outputs.
Cell onlyOutputs(std::vector<std::string> args, std::vector<std::string> outputs) {
  Cell c{Expect::OnlyOutputs, args};
  c.outputs = outputs;
  return c;
}
Cell throughPath(Cell c) {
  c.throughPath = true;
  return c;
}
Cell notApplicable(std::string note) {
  Cell c;
  c.note = note;
  return c;
}

const char* const kNoSuch = "No such file or directory";
const char* const kFolder = "Is a directory";

struct Row {
  std::string program;  // relative to the staged tree
  Cell help, none, missing, folder, unwritable;
  std::string inputName, input;  // the file @IN names, with its content
  std::string blocked;           // the output beside @IN: a folder of this name for @BLOCKED
  Cell existing, restart;        // set by withOutputsAndRestarts
  Cell beside;                   // files written beside the user's: only the outputs
};

// Test names and failure messages show the program.
void PrintTo(const Row& row, std::ostream* os) { *os << row.program; }

const std::string kObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n";
const std::string kIv =
    "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 1 1 0] } FaceSet { numVertices 3 } }\n";
const std::string kWrl = "#VRML V1.0 ascii\nSeparator { Cube {} }\n";
const std::string kDxf =
    "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "12\n1\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n";
const std::string kPpm = std::string("P6\n1 1\n255\n") + std::string(3, '\0');
const std::string kWorld = "TriangleList list {\n  Triangle p 0 0 0  1 0 0  1 1 0\n}\nNode Node1 {\n  Geometry list\n}\n";

// A by-hand model converter: the model goes beside its source.
Row converter(const std::string& folder, const std::string& name, const std::string& extension,
              const std::string& input, const std::string& target, const std::string& note = "") {
  Row r{"plexo/converters/" + folder + "/" + name, help(), usage(),
        fails({"@MISSING." + extension}, "@MISSING." + extension, kNoSuch),
        fails({"@DIR"}, "@DIR", kFolder)};
  if (input.empty()) {
    r.unwritable = notApplicable(note);
  } else {
    r.inputName = "source." + extension;
    r.input = input;
    r.blocked = "source." + target;
    r.unwritable = fails({"@IN"}, "@BLOCKED");
    r.existing = keepsOld({"@IN"}, "@BESIDE");
    r.beside = onlyOutputs({"@IN"}, {"@BESIDE"});
  }
  return r;
}

// A program with windows that opens the file it is given.
Row windowProgram(const std::string& program, const std::string& outputNote) {
  return {program, help(), noDisplay(), saysAndStarts({"@MISSING"}, "@MISSING", kNoSuch),
          saysAndStarts({"@DIR"}, "@DIR", kFolder), notApplicable(outputNote)};
}

std::vector<Row> table() {
  const std::string noOutput = "writes no file";
  const std::string dialog = "a dialog program: takes options, no files";
  std::vector<Row> rows = {
      {"bin/Mail", help(), usage(), notApplicable("takes addresses; the mail comes on standard input"),
       notApplicable("takes addresses"), notApplicable("hands the mail to sendmail")},
      windowProgram("bin/Tarvo", "writes files only from its windows"),
      {"bin/Tarvo_install", help(), noDisplay(), usage({"@MISSING"}), usage({"@DIR"}),
       notApplicable("writes only into the location chosen in its window")},
      {"bin/Tarvo_support", help(), noDisplay(), usage({"@MISSING"}), usage({"@DIR"}),
       notApplicable("writes only its support log")},
      {"bin/YqConfirm", help(), noDisplay(), usage({"@MISSING"}), usage({"@DIR"}), notApplicable(dialog)},
      {"bin/hinv", help(), works(), usage({"@MISSING"}), usage({"@DIR"}), notApplicable(noOutput)},
      {"bin/imageFormat.yq", help(), usage(), fails({"@MISSING", "sgi", "@OUT", "FALSE"}, "@MISSING", kNoSuch),
       fails({"@DIR", "sgi", "@OUT", "FALSE"}, "@DIR", kFolder), fails({"@IN", "sgi", "@OUT", "FALSE"}, "@OUT"),
       "image.ppm", kPpm},
      {"bin/imgworks", help(), usage(), fails({"@MISSING"}, "@MISSING", kNoSuch), fails({"@DIR"}, "@DIR", kFolder),
       notApplicable("saves only from its window")},
      {"bin/ipaste", help(), usage(), fails({"@MISSING"}, "@MISSING", kNoSuch), fails({"@DIR"}, "@DIR", kFolder),
       notApplicable(noOutput)},
      {"bin/jot", help(), usage(), saysAndStarts({"@MISSING"}, "@MISSING", "a new file"),
       fails({"@DIR"}, "@DIR", kFolder), notApplicable("saves only from its window")},
      {"bin/kaz_filter", help(), usage(), fails({"split", "@MISSING", "@OUT"}, "@MISSING", kNoSuch),
       fails({"split", "@DIR", "@OUT"}, "@DIR"), fails({"boxlod", "@IN", "@OUT"}, "@OUT"), "world.3d",
       kWorld},
      {"bin/kaz_fromvrml", help(), fails({}, "VRML read error"),
       notApplicable("reads the scene from standard input; its argument is a base name"),
       notApplicable("reads the scene from standard input"), notApplicable("writes standard output")},
      {"bin/kaz_sphere_world", help(), works(), usage({"@MISSING"}), usage({"@DIR"}),
       fails({"-s", "1", "-o", "@OUT"}, "@OUT")},
      {"bin/kestrelhost", help(), usage(), fails({"@MISSING"}, "@MISSING", kNoSuch),
       fails({"@DIR"}, "@DIR", kFolder), notApplicable("writes standard output")},
      windowProgram("bin/korru", "saves only from its window"),
      {"bin/lanyard", help(), usage(), fails({"@MISSING", "@OUT"}, "@MISSING", kNoSuch),
       fails({"@DIR", "@OUT"}, "@DIR", kFolder), fails({"@IN", "@OUT"}, "@OUT"), "scene.wrl", kWrl},
      {"bin/lp", help(), notApplicable("prints standard input through the machine's lpr"),
       fails({"@MISSING"}, "@MISSING"), fails({"@DIR"}, "@DIR", kFolder), notApplicable(noOutput)},
      {"bin/lpstat", help(), works(), usage({"@MISSING"}), usage({"@DIR"}), notApplicable(noOutput)},
      {"bin/marlin", help(), usage(), fails({"@MISSING"}, "@MISSING", kNoSuch),
       fails({"@DIR"}, "@DIR", kFolder), notApplicable("writes standard output")},
      {"bin/netscape", help(), fails({}, "TARVO_WEB_VIEWER"), fails({"@MISSING"}, "@MISSING", kNoSuch),
       fails({"@DIR"}, "@DIR", kFolder), notApplicable(noOutput)},
      {"bin/objtokaz", help(), usage(), fails({"@MISSING", "@OUT"}, "@MISSING", kNoSuch),
       fails({"@DIR", "@OUT"}, "@DIR"), fails({"@IN", "@OUT"}, "@OUT"), "mesh.obj", kObj},
      {"bin/pixroam", help(), usage(), fails({"-n", "@MISSING"}, "@MISSING"),
       fails({"-n", "@DIR"}, "@DIR", "no images"), notApplicable(noOutput)},
      windowProgram("bin/plexo", "saves only from its windows"),
      {"bin/quarn", help(), fails({}, "stdin"), fails({"@MISSING"}, "@MISSING", kNoSuch),
       fails({"@DIR"}, "@DIR", kFolder), fails({"@IN", "@OUT"}, "@OUT"), "drawing.dxf", kDxf},
      {"bin/rcp", help(), usage(), fails({"@MISSING", "@OUT"}, "@MISSING", kNoSuch),
       fails({"@DIR", "@IN"}, "@DIR", "omitting directory"), fails({"@IN", "@OUT"}, "@OUT"), "file.txt", "text\n"},
      {"bin/rsh", help(), usage(), fails({"localhost", "cat", "@MISSING"}, "@MISSING", kNoSuch),
       fails({"localhost", "cat", "@DIR"}, "@DIR", kFolder),
       fails({"localhost", "cp", "@IN", "@OUT"}, "@OUT"), "file.txt", "text\n"},
      {"bin/showcase", help(), usage(), fails({"-v", "@MISSING"}, "@MISSING", kNoSuch),
       fails({"-v", "@DIR"}, "@DIR", kFolder), notApplicable(noOutput)},
      windowProgram("bin/tutor2", "saves only from its window"),
      windowProgram("bin/tutor3", "saves only from its window"),
      {"bin/vrmlpreview", help(), usage(), fails({"@MISSING"}, "@MISSING"), fails({"@DIR"}, "@DIR", kFolder),
       notApplicable(noOutput)},
      {"bin/xconfirm", help(), noDisplay(), usage({"@MISSING"}), usage({"@DIR"}), notApplicable(dialog)},
      // Without a display the terminal's program runs in the foreground.
      {"bin/xwsh", help(), works({}, false), usage({"@MISSING"}), usage({"@DIR"}), notApplicable(noOutput)},
      {"sbin/cjpeg", help(), fails({}, "input"), fails({"@MISSING"}, "@MISSING"),
       fails({"@DIR"}, "@DIR", kFolder), fails({"-outfile", "@OUT", "@IN"}, "@OUT"), "image.ppm", kPpm},
      {"sbin/djpeg", help(), fails({}, "input"), fails({"@MISSING"}, "@MISSING"),
       fails({"@DIR"}, "@DIR", kFolder), notApplicable("needs a JPEG image; its writing is the system's djpeg")},
      {"subsystems/render/OpenGL/OpenGL.yq", help(), usage(), notApplicable("reads the modeller's window"),
       notApplicable("reads the modeller's window"),
       notApplicable("started by the modeller with its view on the display")},
      {"subsystems/render/rayshade/fromutah", help(), usage(), fails({"-o", "@OUT", "@MISSING"}, "@MISSING"),
       fails({"-o", "@OUT", "@DIR"}, "@DIR"), notApplicable("needs a Utah RLE image")},
      {"subsystems/render/rayshade/raypaint", help(), notApplicable("traces the scene on standard input"),
       fails({"@MISSING"}, "@MISSING", kNoSuch), fails({"@DIR"}, "@DIR", kFolder),
       notApplicable("needs a scene that POV-Ray traces")},
      {"subsystems/render/rayshade/rayshade", help(), notApplicable("traces the scene on standard input"),
       fails({"@MISSING"}, "@MISSING", kNoSuch), fails({"@DIR"}, "@DIR", kFolder),
       notApplicable("needs a scene that POV-Ray traces")},
      {"subsystems/render/rayshade/rayshade.yq", help(), usage(), fails({"-norender", "@MISSING"}, "@MISSING"),
       fails({"-norender", "@DIR"}, "@DIR", "is a folder"), fails({"-norender", "-o", "@OUT", "@IN"}, "@OUT"), "scene.iv",
       kIv},
      {"subsystems/translators/VRML.wrl/VRML.wrl.trn", help(), usage(),
       fails({"-o", "@OUT", "@MISSING"}, "@MISSING", kNoSuch), fails({"-o", "@OUT", "@DIR"}, "@DIR", kFolder),
       fails({"-o", "@OUT", "@IN"}, "@OUT"), "scene.iv", kIv},
      {"subsystems/translatorsIn/DXF.dxf/DXF.dxf.trn", help(), usage(),
       fails({"-o", "@OUT", "@MISSING"}, "@MISSING", kNoSuch), fails({"-o", "@OUT", "@DIR"}, "@DIR", kFolder),
       fails({"-o", "@OUT", "@IN"}, "@OUT"), "drawing.dxf", kDxf},
      {"subsystems/translatorsIn/LightWave.lwo/LightWave.lwo.trn", help(), usage(),
       fails({"-o", "@OUT", "@MISSING"}, "@MISSING", kNoSuch), fails({"-o", "@OUT", "@DIR"}, "@DIR", kFolder),
       notApplicable("needs a LightWave object; marlin's writing is its standard output")},
      // The modeller's import translator asks lanyard for the confirm box
      // too: here without a display, the box cannot wait.
      {"subsystems/translatorsIn/VRML.wrl/VRML.wrl.trn", help(), usage(),
       withoutDisplay(fails({"-o", "@OUT", "@MISSING"}, "@MISSING", kNoSuch)),
       withoutDisplay(fails({"-o", "@OUT", "@DIR"}, "@DIR", kFolder)), fails({"-o", "@OUT", "@IN"}, "@OUT"),
       "scene.wrl", kWrl},
  };
  const std::string readers = "its writing is the shell's, shown with obj_to_Plexo and flt_to_Plexo";
  const std::string writers = "its input is a model; a target that cannot be written is Shell.AFullDiskIsReported";
  const std::string shellKeeps = "its model beside the source is the shell's, kept as shown with obj_to_Plexo";
  std::map<std::string, Cell> existing = {
      {"bin/kaz_sphere_world", keepsOld({"-s", "1"}, "@HERE/sphere_world.3d")},
      {"bin/plexo", notApplicable("saves keep the old file as .bak: FileOps.SavingKeepsABackupAndAFailedSaveKeepsTheOldFile")},
      {"bin/Tarvo_install", notApplicable("writes into the location chosen and its own record of it")},
      {"bin/Tarvo_support", notApplicable("appends to its support log")},
      {"plexo/converters/to_Plexo/asc_to_Plexo", notApplicable(shellKeeps)},
      {"plexo/converters/to_Plexo/bin_to_Plexo", notApplicable(shellKeeps)},
      {"plexo/converters/to_Plexo/flt_to_Plexo", notApplicable("Shell.AFileByHandAtTheTargetIsKeptAsBak")},
      {"plexo/converters/to_Plexo/nurb_to_Plexo", notApplicable(shellKeeps)},
      {"plexo/converters/from_Plexo/Plexo_to_dxf", notApplicable(shellKeeps)},
      {"plexo/converters/from_Plexo/Plexo_to_flt", notApplicable("Shell.AFileByHandAtTheTargetIsKeptAsBak")},
      {"plexo/converters/from_Plexo/Plexo_to_iv", notApplicable(shellKeeps)},
  };
  // At work in the folder of the user's files.
  std::map<std::string, Cell> beside = {
      {"bin/imageFormat.yq", onlyOutputs({"@IN", "sgi", "@NEWOUT", "FALSE"}, {"@NEWOUT"})},
      {"bin/kaz_filter", onlyOutputs({"boxlod", "@IN", "@NEWOUT"}, {"@NEWOUT"})},
      {"bin/kaz_sphere_world", onlyOutputs({"-s", "1", "-o", "@NEWOUT"}, {"@NEWOUT"})},
      {"bin/lanyard", onlyOutputs({"@IN", "@NEWOUT"}, {"@NEWOUT"})},
      {"bin/objtokaz", onlyOutputs({"@IN", "@NEWOUT"}, {"@NEWOUT"})},
      {"bin/quarn", onlyOutputs({"@IN", "@NEWOUT"}, {"@NEWOUT"})},
      {"bin/rcp", onlyOutputs({"@IN", "@NEWOUT"}, {"@NEWOUT"})},
      {"bin/rsh", onlyOutputs({"localhost", "cp", "@IN", "@NEWOUT"}, {"@NEWOUT"})},
      {"sbin/cjpeg", onlyOutputs({"-outfile", "@NEWOUT", "@IN"}, {"@NEWOUT"})},
      // A render by hand with bare names: its report, raw image and image
      // are work files.
      {"subsystems/render/rayshade/rayshade.yq",
       onlyOutputs({"-nocopyright", "-o", "r.ray", "-f", "r.rle", "@IN"}, {"@HERE/r.ray"})},
      {"subsystems/translators/VRML.wrl/VRML.wrl.trn", onlyOutputs({"-o", "@NEWOUT", "@IN"}, {"@NEWOUT"})},
      {"subsystems/translatorsIn/DXF.dxf/DXF.dxf.trn", onlyOutputs({"-o", "@NEWOUT", "@IN"}, {"@NEWOUT"})},
      {"subsystems/translatorsIn/VRML.wrl/VRML.wrl.trn",
       withoutDisplay(onlyOutputs({"-o", "@NEWOUT", "@IN"}, {"@NEWOUT"}))},
  };
  // Started with no display, the installer's copy in the terminal (which
  // then runs it in the foreground) says so.
  std::map<std::string, Cell> restarts = {
      {"bin/Tarvo_install", throughPath(withoutDisplay(fails({"-cdrom"}, "cannot open display")))},
  };
  for (Row r : {converter("to_Plexo", "obj_to_Plexo", "obj", kObj, "plexo"),
                converter("to_Plexo", "dxf_to_Plexo", "dxf", kDxf, "plexo"),
                converter("to_Plexo", "iv_to_Plexo", "iv", kIv, "plexo"),
                converter("to_Plexo", "asc_to_Plexo", "asc", "", "", readers),
                converter("to_Plexo", "bin_to_Plexo", "bin", "", "", readers),
                converter("to_Plexo", "flt_to_Plexo", "flt", "", "", "Shell.AnImportByHandThatCannotBeWrittenFails"),
                converter("to_Plexo", "nurb_to_Plexo", "nurb", "", "", readers),
                converter("from_Plexo", "Plexo_to_dxf", "plexo", "", "", writers),
                converter("from_Plexo", "Plexo_to_flt", "plexo", "", "", writers),
                converter("from_Plexo", "Plexo_to_iv", "plexo", "", "", writers)})
    rows.push_back(r);
  for (Row& r : rows) {
    if (existing.count(r.program))
      r.existing = existing[r.program];
    else if (r.existing.expect != Expect::NotApplicable)
      ;
    else if (r.unwritable.expect == Expect::NotApplicable)
      r.existing = notApplicable(r.unwritable.note);
    else
      r.existing = notApplicable("writes only the output the user names");
    r.restart = restarts.count(r.program) ? restarts[r.program] : notApplicable("starts no copy of itself");
    if (beside.count(r.program))
      r.beside = beside[r.program];
    else if (r.beside.expect == Expect::NotApplicable && r.beside.note.empty() &&
             r.unwritable.expect == Expect::NotApplicable)
      r.beside = notApplicable(r.unwritable.note);
  }
  return rows;
}

// Every program of the staged tree: its executable files, without the
// shared libraries (drivers and their host's library).
void collectPrograms(const std::string& root, const std::string& relative, std::vector<std::string>& found) {
  DIR* dir = opendir((root + "/" + relative).c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = relative.empty() ? name : relative + "/" + name;
    struct stat st;
    if (lstat((root + "/" + path).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      collectPrograms(root, path, found);
    } else if (S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) && name.find(".so") == std::string::npos) {
      found.push_back(path);
    }
  }
  closedir(dir);
}

std::string lower(std::string text) {
  for (char& c : text) c = char(std::tolower((unsigned char)c));
  return text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every file and folder under the folder, by path, with the contents of
// the files.
void listTree(const std::string& folder, std::map<std::string, std::string>& found) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    found[path] = S_ISREG(st.st_mode) ? tvtest::readFile(path) : std::string();
    if (S_ISDIR(st.st_mode)) listTree(path, found);
  }
  closedir(dir);
}

// The files one row's runs use, in a folder of their own.
struct Files {
  tvtest::ScratchDir work, home, scratch;
  std::string replace(const std::string& word, const Row& row) const {
    std::string w = word;
    auto put = [&](const std::string& key, const std::string& value) {
      size_t at;
      while ((at = w.find(key)) != std::string::npos) w.replace(at, key.size(), value);
    };
    put("@MISSING", work.file("nosuch"));
    put("@DIR", work.file("folder"));
    put("@IN", work.file(row.inputName));
    put("@OUT", work.file("absent/out"));
    put("@NEWOUT", work.file("out"));
    put("@BLOCKED", work.file(row.blocked));
    put("@BESIDE", work.file(row.blocked));
    put("@HERE", work.path());
    return w;
  }
};

std::map<std::string, std::optional<std::string>> environment(const Files& files, bool display) {
  const std::string stage = tvtest::stageDir();
  std::map<std::string, std::optional<std::string>> env = {
      {"VADADEVIZ", stage},
      {"PATH", stage + "/bin:" + stage + "/sbin:" + stage + "/plexo/converters/to_Plexo:" + stage +
                   "/plexo/converters/from_Plexo:/usr/bin:/bin"},
      {"HOME", files.home.path()},
      {"TMPDIR", files.scratch.path()},
      {"LOGNAME", "tv-rule-test-user"}};
  if (!display) env["DISPLAY"] = std::nullopt;
  return env;
}

// A program with windows: started, its error stream read until it names the
// text or it ends (bounded for a loaded machine, not a wait), then ended
// with everything it started.
struct Started {
  bool said = false, ended = false;
  std::string err;
};

Started startAndListen(const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::optional<std::string>>& env, const std::string& cwd,
                       const std::vector<std::string>& texts) {
  Started result;
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return result;
  std::vector<std::string> envWords;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (!env.count(entry.substr(0, entry.find('=')))) envWords.push_back(entry);
  }
  for (const auto& [name, value] : env)
    if (value) envWords.push_back(name + "=" + *value);
  std::vector<char*> envp, argv = {const_cast<char*>(program.c_str())};
  for (std::string& e : envWords) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err[1], 2);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(err[1]);
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto allSaid = [&] {
    for (const std::string& t : texts)
      if (!contains(result.err, t)) return false;
    return true;
  };
  while (!(result.said = allSaid()) && std::chrono::steady_clock::now() < limit) {
    pollfd p = {err[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(err[0], buffer, sizeof buffer);
    if (n <= 0) {  // the error stream closed: the program has ended
      result.ended = true;
      break;
    }
    result.err.append(buffer, size_t(n));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(err[0]);
  return result;
}

class CommandLineRule : public testing::Test {
 protected:
  static void SetUpTestSuite() { display = new PrivateDisplay; }
  static void TearDownTestSuite() {
    delete display;
    display = nullptr;
  }
  static PrivateDisplay* display;
};

PrivateDisplay* CommandLineRule::display = nullptr;

void check(const Row& row, const char* column, const Cell& cell) {
  if (cell.expect == Expect::NotApplicable) {
    EXPECT_FALSE(cell.note.empty()) << row.program << " " << column << ": say why the column does not apply";
    return;
  }
  Files files;
  mkdir(files.work.file("folder").c_str(), 0755);
  if (!row.inputName.empty()) tvtest::writeFile(files.work.file(row.inputName), row.input);
  if (!row.blocked.empty() && cell.mention == "@BLOCKED") mkdir(files.work.file(row.blocked).c_str(), 0755);
  std::vector<std::string> args;
  for (const std::string& a : cell.args) args.push_back(files.replace(a, row));
  std::string mention = files.replace(cell.mention, row);
  // A failure on a file says why: the system's reason unless the row names another.
  std::string reason = cell.reason;
  if (reason.empty() && (cell.mention == "@MISSING" || cell.mention == "@OUT")) reason = kNoSuch;
  if (reason.empty() && (cell.mention == "@DIR" || cell.mention == "@BLOCKED")) reason = kFolder;
  const std::string old = "the user's own work\n";
  if (cell.expect == Expect::KeepsOld) tvtest::writeFile(mention, old);
  // The user's own files, some under names programs like for their work.
  std::map<std::string, std::string> before;
  if (cell.expect == Expect::OnlyOutputs) {
    for (const char* name : {"REPORT", "tarvo.rgb", "notes.txt"}) tvtest::writeFile(files.work.file(name), old);
    listTree(files.work.path(), before);
  }
  std::string program = tvtest::stagePath(row.program);
  const std::string planted = files.work.file("planted ran");
  if (cell.throughPath) {
    program = program.substr(program.rfind('/') + 1);
    tvtest::writeFile(files.work.file(program), "#!/bin/sh\n: > '" + planted + "'\n");
    chmod(files.work.file(program).c_str(), 0755);
  }
  std::string call = row.program;
  for (const std::string& a : args) call += " " + a;
  SCOPED_TRACE(std::string(column) + ": " + call);

  auto env = environment(files, cell.display);
  if (cell.expect == Expect::SaysAndStarts) {
    std::vector<std::string> texts = {mention};
    if (!reason.empty()) texts.push_back(reason);
    Started s = startAndListen(program, args, env, files.work.path(), texts);
    EXPECT_TRUE(s.said) << "the error stream does not name the file and the reason:\n" << s.err;
    EXPECT_FALSE(s.ended) << "it ended instead of starting empty";
    return;
  }
  tvtest::ProgramRun run;
  run.program = program;
  run.args = args;
  run.env = env;
  run.cwd = files.work.path();
  run.timeoutSeconds = 120;
  tvtest::ProgramResult r = tvtest::run(run);
  ASSERT_FALSE(r.timedOut) << "it waited (on a window?) instead of ending";
  EXPECT_FALSE(tvtest::fileExists(planted)) << "it started the program of the current folder";
  switch (cell.expect) {
    case Expect::Help:
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(contains(lower(r.out), "usage")) << "no usage on the standard output:\n" << r.out;
      break;
    case Expect::UsageError:
      EXPECT_GT(r.status, 0);
      EXPECT_TRUE(contains(lower(r.err), "usage")) << "no usage on the error stream:\n" << r.err;
      EXPECT_EQ(r.out, "");
      break;
    case Expect::Fails:
      EXPECT_GT(r.status, 0) << r.err;
      EXPECT_TRUE(contains(r.err, mention)) << "the error stream does not name " << mention << ":\n" << r.err;
      if (!reason.empty()) EXPECT_TRUE(contains(r.err, reason)) << "the error stream does not say why:\n" << r.err;
      break;
    case Expect::Works:
      EXPECT_EQ(r.status, 0) << r.err;
      break;
    case Expect::OnlyOutputs: {
      EXPECT_EQ(r.status, 0) << r.err;
      std::set<std::string> outputs;
      for (const std::string& o : cell.outputs) outputs.insert(files.replace(o, row));
      std::map<std::string, std::string> after;
      listTree(files.work.path(), after);
      for (const auto& [path, content] : after)
        if (!before.count(path))
          EXPECT_TRUE(outputs.count(path)) << "it wrote " << path << " unasked\n" << r.err;
        else if (!outputs.count(path))
          EXPECT_EQ(content, before[path]) << "it changed the user's " << path;
      for (const auto& [path, content] : before) EXPECT_TRUE(after.count(path)) << "it removed the user's " << path;
      break;
    }
    case Expect::KeepsOld:
      EXPECT_TRUE(tvtest::readFile(mention) == old || tvtest::readFile(mention + ".bak") == old)
          << mention << " was replaced and not kept:\n" << r.err;
      break;
    default:
      break;
  }
}

TEST_F(CommandLineRule, EveryStagedProgramHasARow) {
  std::vector<std::string> staged;
  collectPrograms(tvtest::stageDir(), "", staged);
  ASSERT_FALSE(staged.empty());
  std::set<std::string> rows;
  for (const Row& r : table()) {
    EXPECT_TRUE(rows.insert(r.program).second) << "two rows for " << r.program;
    EXPECT_TRUE(tvtest::fileExists(tvtest::stagePath(r.program))) << "a row for a program not staged: " << r.program;
  }
  for (const std::string& program : staged)
    EXPECT_TRUE(rows.count(program)) << program << " is staged but has no row in the table";
}

// One test per row, named after the program, so that ctest shows which one
// breaks the rule.
class ProgramRow : public CommandLineRule, public testing::WithParamInterface<Row> {};

TEST_P(ProgramRow, KeepsTheRule) {
  const Row& row = GetParam();
  ASSERT_TRUE(display && display->ok()) << "Xvfb could not be started";
  check(row, "-h", row.help);
  check(row, "no arguments", row.none);
  check(row, "a missing input", row.missing);
  check(row, "a folder", row.folder);
  check(row, "an output that cannot be written", row.unwritable);
  check(row, "an output of its own choosing that exists", row.existing);
  check(row, "started through PATH beside a planted copy", row.restart);
  check(row, "files written beside the user's", row.beside);
}

std::string rowName(const testing::TestParamInfo<Row>& info) {
  std::string name = info.param.program;
  for (char& c : name)
    if (!std::isalnum((unsigned char)c)) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Staged, ProgramRow, testing::ValuesIn(table()), rowName);

}  // namespace
