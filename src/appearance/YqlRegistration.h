// The appearance tools join the tool manager and answer its managers'
// questions (YqmToolHooks): one call at start-up, from YqcRegisterCallbacks.
#pragma once

void YqlRegisterTools();
