// The settings that the defaults file keeps and several parts of the modeller
// read, and writing them back.
#pragma once

extern int SoundEffects, FastUpdates, SingleWhenStill, MoveTexture, OutlinePolygons, GridVisible,
    GridOnTop, LodScale, MatEditGang, CircleSides, NewSphereDepth, TestVar, RulerSize;
extern int SpectrumY, MixerX, MixerY;
extern int FileBackups, MakeCheckpointFiles, CheckpointTime;
extern int AlignAX1, AlignAY1, AlignAX2, AlignAY2, AlignBX1, AlignBY1, AlignBX2, AlignBY2,
    AlignCX1, AlignCY1, AlignCX2, AlignCY2, TabletRotation, EnterMethodA, EnterMethodB;
extern int MergeX, MergeY, MergeW, MergeH, MergeOpened;

// The defaults file knows every part's settings, so the program's shell
// writes it: it hands its writer over at start-up. Writing the settings
// without one is a fault of the program's start-up and ends it through the
// fatal path.
void SetSettingsWriter(void (*writer)());
void WriteSettings();
