// Undo and redo of edits. The journal knows the level as it stood after the last step; a
// commit compares the level's records with that and keeps only the records that changed,
// so a step costs what it touched, never a copy of the level. Undo and redo exchange those
// records with the level's, and the selection goes back to where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/selection.h"

constexpr int UNDO_DEPTH = 200;
// Whole-level steps (a lighting run touches every segment) on a full level are megabytes
// each; past this many bytes the oldest steps go even before the depth is reached.
constexpr size_t UNDO_BYTE_BUDGET = size_t{256} << 20;

class EDITJOURNAL {
 public:
  explicit EDITJOURNAL(int depth = UNDO_DEPTH, size_t byteBudget = UNDO_BYTE_BUDGET);

  // Forgets every step and takes the level as it is as the unmodified start (a new level,
  // one just loaded).
  void Reset(const ORVLEVEL& level, const SELECTION& selection);
  // The selection as it is now is what undoing the next step returns to: called before
  // each edit, since the selection moves without steps.
  void BeginEdit(const SELECTION& selection) { shadowSelection = selection; }
  // What changed since the last step becomes one step; false when nothing did. The
  // selection alone is no edit, but each step remembers it.
  bool Commit(ORVLEVEL& level, const SELECTION& selection);
  // Undo first commits what is pending, so an edit never slips past the journal; both put
  // the selection back to where it was.
  bool Undo(ORVLEVEL& level, SELECTION& selection);
  bool Redo(ORVLEVEL& level, SELECTION& selection);
  bool CanUndo() const { return position > 0; }
  bool CanRedo() const { return position < steps.size(); }

  // Whether the level differs from what was last saved (or loaded): undoing back to the
  // saved state makes it unmodified again.
  bool Modified() const { return !savedReachable || savedPosition != position; }
  void MarkSaved();
  // The level as it is was never saved anywhere (work brought back after a crash): it
  // stays modified until it is saved, whatever is undone.
  void MarkUnsaved() { savedReachable = false; }

  size_t StepCount() const { return steps.size(); }
  // Bytes held by the steps' records, to show that memory follows the edits.
  size_t StepBytes() const { return stepBytes; }

  enum TABLE : uint8_t { VERTICES, SEGMENTS, TEXTURES, THINGS, LIGHTS, SPECPOINTS, NAME, TABLE_COUNT };

 private:
  // One record as the level holds it; empty when the slot is free.
  struct CHANGE {
    TABLE table;
    int32_t slot;
    std::vector<uint8_t> record;
  };
  struct STEP {
    std::vector<CHANGE> changes;
    SELECTION before;
    SELECTION after;
  };

  void Exchange(ORVLEVEL& level, STEP& step);
  void DropOldest();
  static size_t BytesOf(const STEP& step);

  int depth;
  size_t byteBudget;
  size_t stepBytes = 0;
  std::vector<std::vector<uint8_t>> shadow[TABLE_COUNT];
  SELECTION shadowSelection;
  std::deque<STEP> steps;
  size_t position = 0;
  size_t savedPosition = 0;
  bool savedReachable = true;
  std::vector<uint8_t> scratch;
};
