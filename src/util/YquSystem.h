// Files, folders, outside programs and facts about the user and the machine.
// Every operation returns 1 for success and 0 for failure unless it says
// otherwise. Texts are at most 1024 characters; "shared buffer" results are
// overwritten by the next call of the same operation.
#pragma once

#include <dirent.h>

class YquSystem {
 public:
  // --- outside programs

  // Runs the command text through /bin/sh and waits for it; returns its exit
  // status (128 + n when killed by signal n, 127 when the shell could not be
  // started). When a start fails for want of process slots the swap-space
  // warning is written to the error stream; from then on unforced commands
  // are skipped (-1). A command that meets the failure gives -1, forced or
  // not: a command that did not start never counts as success. Callers
  // quote every value they insert for the shell.
  static int system(const char* command, int force);
  // The same rule for a program with fixed words, started without a shell:
  // argv[0] is looked up on PATH, the list ends with a null entry. Standard
  // input and output are the given descriptors (-1 keeps the program's own).
  // With background set it does not wait and returns 0 once the program has
  // started. A program that could not be started gives 127.
  static int run(const char* const argv[], int force, int inputFd = -1, int outputFd = -1,
                 int background = 0);

  // The editor program name, "jot" (shared buffer).
  static const char* editor();
  // Starts the editor command (the given one, else editor()) on the file in
  // the background; 1 when it started, 0 when its program can't be found.
  static int editFile(const char* file, const char* editorName);
  // Mails the file with "Mail -s subject address"; the program's status.
  static int mail(const char* subject, const char* address, const char* file);
  // 1 when the user appears in the output of "who".
  static int isLoggedIn(const char* user);
  // 1 when the program runs with the super-user's rights (effective user id 0).
  static int runningAsRoot();
  // 1 when $DISPLAY names this machine.
  static int runningLocally();
  // Stores the host name in buffer (1024 characters).
  static int gethostname(char* buffer);
  // Stores today's date as "Mon-day-year" in buffer (1024 characters).
  static void getDate(char* buffer);

  // --- files and folders

  // Removes a file; a folder only with the recursive flag, its entries first.
  static int rm(const char* path, int recursive);
  // Copies with cp (cp -r for a folder with the recursive flag).
  static int cp(const char* source, const char* target, int recursive);
  // Renames; a file moved onto an existing folder goes into it.
  static int mv(const char* source, const char* target);
  // Makes a symbolic link at target pointing to source (into a folder as mv).
  static int ln(const char* source, const char* target);
  // The entries of the folder except "." and "..", in alphabetical order;
  // with a suffix only names longer than it that end with it. Returns their
  // number, or -1; the caller frees each entry and the list.
  static int ls(const char* folder, struct dirent*** list, const char* suffix);
  // The system's folder scan, unchanged.
  static int scandir(const char* folder, struct dirent*** list,
                     int (*select)(const struct dirent*),
                     int (*compare)(const struct dirent**, const struct dirent**));
  // Creates the folder and every missing parent; 1 when it exists afterwards.
  static int mkdir(const char* path);
  // The current folder (shared buffer).
  static const char* getwd();
  // The current folder in buffer (1024 characters), or null.
  static char* getwd(char* buffer);
  // The folder part of a path (shared buffer): one trailing "/" dropped, the
  // text before the last "/"; "." without one or for null.
  static const char* dirname(const char* path);
  // Appends the source file to the target file.
  static int cat(const char* source, const char* target);
  static int isADirectory(const char* path);
  // 1 for a folder in which a file can be written.
  static int isADirectoryRW(const char* folder);
  // Entries other than "." and ".."; 0 when the folder can't be opened.
  static int numFiles(const char* folder);
  // -1 unreadable, 1 no line with a word (comment lines "#" don't count),
  // 0 holds content.
  static int fileIsEmpty(const char* path);
  // 1 when the folder (null: the path's own folder) holds the name; with
  // notEmpty set, only when the file is not empty either.
  static int fileExists(const char* folder, const char* name, int notEmpty);
  static int fileIsReadable(const char* path);
  // 1 when the file can be written; a file the probe created is removed.
  static int fileIsWritable(const char* path);
  // The path of `to` relative to the folder `from` (both absolute).
  static void getRelativePath(const char* from, const char* to, char* result);
  // The absolute, resolved form of path (null: the base itself) against base
  // (null: the current folder); 1 when the resolution succeeded.
  static int getAbsolutePath(const char* path, char* result, const char* base);
  // Free space of the folder's file system in millions of bytes.
  static float getFreeSpace(const char* folder);
  // 1 for the last extension ".gz" or ".Z".
  static int isCompressed(const char* file);
  // Uncompresses a ".gz" or ".Z" file into folder (null: beside it); result
  // (1024 characters) receives the new path, empty when nothing was done.
  static int uncompress(const char* file, const char* folder, char* result);
  // Compresses the file in place with gzip (flag set) or compress.
  static int compress(const char* file, int useGzip);
};
