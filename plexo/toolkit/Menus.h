// Pull-down menu bars, popup menus and menu chops, built from static menu
// definitions and drawn in the pop-up planes.
#pragma once

#include <cstdint>

struct Gooey;

// Kinds of a menu definition entry.
const int MenuItem = 0, MenuTitle = 1, MenuLast = 2, MenuItemThenLine = 3, MenuHeading = 4;
// Bits of a check function's result.
const int MenuHidden = 1, MenuDimmed = 2, MenuHasTick = 4, MenuTicked = 8;

struct MenuEntry {
  const char *label;
  int32_t kind;
  int16_t id;
  int16_t key;
  MenuEntry *submenu = nullptr;
  int (*check)() = nullptr;
};

struct MenuItemRec {
  MenuItemRec *submenu, *next, *first;
  char *label, *keyText;
  int32_t textX, textWidth, keyX, keyWidth, id, open, highlighted, dimmed, checkColumn, kind,
      state, x, y, width, height, panelX, panelY;
  // A panel's first record: where its title was drawn (over the header it
  // belongs to, while the panel lies beside it).
  int32_t titleX;
  int (*check)();
};

struct MenuHeader {
  MenuHeader *next;
  MenuItemRec *items;
  int32_t x, y, width;
  char *title;
};

struct MenuBar {
  void (*action)(int id);
  MenuHeader *headers;
};

// The shortcut hint of a key code ("Alt+S", "Home", "????"), or null for 0.
const char *MenuKeyText(int key, char buffer[16]);
MenuItemRec *BuildMenuItems(const MenuEntry *definition);
void FreeMenuItems(MenuItemRec *items);

Gooey *AddPullDownMenu(MenuEntry *const definitions[], void (*action)(int id));
int DoPopupMenu(const MenuEntry *definition, int button);
Gooey *AddMenuChopStart();
Gooey *AddMenuChopEnd();
// Opens a bar's menu under its header as a click would and tracks it until
// the left button is released (exposed so that tests can drive a menu).
int OpenMenuOfHeader(Gooey *bar, MenuHeader *header);
// The item row under the pointer in an open panel tree, or null.
MenuItemRec *FindMenuItemUnderMouse(MenuItemRec *items);
