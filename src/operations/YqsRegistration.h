// The modelling operations join the tool manager and answer its managers'
// questions (YqmToolHooks): one call at start-up, from YqcRegisterCallbacks.
#pragma once

void YqsRegisterOperations();
