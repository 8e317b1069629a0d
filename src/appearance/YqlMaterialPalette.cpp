// The material tool's palette side: the graphical palette view or the file
// list of the current palette, picking an item, and saving and reading
// material item files (an Inventor file with one Material node, then the
// four photo-real lines).
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Xm/FileSB.h>

#include <cstring>
#include <string>

#include "SoXtMaterialPaletteGizmo.h"
#include "YqcDialogHelpers.h"
#include "YqcMaterialEditor.h"
#include "YqlMaterialEditor.h"
#include "YqlPhotorealEditor.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YquSystem.h"
#include "YqnUtil.h"
#include "YqxPalette.h"

namespace {

// Looked up on each call; the callers test the result for null before using it.
YqlPhotorealEditor* photoreal() {
  return YqmToolMgr::toolOf<YqlPhotorealEditor>(YqmToolMgr::PHOTOREAL);
}

}  // namespace

// Both views are built on first use and then kept: a switch hides one and shows the other, so each
// widget is created once. The folder is handed over again on every call, which brings a view up to
// date with palettes picked while it was hidden. With no current palette the folder stays empty
// and the view keeps what it last showed.
void YqlMaterialEditor::setListGizmo() {
  if (!palette) return;
  std::string folder;
  if (palette->getCurrent() >= 0)
    if (const char* f = palette->getPalettePath()) folder = f;
  if (palette->listType == YqxPalette::GRAPHICAL) {
    if (fileList) {
      XtUnmanageChild(fileList);
      XtUnmanageChild(yqiMaterialListFrame);
    }
    if (!paletteView) paletteView = new SoXtMaterialPaletteGizmo(yqiMaterialPaletteFrame, nullptr, TRUE, nullptr);
    paletteView->show();
    XtManageChild(yqiMaterialPaletteFrame);
    if (!folder.empty()) paletteView->setPalette(folder.c_str(), palette->getPaletteName());
  } else {
    if (paletteView) {
      paletteView->hide();
      XtUnmanageChild(yqiMaterialPaletteFrame);
    }
    if (!fileList) fileList = YqcCreateSimpleFileSelector(yqiMaterialListFrame, "materialFileSelect", fileDialogOkCB, this);
    XtManageChild(yqiMaterialListFrame);
    XtManageChild(fileList);
    if (!folder.empty()) YqcFileSelectorSetDirectory(fileList, folder.c_str());
  }
}

// The type is changed first because setListGizmo decides from it which view to show.
void YqlMaterialEditor::switchListType() {
  if (!palette) return;
  palette->setListType(palette->listType == YqxPalette::GRAPHICAL ? YqxPalette::FILE_LIST : YqxPalette::GRAPHICAL);
  setListGizmo();
}

// Updates just the view that matches the current list type. The other one may be out of date until
// setListGizmo shows it again.
void YqlMaterialEditor::paletteSelectCB(void* data, const char* folder) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  if (!self || !self->palette || !folder) return;
  if (self->palette->listType == YqxPalette::GRAPHICAL) {
    if (self->paletteView) self->paletteView->setPalette(folder, self->palette->getPaletteName());
  } else if (self->fileList) {
    YqcFileSelectorSetDirectory(self->fileList, folder);
  }
}

void YqlMaterialEditor::paletteSaveCB(void* data, const char* folder, const char* name) {
  if (YqlMaterialEditor* self = (YqlMaterialEditor*)data) self->save(folder, name);
}

void YqlMaterialEditor::save(const char* folder, const char* name) {
  if (!name || !*name) {
    YqmError::userError("Cannot save material with no name. Please set name for material.");
    return;
  }
  // A relative name must be a single file name so that it stays inside the palette folder. A name
  // starting with "/" skips this test and is taken as a complete path.
  if (name[0] != '/' && !YqxPalette::isPlainName(name)) {
    YqmError::userError("Sorry, an item name is one file name: ", name);
    return;
  }
  // With folder "/p", the name "gold" gives "/p/gold" and "/tmp/gold" stays as it is. A null
  // folder gives "./gold".
  std::string path = name[0] == '/' ? std::string(name) : std::string(folder ? folder : ".") + "/" + name;
  if (!YqxPalette::pathFits(path)) return;
  // The question names the file that would be written over.
  if (YquSystem::fileExists(nullptr, path.c_str(), 0)) {
    const char* labels[] = {"Yes", "No"};
    std::string shown = name[0] == '/' ? path : name;
    std::string question = "Material \"" + shown + "\" already exists in current palette. Overwrite?";
    // The answer is the index of the label, so 0 is "Yes" and anything else leaves the existing
    // file untouched.
    if (YqmError::userAsk(2, labels, question.c_str()) != 0) return;
  }
  SoMaterial* material = getMaterial();
  SoOutput output;
  if (!material || !output.openFile(path.c_str())) {
    YqmError::userError("Could not save material with name \"", name,
                        "\". Please check for write permissions in palette folder.");
    return;
  }
  output.setBinary(FALSE);
  SoWriteAction writer(&output);
  writer.apply(material);
  // The file has to be closed before the photo-real tool opens the same path for appending, so
  // that its lines land after the complete material node. Opening it for output above has already
  // emptied an overwritten item, so old photo-real lines do not pile up.
  output.closeFile();
  YqlPhotorealEditor* p = photoreal();
  if (!p || !p->save(path.c_str(), 1))
    YqmError::userError("Could not append photo-real information to material file ", name);
  // The palette shown takes the new item at once.
  if (name[0] != '/') paletteSelectCB(this, folder);
}

void YqlMaterialEditor::fileDialogOkCB(Widget, XtPointer data, XtPointer) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  if (!self || !self->fileList) return;
  char chosen[4096] = "";
  YqcWidgetGetTextString(self->fileList, chosen);
  if (*chosen) self->readMaterial(chosen);
}

void YqlMaterialEditor::readMaterial(const char* path) {
  if (!path) return;
  if (!YquSystem::fileIsReadable(path) || YquSystem::isADirectory(path)) {
    YqmError::userError("ERROR: Could not open material file: ", path,
                        "  for reading. Please check for read permission of file: ", path);
    return;
  }
  // Through the scene guard: an item may come from anywhere.
  SoNode* scene = YqnUtil::readFile(path);
  if (!scene) {
    YqmError::userError("ERROR: Could not read in material data from file: ", path);
    return;
  }
  // A newly read scene has no references; without this one, applying the search could delete it.
  scene->ref();
  // This search action is shared, so its settings are made here and reset after use. Only the
  // first material in traversal order is taken, and searching all children also finds one under a
  // switch that is off.
  SoSearchAction* search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  search->setType(SoMaterial::getClassTypeId(), TRUE);
  search->setInterest(SoSearchAction::FIRST);
  search->setSearchingAll(TRUE);
  search->apply(scene);
  SoMaterial* found = search->getPath() ? (SoMaterial*)search->getPath()->getTail() : nullptr;
  // Referenced before the reset, which drops the path that led to it.
  if (found) found->ref();
  search->reset();
  if (!found) {
    YqmError::userError("ERROR: File: ", path, " does not contain material data.");
  } else {
    // The material is set before the photo-real values are read, and it stays set if that second
    // step fails.
    setMaterial(*found);
    YqlPhotorealEditor* p = photoreal();
    if (!p || !p->read(path))
      YqmError::userError("Could not read in photo-real information from material file ", path);
    found->unref();
  }
  scene->unref();
}

// Makes the named item current in the palette and loads its photo-real values. The Material node
// in the file is not read here; readMaterial does that.
void YqlMaterialEditor::selectMaterial(const char* name) {
  if (!dialog || !YqcMaterialEditorGetDialog() || !palette) return;
  if (name && !strcmp(name, " ")) name = "";  // the view's label with nothing named
  palette->select(name);
  const char* folder = palette->getPalettePath();
  // The palette has already been told of the selection by now, even when the name is null, empty
  // or not plain; such names just lead to no file.
  if (!folder || !name || !YqxPalette::isPlainName(name)) return;
  std::string path = std::string(folder) + "/" + name;
  if (YqlPhotorealEditor* p = photoreal()) p->read(path.c_str());
}
