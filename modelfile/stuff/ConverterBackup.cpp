// By hand the converter names its target itself, beside the source: a file
// already there is the user's work, kept as its next backup.
#include <cstdio>

#include "ConverterShell.h"
#include "tv_backup.h"

bool KeepOldTarget(const std::string& target, std::string& backup) {
  std::string why;
  if (tvout::keepOld(target, &backup, &why)) return true;
  PrintError(("Could not keep the file there as a backup: " + target + "\nreason:" + why + "\n").c_str());
  return false;
}

void SettleOldTarget(const std::string& target, const std::string& backup) {
  if (tvout::settleOld(target, backup)) printf("%s: the old file is kept as %s\n", target.c_str(), backup.c_str());
}
