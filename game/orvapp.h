// The game's application object: the sound objects and the main window over the screen.
#pragma once

#include <string>

#include "game/orvwindow.h"
#include "orv/window.h"

namespace game {

class ORVAPP : public APPLICATION {
 public:
  explicit ORVAPP(std::string levelPath, DEMOMODE mode = {})
      : levelPath(std::move(levelPath)), mode(std::move(mode)) {}

 protected:
  void InitApplication() override;
  void InitMainWindow() override;

 private:
  std::string levelPath;
  DEMOMODE mode;
  ORVWINDOW* window = nullptr;
};

}  // namespace game
