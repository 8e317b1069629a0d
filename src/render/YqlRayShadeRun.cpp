// The render program's half of the Rayshade renderer: running the ray
// tracer (here or on another host), fetching and converting its image,
// delivering the report and removing the work folder. Every outside program
// runs from an argument vector; only the user's editor command, a template,
// goes through /bin/sh with the file name quoted.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "YqlRayShade.h"
#include "YquImageUtil.h"
#include "YquUtil.h"
#include "YquScratch.h"
#include "YquString.h"
#include "YquSystem.h"
#include "tv_process.h"

namespace {

// The program of that name on PATH, else the installation's in bin.
std::string installedProgram(const char* name) {
  const char* path = getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start);
    candidate = (candidate.empty() ? "." : candidate) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return name;
    start = end + 1;
  }
  const char* root = getenv("VADADEVIZ");
  if (root && *root) {
    std::string installed = std::string(root) + "/bin/" + name;
    if (access(installed.c_str(), X_OK) == 0) return installed;
  }
  return name;
}

std::string lastComponent(const char* path) {
  char name[1024];
  YquString::basename(path, name);
  return name;
}

// Moves a file, across file systems too.
int moveFile(const char* from, const char* to) {
  if (rename(from, to) == 0) return 1;
  if (errno != EXDEV) return 0;
  if (!YquSystem::cat(from, to)) return 0;
  unlink(from);
  return 1;
}

// Appends the file's bytes to the open descriptor.
int copyInto(const char* file, int fd) {
  int in = open(file, O_RDONLY | O_CLOEXEC);
  if (in < 0) return 0;
  char buffer[65536];
  ssize_t n;
  int ok = 1;
  while (ok && (n = read(in, buffer, sizeof buffer)) > 0)
    for (ssize_t done = 0; ok && done < n;) {
      ssize_t written = write(fd, buffer + done, n - done);
      ok = written > 0;
      done += written > 0 ? written : 0;
    }
  close(in);
  return ok;
}

// A new private file in the scratch folder named after the pattern's head
// and tail with six random characters between; path receives its name.
int scratchFile(const char* head, const char* tail, char* path) {
  snprintf(path, 1024, "%s/%sXXXXXX%s", YquScratch::folder(), head, tail);
  int fd = mkstemps(path, (int)strlen(tail));
  if (fd < 0) path[0] = 0;
  return fd;
}

// Whether the user is there to be shown the image: at an X display (an X
// session need not be listed by who) or logged in.
bool userPresent(const char* user) {
  const char* display = getenv("DISPLAY");
  return (display && *display) || YquSystem::isLoggedIn(user);
}

// Shows the finished picture (an SGI image) in the image viewer, started
// detached and away from the render's streams: the render ends while the
// picture stays on the screen until the user closes it. A scratch image
// is removed once its window is closed; its name and the viewer's are the
// script's arguments, never part of its text.
void showDetached(const std::string& image, bool scratchImage) {
  std::string viewer = installedProgram("ipaste");
  const char* shown[] = {viewer.c_str(), image.c_str(), nullptr};
  const char* shownThenRemoved[] = {"/bin/sh", "-c", "\"$1\" \"$2\"; rm -f -- \"$2\"", "sh", viewer.c_str(),
                                    image.c_str(), nullptr};
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  tvproc::Spawn how;
  how.stdinFd = how.stdoutFd = how.stderrFd = null;
  how.newSession = true;
  if (tvproc::startDetached(scratchImage ? shownThenRemoved : shown, how) != 0 && scratchImage)
    unlink(image.c_str());
  if (null >= 0) close(null);
}

// The texture files the Rayshade scene names ("texture image NAME ..."),
// each a plain name of the work folder, as the scene writer makes them.
std::vector<std::string> textureFiles(const char* sceneFile) {
  std::vector<std::string> names;
  FILE* scene = fopen(sceneFile, "r");
  if (!scene) return names;
  char line[4096];
  while (fgets(line, sizeof line, scene)) {
    char name[4096];
    if (sscanf(line, " texture image %4095s", name) != 1 || strchr(name, '/')) continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  fclose(scene);
  return names;
}

// A name no other run of any host takes: the process and 48 random bits.
std::string runFolderName() {
  unsigned char bits[6] = {0};
  int random = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (random < 0 || read(random, bits, sizeof bits) != (ssize_t)sizeof bits) {
    unsigned long mix = (unsigned long)time(nullptr) ^ ((unsigned long)getpid() << 16);
    for (unsigned char& b : bits) b = (unsigned char)(mix >>= 5);
  }
  if (random >= 0) close(random);
  char name[64];
  snprintf(name, sizeof name, "rayshade.yq.%d.%02x%02x%02x%02x%02x%02x", (int)getpid(), bits[0], bits[1],
           bits[2], bits[3], bits[4], bits[5]);
  return name;
}

}  // namespace

void YqlRayShade::rayshadeProgram(const char* name, char* path) {
  const char* root = getenv("VADADEVIZ");
  if (root && *root) {
    snprintf(path, 1024, "%s/subsystems/render/rayshade/%s", root, name);
    return;
  }
  // Without an installation root the programs stand beside this one.
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  char* slash = strrchr(self, '/');
  if (slash) *slash = 0;
  snprintf(path, 1024, "%s/%s", slash ? self : ".", name);
}

int YqlRayShade::runProgram(const char* const argv[], int inputFd) {
  tvproc::Spawn how;
  how.stdinFd = inputFd;
  tvproc::Outcome outcome = tvproc::run(argv, how);
  if (!outcome.started()) {
    char text[1200];
    snprintf(text, sizeof text, "Could not start %s: %s", argv[0], strerror(outcome.startError));
    message(1, text);
  }
  return outcome.shellStatus();
}

int YqlRayShade::doRender(const char* sceneFile, const char* image, const char* folder,
                          int streams) {
  // A test render always runs here.
  if (testRender) remote = 0;
  std::vector<std::string> args;
  std::string program, imagePath;
  bool throughRemoteShell = false;
  auto forRemoteCommand = [&](const std::string& name) {
    return throughRemoteShell ? YquString::quoteForShell(name.c_str()) : name;
  };
  if (remote) {
    if (strcmp(remoteDir, folder) == 0) {
      sharedFolder = 1;
    } else if (!sendRunFiles(sceneFile, folder)) {
      return 0;
    }
    char* words[520];
    int count = YquString::parseLine(remoteCommand, words, 0);
    for (int i = 0; i < count; i++) args.push_back(words[i]);
    if (count == 0) return 0;
    // The remote shell joins its words for the host's shell: the names
    // added to the user's command are quoted for it.
    throughRemoteShell = lastComponent(args[0].c_str()) == "rsh";
    // There the ray tracer runs in the run's folder, where its textures
    // are and where it writes its report.
    if (throughRemoteShell && !sharedFolder) {
      size_t host = 1;
      while (host < args.size() && args[host][0] == '-') host += args[host] == "-l" ? 2 : 1;
      if (host + 1 < args.size())
        args.insert(args.begin() + (long)host + 1, {"cd", forRemoteCommand(remoteDir), "&&"});
    }
    if (args[0].find('/') == std::string::npos) args[0] = installedProgram(args[0].c_str());
    program = args[0];
    if (sharedFolder)
      args.push_back(forRemoteCommand(sceneFile));
    else
      args.push_back(forRemoteCommand(std::string(remoteDir) + "/" + lastComponent(sceneFile)));
    imagePath = image[0] == '/' ? std::string(image) : std::string(remoteDir) + "/" + image;
  } else {
    char path[1024];
    rayshadeProgram(toFile ? "rayshade" : "raypaint", path);
    program = path;
    imagePath = image[0] == '/' ? std::string(image) : std::string(folder) + "/" + image;
    args.push_back(program);
    args.push_back(sceneFile);
    // The picture stays on the screen only when the user asked to see it.
    if (!toFile) args.push_back("-k");
  }
  if (!shadows) args.push_back("-n");
  args.push_back("-O");
  args.push_back(remote ? forRemoteCommand(imagePath) : imagePath);
  args.push_back("-u");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  FILE* fromChild = nullptr;
  FILE* toChild = nullptr;
  int pid = forkProc(argv.data(), program.c_str(), streams, &fromChild, &toChild, 0);
  if (fromChild) fclose(fromChild);
  if (toChild) fclose(toChild);
  return pid;
}

void YqlRayShade::renderComplete(int pid) {
  if (pid < 0) {
    if (removeInput) cleanUp();
    removeRemoteCopy();
    return;
  }
  // A ray tracer that could not be started is an error (the generic
  // completion ends the program), never a quiet success.
  YqlRender::renderComplete(pid);
  if (remote && !sharedFolder) {
    std::string rcp = installedProgram("rcp");
    std::string source = std::string(remoteHost) + ":" +
                         (imageName[0] == '/' ? std::string(imageName) : std::string(remoteDir) + "/" + imageName);
    std::string target = renderedImagePath();
    const char* fetch[] = {rcp.c_str(), source.c_str(), target.c_str(), nullptr};
    runProgram(fetch);
    // The copy there has served, whether or not the work folder here stays.
    removeRemoteCopy();
  }
  // The image lands under its base name in the image folder, never elsewhere.
  char fileName[1024];
  YquString::basename(imageFile, fileName);
  if (!fileName[0] || strcmp(fileName, ".") == 0 || strcmp(fileName, "..") == 0) {
    message(1, "The image file name is not usable. No image written.");
    failed = 1;
    if (removeInput) cleanUp();
    return;
  }
  snprintf(imageFile, sizeof imageFile, "%s", fileName);
  std::string target = std::string(imageDir) + "/" + fileName;
  std::string rendered = renderedImagePath();
  if (access(rendered.c_str(), F_OK) != 0) {
    message(1, "Error encountered while rendering. No rendered image produced.");
    failed = 1;
    if (removeInput) cleanUp();
    return;
  }
  // The picture is shown when the user asked to see it (-towindow, a test
  // render) or the modeller did (-confirm), never from a script's -tofile.
  bool showAsked = !toFile || confirmInWindows;
  if (reportMode == 1 && !showAsked) reportMode = 0;
  if (reportMode == 1) {
    if (userPresent(userName)) {
      // The image is named with its folder: the user learns where it went.
      char text[2200];
      snprintf(text, sizeof text,
               "%s  rendering completed. Bringing up render report/final rendered image  '%s'...\n",
               YquUtil::_productName, target.c_str());
      message(0, text);
    } else {
      reportMode = 0;
    }
  }
  FILE* report = fopen("REPORT", "a");
  if (report) {
    fprintf(report, "\n\nR E N D E R   I M A G E  I N F O R M A T I O N\n\n");
    fprintf(report, "Image file:    %s\n", imageFile);
    fprintf(report, "Image folder:  %s\n\n", imageDir);
    fclose(report);
  }
  if (statusFlag && !remote) deliverReport(pid);

  const char* format = imageFormat;
  int isRgb = strcmp(format, "rgb") == 0;
  char output[1024];
  int scratch = -1;
  if (isRgb) {
    snprintf(output, sizeof output, "%s", target.c_str());
  } else {
    scratch = scratchFile("tarvo", ".rgb", output);
    if (scratch < 0) {
      message(1, "Could not create a scratch image file.");
      failed = 1;
      if (removeInput) cleanUp();
      return;
    }
    close(scratch);
  }
  char fromutah[1024];
  rayshadeProgram("fromutah", fromutah);
  const char* convert[] = {fromutah, "-o", output, rendered.c_str(), nullptr};
  if (runProgram(convert) != 0) {
    message(1, "Could not convert the rendered image.");
    failed = 1;
  } else if (!isRgb && !YquImageUtil::convertTo(output, target.c_str(), format, 0)) {
    char text[2200];
    snprintf(text, sizeof text, "Could not write the image %s as %s.", target.c_str(), format);
    message(1, text);
    failed = 1;
  } else if (reportMode == 1) {
    // The SGI image is shown: the target's picture in the viewer's format.
    showDetached(output, !isRgb);
    output[0] = 0;  // the viewer's now
  }
  if (!isRgb && output[0]) unlink(output);
  if (removeInput) cleanUp();
}

bool YqlRayShade::sendRunFiles(const char* sceneFile, const char* folder) {
  std::string rsh = installedProgram("rsh");
  // Named after the work folder here, as the modeller finds it there; a
  // name taken already gives way to one of the run's own.
  std::vector<std::string> names;
  std::string name = lastComponent(folder);
  if (!name.empty() && name != "." && name != "..") names.push_back(name);
  names.push_back(runFolderName());
  std::string own;
  bool made = false;
  for (const std::string& candidate : names) {
    own = std::string(remoteDir) + "/" + candidate;
    std::string quoted = YquString::quoteForShell(own.c_str());
    const char* make[] = {rsh.c_str(), remoteHost, "mkdir", "-m", "700", "--", quoted.c_str(), nullptr};
    if ((made = runProgram(make) == 0)) break;
  }
  if (!made) {
    // rsh has said why; nothing runs on a host that has no scene.
    char text[2200];
    snprintf(text, sizeof text, "Could not make a work folder in %s on %s.", remoteDir, remoteHost);
    message(1, text);
    return false;
  }
  snprintf(remoteDir, sizeof remoteDir, "%s", own.c_str());
  remoteCopied = true;
  std::vector<std::string> files = {sceneFile};
  for (const std::string& name : textureFiles(sceneFile)) {
    std::string path = std::string(folder) + "/" + name;
    if (access(path.c_str(), R_OK) == 0) files.push_back(path);
  }
  std::string rcp = installedProgram("rcp");
  std::string target = std::string(remoteHost) + ":" + own;
  std::vector<const char*> copy = {rcp.c_str()};
  for (const std::string& file : files) copy.push_back(file.c_str());
  copy.push_back(target.c_str());
  copy.push_back(nullptr);
  if (runProgram(copy.data()) != 0) {
    char text[2200];
    snprintf(text, sizeof text, "Could not copy the scene %s to %s.", sceneFile, target.c_str());
    message(1, text);
    removeRemoteCopy();
    return false;
  }
  return true;
}

// The report goes to the user: opened in the editor or mailed.
void YqlRayShade::deliverReport(int pid) {
  char path[1024];
  char subject[256];
  if (testRender) {
    std::string head = std::string(".testRenderReport_") + YquString::makeNiceFilename(userName);
    int fd = scratchFile(head.c_str(), "", path);
    if (fd < 0) return;
    // The report's text goes into the private file we made.
    int copied = copyInto("REPORT", fd);
    close(fd);
    if (!copied) return;
    unlink("REPORT");
    snprintf(subject, sizeof subject, "Test Render Report");
  } else {
    snprintf(path, sizeof path, "%s/%s.%d", imageDir, "REPORT", pid);
    if (!moveFile("REPORT", path)) return;
    snprintf(subject, sizeof subject, "Render REPORT.%d", pid);
  }
  if (reportMode == 1) {
    // The editor setting is a command template of the user's.
    std::string command = std::string(editor) + "  " + YquString::quoteForShell(path);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    tvproc::Spawn how;
    how.newSession = true;
    pid_t editorPid;
    tvproc::start(argv, how, &editorPid);
  } else if (reportMode == 2) {
    if (!mailAddress[0] || mailAddress[0] == '-') {
      message(1, "The report's mail address is not usable.");
      return;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string mail = installedProgram("Mail");
    const char* argv[] = {mail.c_str(), "-s", subject, mailAddress, nullptr};
    runProgram(argv, fd);
    close(fd);
  }
}

void YqlRayShade::removeRemoteCopy() {
  if (!remoteCopied) return;
  remoteCopied = false;
  std::string rsh = installedProgram("rsh");
  std::string folder = YquString::quoteForShell(remoteDir);
  const char* argv[] = {rsh.c_str(), remoteHost, "rm", "-rf", folder.c_str(), nullptr};
  runProgram(argv);
}

void YqlRayShade::cleanUp() {
  removeRemoteCopy();
  if (!removeWorkFolder(workDir.c_str())) {
    char text[1200];
    snprintf(text, sizeof text, "The work folder %s was not removed.", workDir.c_str());
    message(1, text);
  }
}
