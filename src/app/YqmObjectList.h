// The project's list of named objects, in registration order, with each
// object's group and the state the object list window needs; and the four
// settings of that window.
#pragma once

#include <Inventor/SbPList.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SoSeparatorKit;

struct YqmObject {
  enum { NAME_SIZE = 1024 };
  SoSeparatorKit* object;  // not owned
  SoSeparatorKit* group;   // the group it was put into, or null
  int listingState;        // kept by the project manager's listing
  int showChildren;        // the window shows this group's children
  int listPosition;        // line position given by the listing
  // Last, so that a walk over many entries finds the fields above and the
  // start of the name in one cache line.
  char name[NAME_SIZE];
};

class YqmObjectList : public SbPList {
 public:
  // What the listing does with the show-children flags first.
  enum displayType { LEAVE = 0, SHOW_ALL = 1, FOLD_ALL = 2 };

  static int _searchType;   // 1 case-sensitive searches
  static int _matchType;    // 0 names containing the text, 1 names without it
  static int _arrangeType;  // 0 registration order, 1 alphabetical
  static int _hiddenType;   // 0 hidden objects listed, 1 left out
  static int _selectType;   // 1: the list's next click adds or drops its object

  YqmObjectList();
  virtual ~YqmObjectList();

  virtual YqmObject* append(SoSeparatorKit* object, const char* name);
  virtual void remove(int index);
  int remove(SoSeparatorKit* object);
  int remove(const char* name);
  // Many entries out in one pass over the list.
  void remove(const std::vector<YqmObject*>& entries);
  // The object's entry moves to just before the other object's (both
  // listed), as a new level stands before the one it was inserted at.
  void moveBefore(SoSeparatorKit* object, SoSeparatorKit* other);
  // The object's entries and group marks point at `now` in its place.
  void replaceObject(SoSeparatorKit* old, SoSeparatorKit* now);
  // The objects listed, in the list's order; and the entries put in that
  // order again (those of other objects after them, in theirs).
  std::vector<SoSeparatorKit*> order() const;
  void setOrder(const std::vector<SoSeparatorKit*>& objects);

  int find(SoSeparatorKit* object, int start = 0) const;
  int find(const char* name, int start = 0) const;
  YqmObject* findObj(SoSeparatorKit* object, int start = 0) const;
  YqmObject* findName(const char* name, int start = 0) const;
  YqmObject* get(int index) const { return (YqmObject*)(*this)[index]; }

  YqmObject* setGroup(SoSeparatorKit* object, SoSeparatorKit* group);
  int isAGroup(const char* name) const;
  int isAChild(const char* name) const;
  int getParent(const char* name, char (&result)[YqmObject::NAME_SIZE]) const;
  void toggleShowChildren(const char* name);
  int replaceName(const char* oldName, const char* newName);
  void setName(int index, const char* name);
  void setName(YqmObject* entry, const char* name);
  // The least number from `from` on for which "BASE_NUMBER" names no entry.
  // How far each base's numbers are all taken is kept until a name is given
  // up, so that naming many objects of one base does not try every number.
  int firstFreeNumber(const std::string& base, int from);

  static void resourceCB(const char* key, void* userData, void* value);
  static void resourceUpdateCB(const char* key, void* userData, char** value);

 private:
  struct Named {
    YqmObject* first;  // the entry of that name nearest the list's head
    int count;         // entries of that name
  };
  void learnName(YqmObject* entry);
  // The entry, out of the list, out of the look-ups too, and freed.
  void forget(YqmObject* entry);
  // After `entry` gave up `name` (renamed, or out of the list).
  void forgetName(const std::string& name, YqmObject* entry);

  // Each object's entry, so that the selection finds it at once; and the
  // first entry of each name, so that names are found without a walk.
  std::unordered_map<SoSeparatorKit*, YqmObject*> entryOf;
  std::unordered_map<std::string, Named> entryNamed;
  // How many entries hold each object, so that removing one need not look
  // for another; and every object that was ever marked as an entry's group
  // (marks are cleared elsewhere too, so it may name more than there are).
  std::unordered_map<SoSeparatorKit*, int> entriesOf;
  std::unordered_set<SoSeparatorKit*> groupMarks;
  struct TakenNumbers {
    int below;              // BASE_1 up to BASE_(below - 1) all name entries
    unsigned namesGivenUp;  // as it was when that was seen
  };
  std::unordered_map<std::string, TakenNumbers> takenNumbers;
  unsigned namesGivenUp = 0;
};
