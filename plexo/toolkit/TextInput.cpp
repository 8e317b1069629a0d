// The single-line text input: label and lowered field over the caller's
// buffer, keyboard editing, horizontal scrolling, the red cursor, the done
// function's notices, and the floating-point and printable-text filters.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/Gadgets.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "toolkit/GraphicsBoard.h"

// Tells a done function why it runs: 1 after Enter, 0 for a notice from an edit or from
// deactivation.
int TextReturnReal = 0;

namespace {

int Descent(const TextInput *t) { return (t->flags & InputSmall) ? 3 : 4; }
int Height(const TextInput *t) { return (t->flags & InputSmall) ? 14 : 18; }

int Width(const TextInput *t, const char *text) {
  return (t->flags & InputSmall) ? SmallWidth(text) : StringWidth(text);
}

// Width of the first n characters of the text.
int PrefixWidth(const TextInput *t, int n) {
  char buffer[PathBufferSize];
  int length = int(strlen(t->buffer));
  if (n > length) n = length;
  if (n >= PathBufferSize) n = PathBufferSize - 1;
  memcpy(buffer, t->buffer, size_t(n));
  buffer[n] = '\0';
  return Width(t, buffer);
}

// Negative coordinates count from the right or top edge, the vertical ones less another 4 pixels:
// in a window 500 by 400, fieldX = -200 gives 300 and fieldY = -20 gives 376. Working this out at
// each use lets the field follow a resized window.
void Resolve(const TextInput *t, int *fieldX, int *baseline, int *labelX, int *labelY) {
  int w = CurrentWindow ? CurrentWindow->width : 0, h = CurrentWindow ? CurrentWindow->height : 0;
  *fieldX = t->fieldX < 0 ? t->fieldX + w : t->fieldX;
  *baseline = t->fieldY < 0 ? t->fieldY + h - 4 : t->fieldY;
  *labelX = t->labelX < 0 ? t->labelX + w : t->labelX;
  *labelY = t->labelY < 0 ? t->labelY + h - 4 : t->labelY;
}

void DrawTextInput(Gooey *node) {
  TextInput *t = static_cast<TextInput *>(node->data);
  int fx, base, lx, ly;
  Resolve(t, &fx, &base, &lx, &ly);
  int d = Descent(t), th = Height(t);
  int active = t->cursor != -1;
  SetColour(t->colour);
  if (t->label) {
    if (t->flags & InputSmall) {
      SmallText(lx, ly, t->label, 0xffffff);
    } else {
      DrawText(lx, ly, t->label, 0xffffff);
    }
  }
  DrawLoweredBox(fx - 8, base - d - 8, t->fieldWidth + 16, d + th + 16);
  int full = Width(t, t->buffer);
  // An inactive field shows its start, and text whose rest is narrower than the field drops its
  // scroll. The two tests below bring the cursor into view: in a field 100 wide, a cursor at 150
  // sets scroll to 52 and is drawn at fx + 98.
  if (!active || full - t->scroll < t->fieldWidth) t->scroll = 0;
  int cx = active ? fx + PrefixWidth(t, t->cursor) - t->scroll : fx;
  if (cx < fx) {
    t->scroll -= fx - cx;
    cx = fx;
  }
  if (cx > fx + t->fieldWidth - 2) {
    t->scroll += cx - (fx + t->fieldWidth - 2);
    cx = fx + t->fieldWidth - 2;
  }
  int shift = t->scroll, first = 0, length = int(strlen(t->buffer));
  // GL draws nothing of a string whose start is clipped off, so leading characters are dropped
  // until the start is at 0 or more. With fx = 20, shift = 52 and characters 9 wide, four are
  // dropped, shift becomes 16 and drawing starts at 4; the screen mask trims the rest.
  while (first < length && shift > fx) {
    char one[2] = {t->buffer[first], 0};
    shift -= Width(t, one);
    ++first;
  }
  if (PushScrmask(fx, base - d, t->fieldWidth + 1, d + th + 1)) {
    if (t->flags & InputSmall) {
      SmallText(fx - shift, base, t->buffer + first, active ? 0xffffff : 0xcccccc);
    } else {
      DrawText(fx - shift, base, t->buffer + first, active ? 0xffffff : 0xcccccc);
    }
  }
  PopScrmask();
  // Drawn after the mask is popped because the line runs one pixel past it at both ends.
  if (active) {
    cpack(0xff);
    for (int i = 0; i < 2; ++i) {
      move2i(cx + i, base - d - 1);
      draw2i(cx + i, base + th + 1);
    }
  }
}

void RedrawInput(Gooey *node) {
  TextInput *t = static_cast<TextInput *>(node->data);
  if (t->flags & InputRedrawWindow) {
    RedrawCurrentWindow();
  } else if (CurrentWindow) {
    gsync();
    FrontBuffer(1);
    DrawTextInput(node);
    FrontBuffer(0);
  }
  if ((t->flags & InputDoneEachEdit) && t->done) {
    TextReturnReal = 0;
    t->done();
  }
}

// The cursor goes behind the character under the pointer: with characters 10 wide, no scroll and a
// click 25 pixels into the field, p stops at 3. A click past the text puts it at the end.
int CheckTextInputClick(Gooey *node) {
  TextInput *t = static_cast<TextInput *>(node->data);
  int fx, base, lx, ly;
  Resolve(t, &fx, &base, &lx, &ly);
  int d = Descent(t);
  if (!MouseInBox(fx - 8, base - d - 8, t->fieldWidth + 16, d + Height(t) + 16)) return 0;
  int length = int(strlen(t->buffer)), p = 0;
  while (p <= length && !(MouseX < PrefixWidth(t, p) + fx - t->scroll)) ++p;
  t->cursor = p > length ? length : p;
  if (CurrentWindow) {
    FrontBuffer(1);
    DrawTextInput(node);
    FrontBuffer(0);
  }
  return 1;
}

void FreeTextInput(Gooey *node) {
  if (char *label = static_cast<TextInput *>(node->data)->label) Free(label);
}

}  // namespace

int InputHeight(int flags) {
  if (flags & InputLabelAbove) return (flags & InputSmall) ? 58 : 68;
  return (flags & InputSmall) ? 33 : 38;
}

// buffer belongs to the caller, has to hold size bytes and has to outlive the gadget. The label is
// copied, and FreeTextInput frees that copy.
Gooey *AddTextInput(int x, int y, int width, int flags, const char *label, const char *initial,
                    int size, CharacterFilter filter, char *buffer, void (*done)()) {
  Gooey *node = CreateEntry(sizeof(TextInput));
  TextInput *t = static_cast<TextInput *>(node->data);
  memset(t, 0, sizeof *t);
  node->drawFunction = DrawTextInput;
  node->clickFunction = CheckTextInputClick;
  node->keyFunction = TextInputKey;
  node->deselectFunction = DeactivateText;
  node->freeFunction = FreeTextInput;
  t->flags = flags;
  t->size = size;
  t->buffer = buffer;
  t->filter = filter;
  t->done = done;
  t->label = label ? CopyOfString(label) : nullptr;
  int d = Descent(t);
  int lw = label ? Width(t, label) + 16 : 0;
  int baseline = y + 8 + d;
  if (flags & InputLabelAbove) {
    t->fieldX = x;
    t->fieldY = baseline;
    t->fieldWidth = width;
    t->labelX = x - 8;
    t->labelY = y + ((flags & InputSmall) ? 17 : 22) + 24;
  } else {
    t->labelX = x;
    t->labelY = baseline;
    t->fieldY = baseline;
    t->fieldX = x + lw;
    // A positive width covers label, field and borders: 300 with lw = 66 leaves 210 for the field.
    // A width below 1 gives the field's own width instead, so -120 makes it 120 wide.
    if (width >= 1) {
      t->fieldWidth = width - lw - 24;
    } else {
      t->fieldX -= 4;
      t->fieldWidth = -width;
    }
    if (t->fieldWidth < 0) {
      fprintf(stderr, "Error in text input, width is negative (%d)...\n", t->fieldWidth);
      RingBell();
      exit(666);
    }
  }
  t->colour = CrazyColours ? RandomColour() : 0xffffff;
  t->cursor = -1;
  t->scroll = 0;
  ChangeText(node, initial);
  GooeyRight = t->fieldX + t->fieldWidth + 16;
  return node;
}

void ActivateText(Gooey *node, int redraw) {
  TextInput *t = static_cast<TextInput *>(node->data);
  t->cursor = int(strlen(t->buffer));
  if (redraw && CurrentWindow) {
    FrontBuffer(1);
    DrawTextInput(node);
    FrontBuffer(0);
  }
}

// A field without a cursor returns at once, so a second call sends no second notice. A hidden node
// loses its cursor but isn't drawn.
void DeactivateText(Gooey *node) {
  TextInput *t = static_cast<TextInput *>(node->data);
  if (t->cursor == -1) return;
  if ((t->flags & InputDoneOnDeactivate) && t->done) {
    TextReturnReal = 0;
    t->done();
  }
  t->cursor = -1;
  if (node->active && CurrentWindow) {
    FrontBuffer(1);
    DrawTextInput(node);
    FrontBuffer(0);
  }
}

// Cuts the text to size - 1 characters and leaves redrawing to the caller. memmove allows the text
// to come from the buffer itself. An active field's cursor moves to the new end, so it can't point
// past the terminator.
void ChangeText(Gooey *node, const char *text) {
  TextInput *t = static_cast<TextInput *>(node->data);
  if (!text) {
    t->buffer[0] = '\0';
  } else if (int(strlen(text)) > t->size - 1) {
    printf("Plexo: String truncated - %s\n", text);
    memmove(t->buffer, text, size_t(t->size - 1));
    t->buffer[t->size - 1] = '\0';
  } else {
    memmove(t->buffer, text, strlen(text) + 1);
  }
  if (t->cursor != -1) t->cursor = int(strlen(t->buffer));
  t->scroll = 0;
}

int TextInputKey(Gooey *node, int key) {
  TextInput *t = static_cast<TextInput *>(node->data);
  if (t->cursor == -1) return 0;
  int length = int(strlen(t->buffer));
  switch (key) {
    case 8:
      if (t->cursor > 0) {
        // The extra byte moves the terminator too: in "abcd" with the cursor at 2, three bytes
        // move down and leave "acd" with the cursor at 1.
        memmove(t->buffer + t->cursor - 1, t->buffer + t->cursor, size_t(length - t->cursor + 1));
        --t->cursor;
      }
      RedrawInput(node);
      return 1;
    case 13:
      // Deactivation comes first, so a field with InputDoneOnDeactivate gets two notices, the
      // first with TextReturnReal 0 and the second with 1.
      DeactivateText(node);
      TextReturnReal = 1;
      if (t->done) t->done();
      return 1;
    case 27:
      if (length) {
        t->buffer[0] = '\0';
        t->cursor = 0;
        RedrawInput(node);
      }
      return 1;
    case 128:
    case 129: {
      int k = key;
      // The filter is asked with a cursor of -1; a nonzero answer means it has dealt with the key,
      // and the cursor stays put.
      if (t->filter && t->filter(&k, -1, t->buffer)) return 1;
      int target = key == 128 ? 0 : length;
      if (t->cursor != target) {
        t->cursor = target;
        RedrawInput(node);
      }
      return 1;
    }
    case 130:
      if (t->cursor > 0) {
        --t->cursor;
        RedrawInput(node);
      }
      return 1;
    case 131:
      if (t->cursor < length) {
        ++t->cursor;
        RedrawInput(node);
      }
      return 1;
    default:
      break;
  }
  // The filter works on a copy since it may swap the key. The length test below keeps a byte for
  // the terminator: size 8 takes its seventh character at length 6 and refuses an eighth.
  int k = key;
  int accepted = t->filter ? t->filter(&k, t->cursor, t->buffer)
                           : (k < 128 && (isalnum(k) || k == ' '));
  if (accepted && k > 0 && k < 256 && length + 1 != t->size && length + 1 < t->size) {
    memmove(t->buffer + t->cursor + 1, t->buffer + t->cursor, size_t(length - t->cursor + 1));
    t->buffer[t->cursor++] = char(k);
  }
  RedrawInput(node);
  return 1;
}

// Exponents are refused, and a comma is stored as a point. The up and down keys, 128 and 129, get
// 0 here, which lets TextInputKey move the cursor.
int FPFilter(int *key, int cursor, const char *text) {
  if (*key == ',') *key = '.';
  if (*key == '-') return cursor == 0 && !strchr(text, '-');
  if (*key == '.') return !strchr(text, '.');
  return *key >= '0' && *key <= '9';
}

int PositiveFPFilter(int *key, int cursor, const char *text) {
  if (*key == '-') return 0;
  return FPFilter(key, cursor, text);
}

int AsciiFilter(int *key, int, const char *) { return *key >= 32 && *key <= 126; }
