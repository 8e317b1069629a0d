// The work-not-saved prompt: "Save", "Discard" or "Cancel" before work that
// would lose the changes to the model, then the continuation.
#pragma once

void WorkNotSaved(void (*continuation)());

// The prompt's parts (button callback, close function, message gadget).
void WNSchange();
void CloseWNS();
void WNSMessage();
