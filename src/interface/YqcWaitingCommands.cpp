// Commands and window queries whose windows and actions come with the
// dialogs, tools and project management still waiting to be built. Each
// command says on the information line that it is not available yet, and
// each window query answers that its window is not open; the module that
// builds the window replaces its line here.
#include "YqcCommands.h"
#include "YqmInfo.h"
#include "YqmMain.h"

namespace {
void notAvailableYet() {
  if (YQM_MAIN.info) YQM_MAIN.info->info("This command is not available yet.\n", nullptr, nullptr, nullptr, 1);
}
}  // namespace

#define WAITING_COMMAND(name) \
  void name(Widget, XtPointer, XtPointer) { notAvailableYet(); }
#define WAITING_QUERY(name) \
  Widget name() { return nullptr; }

// Waiting for the attribute dialogs.
WAITING_COMMAND(YqcWardrobeTexture)

WAITING_QUERY(YqcTextureEditorGetDialog)

