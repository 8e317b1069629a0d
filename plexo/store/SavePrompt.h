// The work-not-saved prompt: "Save", "Discard" or "Cancel" before work that
// would lose the changes to the model, then the continuation. "Save" on a
// model never named asks for a name ("Save file as..."): the continuation
// follows once that save is done. A save that fails runs no continuation.
#pragma once

void WorkNotSaved(void (*continuation)());
// Called when a "Save file as..." save is done: runs the continuation left
// waiting by the prompt, if any.
void ContinueAfterSaveAs();
// Forgets a continuation left waiting (another file operation began).
void ForgetContinuation();

// The prompt's parts (button callback, close function, message gadget).
void WNSchange();
void CloseWNS();
void WNSMessage();
