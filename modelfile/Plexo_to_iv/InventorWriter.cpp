// A model file into an Open Inventor 1.0 ASCII scene: a separator per object
// placement and, per sub object, one separator for each group of polygons
// that share lighting, light group, material and texture. Coordinates turn
// back into the y-up axes: (x, y, z) is written as (x, z, -y).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ConverterShell.h"
#include "ModelWalk.h"
#include "PlexoFileIO.h"
#include "ProgramVersion.h"

const char* const FileExtension = "iv";
const char* const Description = "IRIS Inventor";
const bool ConvertEveryArgument = false;

namespace {

FILE* out = nullptr;
int TabCount = 0;

// Level n: n/2 tabs, then four spaces when n is odd.
void TabAcross() {
  for (int i = 0; i < TabCount / 2; ++i) putc('\t', out);
  if (TabCount % 2) fputs("    ", out);
}
void Tab() { ++TabCount; }
void Untab() { --TabCount; }

// Opens a node and goes one level in. Each call needs a matching Unindent, or the braces and the
// later indentation no longer balance.
void Indent(const char* name) {
  TabAcross();
  fprintf(out, "%s {\n", name);
  Tab();
}

void Unindent() {
  Untab();
  TabAcross();
  fputs("}\n", out);
}

void BgnSeparator() { Indent("Separator"); }

// Breaks the line before an entry instead of after it, which leaves the last entry's line open for
// EndList to close.
void NewLine() {
  putc('\n', out);
  TabAcross();
}

void WriteLabel(const char* field, const char* value) {
  TabAcross();
  fprintf(out, "%s \"%s\"\n", field, value);
}

void WriteLabelledFloat(const char* field, double value) {
  TabAcross();
  fprintf(out, "%s %f\n", field, value);
}

void Write3LabelledFloats(const char* field, const real* v) {
  TabAcross();
  fprintf(out, "%s %f %f %f\n", field, v[0], v[1], v[2]);
}

void WriteValue(const char* node, const char* value) {
  Indent(node);
  TabAcross();
  fprintf(out, "value %s\n", value);
  Unindent();
}

// A "Label" node naming what follows.
void WriteNamedLabel(const char* what, const char* name) {
  std::string label = std::string(what) + ": " + (name ? name : "");
  Indent("Label");
  WriteLabel("label", label.c_str());
  Unindent();
}

// List fields: the name and " [" at the field level, one entry per line one
// level deeper, " ]" right after the last entry.
void BeginList(const char* field) {
  TabAcross();
  fprintf(out, "%s [", field);
  Tab();
}

void EndList() {
  fputs(" ]\n", out);
  Untab();
}

void WriteTurned(const real* v) {
  NewLine();
  fprintf(out, "%13.6e %13.6e %13.6e,", v[0], v[2], -v[1]);
}

// The grouping key: polygons that share it go into one face set.
struct Key {
  MPolygonPtr first;
  MSubObjectPtr subObject;
};

// Materials and textures are compared as pointers, so two materials with equal colours still form
// two groups.
bool PolygonMatch(MPolygonPtr p, const Key& key) {
  const MPolygon* k = key.first;
  return p->Lighting == k->Lighting && p->LightGroup == k->LightGroup &&
         p->NormalMaterial == k->NormalMaterial &&
         (!p->Texture || (p->Texture == k->Texture && p->TextureMaterial == k->TextureMaterial));
}

// Visits the group's unwritten polygons in list order. The coordinate, normal and texture lists
// all use this walk, and WritePolygonSizes repeats its test, so the lists line up. A callback must
// not set Flag, or the next list would miss that polygon.
template <typename Fn>
void ScanSubObjectsPolygons(const Key& key, Fn fn) {
  for (MPolygonPtr p = key.subObject->FirstPolygon; p; p = p->Next)
    if (!p->Flag && PolygonMatch(p, key)) fn(p);
}

void WriteVertexCoordinates(const Key& key) {
  Indent("Coordinate3");
  BeginList("point");
  ScanSubObjectsPolygons(key, [](MPolygonPtr p) {
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) WriteTurned(b->Coordinate);
  });
  EndList();
  Unindent();
}

// Smooth groups get one normal per corner, others one per polygon. Lighting is part of the match,
// so the first polygon settles the binding for the whole group.
void WriteNormals(const Key& key) {
  Indent("Normal");
  BeginList("vector");
  ScanSubObjectsPolygons(key, [](MPolygonPtr p) {
    if (p->Lighting == Smooth)
      for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) WriteTurned(b->Normal);
    else
      WriteTurned(p->Normal);
  });
  EndList();
  Unindent();
  WriteValue("NormalBinding", key.first->Lighting == Smooth ? "PER_VERTEX" : "PER_FACE");
}

void WriteTextureCoordinates(const Key& key) {
  Indent("TextureCoordinate2");
  BeginList("point");
  ScanSubObjectsPolygons(key, [](MPolygonPtr p) {
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
      NewLine();
      fprintf(out, "%13.6e %13.6e,", b->TextureCoord[0], b->TextureCoord[1]);
    }
  });
  EndList();
  Unindent();
  WriteValue("TextureCoordinateBinding", "PER_VERTEX");
}

// A FaceSet has no indices: it takes the points in sequence, so the sizes must follow the order of
// the coordinates. Setting Flag retires the group, which is why this runs after the other lists.
void WritePolygonSizes(const Key& key) {
  Indent("FaceSet");
  BeginList("numVertices");
  int count = 0;
  // Marking happens after the walk has taken each polygon.
  for (MPolygonPtr p = key.subObject->FirstPolygon; p; p = p->Next) {
    if (p->Flag || !PolygonMatch(p, key)) continue;
    int beads = 0;
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) ++beads;
    if (count++ % 8 == 0) NewLine();
    fprintf(out, "%3d,", beads);
    p->Flag = 1;
  }
  EndList();
  Unindent();
}

// Shine 0 means no highlight. The change is made in the model's own material; a later group that
// uses it still gets no specular lines, because the colour stays zero although Shine is then 64.
void WriteMaterial(MMaterialPtr m) {
  if (m->Shine == 0) {
    m->Specular[0] = m->Specular[1] = m->Specular[2] = 0;
    m->Shine = 64;
  }
  Indent("Material");
  Write3LabelledFloats("ambientColor", m->Ambient);
  Write3LabelledFloats("diffuseColor", m->Diffuse);
  if (m->Specular[0] + m->Specular[1] + m->Specular[2] != 0) {
    Write3LabelledFloats("specularColor", m->Specular);
    WriteLabelledFloat("shininess", m->Shine);
  }
  if (m->Emissive[0] + m->Emissive[1] + m->Emissive[2] != 0)
    Write3LabelledFloats("emissiveColor", m->Emissive);
  // Alpha is opacity: 0.25 is written as transparency 0.75.
  if (m->Alpha != 1) WriteLabelledFloat("transparency", 1 - m->Alpha);
  Unindent();
  WriteValue("MaterialBinding", "OVERALL");
}

// Writes the whole group that p starts; a polygon already taken by an earlier group returns at
// once. The properties come before the face set because Inventor applies them to the shapes that
// follow.
void PolygonWriter(MPolygonPtr p, MSubObjectPtr s) {
  if (p->Flag) return;
  Key key{p, s};
  BgnSeparator();
  // If this ends up null, the label has an empty name and no Material node is written.
  MMaterialPtr material = p->Texture && p->TextureMaterial ? p->TextureMaterial : p->NormalMaterial;
  WriteNamedLabel("Material", material ? material->Name : nullptr);
  WriteVertexCoordinates(key);
  WriteNormals(key);
  if (MTexturePtr t = p->Texture) {
    Indent("Texture2");
    WriteLabel("filename", t->File ? t->File : "");
    if (t->ClampX) {
      TabAcross();
      fputs("wrapS CLAMP\n", out);
    }
    if (t->ClampY) {
      TabAcross();
      fputs("wrapT CLAMP\n", out);
    }
    Unindent();
    if (p->Flags & 1) {
      Indent("TextureCoordinateEnvironment");
      Unindent();
    } else {
      WriteTextureCoordinates(key);
    }
  }
  if (material) WriteMaterial(material);
  WritePolygonSizes(key);
  Unindent();
}

void SubObjectWriter(MSubObjectPtr s) {
  if (!s->FirstPolygon) return;
  // An object can be placed several times, so the marks of an earlier placement must go before the
  // first group is formed, or the next copy would have no polygons.
  for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) p->Flag = 0;  // PolygonFlagClearer
  WriteNamedLabel("SubObject", s->Name);
  for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) PolygonWriter(p, s);
}

// Turns the model's z-up placement into y-up, in the matrix itself, and writes it.
void WriteMatrix(MMatrix m) {
  // Turns the input side: row 1 takes row 2, and row 2 takes the negated old row 1. The output
  // side is turned while printing. A second call on the same matrix would turn it again.
  for (int c = 0; c < 3; ++c) {
    real row1 = m[1][c];
    m[1][c] = m[2][c];
    m[2][c] = -row1;
  }
  Indent("MatrixTransform");
  TabAcross();
  fputs("matrix", out);
  Tab();
  for (int r = 0; r < 4; ++r) {
    NewLine();
    fprintf(out, "%f %f %f %f", m[r][0], m[r][2], -m[r][1], m[r][3]);
  }
  putc('\n', out);
  Untab();
  Unindent();
}

// A null m, for an object written without a scene, gives no MatrixTransform. The separator keeps
// one placement from moving the objects after it.
void WriteObject(PlexoObjectPtr o, MMatrix m) {
  WriteNamedLabel("Object", o->Name);
  BgnSeparator();
  if (m) WriteMatrix(m);
  ForEachShownSubObject(o, SubObjectWriter);
  Unindent();
}

// What hangs on Across is written before the branch's own object, then the loop goes on along
// Down.
void WriteScene(MBranchPtr b) {
  for (; b; b = b->Down) {
    WriteScene(b->Across);
    if (b->Obj) WriteObject(b->Obj, b->Trans);
  }
}

// Without placed objects, only the file's first object is written; with no object at all, the
// header, the Info node and an empty separator remain.
void WriteInventor() {
  bool scene = SceneHasObjects(CurrentPlexoFile->Scene);
  TabCount = 0;
  fputs("#Inventor V1.0 ascii\n\n", out);
  BgnSeparator();
  Indent("Info");
  WriteLabel("string", scene ? "Scene written by Plexo " PLEXO_VERSION : "Object written by Plexo " PLEXO_VERSION);
  Unindent();
  BgnSeparator();
  if (scene)
    WriteScene(CurrentPlexoFile->Scene);
  else if (CurrentPlexoFile->FirstObject)
    WriteObject(CurrentPlexoFile->FirstObject, nullptr);
  Unindent();
  Unindent();
}

}  // namespace

void DoConversion(const char* source, const char* target, const char*,
                  ConversionErrorCallback errorCallback) {
  if (!ReadPlexo(source)) {
    errorCallback("Error in Plexo file!");
    return;
  }
  out = OpenForeignFile(target, "w", "Failed to write file!", errorCallback);
  if (!out) return;
  WriteInventor();
  FinishTarget(out, target, errorCallback);
}
