#include "YqnVRMLUtil.h"
#include "YqnSceneHooks.h"

#include <Inventor/SbBox.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqFetchWWW.h"
#include "YquSystem.h"

namespace {

// Style is a pair of bits, 1 for bold and 2 for italic, so 3 is both; getFamily and setFamily take
// it apart that way.
struct FontRow {
  const char* name;
  int family;
  int style;
};

// Order matters: searches by family and style take the first match. Helvetica and Helvetica-Narrow
// share family 1 and style 0, so that pair gives Helvetica, and a narrow font sent to a font style
// and back loses its narrowness.
const FontRow kFontMap[16] = {
    {"Utopia-Regular", 0, 0},           {"Utopia-Italic", 0, 2},
    {"Utopia-Bold", 0, 1},              {"Utopia-BoldItalic", 0, 3},
    {"Helvetica", 1, 0},                {"Helvetica-Bold", 1, 1},
    {"Helvetica-Oblique", 1, 2},        {"Helvetica-BoldOblique", 1, 3},
    {"Helvetica-Narrow", 1, 0},         {"Helvetica-Narrow-Bold", 1, 1},
    {"Helvetica-Narrow-Oblique", 1, 2}, {"Helvetica-Narrow-BoldOblique", 1, 3},
    {"Courier", 2, 0},                  {"Courier-Bold", 2, 1},
    {"Courier-Oblique", 2, 2},          {"Courier-BoldOblique", 2, 3}};

// Cursor of the one font traversal; initVRMLFontTraverse rewinds it.
int fontIndex = 0;
// Kept outside verifyLinks because that function returns a pointer into it; the next call
// overwrites the text.
std::string linkReport;

// K = 512 / (tan(pi/4) * sqrt(pi)).
float lodConstant() {
  static const float k = 512.0f / (tanf((float)M_PI / 4) * sqrtf((float)M_PI));
  return k;
}

// The pointer belongs to the node's name field and holds only until that field changes. Nodes of
// other types give an empty string, not null, so callers can compare it directly.
const char* urlOf(SoNode* node) {
  if (node->isOfType(SoWWWInline::getClassTypeId()))
    return ((SoWWWInline*)node)->name.getValue().getString();
  if (node->isOfType(SoWWWAnchor::getClassTypeId()))
    return ((SoWWWAnchor*)node)->name.getValue().getString();
  return "";
}

// Appends one line to linkReport for each link of the type that can't be found, and sets any when
// it does. The caller clears the report first, so several types can be gathered in one text.
void reportMissing(SoNode* root, SoType type, const char* header, const char* sceneFile,
                   int checkLocal, int checkRemote, bool& any) {
  SoSearchAction* search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  search->setType(type, TRUE);
  search->setInterest(SoSearchAction::ALL);
  search->setSearchingAll(TRUE);
  search->apply(root);
  // The search action is shared, so its paths are copied before the reset empties it for the next
  // user.
  SoPathList paths(search->getPaths());
  search->reset();
  bool headed = false;
  for (int i = 0; i < paths.getLength(); i++) {
    const char* url = urlOf(yqnFullTail(paths[i]));
    // Both name fields start out with a text that begins this way, so such a link was never filled
    // in and is not missing.
    if (strncmp(url, "<Undefined", 10) == 0) continue;
    // A link whose kind is not being checked counts as present.
    int present = 1;
    if (YqnVRMLUtil::isRemoteURL(url)) {
      if (checkRemote) present = YqnVRMLUtil::urlExists(url, nullptr);
    } else if (checkLocal) {
      // Relative names are resolved from the scene file's folder.
      present = YqnVRMLUtil::urlExists(url, sceneFile ? YquSystem::dirname(sceneFile) : nullptr);
    }
    if (present) continue;
    // Each line is labelled with the name of the kit that holds the link; a link outside such a
    // kit has no label and is passed over.
    YqnTarvoKit* kit = YqnTarvoKit::getTarvoKitFromTail(paths[i], 0);
    if (!kit) continue;
    // The header goes in just before the first missing link, so a type with none leaves no empty
    // section.
    if (!headed) linkReport += header;
    headed = any = true;
    linkReport += std::string(YqnUtil::getName(kit)) + ":\t" + url + "\n";
  }
}

}  // namespace

// This is a setting of the class, not of a node: it holds for all inlines, which then draw no box
// in place of their contents.
void YqnVRMLUtil::init() { SoWWWInline::setBoundingBoxVisibility(SoWWWInline::NEVER); }

SoNode* YqnVRMLUtil::readURL(const char* url) { return YQU_HOOK(YqnSceneHooks, readURL)(url); }

// Anything containing "://" counts as remote, a file URL too; null gives 0.
int YqnVRMLUtil::isRemoteURL(const char* url) { return url && strstr(url, "://") ? 1 : 0; }

// A scheme with nothing after it counts as empty, as does the inline's or anchor's unset default.
int YqnVRMLUtil::isEmptyURL(const char* url) {
  return !url || !*url || strncmp(url, "<Undefined", 10) == 0 || strcmp(url, "http://") == 0 ||
         strcmp(url, "file://") == 0;
}

// Remote URLs are tested by fetching them, so a check can take as long as the network does; base
// matters only for local names.
int YqnVRMLUtil::urlExists(const char* url, const char* base) {
  if (!url) return 0;
  if (isRemoteURL(url)) {
    char error[1024];
    return YqFetchWWW(url, nullptr, error);
  }
  char path[1024];
  if (!YquSystem::getAbsolutePath(url, path, base)) return 0;
  return YquSystem::fileIsReadable(path);
}

// Without a scene the inline gets a cube that is never drawn, so it still has child data. The
// separator keeps the invisible style to that cube. Returns 0 only when there is no inline.
int YqnVRMLUtil::setInlineChildren(SoWWWInline* inlineNode, SoNode* node) {
  if (!inlineNode) return 0;
  if (!node) {
    SoSeparator* placeholder = new SoSeparator;
    SoDrawStyle* invisible = new SoDrawStyle;
    invisible->style = SoDrawStyle::INVISIBLE;
    placeholder->addChild(invisible);
    placeholder->addChild(new SoCube);
    node = placeholder;
  }
  // setChildData applies an action to the new children before it keeps
  // them, and that action would delete a node nobody references yet.
  node->ref();
  inlineNode->setChildData(node);
  node->unref();
  return 1;
}

int YqnVRMLUtil::readInlines(SoNode* root, const char* base, int fetchRemote) {
  if (!root) return 0;
  // The search references and releases the root, which would delete a root nobody else holds; the
  // matching unrefNoDelete at the end gives it back with its old count.
  root->ref();
  SoSearchAction search;
  search.setType(SoWWWInline::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  // The list is fixed before any scene is read, so inlines inside the scenes hung in below are not
  // visited by this loop.
  SoPathList paths(search.getPaths());
  // Base is often a caller's shared buffer that reading an inline reuses.
  const std::string folder = base ? base : ".";
  int baseRemote = base && isRemoteURL(base);
  int result = 1;
  for (int i = 0; i < paths.getLength(); i++) {
    SoWWWInline* inlineNode = (SoWWWInline*)yqnFullTail(paths[i]);
    const char* url = inlineNode->name.getValue().getString();
    // Inlines without a usable name are left as they are, without even a placeholder.
    if (!url || !*url || strcmp(url, "http://") == 0) continue;
    std::string target = url;
    if (!isRemoteURL(url)) {
      char joined[1024];
      snprintf(joined, sizeof joined, "%s/%s", folder.c_str(), url);
      target = joined;
      // Only a local base is made absolute; if that fails the joined name is used as it is.
      if (!baseRemote) {
        char absolute[1024];
        if (YquSystem::getAbsolutePath(joined, absolute, nullptr)) target = absolute;
      }
    }
    // The test is made on the joined name, since a relative name under a remote base is remote
    // too.
    if (isRemoteURL(target.c_str()) && !fetchRemote) {
      setInlineChildren(inlineNode, nullptr);
      continue;
    }
    SoNode* scene = readURL(target.c_str());
    result = scene ? 1 : 0;
    // A failed read passes null here, so that inline ends up with the placeholder.
    setInlineChildren(inlineNode, scene);
  }
  root->unrefNoDelete();
  return result;
}

// Inlines are reported before anchors, and either can set any. The returned text is valid until
// the next call.
const char* YqnVRMLUtil::verifyLinks(SoNode* root, const char* sceneFile, int checkLocal,
                                     int checkRemote) {
  if (!root) return nullptr;
  linkReport = std::string("Missing links in") + (sceneFile ? sceneFile : "") + "\n\n";
  bool any = false;
  reportMissing(root, SoWWWInline::getClassTypeId(), "\nMissing Inlines.........\n", sceneFile,
                checkLocal, checkRemote, any);
  reportMissing(root, SoWWWAnchor::getClassTypeId(), "\nMissing Anchors.........\n", sceneFile,
                checkLocal, checkRemote, any);
  return any ? linkReport.c_str() : nullptr;
}

// ---- texts and fonts -------------------------------------------------------

SoNode* YqnVRMLUtil::convertFromAsciiText(SoNode* node) {
  // Nodes of another type come back unchanged, so a caller can tell by comparing pointers whether
  // a new node was made. A new node has no reference yet, and the old one is not released.
  if (!node || !node->isOfType(SoAsciiText::getClassTypeId())) return node;
  SoAsciiText* ascii = (SoAsciiText*)node;
  SoText3* text = new SoText3;
  // SoAsciiText is flat, so only the front face is wanted.
  text->parts = SoText3::FRONT;
  text->string = ascii->string;
  text->spacing = ascii->spacing.getValue();
  text->justification = ascii->justification.getValue();
  return text;
}

SoNode* YqnVRMLUtil::convertToAsciiText(SoNode* node) {
  if (!node || !node->isOfType(SoText3::getClassTypeId())) return node;
  SoText3* text = (SoText3*)node;
  // Text with sides or a back, or with no string at all, stays SoText3, because flat text can't
  // show it.
  if (text->parts.getValue() != SoText3::FRONT || text->string.getNum() < 1) return node;
  SoAsciiText* ascii = new SoAsciiText;
  ascii->string = text->string;
  ascii->spacing = text->spacing.getValue();
  ascii->justification = text->justification.getValue();
  return ascii;
}

SoNode* YqnVRMLUtil::convertFromFontStyle(SoNode* node) {
  if (!node || !node->isOfType(SoFontStyle::getClassTypeId())) return node;
  SoFontStyle* style = (SoFontStyle*)node;
  // A family and style pair that is not in the table leaves the node as it was.
  for (const FontRow& row : kFontMap) {
    if (row.family != style->family.getValue() || row.style != style->style.getValue()) continue;
    SoFont* font = new SoFont;
    font->name = row.name;
    font->size = style->size.getValue();
    return font;
  }
  return node;
}

SoNode* YqnVRMLUtil::convertToFontStyle(SoNode* node) {
  if (!node || !node->isOfType(SoFont::getClassTypeId())) return node;
  SoFont* font = (SoFont*)node;
  for (const FontRow& row : kFontMap) {
    // The match is on the exact font name; a font outside the table stays an SoFont.
    if (font->name.getValue() != row.name) continue;
    SoFontStyle* style = new SoFontStyle;
    style->size = font->size.getValue();
    style->family = row.family;
    style->style = row.style;
    return style;
  }
  return node;
}

void YqnVRMLUtil::initVRMLFontTraverse() { fontIndex = 0; }

const char* YqnVRMLUtil::traverseVRMLFonts() {
  // After the sixteenth name it returns null until the cursor is rewound. The 16 must follow the
  // size of the table.
  return fontIndex < 16 ? kFontMap[fontIndex++].name : nullptr;
}

// Italic comes back as 0 or 2, not 1: Helvetica-BoldOblique gives bold 1, italic 2, family 1. An
// unknown or null name gives zeros, the same as Utopia-Regular.
void YqnVRMLUtil::getFamily(int& bold, int& italic, int& family, const char* fontName) {
  bold = italic = family = 0;
  for (const FontRow& row : kFontMap) {
    if (!fontName || strcmp(fontName, row.name) != 0) continue;
    bold = row.style & 1;
    italic = row.style & 2;
    family = row.family;
    return;
  }
}

// Any nonzero flag counts as set, so the italic 2 from getFamily can be passed straight in. The
// name buffer must hold 1024 bytes, and an unknown family falls back to Utopia-Regular.
void YqnVRMLUtil::setFamily(int bold, int italic, int family, char* name) {
  for (const FontRow& row : kFontMap) {
    if ((row.style & 1) == (bold ? 1 : 0) && ((row.style & 2) ? 1 : 0) == (italic ? 1 : 0) &&
        row.family == family) {
      snprintf(name, 1024, "%s", row.name);
      return;
    }
  }
  snprintf(name, 1024, "%s", "Utopia-Regular");
}

// ---- levels of detail -------------------------------------------------------

float YqnVRMLUtil::getLODConvFactor(SoNode* node) {
  // Half the box diagonal times the constant, about 288.9, links the two measures: area = (factor
  // / range) squared. With a diagonal of 2 the factor is 288.9, so range 28.89 becomes area 100,
  // and setToLOD turns 100 back into 28.89. An empty box gives 0.
  SbBox3f box = YqnUtil::computeBBox(node);
  float diagonal = box.isEmpty() ? 0.0f : (box.getMax() - box.getMin()).length();
  return diagonal * lodConstant() * 0.5f;
}

void YqnVRMLUtil::setFromLOD(SoLOD* source, SoNode* target) {
  if (!source || !target) return;
  if (target->isOfType(SoLOD::getClassTypeId())) {
    target->copyFieldValues(source);
    return;
  }
  if (!target->isOfType(SoLevelOfDetail::getClassTypeId())) return;
  SoLevelOfDetail* levels = (SoLevelOfDetail*)target;
  // The factor is measured on the target, so its children must already be in place.
  float factor = getLODConvFactor(target);
  levels->screenArea.setNum(source->range.getNum());
  for (int i = 0; i < source->range.getNum(); i++) {
    float range = source->range[i];
    // A zero range means "always the finer level": the largest area.
    float area = range > 0 ? (factor / range) * (factor / range) : 1e30f;
    levels->screenArea.set1Value(i, area);
  }
}

void YqnVRMLUtil::setToLOD(SoLOD* target, SoNode* source) {
  if (!target || !source) return;
  if (source->isOfType(SoLOD::getClassTypeId())) {
    target->copyFieldValues(source);
    return;
  }
  if (!source->isOfType(SoLevelOfDetail::getClassTypeId())) return;
  SoLevelOfDetail* levels = (SoLevelOfDetail*)source;
  float factor = getLODConvFactor(source);
  target->range.setNum(levels->screenArea.getNum());
  for (int i = 0; i < levels->screenArea.getNum(); i++) {
    float area = levels->screenArea[i];
    // An area of zero or less is met at any distance, so it becomes a practically endless range.
    target->range.set1Value(i, area > 0 ? factor / sqrtf(area) : 1e30f);
  }
}

SoNode* YqnVRMLUtil::convertFromLOD(SoNode* node) {
  if (!node || !node->isOfType(SoLOD::getClassTypeId())) return node;
  SoLevelOfDetail* levels = new SoLevelOfDetail;
  // Children go in before setFromLOD, which needs their bounding box for the factor; an empty node
  // would give factor 0.
  YqnUtil::setChildren(levels, (SoGroup*)node);
  setFromLOD((SoLOD*)node, levels);
  return levels;
}

SoNode* YqnVRMLUtil::convertToLOD(SoNode* node) {
  if (!node || !node->isOfType(SoLevelOfDetail::getClassTypeId())) return node;
  SoLOD* lod = new SoLOD;
  YqnUtil::setChildren(lod, (SoGroup*)node);
  setToLOD(lod, node);
  return lod;
}

// Pins the display to one child by overwriting the node's switching values. For level 2 the ranges
// become 0, 0, 1e30: no distance is below 0, so the first two children are passed over. Screen
// areas work the other way round, as 1e30, 1e30, 0.
void YqnVRMLUtil::setLODLevel(SoNode* node, int level) {
  if (!node || level < 0) return;
  if (node->isOfType(SoLOD::getClassTypeId())) {
    SoMFFloat& range = ((SoLOD*)node)->range;
    for (int i = 0; i < level; i++) range.set1Value(i, 0);
    range.set1Value(level, 1e30f);
  } else if (node->isOfType(SoLevelOfDetail::getClassTypeId())) {
    SoMFFloat& area = ((SoLevelOfDetail*)node)->screenArea;
    for (int i = 0; i < level; i++) area.set1Value(i, 1e30f);
    area.set1Value(level, 0);
  }
}

// The URL survives as an SoInfo in front of the loaded scene, which is shared with the inline, not
// copied. The node must not be null.
SoNode* YqnVRMLUtil::convertFromWWWInline(SoWWWInline* node) {
  SoSeparator* result = new SoSeparator;
  SoInfo* info = new SoInfo;
  info->string = node->name.getValue();
  result->addChild(info);
  if (node->getChildData()) result->addChild(node->getChildData());
  return result;
}

// The anchor's children are added to the new separator as the same nodes, so until the anchor goes
// both parents hold them.
SoNode* YqnVRMLUtil::convertFromWWWAnchor(SoNode* anchor) {
  SoSeparator* result = new SoSeparator;
  SoInfo* info = new SoInfo;
  info->string = urlOf(anchor);
  result->addChild(info);
  if (anchor->isOfType(SoGroup::getClassTypeId()))
    for (int i = 0; i < ((SoGroup*)anchor)->getNumChildren(); i++)
      result->addChild(((SoGroup*)anchor)->getChild(i));
  return result;
}
