/*
 * Sorts lines and polygons into six groups and draws the groups in a fixed order. sortPrimitives
 * splits them by alpha and, for polygons, by texture; draw then sends opaque, textured,
 * translucent and blended textured groups, switching the render states between them. Sorting adds
 * to what is already there, so rebuild has to empty the groups before a fresh sort. Within a group
 * the order is that of insertion, not of depth.
 */
#include <string.h>

#include "quillet/DrawMode.h"
#include "quillet/Kernel.h"
#include "quillet/Material.h"

namespace {

// Compares the bits, so 0.9999f already counts as translucent and nothing but 1.0f passes.
bool exactlyOne(float value) {
  float one = 1.0f;
  return memcmp(&value, &one, sizeof value) == 0;
}

renderListClass::textureEntry* entryFor(sLinkClass* entries, textureClass* texture) {
  for (auto* n = entries->head(); n; n = n->next) {
    auto* entry = static_cast<renderListClass::textureEntry*>(n->item);
    if (entry->texture == texture) return entry;
  }
  return nullptr;
}

void deleteEntries(sLinkClass* entries) {
  // Deleting the list frees only its nodes, so the entries have to go first, while the nodes still
  // lead to them.
  for (auto* n = entries->head(); n; n = n->next)
    delete static_cast<renderListClass::textureEntry*>(n->item);
  delete entries;
}

void drawEntries(G3dHandle gc, drawModeClass* mode, sLinkClass* entries) {
  for (auto* n = entries->head(); n; n = n->next) {
    auto* entry = static_cast<renderListClass::textureEntry*>(n->item);
    entry->texture->bind();
    mode->polygonDrawer(gc, &entry->polygons.list);
  }
}

}  // namespace

renderListClass::renderListClass() { create(); }
renderListClass::~renderListClass() { destroy(); }

void renderListClass::create() {
  opaquePolygons = new geoPrimSetClass(geoPrimSetClass::POLYGONS);
  opaqueLines = new geoPrimSetClass(geoPrimSetClass::LINES);
  translucentPolygons = new geoPrimSetClass(geoPrimSetClass::POLYGONS);
  translucentLines = new geoPrimSetClass(geoPrimSetClass::LINES);
  texturedEntries = new sLinkClass;
  blendedTexturedEntries = new sLinkClass;
}

void renderListClass::destroy() {
  delete opaquePolygons;
  delete opaqueLines;
  delete translucentPolygons;
  delete translucentLines;
  deleteEntries(texturedEntries);
  deleteEntries(blendedTexturedEntries);
}

void renderListClass::rebuild() {
  destroy();
  create();
}

void renderListClass::sortPrimitives(geoPrimSetClass* set) {
  if (set->getType() == geoPrimSetClass::LINES) {
    for (auto* n = set->list.head(); n; n = n->next) {
      auto* line = static_cast<lineClass*>(n->item);
      (exactlyOne(line->color[3]) ? opaqueLines : translucentLines)->addPrimitive(line);
    }
  } else if (set->getType() == geoPrimSetClass::POLYGONS) {
    for (auto* n = set->list.head(); n; n = n->next) {
      auto* polygon = static_cast<polygonClass*>(n->item);
      // Alpha starts at 1, so a polygon without a material is judged by its colour alone.
      float d[4] = {0, 0, 0, 1};
      if (polygon->material) polygon->material->getProperty(1, d);
      if (textureClass* texture = polygon->texture) {
        // The texture's own flag decides here; the alpha of colour and material is not looked at
        // for a textured polygon.
        sLinkClass* entries = texture->transparent ? blendedTexturedEntries : texturedEntries;
        textureEntry* entry = entryFor(entries, texture);
        // Each texture gets one entry per list, so drawEntries binds it once for all of its
        // polygons.
        if (!entry) {
          entry = new textureEntry(texture);
          entries->append(entry, -1);
        }
        entry->polygons.addPrimitive(polygon);
      } else if (exactlyOne(polygon->color[3]) && exactlyOne(d[3])) {
        opaquePolygons->addPrimitive(polygon);
      } else {
        translucentPolygons->addPrimitive(polygon);
      }
    }
  }
}

void renderListClass::draw(G3dHandle gc, drawModeClass* mode) {
  R3dHandle rc = quilletInstance ? quilletInstance->currentRC : nullptr;
  // These two calls set no state of their own and count on texturing and blending being off.
  mode->polygonDrawer(gc, &opaquePolygons->list);
  mode->lineDrawer(gc, &opaqueLines->list);

  R3dSetState(rc, R3D_ENABLE, R3D_TEXTURING);
  R3dSetState(rc, R3D_ENABLE, R3D_MODULATE);
  drawEntries(gc, mode, texturedEntries);

  R3dSetState(rc, R3D_DISABLE, R3D_TEXTURING);
  // Blending mixes with what is already in the buffer, so this comes after the opaque groups. With
  // these factors, a source alpha of 0.25 gives a quarter of the new colour and three quarters of
  // the old.
  R3dSetState(rc, R3D_ENABLE, R3D_BLENDING);
  R3dSetState(rc, R3D_BLEND_DEST, R3D_ONE_MINUS_SRC_ALPHA);
  R3dSetState(rc, R3D_BLEND_SOURCE, R3D_SRC_ALPHA);
  mode->polygonDrawer(gc, &translucentPolygons->list);
  mode->lineDrawer(gc, &translucentLines->list);

  // The translucent pass turned texturing off and left its own blend factors, so both are set anew
  // before the entries are drawn.
  R3dSetState(rc, R3D_ENABLE, R3D_TEXTURING);
  R3dSetState(rc, R3D_ENABLE, R3D_ALPHA_TEST);
  R3dSetState(rc, R3D_ENABLE, R3D_BLENDING);
  R3dSetState(rc, R3D_BLEND_DEST, R3D_TRANSPARENCY);
  R3dSetState(rc, R3D_BLEND_SOURCE, R3D_ONE_MINUS_SRC_ALPHA);
  R3dSetState(rc, R3D_ENABLE, R3D_MODULATE);
  drawEntries(gc, mode, blendedTexturedEntries);

  // Switches off what the passes enabled, because the next draw starts with the untextured opaque
  // polygons.
  R3dSetState(rc, R3D_DISABLE, R3D_BLENDING);
  R3dSetState(rc, R3D_DISABLE, R3D_TEXTURING);
  R3dSetState(rc, R3D_DISABLE, R3D_ALPHA_TEST);
  R3dSetState(rc, R3D_DISABLE, R3D_MODULATE);
}
