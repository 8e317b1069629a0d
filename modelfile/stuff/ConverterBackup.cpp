// By hand the converter names its target itself, beside the source: a file
// already there is the user's work, kept as "TARGET.bak".
#include <cstdio>

#include "ConverterShell.h"
#include "tv_backup.h"

bool KeepOldTarget(const std::string& target, bool& kept) {
  std::string why;
  if (tvout::keepOld(target, &kept, &why)) return true;
  PrintError(("Could not keep the file there as " + target + ".bak\nreason:" + why + "\n").c_str());
  return false;
}

void SettleOldTarget(const std::string& target, bool kept) {
  if (tvout::settleOld(target, kept)) printf("%s: the old file is kept as %s.bak\n", target.c_str(), target.c_str());
}
