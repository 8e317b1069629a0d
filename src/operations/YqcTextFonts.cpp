// The font lists of the text windows: the entries of the fonts folder
// ("Text.fontDir"), or the font map's names when it has none.
#include <Xm/List.h>

#include "YqcDialogHelpers.h"
#include "YqcText.h"
#include "YqmMain.h"
#include "YqmSettings.h"
#include "YqnVRMLUtil.h"

void YqcTextListVRMLFonts(Widget list) {
  YqnVRMLUtil::initVRMLFontTraverse();
  while (const char* name = YqnVRMLUtil::traverseVRMLFonts()) {
    XmString item = XmStringCreateLocalized((char*)name);
    XmListAddItemUnselected(list, item, 0);
    XmStringFree(item);
  }
}

void YqcTextListFonts(Widget list) {
  const char* folder = YQM_MAIN.folders ? YQM_MAIN.folders->getFontFolder(0) : nullptr;
  if (YqcListFiles(list, folder, nullptr, 1, 1, nullptr)) return;
  XmListDeleteAllItems(list);
  YqcTextListVRMLFonts(list);
}
