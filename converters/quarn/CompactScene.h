// The bulk of a drawing's scene in a compact form: the colours and the line
// and face groups of separators, each in its place among the separator's
// Inventor children. They become Inventor nodes only when asked, one at a
// time as the scene is written, or all at once: a node costs some hundreds of
// bytes, where a coloured face here costs about a hundred.
#pragma once

#include <Inventor/SbBox.h>
#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class SoMaterial;
class SoSeparator;

class CompactScene {
 public:
  // What comes next among a separator's children: its next Inventor child,
  // or a colour or group kept here.
  struct Item {
    enum Kind : uint8_t { Child, Colour, Group };
    Kind kind;
    uint32_t id;  // the colour's or group's number
  };

  bool empty() const { return items_.empty(); }
  // The items of a separator, made empty the first time. They stand for its
  // children from the first one added after the items were begun.
  std::vector<Item>& itemsOf(SoSeparator* sep) { return items_[sep]; }
  // Null when the separator has no items here.
  const std::vector<Item>* findItems(SoSeparator* sep) const;

  uint32_t addColour(const SbColor& colour);
  const SbColor& colour(uint32_t id) const { return colours_[id]; }

  // A group with no points yet; storeGroup() gives it its points and index
  // (again when it changed).
  uint32_t addGroup(bool faces);
  void storeGroup(uint32_t id, const std::vector<SbVec3f>& points, const std::vector<int32_t>& index);
  bool isFaces(uint32_t id) const { return groups_[id].faces; }
  size_t indexSize(uint32_t id) const { return groups_[id].indices; }
  // The group's points and index, copied out.
  void groupContent(uint32_t id, std::vector<SbVec3f>& points, std::vector<int32_t>& index) const;
  // Moves the group's points by the matrix, as Inventor moves a row vector.
  void transformGroup(uint32_t id, const SbMatrix& matrix);
  // A new group with the points of `id` moved by the matrix (copied when it
  // is the identity) and sharing its index: no allocation of its own.
  uint32_t placedCopy(uint32_t id, const SbMatrix& matrix);

  // New nodes, without references: a material; a separator holding the
  // group's coordinates and its indexed face or line set.
  SoMaterial* colourNode(uint32_t id) const;
  SoSeparator* groupNode(uint32_t id) const;
  // Puts the separator's items among its children as nodes, and forgets them.
  void materialize(SoSeparator* sep);
  void materializeAll();

  // Extends the box by the points that the groups use; false when one of
  // them is not finite.
  bool extendBounds(SbBox3f& box) const;

 private:
  struct Span {
    uint32_t firstPoint = 0, points = 0;
    uint32_t firstIndex = 0, indices = 0;
    bool faces = false;
  };

  std::unordered_map<SoSeparator*, std::vector<Item>> items_;
  std::vector<SbColor> colours_;
  std::vector<Span> groups_;
  // The groups' points and indices, one after the other.
  std::vector<SbVec3f> points_;
  std::vector<int32_t> index_;
};
