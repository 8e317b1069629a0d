// The preferences window: autoload, backups, autosave and its period, the
// default texture folder and the default window background.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "shell/Defaults.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "shell/LastSession.h"
#include "shell/Quit.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/Board.h"
#include "views/MainWindow.h"

// The settings other than the background are edited in copies: SetPreferences fills them, the
// gadgets change them, and DoPrefs copies them back only on Ok. The background works the other way
// round: sliders and presets change the real setting at once, while savedBackground keeps the old
// colour. Every close ends in FreePrefs, which puts that colour back unless prefsTaken is set,
// then writes the defaults file.
Window *Preferences = nullptr;

namespace {

int backupsCopy, autoLoadCopy, checkTimeCopy, checkpointsCopy;
char textureDirCopy[PathBufferSize];
uint32_t savedBackground;
int prefsTaken = 0;  // Ok closed the window
int prefsChoice = -1;
Gooey *sliders[3];

// Ignores its argument and reads checkTimeCopy. The text lives in a static buffer, so the next
// call overwrites it.
const char *ChecktimeLabel(int) {
  static char text[32];
  snprintf(text, sizeof text, "%d mins", checkTimeCopy);
  return text;
}

void ChangeChecktime(int, int) {
  if (checkTimeCopy < 1) checkTimeCopy = 1;
  if (checkTimeCopy > 120) checkTimeCopy = 120;
}

// Returns nonzero for ASCII letters, digits and punctuation, and 0 for a space. The test against
// 128 comes first, so that larger codes never reach isalnum.
int TDirFilter(int *key, int, const char *) {
  if (*key == '?') {
    OpenManual("R_FilePreferences");
    return 0;
  }
  return *key < 128 && (isalnum(*key) || ispunct(*key));
}

// Red is the low byte, so 0x605020 sets the sliders to 32, 80 and 96.
void SetBackgroundSliders() {
  for (int i = 0; i < 3; ++i)
    ConfigureSlider(sliders[i], int((DefaultWindowBackground >> (8 * i)) & 127), 0);
}

uint32_t RGBSliderColour(int component) { return 0xffu << (8 * component); }

void SetBackgroundComponent(int component, int, int value) {
  uint32_t parts[3];
  for (int i = 0; i < 3; ++i) parts[i] = (DefaultWindowBackground >> (8 * i)) & 0xff;
  parts[component] = uint32_t(value) & 0xff;
  uint32_t colour = parts[0] | parts[1] << 8 | parts[2] << 16;
  // With fewer than 24 planes each component keeps only its upper four bits: 0x47 becomes 0x40.
  if (getplanes() < 24) colour &= 0xF0F0F0;
  DefaultWindowBackground = colour;
}

// SetBackgroundComponent marks no window for redrawing; that waits until the slider is let go.
void SliderReleased(int, int) { DirtyAllWindows(); }

void DrawBackgroundOutline(Gooey *) {
  SetColour(0xffffff);
  DrawFrame(412, 70, 104, 162, 12);
  SmallText(424, 236, "Background", 0xffffff);
}

void SetPresetBackground() {
  static const uint32_t presets[6] = {0x404040, 0x000000, 0x605020, 0x304000, 0x604050, 0x404060};
  // The index must stay inside the table, whose order matches the button labels in SetPreferences.
  if (ButtonChoice < 0 || ButtonChoice > 5) return;
  DefaultWindowBackground = presets[ButtonChoice];
  SetBackgroundSliders();
  DirtyAllWindows();
  RedrawCurrentWindow();
}

void DoPrefs() {
  // Set before the window closes, because FreePrefs reads it to decide whether the background
  // stays.
  prefsTaken = ButtonChoice == 0;
  if (prefsTaken) {
    FileBackups = backupsCopy;
    DoAutoLoad = autoLoadCopy;
    CheckpointTime = checkTimeCopy;
    MakeCheckpointFiles = checkpointsCopy;
    CopyBounded(TextureDir, textureDirCopy, PathBufferSize);
  }
  CloseCurrentWindow();
}

// Closed without Ok (Cancel, the window manager, the quit), the background
// tried out goes back.
void FreePrefs() {
  if (!prefsTaken && DefaultWindowBackground != savedBackground) {
    DefaultWindowBackground = savedBackground;
    DirtyAllWindows();
  }
  // The place is read from the current window, so the closing window must be the current one here.
  PrefsX = CurrentWindow->originX;
  PrefsY = CurrentWindow->originY;
  PreferencesOpened = 1;
  Preferences = nullptr;
  EnableWindow(MainWindow);
  // Comes last, so that the file gets the restored background and the new window place, after
  // Cancel as well as Ok.
  WriteDefaults();
}

void PrefsEvent(int device, short value) {
  if (device == KEYBD && value == '?') OpenManual("R_FilePreferences");
  if (device == RIGHTMOUSE && value) DoManualPage(0, " Preferences", "R_FilePreferences");
}

}  // namespace

void SetPreferences() {
  // Only one preferences window exists at a time; a second request just raises it.
  if (Preferences) {
    PushToWindow(Preferences);
    winpop();
    PopWindow();
    return;
  }
  // The position has to be set before OpenWindow, since it applies to the next window opened.
  if (PreferencesOpened) {
    prefposition(PrefsX, PrefsX + 654, PrefsY, PrefsY + 275);
  } else {
    WindowAroundMouse(654, 275);
  }
  // Undone by EnableWindow in FreePrefs, however the window is closed.
  DisableWindow(MainWindow);
  PushWindow();
  Preferences = OpenWindow(" Preferences", LoadsOfColours ? WindowDoubleBuffer : 0, 0, nullptr,
                           nullptr, PrefsEvent, FreePrefs, 0, MainWindow);
  AddBackdrop();
  // The copies are filled before the gadgets are added, because the gadgets are given pointers to
  // them.
  backupsCopy = FileBackups;
  autoLoadCopy = DoAutoLoad;
  checkTimeCopy = CheckpointTime;
  checkpointsCopy = MakeCheckpointFiles;
  CopyBounded(textureDirCopy, TextureDir, PathBufferSize);
  savedBackground = DefaultWindowBackground;
  // Cleared for each opening; an earlier Ok would otherwise make a later Cancel keep the tried
  // background.
  prefsTaken = 0;
  AddCheckBox(16, 224, 0, 0, 0, "Autoload last file when program starts", nullptr, &autoLoadCopy);
  AddCheckBox(16, 185, 0, 0, 0, "Create backup files (\".bak\") when saving", nullptr, &backupsCopy);
  AddCheckBox(16, 146, 0, 0, 0, "Autosave file every", nullptr, &checkpointsCopy);
  AddIncDec(GooeyRight - 4, 138, 128, 0, ChecktimeLabel, ChangeChecktime, &checkTimeCopy);
  Gooey *input = AddTextInput(24, 62, 352, 0, "Default texture directory:", textureDirCopy,
                              PathBufferSize, TDirFilter, textureDirCopy, nullptr);
  ActivateText(input, 0);
  static const char *const rgb[3] = {"R", "G", "B"};
  // The index i goes along as the slider's user value and comes back as the component number: 0
  // red, 1 green, 2 blue.
  for (int i = 0; i < 3; ++i)
    sliders[i] = AddSlider(424 + 32 * i, 92, 16, 100, 1, 0, nullptr,
                           [](int user, int old, int value) { SetBackgroundComponent(user, old, value); },
                           SliderReleased, RGBSliderColour, PrintSlideSmall, i, rgb[i]);
  SetBackgroundSliders();
  AddGadget(DrawBackgroundOutline, nullptr, 0);
  static const char *const presets[6] = {"Grey", "Black", "Cadet blue", "Aquamarine", "Lavender", "Coral"};
  int layout[1] = {33};
  AddButtons(585 - 40, 50, 120, ButtonsStacked | ButtonsSmall | ButtonsNarrow, 6, presets,
             SetPresetBackground, nullptr, layout);
  static const char *const okCancel[2] = {"Ok", "Cancel"};
  prefsChoice = -1;
  AddButtons(16, 16, 622, 0, 2, okCancel, DoPrefs, &prefsChoice, nullptr);
  PopWindow();
}
