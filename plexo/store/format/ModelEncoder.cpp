/*
 * Lays out the tagged items of the binary model file in buffer_ and writes them to the stream in
 * blocks. Bytes go in through Room, which makes space, then Commit, which counts them and calls
 * Flush once 65536 are gathered. Object, sub object, LOD and polygon headers leave their item open
 * until the caller writes End. The caller must call Flush last, or the bytes still gathered never
 * reach the stream.
 */
#include "ModelEncoder.h"

#include <cstring>

namespace modelformat {

bool ModelEncoder::Flush() {
  // After a failure nothing more is written, yet used_ is still cleared so that the buffer does
  // not keep growing.
  if (used_ && !failed_ && fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return !failed_;
}

void ModelEncoder::Text(const char *text) {
  size_t n = strlen(text);
  memcpy(Room(n), text, n);
  Commit(n);
}

void ModelEncoder::Short(int value) {
  Byte(value >> 8);
  Byte(value);
}

void ModelEncoder::String(const char *text) {
  size_t n = strlen(text);
  // Room may flush or reallocate the buffer, so its pointer holds only until the next call that
  // needs room.
  unsigned char *out = Room(n + 1);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<unsigned char>(text[i] == '\n' ? ' ' : text[i]);
  out[n] = '\n';
  Commit(n + 1);
}

void ModelEncoder::Size(uint32_t size) {
  // Zero cannot take the one-byte form, because a leading 0 announces a 32-bit word: 300 is
  // written as 0, 0, 0, 1, 44.
  if (size > 0 && size < 256) {
    Byte(static_cast<int>(size));
    return;
  }
  Byte(0);
  Int(static_cast<int32_t>(size));
}

void ModelEncoder::Header(const char *version) {
  Text("Compatibility: ");
  Text(version);
  Text("\n");
  Byte(BinaryFile);
}

void ModelEncoder::Material(const MaterialItem &m, const char *name) {
  Byte(FMat);
  // ItemReader takes a 32-bit number here only from version 3.02 on, so the version given to
  // Header has to be at least that.
  Int(m.number);
  Byte(FMName);
  String(name);
  Byte(FMAmbient);
  Floats(m.ambient, 3);
  Byte(FMDiffuse);
  Floats(m.diffuse, 3);
  Byte(FMSpecular);
  Floats(m.specular, 3);
  Byte(FMEmissive);
  Floats(m.emissive, 3);
  Byte(FMShine);
  Float(m.shine);
  Byte(FMAlpha);
  Float(m.alpha);
  End();
}

void ModelEncoder::TextureRef(const TextureItem &t, const char *name) {
  Byte(FTextureRef);
  Int(t.id);
  String(name);
  Byte(FMinFilter);
  Float(t.minFilter);
  Byte(FMagFilter);
  Float(t.magFilter);
  Byte(FFastTex);
  Int(t.fast);
  Byte(FClampTexX);
  Int(t.clampX);
  Byte(FClampTexY);
  Int(t.clampY);
  End();
}

void ModelEncoder::TextureDir(const char *folder) {
  Byte(FTextureDir);
  String(folder);
}

void ModelEncoder::View(const ViewItem &v) {
  Byte(FView);
  Int(v.id);
  Byte(FViewThreeDee);
  Byte(v.threeDee);
  Byte(FViewAxis);
  Byte(v.axis);
  Byte(FViewViewMatrix);
  Matrix(v.viewMatrix);
  Byte(FViewProjectMatrix);
  Matrix(v.projectMatrix);
  Byte(FViewGridMatrix);
  Matrix(v.gridMatrix);
  Byte(FViewMagnification);
  Float(v.magnification);
  if (v.hasCOG) {
    Byte(FViewCOG);
    Floats(v.cog, 3);
  }
  End();
}

void ModelEncoder::DataInt(int kind, int32_t value) {
  Byte(FData);
  Byte(kind);
  Size(4);
  Int(value);
}

void ModelEncoder::DataString(int kind, const char *text) {
  Byte(FData);
  Byte(kind);
  // Counts the newline that String appends, so "abc" gives 4. The reader takes exactly this many
  // bytes as the payload, and a wrong size would misplace every item after it.
  Size(static_cast<uint32_t>(strlen(text) + 1));
  String(text);
}

void ModelEncoder::ObjectBegins(const char *name, int32_t id, int32_t attributes) {
  Byte(FObject);
  String(name);
  Byte(FObjectId);
  Int(id);
  Byte(FObjectAttributes);
  Int(attributes);
}

void ModelEncoder::SubObjectBegins(const char *name, int32_t id) {
  Byte(FSubObject);
  String(name);
  Byte(FSubObjectId);
  Int(id);
}

void ModelEncoder::LodBegins(const char *name, float switchOut) {
  Byte(FLod);
  String(name);
  Byte(FSwitchOut);
  Float(switchOut);
}

void ModelEncoder::LodMember(int32_t subObjectId) {
  Byte(FSubObjectId);
  Int(subObjectId);
}

void ModelEncoder::LodMemberVisible(int32_t visible) {
  Byte(FBeadVisible);
  Int(visible);
}

void ModelEncoder::PolygonBegins(const PolygonHeader &p) {
  // 34 is the header with every field present: 4 for the polygon tag and material, 2 lighting, 13
  // normal, 5 texture, 3 texture material, 5 light group, 2 flags. A new field must raise it, as
  // the writes below check no bounds.
  unsigned char *start = Room(34), *out = start;
  *out++ = FPolygon;
  *out++ = FPMaterial;
  *out++ = static_cast<unsigned char>(p.material >> 8);
  *out++ = static_cast<unsigned char>(p.material);
  *out++ = FPLighting;
  *out++ = static_cast<unsigned char>(p.lighting);
  if (p.normal) {
    *out++ = FPNormal;
    out = PutWords(out, p.normal, 3);
  }
  if (p.textured) {
    *out++ = FPTexture;
    out = PutWords(out, &p.texture, 1);
    *out++ = FPTextureMat;
    *out++ = static_cast<unsigned char>(p.textureMaterial >> 8);
    *out++ = static_cast<unsigned char>(p.textureMaterial);
  }
  if (p.lightGroup) {
    *out++ = FPLightGroup;
    out = PutWords(out, &p.lightGroup, 1);
  }
  if (p.flags) {
    *out++ = FPFlags;
    *out++ = static_cast<unsigned char>(p.flags);
  }
  Commit(size_t(out - start));
}

void ModelEncoder::CornerOfList(int32_t index, const float *normal, const float *uv) {
  unsigned char *start = Room(6 + CornerDetailsMost), *out = start;
  *out++ = FVertex;
  *out++ = FVIndex;
  out = PutWords(out, &index, 1);
  // Only the bytes used are kept: a normal without a texture coordinate makes 6 + 13 + 1 = 20.
  Commit(size_t(CornerDetails(out, normal, uv) - start));
}

// A branch has no closing End. Its fields apply to the branch the reader is on, so they must
// follow its BranchName and come before the next NextBranch.
void ModelEncoder::BranchState(int32_t visible, int32_t folded) {
  Byte(FSceneVisible);
  Int(visible);
  Byte(FSceneFolded);
  Int(folded);
}

void ModelEncoder::BranchObject(int32_t objectId, const float *m) {
  Byte(FSceneObject);
  Int(objectId);
  Byte(FSceneMatrix);
  Matrix(m);
}

}  // namespace modelformat
