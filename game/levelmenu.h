// The level menu: the bundled levels and the player's own, each with its picture, its
// counts and the best time, the difficulty, and the file chooser for any other file.
#pragma once

#include <string>
#include <vector>

#include "game/levelcatalog.h"
#include "orv/dialog.h"
#include "orv/glsurface.h"

namespace game {

enum {
  LEVELMENU_ID_LIST = 401,
  LEVELMENU_ID_EASY,
  LEVELMENU_ID_NORMAL,
  LEVELMENU_ID_HARD,
  LEVELMENU_ID_OPEN_FILE,
};

// Closes with IDOK once a level is chosen (Enter, a double click, Indítás or a file taken
// in the chooser), IDCANCEL otherwise.
class LEVELMENUDIALOG : public DIALOG {
 public:
  // surface: the window whose context draws the pictures. cancelText names what Esc does.
  // The level played (if listed) is the one chosen at first, else the first.
  LEVELMENUDIALOG(GLSURFACE& surface, std::vector<LEVELENTRY> levels, const BESTTIMES& best,
                  DIFFICULTY difficulty, const char* cancelText, std::string played = "");
  ~LEVELMENUDIALOG() override;

  const std::string& ChosenPath() const { return chosen; }
  DIFFICULTY Difficulty() const { return difficulty; }
  const std::vector<LEVELENTRY>& Levels() const { return levels; }
  int Selected() const { return ListGetSelIndex(LEVELMENU_ID_LIST); }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;
  bool EvDialogKey(const KEYSTROKE& key) override;

 private:
  void FillList();
  std::string BestText(const LEVELENTRY& level) const;

  GLSURFACE& surface;
  std::vector<LEVELENTRY> levels;
  std::vector<uint32_t> textures;
  const BESTTIMES& best;
  DIFFICULTY difficulty;
  std::string cancelText;
  std::string played;
  std::string chosen;
};

// The data folder's levels (the working directory's) and then the player's.
std::vector<LEVELENTRY> MenuLevels();

}  // namespace game
