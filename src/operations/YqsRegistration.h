// The modelling operations join the tool manager and answer what lower
// folders ask of them (YqmToolHooks, YqlFaceHooks): one call at start-up,
// from YqcRegisterCallbacks.
#pragma once

void YqsRegisterOperations();
