// Menus: the bar gadget with its drop-down panels, popup menus, cascading
// submenus, shortcut hints, tick boxes, dimmed and hidden items, separators
// and headings, drawn in the pop-up planes over the window's own picture.
#include "toolkit/Menus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "toolkit/Allocator.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

// Blank beside each title of a menu bar: the main window's nine headers, the
// mode buttons and the "Edit scene" box fit across its 750 pixels.
const int HeaderPad = 14;

namespace {

// Raised when a menu session starts and cleared by the first BeginMenuDrawing after it, so the
// colour map is written once per session, not on every redraw.
int loadColours = 0;
// While set, MenuColour selects colour 0 whatever index it is given, so running the drawing code
// again over the same geometry clears what it drew.
int eraseMode = 0;

// Belongs to the start entry. The end entry holds only a pointer to it, so both share the width
// saved during a draw.
struct Chop {
  int32_t right, savedWidth;
};
// The start entry still waiting for its end while a window is being built. There is one slot, so
// chops cannot nest.
Chop *openChop = nullptr;

// Full-screen mode lets panels reach beyond the current window, and the translate keeps
// coordinates relative to that window's origin. Each call needs a matching EndMenuDrawing. The
// draw mode is set before mapcolor because the colour map written is the one of the current mode.
void BeginMenuDrawing() {
  fullscrn();
  if (CurrentWindow) translate(float(CurrentWindow->originX), float(CurrentWindow->originY), 0);
  drawmode(PUPDRAW);
  if (loadColours) {
    mapcolor(1, 172, 172, 172);
    mapcolor(2, 0, 0, 0);
    mapcolor(3, 255, 255, 255);
    gflush();
    loadColours = 0;
  }
}

void EndMenuDrawing() {
  endfullscrn();
  drawmode(NORMALDRAW);
  VanillaView();
}

// Indexes 4 and 5 are switches, not colours, and select nothing: 4 starts erasing and 5 ends it.
// In between, a request for 2 sets colour 0 instead. Drawing code must take its colours through
// here, or its pixels would stay on screen after an erase.
void MenuColour(int index) {
  if (!eraseMode) {
    if (index == 4) {
      eraseMode = 1;
    } else {
      color(Colorindex(index));
    }
  } else if (index == 5) {
    eraseMode = 0;
  } else {
    color(0);
  }
}

// Takes a size, while rectfi takes inclusive corners, hence the -1: x = 10 with w = 25 covers
// pixels 10 to 34.
void Fill(int x, int y, int w, int h, int index) {
  MenuColour(index);
  rectfi(x, y, x + w - 1, y + h - 1);
}

void Line(int x1, int y1, int x2, int y2, int index) {
  MenuColour(index);
  move2i(x1, y1);
  draw2i(x2, y2);
}

void DrawDitheredBox(int x, int y, int w, int h, int a, int b) {
  setpattern(1);
  Fill(x, y, w, h, a);
  setpattern(2);
  Fill(x, y, w, h, b);
  // Pattern 0 is put back so that later fills are not stippled.
  setpattern(0);
}

void DitheredLine(int x1, int y1, int x2, int y2) {
  setlinestyle(1);
  Line(x1, y1, x2, y2, 1);
  setlinestyle(2);
  Line(x1, y1, x2, y2, 2);
  setlinestyle(0);
}

// The box given is the inside of the panel. The frame lies outside it and takes three pixels on
// each side, a figure that FitMenuPanel's margins rely on.
void DrawMenuPanelFrame(int x, int y, int w, int h) {
  MenuColour(2);
  recti(x - 3, y - 3, x + w + 2, y + h + 2);
  for (int d = 2; d >= 1; --d) {
    int l = x - d, b = y - d, r = x + w - 1 + d, t = y + h - 1 + d;
    Line(l, t, r, t, 3);
    Line(r, b, r, t, 3);
    DitheredLine(l, b, l, t);
    DitheredLine(l, b, r, b);
  }
}

void SunkenBox(int x1, int y1, int x2, int y2) {
  Fill(x1, y1, x2 - x1 + 1, y2 - y1 + 1, 1);
  Line(x1, y2, x2, y2, 2);
  Line(x2, y1, x2, y2, 2);
  Line(x1, y1, x1, y2, 3);
  Line(x1, y1, x2, y1, 3);
}

void DrawMenuItem(MenuItemRec *item) {
  int x = item->x, y = item->y, right = x + item->width - 1, top = y + item->height - 1;
  if (eraseMode) {
    // The separator occupies the three pixels below the row, so erasing has to reach down that far
    // too.
    int extra = item->kind == MenuItemThenLine ? 3 : 0;
    Fill(x, y - extra, item->width, item->height + extra, 0);
    return;
  }
  // A row whose submenu is open stays sunken even after the highlight has moved into that submenu.
  if (!item->highlighted && !item->open) {
    if (item->kind == MenuHeading) {
      Fill(x, y, item->width, item->height, 1);
      Line(x, top, right, top, 3);
      Line(x, y, x, top, 2);
      Line(x, y, right, y, 2);
    } else if (item->dimmed) {
      Fill(x, y, item->width, item->height, 1);
    } else {
      DrawDitheredBox(x, y, item->width, item->height, 1, 3);
    }
  } else {
    SunkenBox(x, y, right, top);
  }
  if (item->kind == MenuItemThenLine) {
    DrawDitheredBox(x, y - 2, item->width, 2, 1, 3);
    Line(x, y - 2, right, y - 2, 2);
    Line(x, y - 3, right, y - 3, 3);
  }
  // checkColumn applies to the whole panel and only reserves the space; the row's own state
  // decides whether it gets a box.
  if (item->checkColumn && (item->state & MenuHasTick)) {
    SunkenBox(x + 7, y + 5, x + 20, y + 18);
    if (item->state & MenuTicked) {
      MenuColour(2);
      DrawTick(x + 7, y + 6, 14.4);
    }
  }
  // A greyed entry is written whole in white on plain grey: a stipple over
  // the text would take thin letters away.
  MenuColour(item->dimmed ? 3 : 2);
  cmov2i(item->textX, y + 6);
  font(MenuFont);
  charstr(item->label);
  if (item->keyText) {
    cmov2i(item->keyX, y + 6);
    charstr(item->keyText);
  }
  if (item->submenu) {
    int w = item->width;
    MenuColour(3);
    bgnpolygon();
    // Right-pointing arrow centred on the 23-pixel row. With x = 0 and w = 100 the tip is at 96
    // and the base at 88, from y + 7 to y + 15.
    int32_t a[2] = {x + w - 4, y + 11}, b[2] = {x + w - 12, y + 15}, c[2] = {x + w - 12, y + 7};
    v2i(a);
    v2i(b);
    v2i(c);
    endpolygon();
    MenuColour(2);
    bgnclosedline();
    v2i(a);
    v2i(b);
    v2i(c);
    endclosedline();
  }
}

// The size of a panel and of its parts, from its rows' states now.
struct PanelLayout {
  MenuItemRec *rows;
  // titleWidth is 0 for a panel without a title. hintsEnd is an offset from the panel's left edge,
  // not a window coordinate.
  int titleWidth, margin, hintsEnd, width, height, checkColumn, headings, widestHint;
};

// Also refreshes each row's state and dimmed flag by calling its check function, so DrawMenuItem
// depends on this having run. The list must not be empty, as its first record is read at once.
PanelLayout MeasureMenuPanel(MenuItemRec *items) {
  PanelLayout l{};
  l.rows = items;
  if (items->kind == MenuTitle) {
    l.titleWidth = items->textWidth + 20;
    l.rows = items->next;
  }
  int widest = 0, hints = 0, submenus = 0;
  for (MenuItemRec *r = l.rows; r; r = r->next) {
    // Ticks and dimming are asked for again at each measurement, whereas MenuHidden only counts
    // when BuildMenuItems makes the rows.
    r->state = r->check ? r->check() : 0;
    r->dimmed = (r->state & MenuDimmed) != 0;
    if (r->state & MenuHasTick) l.checkColumn = 1;
    if (r->textWidth + r->keyWidth > widest) widest = r->textWidth + r->keyWidth;
    if (r->keyText) hints = 1;
    if (r->keyWidth > l.widestHint) l.widestHint = r->keyWidth;
    if (r->kind == MenuHeading) l.headings = 1;
    if (r->submenu) submenus = 1;
    l.height += 23 + (r->kind == MenuItemThenLine ? 3 : 0);
  }
  l.margin = l.checkColumn ? 28 : 8;
  // With a tick column, a widest row of 90, hints and no headings, this gives 28 + 90 + 40 = 158.
  // A submenu arrow then makes the width 158 + 8 + 12 = 178.
  l.hintsEnd = l.margin + widest + (l.headings ? 12 : 0) + (hints ? 40 : 0);
  l.width = l.hintsEnd + (submenus ? 8 : 0) + 12;
  if (l.width < l.titleWidth) l.width = l.titleWidth;
  // Two more pixels above a first row that is not a heading; OpenMenuPanel starts such a row two
  // pixels lower to match.
  if (!l.rows || l.rows->kind != MenuHeading) l.height += 2;
  return l;
}

// Where the pop-up planes show, in the current window's coordinates: the
// program's top-level window that holds it (a panel drawn past its edges
// would be cut).
void MenuRoom(int *left, int *bottom, int *right, int *top) {
  Window *outer = CurrentWindow;
  while (outer && (outer->flags & WindowSubwindow) && outer->parent) outer = outer->parent;
  // getorigin reports on the current window, so the outer one is made current for the second
  // reading. With origins at x = 300 and 100 and an outer width of 750, the room runs from -200 to
  // 549.
  int32_t x = 0, y = 0, ox = 0, oy = 0, w = 0, h = 0;
  getorigin(&x, &y);
  PushToWindow(outer);
  getorigin(&ox, &oy);
  getsize(&w, &h);
  PopWindow();
  *left = ox - x;
  *bottom = oy - y;
  *right = *left + w - 1;
  *top = *bottom + h - 1;
}

// Moves a panel whose upper-left corner is (x, y) until its frames, the
// title's included, lie inside the room; a panel taller than the room keeps
// its top in sight.
void FitMenuPanel(const PanelLayout &l, int *x, int *y) {
  if (!CurrentWindow) return;
  int left, bottom, right, top;
  MenuRoom(&left, &bottom, &right, &top);
  // The order settles conflicts: the left edge is corrected after the right and the top after the
  // bottom, so in a room that is too small the upper-left part stays visible.
  if (*x + l.width + 2 > right) *x = right - l.width - 2;
  if (*x - 3 < left) *x = left + 3;
  if (*y - l.height - 6 < bottom) *y = bottom + l.height + 6;
  // Top of the highest frame: a title box starts at y + 8, is 25 high and has its frame outside
  // that, while the bare panel's frame ends just above y.
  int above = *y + (l.titleWidth ? 35 : 3);
  if (above > top) *y -= above - top;
}

// Lays out and draws one panel, and in erase mode clears it. The row positions stored here are
// what FindMenuItemUnderMouse and RedrawItem use later, so a panel has to pass through here before
// either can work on it.
void OpenMenuPanel(int x, int y, MenuItemRec *items) {
  PanelLayout l = MeasureMenuPanel(items);
  // The requested corner is kept, not the fitted one, so a redraw starts from the same request and
  // works out the position and title placement afresh.
  items->panelX = x;
  items->panelY = y;
  const int askedX = x;
  FitMenuPanel(l, &x, &y);
  BeginMenuDrawing();
  MenuItemRec *rows = l.rows;
  int tw = l.titleWidth, checkColumn = l.checkColumn, headings = l.headings, widestHint = l.widestHint;
  int m = l.margin, e = x + l.hintsEnd, width = l.width, height = l.height;
  if (tw) {
    // A panel moved to fit keeps its title where it was asked for (over its
    // own header, not another's), as far as the panel reaches.
    int tx = askedX < x ? x : askedX > x + width - tw ? x + width - tw : askedX;
    items->titleX = tx;
    DrawMenuPanelFrame(tx, y + 8, tw, 25);
    Fill(tx, y + 8, tw, 25, 1);
    MenuColour(2);
    cmov2i(tx + 8, y + 15);
    font(MenuFont);
    charstr(items->label);
  }
  DrawMenuPanelFrame(x, y - (height + 4) + 1, width, height + 4);
  DrawDitheredBox(x, y - 2, width, 3, 1, 3);
  // A heading covers part of the strip just drawn along the top; other rows start below it.
  int rowY = (rows && rows->kind == MenuHeading) ? y - 23 : y - 25;
  for (MenuItemRec *r = rows; r; r = r->next) {
    r->x = x;
    r->y = rowY;
    r->width = width;
    r->height = 23;
    r->textX = x + m + ((headings && r->kind != MenuHeading) ? 12 : 0);
    r->checkColumn = checkColumn;
    // Centres the hint in a column as wide as the widest one. With e = 158, widestHint 40 and
    // keyWidth 20, it starts at 128 in a column from 118 to 158.
    r->keyX = e - (r->keyWidth + widestHint) / 2;
    DrawMenuItem(r);
    rowY -= 23 + (r->kind == MenuItemThenLine ? 3 : 0);
  }
  // rowY has already moved one row past the last, so rowY + 20 puts this strip directly beneath
  // the last row or its separator.
  DrawDitheredBox(x, rowY + 20, width, 3, 1, 3);
  EndMenuDrawing();
}

// Takes the first record of a panel, since that one holds panelX and panelY, then follows the open
// flags down through the submenus.
void RedrawMenuPanels(MenuItemRec *items) {
  OpenMenuPanel(items->panelX, items->panelY, items);
  for (MenuItemRec *r = items; r; r = r->next)
    if (r->submenu && r->open) RedrawMenuPanels(r->submenu);
}

// Finds nested panels by their open flags, so it has to run before ResetMenuItems clears them, or
// deeper panels would be left on screen.
void EraseMenuPanels(MenuItemRec *items) {
  MenuColour(4);
  RedrawMenuPanels(items);
  MenuColour(5);
}

void ResetMenuItems(MenuItemRec *items) {
  for (MenuItemRec *r = items; r; r = r->next) {
    r->open = r->highlighted = 0;
    if (r->submenu) ResetMenuItems(r->submenu);
  }
}

void RedrawItem(MenuItemRec *item) {
  BeginMenuDrawing();
  DrawMenuItem(item);
  EndMenuDrawing();
}

MenuItemRec *FindOpenSibling(MenuItemRec *r) {
  for (MenuItemRec *s = r->first; s; s = s->next)
    if (s != r && s->submenu && s->open) return s;
  return nullptr;
}

// Moves the highlight to the row under the pointer and opens or closes submenus to suit. Off every
// row, only the highlight goes: open submenus stay, which lets the pointer cross the gap between a
// row and its submenu.
void TrackMenuHover(MenuItemRec *items, MenuItemRec **chosen) {
  MenuItemRec *r = FindMenuItemUnderMouse(items);
  if (!r) {
    if (*chosen) {
      (*chosen)->highlighted = 0;
      RedrawItem(*chosen);
      *chosen = nullptr;
    }
    return;
  }
  if (r == *chosen) return;
  // Only the panel holding the new row is searched, so moving into a submenu does not close the
  // row it came from.
  if (MenuItemRec *sibling = FindOpenSibling(r)) {
    sibling->open = 0;
    EraseMenuPanels(sibling->submenu);
    RedrawItem(sibling);
  }
  MenuItemRec *old = *chosen;
  if (old) old->highlighted = 0;
  *chosen = r;
  r->highlighted = 1;
  // A row in another panel may belong to a submenu erased just above, and drawing it would put it
  // back on screen.
  if (old && old->first == r->first) RedrawItem(old);
  RedrawItem(r);
  if (r->submenu && !r->open) {
    r->open = 1;
    // Flags left from the last time this submenu was shown would otherwise draw rows as
    // highlighted or open.
    ResetMenuItems(r->submenu);
    // To the right of its row; where the room ends there, to the left of
    // the panel.
    int x = r->x + r->width + 8, left, bottom, right, top;
    MenuRoom(&left, &bottom, &right, &top);
    int width = MeasureMenuPanel(r->submenu).width;
    // Goes to the left only if the panel fits there, frame included; otherwise it stays on the
    // right and FitMenuPanel shifts it.
    if (x + width + 2 > right && r->x - 8 - width - 3 >= left) x = r->x - 8 - width;
    // OpenMenuPanel places a first row that is not a heading 25 below the given y, so that row
    // lines up with its parent unless the panel is moved to fit.
    OpenMenuPanel(x, r->y + 25, r->submenu);
  }
}

// Handles one queue reading per call and returns 1 when tracking should stop: on a negative
// result, on the button's release event, or when the queue gives nothing and the button is already
// up.
int ReleaseRead(int button) {
  int device;
  short value;
  int result = KeepQueueHappy(&device, &value);
  if (result < 0) return 1;
  if (result > 0 && device == button && value == 0) return 1;
  // A release that the queue no longer brings (the window went away).
  return result == 0 && !getbutton(Device(button));
}

void DrawMenuBar(Gooey *node) {
  MenuBar *bar = static_cast<MenuBar *>(node->data);
  if (!CurrentWindow) return;
  int h = CurrentWindow->height;
  SetColour(0xffffff);
  DrawBox(0, h - 35, CurrentWindow->width, 35, 8);
  cpack(0);
  int x = 12;
  // Header positions are set while drawing, and both the hit test and OpenHeader read them, so the
  // bar must have been drawn before it can be clicked.
  for (MenuHeader *header = bar->headers; header; header = header->next) {
    header->x = x;
    header->y = h - 35;
    cmov2i(x + HeaderPad / 2, header->y + 11);
    font(MenuFont);
    charstr(header->title);
    x += header->width;
  }
}

MenuHeader *FindMenuHeaderUnderMouse(MenuBar *bar) {
  if (!CurrentWindow || !(MouseY > CurrentWindow->height - 35 && MouseY < CurrentWindow->height))
    return nullptr;
  for (MenuHeader *header = bar->headers; header; header = header->next)
    if (header->x <= MouseX && MouseX < header->x + header->width) return header;
  return nullptr;
}

// The offsets put the panel's title over the bar. In a window 500 high the bar covers 465 to 499,
// the panel's y is 461 and its title box covers 469 to 493.
void OpenHeader(MenuHeader *header) {
  ResetMenuItems(header->items);
  OpenMenuPanel(header->x + 4, header->y - 4, header->items);
}

// Returns 0 for a click outside the headers. Otherwise the whole menu session, action included,
// runs before this returns.
int CheckMenuBarClick(Gooey *node) {
  MenuBar *bar = static_cast<MenuBar *>(node->data);
  MenuHeader *header = FindMenuHeaderUnderMouse(bar);
  if (!header) return 0;
  return OpenMenuOfHeader(node, header);
}

// The header's title is a copy separate from the title record's label, so both are freed.
void FreeMenuBar(Gooey *node) {
  MenuBar *bar = static_cast<MenuBar *>(node->data);
  for (MenuHeader *header = bar->headers; header;) {
    MenuHeader *next = header->next;
    Free(header->title);
    FreeMenuItems(header->items);
    Free(header);
    header = next;
  }
}

// Narrows the current window's recorded width, so a menu bar drawn between the two chop entries
// stops at chop->right. DrawMenuChopEnd must follow in the same draw to restore it.
void DrawMenuChopStart(Gooey *node) {
  Chop *chop = static_cast<Chop *>(node->data);
  if (!CurrentWindow) return;
  chop->savedWidth = CurrentWindow->width;
  CurrentWindow->width = chop->right;
}

void DrawMenuChopEnd(Gooey *node) {
  Chop *chop = *static_cast<Chop **>(node->data);
  if (!CurrentWindow) return;
  CurrentWindow->width = chop->savedWidth;
  // A background of 0 counts as unset and takes the default. The width is restored first because
  // the strip is painted out to the full width.
  cpack(CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground);
  rectfi(chop->right, CurrentWindow->height - 35, CurrentWindow->width, CurrentWindow->height);
}

}  // namespace

// The result is either a literal or the caller's buffer, so it must not be freed and must be
// copied if it is to outlive the buffer. A negative key is an Alt combination: -83 gives "Alt+S".
const char *MenuKeyText(int key, char buffer[16]) {
  if (key == 0) return nullptr;
  if (key < 0) {
    snprintf(buffer, 16, "Alt+%c", char(-key));
    return buffer;
  }
  switch (key) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "SPC";
    case 144: return "Insert";
    case 145: return "PgUp";
    case 146: return "PgDown";
    case 147: return "Home";
    case 148: return "End";
    case 150: return "[2xClick]";
    case 151: return "[Shift+Leftmouse]";
    case 152: return "[Shift+Middle]";
    default: break;
  }
  if (key >= 33 && key <= 127) {
    buffer[0] = char(key);
    buffer[1] = '\0';
    return buffer;
  }
  return "????";
}

// Copies a static definition into linked records, submenus included. The array carries no count,
// so it must end with a MenuLast entry. The result is null if every entry is hidden.
MenuItemRec *BuildMenuItems(const MenuEntry *definition) {
  MenuItemRec *first = nullptr, *last = nullptr;
  for (const MenuEntry *e = definition;; ++e) {
    // Asked once, at build time: a pull-down menu keeps the answer as long as its bar exists,
    // while a popup asks again each time it opens.
    if (!(e->check && (e->check() & MenuHidden))) {
      MenuItemRec *item = static_cast<MenuItemRec *>(Allocate(sizeof(MenuItemRec)));
      // FreeMenuItems and the hit test rely on these zeros: no hint text, no submenu, and a width
      // of 0 until the row is laid out.
      memset(item, 0, sizeof *item);
      if (last) {
        last->next = item;
      } else {
        first = item;
      }
      last = item;
      item->kind = e->kind;
      item->label = CopyOfString(e->label ? e->label : "");
      item->textWidth = MenuTextWidth(item->label);
      item->id = e->id;
      item->check = e->check;
      char buffer[16];
      if (const char *hint = MenuKeyText(e->key, buffer)) {
        item->keyText = CopyOfString(hint);
        item->keyWidth = MenuTextWidth(hint);
      }
      if (e->submenu) item->submenu = BuildMenuItems(e->submenu);
    }
    // Tested outside the hidden check, so a hidden last entry still ends the list.
    if (e->kind == MenuLast) break;
  }
  for (MenuItemRec *r = first; r; r = r->next) r->first = first;
  return first;
}

void FreeMenuItems(MenuItemRec *items) {
  while (items) {
    MenuItemRec *next = items->next;
    // A row without a submenu passes null here, and the loop simply does not run.
    FreeMenuItems(items->submenu);
    Free(items->label);
    if (items->keyText) Free(items->keyText);
    Free(items);
    items = next;
  }
}

MenuItemRec *FindMenuItemUnderMouse(MenuItemRec *items) {
  for (MenuItemRec *r = items; r; r = r->next) {
    // Open submenus are searched before the row itself, so where panels overlap the deeper one
    // wins.
    if (r->submenu && r->open)
      if (MenuItemRec *deeper = FindMenuItemUnderMouse(r->submenu)) return deeper;
    // A width of 0 marks a record that has not been laid out. Dimmed rows are passed over, so they
    // can be neither highlighted nor chosen, nor can they open a submenu.
    if (r->width && MouseInBox(r->x, r->y, r->width, r->height) && !r->dimmed &&
        r->kind != MenuTitle && r->kind != MenuHeading)
      return r;
  }
  return nullptr;
}

int OpenMenuOfHeader(Gooey *node, MenuHeader *header) {
  MenuBar *bar = static_cast<MenuBar *>(node->data);
  Window *window = CurrentWindow;
  loadColours = 1;
  MenuItemRec *chosen = nullptr;
  MenuItemRec *current = header->items;
  OpenHeader(header);
  if (!ReleaseRead(LEFTMOUSE)) {
    do {
      // Gives up the processor for a clock tick between polls instead of spinning.
      sginap(1);
      PushToWindow(window);
      ReadMousePos();
      MenuHeader *other = FindMenuHeaderUnderMouse(bar);
      // With the pointer off the headers, or on the one already open, the current menu stays.
      if (other && other->items != current) {
        EraseMenuPanels(current);
        current = other->items;
        // The old choice belongs to the panel just erased; keeping it would run its action on
        // release.
        chosen = nullptr;
        OpenHeader(other);
      }
      TrackMenuHover(current, &chosen);
      PopWindow();
    } while (!ReleaseRead(LEFTMOUSE));
  }
  PushToWindow(window);
  EraseMenuPanels(current);
  PopWindow();
  // Runs after the panels are erased, so the action does not start with a menu on screen. A row
  // that has a submenu can be chosen as well, and passes its own id.
  if (chosen && bar->action) bar->action(chosen->id);
  return 1;
}

Gooey *AddPullDownMenu(MenuEntry *const definitions[], void (*action)(int id)) {
  Gooey *node = CreateEntry(sizeof(MenuBar));
  MenuBar *bar = static_cast<MenuBar *>(node->data);
  bar->action = action;
  bar->headers = nullptr;
  node->drawFunction = DrawMenuBar;
  node->clickFunction = CheckMenuBarClick;
  node->freeFunction = FreeMenuBar;
  // Without definitions the bar is still made, only empty, and GooeyRight gets a fixed value.
  if (!definitions || !definitions[0]) {
    GooeyRight = 36;
    return node;
  }
  int sum = 0;
  MenuHeader **tail = &bar->headers;
  for (int i = 0; definitions[i]; ++i) {
    MenuItemRec *items = BuildMenuItems(definitions[i]);
    // The first visible entry must be the title, since its label becomes the header's text.
    if (!items || items->kind != MenuTitle) {
      fprintf(stderr, "Menu entry has no title\n");
      exit(666);
    }
    MenuHeader *header = static_cast<MenuHeader *>(Allocate(sizeof(MenuHeader)));
    memset(header, 0, sizeof *header);
    header->items = items;
    header->title = CopyOfString(items->label);
    header->width = MenuTextWidth(header->title) + HeaderPad;
    sum += header->width;
    *tail = header;
    tail = &header->next;
  }
  // Mirrors DrawMenuBar, which starts at 12 and advances by each width: headers of 60 and 80 give
  // 164. AddMenuChopEnd reads this value.
  GooeyRight = 12 + sum + 12;
  return node;
}

// Tracks the menu until the button is released and returns the chosen id, or -1 for none. The
// panel opens with its top 8 below the pointer, so unless it is moved to fit, no row is chosen
// before the mouse moves.
int DoPopupMenu(const MenuEntry *definition, int button) {
  MenuItemRec *items = BuildMenuItems(definition);
  loadColours = 1;
  ResetMenuItems(items);
  OpenMenuPanel(MouseX - 20, MouseY - 8, items);
  MenuItemRec *chosen = nullptr;
  Window *window = CurrentWindow;
  while (!ReleaseRead(button)) {
    sginap(1);
    PushToWindow(window);
    ReadMousePos();
    TrackMenuHover(items, &chosen);
    PopWindow();
  }
  PushToWindow(window);
  EraseMenuPanels(items);
  PopWindow();
  // Read before the records are freed, as chosen points into them.
  int id = chosen ? chosen->id : -1;
  FreeMenuItems(items);
  return id;
}

Gooey *AddMenuChopStart() {
  Gooey *node = CreateEntry(sizeof(Chop));
  Chop *chop = static_cast<Chop *>(node->data);
  chop->right = 0;
  chop->savedWidth = 0;
  node->drawFunction = DrawMenuChopStart;
  openChop = chop;
  return node;
}

Gooey *AddMenuChopEnd() {
  Gooey *node = CreateEntry(sizeof(Chop *));
  *static_cast<Chop **>(node->data) = openChop;
  node->drawFunction = DrawMenuChopEnd;
  // Takes the right edge left by whatever was added since the start entry, so the menu bar has to
  // be added between the two.
  if (openChop) openChop->right = GooeyRight;
  GooeyRight += 16;
  openChop = nullptr;
  return node;
}
