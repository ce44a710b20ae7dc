// The editor's application object: start-up makes the main window, the kernel and the
// sound objects, then the message loop runs until the window closes.
#pragma once

#include <memory>
#include <string>

#include "orv/window.h"

namespace builder {

class ORVEWINDOW;

// The screen size at start, kept for the shared code; the editor itself does not use it.
extern int ScreenWidth;
extern int ScreenHeight;

class ORVAPP : public APPLICATION {
 public:
  // levelPath, when not empty, is opened once the window is there.
  explicit ORVAPP(std::string levelPath = {});
  ~ORVAPP() override;

 protected:
  void InitApplication() override;
  void InitMainWindow() override;

 private:
  std::string levelPath;
  std::unique_ptr<ORVEWINDOW> window;
};

}  // namespace builder
