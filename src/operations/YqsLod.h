// The level-of-detail operation: turns an object into a level-of-detail
// object and edits its levels. While it edits, the levels group shows the
// current level alone; when it ends, the group switches by distance again.
#pragma once

#include "YqmOperation.h"

class SoLOD;
class SoPath;
class YqnTarvoKit;

class YqsLod : public YqmOperation {
 public:
  enum Mode { EDIT = 0, IDLE = 1 };

  explicit YqsLod(SoSelection* selection);
  ~YqsLod() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;

  void setMode(Mode newMode);
  Mode getMode() const { return mode; }
  int getNumLevels();
  int getCurrLevel() const { return currLevel; }
  // Selects a level; one at or past the end, or any with `insert`, is made
  // (the given object, or a copy of its neighbour).
  void setCurrLevel(int level, int insert, SoSeparatorKit* newLevel);
  float getRange(int level = -1);
  void setRange(float distance, int level = -1);
  void setRangeView(int level = -1);
  int isLastEmpty();
  void setLastEmpty(int on);
  void remove(int level = -1);
  // Puts an object (null: the last selected one) in as the current level.
  void setLod(SoSeparatorKit* newLevel);
  // Cuts a path that ends in a level back to its level-of-detail object;
  // with `checkEdited`, not while this operation edits that object's levels.
  int truncateLODFromTail(SoPath* path, int checkEdited);

  SoLOD* getLevelGroup() { return levelGroup; }
  SoLOD* getRangeLOD() { return rangeLOD; }

 private:
  Mode mode;
  SoLOD* levelGroup;
  SoLOD* rangeLOD;
  int currLevel;

  int numRealLevels();
  void selectLevel(SoNode* level);
};
