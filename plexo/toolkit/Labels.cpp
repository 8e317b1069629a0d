// The backdrop that paints a window's background, white and dim text labels,
// and custom gadgets with the owner's own draw and click functions.
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

void DrawBackdrop(Gooey *) {
  if (!CurrentWindow) return;
  // A background of 0 selects the default colour, so a window cannot ask for black by setting 0.
  cpack(CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground);
  clear();
}

void DrawLabel(Gooey *node, uint32_t colour) {
  TextLabel *t = static_cast<TextLabel *>(node->data);
  int x = t->x, y = t->y;
  if (CurrentWindow) {
    // Negative positions count from the right or top edge and are resolved at each draw, so the
    // label follows the window's current size: x -50 in a window 400 wide is drawn at 350.
    if (x < 0) x += CurrentWindow->width;
    if (y < 0) y += CurrentWindow->height;
  }
  if (t->normalFont) {
    DrawText(x, y, t->label, colour);
  } else {
    SmallText(x, y, t->label, colour);
  }
}

void DrawTextLabel(Gooey *node) { DrawLabel(node, 0xffffff); }
void DrawDimTextLabel(Gooey *node) { DrawLabel(node, 0xc0c0c0); }
void FreeTextLabel(Gooey *node) { Free(static_cast<TextLabel *>(node->data)->label); }

Gooey *AddLabel(int x, int y, const char *text, int normalFont, void (*draw)(Gooey *)) {
  Gooey *node = CreateEntry(sizeof(TextLabel));
  TextLabel *t = static_cast<TextLabel *>(node->data);
  t->x = x;
  t->y = y;
  t->label = CopyOfString(text ? text : "");
  t->normalFont = normalFont;
  node->drawFunction = draw;
  node->freeFunction = FreeTextLabel;
  // Leaves the x where a next gadget can start, 8 past the text. It uses x as passed, so for a
  // negative x the result is still relative to the right edge.
  GooeyRight = x + (normalFont ? StringWidth(t->label) : SmallWidth(t->label)) + 8;
  return node;
}

// This fills the node's data, so the owner of a gadget made by Plexo_AddGadget must not keep data
// of its own there; AddGadget is the one that offers a block.
struct Forward {
  void (*draw)(Gooey *);
  int (*click)(Gooey *);
};

void ForwardGadgetDraw(Gooey *node) {
  Forward *f = static_cast<Forward *>(node->data);
  if (f->draw) f->draw(node);
}

int ForwardGadgetClick(Gooey *node) {
  Forward *f = static_cast<Forward *>(node->data);
  // Without a click function the answer is 0, which lets CheckGooeyClick go on to later nodes.
  return f->click ? f->click(node) : 0;
}

}  // namespace

Gooey *AddBackdrop() {
  Gooey *node = CreateEntry(0);
  node->drawFunction = DrawBackdrop;
  return node;
}

Gooey *AddText(int x, int y, const char *text, int normalFont) {
  return AddLabel(x, y, text, normalFont, DrawTextLabel);
}

Gooey *AddDimText(int x, int y, const char *text, int normalFont) {
  return AddLabel(x, y, text, normalFont, DrawDimTextLabel);
}

Gooey *AddGadget(void (*draw)(Gooey *), int (*click)(Gooey *), int dataSize) {
  Gooey *node = CreateEntry(dataSize);
  // CreateEntry does not clear the data block, so it is zeroed here to give the owner's functions
  // a known start.
  if (node->data) memset(node->data, 0, unsigned(dataSize));
  node->drawFunction = draw;
  node->clickFunction = click;
  return node;
}

Gooey *Plexo_AddGadget(void (*draw)(Gooey *), int (*click)(Gooey *)) {
  Gooey *node = CreateEntry(sizeof(Forward));
  Forward *f = static_cast<Forward *>(node->data);
  f->draw = draw;
  f->click = click;
  node->drawFunction = ForwardGadgetDraw;
  node->clickFunction = ForwardGadgetClick;
  return node;
}
