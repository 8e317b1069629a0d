// The names a scene's conversion chose for its objects, held back from
// Inventor until the objects are registered. Inventor keeps one list of the
// nodes of each name: thousands of objects that all took the file's name and
// were then renamed one by one, as registration made each name unique, were
// each looked for in that list and taken out of it, moving the rest (time
// quadratic in the objects). Registration gives each its final name at once.
#pragma once

#include <Inventor/misc/SoBase.h>

#include <string>
#include <unordered_map>

class YqnHeldNames {
 public:
  // Holds `name` for the object, as Inventor would store it; an empty name
  // is given at once.
  void hold(SoBase* object, const char* name);
  bool holds(SoBase* object) const { return names.count(object) > 0; }
  // The name held for the object, else its own.
  std::string nameOf(SoBase* object) const;
  // Gives the object its held name and forgets it; `forget` only forgets.
  void give(SoBase* object);
  void forget(SoBase* object) { names.erase(object); }
  // Gives every name still held.
  void giveAll();

 private:
  std::unordered_map<SoBase*, std::string> names;
};
