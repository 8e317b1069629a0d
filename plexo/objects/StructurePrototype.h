// A preview of a unified object structure and scene builder: a fixed sample
// tree whose nodes show their kind's attribute panel when clicked. Nothing
// in it touches the model.
#pragma once

struct Window;
struct Gooey;
extern Window *StructurePrototype;

void OpenStructurePrototype();
// The kind of the node clicked last (0 object, 1 node, 2 level of detail,
// 3 sub object), -1 for none.
int PrototypeClickedKind();
// The text field of the shown panel with that label, or null.
Gooey *PrototypeField(const char *label);
// A left click at the mouse position.
void PrototypeClick();
