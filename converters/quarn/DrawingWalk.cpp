/*
 * Reads entities from a stack of cursors, the drawing's own at the bottom and one more for each
 * insert being expanded, and sends colours, transforms and shapes to the scene builder.
 * dspdwg_init opens the model, dspdwg_read runs the loop and mod_term closes everything. The
 * functions share drawingState, which must be set before they are called, and SetupColors must
 * have filled the colour table before colours are sent. Polylines span several entities, so their
 * state is gathered from POLYLINE through VERTEX to SEQEND. The result of a block's first insert
 * is kept and placed again for later inserts with the same key.
 */
#include "DrawingWalk.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "DxfEntity.h"
#include "EntityPrimitives.h"
#include "IVBack.h"
#include "QuarnAbort.h"

DrawingState* drawingState = nullptr;
float colorTable[256][3];

// composeMat has to start as the identity, because SetTransformation multiplies onto whatever it
// holds.
DrawingState::DrawingState() {
  dm_identity(ecsMatrix);
  dm_identity(composeMat);
}

namespace {

// Inserts nested deeper than this end the conversion.
const int maxInsertDepth = 256;
// The largest polygon mesh, in vertices, that is converted.
const long maxMeshVertices = 4L * 1024 * 1024;

// One level of the walk. The node's cursor is released when its entities run out, or by
// WalkHoldings if the walk ends early.
struct ListNode {
  DxfEntityCursor* cursor;
  // An insert whose block is read for the first time under its key: what
  // it leaves is prepared for the next ones.
  bool preparing = false;
  InsertKey key{};
  std::map<std::string, long> skippedBefore;
};

// Hue 361 stands for no hue: divided by 60 it falls in sector 6, where hsvToRgb gives plain grey
// of the stated value. The argument must lie in 0 to 255, since 255 reaches the last element of
// greys.
const float* hsvOf(int n, float hsv[3]) {
  static const float levels[5] = {0.84f, 0.67f, 0.5f, 0.33f, 0.16f};
  static const float greys[6] = {0.16f, 0.33f, 0.5f, 0.67f, 0.84f, 1.0f};
  if (n == 0) {
    hsv[0] = 361, hsv[1] = 0, hsv[2] = 0;
  } else if (n <= 6) {
    hsv[0] = 60.0f * (n - 1), hsv[1] = 1, hsv[2] = 1;
  } else if (n == 7) {
    hsv[0] = 361, hsv[1] = 0, hsv[2] = 1;
  } else if (n <= 9) {
    hsv[0] = 361, hsv[1] = 0, hsv[2] = n == 8 ? 0.33f : 0.67f;
  } else if (n <= 249) {
    // Each ten numbers share a hue, the steps being 15 degrees. Number 35 gives hue 30, saturation
    // 0.5 because it is odd, and levels[2], which is 0.5.
    hsv[0] = 15.0f * ((n - 10) / 10);
    hsv[1] = n % 2 == 0 ? 1.0f : 0.5f;
    hsv[2] = levels[((n - 10) % 10) / 2];
  } else {
    hsv[0] = 361, hsv[1] = 1, hsv[2] = greys[n - 250];
  }
  return hsv;
}

// Splits the hue circle into six sectors of 60 degrees and blends within one. Hue 240 with full
// saturation and value gives sector 4 and f 0, so red and green are 0 and blue is 1.
void hsvToRgb(const float hsv[3], float rgb[3]) {
  float h = hsv[0] / 60, s = hsv[1], v = hsv[2];
  int sector = (int)std::floor(h);
  float f = h - sector;
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  float r, g, b;
  switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: r = g = b = v; break;
  }
  rgb[0] = r, rgb[1] = g, rgb[2] = b;
}

DmLayerDef* layerOf(DrawingModel* model, const DxfEntity* entity) {
  // An entity without a layer name keeps the current layer; before any
  // layer was named that is layer "0".
  if (!entity->layer) return drawingState->currentLayer ? drawingState->currentLayer : (drawingState->currentLayer = dmt_find_layerdefs(model, "0", nullptr));
  // Runs of entities on one layer are common, so the current layer is compared before the table is
  // searched.
  if (drawingState->currentLayer && std::strcmp(entity->layer, drawingState->currentLayer->name) == 0) return drawingState->currentLayer;
  DmLayerDef* layer = dmt_find_layerdefs(model, entity->layer, nullptr);
  if (!layer) {
    layer = dmt_add_layerdefs(model, entity->layer);
    if (!layer) erabt("dmt_add_layerdefs of %s failed!\n", entity->layer);
    // A layer that only an entity names gets the same flags and colour as the default layer "0",
    // so it is visible.
    layer->flags = 70;
    layer->colour = 7;
  }
  return drawingState->currentLayer = layer;
}

// The colour number an entity is drawn in; 0 and below change nothing.
int resolveColour(const DxfEntity* entity, const DmLayerDef* layer) {
  // SetSgiColor ignores the negative result, which leaves the colour set by the surrounding insert
  // in force.
  if (entity->colour == 0) return -2;                               // by block
  if (entity->colour == -1 || entity->colour == 256) return layer->colour;  // by layer
  return entity->colour;
}

// Begins an insert or a dimension's block. Either a prepared result is placed at once, or the
// block's cursor is pushed so that the main loop reads its entities next and then returns to the
// entity after the insert.
void openInsert(DrawingModel* model, std::vector<ListNode>& stack, const DxfEntity* e, DmLayerDef* layer,
                int colour) {
  DxfSymbol* block = e->type == ENT_INSERT ? e->data.insert.block : e->data.dimension.block;
  if (!block) return;  // no block named: nothing to insert
  for (const ListNode& node : stack)
    if (node.cursor->block == block) erabt("block %s inserts itself\n", block->name);
  // The stack also holds the drawing's own cursor, so 256 nested inserts are accepted and the next
  // one is refused.
  if ((int)stack.size() > maxInsertDepth) erabt("inserts nested deeper than %d levels\n", maxInsertDepth);
  // The block's entities see only the layer (as the current one) and the
  // colour of the insert; a polyline left open around the insert would
  // take the block's vertices.
  InsertKey key{block, layer, colour > 0 ? colour : 0};
  const bool alike = !drawingState->pl.inSequence;
  auto found = alike ? drawingState->prepared.find(key) : drawingState->prepared.end();
  const bool reuse = found != drawingState->prepared.end();
  if (!reuse) {
    // Counts only blocks that are really read; closeInsert takes the count down again, and a
    // placed copy never touches it.
    drawingState->openInserts++;
    StartBlock(layer, block->name);
    SetSgiColor(layer, colour);
  }
  if (e->type == ENT_INSERT) {
    const DxfInsertData& ins = e->data.insert;
    DmMat m;
    // Scale, rotation and insertion point are folded into composeMat in this order, and changing
    // it would move the block elsewhere. Steps that would change nothing are left out: an
    // unscaled, unrotated insert at 5,0,0 only adds the translation. A dimension adds none of
    // them.
    if (ins.scale[0] != 1 || ins.scale[1] != 1 || ins.scale[2] != 1) {
      dm_scale(ins.scale[0], ins.scale[1], ins.scale[2], m);
      SetTransformation(m);
    }
    if (ins.rotation != 0) {
      dm_rotz(ins.rotation, m);
      SetTransformation(m);
    }
    if (ins.insertion[0] != 0 || ins.insertion[1] != 0 || ins.insertion[2] != 0) {
      dm_translate(ins.insertion[0], ins.insertion[1], ins.insertion[2], m);
      SetTransformation(m);
    }
  }
  DmMat ecs;
  dm_ecs2wcs(ecs, e->extrusion);
  if (reuse) {
    const PreparedInsert& done = found->second;
    drawingState->iv->placeBlock(layer->name, block->name, done.geometry, ecs, drawingState->composeMat);
    // MultEcsMatrix is not reached on this path, so the insert's transform must be cleared here or
    // the next insert would inherit it.
    dm_identity(drawingState->composeMat);
    // Later entities must find the walk as a real reading would have left it: the same current
    // layer and the same totals of skipped types.
    drawingState->currentLayer = done.layerAfter;
    std::map<std::string, long>& skipped = model->drawing->skippedTypes;
    for (const auto& [type, count] : done.skipped) skipped[type] += count;
    return;
  }
  MultEcsMatrix(ecs);
  drawingState->iv->markInsertTransforms();
  DxfEntityCursor* cursor = block_entity_index(model->drawing, block);
  if (!cursor) erabt("DMMAIN:  block_entity_index failed!\n");
  stack.push_back({cursor});
  if (alike) {
    stack.back().preparing = true;
    stack.back().key = key;
    // A snapshot of the totals, from which closeInsert works out what this block alone added.
    stack.back().skippedBefore = model->drawing->skippedTypes;
  }
}

// Ends the insert whose block was read to its end.
void closeInsert(DrawingModel* model, const ListNode& node) {
  drawingState->openInserts--;
  PreparedInsert done;
  // A block that leaves a polyline open changes how later vertices are read, which a placed copy
  // could not repeat, so it is not kept.
  bool prepare = node.preparing && !drawingState->pl.inSequence;
  // endBlock is called whether or not the result is kept, since it answers the StartBlock made by
  // openInsert.
  if (!drawingState->iv->endBlock(prepare ? &done.geometry : nullptr)) return;
  done.layerAfter = drawingState->currentLayer;
  for (const auto& [type, count] : model->drawing->skippedTypes) {
    auto before = node.skippedBefore.find(type);
    // With 3 of a type counted before the block and 5 after it, 2 are kept. A type first met
    // inside the block counts from 0.
    long added = count - (before == node.skippedBefore.end() ? 0 : before->second);
    if (added > 0) done.skipped.emplace_back(type, added);
  }
  drawingState->prepared.emplace(node.key, std::move(done));
}

// Draws the stretch between two vertices as an arc if the vertex it leaves had a bulge, otherwise
// as a line. An arc takes only the start width.
void drawSegment(DmLayerDef* layer, const double from[3], const double to[3]) {
  if (drawingState->pl.previousBulge != 0) {
    double centre[3], start, end, radius;
    Calc_Arc(drawingState->pl.previousBulge, from, to, centre, &start, &end, &radius);
    Draw_Arc(layer, centre, radius, start, end, drawingState->pl.thickness, drawingState->pl.startWidth);
  } else {
    Draw_Line(layer, from, to, drawingState->pl.thickness, drawingState->pl.startWidth, drawingState->pl.endWidth);
  }
}

void startSequence(const DxfEntity* e, DmLayerDef* layer, int colour) {
  const DxfPolylineData& p = e->data.polyline;
  int f = p.flags;
  // The mesh flag is tested before the polyface flag, and anything with neither is read as a plain
  // polyline.
  drawingState->pl.kind = (f & 16) ? PL_MESH : (f & 64) ? PL_POLYFACE : PL_POLYLINE;
  drawingState->pl.flags = f;
  drawingState->pl.thickness = e->thickness;
  drawingState->pl.startWidth = p.startWidth;
  drawingState->pl.endWidth = p.endWidth;
  // Cleared so that a value left from earlier cannot make the first vertex replace the polyline's
  // own widths.
  newWidth = 0;
  drawingState->pl.previousBulge = 0;
  drawingState->pl.haveFirst = false;
  drawingState->pl.inSequence = true;
  drawingState->pl.rows.clear();
  drawingState->pl.polyface = PolyfaceLists{};
  SetSgiColor(layer, colour);
  if (drawingState->pl.kind == PL_MESH) {
    setecs(e, layer, 1);
    drawingState->pl.m = (f & 4) ? p.smoothM : p.meshM;
    drawingState->pl.n = (f & 4) ? p.smoothN : p.meshN;
    // Fewer than two rows or columns enclose no quad. The kind becomes PL_NONE, so the vertices
    // that follow are ignored until SEQEND.
    if (drawingState->pl.m < 2 || drawingState->pl.n < 2) {
      drawingState->pl.kind = PL_NONE;
      return;
    }
    // The product is taken in long before the check: 2048 x 2048 is exactly the limit and passes,
    // 2049 x 2048 ends the conversion.
    if ((long)drawingState->pl.m * drawingState->pl.n > maxMeshVertices)
      erabt("polygon mesh of %d x %d vertices is too large (at most %ld)\n", drawingState->pl.m, drawingState->pl.n, maxMeshVertices);
    // The whole grid is sized and zeroed at once, so addVertex can store by index.
    drawingState->pl.rows.assign((size_t)drawingState->pl.m * drawingState->pl.n, {0, 0, 0});
    drawingState->pl.row = drawingState->pl.column = 0;
    drawingState->pl.collecting = true;
  } else if (drawingState->pl.kind == PL_POLYFACE) {
    setecs(e, layer, 1);
  } else {
    setecs(e, layer, 0);
  }
}

// Takes one vertex into the open sequence. Plain polylines are drawn segment by segment as
// vertices arrive, while meshes and polyfaces are only collected here and drawn by endSequence.
// Vertices with flag 16, the control points of a spline frame, are passed over.
void addVertex(const DxfEntity* e, DmLayerDef* layer) {
  const DxfVertexData& v = e->data.vertex;
  if (!drawingState->pl.inSequence || (v.flags & 16)) return;
  switch (drawingState->pl.kind) {
    case PL_POLYLINE:
      if (v.flags & ~32) return;
      dm_copy_vec(drawingState->pl.current, v.location);
      if (drawingState->pl.haveFirst) {
        drawSegment(layer, drawingState->pl.previous, drawingState->pl.current);
      } else {
        dm_copy_vec(drawingState->pl.first, drawingState->pl.current);
        drawingState->pl.haveFirst = true;
      }
      // Bulge and widths describe the segment that leaves this vertex, so they are stored only
      // after the segment arriving at it has been drawn. Without new widths the previous ones stay
      // in force.
      drawingState->pl.previousBulge = v.bulge;
      dm_copy_vec(drawingState->pl.previous, drawingState->pl.current);
      if (newWidth) {
        newWidth = 0;
        drawingState->pl.startWidth = v.startWidth;
        drawingState->pl.endWidth = v.endWidth;
      }
      break;
    case PL_MESH:
      if (!drawingState->pl.collecting || !(v.flags & 64)) return;
      // Points are stored row by row: with n 4, row 2 and column 1 go to element 9. Collecting
      // stops once the last row is full, which keeps surplus vertices from indexing past the end.
      drawingState->pl.rows[(size_t)drawingState->pl.row * drawingState->pl.n + drawingState->pl.column] = {v.location[0], v.location[1], v.location[2]};
      if (++drawingState->pl.column == drawingState->pl.n) {
        drawingState->pl.column = 0;
        if (++drawingState->pl.row == drawingState->pl.m) drawingState->pl.collecting = false;
      }
      break;
    case PL_POLYFACE:
      if (!(v.flags & 128)) return;
      try {
        if (v.flags & 64)
          drawingState->pl.polyface.vertices.push_back({v.location[0], v.location[1], v.location[2]});
        else
          drawingState->pl.polyface.faces.push_back({v.faces[0], v.faces[1], v.faces[2], v.faces[3]});
      } catch (const std::bad_alloc&) {
        // Running out of memory costs only this polyface: its lists are released, the rest of its
        // vertices are ignored and the walk goes on.
        drawingState->pl.polyface = PolyfaceLists{};
        drawingState->pl.kind = PL_NONE;
      }
      break;
    default:
      break;
  }
}

void meshQuad(DmLayerDef* layer, int i0, int j0, int i1, int j1, int i2, int j2, int i3, int j3) {
  const int n = drawingState->pl.n;
  const auto& r = drawingState->pl.rows;
  const double q[4][3] = {{r[i0 * n + j0][0], r[i0 * n + j0][1], r[i0 * n + j0][2]},
                          {r[i1 * n + j1][0], r[i1 * n + j1][1], r[i1 * n + j1][2]},
                          {r[i2 * n + j2][0], r[i2 * n + j2][1], r[i2 * n + j2][2]},
                          {r[i3 * n + j3][0], r[i3 * n + j3][1], r[i3 * n + j3][2]}};
  agr_polygon3(layer, 4, q);
}

void endSequence(DmLayerDef* layer) {
  // A SEQEND also closes the attributes of an insert, in which case no polyline is open.
  if (!drawingState->pl.inSequence) return;
  drawingState->pl.inSequence = false;
  const int m = drawingState->pl.m, n = drawingState->pl.n;
  switch (drawingState->pl.kind) {
    case PL_POLYLINE:
      // The closing segment uses the bulge and widths of the last vertex; haveFirst guards a
      // polyline that had no usable vertex.
      if ((drawingState->pl.flags & 1) && drawingState->pl.haveFirst) drawSegment(layer, drawingState->pl.previous, drawingState->pl.first);
      break;
    case PL_MESH:
      // A 3 x 4 mesh gives 2 x 3 quads. Closing it along m adds 3, closing it along n adds 2, and
      // closing both ways adds the one corner quad, 12 in all.
      for (int i = 0; i + 1 < m; i++)
        for (int j = 0; j + 1 < n; j++) meshQuad(layer, i, j, i + 1, j, i + 1, j + 1, i, j + 1);
      if (drawingState->pl.flags & 1)
        for (int j = 0; j + 1 < n; j++) meshQuad(layer, m - 1, j, 0, j, 0, j + 1, m - 1, j + 1);
      if (drawingState->pl.flags & 32)
        for (int i = 0; i + 1 < m; i++) meshQuad(layer, i, n - 1, i + 1, n - 1, i + 1, 0, i, 0);
      if ((drawingState->pl.flags & 1) && (drawingState->pl.flags & 32)) meshQuad(layer, m - 1, n - 1, 0, n - 1, 0, 0, m - 1, 0);
      drawingState->pl.rows.clear();
      drawingState->pl.rows.shrink_to_fit();
      break;
    case PL_POLYFACE:
      for (size_t k = 0; k < drawingState->pl.polyface.faces.size(); k++) {
        int face[4];
        face_get(&drawingState->pl.polyface, (int)k, face);
        double points[4][3];
        int count = 0;
        // Indices count from 1, a negative one marks a hidden edge and 0 an unused corner. The
        // face 1, -2, 3, 0 takes vertices 0, 1 and 2. INT_MIN has no positive counterpart, so it
        // is turned into an index out of range.
        for (int index : face)
          if (index != 0) vert_get(&drawingState->pl.polyface, index == INT_MIN ? -1 : std::abs(index) - 1, points[count++]);
        if (count >= 3) agr_polygon3(layer, count, points);
      }
      drawingState->pl.polyface = PolyfaceLists{};
      break;
    default:
      break;
  }
}

}  // namespace

DrawingModel* dspdwg_init(const char* path) {
  // The layer of an earlier model must not be taken for a current one.
  drawingState->currentLayer = nullptr;
  DrawingModel* model = dmt_new_model();
  if (!model) erabt("DMMAIN:  dmt_new_model failed!\n");
  model->drawing = open_drawing_file(path);
  if (!model->drawing) {
    dmt_del_model(model);
    return nullptr;
  }
  // Points into the drawing, so it is valid only while the drawing is open.
  model->header = get_variables(model->drawing);
  return model;
}

namespace {

// The cursors and the entity the walk holds: released also when a malformed
// drawing ends the conversion in the middle of the walk.
struct WalkHoldings {
  std::vector<ListNode> stack;
  DxfEntity* entity = nullptr;
  ~WalkHoldings() {
    free_entity(entity);
    for (ListNode& node : stack) free_entity_index(node.cursor);
  }
};

}  // namespace

int dspdwg_read(DrawingModel* model) {
  define_layers(model);
  WalkHoldings holdings;
  std::vector<ListNode>& stack = holdings.stack;
  DxfEntityCursor* top = drawing_entity_index(model->drawing);
  if (!top) erabt("ALLOC: Out of RAM ");
  stack.push_back({top});
  drawingState->openInserts = 0;
  drawingState->pl = PolylineState{};
  for (;;) {
    DxfEntity* e = holdings.entity = get_entity(stack.back().cursor);
    if (!e) {
      // A failed read also yields no entity, so it is checked before the null is taken as the end
      // of the block.
      if (model->drawing->readFailed)
        erabt("DXF read error: the drawing ends early or holds a malformed group (near byte %ld)\n",
              model->drawing->failurePosition);
      // The node leaves the stack before its cursor is freed, otherwise WalkHoldings could free
      // the cursor a second time. Its key and snapshot are still needed by closeInsert.
      ListNode ended = std::move(stack.back());
      stack.pop_back();
      free_entity_index(ended.cursor);
      if (drawingState->openInserts > 0) closeInsert(model, ended);
      if (stack.empty()) return 1;
      continue;
    }
    DmLayerDef* layer = layerOf(model, e);
    // Hidden entities are dropped, inserts with all their contents. A BLOCK entity still counts,
    // because its base point shifts entities that may lie on visible layers.
    if (layer->colour < 0 && e->type != ENT_BLOCK) {
      free_entity(e);
      holdings.entity = nullptr;
      continue;
    }
    int colour = resolveColour(e, layer);
    switch (e->type) {
      case ENT_3DFACE:
        SetSgiColor(layer, colour);
        setecs(e, layer, 1);
        Draw_Face(layer, e->data.face.corner[0], e->data.face.corner[1], e->data.face.corner[2],
                  e->data.face.corner[3]);
        break;
      case ENT_LINE:
      case ENT_3DLINE:
        SetSgiColor(layer, colour);
        setecs(e, layer, 1);
        Draw_3dLine(layer, e->data.line.start, e->data.line.end, e->thickness, e->extrusion);
        break;
      case ENT_ARC:
        SetSgiColor(layer, colour);
        // Arcs, circles, solids and traces give their points in the entity's own coordinate
        // system, derived from the extrusion; lines, faces and points use world coordinates and
        // pass 1.
        setecs(e, layer, 0);
        Draw_Arc(layer, e->data.arc.centre, e->data.arc.radius, e->data.arc.startAngle * M_PI / 180,
                 e->data.arc.endAngle * M_PI / 180, e->thickness, 0);
        break;
      case ENT_CIRCLE:
        SetSgiColor(layer, colour);
        setecs(e, layer, 0);
        Draw_Circle(layer, e->data.circle.centre, e->data.circle.radius, e->thickness);
        break;
      case ENT_SOLID:
      case ENT_TRACE:
        SetSgiColor(layer, colour);
        setecs(e, layer, 0);
        // The file stores the corners in zigzag order, so the last two are swapped to run around
        // the outline.
        Draw_Solid(layer, e->data.face.corner[0], e->data.face.corner[1], e->data.face.corner[3],
                   e->data.face.corner[2], e->thickness);
        break;
      case ENT_POINT:
        if (model->header->pdmode != 0) break;
        SetSgiColor(layer, colour);
        setecs(e, layer, 1);
        Draw_Line(layer, e->data.point.location, e->data.point.location, 0, 0, 0);
        break;
      case ENT_TEXT:
        SetSgiColor(layer, colour);
        Draw_IVText(layer, e);
        break;
      case ENT_BLOCK: {
        const double* b = e->data.block.base;
        // Moves the base point to the origin, so that the insertion point falls on it: a base of
        // 10,5,0 adds a shift of -10,-5,0.
        if (b[0] != 0 || b[1] != 0 || b[2] != 0) {
          DmMat m;
          dm_translate(-b[0], -b[1], -b[2], m);
          MultBlockOrigin(m);
        }
        break;
      }
      case ENT_INSERT:
      case ENT_DIMENSION:
        openInsert(model, stack, e, layer, colour);
        break;
      case ENT_POLYLINE:
        startSequence(e, layer, colour);
        break;
      case ENT_VERTEX:
        addVertex(e, layer);
        break;
      case ENT_SEQEND:
        endSequence(layer);
        break;
      default:  // ATTDEF, ATTRIB, ENDBLK, SHAPE
        break;
    }
    free_entity(e);
    holdings.entity = nullptr;
  }
}

void SetupColors() {
  for (int n = 0; n < 256; n++) {
    float hsv[3];
    hsvToRgb(hsvOf(n, hsv), colorTable[n]);
  }
}

DmLayerDef* SetSgiColor(DmLayerDef* layer, int colour) {
  // Checked first because the number indexes a table of 256 colours. Zero and negative numbers
  // leave the current colour as it is.
  if (colour > 255) erabt("colour number %d is out of range (1 to 255) on layer %s\n", colour, layer->name);
  if (colour > 0) drawingState->iv->setColor(layer->name, colorTable[colour][0], colorTable[colour][1], colorTable[colour][2]);
  return layer;
}

void setecs(const DxfEntity* entity, DmLayerDef*, int identity) {
  if (identity)
    dm_identity(drawingState->ecsMatrix);
  else
    dm_ecs2wcs(drawingState->ecsMatrix, entity->extrusion);
}

void SetEcsMatrix(const DmMat matrix) { dm_copy_mat(drawingState->ecsMatrix, matrix); }

// The result replaces the first argument, and the operands go to dm_compose in the opposite order
// to ReverseMultMatrix.
void multMatrix(DmMat a, const DmMat b) { dm_compose(b, a, a); }

void SetTransformation(const DmMat matrix) { multMatrix(drawingState->composeMat, matrix); }

void ReverseMultMatrix(DmMat a, const DmMat b) { dm_compose(a, b, a); }

// Hands over the extrusion matrix and then the insert's own transform, and clears the latter so
// that inserts nested in the block start afresh.
void MultEcsMatrix(const DmMat matrix) {
  drawingState->iv->addTransform(matrix);
  drawingState->iv->addTransform(drawingState->composeMat);
  dm_identity(drawingState->composeMat);
}

void MultBlockOrigin(const DmMat matrix) { drawingState->iv->addTransform(matrix); }

void StartBlock(DmLayerDef* layer, const char* blockName) { drawingState->iv->startBlock(layer->name, blockName); }

void EndBlock() { drawingState->iv->endBlock(); }

// An index outside the list yields the origin, so a face with a bad vertex number never reads past
// the vertices.
void vert_get(const PolyfaceLists* lists, int index, double point[3]) {
  if (index >= 0 && (size_t)index < lists->vertices.size()) {
    const auto& v = lists->vertices[index];
    point[0] = v[0], point[1] = v[1], point[2] = v[2];
  } else {
    point[0] = point[1] = point[2] = 0;
  }
}

void face_get(const PolyfaceLists* lists, int index, int face[4]) {
  for (int i = 0; i < 4; i++)
    face[i] = index >= 0 && (size_t)index < lists->faces.size() ? lists->faces[index][i] : 0;
}

// The model and everything obtained from it, header variables and layers included, must not be
// used after this.
void mod_term(DrawingModel* model) {
  close_drawing_file(model->drawing);
  dmt_del_model(model);
}

void dm_term() {}
void dmtext_init() {}
