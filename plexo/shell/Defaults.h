// The modeller's home folder, the per-user defaults file ".plexorc" with the
// settings and window positions it keeps, and the preferences window.
#pragma once

#include "shell/ProgramState.h"

struct Window;

extern char PlexoDir[PathBufferSize];
extern char DefaultFile[PathBufferSize];
extern int ManualFound;

// Settings kept in the defaults file that no other part defines.
extern int SoundEffects, FastUpdates, SingleWhenStill, MoveTexture, OutlinePolygons, GridVisible,
    GridOnTop, LodScale, MatEditGang, CircleSides, NewSphereDepth, TestVar, RulerSize;
extern int SpectrumY, MixerX, MixerY;
extern int FileBackups, MakeCheckpointFiles, CheckpointTime;
extern int AlignAX1, AlignAY1, AlignAX2, AlignAY2, AlignBX1, AlignBY1, AlignBX2, AlignBY2,
    AlignCX1, AlignCY1, AlignCX2, AlignCY2, TabletRotation, EnterMethodA, EnterMethodB;
extern int PrefsX, PrefsY, PreferencesOpened;
extern int MergeX, MergeY, MergeW, MergeH, MergeOpened;
extern Window *Preferences;

// Finds the home folder (or ends the program with the installation error)
// and reads the defaults file.
void ReadDefaults(const char *programPath);
// Reads the defaults file alone (the home folder already found).
void ReadDefaultsFile();
void WriteDefaults();
void SetPreferences();
// 1 when the folder holds a regular file "Plexo" (clears ManualFound when it
// has no "manual" folder).
int CheckHomeFolder(const char *folder);
