// The File menu's operations (new, open, save, save as, merge), saving with
// a backup, and the timed checkpoints that survive a crash.
#pragma once

#include <ctime>

extern int DoingNewFile;
extern time_t LastCheckpoint;

void DoFileOp(int mode, const char *folder, const char *name);
int DoFileOperation(int operation);
void DoNew();
void DoFileOpen();
// Reads a model file into the current store: 1 when it was read.
int LoadModelFile(const char *path);
// Writes the model to a new file beside path, then puts it in place (the
// old file becomes "path.bak" when backups are on): 1 when saved.
int SaveWithBackup(const char *path);

// This process's checkpoint files in the home directory.
const char *CheckpointFileName();
const char *CheckpointInfoName();
void ResetCheckpoint();
void MakeCheckpoint();
// Restores the checkpoint a program that did not end normally left: 1 when
// one was restored.
int LoadCheckpoint();
void DeleteCheckpoint();
