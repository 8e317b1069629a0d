// The modeller's home folder, the per-user defaults file ".plexorc" with the
// settings and window positions it keeps, and the preferences window.
#pragma once

#include "toolkit/ProgramState.h"
#include "toolkit/Settings.h"

struct Window;

extern char DefaultFile[PathBufferSize];

extern int PrefsX, PrefsY, PreferencesOpened;
extern Window *Preferences;

// Finds the home folder (or ends the program with the installation error)
// and reads the defaults file.
void ReadDefaults(const char *programPath);
// Reads the defaults file alone (the home folder already found).
void ReadDefaultsFile();
// Writes the defaults file; registered as the settings writer at start-up.
void WriteDefaults();
void SetPreferences();
// 1 when the folder holds a regular file "Plexo" (clears ManualFound when it
// has no "manual" folder).
int CheckHomeFolder(const char *folder);
