/*
 * Sets a hook and registers a tool as side effects of static initialisers, and sets the hook in a
 * constructor function too.
 */
namespace viewer {
extern void (*transparencyDialog)();
}
bool registerTool(const char* name);
void showTransparency() {}

const int kSides = 4, kRings = 8;
static const char* const kNames[] = {"potter", "surfer"};

// The comma expression stores the hook, then yields 0 for hooked.
static int hooked = (viewer::transparencyDialog = showTransparency, 0);
static bool registered = registerTool(kNames[0]);

__attribute__((constructor)) static void install() { viewer::transparencyDialog = showTransparency; }

int rings() { return kSides * kRings + hooked + registered; }
