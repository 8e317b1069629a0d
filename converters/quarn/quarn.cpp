// quarn: converts a DXF drawing into an Open Inventor file.
#include <Inventor/SoDB.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "CompactScene.h"
#include "CompactWriting.h"
#include "DrawingModel.h"
#include "DxfToSceneGraph.h"
#include "NormalsWhileWriting.h"
#include "ScenePasses.h"
#include "SceneText.h"
#include "tv_outfile.h"

namespace {

const char quarn_version[] = "1.0";

bool help, quiet, binary, verbose;
const bool detachBodies = true;
const bool findNormals = true;
const bool vertexNormals = true;
const double creaseAngle = 30.0;

void parseOptions(int argc, char** argv) {
  int c;
  // Options end at the first file name (or at "--").
  while ((c = getopt(argc, argv, "+hbqv")) != -1) {
    switch (c) {
      case 'h': help = true; break;
      case 'b': binary = true; break;
      case 'q': quiet = true; break;
      case 'v': verbose = true; break;
      default:
        std::fprintf(stderr, "%s: use '%s -h' for help\n", argv[0], argv[0]);
        std::exit(-1);
    }
  }
}

// Asked for (-h): on the standard output, status 0; else a wrong command
// line: on the error stream, status 1.
[[noreturn]] void showUsage() {
  static const char* const lines[] = {
      "quarn converts Dxf wire files to Inventor 2.0 files.",
      "",
      "quarn [-h help] [-b binary output] [-v verbose] [-q quiet]",
      "        [- | <infile> [outfile] ]",
      "Where",
      "   <infile>",
      "   Dxf wire file to convert. If <infile> is absent or '-' input is taken",
      "   from stdin.",
      "",
      "   <outfile>",
      "   Inventor file. If <outfile> is absent output goes to stdout.",
      "",
      "   -h",
      "   Display this usage guide",
      "",
      "   -b binary output",
      "   Write the Inventor file in binary form instead of text.",
      "",
      "   -v verbose",
      "   trace operation of the converter.",
      "",
      "   -q quiet",
      "   No output on screen",
  };
  std::FILE* to = help ? stdout : stderr;
  for (const char* line : lines) std::fprintf(to, "%-77s\n", line);
  std::fprintf(to, "\n");
  std::fflush(to);
  std::exit(help ? 0 : 1);
}

// Beside the usage asked for, on its stream; else on the error stream.
void showBanner() {
  std::string rule(76, '_');
  std::fprintf(help ? stdout : stderr, " \t\t\t\t\t\t\t\t\t\n%s\nquarn   Version %s      7/26/95    \n%s\n%s\n", rule.c_str(), quarn_version,
               rule.c_str(), std::string(76, ' ').c_str());
}

void commentOutput(int argc, char** argv, SoSeparator* root) {
  std::string text = "Inventor file generated from AutoDesk DXF file with:\n\t";
  for (int i = 0; i < argc; i++) text += std::string(" ") + argv[i];
  std::time_t now = std::time(nullptr);
  text += std::string("\n\twith quarn version ") + quarn_version + ", on " + std::ctime(&now);
  SoInfo* info = new SoInfo;
  info->string.setValue(text.c_str());
  root->addChild(info);
}

// Threads that find the bodies and normals of face groups while the text is
// written: a few, leaving one processor for the writing.
int helperThreads() {
  int processors = (int)std::thread::hardware_concurrency();
  return std::max(0, std::min(processors - 1, 3));
}

bool endsWith(const char* text, const char* suffix) {
  size_t n = std::strlen(text), m = std::strlen(suffix);
  return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  parseOptions(argc, argv);
  if (!quiet) showBanner();
  if (help) showUsage();

  const char* input = nullptr;   // null: standard input
  const char* output = nullptr;  // null: standard output
  int positional = argc - optind;
  if (positional == 2) {
    input = argv[optind];
    output = argv[optind + 1];
    if (!quiet) std::fprintf(stderr, "infile = %s outfile = %s\n", input, output);
  } else if (positional == 1) {
    if (endsWith(argv[optind], ".iv")) {
      output = argv[optind];
      if (!quiet) std::fprintf(stderr, "infile = stdin, outfile = %s\n", output);
    } else {
      input = argv[optind];
      if (!quiet) std::fprintf(stderr, "infile = %s, outfile = stdout\n", input);
    }
  } else if (positional == 0) {
    if (!quiet) std::fprintf(stderr, "Using stdin and stdout\n");
  } else {
    showUsage();
  }
  // After "--" a name beginning with '-' is a file name; "-" alone is the
  // standard input either way.
  bool afterDashes = optind > 1 && std::strcmp(argv[optind - 1], "--") == 0;
  if (input && input[0] == '-') {
    if (std::strcmp(input, "-") == 0) input = nullptr;
    else if (!afterDashes) showUsage();
  }

  const char* inputName = input ? input : "stdin";
  // A missing input or a folder is said as such, beside the reader's own
  // report of a drawing it could not read.
  if (input) {
    struct stat st;
    int reason = stat(input, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (reason) std::fprintf(stderr, "quarn: cannot read '%s': %s\n", input, std::strerror(reason));
  }
  dm_init();
  SoDB::init();
  if (verbose) std::fprintf(stderr, "reading DXF file '%s'\n", inputName);

  // The scene lives until the process ends: taking a large scene apart node
  // by node costs more than building it.
  static SoSeparator* root = new SoSeparator;
  root->ref();
  commentOutput(argc, argv, root);
  std::unique_ptr<CompactScene> compact;
  SoSeparator* drawing = DxfToCompactScene(input, quiet, compact);
  if (!drawing) {
    std::fprintf(stderr, "DXF read of file '%s' failed.\n", inputName);
    return 1;
  }
  if (verbose) std::fprintf(stderr, "file read succeeded.\n");
  root->addChild(drawing);
  // The bulk of the drawing stays compact where the scene text writer
  // writes it (verbose runs pass over all of it in the order of their
  // messages); else it becomes nodes now.
  bool keepCompact =
      detachBodies && findNormals && vertexNormals && !binary && !verbose && !compact->empty() && canWriteSceneText(root);
  if (!keepCompact) compact->materializeAll();

  SceneSearch search;  // what the first pass finds, the second reuses
  DetachBodies detach(verbose);
  detach.share(&search);
  if (detachBodies) {
    if (verbose) std::fprintf(stderr, "detaching bodies.\n");
    detach.apply(drawing);
    if (verbose) std::fprintf(stderr, "finished detaching bodies.\n");
  }
  FindNormals normals((float)(creaseAngle * M_PI / 180), verbose);
  normals.share(&search);
  // Where it comes to the same, the normals are found as the text is
  // written, and let go of once written (verbose runs keep the order of
  // their messages).
  bool normalsPending = findNormals && !binary && !verbose && normals.alikeInDocumentOrder(drawing);
  if (findNormals && !normalsPending) {
    if (verbose) std::fprintf(stderr, "finding normals.\n");
    normals.apply(drawing, vertexNormals);
    if (verbose) std::fprintf(stderr, "finished finding normals.\n");
  }

  // A named output is written whole or not at all.
  FILE* file = stdout;
  tvout::OutputFile target;
  std::string reason;
  if (output) {
    if (!target.open(output, &reason)) {
      std::fprintf(stderr, "quarn: cannot write '%s': %s\n", output, reason.c_str());
      return 1;
    }
    file = target.stream();
  }
  bool failed = false, written = false;
  if (!binary) {
    // A regular file is cut back if the scene turns out to hold what the
    // text writer cannot write alike; anything else is checked first.
    struct stat st;
    long start = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) ? std::ftell(file) : -1;
    if (start >= 0 || canWriteSceneText(root)) {
      NormalsWhileWriting normalSteps(normals, drawing, vertexNormals);
      SceneTextSteps* steps = normalsPending ? &normalSteps : nullptr;
      CompactWriting compactSteps(*compact, detach, normals, steps);
      if (keepCompact) {
        steps = &compactSteps;
        compactSteps.findAhead(root, helperThreads());
      }
      SceneTextResult result = writeSceneText(root, file, steps);
      written = result != SceneTextResult::Unwritable;
      failed = result == SceneTextResult::WriteFailed;
      if (!written)
        failed = start < 0 || std::fflush(file) != 0 || std::fseek(file, start, SEEK_SET) != 0 ||
                 ftruncate(fileno(file), start) != 0;
    }
  }
  if (!written && !failed && keepCompact) {
    // What was kept compact becomes nodes for the passes and Inventor's
    // writer (the face sets split before are one body each and stay).
    compact->materializeAll();
    search.forget();
    detach.apply(drawing);
  }
  if (!written && !failed && (normalsPending || keepCompact)) {
    // The pass gives the face sets their normals again (a face set whose
    // group the writer left unfinished still has them, and is passed by);
    // what was found about the groups' children may no longer hold.
    search.forget();
    normals.apply(drawing, vertexNormals);
  }
  if (!written && !failed) {
    SoWriteAction writer;
    SoOutput* out = writer.getOutput();
    out->setBinary(binary);
    out->setFilePointer(file);
    writer.apply(root);
  }
  if (output) {
    if (failed) target.abandon();
    else if (!target.commit(&reason)) failed = true;
  } else if (std::fflush(file) != 0 || std::ferror(file)) {
    failed = true;
  }
  if (failed) {
    if (reason.empty()) std::fprintf(stderr, "quarn: writing '%s' failed\n", output ? output : "stdout");
    else std::fprintf(stderr, "quarn: writing '%s' failed: %s\n", output, reason.c_str());
    return 1;
  }
  if (verbose) std::fprintf(stderr, "finshed writing.\n");
  return 0;
}
