/*
 * Holds the table that ties a VRML type name to a function that creates the node, gives its fields
 * their defaults and enters them by name in a QvFieldList. The parser looks a type up with
 * qv_node_kind, calls make with an empty list and then reads the node's body through that list.
 * Fields entered with add have a place in the node, while those entered with ignore have only a
 * type name. Defaults are set before the body is read, so values in the text replace them.
 */
#include "QvNodeKinds.h"

#include <cstring>

#include "QvFieldList.h"
#include "QvNodes.h"

namespace {

// 45 degrees in radians, the starting heightAngle of a PerspectiveCamera and cutOffAngle of a
// SpotLight.
const float kQuarterTurn = 0.785398163f;  // the default angles: pi / 4

// Enumeration values as Inventor numbers them. A material binding of
// DEFAULT means OVERALL and a normal binding of DEFAULT PER_VERTEX_INDEXED;
// the field keeps the meaning.
const QvEnumTable kMaterialBindings = {{"DEFAULT", 2, "OVERALL"}, {"OVERALL", 2},           {"PER_PART", 3},
                                       {"PER_PART_INDEXED", 4},   {"PER_FACE", 5},          {"PER_FACE_INDEXED", 6},
                                       {"PER_VERTEX", 7},         {"PER_VERTEX_INDEXED", 8}};
// The third member marks an alias and names the value it stands for. DEFAULT and
// PER_VERTEX_INDEXED share the number 8, so a lookup by number has to tell them apart by that
// member.
const QvEnumTable kNormalBindings = {{"DEFAULT", 8, "PER_VERTEX_INDEXED"},
                                     {"OVERALL", 2},
                                     {"PER_PART", 3},
                                     {"PER_PART_INDEXED", 4},
                                     {"PER_FACE", 5},
                                     {"PER_FACE_INDEXED", 6},
                                     {"PER_VERTEX", 7},
                                     {"PER_VERTEX_INDEXED", 8}};
const QvEnumTable kVertexOrderings = {{"UNKNOWN_ORDERING", 0}, {"CLOCKWISE", 1}, {"COUNTERCLOCKWISE", 2}};
const QvEnumTable kShapeTypes = {{"UNKNOWN_SHAPE_TYPE", 0}, {"SOLID", 1}};
const QvEnumTable kFaceTypes = {{"UNKNOWN_FACE_TYPE", 0}, {"CONVEX", 1}};
const QvEnumTable kWraps = {{"REPEAT", 10497}, {"CLAMP", 10496}};
const QvEnumTable kMaps = {{"NONE", 0}, {"POINT", 1}};
const QvEnumTable kJustifications = {{"LEFT", 1}, {"RIGHT", 2}, {"CENTER", 3}};
const QvEnumTable kFamilies = {{"SERIF", 0}, {"SANS", 1}, {"TYPEWRITER", 2}};
const QvEnumTable kStyles = {{"NONE", 0}, {"BOLD", 1}, {"ITALIC", 2}};
// Parts are bits joined with |, so ALL is the union of the other entries and has to grow with
// them.
const QvEnumTable kConeParts = {
    {"SIDES", QV_CONE_SIDES}, {"BOTTOM", QV_CONE_BOTTOM}, {"ALL", QV_CONE_SIDES | QV_CONE_BOTTOM}};
const QvEnumTable kCylinderParts = {{"SIDES", QV_CYLINDER_SIDES},
                                    {"TOP", QV_CYLINDER_TOP},
                                    {"BOTTOM", QV_CYLINDER_BOTTOM},
                                    {"ALL", QV_CYLINDER_SIDES | QV_CYLINDER_TOP | QV_CYLINDER_BOTTOM}};

// Sets number and name together so that the two agree. Aliases are passed over: for 8 in
// kNormalBindings the DEFAULT entry has the right number but also a shownAs, so the name stored is
// PER_VERTEX_INDEXED. A number that the table lacks leaves the field as it was, so a default must
// be one of the plain entries.
void set(QvSFEnum& field, const QvEnumTable& names, int value) {
  for (const QvEnumValue& v : names)
    if (v.value == value && v.shownAs == nullptr) {
      field.value = value;
      field.valueName = v.name;
    }
}

// For fields of three components, such as a colour, a position or a direction.
template <class Vec>
void set(Vec& field, float x, float y, float z) {
  field.value[0] = x, field.value[1] = y, field.value[2] = z;
}

// The fields Inventor's separators carry besides VRML's.
void separator_fields(QvFieldList& f) {
  // In a group, readBody takes a word that is not a listed field for the start of a child. Without
  // these entries "renderCaching AUTO" would be read as a node type and fail at the missing brace.
  for (const char* name : {"renderCaching", "boundingBoxCaching", "renderCulling", "pickCulling"})
    f.ignore(name, "SFEnum");
}

// Shared by both cameras. The kit's nodes have no place for these values, but the type name is
// needed to tell how each is to be read past.
void camera_fields(QvFieldList& f) {
  f.ignore("viewportMapping", "SFEnum");
  for (const char* name : {"aspectRatio", "nearDistance", "farDistance"}) f.ignore(name, "SFFloat");
}

// Makes a light that is on, white and of intensity 1, and lists the three fields that the light
// types share. It returns the concrete type and not QvNode, so the caller can go on to set and
// list fields of its own, as PointLight does with location.
template <class Light>
Light* light(QvFieldList& f) {
  Light* n = new Light;
  n->on.value = 1;
  n->intensity.value = 1;
  set(n->color, 1, 1, 1);
  f.add("on", n->on);
  f.add("intensity", n->intensity);
  f.add("color", n->color);
  return n;
}

template <class IndexedSet>
QvNode* indexed_set(QvFieldList& f) {
  IndexedSet* n = new IndexedSet;
  // Index 0 is the first coordinate, the one point that a default Coordinate3 holds. The other
  // three lists start with a lone -1, which is no position in a list.
  n->coordIndex.values = {0};
  n->materialIndex.values = n->normalIndex.values = n->textureCoordIndex.values = {-1};
  f.add("coordIndex", n->coordIndex);
  f.add("materialIndex", n->materialIndex);
  f.add("normalIndex", n->normalIndex);
  f.add("textureCoordIndex", n->textureCoordIndex);
  f.ignore("vertexProperty", "SFNode");
  return n;
}

// For kinds without fields of their own. The list stays empty, so in a QvGroup the words of the
// body are read as children, unless a field description adds names.
template <class Group>
QvNode* plain_group(QvFieldList&) {
  return new Group;
}

const QvNodeKind kKinds[] = {
    {"AsciiText",
     [](QvFieldList& f) -> QvNode* {
       QvAsciiText* n = new QvAsciiText;
       // string and width both start with one element, so the two lists have the same length by
       // default.
       n->string.values = {""};
       n->spacing.value = 1;
       set(n->justification, kJustifications, 1);
       n->width.values = {0};
       f.add("string", n->string);
       f.add("spacing", n->spacing);
       f.add("justification", n->justification, kJustifications);
       f.add("width", n->width);
       return n;
     }},
    {"Cone",
     [](QvFieldList& f) -> QvNode* {
       QvCone* n = new QvCone;
       n->parts.value = QV_CONE_SIDES | QV_CONE_BOTTOM;
       n->bottomRadius.value = 1;
       n->height.value = 2;
       f.add("parts", n->parts, kConeParts);
       f.add("bottomRadius", n->bottomRadius);
       f.add("height", n->height);
       return n;
     }},
    {"Coordinate3",
     [](QvFieldList& f) -> QvNode* {
       QvCoordinate3* n = new QvCoordinate3;
       // The field keeps its numbers in one flat list: these three are a single point at the
       // origin, not three points.
       n->point.values = {0, 0, 0};
       f.add("point", n->point);
       return n;
     }},
    {"Cube",
     [](QvFieldList& f) -> QvNode* {
       QvCube* n = new QvCube;
       n->width.value = n->height.value = n->depth.value = 2;
       f.add("width", n->width);
       f.add("height", n->height);
       f.add("depth", n->depth);
       return n;
     }},
    {"Cylinder",
     [](QvFieldList& f) -> QvNode* {
       QvCylinder* n = new QvCylinder;
       n->parts.value = QV_CYLINDER_SIDES | QV_CYLINDER_TOP | QV_CYLINDER_BOTTOM;
       n->radius.value = 1;
       n->height.value = 2;
       f.add("parts", n->parts, kCylinderParts);
       f.add("radius", n->radius);
       f.add("height", n->height);
       return n;
     }},
    {"DirectionalLight",
     [](QvFieldList& f) -> QvNode* {
       // light() has already listed on, intensity and color, so only the direction is left to add.
       QvDirectionalLight* n = light<QvDirectionalLight>(f);
       set(n->direction, 0, 0, -1);
       f.add("direction", n->direction);
       return n;
     }},
    {"FontStyle",
     [](QvFieldList& f) -> QvNode* {
       QvFontStyle* n = new QvFontStyle;
       n->size.value = 10;
       set(n->family, kFamilies, 0);
       f.add("size", n->size);
       f.add("family", n->family, kFamilies);
       f.add("style", n->style, kStyles);
       // This is Inventor's field for the font, not the name given by DEF, which the parser keeps
       // in objName.
       f.ignore("name", "SFName");
       return n;
     }},
    {"Group", plain_group<QvGroup>},
    {"IndexedFaceSet", indexed_set<QvIndexedFaceSet>},
    {"IndexedLineSet", indexed_set<QvIndexedLineSet>},
    {"Info",
     [](QvFieldList& f) -> QvNode* {
       QvInfo* n = new QvInfo;
       n->string.value = "<Undefined info>";
       f.add("string", n->string);
       return n;
     }},
    {"LOD",
     [](QvFieldList& f) -> QvNode* {
       QvLOD* n = new QvLOD;
       f.add("range", n->range);
       f.add("center", n->center);
       return n;
     }},
    {"LevelOfDetail",
     [](QvFieldList& f) -> QvNode* {
       QvLevelOfDetail* n = new QvLevelOfDetail;
       n->screenArea.values = {0};
       f.add("screenArea", n->screenArea);
       return n;
     }},
    {"Material",
     [](QvFieldList& f) -> QvNode* {
       QvMaterial* n = new QvMaterial;
       // Three numbers make one colour, so each colour list starts with one entry, as do shininess
       // and transparency. Together the defaults describe exactly one material.
       n->ambientColor.values = {0.2f, 0.2f, 0.2f};
       n->diffuseColor.values = {0.8f, 0.8f, 0.8f};
       n->specularColor.values = n->emissiveColor.values = {0, 0, 0};
       n->shininess.values = {0.2f};
       n->transparency.values = {0};
       f.add("ambientColor", n->ambientColor);
       f.add("diffuseColor", n->diffuseColor);
       f.add("specularColor", n->specularColor);
       f.add("emissiveColor", n->emissiveColor);
       f.add("shininess", n->shininess);
       f.add("transparency", n->transparency);
       return n;
     }},
    {"MaterialBinding",
     [](QvFieldList& f) -> QvNode* {
       QvMaterialBinding* n = new QvMaterialBinding;
       set(n->value, kMaterialBindings, 2);
       f.add("value", n->value, kMaterialBindings);
       return n;
     }},
    {"MatrixTransform",
     [](QvFieldList& f) -> QvNode* {
       QvMatrixTransform* n = new QvMatrixTransform;
       f.add("matrix", n->matrix);
       return n;
     }},
    {"Normal",
     [](QvFieldList& f) -> QvNode* {
       QvNormal* n = new QvNormal;
       f.add("vector", n->vector);
       return n;
     }},
    {"NormalBinding",
     [](QvFieldList& f) -> QvNode* {
       QvNormalBinding* n = new QvNormalBinding;
       set(n->value, kNormalBindings, 8);
       f.add("value", n->value, kNormalBindings);
       return n;
     }},
    {"OrthographicCamera",
     [](QvFieldList& f) -> QvNode* {
       QvOrthographicCamera* n = new QvOrthographicCamera;
       set(n->position, 0, 0, 1);
       n->focalDistance.value = 5;
       n->height.value = 2;
       f.add("position", n->position);
       f.add("orientation", n->orientation);
       f.add("focalDistance", n->focalDistance);
       f.add("height", n->height);
       camera_fields(f);
       return n;
     }},
    {"PerspectiveCamera",
     [](QvFieldList& f) -> QvNode* {
       QvPerspectiveCamera* n = new QvPerspectiveCamera;
       set(n->position, 0, 0, 1);
       n->focalDistance.value = 5;
       n->heightAngle.value = kQuarterTurn;
       f.add("position", n->position);
       f.add("orientation", n->orientation);
       f.add("focalDistance", n->focalDistance);
       f.add("heightAngle", n->heightAngle);
       camera_fields(f);
       return n;
     }},
    {"PointLight",
     [](QvFieldList& f) -> QvNode* {
       QvPointLight* n = light<QvPointLight>(f);
       set(n->location, 0, 0, 1);
       f.add("location", n->location);
       return n;
     }},
    {"PointSet",
     [](QvFieldList& f) -> QvNode* {
       QvPointSet* n = new QvPointSet;
       // In VRML 1.0 a count of -1 takes in all points from startIndex to the end, so it must not
       // be used as a length.
       n->numPoints.value = -1;
       f.add("startIndex", n->startIndex);
       f.add("numPoints", n->numPoints);
       f.ignore("vertexProperty", "SFNode");
       return n;
     }},
    {"Rotation",
     [](QvFieldList& f) -> QvNode* {
       QvRotation* n = new QvRotation;
       f.add("rotation", n->rotation);
       return n;
     }},
    {"Scale",
     [](QvFieldList& f) -> QvNode* {
       // The factors have to start at 1, the scale that changes nothing; at 0 the shapes it
       // applies to would shrink to a point.
       QvScale* n = new QvScale;
       set(n->scaleFactor, 1, 1, 1);
       f.add("scaleFactor", n->scaleFactor);
       return n;
     }},
    {"Separator",
     [](QvFieldList& f) -> QvNode* {
       // All the fields listed here are ignored ones, so the list needs nothing from the node,
       // which can be made afterwards.
       separator_fields(f);
       return new QvSeparator;
     }},
    {"ShapeHints",
     [](QvFieldList& f) -> QvNode* {
       // The same number means different things by table: 1 is CONVEX for faceType but would be
       // SOLID for shapeType, so each field must be set with its own table.
       QvShapeHints* n = new QvShapeHints;
       set(n->vertexOrdering, kVertexOrderings, 0);
       set(n->shapeType, kShapeTypes, 0);
       set(n->faceType, kFaceTypes, 1);
       f.add("vertexOrdering", n->vertexOrdering, kVertexOrderings);
       f.add("shapeType", n->shapeType, kShapeTypes);
       f.add("faceType", n->faceType, kFaceTypes);
       f.add("creaseAngle", n->creaseAngle);
       return n;
     }},
    {"Sphere",
     [](QvFieldList& f) -> QvNode* {
       QvSphere* n = new QvSphere;
       n->radius.value = 1;
       f.add("radius", n->radius);
       return n;
     }},
    {"SpotLight",
     [](QvFieldList& f) -> QvNode* {
       QvSpotLight* n = light<QvSpotLight>(f);
       set(n->location, 0, 0, 1);
       set(n->direction, 0, 0, -1);
       n->cutOffAngle.value = kQuarterTurn;
       f.add("location", n->location);
       f.add("direction", n->direction);
       f.add("dropOffRate", n->dropOffRate);
       f.add("cutOffAngle", n->cutOffAngle);
       return n;
     }},
    {"Switch",
     [](QvFieldList& f) -> QvNode* {
       QvSwitch* n = new QvSwitch;
       // Children count from 0, and in VRML 1.0 a whichChild of -1 shows none of them.
       n->whichChild.value = -1;
       f.add("whichChild", n->whichChild);
       return n;
     }},
    {"Texture2",
     [](QvFieldList& f) -> QvNode* {
       // filename and image need readers of their own, since reading one has to undo the other.
       // Both lambdas hold the bare pointer n, so the list must not be used once the node is gone.
       // readNode keeps to this: the parser owns the node before its body is read, and the list is
       // a local there.
       QvTexture2* n = new QvTexture2;
       set(n->wrapS, kWraps, 10497);
       set(n->wrapT, kWraps, 10497);
       // The later of a file name and an inline image counts.
       f.addReader("filename", [n](QvParser& p) {
         qv_read(p, n->filename);
         // After an image and then a filename, the pixels are dropped and the file name stays.
         n->image = QvSFImage();
       });
       f.addReader("image", [n](QvParser& p) {
         qv_read(p, n->image);
         // The other way round, a filename followed by an image leaves only the image.
         n->filename.value.clear();
       });
       f.add("wrapS", n->wrapS, kWraps);
       f.add("wrapT", n->wrapT, kWraps);
       f.ignore("model", "SFEnum");
       f.ignore("blendColor", "SFColor");
       return n;
     }},
    {"Texture2Transform",
     [](QvFieldList& f) -> QvNode* {
       QvTexture2Transform* n = new QvTexture2Transform;
       // This field has two components, so the three-component set() does not fit.
       n->scaleFactor.value[0] = n->scaleFactor.value[1] = 1;
       f.add("translation", n->translation);
       f.add("rotation", n->rotation);
       f.add("scaleFactor", n->scaleFactor);
       f.add("center", n->center);
       return n;
     }},
    {"TextureCoordinate2",
     [](QvFieldList& f) -> QvNode* {
       QvTextureCoordinate2* n = new QvTextureCoordinate2;
       f.add("point", n->point);
       return n;
     }},
    {"Transform",
     [](QvFieldList& f) -> QvNode* {
       QvTransform* n = new QvTransform;
       set(n->scaleFactor, 1, 1, 1);
       f.add("translation", n->translation);
       f.add("rotation", n->rotation);
       f.add("scaleFactor", n->scaleFactor);
       f.add("scaleOrientation", n->scaleOrientation);
       f.add("center", n->center);
       return n;
     }},
    {"TransformSeparator", plain_group<QvTransformSeparator>},
    {"Translation",
     [](QvFieldList& f) -> QvNode* {
       QvTranslation* n = new QvTranslation;
       f.add("translation", n->translation);
       return n;
     }},
    {"WWWAnchor",
     [](QvFieldList& f) -> QvNode* {
       QvWWWAnchor* n = new QvWWWAnchor;
       // A node whose text gives no name keeps this wording, so a test for an empty name does not
       // find it.
       n->name.value = "<Undefined URL>";
       set(n->map, kMaps, 0);
       f.add("name", n->name);
       f.add("description", n->description);
       f.add("map", n->map, kMaps);
       // An anchor also accepts the caching and culling fields of a separator, besides three
       // ignored fields of its own.
       separator_fields(f);
       f.ignore("mode", "SFEnum");
       f.ignore("style", "SFEnum");
       f.ignore("color", "SFColor");
       return n;
     }},
    {"WWWInline",
     [](QvFieldList& f) -> QvNode* {
       QvWWWInline* n = new QvWWWInline;
       n->name.value = "<Undefined file>";
       f.add("name", n->name);
       f.add("bboxSize", n->bboxSize);
       f.add("bboxCenter", n->bboxCenter);
       f.ignore("alternateRep", "SFNode");
       return n;
     }},
};

}  // namespace

// The match is exact, also in case: "Cube" is known and "cube" is not. The result points into the
// static table, so it stays valid for the whole run and is not the caller's to free. On null the
// parser makes a QvUnknownNode instead.
const QvNodeKind* qv_node_kind(const std::string& name) {
  for (const QvNodeKind& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}
