// The support log and the settings file, apart from the window: their text
// formats, the machine description and the print command.
#pragma once

#include <string>

namespace supportlog {

extern const char* const TYPE_NAMES[4];      // as written to the log
extern const char* const PRIORITY_NAMES[4];

// The block written before the first entry of a new log (no newline after
// its closing rule).
std::string header(const std::string& customerID, const std::string& licenseeName,
                   const std::string& machineInfo, const std::string& version);
// An entry up to its date line's label, and its rest after the date.
std::string entryStart(int type, int priority);
std::string entryEnd(const std::string& description);

// Appends one entry, the header first when the log is new or empty; the date
// comes from the system's date command. Returns false, leaving the log as it
// was, when the file can't be opened for appending.
bool appendEntry(const std::string& path, const std::string& customerID,
                 const std::string& licenseeName, const std::string& machineInfo,
                 const std::string& version, int type, int priority,
                 const std::string& description);

// True when the file can be created or updated there. A file the probe had
// to create is removed again, so that the first entry finds the log new.
bool canWrite(const std::string& path);

// The settings file ".tarvoSupportrc".
struct Settings {
  std::string logFile;  // empty when the file names none
  int email = 0;
};
Settings readSettings(const std::string& path);
bool writeSettings(const std::string& path, const std::string& logFile, int email);

// User, host and system release, and what hinv says of the processors,
// memory and graphics, cut to 799 characters.
std::string machineInformation();

// The print command with each "%s" replaced by the path, quoted for the
// shell.
std::string printCommand(const std::string& templateText, const std::string& path);

}  // namespace supportlog
