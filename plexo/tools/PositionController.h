// The position controller: one offset matrix built up by translating,
// rotating and scaling (by drags in the model windows, a dial, scale bars
// or typed numbers), with its own undo stack, handed to the tool that
// opened it after every change.
#pragma once

struct Window;
struct View;

extern Window *OffsetGizmo;
extern int OffsetGizmoOpened, OffsetX, OffsetY;
