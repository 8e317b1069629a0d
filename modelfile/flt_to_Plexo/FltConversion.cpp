// The OpenFlight database tree into the model: each group, level-of-detail
// set or object becomes an object with sub objects and levels of detail,
// placed by a scene branch; each external file becomes one object attached
// wherever it is referenced.
#include <cerrno>
#include <cfloat>
#include <cstring>

#include "ConverterShell.h"
#include "FltDatabase.h"
#include "PlexoFileIO.h"

// Turns a .flt database into a model: DoConversion is the entry point and ConvertToPlexo runs the
// build. Gather collects face lists into a Collection, BuildObject makes sub objects and levels of
// detail from it and leaves the pivot there, and AttachObject uses that pivot to place the result.
// BuildLevel drives this over the main tree, while AttachExternals places the objects built
// beforehand for references. Several library calls name no parent and rely on what was made just
// before, so their order matters.
const char* const FileExtension = "flt";
const char* const Description = "MultiGen  .flt  v11";
const bool ConvertEveryArgument = false;

namespace {

// Applied alike to vertices, placements and switch distances; changing only one of them would pull
// shape, position and range apart. Pivots stay in unscaled file units.
const real FileScale = 1;

struct CollectionEntry {
  Face* faces;
  bool inLod;
  real in, out;
};

struct Collection {
  std::string name;
  real pivot[3] = {0, 0, 0};
  std::vector<CollectionEntry> entries;  // in the order gathered; used newest first
};

// Walks a sibling list depth first. A nested level-of-detail node replaces the distances handed
// down to it, so faces carry the range of the innermost one above them. External nodes, and
// whatever hangs below an object node, are passed over.
void Gather(TreeNode* list, Collection& c, bool inLod, real in, real out) {
  for (TreeNode* n = list; n; n = n->next) {
    if (n->kind == GroupNode) {
      Gather(n->firstChild, c, inLod, in, out);
    } else if (n->kind == LodNode) {
      Gather(n->firstChild, c, true, n->switchIn, n->switchOut);
    } else if (n->kind == ObjectNode && n->faces) {
      c.entries.push_back({n->faces, inLod, in, out});
    }
  }
}

// Subfaces are not searched, which matches AddFaces: a face it drops takes its subfaces with it.
bool HasUsableFace(const std::vector<CollectionEntry*>& entries) {
  for (const CollectionEntry* e : entries)
    for (Face* f = e->faces; f; f = f->next)
      if (f->vertices.size() > 2) return true;
  return false;
}

void AddFaces(Face* faces, MPolygonPtr parent, PlexoObjectPtr object) {
  for (Face* f = faces; f; f = f->next) {
    if (f->vertices.size() <= 2) continue;
    MPolygonBeadPtr beads = nullptr;
    // Points at the link still to be filled, so the beads end up in vertex order.
    MPolygonBeadPtr* last = &beads;
    for (const FltVertex& v : f->vertices)
      last = &Plexo_AddPolygonBead(last, v.coordinate, f->texture ? v.uv : nullptr)->Next;
    MPolygonPtr p = Plexo_AddPolygon(beads, parent);
    if (!p) continue;
    p->NormalMaterial = p->TextureMaterial = f->material ? f->material->material : p->NormalMaterial;
    p->Lighting = f->shading;
    p->Texture = f->texture ? f->texture->texture : nullptr;
    if (f->templateByte == 2) object->Attributes |= 1;
    AddFaces(f->firstSubface, p, object);
  }
}

void Extend(MPolygonPtr p, real* low, real* high) {
  for (; p; p = p->Next) {
    int beads = 0;
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) ++beads;
    if (beads > 2)
      for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next)
        for (int k = 0; k < 3; ++k) {
          low[k] = std::min(low[k], b->Coordinate[k]);
          high[k] = std::max(high[k], b->Coordinate[k]);
        }
    Extend(p->Child, low, high);
  }
}

void Move(MPolygonPtr p, const real* pivot) {
  for (; p; p = p->Next) {
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next)
      for (int k = 0; k < 3; ++k) b->Coordinate[k] = (b->Coordinate[k] - pivot[k]) * FileScale;
    Move(p->Child, pivot);
  }
}

// Moves the object's origin to the middle of its base.
void Recentre(PlexoObjectPtr o, real* pivot) {
  // The bounds start inside out, so the first coordinate replaces both. If no polygon contributes,
  // low stays above high and the pivot becomes the origin.
  real low[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) Extend(s->FirstPolygon, low, high);
  if (low[0] > high[0]) {
    pivot[0] = pivot[1] = pivot[2] = 0;
  } else {
    // Bounds of 0 to 10, -4 to 4 and 2 to 8 give the pivot (5, 0, 2), and the heights then run
    // from 0 to 6.
    pivot[0] = (low[0] + high[0]) / 2;
    pivot[1] = (low[1] + high[1]) / 2;
    pivot[2] = low[2];
  }
  for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) Move(s->FirstPolygon, pivot);
}

struct LodGroup {
  real in, out;
  std::vector<CollectionEntry*> entries;
  MSubObjectPtr subObject = nullptr;
};

// Returns null, with the pivot untouched, when no entry has a usable face. The pointers collected
// here point into c.entries, so that vector must not grow meanwhile.
PlexoObjectPtr BuildObject(Collection& c) {
  if (c.entries.empty()) return nullptr;
  std::vector<CollectionEntry*> statics;
  std::vector<LodGroup> groups;  // in list order
  for (auto e = c.entries.rbegin(); e != c.entries.rend(); ++e) {
    if (!e->inLod) {
      statics.push_back(&*e);
      continue;
    }
    LodGroup* group = nullptr;
    for (LodGroup& g : groups)
      if (g.in == e->in && g.out == e->out) group = &g;
    if (!group) {
      // Walking backwards and inserting at the front restores gathered order inside a group, while
      // the groups are ordered by their last member. Entries (100, 50), (50, 0), (100, 50) give
      // group (50, 0), then (100, 50) with two entries.
      groups.insert(groups.begin(), LodGroup{e->in, e->out, {}, nullptr});
      group = &groups.front();
    }
    group->entries.insert(group->entries.begin(), &*e);
  }
  PlexoObjectPtr object = nullptr;
  MSubObjectPtr staticSub = nullptr;
  if (HasUsableFace(statics)) {
    object = Plexo_AddObject(c.name.c_str());
    staticSub = Plexo_AddSubObject("SubObject");
    for (CollectionEntry* e : statics) AddFaces(e->faces, nullptr, object);
  }
  int numbered = 0;
  for (LodGroup& g : groups) {
    if (!HasUsableFace(g.entries)) continue;
    // Made only once there is something to put in it, since ConvertToPlexo takes the existence of
    // an object as success.
    if (!object) object = Plexo_AddObject(c.name.c_str());
    std::string name = "SubObject " + std::to_string(++numbered);
    g.subObject = Plexo_AddSubObject(name.c_str());
    for (CollectionEntry* e : g.entries) AddFaces(e->faces, nullptr, object);
  }
  if (!object) return nullptr;
  if (numbered == 0) {
    if (staticSub) {
      Plexo_AddLod("Lod");
      Plexo_AddLodBead(staticSub);
    }
  } else {
    int lods = 0;
    // Steps through the distinct switch distances in rising order; sub objects with out <= d < in
    // share one level. Groups (50, 0) and (100, 50) give Lod 1 at d = 0 with SwitchOut 50, Lod 2
    // at d = 50 with SwitchOut 100, and nothing at 100. Since d strictly rises, the loop ends.
    for (real d = -FLT_MAX;;) {
      bool more = false;
      real next = FLT_MAX;
      for (const LodGroup& g : groups)
        for (real v : {g.in, g.out})
          if (v > d && (!more || v < next)) {
            next = v;
            more = true;
          }
      if (!more) break;
      d = next;
      bool made = false;
      for (const LodGroup& g : groups) {
        if (!g.subObject || !(g.out <= d && g.in > d)) continue;
        if (!made) {
          std::string name = "Lod " + std::to_string(++lods);
          Plexo_AddLod(name.c_str())->SwitchOut = g.in * FileScale;
          made = true;
        }
        Plexo_AddLodBead(g.subObject);
      }
      // Static geometry has to be listed in each level made, or that level would lack it.
      if (made && staticSub) Plexo_AddLodBead(staticSub);
    }
  }
  Recentre(object, c.pivot);
  return object;
}

void AttachObject(MBranchPtr branch, PlexoObjectPtr object, const MMatrix matrix, const real* pivot) {
  MMatrix m;
  CopyMatrix(m, matrix);
  // Gives back the offset that Recentre took out. With an identity matrix and a pivot of 5, a
  // vertex at 7 is stored as 2 and lands at 7 again.
  for (int k = 0; k < 3; ++k) m[3][k] = (pivot[k] + m[3][k]) * FileScale;
  Plexo_AttachObject(branch, object, m);
}

bool HasExternals(TreeNode* node) {
  for (; node; node = node->next)
    if (node->kind == ExternalNode || HasExternals(node->firstChild)) return true;
  return false;
}

// The matrix places the database this list belongs to: identity for the main file, the combined
// one inside a reference. At most one branch is made per list, and later siblings then attach to
// it too.
void AttachExternals(TreeNode* list, MBranchPtr branch, const MMatrix matrix) {
  bool madeBranch = false;
  for (TreeNode* node = list; node; node = node->next) {
    if (node->kind == ExternalNode && node->external) {
      ExternalRef* entry = node->external;
      if (HasExternals(entry->database->root->firstChild) && !madeBranch) {
        branch = Plexo_AddBranch(branch, 0);
        branch->Name = strdup(node->name.c_str());
        madeBranch = true;
      }
      MMatrix m;
      // The node's matrix reaches only to the root of its own database, so the enclosing placement
      // is added. For plain shifts, 10 inside a reference at 100 gives 110.
      MultMatrix(node->matrix, matrix, m);
      AttachObject(branch, entry->object, m, entry->pivot);
      AttachExternals(entry->database->root->firstChild, branch, m);
    }
    AttachExternals(node->firstChild, branch, matrix);
  }
}

// The reader has already moved every vertex of the database into the
// root's coordinates, and every node's matrix is accumulated from the root:
// objects are placed by their pivot alone, and external references by their
// own node's matrix, so that no matrix is applied twice.
void BuildAndAttach(MBranchPtr branch, TreeNode* node, Collection& c, TreeNode* below) {
  MMatrix identity;
  IdentityMatrix(identity);
  PlexoObjectPtr object = BuildObject(c);
  if (object) AttachObject(branch, object, identity, c.pivot);
  if (node->kind == GroupNode || node->kind == ObjectNode || !c.entries.empty())
    AttachExternals(below, branch, identity);
}

// A group with no object child, and at least two complex children or a
// level of detail beside a simple group, becomes a branch of its own.
bool Structural(TreeNode* group) {
  int levels = 0, complex = 0, simple = 0;
  auto below = [](TreeNode* n, auto& self) -> bool {
    for (; n; n = n->next)
      if (n->kind == LodNode || n->kind == GroupNode || self(n->firstChild, self)) return true;
    return false;
  };
  for (TreeNode* c = group->firstChild; c; c = c->next) {
    switch (c->kind) {
      case GroupNode:
        if (c->firstChild && !c->firstChild->next && c->firstChild->kind == LodNode)
          ++levels;
        else if (below(c->firstChild, below))
          ++complex;
        else
          ++simple;
        break;
      case LodNode: ++levels; break;
      case ObjectNode: return false;
      case ExternalNode: ++complex; break;
    }
  }
  return complex >= 2 || (levels >= 1 && simple >= 1);
}

void BuildLevel(MBranchPtr branch, TreeNode* first, TreeNode* parent) {
  // The level-of-detail nodes among these siblings share one collection and become levels of a
  // single object, which can be built only after the loop has seen the last of them.
  Collection level;
  level.name = parent->name;
  std::vector<TreeNode*> lodNodes;
  for (TreeNode* node = first; node; node = node->next) {
    if (!node->firstChild) continue;
    if (node->kind == GroupNode && Structural(node)) {
      MBranchPtr b = Plexo_AddBranch(branch, 0);
      b->Name = strdup(node->name.c_str());
      BuildLevel(b, node->firstChild, node);
    } else if (node->kind == GroupNode) {
      Collection c;
      c.name = node->name;
      Gather(node->firstChild, c, false, 0, 0);
      BuildAndAttach(branch, node, c, node->firstChild);
    } else if (node->kind == LodNode) {
      Gather(node->firstChild, level, true, node->switchIn, node->switchOut);
      lodNodes.push_back(node);
    } else if (node->kind == ObjectNode) {
      Collection c;
      c.name = node->name;
      Gather(node, c, false, 0, 0);
      BuildAndAttach(branch, node, c, node->firstChild);
    }
  }
  MMatrix identity;
  IdentityMatrix(identity);
  PlexoObjectPtr object = BuildObject(level);
  if (object) AttachObject(branch, object, identity, level.pivot);
  if (!level.entries.empty())
    for (TreeNode* lod : lodNodes) AttachExternals(lod->firstChild, branch, identity);
}

}  // namespace

bool ConvertToPlexo(FltDocument& doc) {
  Database* db = doc.database;
  if (!db->root->firstChild) {
    printf("flt file empty, nothing written\n");
    return false;
  }
  printf("Converting...\n");
  NewPlexoFile();
  std::vector<Database*> databases{db};
  for (ExternalRef* e : doc.ExternalRefList) databases.push_back(e->database);
  // AddFaces copies library material and texture pointers out of the entries, so these must be
  // filled before the first object is built.
  MakeMaterials(doc, databases);
  // Each reference is built once, however often it is used. AttachExternals reads the object and
  // pivot, so this must finish before BuildLevel.
  for (ExternalRef* e : doc.ExternalRefList) {
    Collection c;
    c.name = e->objectName;
    Gather(e->database->root, c, false, 0, 0);
    e->object = BuildObject(c);
    memcpy(e->pivot, c.pivot, sizeof c.pivot);
  }
  BuildLevel(*Scene(), db->root->firstChild, db->root);
  ObjectIsolated = 0;
  // An object is made only where a face with three corners or more was found.
  return CurrentPlexoFile->FirstObject != nullptr;
}

void DoConversion(const char* source, const char* target, const char*,
                  ConversionErrorCallback errorCallback) {
  FltDocument doc;
  if (!ReadFlt(doc, source, nullptr)) {
    errorCallback(Ferr[doc.FileErrorType]);
    return;
  }
  // False covers both a root without children and a tree that yielded no object; WriteModel is
  // then not reached.
  if (!ConvertToPlexo(doc)) {
    errorCallback("File empty\n");
    return;
  }
  fflush(stdout);
  WriteModel(target, errorCallback);
}
