// What the headless stand-ins of the display services record, for tests.
#pragma once

#include <string>
#include <vector>

// Every text a message window would have shown, in order.
extern std::vector<std::string> StandInMessages;
// The answer DoOkCancel gives its callback (1 Ok, 0 Cancel).
extern int StandInOkAnswer;

// Every texture definition the headless board was given, in order.
struct StandInTextureDefinition {
  int Index, Channels, Width, Height;
  std::vector<float> Properties;
};
extern std::vector<StandInTextureDefinition> StandInTextures;
