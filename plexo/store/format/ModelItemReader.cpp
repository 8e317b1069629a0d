// The item grammar of the binary model file, read once for every builder:
// which tags each list holds, the version rules of each item, the bounds
// of counts and nesting, and the skipping of items of later versions.
#include <cmath>

#include "FileTokens.h"
#include "ModelBuilder.h"

namespace modelformat {

namespace {

// Deeper nesting of child polygons or scene branches is taken as damage: it
// would otherwise exhaust the stack.
const int MaxNesting = 1000;

class ItemReader {
 public:
  ItemReader(ModelDecoder &in, ModelBuilder &builder) : in_(in), b_(builder), rules_(builder.Rules()) { b_.in = &in; }

  bool ReadAll() {
    int tag;
    while (in_.Byte(&tag)) {
      switch (tag) {
        case BlockEnd: return true;
        case FMaterials: ReadMaterials(); break;
        case FTextureDir:
          if (in_.String(name_, LongNameSize)) b_.TextureDirRead(name_);
          break;
        case FTexture: ReadTextureRef(false); break;
        case FTextureRef: ReadTextureRef(true); break;
        case FObject: ReadObject(); break;
        case FScenePush:
          b_.TreeBegins();
          ReadTree(b_.SceneRoot(), 0);
          b_.TreeEnds();
          break;
        case FData: ReadData(); break;
        case FView: ReadView(); break;
        default: SkipUnknown(BadThing); break;
      }
    }
    return false;
  }

 private:
  // Passes over an item of a later version; a list whose item cannot be
  // passed over is damaged.
  void SkipUnknown(int listError) {
    if (in_.SkipSized())
      b_.SkippedUnknown();
    else
      in_.Fail(listError);
  }

  // A material number of a polygon: a short from 3.00 on, a byte before.
  bool PolygonMaterialNumber(int *number) { return in_.Version() >= 300 ? in_.Short(number) : in_.Byte(number); }

  void ReadMaterials() {
    b_.MaterialTableBegins();
    int tag;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      if (tag != FMat) {
        SkipUnknown(BadMaterial);
        continue;
      }
      MaterialItem item;
      if (in_.Version() >= 302) {
        if (!in_.Ints(&item.number, 1)) return;
      } else {
        int number;
        if (!in_.Byte(&number)) return;
        item.number = number;
      }
      if (item.number < 0 || item.number > rules_.maxMaterialNumber) {
        in_.Fail(BadMaterialIndex);
        return;
      }
      ReadMaterial(item);
      if (!in_.Failed()) b_.MaterialRead(item);
    }
  }

  void ReadMaterial(MaterialItem &item) {
    int tag;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FMAmbient: Field(item, MaterialItem::Ambient, in_.Floats(item.ambient, 3)); break;
        case FMDiffuse: Field(item, MaterialItem::Diffuse, in_.Floats(item.diffuse, 3)); break;
        case FMSpecular: Field(item, MaterialItem::Specular, in_.Floats(item.specular, 3)); break;
        case FMEmissive: Field(item, MaterialItem::Emissive, in_.Floats(item.emissive, 3)); break;
        case FMShine: Field(item, MaterialItem::Shine, in_.Floats(&item.shine, 1)); break;
        case FMAlpha: Field(item, MaterialItem::Alpha, in_.Floats(&item.alpha, 1)); break;
        case FMName: Field(item, MaterialItem::Name, in_.String(item.name, ShortNameSize)); break;
        default: SkipUnknown(BadMaterial); break;
      }
    }
  }
  static void Field(MaterialItem &item, unsigned field, bool read) {
    if (read) item.fields |= field;
  }

  // Files before 3.00 give the filters and the fast flag a size field.
  bool OldSizeField() {
    uint32_t size;
    return in_.Version() >= 300 || in_.Size(&size);
  }

  void ReadTextureRef(bool withAttributes) {
    TextureItem item;
    if (!in_.Ints(&item.id, 1) || !in_.String(item.name, LongNameSize)) return;
    int tag;
    while (withAttributes && in_.Byte(&tag) && tag != BlockEnd) {
      uint32_t size;
      switch (tag) {
        case FMinFilter:
          if (OldSizeField()) in_.Floats(&item.minFilter, 1);
          break;
        case FMagFilter:
          if (OldSizeField()) in_.Floats(&item.magFilter, 1);
          break;
        case FFastTex:
          if (OldSizeField()) in_.Ints(&item.fast, 1);
          break;
        case FOldClamp:
          if (in_.Size(&size) && in_.Ints(&item.clampX, 1)) item.clampY = item.clampX;
          break;
        case FClampTexX:
          if (in_.Ints(&item.clampX, 1) && rules_.clampXSetsBoth) item.clampY = item.clampX;
          break;
        case FClampTexY: in_.Ints(&item.clampY, 1); break;
        default: SkipUnknown(BadTexture); break;
      }
    }
    if (!in_.Failed()) b_.TextureRead(item);
  }

  void ReadView() {
    ViewItem view;
    if (!in_.Ints(&view.id, 1)) return;
    int tag;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FViewThreeDee: in_.Byte(&view.threeDee); break;
        case FViewAxis: in_.Byte(&view.axis); break;
        case FViewViewMatrix: in_.Matrix(view.viewMatrix); break;
        case FViewProjectMatrix: in_.Matrix(view.projectMatrix); break;
        case FViewGridMatrix: in_.Matrix(view.gridMatrix); break;
        case FViewMagnification: in_.Floats(&view.magnification, 1); break;
        case FViewCOG:
          if (in_.Floats(view.cog, 3)) view.hasCOG = true;
          break;
        default: SkipUnknown(BadView); break;
      }
    }
    if (!in_.Failed()) b_.ViewRead(view);
  }

  void ReadData() {
    int kind;
    uint32_t size;
    if (!in_.Byte(&kind) || !in_.Size(&size)) return;
    const unsigned char *payload = in_.Span(size);
    if (payload) b_.DataRead(kind, payload, size);
  }

  // A vertex list: a count the rest of the file can hold, then three floats
  // for each vertex.
  void ReadVertexList() {
    int32_t count;
    if (!in_.Ints(&count, 1)) return;
    if (count < 0 || static_cast<size_t>(count) > in_.Left() / 12) {
      in_.Fail(rules_.vertexCountError);
      return;
    }
    const unsigned char *bytes = in_.Span(12 * static_cast<size_t>(count));
    if (!bytes) return;
    list_ = VertexList(bytes, count, &in_);
    listRead_ = true;
    b_.VertexListRead(list_);
  }

  void ReadObject() {
    if (!in_.String(name_, LongNameSize)) return;
    b_.ObjectBegins(name_);
    if (rules_.listPerObject) {  // indices never reach the vertices of another object
      list_ = VertexList();
      listRead_ = false;
    }
    int tag;
    int32_t value;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FObjectId:
          if (in_.Ints(&value, 1)) b_.ObjectId(value);
          break;
        case FObjectAttributes:
          if (in_.Ints(&value, 1)) b_.ObjectAttributes(value);
          break;
        case FGridIndex:
          if (in_.Ints(&value, 1)) b_.ObjectGridIndex(value);
          break;
        case FGridSteps:
          if (in_.Ints(&value, 1)) b_.ObjectGridSteps(value);
          break;
        case FVList: ReadVertexList(); break;
        case FSubObject: ReadSubObject(); break;
        case FLod: ReadLod(); break;
        case FView: ReadView(); break;
        default: SkipUnknown(BadFile); break;
      }
    }
    if (!in_.Failed()) b_.ObjectEnds();
  }

  void ReadSubObject() {
    char name[ShortNameSize];
    if (!in_.String(name, ShortNameSize)) return;
    b_.SubObjectBegins(name);
    int tag;
    int32_t id;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FVList: ReadVertexList(); break;
        case FPolygon: ReadPolygon(nullptr, 0); break;
        case FSubObjectId:
          if (in_.Ints(&id, 1)) b_.SubObjectId(id);
          break;
        default: SkipUnknown(BadSubObject); break;
      }
    }
  }

  void ReadLod() {
    char name[ShortNameSize];
    if (!in_.String(name, ShortNameSize)) return;
    b_.LodBegins(name);
    int tag;
    int32_t value;
    float distance;
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FSwitchOut:
          if (in_.Floats(&distance, 1)) b_.LodSwitchOut(std::fabs(distance));
          break;
        case FSubObjectId:
          if (in_.Ints(&value, 1) && !b_.LodMemberById(value)) in_.Fail(SubObjectNotFound);
          break;
        case FSubObject:
          if (in_.String(name, ShortNameSize) && !b_.LodMemberByName(name)) in_.Fail(SubObjectNotFound);
          break;
        case FBeadVisible:
          if (in_.Ints(&value, 1)) b_.LodMemberVisible(value);
          break;
        default: SkipUnknown(BadLod); break;
      }
    }
    b_.LodEnds();
  }

  void ReadPolygon(void *parent, int depth) {
    if (depth > MaxNesting) {
      in_.Fail(BadPolygon);
      return;
    }
    void *polygon = b_.PolygonBegins(parent);
    void *last = nullptr;
    int tag, value;
    int32_t word;
    float normal[3];
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FVertex: ReadCorner(polygon, &last); break;
        case FPolygon: ReadPolygon(polygon, depth + 1); break;
        case FPMaterial:
        case FPTextureMat:
          if (PolygonMaterialNumber(&value) && !b_.PolygonMaterial(polygon, value, tag == FPTextureMat))
            in_.Fail(BadMaterialInPoly);
          break;
        case FPLighting:
          if (!in_.Byte(&value)) break;
          b_.PolygonLighting(polygon, value);
          if (value > 2) in_.Fail(BadLighting);
          break;
        case FPNormal:
          if (!in_.Floats(normal, 3)) break;
          in_.Untwisted(normal);
          b_.PolygonNormal(polygon, normal);
          break;
        case FPTexture:
          if (in_.Ints(&word, 1)) b_.PolygonTexture(polygon, word);
          break;
        case FPLightGroup:
          if (in_.Ints(&word, 1)) b_.PolygonLightGroup(polygon, word);
          break;
        case FPFlags:
          if (in_.Byte(&value)) b_.PolygonFlags(polygon, value);
          break;
        default: SkipUnknown(BadPolygon); break;
      }
    }
    b_.PolygonEnds(polygon);
  }

  // One corner: a coordinate or an index into the vertex list, then its
  // texture coordinate and normal.
  void ReadCorner(void *polygon, void **last) {
    void *corner = nullptr;
    int tag;
    int32_t index;
    float v[3];
    while (in_.Byte(&tag) && tag != BlockEnd) {
      switch (tag) {
        case FVCoord:
          if (corner) {
            in_.Fail(BadVertex);
            break;
          }
          if (!in_.Floats(v, 3)) break;
          in_.Untwisted(v);
          corner = *last = b_.CornerAt(polygon, *last, v);
          break;
        case FVIndex:
          if (corner || !listRead_) in_.Fail(BadVertex);
          if (!in_.Ints(&index, 1)) break;
          if (index < 0 || index >= list_.Count())
            in_.Fail(BadVertexIndex);
          else
            corner = *last = b_.CornerOfList(polygon, *last, index, list_);
          break;
        case FVTexture:
          if (!corner) in_.Fail(BadVertex);
          if (in_.Floats(v, 2)) b_.CornerTexture(corner, v);
          break;
        case FVNormal:
          if (!corner) in_.Fail(BadVertex);
          if (!in_.Floats(v, 3)) break;
          in_.Untwisted(v);
          b_.CornerNormal(corner, v);
          break;
        case FVColour: in_.Ints(&index, 1); break;
        default: SkipUnknown(BadVertex); break;
      }
    }
  }

  void ReadTree(void *parent, int depth) {
    if (depth > MaxNesting) {
      in_.Fail(BadTree);
      return;
    }
    if (!in_.String(name_, LongNameSize)) return;
    void *current = b_.BranchBegins(parent, 0, name_);
    int tag;
    int32_t value;
    float m[16];
    while (in_.Byte(&tag) && tag != FScenePop) {
      switch (tag) {
        case FScenePush: ReadTree(current, depth + 1); break;
        case FSceneBranch:
          if (!in_.String(name_, LongNameSize)) {
            in_.Fail(BadTree);
            break;
          }
          current = b_.BranchBegins(current, 1, name_);
          break;
        case FSceneObject:
          if (in_.Ints(&value, 1) && !b_.BranchObject(current, value)) in_.Fail(BadObject);
          break;
        case FSceneMatrix:
          if (in_.Matrix(m)) b_.BranchMatrix(current, m);
          break;
        case FSceneVisible:
          if (in_.Ints(&value, 1)) b_.BranchVisible(current, value);
          break;
        case FSceneFolded:
          if (in_.Ints(&value, 1)) b_.BranchFolded(current, value);
          break;
        default: SkipUnknown(BadTree); break;
      }
    }
  }

  ModelDecoder &in_;
  ModelBuilder &b_;
  const FormatRules rules_;
  VertexList list_;
  bool listRead_ = false;
  char name_[LongNameSize];  // names used at once, not kept across calls
};

}  // namespace

bool ReadModelItems(ModelDecoder &in, ModelBuilder &builder) {
  ItemReader reader(in, builder);
  bool complete = reader.ReadAll();
  builder.in = nullptr;
  return complete;
}

}  // namespace modelformat
