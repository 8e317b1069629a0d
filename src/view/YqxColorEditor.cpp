/*
 * Moves the editor's settings in and out of the resource store: applyResourceVal pulls them in and
 * setResourceVal pushes them back, and both do nothing while there is no store.
 */
#include "YqxColorEditor.h"

#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqxUtil.h"

YqxColorEditor::YqxColorEditor(Widget parent, const char* name, SbBool buildInsideParent)
    : SgColorEditor(parent, name, buildInsideParent) {
  setWYSIWYG(TRUE);
  YqxUtil::setTitles(this, "Color Editor", "Color");
}

void YqxColorEditor::applyResourceVal() {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  // Each value below is tested before use, so an absent one leaves the editor as it is.
  if (!store) return;
  if (store->getData("Color.sliderType"))
    setCurrentSliders((Sliders)store->getInt("Color.sliderType"));
  if (store->getData("Color.wysiwyg")) setWYSIWYG(store->getBoolean("Color.wysiwyg"));
  if (store->getData("Color.updateFrequency"))
    setUpdateFrequency((UpdateFrequency)store->getInt("Color.updateFrequency"));
}

void YqxColorEditor::setResourceVal() {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  store->setBoolean("Color.wysiwyg", isWYSIWYG() ? 1 : 0);
  store->setInt("Color.sliderType", getCurrentSliders());
  store->setInt("Color.updateFrequency", getUpdateFrequency());
}
