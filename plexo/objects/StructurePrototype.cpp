/*
 * Shows a fixed sample tree in a scrolling area, with a panel of attribute gadgets below it.
 * OpenStructurePrototype builds the tree and creates the gadgets of every kind at once; a click
 * then switches on only those of the clicked node's kind. Layout gives each node a place relative
 * to the tree's origin, drawing adds the scrolled offset and stores it in the node, and
 * FindPrototypeNode tests the mouse against the sum, so a hit needs an earlier drawing. Closing
 * the window frees the tree and forgets the gadgets.
 */
#include "objects/StructurePrototype.h"

#include <cstring>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/Gadgets.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/MainWindow.h"

Window *StructurePrototype = nullptr;

namespace {

// The child pointer leads to the first child, and next and previous link the siblings. Here x and
// y are the layout position, with y running negative downwards, while ox and oy are the offset
// used at the last drawing.
struct PrototypeNode {
  PrototypeNode *parent, *child, *next, *previous;
  char *name;
  int kind;
  int x, y, width, height;
  int ox, oy;
};

PrototypeNode *root = nullptr;
int clickedKind = -1;
std::vector<Gooey *> gadgets;
// Half-open ranges into gadgets, one for each kind: the object's panel is 0 to 2, the node's 2 to
// 3, the level's 3 to 6 and the sub object's 6 to 11.
int firstOfKind[4], endOfKind[4];
char names[4][128], soundText[128], switchText[128];
Gooey *treeArea = nullptr;

const char *const DefaultNames[4] = {"Object", "Node", "Lod", "Obj"};
const uint32_t Fill[4] = {0x000000FF, 0xFFFFFF, 0xFF4444, 0x44FF44};
const uint32_t LabelColour[4] = {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000};

// Zeroing the memory gives a node without links, which AddPrototypeChild and the tree walks rely
// on. The name is a copy owned by the node; a null name takes the kind's default.
PrototypeNode *NewPrototypeNode(int kind, const char *name) {
  auto *node = static_cast<PrototypeNode *>(Allocate(sizeof(PrototypeNode)));
  memset(node, 0, sizeof *node);
  node->kind = kind;
  node->name = CopyOfString(name ? name : DefaultNames[kind]);
  return node;
}

void AddPrototypeChild(PrototypeNode *parent, PrototypeNode *child) {
  if (!parent->child) {
    parent->child = child;
    child->parent = parent;
    return;
  }
  PrototypeNode *last = parent->child;
  while (last->next) last = last->next;
  last->next = child;
  child->previous = last;
}

// Frees the node, its later siblings and everything below them. The next pointer is read first
// because the node is gone by the time the loop moves on.
void FreePrototypeTree(PrototypeNode *node) {
  while (node) {
    PrototypeNode *next = node->next;
    FreePrototypeTree(node->child);
    Free(node->name);
    Free(node);
    node = next;
  }
}

PrototypeNode *BuildPrototypeSample() {
  PrototypeNode *car = NewPrototypeNode(0, "Car");
  PrototypeNode *first = NewPrototypeNode(1, nullptr), *second = NewPrototypeNode(1, nullptr);
  AddPrototypeChild(car, first);
  AddPrototypeChild(car, second);
  PrototypeNode *nearLod = NewPrototypeNode(2, "Near"), *farLod = NewPrototypeNode(2, "Far");
  AddPrototypeChild(first, nearLod);
  AddPrototypeChild(first, farLod);
  AddPrototypeChild(nearLod, NewPrototypeNode(3, "Driver"));
  AddPrototypeChild(nearLod, NewPrototypeNode(3, "Dash"));
  AddPrototypeChild(farLod, NewPrototypeNode(3, "Driver"));
  for (const char *name : {"Body", "Wheels", "Glass"}) AddPrototypeChild(second, NewPrototypeNode(3, name));
  return car;
}

// Places each parent straight above its first child and makes it as wide as its subtree. A nested
// call leaves x at its last child's column, so the step of 70 after it clears the whole subtree.
// For the sample, starting at 10, -20, the two nodes land at x 10 and 220, and right and depth
// come out as 430 and 200.
void LayoutPrototypeTree(PrototypeNode *list, int *x, int *y, int *right, int *depth) {
  for (PrototypeNode *n = list; n; n = n->next) {
    n->x = *x;
    n->y = *y - 25;
    n->width = 60;
    n->height = 25;
    if (n->child) {
      *y -= 45;
      LayoutPrototypeTree(n->child, x, y, right, depth);
      *y += 45;
    }
    *x += 70;
  }
  *x -= 70;
  if (*x + 70 > *right) *right = *x + 70;
  if (*y - 45 < -*depth) *depth = 45 - *y;
}

void ConfigurePrototypeTree(Gooey *node) {
  int x = 10, y = -20, right = 0, depth = 0;
  LayoutPrototypeTree(root, &x, &y, &right, &depth);
  ConfigureScroll(node, 0, 120, CurrentWindow->width, CurrentWindow->height - 120, right, depth);
}

void Line(int x1, int y1, int x2, int y2) {
  cpack(0xffffff);
  move2i(x1, y1);
  draw2i(x2, y2);
}

// Stores the offset in each node for the hit test, then draws the children, the connecting lines
// and the box.
void DrawPrototypeNodes(PrototypeNode *list, int ox, int oy) {
  for (PrototypeNode *n = list; n; n = n->next) {
    n->ox = ox;
    n->oy = oy;
    int bx = n->x + ox, by = n->y + oy;
    if (n->child) {
      DrawPrototypeNodes(n->child, ox, oy);
      Line(bx + 30, by, bx + 30, by - 18);
      // The first child sits directly below and needs only the stem. Each later one gets a bar
      // from its sibling's centre and a drop to by - 20, which is its top edge: 45 down for the
      // level, less the box height of 25.
      for (PrototypeNode *c = n->child->next; c; c = c->next) {
        int from = c->previous->x + ox + 30, to = c->x + ox + 30;
        Line(from, by - 10, to, by - 10);
        Line(to, by - 10, to, by - 20);
      }
    }
    SetColour(Fill[n->kind]);
    DrawRaisedBox(bx, by, 60, 25);
    DrawFrame(bx, by, 60, 25, 0);
    SmallCentre(bx, by + (25 - 14) / 2 + 3, 60, n->name);
    (void)LabelColour;
  }
}

void DrawPrototypeTree(int x, int y, int width, int height, int sx, int sy) {
  pushviewport();
  scrmask(Screencoord(x), Screencoord(x + width - 1), Screencoord(y), Screencoord(y + height - 1));
  SetColour(CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground);
  DrawBox(x, y, width, height, 15);
  // The origin is the area's top edge, since node positions are negative: the root at y -45 with
  // height 25 has its top 20 pixels below that edge when unscrolled.
  DrawPrototypeNodes(root, x - sx, y + sy + height);
  popviewport();
  VanillaView();
}

PrototypeNode *FindPrototypeNode(PrototypeNode *list) {
  for (PrototypeNode *n = list; n; n = n->next) {
    if (MouseInBox(n->x + n->ox, n->y + n->oy, n->width, n->height)) return n;
    if (PrototypeNode *hit = FindPrototypeNode(n->child)) return hit;
  }
  return nullptr;
}

void ShowPrototypeAttributes(PrototypeNode *node) {
  for (Gooey *g : gadgets) g->active = 0;
  if (!node) return;
  int kind = node->kind;
  // Kind 1 has only a plain text in its panel. For the others the first gadget kept must be the
  // name field, because its text is replaced here.
  if (kind != 1) {
    CopyBounded(names[kind], node->name, sizeof names[kind]);
    ChangeText(gadgets[firstOfKind[kind]], names[kind]);
  }
  for (int i = firstOfKind[kind]; i < endOfKind[kind]; ++i) gadgets[i]->active = 1;
}

void CheckPrototype(int device, short value) {
  if (device == LEFTMOUSE && value) PrototypeClick();
}

void FreePrototypeWindow() {
  StructurePrototype = nullptr;
  FreePrototypeTree(root);
  root = nullptr;
  gadgets.clear();
  clickedKind = -1;
}

Gooey *Last() {
  Gooey *g = CurrentWindow->gadgets;
  while (g && g->nextEntry) g = g->nextEntry;
  return g;
}

void Begin(int kind) { firstOfKind[kind] = int(gadgets.size()); }
void End(int kind) { endOfKind[kind] = int(gadgets.size()); }
void Keep(Gooey *g) { gadgets.push_back(g); }

}  // namespace

// A click below the tree area changes nothing, so the shown panel can be used. A click in the area
// that misses every node sets the kind to -1 and hides the panel.
void PrototypeClick() {
  if (!MouseInBox(0, 120, CurrentWindow->width, CurrentWindow->height - 1)) return;
  PrototypeNode *node = FindPrototypeNode(root);
  clickedKind = node ? node->kind : -1;
  ShowPrototypeAttributes(node);
  DirtyCurrentWindow();
}

int PrototypeClickedKind() { return clickedKind; }

Gooey *PrototypeField(const char *label) {
  for (Gooey *g : gadgets) {
    // Panels that are not showing are inactive, so their labels are never found.
    if (!g->active || g->drawFunction == nullptr) continue;
    auto *input = static_cast<TextInput *>(g->data);
    // The data is read as a text input only after keyFunction is known to be set, so keep this
    // order of tests.
    if (g->keyFunction && input && input->label && strcmp(input->label, label) == 0) return g;
  }
  return nullptr;
}

void OpenStructurePrototype() {
  if (StructurePrototype) {
    PushToWindow(StructurePrototype);
    winpop();
    PopWindow();
    return;
  }
  prefposition(200, 700, 600, 950);
  PushWindow();
  StructurePrototype = OpenWindow("The future of the object structure / scene builder...",
                                  WindowDoubleBuffer, 0, nullptr, nullptr, CheckPrototype,
                                  FreePrototypeWindow, 0, MainWindow);
  minsize(300, 250);
  winconstraints();
  AddBackdrop();
  // The tree must exist before the scroll area is added, because its configure and draw functions
  // walk it from root.
  root = BuildPrototypeSample();
  treeArea = AddScrollWindow(0, 120, StructurePrototype->width, StructurePrototype->height - 120,
                             ScrollXBar | ScrollYBar, 0, 0, 1, 1, ConfigurePrototypeTree,
                             DrawPrototypeTree);
  strcpy(soundText, "EngineNoise.aiff");
  strcpy(switchText, "1000.0");
  for (auto &n : names) n[0] = '\0';
  // Begin and End record the size of gadgets around each panel, so a gadget belongs to a kind only
  // if it is kept between that kind's two calls.
  Begin(0);
  Keep(AddTextInput(8, 80, 180, 0, "Object", "", 128, AsciiFilter, names[0], nullptr));
  Keep(AddTextInput(8, 40, 300, 0, "Emits sound", soundText, 128, AsciiFilter, soundText, nullptr));
  End(0);
  Begin(1);
  Keep(AddText(8, 100, "Node attributes:", 1));
  End(1);
  Begin(2);
  Keep(AddTextInput(8, 80, 120, 0, "Lod", "", 128, AsciiFilter, names[2], nullptr));
  Keep(AddText(GooeyRight, 90, "contains 1234 polygons", 1));
  Keep(AddTextInput(8, 45, 200, 0, "Lod switches at", switchText, 128, AsciiFilter, switchText,
                    nullptr));
  End(2);
  Begin(3);
  Keep(AddTextInput(8, 80, 200, 0, "Sub object", "", 128, AsciiFilter, names[3], nullptr));
  Keep(AddText(GooeyRight, 90, "contains 1234 polygons", 1));
  Keep(AddText(8, 45, "Attributes:", 1));
  // Static because the check boxes keep using these addresses after this function returns. The
  // settings therefore also survive closing and reopening the window.
  static int billboard = 0, backface = 0;
  AddCheckBox(GooeyRight, 45, 0, 1, 0, "Billboard", nullptr, &billboard);
  Keep(Last());
  AddCheckBox(GooeyRight, 45, 0, 1, 0, "Backface", nullptr, &backface);
  Keep(Last());
  End(3);
  clickedKind = -1;
  // Switches off every panel until a node is clicked.
  ShowPrototypeAttributes(nullptr);
  PopWindow();
}
