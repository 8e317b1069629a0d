/*
 * Turns the command line into a few globals and can start the program a second time inside a
 * terminal window. YqiParseArgs fills the globals and reports whether -noShell was given; an
 * option it does not know ends the program there. YqiRelaunch runs the command that
 * YqiRelaunchCommand builds, which repeats the arguments and adds -noShell, so that the second run
 * can be told apart from the first.
 */
#include "YqiInstallArgs.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "InstallSteps.h"
#include "YqmInstallMgr.h"
#include "YquString.h"

int YqInvokeSubsystems = 0;
int YqInvokeIconInstall = 0;
int YqRequestedSource = -1;
char YqInvokeLocation[1024];

namespace {

void printUsage(FILE* to, const char* program) {
  fprintf(to, "Usage %s [-cdrom | -ftp] [-subsystems location | -icons location] [-noShell]\n", program);
}

[[noreturn]] void usage(const char* program) {
  printUsage(stderr, program);
  exit(1);
}

}  // namespace

// A later -cdrom or -ftp replaces an earlier one. -subsystems and -icons can both be set, but they
// share one location, the last one given.
bool YqiParseArgs(int argc, char** argv) {
  bool noShell = false;
  for (int i = 1; i < argc; i++) {
    const char* option = argv[i];
    if (strcmp(option, "-cdrom") == 0) {
      YqRequestedSource = YqmInstallMgr::CdRom;
    } else if (strcmp(option, "-ftp") == 0) {
      YqRequestedSource = YqmInstallMgr::TarFile;
    } else if (strcmp(option, "-subsystems") == 0 || strcmp(option, "-icons") == 0) {
      if (i + 1 >= argc) usage(argv[0]);
      (option[1] == 's' ? YqInvokeSubsystems : YqInvokeIconInstall) = 1;
      // The ++i consumes the value, so the loop does not read it as an option, even when it starts
      // with a dash.
      snprintf(YqInvokeLocation, sizeof YqInvokeLocation, "%s", argv[++i]);
    } else if (strcmp(option, "-noShell") == 0) {
      noShell = true;
    } else if (strcmp(option, "-h") == 0 || strcmp(option, "--help") == 0) {
      printUsage(stdout, argv[0]);
      exit(0);
    } else if (option[0] == '-') {
      fprintf(stderr, "%s: unknown option %s\n", argv[0], option);
      printUsage(stderr, argv[0]);
      exit(1);
    } else {
      fprintf(stderr, "%s: unexpected argument %s\n", argv[0], option);
      printUsage(stderr, argv[0]);
      exit(1);
    }
  }
  return noShell;
}

std::vector<std::string> YqiRelaunchCommand(int argc, char** argv) {
  // The copy is this program's own file, wherever the user started it from.
  std::string program = yqinstall::ownProgram(argv[0]);
  // csh receives all of this as one command line, so the quoting keeps an argument with spaces in
  // one piece.
  std::string text = "echo; echo; " + YquString::quoteForShell(program.c_str()) + " -noShell";
  for (int i = 1; i < argc; i++) text += " " + YquString::quoteForShell(argv[i]);
  // No super-user is asked for: the installer runs as the user who started
  // it and writes only where that user may.
  return {yqinstall::terminalProgram(), "-bg", "black", "-fg", "cyan", "-geom", "80x20+100+100", "-cursorfg", "cyan",
          "-cursorbg", "cyan", "-title", "Tarvo Installation ", "-n", "Tarvo install", "-e",
          "/bin/csh", "-c", text};
}

void YqiRelaunch(int argc, char** argv) {
  // The copy's failure (no display, say) is this run's failure.
  exit(yqinstall::run(YqiRelaunchCommand(argc, argv)) == 0 ? 0 : 1);
}
