/*
 * Keeps the user's edits as two lists of owned steps and runs them backwards and forwards. A newly
 * listed step goes to the end of the undo list and empties the redo list; undoing runs the last
 * step of a list and stores the inverse it yields on the opposite one. The state guards this:
 * while a step runs, newly recorded steps are destroyed and resets are put off until it has
 * returned.
 */
#include "YqtUndo.h"

#include "YqtUndoCollect.h"
#include "YqtUndoData.h"

#include <cstddef>

int YqtUndo::_levels = 20;
YqtUndo::List* YqtUndo::_undoData = nullptr;
YqtUndo::List* YqtUndo::_redoData = nullptr;
YqtUndo::State YqtUndo::_state = YqtUndo::RECORDING;
YqtUndo::RefreshCB YqtUndo::_setDataCB = nullptr;

// While 1, new steps join the group step at the end of the undo list.
static int _setCollect = 0;
// Where setInverse puts the inverse of the step that runs now; null outside
// runStep.
static YqtUndoData** _givenInverse = nullptr;

void YqtUndo::refresh() {
  if (_setDataCB) _setDataCB();
}

void YqtUndo::init(RefreshCB callback) {
  close();
  _setDataCB = callback;
}

void YqtUndo::close() {
  reset(1);
  delete _undoData;
  delete _redoData;
  _undoData = _redoData = nullptr;
}

YqtUndo::List* YqtUndo::getList(int list) {
  List*& which = list ? _undoData : _redoData;
  if (!which) which = new List;
  return which;
}

// Takes ownership in every case: the step is destroyed, joined to the open group or listed.
// Joining a group neither empties the redo list nor refreshes.
void YqtUndo::set(YqtUndoData* step, int resetFirst) {
  if (!step) return;
  if (_state != RECORDING) {
    delete step;
    return;
  }
  if (resetFirst) reset(1);
  if (_setCollect) {
    // Only a group step can take members; without one the step stands alone.
    YqtUndoCollect* group = dynamic_cast<YqtUndoCollect*>(getData(1, -1));
    if (group) {
      group->add(step);
      return;
    }
  }
  setData(step, 1, -1);
  resetData(0, -1);
  refresh();
}

void YqtUndo::setCollect(YqtUndoData* group, int resetFirst) {
  set(group, resetFirst);
  _setCollect = 1;
}

void YqtUndo::setCollectEnd() { _setCollect = 0; }

void YqtUndo::reset(int refreshFlag) {
  if (_state == DISABLED) return;
  // Emptying the lists now would delete the step that is still running, so undo does it
  // afterwards.
  if (_state == UNDOING || _state == RESET_PENDING) {
    _state = RESET_PENDING;
    return;
  }
  resetData(1, -1);
  resetData(0, -1);
  if (refreshFlag) refresh();
}

void YqtUndo::undo(int list) {
  YqtUndoData* step = getData(list, -1);
  if (!step) return;
  _state = UNDOING;
  bool given = false;
  YqtUndoData* inverse = runStep(step, &given);
  List* steps = getList(list);
  // The callbacks may have changed the list; remove the step where it is.
  for (size_t i = steps->size(); i-- > 0;)
    if ((*steps)[i] == step) {
      steps->erase(steps->begin() + i);
      break;
    }
  delete step;
  // A reset asked for during the step empties both lists here. The inverse goes too, unless a
  // callback supplied it or it says that it outlives the reset.
  if (_state == RESET_PENDING) {
    _state = RECORDING;
    reset(0);
    if (!given && !(inverse && inverse->outlivesReset())) {
      delete inverse;
      inverse = nullptr;
    }
  }
  if (inverse) setData(inverse, list ? 0 : 1, -1);
  refresh();
  _state = RECORDING;
}

YqtUndoData* YqtUndo::runStep(YqtUndoData* step, bool* wasGiven) {
  YqtUndoData* given = nullptr;
  // Group members run through here inside their group's own run, so the outer slot is put back
  // afterwards; otherwise the pointer would be left on a local variable that is gone.
  YqtUndoData** outer = _givenInverse;
  _givenInverse = &given;
  YqtUndoData* inverse = step->undo();
  _givenInverse = outer;
  if (wasGiven) *wasGiven = given != nullptr;
  if (!given) return inverse;
  delete inverse;
  if (!given->label && step->label) given->setLabel(step->label, given->direction);
  return given;
}

void YqtUndo::setInverse(YqtUndoData* inverse) {
  if (!_givenInverse) {
    delete inverse;
    return;
  }
  delete *_givenInverse;
  *_givenInverse = inverse;
}

YqtUndoData* YqtUndo::getData(int list, int index) {
  List* steps = getList(list);
  if (steps->empty()) return nullptr;
  if (index == -1) return steps->back();
  if (index < 0 || index >= (int)steps->size()) return nullptr;
  return (*steps)[index];
}

void YqtUndo::setData(YqtUndoData* step, int list, int index) {
  if (!step) {
    resetData(list, index);
    return;
  }
  List* steps = getList(list);
  if (index == -1) {
    // A limit of 0 or less keeps no history at all.
    if (_levels <= 0) {
      delete step;
      return;
    }
    if ((int)steps->size() >= _levels) {
      // Makes room for one more: with a limit of 20 and 20 steps held, drop is 20 - 19 = 1; with
      // the limit lowered to 5 it is 16, which leaves 4 before the push.
      size_t drop = steps->size() - (_levels - 1);
      for (size_t i = 0; i < drop; i++) delete (*steps)[i];
      steps->erase(steps->begin(), steps->begin() + drop);
    }
    steps->push_back(step);
  } else if (index >= 0 && index < (int)steps->size()) {
    delete (*steps)[index];
    (*steps)[index] = step;
  } else {
    delete step;
  }
}

void YqtUndo::resetData(int list, int index) {
  List* steps = getList(list);
  if (index == -1) {
    while (!steps->empty()) {
      YqtUndoData* step = steps->back();
      // Unlisted before it is destroyed, so that the list never holds a dead step.
      steps->pop_back();
      delete step;
    }
  } else if (index >= 0 && index < (int)steps->size()) {
    YqtUndoData* step = (*steps)[index];
    steps->erase(steps->begin() + index);
    delete step;
  }
}
