/*
 * Builds the resource tables that a demonstration program hands to the framework as one value. A
 * fixed prompt table is copied, the program's own texts are laid over it, and menus, accelerators,
 * images, icons and the About box are filled in around the same command numbers. Those numbers tie
 * the parts together: a menu item, its key and its prompt work as one command only while they
 * agree.
 */
#include "shell/DemoResources.h"

namespace {

// Built on first use: the programs make their resources while static objects
// are still being constructed.
const std::map<UINT, std::string>& prompts() {
  // The part before the newline is the status-bar prompt, and the part after it is the tool tip,
  // as MFC splits such strings.
  static const std::map<UINT, std::string> table = {
    {57600, "Create a new document\nNew"},
    {57601, "Open an existing document\nOpen"},
    {57602, "Close the active document\nClose"},
    {57603, "Save the active document\nSave"},
    {57604, "Save the active document with a new name\nSave As"},
    {57605, "Change the printing options\nPage Setup"},
    {57606, "Change the printer and printing options\nPrint Setup"},
    {57607, "Print the active document\nPrint"},
    {57608, "Display full pages\nPrint Preview"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {57632, "Erase the selection\nErase"},
    {57633, "Erase everything\nErase All"},
    {57634, "Copy the selection and put it on the Clipboard\nCopy"},
    {57635, "Cut the selection and put it on the Clipboard\nCut"},
    {57636, "Find the specified text\nFind"},
    {57637, "Insert Clipboard contents\nPaste"},
    {57640, "Repeat the last action\nRepeat"},
    {57641, "Replace specific text with different text\nReplace"},
    {57642, "Select the entire document\nSelect All"},
    {57643, "Undo the last action\nUndo"},
    {57644, "Redo the previously undone action\nRedo"},
    {57653, "Split the active window into panes\nSplit"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {57680, "Switch to the next window pane\nNext Pane"},
    {57681, "Switch back to the previous window pane\nPrevious Pane"},
    {59136, "EXT"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59140, "OVR"},
    {59141, "REC"},
    {59392, "Show or hide the toolbar\nToggle ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
  };
  return table;
}

AfxPopup viewMenu() { return {"&View", {{59392, "&Toolbar"}, {59393, "&Status Bar"}}}; }

}  // namespace

AfxResources makeDemoResources(const DemoTexts& t) {
  AfxResources r;
  // This is a copy, so the program's own strings below do not reach the shared static table.
  r.strings = prompts();
  r.strings[128] = t.docString;
  r.strings[57344] = t.appTitle;
  r.strings[57345] = "Ready";
  AfxPopup help{"&Help", {{57664, t.aboutItem}}};
  if (t.fullMenu) {
    r.menus[128] = {
        {"&File",
         {{57600, "&New\tCtrl+N"}, {57601, "&Open...\tCtrl+O"}, {57603, "&Save\tCtrl+S"},
          {57604, "Save &As..."}, {0, nullptr}, {57607, "&Print...\tCtrl+P"}, {57608, "Print Pre&view"},
          {57606, "P&rint Setup..."}, {0, nullptr}, {57616, "Recent File", true}, {0, nullptr},
          {57665, "E&xit"}}},
        {"&Edit",
         {{57643, "&Undo\tCtrl+Z"}, {0, nullptr}, {57635, "Cu&t\tCtrl+X"}, {57634, "&Copy\tCtrl+C"},
          {57637, "&Paste\tCtrl+V"}}},
        viewMenu(),
        help};
  } else {
    // The short menu drops Edit and the other File commands, but the accelerators below are set
    // for both menus.
    r.menus[128] = {{"&File", {{57665, "E&xit"}}}, viewMenu(), help};
  }
  // Several commands have two keys, for example Ctrl+X and Shift+Delete for 57635. In Xt syntax
  // the exclamation mark demands exactly the listed modifiers, so the entry for plain F6 does not
  // also take Shift+F6.
  r.accelerators[128] = {
      {"Ctrl<Key>n", 57600},       {"Ctrl<Key>o", 57601},         {"Ctrl<Key>s", 57603},
      {"Ctrl<Key>p", 57607},       {"Ctrl<Key>z", 57643},         {"Ctrl<Key>x", 57635},
      {"Ctrl<Key>c", 57634},       {"Ctrl<Key>v", 57637},         {"Alt<Key>BackSpace", 57643},
      {"Shift<Key>Delete", 57635}, {"Ctrl<Key>Insert", 57634},    {"Shift<Key>Insert", 57637},
      {"Shift<Key>F6", 57681},     {"!<Key>F6", 57680}};
  r.toolbarImages[128] = demoToolbarImages();
  r.icons[128] = demoProgramIcon();
  r.icons[129] = demoDocumentIcon();
  // CAboutBox opens this dialog by its number, 100. The text must leave room for the button at
  // 176: tutor2 starts it at 40 with width 119, so it ends at 159.
  r.dialogs[100] = {t.aboutCaption,
                    34,
                    22,
                    217,
                    55,
                    {{AfxDialogItem::icon, 128, nullptr, 11, 17, 0, 0},
                     {AfxDialogItem::label, 101, t.aboutText, t.aboutTextX, t.aboutTextY, t.aboutTextWidth,
                      t.aboutTextHeight},
                     {AfxDialogItem::button, IDOK_BUTTON, "OK", 176, 6, 32, 14}}};
  return r;
}
