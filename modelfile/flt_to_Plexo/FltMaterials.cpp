// Face materials from the OpenFlight colour and material tables, merged
// down to at most 32 library materials, and the textures of the texture
// tables.
#include <cmath>
#include <cstring>
#include <map>

#include "FltDatabase.h"

namespace {

// Gives each face a material entry and, where it has one, a texture entry, then turns the entries
// into library materials and textures. MakeMaterials gathers over all databases, Merge reduces the
// one shared list, and only the survivors get a library material of their own. Faces point to
// entries, not library objects, so merging needs no second pass over the faces. The vectors are
// filled oldest first and read backwards where list order matters.
constexpr size_t MaxMaterials = 32;

// The entries one conversion gathers, in list order: the newest first.
struct Tables {
  std::vector<MaterialEntry*> MatList;
  std::vector<TextureEntry*> TexList;
  // Faces with exactly the same values find the same entry, until a new
  // entry (which might then come first) is made.
  std::map<MaterialValues, MaterialEntry*> found;
};

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

// Ambient and diffuse differences count once, specular a tenth, emissive four times, shine a
// twentieth and alpha ten times. An alpha gap of 0.1 thus weighs as much as a gap of 1 in one
// diffuse channel.
real Distance(const MaterialValues& a, const MaterialValues& b) {
  real d = 0;
  for (int c = 0; c < 3; ++c) {
    d += std::fabs(a[c] - b[c]) + std::fabs(a[3 + c] - b[3 + c]);
    d += 0.1f * std::fabs(a[6 + c] - b[6 + c]) + 4 * std::fabs(a[9 + c] - b[9 + c]);
  }
  return d + 0.05f * std::fabs(a[12] - b[12]) + 10 * std::fabs(a[13] - b[13]);
}

MaterialValues FaceValues(const Database* db, const Face* f) {
  real colour[3];
  if (f->fixedColour) {
    int index = f->colour - 4096;
    if (index > 55) index = 0;
    for (int c = 0; c < 3; ++c) colour[c] = real(db->fixedColours[size_t(index)][size_t(c)]) / 255;
  } else if (f->colour < 0 || f->colour > 31) {
    colour[0] = colour[1] = colour[2] = 1;
  } else {
    // A table value of 255 gives 1 at intensity 127 and about 0.5 at intensity 64.
    for (int c = 0; c < 3; ++c)
      colour[c] = real(db->colours[size_t(f->colour)][size_t(c)]) * real(f->intensity) / 127 / 255;
  }
  MaterialValues v{};
  if (f->materialIndex < 0) {
    for (int c = 0; c < 3; ++c) {
      v[size_t(c)] = 0.4f * colour[c];
      v[size_t(3 + c)] = 0.8f * colour[c];
    }
    v[13] = 1;
    return v;
  }
  // An index of 64 or more falls back to entry 0. The face colour then tints only ambient and
  // diffuse; the other values pass through.
  v = db->materials[size_t(f->materialIndex >= 64 ? 0 : f->materialIndex)];
  for (int c = 0; c < 3; ++c) {
    v[size_t(c)] *= colour[c];
    v[size_t(3 + c)] *= colour[c];
  }
  return v;
}

MaterialEntry* EntryFor(FltDocument& doc, Tables& t, const MaterialValues& v) {
  auto& MatList = t.MatList;
  auto& found = t.found;
  auto known = found.find(v);
  if (known != found.end()) return known->second;
  for (auto e = MatList.rbegin(); e != MatList.rend(); ++e)
    if (Distance((*e)->values, v) < 0.001f) return found[v] = *e;
  MaterialEntry* entry = doc.make<MaterialEntry>();
  entry->values = v;
  MatList.push_back(entry);
  // Suppose only diffuse red differs: an entry at 0.5 also serves 0.5008, but 0.5015 is too far
  // and makes a new entry. That one now comes first and is only 0.0007 from 0.5008, so the
  // remembered answer would be stale.
  found.clear();
  return found[v] = entry;
}

void AssignMaterials(FltDocument& doc, Tables& t, Database* db, Face* f) {
  for (; f; f = f->next) {
    f->material = EntryFor(doc, t, FaceValues(db, f));
    ++f->material->uses;
    AssignMaterials(doc, t, db, f->firstSubface);
  }
}

// Merges the closest pair (the earlier entry p, the later q; the first pair
// in list order on ties) until at most 32 entries are left. Each entry keeps
// its nearest later partner, so a merge costs a pass, not a search of all pairs.
void Merge(const std::vector<MaterialEntry*>& MatList) {
  std::vector<MaterialEntry*> live(MatList.rbegin(), MatList.rend());  // list order
  if (live.size() <= MaxMaterials) return;
  size_t n = live.size();
  std::vector<bool> gone(n, false);
  std::vector<size_t> best(n, n);
  std::vector<real> bestDistance(n, 0);
  auto nearest = [&](size_t p) {
    best[p] = n;
    // Only later entries are candidates, so each pair is looked at from one side, and the strict
    // comparison keeps the first partner on a tie. The last live entry keeps n, meaning none.
    for (size_t q = p + 1; q < n; ++q) {
      if (gone[q]) continue;
      real d = Distance(live[p]->values, live[q]->values);
      if (best[p] == n || d < bestDistance[p]) {
        best[p] = q;
        bestDistance[p] = d;
      }
    }
  };
  for (size_t p = 0; p < n; ++p) nearest(p);
  for (size_t left = n; left > MaxMaterials; --left) {
    size_t p = n;
    for (size_t i = 0; i < n; ++i)
      if (!gone[i] && best[i] != n && (p == n || bestDistance[i] < bestDistance[p])) p = i;
    size_t q = best[p];
    MaterialEntry *a = live[p], *b = live[q];
    real total = real(a->uses + b->uses);
    // The survivor takes the average weighted by use: 0.2 on 3 faces and 0.6 on 1 face give 0.3.
    for (size_t k = 0; k < 14; ++k)
      a->values[k] = total > 0 ? (a->values[k] * real(a->uses) + b->values[k] * real(b->uses)) / total
                               : a->values[k];
    a->uses += b->uses;
    b->mergedInto = a;
    gone[q] = true;
    for (size_t i = 0; i < n; ++i) {
      if (gone[i]) continue;
      // Entries whose partner was p or q must search again, as must p itself. Others before p need
      // only a comparison with its new values, and others after p do not look back at it.
      if (i == p || best[i] == p || best[i] == q) {
        nearest(i);
      } else if (i < p) {  // p's new values may now be nearest
        real d = Distance(live[i]->values, a->values);
        if (d < bestDistance[i] || (d == bestDistance[i] && p < best[i])) {
          best[i] = p;
          bestDistance[i] = d;
        }
      }
    }
  }
}

// A survivor may itself be merged later, so the links can form a chain to follow to its end.
MMaterialPtr LibraryMaterial(MaterialEntry* e) {
  while (e->mergedInto) e = e->mergedInto;
  return e->material;
}

void AssignTextures(FltDocument& doc, std::vector<TextureEntry*>& TexList, Database* db) {
  db->textureEntries.assign(db->textures.size(), nullptr);
  for (size_t i = 0; i < db->textures.size(); ++i) {
    // An unused slot stays null, which keeps the entries in step with the texture indices. Equal
    // names share one entry, even across databases.
    if (db->textures[i].empty()) continue;
    TextureEntry* entry = nullptr;
    for (auto e = TexList.rbegin(); e != TexList.rend() && !entry; ++e)
      if ((*e)->name == db->textures[i]) entry = *e;
    if (!entry) {
      entry = doc.make<TextureEntry>();
      entry->name = db->textures[i];
      TexList.push_back(entry);
    }
    db->textureEntries[i] = entry;
  }
}

void FaceTextures(Database* db, Face* f) {
  for (; f; f = f->next) {
    // Reads the entries AssignTextures has just filled for this database. With no texture found,
    // AddFaces passes no texture coordinates.
    f->texture = f->textureIndex >= 0 && size_t(f->textureIndex) < db->textureEntries.size()
                     ? db->textureEntries[size_t(f->textureIndex)]
                     : nullptr;
    FaceTextures(db, f->firstSubface);
  }
}

}  // namespace

void MakeMaterials(FltDocument& doc, const std::vector<Database*>& databases) {
  Tables t;
  auto& MatList = t.MatList;
  auto& TexList = t.TexList;
  for (Database* db : databases) {
    ScanTree(db->root, [&doc, &t, db](TreeNode* node) { AssignMaterials(doc, t, db, node->faces); });
    AssignTextures(doc, TexList, db);
    ScanTree(db->root, [db](TreeNode* node) { FaceTextures(db, node->faces); });
  }
  // Runs once over all databases together, so the limit holds for the main file and its references
  // as a whole.
  Merge(MatList);
  for (auto e = MatList.rbegin(); e != MatList.rend(); ++e) {
    if ((*e)->mergedInto) continue;
    MMaterialPtr m = Plexo_AddMaterial("Unnamed");
    const MaterialValues& v = (*e)->values;
    memcpy(m->Ambient, &v[0], 3 * sizeof(real));
    memcpy(m->Diffuse, &v[3], 3 * sizeof(real));
    memcpy(m->Specular, &v[6], 3 * sizeof(real));
    memcpy(m->Emissive, &v[9], 3 * sizeof(real));
    m->Shine = v[12];
    m->Alpha = v[13];
    (*e)->material = m;
  }
  // Merged entries take over their survivor's material, so this must wait until the loop above has
  // made them all.
  for (MaterialEntry* e : MatList) e->material = LibraryMaterial(e);
  for (auto e = TexList.rbegin(); e != TexList.rend(); ++e) (*e)->texture = Plexo_AddTexture((*e)->name.c_str());
  DEBUG("File uses %d Textures\n", int(TexList.size()));
}
