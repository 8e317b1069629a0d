/*
 * Draws a model view, and walks the same records to find what a selection touches. DrawWorkWindow
 * prepares the view and hands the isolated object, or each visible branch of the scene, to
 * DrawSingleObject, which picks a level of detail and draws it solid, as wire or as a box. With
 * DoingSelect set nothing is painted: clipped polygons and vertices go to the selection callbacks.
 * With SpecialDraw set, clipping and object transforms are done in software through
 * ObjectTransformation instead of the GL matrix stack. BackfaceMatrix and the current object are
 * shared state, set anew for each object drawn.
 */
#include "views/ModelDrawing.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/CleanUp.h"
#include "store/Clipping.h"
#include "views/Board.h"
#include "views/KeptDrawing.h"
#include "store/DisplaySettings.h"
#include "views/GridServices.h"
#include "views/Overlays.h"
#include "views/WorkArea.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"
#include "views/ViewMoves.h"
#include "views/ViewHooks.h"

int DoingSelect = 0;
// 0 offers vertices to the callback, other values offer polygons.
int SelectMode = 1;
int SpecialDraw = 0;
Polygon *PolygonBeingChecked = nullptr;
Branch *BranchBeingChecked = nullptr;
// Takes the object being drawn from its own space to eye space; used for culling, level of detail
// and turning towards the eye.
float BackfaceMatrix[16];
void (*VertexSelectionCallback)(Vertex *, float[3]) = nullptr;
// Takes over the clipped ring it is given: DrawClippedPolygon frees the ring only when no callback
// is set.
void (*PolygonSelectionCallback)(PolyClipBead *) = nullptr;
// Returning 0 skips the box. The matrix is null for the sub-objects of an isolated object.
int (*SelectBoxCheck)(const float *, const double *, const double *) = nullptr;
void (*SelectObjectStart)() = nullptr;

namespace {

// Binding state of one solid pass.
struct Binding {
  // A fresh state means no texture and no sphere mapping, which DrawSolidChain makes true again at
  // its end. The first material is thus bound at least once in each chain.
  Material *material = nullptr;
  Texture *texture = nullptr;
  bool sphere = false;
};

// The state changes of a solid pass, as PassChange makes and keeps them.
void SetMaterial(void *material, long) { BindMaterial(static_cast<Material *>(material)); }
void SetTexture(void *texture, long) { BindTexture(static_cast<Texture *>(texture)); }
void SetZWriteMask(void *, long mask) { zwritemask(uint32_t(mask)); }
void SetColourMask(void *, long mask) { wmpack(uint32_t(mask)); }
void SetTextureBlending(void *, long on) { TextureBlending(int(on)); }
void SetSphereMapping(void *, long on) {
  if (on) {
    texgen(TX_S, TG_SPHEREMAP, nullptr);
    texgen(TX_T, TG_SPHEREMAP, nullptr);
    texgen(TX_S, TG_ON, nullptr);
    texgen(TX_T, TG_ON, nullptr);
  } else {
    texgen(TX_S, TG_OFF, nullptr);
    texgen(TX_T, TG_OFF, nullptr);
  }
}

void Bind(Binding &state, Material *material) {
  // A null material leaves the last one bound, whereas BindTex treats null as a change that
  // switches the texture off.
  if (material && material != state.material) {
    PassChange(SetMaterial, material);
    state.material = material;
  }
}

void BindTex(Binding &state, Texture *texture) {
  if (texture != state.texture) {
    PassChange(SetTexture, texture);
    state.texture = texture;
  }
}

void SphereMapping(Binding &state, bool on) {
  if (on == state.sphere) return;
  PassChange(SetSphereMapping, nullptr, on);
  state.sphere = on;
}

void Colour(int pack) { cpack(uint32_t(pack)); }

// A clipped ring in the software path: to the selection callback while
// selecting, else drawn.
void DrawClippedPolygon(Polygon *polygon, Material *material, int textured) {
  PolyClipBead *ring = ClipPolygonToWorkArea(MakeClipPolygon(polygon, textured));
  // Null means that nothing of the polygon lies inside the work area.
  if (!ring) return;
  if (DoingSelect) {
    PolygonBeingChecked = polygon;
    if (PolygonSelectionCallback) {
      PolygonSelectionCallback(ring);
    } else {
      FreeClippedPolygon(ring);
    }
    return;
  }
  bgnpolygon();
  if (polygon->Lighting == Unlit && material) Colour(material->Pack);
  if (polygon->Lighting == Lit) n3f(ring->Normal);
  for (PolyClipBead *b = ring; b; b = b->Next) {
    if (polygon->Lighting == Smooth) n3f(b->Normal);
    if (textured) t2f(b->TextureCoord);
    v3f(b->Coordinate);
  }
  endpolygon();
  FreeClippedPolygon(ring);
}

// What EmitPolygon draws of a polygon, for the pass's fingerprint.
void FingerprintPolygon(const Polygon *polygon, const Material *material, int textured) {
  int lighting = polygon->Lighting;
  uint32_t colour = 0;
  if (lighting == Unlit && material) {
    colour = uint32_t(material->Pack);
    PassReadsColour(&material->Pack);
  }
  uint64_t lanes[4];
  std::memcpy(lanes, PassFingerprint, sizeof lanes);
  // Lighting sits from bit 40 up, the textured flag at bit 32 and the colour below: textured 1
  // with colour 0xffffff adds 0x100ffffff to the shifted lighting.
  lanes[3] = FingerprintMix(lanes[3], uint64_t(lighting) << 40 | uint64_t(textured) << 32 | colour);
  if (lighting == Lit) FingerprintMix(lanes, polygon->Normal);
  for (const PolygonBead *b = polygon->FirstBead; b; b = b->Next) {
    // Three floats fill two lanes, so starting at lane 1 they go into lanes 1 and 2. The corner's
    // doubles take lanes 0 to 2, and lane 3 is left to texture coordinates and flags.
    if (lighting == Smooth) FingerprintMix(lanes + 1, b->Normal);
    if (textured) {
      uint64_t t = 0;
      std::memcpy(&t, b->TextureCoord, sizeof t);
      lanes[3] = FingerprintMix(lanes[3], t);
    }
    FingerprintMix(lanes, b->Vertex->Coordinate);
  }
  lanes[3] = FingerprintMix(lanes[3], ~uint64_t(0));  // the polygon's end
  // The lanes were mixed in a local copy, so without this the polygon would not count.
  std::memcpy(PassFingerprint, lanes, sizeof lanes);
}

void EmitPolygon(Polygon *polygon, Material *material, int textured) {
  if (SpecialDraw) {
    DrawClippedPolygon(polygon, material, textured);
    return;
  }
  // FingerprintPolygon must cover whatever is sent below. Something drawn but not added there
  // could change while the kept pass still counted as the same.
  if (FingerprintingPass) FingerprintPolygon(polygon, material, textured);
  if (CheckingPass) return;
  bgnpolygon();
  if (polygon->Lighting == Unlit && material) Colour(material->Pack);
  if (polygon->Lighting == Lit) n3f(polygon->Normal);
  for (PolygonBead *b = polygon->FirstBead; b; b = b->Next) {
    if (polygon->Lighting == Smooth) n3f(b->Normal);
    if (textured) t2f(b->TextureCoord);
    v3d(b->Vertex->Coordinate);
  }
  endpolygon();
}

// One polygon of a textured pass: its texture and texture material, with or
// without sphere mapping.
void EmitTextured(Binding &state, Polygon *p) {
  bool sphere = p->Flags & 1;
  SphereMapping(state, sphere);
  BindTex(state, p->Texture);
  Bind(state, p->TextureMaterial);
  // With sphere mapping texgen makes the texture coordinates, so the polygon's own are neither
  // sent nor added to the fingerprint.
  EmitPolygon(p, p->TextureMaterial, sphere ? 0 : 1);
}

// A polygon comes before its children. Depth writing is off meanwhile, so among coplanar polygons
// the one drawn last shows.
void DrawUntexturedChildren(Polygon *first, Binding &state) {
  for (Polygon *p = first; p; p = p->NextInOwner) {
    Bind(state, p->NormalMaterial);
    EmitPolygon(p, p->NormalMaterial, 0);
    DrawUntexturedChildren(p->FirstChild, state);
  }
}

void DrawTexturedChildren(Polygon *first, Binding &state) {
  for (Polygon *p = first; p; p = p->NextInOwner) {
    if (p->Texture) {
      EmitTextured(state, p);
    } else {
      // A plain child may follow a textured one, whose texture would otherwise still be bound.
      BindTex(state, nullptr);
      Bind(state, p->NormalMaterial);
      EmitPolygon(p, p->NormalMaterial, 0);
    }
    DrawTexturedChildren(p->FirstChild, state);
  }
}

// The parent's depth only, after its children were drawn over its colour:
// the coplanar children win without depth fighting.
void WriteParentDepth(Binding &state, Polygon *p) {
  PassChange(SetColourMask, nullptr, 0);
  PassChange(SetZWriteMask, nullptr, 0xffffffff);
  Bind(state, p->NormalMaterial);
  EmitPolygon(p, p->NormalMaterial, 0);
  // Leaves both masks open, as the next polygon expects: a childless one sets no masks of its own.
  PassChange(SetColourMask, nullptr, 0xffffffff);
}

// A move draws without textures unless MoveTexture is set, and a selection does without them too.
bool Texturing() { return TextureOn && (MoveTexture || !Moving) && !DoingSelect; }

// Draws one polygon (with its children) as DrawSubObject does.
void DrawSolidPolygon(Binding &state, Polygon *p, bool texturing, bool texturedPass) {
  if (!texturing || !texturedPass) {
    if (!p->FirstChild) {
      Bind(state, p->NormalMaterial);
      EmitPolygon(p, p->NormalMaterial, 0);
      return;
    }
    if (texturing) BindTex(state, nullptr);
    PassChange(SetZWriteMask, nullptr, 0);
    Bind(state, p->NormalMaterial);
    EmitPolygon(p, p->NormalMaterial, 0);
    if (texturing) {
      DrawTexturedChildren(p->FirstChild, state);
      // The last child may have left its texture bound, and the depth drawing uses the plain
      // material.
      BindTex(state, nullptr);
    } else {
      DrawUntexturedChildren(p->FirstChild, state);
    }
    WriteParentDepth(state, p);
    return;
  }
  if (!p->FirstChild) {
    EmitTextured(state, p);
    return;
  }
  PassChange(SetZWriteMask, nullptr, 0);
  EmitTextured(state, p);
  DrawTexturedChildren(p->FirstChild, state);
  BindTex(state, nullptr);
  SphereMapping(state, false);
  WriteParentDepth(state, p);
}

// Draws a chain of top-level polygons (or, with `selected`, the selected
// chain) solid.
void DrawSolidChain(Polygon *first, bool selected) {
  Binding state;
  bool texturing = Texturing();
  auto next = [selected](Polygon *p) { return selected ? p->NextSelected : p->NextInOwner; };
  for (Polygon *p = first; p; p = next(p))
    if (!texturing || !p->Texture) DrawSolidPolygon(state, p, texturing, false);
  if (!texturing) return;
  PassChange(SetTextureBlending, nullptr, 1);
  for (Polygon *p = first; p; p = next(p))
    if (p->Texture) DrawSolidPolygon(state, p, texturing, true);
  PassChange(SetTextureBlending, nullptr, 0);
  SphereMapping(state, false);
  // Together with the lines above, this returns the GL to what a fresh Binding assumes, so that
  // chains can follow one another.
  BindTex(state, nullptr);
}

bool MemberHidden(LodBead *member) {
  return ObjectIsolated && StructureEditor && HideSubObjects && !member->Visible;
}

void DrawLodSolid(Lod *lod) {
  if (!DoingSelect) {
    zbuffer(TRUE);
    Blending(1);
    backface(Backface ? TRUE : FALSE);
  }
  for (LodBead *m = lod->FirstBead; m; m = m->Next) {
    if (MemberHidden(m) || !m->SubObject) continue;
    // Skips a sub-object whose bounds miss the selection. Scene objects are tested whole in
    // DrawSingleObject, so this is for the isolated object alone.
    if (DoingSelect && ObjectIsolated && !LeftShift && SelectBoxCheck &&
        !SelectBoxCheck(nullptr, m->SubObject->Min, m->SubObject->Max))
      continue;
    DrawSubObject(m->SubObject);
  }
  if (!DoingSelect) Blending(0);
}

// The back-face test of wire frames: the face looks towards the eye.
bool FacesEye(Polygon *p) {
  if (!p->FirstBead) return false;
  float corner[3], point[3], normal[3];
  for (int i = 0; i < 3; ++i) corner[i] = float(p->FirstBead->Vertex->Coordinate[i]);
  Transform3df(corner, BackfaceMatrix, point);
  Rotate3df(p->Normal, BackfaceMatrix, normal);
  return Dotf(point, normal) < 0;
}

void ClosedLine(Polygon *p, bool software) {
  if (software) {
    PolyClipBead *ring = ClipPolygonToWorkArea(MakeClipPolygon(p, 0));
    if (!ring) return;
    bgnclosedline();
    for (PolyClipBead *b = ring; b; b = b->Next) v3f(b->Coordinate);
    endclosedline();
    FreeClippedPolygon(ring);
    return;
  }
  bgnclosedline();
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) v3d(b->Vertex->Coordinate);
  endclosedline();
}

void DrawWireChildren(Polygon *first, bool cull, bool software) {
  for (Polygon *p = first; p; p = p->NextInOwner) {
    DrawWireChildren(p->FirstChild, cull, software);
    if (!cull || FacesEye(p)) ClosedLine(p, software);
  }
}

void DrawLodWire(Lod *lod, bool cull, uint32_t colour) {
  cpack(colour);
  zbuffer(TRUE);
  Blending(0);
  for (LodBead *m = lod->FirstBead; m; m = m->Next) {
    if (MemberHidden(m) || !m->SubObject) continue;
    for (Polygon *p = m->SubObject->FirstPolygon; p; p = p->NextInOwner) {
      if (p->Selected) continue;
      // Skips the children along with the polygon, while DrawWireChildren tests each child by
      // itself.
      if (cull && !FacesEye(p)) continue;
      ClosedLine(p, SpecialDraw);
      DrawWireChildren(p->FirstChild, cull, SpecialDraw);
    }
  }
}

// The vertices of a select pass: each used or loose vertex of the object,
// moved by the scene transform.
void SelectVertices(Lod *lod) {
  if (!VertexSelectionCallback) return;
  // Work marks the vertices already offered, because neighbouring polygons share them. It is
  // cleared over the whole list first, as it may hold old values.
  for (Vertex *v = *FirstVertex(); v; v = v->Next) v->Work = 0;
  auto offer = [](Vertex *v) {
    if (v->Work) return;
    // Set before the work area test, so that a vertex outside is not tested again for its next
    // polygon.
    v->Work = 1;
    float p[3] = {float(v->Coordinate[0]), float(v->Coordinate[1]), float(v->Coordinate[2])};
    if (DoObjectTransform) {
      float q[3];
      Transform3df(p, ObjectTransformation, q);
      p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
    if (!PointInsideWorkArea(p)) return;
    VertexSelectionCallback(v, p);
  };
  for (LodBead *m = lod->FirstBead; m; m = m->Next) {
    if (MemberHidden(m) || !m->SubObject) continue;
    // A stack of its own reaches children at any depth; the order does not matter, since each
    // vertex is offered once.
    std::vector<Polygon *> stack;
    for (Polygon *p = m->SubObject->FirstPolygon; p; p = p->NextInOwner) stack.push_back(p);
    while (!stack.empty()) {
      Polygon *p = stack.back();
      stack.pop_back();
      for (PolygonBead *b = p->FirstBead; b; b = b->Next) offer(b->Vertex);
      for (Polygon *c = p->FirstChild; c; c = c->NextInOwner) stack.push_back(c);
    }
  }
  if (ObjectIsolated)
    for (Vertex *v = *FirstVertex(); v; v = v->Next)
      if (!v->UseCount) offer(v);
}

void DrawSelectedPolygons(View *view, const float *matrix, int wire) {
  if (DoingSelect) return;
  if (!SelectionsSolid) {
    if (!ApplyingTexture) DrawSelectedPolygonsWire(view, matrix, wire);
    return;
  }
  zbuffer(TRUE);
  Blending(1);
  backface(Backface ? TRUE : FALSE);
  DrawSolidChain(FirstSelectedPolygon(), true);
  Blending(0);
}

void DrawBranches(Branch *branch, View *view) {
  for (; branch; branch = branch->Down) {
    // A hidden branch takes everything below its Across link with it, while the loop goes on along
    // Down.
    if (HideScene && !branch->Visible) continue;
    DrawBranches(branch->Across, view);
    if (!branch->Obj || !SceneObjectVisible(branch)) continue;
    *CurrentObject() = branch->Obj;
    BranchBeingChecked = branch;
    bool showSelection = !NoSceneSelection;
    // Modes for DrawSingleObject: 0 solid, 1 wire, 2 bounding box. With solid selections an
    // unselected object falls to wire, so the selected ones stand out.
    int mode = 0;
    if (Moving && MoveWire) {
      mode = 2;
    } else if (!SolidView || (showSelection && SelectionsSolid && !branch->Selected)) {
      mode = 1;
    }
    float transform[16];
    RealMatrixToFloat(branch->Trans, transform);
    DrawSingleObject(view, mode, transform);
    if (showSelection && branch->Selected && !SelectionsSolid && !DoingSelect)
      DrawSingleObject(view, 2, transform);
  }
}

}  // namespace

// Drawn again from what the layer kept while it would draw the same.
void DrawSubObject(SubObject *subObject) {
  auto draw = [](SubObject *s) { DrawSolidChain(s->FirstPolygon, false); };
  // These passes depend on the selection callback or the software clipping of the moment, so they
  // bypass the kept drawings.
  if (DoingSelect || SpecialDraw) {
    draw(subObject);
    return;
  }
  DrawPass(subObject, Texturing(), draw);
}

void DrawSelectedPolygonsWire(View *view, const float *matrix, int wire) {
  Blending(0);
  if (!SelectionsOnTop) {
    zbuffer(TRUE);
    // Sets the view up anew, so the object's matrix has to be multiplied in again after it.
    SetUpView(view, 1);
    if (matrix && !SpecialDraw) {
      Matrix m;
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = matrix[i];
      multmatrix(m);
    }
  } else {
    zbuffer(FALSE);
  }
  // cpack has red in the lowest byte, so the selection is red among white wires and white over a
  // solid object.
  cpack(wire ? 0x0000ff : 0xffffff);
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
    ClosedLine(p, SpecialDraw);
    DrawWireChildren(p->FirstChild, false, SpecialDraw);
  }
}

void DrawBoundry(const double *a, const double *b) {
  float corner[8][3];
  for (int i = 0; i < 8; ++i) {
    // The bits of the corner's number choose its sides: 4 for x, 2 for y, 1 for z. Corner 5 is
    // thus (a[0], b[1], a[2]).
    corner[i][0] = float((i & 4) ? a[0] : b[0]);
    corner[i][1] = float((i & 2) ? a[1] : b[1]);
    corner[i][2] = float((i & 1) ? a[2] : b[2]);
    if (SpecialDraw && DoObjectTransform) {
      float t[3];
      Transform3df(corner[i], ObjectTransformation, t);
      corner[i][0] = t[0], corner[i][1] = t[1], corner[i][2] = t[2];
    }
  }
  for (int face : {0, 4}) {
    bgnclosedline();
    // Neighbours in this order differ in one bit, so the ring follows the edges and never crosses
    // the face. Two rings and the four lines below make the twelve edges.
    for (int i : {0, 1, 3, 2}) v3f(corner[face + i]);
    endclosedline();
  }
  for (int i = 0; i < 4; ++i) {
    bgnline();
    v3f(corner[i]);
    v3f(corner[i + 4]);
    endline();
  }
}

void DrawSingleObject(View *view, int mode, const float *matrix) {
  // Comes first because the bounds, lists and selection read below belong to the current object
  // and must be up to date.
  CleanUpObject();
  // Null stands for an object drawn in its own space, as an isolated one is; scene objects come
  // with their branch's transform.
  if (!matrix) {
    DoObjectTransform = 0;
    CopyMatrixf(BackfaceMatrix, CurrentViewTransform);
  } else {
    if (!SpecialDraw) {
      pushmatrix();
      Matrix m;
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = matrix[i];
      multmatrix(m);
    } else {
      DoObjectTransform = 1;
      CopyMatrixf(ObjectTransformation, matrix);
    }
    MultMatrixf(matrix, CurrentViewTransform, BackfaceMatrix);
  }
  Lod *lod = nullptr;
  if (ObjectIsolated) {
    lod = *SelectedLod();
  } else if (!view->threeDee) {
    lod = *FirstLod();
  } else {
    float origin[3] = {0, 0, 0}, eye[3];
    Transform3df(origin, BackfaceMatrix, eye);
    float m = float(WorkAreaMagnification());
    // Eye z is negative in front of the eye. With magnification 1, levels switching out at 100 and
    // 500 and an object at z -300, the first fails (-300 < -100) and the second is taken. The
    // first match wins, so nearer levels must come earlier in the list. Beyond the last one lod
    // stays null and no polygons are drawn.
    for (Lod *l = *FirstLod(); l; l = l->Next)
      if (eye[2] >= -m * float(l->SwitchOut)) {
        lod = l;
        break;
      }
  }
  if (!ObjectIsolated && (*ObjectAttributes() & 1)) {
    float *B = BackfaceMatrix;
    // The y axis has no sideways or depth part in eye space, so no turn can be worked out; mode 3
    // then leaves the polygons undrawn.
    if (B[4] == 0 && B[6] == 0) {
      mode = 3;
    } else {
      // Turns the object about its z axis until its y axis points away from the eye. A y axis
      // pointing to the right (B[4] 1, B[6] 0) gives 90 degrees; the sign flips when the z axis
      // points down on the screen.
      double a = std::atan2(B[4], -B[6]) * 180 / M_PI;
      if (B[9] < 0) a = -a;
      float turned[16];
      MultMatrixf(YawMatrixf(a), BackfaceMatrix, turned);
      CopyMatrixf(BackfaceMatrix, turned);
      // The same turn must reach the corners: through ObjectTransformation in the software path,
      // through the matrix stack otherwise.
      if (SpecialDraw) {
        MultMatrixf(YawMatrixf(a), ObjectTransformation, turned);
        CopyMatrixf(ObjectTransformation, turned);
      } else {
        rot(float(a), 'z');
      }
    }
  }
  if (!DoingSelect) {
    // The unselected rest is drawn as wire, so that the solid selection drawn after it stands out.
    if (ObjectIsolated && SelectionsSolid && FirstSelectedPolygon() && mode != 3) mode = 1;
  } else {
    if (SelectObjectStart) SelectObjectStart();
    if (!ObjectIsolated && SelectBoxCheck && !SelectBoxCheck(matrix, ObjectMin(), ObjectMax())) {
      if (!SpecialDraw && matrix) popmatrix();
      return;
    }
    // Picking vertices needs no polygons, hence mode 3. Otherwise the solid drawing is forced,
    // even in a wire view, since it is what brings polygons to the callback.
    if (mode != 3) mode = SelectMode == 0 ? 3 : 0;
    if (SelectMode == 0 && lod) SelectVertices(lod);
  }
  bool cull = Backface && view->threeDee;
  if (lod) {
    if (mode == 0) {
      DrawLodSolid(lod);
      if (OutlinePolygons && !DoingSelect) DrawLodWire(lod, cull, 0);
    } else if (mode == 1 && !DoingSelect) {
      DrawLodWire(lod, cull, 0xffffff);
    } else if (mode == 2 && !DoingSelect) {
      zbuffer(TRUE);
      // A wide box in the background colour goes under the thin white one, so that its lines stay
      // apart from what lies behind them.
      linewidth(3);
      Window *w = CurrentWindow;
      cpack(w && w->background ? w->background : DefaultWindowBackground);
      DrawBoundry(ObjectMin(), ObjectMax());
      linewidth(1);
      cpack(0xffffff);
      DrawBoundry(ObjectMin(), ObjectMax());
    }
  }
  if (mode != 2 && (ObjectIsolated || CurrentWindow != WorkAreaWindow)) {
    DrawVertices(view, lod);
    if (ObjectIsolated) DrawSelectedPolygons(view, matrix, mode == 1);
  }
  if (!SpecialDraw) {
    zbuffer(FALSE);
    backface(FALSE);
    Blending(0);
    // Matches the pushmatrix above; without it the next branch would be drawn inside this one's
    // transform.
    if (matrix) popmatrix();
  }
}

void DrawScene(View *view) {
  // DrawBranches makes each branch's object the current one, so the caller's is put back
  // afterwards.
  Object *current = *CurrentObject();
  DrawBranches(*Scene(), view);
  *CurrentObject() = current;
}

const char *ShownModelName() {
  if (ObjectIsolated) return *ObjectName();
  return *Scene() ? (*Scene())->Name : nullptr;
}

// A kept pass is checked once a frame: the records do not change while the
// frame is drawn.
void DrawWorkWindow(View *view) {
  BeginModelFrame();
  // Software clipping serves selections, and also windows other than the work area's own while a
  // work area is open and hardware clip planes are not in use.
  SpecialDraw = DoingSelect || (WorkAreaGizmo && CurrentWindow != WorkAreaWindow && !ClipPlanesAvailable);
  const char *name = nullptr;
  int steps = 0, index = 0;
  Window *w = CurrentWindow;
  uint32_t background = w && w->background ? w->background : DefaultWindowBackground;
  if (!DoingSelect) {
    double radius;
    name = ShownModelName();
    if (ObjectIsolated) {
      radius = *ObjectRadius();
      steps = *GridSteps();
      index = *GridIndex();
    } else {
      radius = SceneRadius();
      steps = SceneGridSteps;
      index = SceneGridIndex;
    }
    if (!Moving) BusyStatus();
    // Has to come before SetUpView, which would otherwise work with the stale projection.
    if (view->newProjection) SussViewProjection(view, float(radius));
    Subpixelling(1);
    if (ItsAVGX) DoSubDivide = view->threeDee;
  }
  SetUpView(view, 0);
  if (!DoingSelect) {
    SetLighting();
    cls(background);
    if (GridVisible && !GridOnTop) {
      zbuffer(view->threeDee ? TRUE : FALSE);
      DrawGrid(view, steps, index);
    }
    // On around the model only, so the grid and the overlays are not cut by the work area.
    ClipPlanesOn();
  }
  if (!ObjectIsolated) {
    DrawScene(view);
  } else {
    DrawSingleObject(view, !SolidView || (MoveWire && Moving) ? 1 : 0, nullptr);
  }
  if (!DoingSelect) {
    ClipPlanesOff();
    // Drawing a selection as wire may have set the view up differently, so it is set again for the
    // overlays.
    SetUpView(view, 0);
    if (GridVisible && GridOnTop) {
      zbuffer(FALSE);
      DrawGrid(view, steps, index);
    }
    // The last scene object may have left this on, and the overlays are not in that object's
    // space.
    DoObjectTransform = 0;
    DrawPickedPoints(view);
    if (!ObjectIsolated) ViewHooks.DrawQueryHighlight();
    ViewHooks.ShowRotationAxis(view);
    SetUpView(view, 1);
    ViewHooks.DrawNewPolygon(view);
    SetUpView(view, 0);
    ViewHooks.DrawNewSolid();
    ViewHooks.DrawNewSweep(view);
    ViewHooks.DrawTexture3Point(view);
    LabelWindow(view, background, name);
    DrawHUD(view);
    if (ItsAVGX) DoSubDivide = 0;
    Subpixelling(0);
  }
  EndModelFrame();
}
