/*
 * Holds the shared settings with their built-in starting values and passes the saving of them to
 * one registered function. SetSettingsWriter has to run before the first WriteSettings, and a
 * later registration replaces the earlier one.
 */
#include "toolkit/Settings.h"

#include "toolkit/ProgramState.h"

int SoundEffects = 1, FastUpdates = 1, SingleWhenStill = 0, MoveTexture = 0, OutlinePolygons = 0,
    GridVisible = 1, GridOnTop = 0, LodScale = 0, MatEditGang = 0, CircleSides = 4,
    NewSphereDepth = 3, TestVar = 6, RulerSize = 0;
int SpectrumY = -1, MixerX = 0, MixerY = 0;
int FileBackups = 1, MakeCheckpointFiles = 1, CheckpointTime = 15;
int AlignAX1 = 0, AlignAY1 = 0, AlignAX2 = 0, AlignAY2 = 0, AlignBX1 = 0, AlignBY1 = 0,
    AlignBX2 = 0, AlignBY2 = 0, AlignCX1 = 0, AlignCY1 = 0, AlignCX2 = 0, AlignCY2 = 0,
    TabletRotation = 0, EnterMethodA = 1, EnterMethodB = 0;
int MergeX = 0, MergeY = 0, MergeW = 0, MergeH = 0, MergeOpened = 0;

namespace {

void (*settingsWriter)() = nullptr;

}  // namespace

void SetSettingsWriter(void (*writer)()) { settingsWriter = writer; }

void WriteSettings() {
  // The call below has no test of its own and relies on KillProgram not returning.
  if (!settingsWriter) {
    ErrorMessage("No writer of the defaults file was registered at start-up");
    KillProgram(KillFatalError);
  }
  settingsWriter();
}
