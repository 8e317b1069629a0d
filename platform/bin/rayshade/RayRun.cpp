// The ray tracer stand-in: reads the Rayshade scene, has POV-Ray render
// the translated scene in a private scratch folder, writes the image as
// Utah RLE with netpbm's pnmtorle and the report file the scene asks for.
// While POV-Ray traces, the image file holds what is traced so far.
#include "RayRun.h"

#include <fcntl.h>
#include <signal.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "Ppm.h"
#include "RayScene.h"
#include "TracedBlocks.h"
#include "tv_process.h"

namespace rayshade {
namespace {

// Number of the signal that asked for a stop, 0 until then. run() turns it into the exit status,
// so SIGTERM (15) gives 128 + 15 = 143.
volatile sig_atomic_t stopSignal = 0;
// Process id of POV-Ray while it runs and 0 otherwise, so that the handler signals nobody before
// the start or after the end.
volatile pid_t renderer = 0;

// Runs as a signal handler, so it does nothing but store a flag and call kill, both allowed there.
// Cleaning up is left to run(), which looks at stopSignal once the wait is over.
void stop(int signalNumber) {
  stopSignal = signalNumber;
  if (renderer > 0) kill(renderer, SIGTERM);
}

std::string scratchFolder() {
  const char* tmp = getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  struct stat st;
  if (stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode)) return "/usr/tmp";
  return "/tmp";
}

bool readWhole(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream bytes;
  bytes << file.rdbuf();
  text = bytes.str();
  return true;
}

void removeFolder(const std::string& folder) {
  const char* argv[] = {"rm", "-rf", "--", folder.c_str(), nullptr};
  tvproc::run(argv);
}

// The texture image as a file POV-Ray reads, inside the private folder;
// "" when it cannot be read.
std::string prepareTexture(const std::string& image, const std::string& folder, int n) {
  // The type is told from the first bytes, not from the file name. A file shorter than four bytes
  // leaves zeros in the rest, and head still has the four characters the tests below index.
  std::string head;
  {
    std::ifstream file(image, std::ios::binary);
    if (!file) return "";
    char bytes[4] = {0, 0, 0, 0};
    file.read(bytes, 4);
    head.assign(bytes, 4);
  }
  std::string base = "texture" + std::to_string(n);
  std::string kind;
  if ((unsigned char)head[0] == 0x01 && (unsigned char)head[1] == 0xda) {
    RgbImage rgb;
    std::string target = base + ".ppm";
    if (!readSgi(image, rgb) || !writePpm(rgb, folder + "/" + target)) return "";
    return target;
  }
  if (head.compare(1, 3, "PNG") == 0) kind = "png";
  else if ((unsigned char)head[0] == 0xff && (unsigned char)head[1] == 0xd8) kind = "jpeg";
  else if (head.compare(0, 3, "GIF") == 0) kind = "gif";
  else if (head[0] == 'P' && (head[1] == '6' || head[1] == '5' || head[1] == '3')) kind = "ppm";
  else return "";
  // The detected kind becomes the extension: a PNG image with n = 2 is linked as texture2.png,
  // whatever its own name was.
  std::string target = base + "." + kind;
  char absolute[4096];
  // A relative link target would be resolved from the scratch folder instead of the current one,
  // so the link needs the absolute path.
  if (!realpath(image.c_str(), absolute)) return "";
  if (symlink(absolute, (folder + "/" + target).c_str()) != 0) return "";
  return target;
}

bool writeReport(const Scene& scene, const std::string& sceneName, const std::string& output,
                 bool noShadows, double seconds) {
  FILE* report = fopen(scene.report.c_str(), "w");
  if (!report) {
    fprintf(stderr, "rayshade: cannot write the report %s: %s\n", scene.report.c_str(), strerror(errno));
    return false;
  }
  // Ambient light is a level rather than a source, so the report's count leaves it out.
  int lights = 0;
  for (const Light& light : scene.lights)
    if (light.kind != Light::AMBIENT) lights++;
  fprintf(report, "Rayshade ray tracer report\n\n");
  fprintf(report, "Scene file:      %s\n", sceneName.c_str());
  fprintf(report, "Image:           %s\n", output.c_str());
  fprintf(report, "Screen:          %d x %d\n", scene.width, scene.height);
  if (scene.hasWindow)
    fprintf(report, "Window:          %d %d %d %d\n", scene.window[0], scene.window[1],
            scene.window[2], scene.window[3]);
  fprintf(report, "Eye point:       %g %g %g\n", scene.eye[0], scene.eye[1], scene.eye[2]);
  fprintf(report, "Look point:      %g %g %g\n", scene.look[0], scene.look[1], scene.look[2]);
  fprintf(report, "Field of view:   %g\n", scene.fov);
  fprintf(report, "Lights:          %d\n", lights);
  fprintf(report, "Objects:         %zu (%ld primitives, %ld triangles)\n", scene.objects.size(),
          scene.primitives, scene.triangles);
  fprintf(report, "Shadows:         %s\n", noShadows ? "off" : "on");
  fprintf(report, "Total time:      %.2f seconds\n", seconds);
  // The error flag has to be read while the stream is still open. fclose then writes out what is
  // buffered, so it can fail even when each fprintf seemed to work.
  bool written = !ferror(report);
  if (fclose(report) != 0 || !written) {
    fprintf(stderr, "rayshade: cannot write the report %s: %s\n", scene.report.c_str(), strerror(errno ? errno : EIO));
    return false;
  }
  return true;
}

// POV-Ray's first and last column and row (from the top, counting from 1)
// of the scene's window; none without one.
std::vector<std::string> windowLimits(const Scene& scene) {
  // The window counts from 0 and from the bottom, so rows are flipped. With a 400 x 300 image and
  // the window 100 200 50 150, the columns are 101 to 200 and the rows 300 - 150 + 1 = 151 to 300
  // - 50 = 250.
  if (!scene.hasWindow) return {};
  auto clamp = [](int v, int high) { return v < 1 ? 1 : v > high ? high : v; };
  int firstColumn = clamp(scene.window[0] + 1, scene.width);
  int lastColumn = clamp(scene.window[1], scene.width);
  int firstRow = clamp(scene.height - scene.window[3] + 1, scene.height);
  int lastRow = clamp(scene.height - scene.window[2], scene.height);
  // A window with no columns or rows, such as minX = maxX = 200 (first 201, last 200), gives no
  // limits, and the whole image is rendered.
  if (firstColumn > lastColumn || firstRow > lastRow) return {};
  return {"+SC" + std::to_string(firstColumn), "+EC" + std::to_string(lastColumn),
          "+SR" + std::to_string(firstRow), "+ER" + std::to_string(lastRow)};
}

double secondsSince(const struct timespec& then) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond difference may be negative and the sum still holds: from 5.9 s to 7.1 s it is 2
  // - 0.8 = 1.2.
  return (now.tv_sec - then.tv_sec) + (now.tv_nsec - then.tv_nsec) / 1e9;
}

// Writes the PPM file as Utah RLE onto output in one step: pnmtorle fills a
// new file beside output, which then takes output's place, so that a reader
// of output never finds half an image.
// A failure leaves its reason in `reason` when given.
bool writeRle(const std::string& ppm, const std::string& output, std::string* reason = nullptr) {
  size_t slash = output.rfind('/');
  // The new file must be in output's own folder, since rename replaces a file in one step only
  // within a file system. "out/a.rle" gives "out/.rayshade" plus six characters that mkostemp
  // fills in, and a bare name uses ".".
  std::string temporary =
      (slash == std::string::npos ? std::string(".") : output.substr(0, slash)) + "/.rayshadeXXXXXX";
  int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) {
    if (reason) *reason = strerror(errno);
    return false;
  }
  // mkostemp creates the file for its owner only. The mask can be read only by setting it, hence
  // the two calls; with a mask of 022 the image ends up with mode 0644, like any newly created
  // file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  const char* argv[] = {"pnmtorle", ppm.c_str(), nullptr};
  tvproc::Spawn how;
  how.stdoutFd = fd;
  bool written = tvproc::run(argv, how).succeeded();
  close(fd);
  // Set even when pnmtorle succeeded, so the text means something only when false is returned. A
  // failing rename replaces it.
  if (reason) *reason = "pnmtorle failed";
  // A render being stopped adds nothing to a folder its caller may be
  // removing.
  if (written && !stopSignal) {
    if (rename(temporary.c_str(), output.c_str()) == 0) return true;
    if (reason) *reason = strerror(errno);
  }
  unlink(temporary.c_str());
  return false;
}

// Waits for POV-Ray. Meanwhile, when the image goes to a file, that file is
// rewritten with the blocks traced so far whenever new ones have come, at
// most once a second. Returns whether a part was written.
bool waitShowingProgress(pid_t pid, const Scene& scene, const std::string& folder,
                         const std::string& output, tvproc::Outcome& outcome) {
  // Kept for the whole wait, because it remembers how far the state file has been read and
  // collects the blocks of all passes.
  TracedBlocks blocks(scene.width, scene.height);
  const std::string state = folder + "/image.pov-state", part = folder + "/part.ppm";
  struct timespec written = {0, 0};
  bool wrote = false;
  while (!tvproc::poll(pid, &outcome)) {
    struct timespec nap = {0, 100 * 1000 * 1000};
    nanosleep(&nap, nullptr);
    // The first part is written as soon as there is a block; later ones wait a second after the
    // previous write. This test comes before paintFile so that blocks arriving in between stay
    // unread and still count as new afterwards.
    if (output.empty() || stopSignal || (wrote && secondsSince(written) < 1)) continue;
    if (blocks.paintFile(state) == 0) continue;
    // If either write fails, the blocks stay painted in memory and go out with the next new one.
    if (writePpm(blocks.image(), part) && writeRle(part, output)) {
      wrote = true;
      clock_gettime(CLOCK_MONOTONIC, &written);
    }
  }
  return wrote;
}

// Help that was asked for goes to stdout and succeeds if it could be written; on stderr it reports
// a wrong call and gives 1.
int usage(const char* program, FILE* to = stderr) {
  fprintf(to, "usage: %s [-n] [-u] [-k] [-O image.rle] [scene.ray]\n", program);
  if (to == stdout) {
    fprintf(to, "Traces the Rayshade scene (else the standard input) into a Utah RLE image.\n");
    fprintf(to, "-k: with a picture on the screen, it stays there until its window is closed.\n");
    return fflush(to) == 0 ? 0 : 1;
  }
  return 1;
}

}  // namespace

// Reads and parses the scene before creating anything, so the early returns have nothing to undo.
// Once the scratch folder exists, each way out removes it. Then come the textures, the translated
// scene, the render, the conversion, the report and the optional display, in that order.
int run(int argc, char** argv, ShowImage display) {
  const char* program = argv[0];
  const char* slash = strrchr(program, '/');
  if (slash) program = slash + 1;
  bool noShadows = false, keepShown = false;
  std::string output, sceneName;
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) return usage(program, stdout);
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // -u is accepted without effect, and a lone "-" counts as a scene name. When -O is repeated,
    // the last one wins.
    if (arg == "-n") noShadows = true;
    else if (arg == "-u") continue;
    else if (arg == "-k") keepShown = true;
    else if (arg == "-O") {
      if (++i >= argc) return usage(program);
      output = argv[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage(program);
    } else if (sceneName.empty()) {
      sceneName = arg;
    } else {
      return usage(program);
    }
  }

  std::string text;
  if (sceneName.empty()) {
    std::stringstream input;
    input << std::cin.rdbuf();
    text = input.str();
    sceneName = "(standard input)";
  } else {
    struct stat st;
    // Directories are ruled out here because opening one for reading can succeed. A reason of 0
    // with a failed read is reported as EIO.
    int reason = stat(sceneName.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (reason || !readWhole(sceneName, text)) {
      fprintf(stderr, "%s: cannot read %s: %s\n", program, sceneName.c_str(), strerror(reason ? reason : EIO));
      return 1;
    }
  }
  // Nothing to trace is no black picture.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    fprintf(stderr, "%s: %s: no scene to trace\n", program, sceneName.c_str());
    return 1;
  }
  Scene scene;
  std::string error;
  if (!parse(text, scene, error)) {
    fprintf(stderr, "%s: %s: %s\n", program, sceneName.c_str(), error.c_str());
    return 1;
  }

  // The reported time starts after parsing and covers textures, render and conversion.
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  std::string folder = scratchFolder() + "/rayshadeXXXXXX";
  if (!mkdtemp(&folder[0])) {
    fprintf(stderr, "%s: cannot make a scratch folder in %s: %s\n", program, scratchFolder().c_str(),
            strerror(errno));
    return 1;
  }
  // Installed only once there is a folder to remove: before this a signal simply ends the program,
  // from here on it sets the flag and run() cleans up.
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = stop;
  for (int s : {SIGHUP, SIGINT, SIGTERM}) sigaction(s, &action, nullptr);

  std::vector<std::string> textureFiles;
  int n = 0;
  for (const Object& object : scene.objects)
    for (const Texture& texture : object.textures) {
      std::string file = prepareTexture(texture.image, folder, n++);
      if (file.empty())
        fprintf(stderr, "%s: warning: texture image %s cannot be read\n", program,
                texture.image.c_str());
      // An unreadable texture is pushed as "" too, so that the list keeps one entry per texture in
      // scene order.
      textureFiles.push_back(file);
    }
  {
    // The inner scope closes the stream, which flushes scene.pov before POV-Ray is started.
    std::ofstream pov(folder + "/scene.pov");
    pov << toPov(scene, textureFiles, noShadows);
    if (!pov) {
      fprintf(stderr, "%s: cannot write the translated scene %s/scene.pov: %s\n", program, folder.c_str(),
              strerror(errno ? errno : EIO));
      removeFolder(folder);
      return 1;
    }
  }

  std::string width = "+W" + std::to_string(scene.width);
  std::string height = "+H" + std::to_string(scene.height);
  // With a display POV-Ray shows the image line by line as it is traced.
  std::vector<std::string> words = {"povray", "+Iscene.pov", "+Oimage.ppm", "+FP", width, height,
                                    display ? "+D" : "-D", "-P", "+WT4", "File_Gamma=1.0", "-V"};
  for (const std::string& limit : windowLimits(scene)) words.push_back(limit);
  // These pointers refer to the strings in words, which must not change or go away until the
  // process has been started.
  std::vector<const char*> povArgs;
  for (const std::string& word : words) povArgs.push_back(word.c_str());
  povArgs.push_back(nullptr);
  int log = open((folder + "/povray.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  tvproc::Spawn how;
  // POV-Ray runs inside the scratch folder, which is why the file names in words are relative.
  how.folder = folder.c_str();
  how.stdinFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  how.stdoutFd = log;
  how.stderrFd = log;
  pid_t pid = 0;
  int startError = tvproc::start(povArgs.data(), how, &pid);
  tvproc::Outcome outcome;
  // Tells whether this run has replaced output with a part. Only then does a failed render delete
  // it; an older image that was never touched stays.
  bool partWritten = false;
  if (startError == 0) {
    // The id is stored first and the flag tested second. A signal that came before the store found
    // no renderer to stop and is caught by the test; a later one is passed on by the handler.
    renderer = pid;
    if (stopSignal) kill(pid, SIGTERM);
    partWritten = waitShowingProgress(pid, scene, folder, output, outcome);
    renderer = 0;
  }
  close(how.stdinFd);
  if (log >= 0) close(log);
  // Tested before the outcome, since a render stopped on request also looks failed but should
  // print no error.
  if (stopSignal) {
    removeFolder(folder);
    return 128 + stopSignal;
  }
  if (startError != 0 || !outcome.succeeded()) {
    std::string messages;
    readWhole(folder + "/povray.log", messages);
    // The end of the log is kept, where the reason for a failure is likeliest: of 2500 bytes, the
    // first 500 are dropped.
    if (messages.size() > 2000) messages = messages.substr(messages.size() - 2000);
    fprintf(stderr, "%s: %s\n%s\n", program,
            startError ? "povray could not be started" : "povray failed", messages.c_str());
    // A failed render delivers no image, not even its traced part.
    if (partWritten) unlink(output.c_str());
    removeFolder(folder);
    return 1;
  }

  std::string image = folder + "/image.ppm";
  int status = 0;
  {
    bool converted;
    std::string reason = "pnmtorle failed";
    if (output.empty()) {
      const char* rleArgs[] = {"pnmtorle", image.c_str(), nullptr};
      converted = tvproc::run(rleArgs).succeeded();
    } else {
      converted = writeRle(image, output, &reason);
    }
    if (!converted) {
      fprintf(stderr, "%s: cannot write %s: %s\n", program,
              output.empty() ? "the image to the standard output" : output.c_str(), reason.c_str());
      // No return here: the report is still written and the folder still removed.
      status = 1;
    }
  }
  // Taken before the display, so the time spent looking at the picture does not count.
  struct timespec end;
  clock_gettime(CLOCK_MONOTONIC, &end);
  double seconds = (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
  bool reported = scene.report.empty() || writeReport(scene, sceneName, output, noShadows, seconds);
  // The finished picture waits for the user only when asked to.
  if (display && keepShown && status == 0) display(image, sceneName, &stopSignal);
  // Applied after the display, so that a failed report does not keep the picture from being shown.
  if (!reported) status = 1;
  // Must come last, as display reads image.ppm from this folder.
  removeFolder(folder);
  return status;
}

}  // namespace rayshade
