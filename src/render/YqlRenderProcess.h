// The modeller's bookkeeping of its background renders, without windows:
// one record per render process, the user's status file that records what
// each process renders, the user's render processes found in the process
// table, stopping one, and the work folders a render starts in and leaves
// behind.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct YqlRenderProcess {
  int pid = 0;
  char startTime[1024] = "unknown";
  char user[1024] = "unknown";
  char programName[1024] = "";
  char workFolder[1024] = "unknown";
  char imagePath[1024] = "";
  int toFile = 0;
  int alive = 0;
  int remoteKind = 0;   // 0 local, 1 work folder copied to the host, 2 shared folder
  char host[1024] = "local";

  // The status file's line: "%d  %s %s %s %d %s \"%s\" %d %s\n".
  std::string line() const;
  // Fills the record from a line of exactly 9 words; false otherwise.
  bool parse(const char* line);
};

// The status file: ".tarvoRenderProcessStatus_" and the user's name in the
// scratch folder, private to the user (0600), never followed through a
// link, and locked while it is read or changed, so that several modellers
// of the user can share it.
class YqlRenderStatus {
 public:
  // The file of the user named by LOGNAME (else "root").
  static std::string path();
  // Appends the record's line; false when the file cannot be used.
  static bool add(const YqlRenderProcess& record);
  // Drops the lines of the pid and every line that is not 9 words.
  static bool remove(int pid);
  // Fills the record from the first line of its pid; false when none.
  static bool read(YqlRenderProcess& record);
  // Deletes the file (when it is ours and no link).
  static void erase();
};

// Render processes in the process table: processes of this user whose
// command line holds "rayshade.yq".
class YqlRenderProcessTable {
 public:
  // The processes whose command line holds the marker as well.
  static std::vector<pid_t> find(const char* marker = "rayshade.yq");
  // 1 when pid is such a process.
  static int isOurRender(pid_t pid, const char* marker = "rayshade.yq");
  // Sends the hang-up signal to a render process of ours. 0 on success,
  // else EPERM (not ours, or no render program) or ESRCH (gone).
  static int stop(pid_t pid);
};

// Work folders and the render program's command line.
class YqlRenderWork {
 public:
  // Makes the folder program + first free number (from 1) in the scratch
  // folder, private to the user; the scratch folder is made when missing.
  // Returns its path, or "" when it cannot be made.
  static std::string makeWorkFolder(const char* scratch, const char* program);

  struct Request {
    std::string programFolder;   // the render program's folder
    std::string programName = "rayshade";
  // What a render program's command line holds besides "rayshade.yq" (its
  // folder, say); empty: nothing more.
  std::string marker;
    int test = 0;
    int priority = 20;           // 20: normal
    std::string editor;
    int shadows = 0;
    int status = 0;
    int toFile = 1;
    int noOutput = 0;            // the Rayshade scene was written by us
    std::string workFolder, sceneFolder, imageDir, imageFile, imageFormat;
    std::string imageName = "tarvoRender";
    std::string sceneFile;
    int remote = 0, remoteNFS = 0;
    std::string remoteCommand, remoteScratchDir, remoteHost;
  };
  // The argument vector that starts the render program (no shell: every
  // value is one word).
  static std::vector<std::string> command(const Request& request);

  // Saves the images of interrupted renders: in the temporary folder, each
  // "rayshade" + n (n = 1 up to its number of entries) that is not a known
  // work folder is converted (when it holds "tarvoRender") into the image
  // folder as imageFile + ".sav." + k with the first free k from *counter
  // on, then deleted. Returns the saved names.
  // The render work folders ("rayshadeN") in the folder `temporary`.
  static std::vector<std::string> workFolders(const char* temporary);
  static std::vector<std::string> saveUnfinished(const char* temporary, const char* imageFolder,
                                                 const char* imageFile,
                                                 const std::vector<std::string>& known,
                                                 int* counter);
};

// The list of known render processes of the modeller: kept up to date from
// the process table and the status file.
class YqlRenderProcessList {
 public:
  std::vector<YqlRenderProcess> processes;
  int current = -1;   // index into processes, -1 none
  std::string programName = "rayshade";
  // What a render program's command line holds besides "rayshade.yq" (its
  // folder, say); empty: nothing more.
  std::string marker;
  // The folder where the modeller makes its work folders; empty: the
  // scratch folder. Only work folders right inside it are ever deleted.
  std::string workParent;

  // Marks the processes still running, adds new ones (returns the index of
  // the last new one, or -1) and forgets ended ones, deleting their work
  // folders when those are ours. With a work folder given, a new process is
  // the render just started, which writes toFile and imagePath.
  int update(const char* workFolder = nullptr, int toFile = 0, const char* imagePath = "");
  // Registers the render just started in the work folder: waits up to
  // timeoutMs for it to appear in the process table, then records it in the
  // status file. remoteKind: 0 local, 1 copied, 2 shared folder.
  bool add(const char* workFolder, int test, int toFile, const char* imagePath, int remoteKind,
           const char* host, const char* remoteScratchDir, int timeoutMs = 10000);
  // Stops the process (the caller has asked the user): 0, EPERM when it is
  // not a render of ours, ESRCH when it has ended meanwhile.
  int stop(int pid);
  // The process sheet's line: pid (host for a remote render) from column 0,
  // user from 10, program from 22, start time from 38.
  static std::string sheetLine(const YqlRenderProcess& record);
};
