// The saved games of the player's folder as a list of level names and times: Mentés puts
// the game into a new save or over a chosen one, Betöltés takes one to play on.
#pragma once

#include <string>
#include <vector>

#include "orv/dialog.h"
#include "orv/savegame.h"

namespace game {

enum {
  SAVEMENU_ID_LIST = 451,
};

// Closes with IDOK once an entry is taken (Enter, a double click or the button), IDCANCEL
// otherwise. Saving, the first entry is a new save.
class SAVEMENUDIALOG : public DIALOG {
 public:
  SAVEMENUDIALOG(std::vector<SAVEENTRY> saves, bool saving);
  // The save taken; empty for a new one.
  const std::string& ChosenPath() const { return chosen; }
  const std::vector<SAVEENTRY>& Saves() const { return saves; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;
  bool EvDialogKey(const KEYSTROKE& key) override;

 private:
  std::vector<SAVEENTRY> saves;
  bool saving;
  std::string chosen;
};

// A save's line: the level's name, when it was saved (local time) and the difficulty.
std::string SaveLine(const SAVEGAME& save);

}  // namespace game
