/*
 * Rebuilds one object from the old text format. ReadPlexo100 reads a section heading into FileData
 * and hands over to that section's reader, which checks heading and count through ReadAsciiCount
 * before reading entries. The file names vertices and materials by position, so the tables here
 * turn positions into records and outlive the single section. Order matters: polygons look up
 * vertices already read, and the material section gives materials to polygons already read.
 */
#include "store/OldTextReader.h"

#include <cstring>

#include "toolkit/ProgramState.h"
#include "toolkit/TrackedTable.h"
#include "store/Accessors.h"
#include "store/FileFormat.h"
#include "store/FileNames.h"
#include "store/LineHelpers.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/ModelFileIO.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"

namespace {

// The vertices and materials of the file by their position in their section.
TrackedTable<Vertex *> OldVertices;
TrackedTable<Material *> OldMaterials;
// Each polygon read with the position of its material in the section.
struct PolygonMaterial {
  Polygon *polygon;
  int index;
};
TrackedTable<PolygonMaterial> OldPolygonMaterials;

// Every count must fit what is left of the file: one short line per entry.
bool PlausibleCount(FILE *f, int count) {
  if (count < 0) return false;
  long position = ftell(f);
  if (position < 0 || fseek(f, 0, SEEK_END) != 0) return count <= (1 << 24);  // a pipe
  long end = ftell(f);
  // Back to where the caller stood, so that the next read gets the first entry.
  fseek(f, position, SEEK_SET);
  // An entry takes at least one character and a line end, with 2 bytes of slack: with 10 bytes
  // left a count of 6 passes (12 <= 12) and 7 does not. The wide product cannot overflow.
  return static_cast<long long>(count) * 2 <= end - position + 2;
}

}  // namespace

// The heading must still be in FileData when this is called; the count is taken from the line
// after it. Use `count` only after a 1, since a count that is refused has been written too.
int ReadAsciiCount(FILE *f, const char *headerFormat, int *count) {
  float version = 0.0f;
  if (sscanf(FileData, headerFormat, &version) == 1 && version == 1.0f && ReadLineFromFile(f) &&
      sscanf(FileData, "Count: %d", count) == 1 && PlausibleCount(f, *count))
    return 1;
  SetError(BAD_FILE);
  return 0;
}

void ReadAsciiVertices(FILE *f) {
  int count;
  if (!ReadAsciiCount(f, "Vertices (v%f)", &count)) return;
  OldVertices.Release();
  if (!OldVertices.Grow(static_cast<unsigned>(count))) {
    SetError(BAD_FILE);
    return;
  }
  for (int i = 0; i < count; i++) {
    float x, y, z;
    if (fscanf(f, "%f %f %f\n", &x, &y, &z) != 3) {
      SetError(BAD_FILE);
      return;
    }
    // Turns the file's axes a quarter about x: (1, 2, 3) is stored as (1, -3, 2). The slot is the
    // position that polygons refer to, counted from 0.
    OldVertices[i] = AddVertex(x, -z, y);
  }
}

void ReadAsciiPolygons(FILE *f) {
  int count;
  if (!ReadAsciiCount(f, "Polygons (v%f)", &count)) return;
  *CurrentMaterial() = nullptr;
  for (int i = 0; i < count; i++) {
    int material, lighting, sides;
    if (fscanf(f, " Material:%d", &material) != 1 || fscanf(f, " Shading:%d", &lighting) != 1 ||
        fscanf(f, " Sides:%d - Vertices ", &sides) != 1 || sides < 0 || lighting < Unlit ||
        lighting > Smooth) {
      SetError(BAD_FILE);
      return;
    }
    // Set before AddPolygon, which is handed no lighting of its own; ReadPlexo100 puts Lit back
    // after a good read.
    CurrentLighting = lighting;
    PolygonBead *beads = nullptr;
    for (int side = 0; side < sides; side++) {
      int index;
      if (fscanf(f, "%d ", &index) != 1) {
        DeletePolygonBeadList(beads, 0);
        SetError(BAD_FILE);
        return;
      }
      // The beads gathered so far belong to no polygon yet, so they are freed here before giving
      // up.
      if (index < 0 || static_cast<unsigned>(index) >= OldVertices.Capacity() || !OldVertices[index]) {
        DeletePolygonBeadList(beads, 0);
        SetError(BAD_VERTEX_INDEX);
        return;
      }
      AddPolygonBead(&beads, OldVertices[index]);
    }
    (void)fscanf(f, "\n");
    Polygon *polygon = AddPolygon(beads, nullptr);
    // The materials are not read yet, so only the number is kept; ReadAsciiMaterials resolves it.
    if (polygon && !OldPolygonMaterials.Push(PolygonMaterial{polygon, material})) {
      SetError(BAD_FILE);
      return;
    }
  }
}

void ReadAsciiMaterials(FILE *f) {
  int count;
  if (!ReadAsciiCount(f, "Materials (v%f)", &count)) return;
  OldMaterials.Release();
  if (!OldMaterials.Grow(static_cast<unsigned>(count))) {
    SetError(BAD_FILE);
    return;
  }
  for (int i = 0; i < count; i++) {
    int number;
    // The number printed in the file is read but not used: the position in the section decides. An
    // entry that does not match ends the section without an error, and the polygons still get
    // their materials below.
    if (fscanf(f, "Material %d: ", &number) != 1) break;
    Material *material = NewMaterial();
    AddMaterial(material);
    OldMaterials[i] = material;
    // The rest of the entry's line is the name.
    ReadLineFromFile(f);
    RenameMaterial(material, FileData);
    float *ambient = material->Ambient, *diffuse = material->Diffuse, *specular = material->Specular;
    if (fscanf(f, "RA:%f GA:%f BA:%f\n", &ambient[0], &ambient[1], &ambient[2]) != 3 ||
        fscanf(f, "RD:%f GD:%f BD:%f\n", &diffuse[0], &diffuse[1], &diffuse[2]) != 3 ||
        fscanf(f, "RS:%f GS:%f BS:%f\n", &specular[0], &specular[1], &specular[2]) != 3 ||
        fscanf(f, "Shine: %f\n", &material->Shine) != 1)
      break;
  }
  *CurrentMaterial() = *FirstMaterial();
  // A number outside the table leaves the polygon without a material instead of failing the read.
  for (unsigned i = 0; i < OldPolygonMaterials.Count(); i++) {
    int index = OldPolygonMaterials[i].index;
    OldPolygonMaterials[i].polygon->NormalMaterial =
        (index >= 0 && static_cast<unsigned>(index) < OldMaterials.Capacity()) ? OldMaterials[index] : nullptr;
  }
}

void ReadPlexo100(FILE *f) {
  char name[PathBufferSize];
  CopyBounded(name, FileName, sizeof(name));
  ChopOffPlexo(name);
  AddObject(name, 1, 0);
  Object *object = *CurrentObject();
  OldVertices.Release();
  OldMaterials.Release();
  OldPolygonMaterials.Release();
  while (!PlexoError && ReadLineFromFile(f)) {
    if (strncmp(FileData, "Ver", 3) == 0)
      ReadAsciiVertices(f);
    else if (strncmp(FileData, "Pol", 3) == 0)
      ReadAsciiPolygons(f);
    else if (strncmp(FileData, "Mat", 3) == 0)
      ReadAsciiMaterials(f);
  }
  OldVertices.Release();
  OldMaterials.Release();
  OldPolygonMaterials.Release();
  // After a failure the object added above stays as far as it was read, without the merging and
  // sorting below.
  if (PlexoError) return;
  DeleteDuplicateVertices();
  SortObject();
  object->SelectedLod = *FirstLod();
  object->ConnectionsOK = 0;
  MaterialsNeedDefining = 1;
  CurrentLighting = Lit;
}
