// The programs' windows: a frame window with an OpenGL context, the message handlers the
// programs override, and the paint loop that drives everything.
//
// One pass of the loop delivers every pending event to its window's handlers, runs the
// menu and dialog commands posted meanwhile, then calls EvPaint of every created window.
// Between passes the program sleeps until the next event or until the earliest time that
// the code run in the pass asked for with ScheduleWake, so paced frames and steps keep
// their timing without spinning the processor.
//
// A program derives its application from APPLICATION and its main window from
// FRAMEWINDOW:
//   void ORVAPP::InitApplication() {
//     int w, h;
//     ScreenSize(w, h);
//     window = new ORVWINDOW;            // FRAMEWINDOW("Orvane")
//     window->SetStyle(WS_POPUP);
//     window->SetWindowPos(1, 0, w, h);
//   }
//   void ORVAPP::InitMainWindow() { SetMainWindow(window); }
//   int main(int argc, char** argv) { ...; return ORVAPP().Run(); }
// Create (inside Run) shows the window and calls EvCreate with the context current; a
// dialog run there (the level chooser) draws over a black frame of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/glsurface.h"
#include "orv/keys.h"
#include "orv/timer.h"

class MENU;

// The one system command the programs tell apart: closing (close box, Alt+F4, the
// desktop asking the program to quit).
constexpr uint32_t SC_CLOSE = 0xF060;

enum WINDOWSTYLE {
  WS_POPUP,             // no caption, no border, not resizable
  WS_OVERLAPPEDWINDOW,  // caption, border, resizable
};

// A rectangle in pixels; a client rectangle has left = top = 0.
struct RECT {
  int left, top, right, bottom;
};

// Size of the primary display, in pixels. False (and 0 x 0) when no display can be opened.
bool ScreenSize(int& width, int& height);
// The sizes the primary display can show, largest first, each once; the desktop's own size
// when the display lists none.
struct SCREENMODE {
  int width, height;
};
std::vector<SCREENMODE> ScreenModes();

// The visual half of the beep: the main window's view gets a bright border for a moment.
void FlashMainWindow();

// The cursor in screen coordinates. The desktop reports a new place set here after the
// next pass has pumped its events.
void GetScreenCursorPos(int& x, int& y);
void SetScreenCursorPos(int x, int y);

// A list that stays open beside the view while the window is worked (not a dialog: the
// view, the menu and the keys go on as before). It covers the right-hand part of the
// client area above bottomMargin; a click on it goes to it and never to the view. The
// texts are Windows-1250. A click on a line, or on its close box, is handed over in the
// next pass, outside any drawing.
struct LISTPANEL {
  std::string title;
  std::vector<std::string> lines;
  std::function<void(int line)> onClick;
  std::function<void()> onClose;
  int width = 320;
  int bottomMargin = 0;
};

class FRAMEWINDOW : public GLSURFACE {
 public:
  // The title is Windows-1250, like every engine string.
  explicit FRAMEWINDOW(const char* title);
  // Destroys a window still open, but without the derived class's EvDestroy: a derived
  // window that holds GL objects calls Destroy in its own destructor.
  ~FRAMEWINDOW() override;
  FRAMEWINDOW(const FRAMEWINDOW&) = delete;
  FRAMEWINDOW& operator=(const FRAMEWINDOW&) = delete;

  // Before Create.
  void SetStyle(WINDOWSTYLE style);
  void SetWindowPos(int x, int y, int width, int height);
  // Full screen in one of the display's own modes (ScreenModes), taken at once by an open
  // window and at Create by one still to open. 0 x 0, or a size the display does not offer,
  // keeps the desktop's mode, the window standing where SetWindowPos put it. True when the
  // display offers the size asked for.
  bool SetScreenMode(int width, int height);

  // Opens and shows the window with its OpenGL context (current afterwards), then calls
  // EvCreate. False when no window or context could be made; the reason was shown.
  bool Create();
  // Calls EvDestroy with the context current, then closes the window and its context.
  // Destroying the application's main window ends the message loop.
  void Destroy();
  bool IsOpen() const;

  // GLSURFACE. The first MakeCurrent sets the viewport to the client area of that moment.
  void MakeCurrent() override;
  // Draws the window's menu and dialogs over the frame, then swaps.
  void SwapBuffers() override;
  void ClientSize(int& width, int& height) const override;
  bool SetSwapInterval(int interval) override;
  int RefreshRate() const override;
  bool InFront() const override;
  // Asked for by the desktop (exposed, resized), and by whatever the window's menu bar and
  // dialogs must show: input to them, a beep's flash, a dialog gone, keys still queued.
  bool TakeRepaintRequest() override;

  // The client area is the window below its menu bar.
  RECT GetClientRect() const;
  void SetCaption(const char* text);
  const std::string& Caption() const { return caption_; }
  // True while the window has the keyboard focus.
  bool IsActive() const;
  bool IsMinimised() const;
  void ShowCursor(bool visible);
  // The cursor in client coordinates (it may lie outside the client area).
  void GetCursorPos(int& x, int& y) const;
  // Moves the cursor to a point in client coordinates. The desktop reports the new place
  // after the next pass has pumped its events.
  void SetCursorPos(int x, int y);
  void ClientToScreen(int& x, int& y) const;
  void ScreenToClient(int& x, int& y) const;

  // While the pointer is captured (a game in play) it is hidden and its motions add up
  // whole, as the device reported them, never stopped at the screen's edge; SetCursorPos
  // then only puts the hidden pointer back. Nothing moved while the capture was off
  // counts. Motion: what was captured since the last call, in pixels; none is left.
  void CapturePointer(bool on);
  bool PointerCaptured() const;
  void TakePointerMotion(int& dx, int& dy);

  // The menu bar; the window does not own the menu. Null removes it.
  void SetMenu(MENU* menu);
  MENU* Menu() const { return menu_; }
  // True while a menu of the bar was open in the last frame.
  bool IsMenuOpen() const;
  // True while a modal dialog or box of this window runs.
  bool IsDialogOpen() const;

  // Queues a command for EvCommand, delivered in the next pass outside any drawing.
  void PostCommand(int id);

  // The panel shown beside the view, null for none; the window does not own it.
  void SetPanel(LISTPANEL* panel);
  LISTPANEL* Panel() const { return panel_; }
  // Where the panel's line was drawn in the last frame, in client coordinates; false when
  // it was not drawn (scrolled away, or no panel).
  bool PanelLineRect(int line, RECT& out) const;

 protected:
  // The handlers. Coordinates are client coordinates in pixels.
  virtual int EvCreate() { return 0; }
  virtual void EvDestroy() {}
  virtual void EvPaint() {}
  // Accelerators: a key-down offered here first; true when it became a command, and
  // then it does not reach EvKeyDown.
  virtual bool TranslateKey(const KEYSTROKE&) { return false; }
  virtual void EvKeyDown(const KEYSTROKE&) {}
  virtual void EvKeyUp(const KEYSTROKE&) {}
  virtual void EvLButtonDown(int, int) {}
  virtual void EvLButtonUp(int, int) {}
  virtual void EvRButtonDown(int, int) {}
  virtual void EvRButtonUp(int, int) {}
  virtual void EvMButtonDown(int, int) {}
  virtual void EvMButtonUp(int, int) {}
  // The wheel turned by notches (positive away from the user) with the pointer there.
  virtual void EvMouseWheel(int, int, int) {}
  virtual void EvMouseMove(int, int) {}
  virtual void EvSize(int, int) {}
  virtual void EvActivate(bool) {}
  // A button of the game controller (GAMEPADBUTTON). While a dialog is open the pad's
  // A, B and cross keys work it as Enter, Esc and the arrow keys instead.
  virtual void EvGamepadButton(int, bool) {}
  // Default: SC_CLOSE destroys the window; other commands are ignored.
  virtual void EvSysCommand(uint32_t command);
  virtual void EvCommand(int) {}

 private:
  friend struct WINDOWACCESS;
  friend struct WINDOWROUTER;
  friend void RunPass();
  friend void GetScreenCursorPos(int& x, int& y);
  void DrawPanel();
  bool ApplyScreenMode();
  friend void FlashMainWindow();
  struct IMPL;
  std::unique_ptr<IMPL> impl_;
  std::string title_;
  std::string caption_;
  WINDOWSTYLE style_ = WS_OVERLAPPEDWINDOW;
  int x_ = 0, y_ = 0, width_ = 640, height_ = 480;
  int screenWidth_ = 0, screenHeight_ = 0;
  MENU* menu_ = nullptr;
  LISTPANEL* panel_ = nullptr;
};

// The loop. RunMessageLoop returns the status given to QuitMessageLoop, or 0 when the
// main window (the first one created) is destroyed.
int RunMessageLoop();
void QuitMessageLoop(int status);
// One pass, and the sleep until the next one is due: the pieces of RunMessageLoop, for
// modal loops and tests.
void RunPass();
void WaitForNextPass();
// Tests that drive modal loops: called at the start of every pass, before its events.
using PASSHOOK = void (*)();
void SetPassHook(PASSHOOK hook);
// Code run in a pass says when it wants the next one: at the tick given, or when the
// timer will have expired. Without a request the next pass comes after 1 ms.
void ScheduleWakeAt(uint32_t tick);
void ScheduleWake(const TIMER& timer);

// The end of a session that asks nobody: SIGTERM, SIGHUP or SIGINT (the desktop logging
// out, a closed terminal, Ctrl+C), or the display lost (the X connection broken, the
// window destroyed from outside). The open dialogs close as with Mégse first where the
// loop still runs; then the hook keeps what would be lost, and the program ends with
// status 0 (1 when the display failed in some other way), within two seconds of a signal.
// Without a hook the program simply ends.
using SESSIONENDHOOK = void (*)();
void SetSessionEndHook(SESSIONENDHOOK hook);

// Stands in for the application class of the desktop library: start-up steps, then the
// message loop of the main window.
class APPLICATION {
 public:
  virtual ~APPLICATION() = default;
  // Creates the main window given to SetMainWindow, runs the loop and returns its status.
  // From here on the session's end (SetSessionEndHook) is caught.
  int Run();

 protected:
  virtual void InitApplication() {}
  virtual void InitMainWindow() {}
  void SetMainWindow(FRAMEWINDOW* window) { mainWindow_ = window; }
  FRAMEWINDOW* GetMainWindow() const { return mainWindow_; }

 private:
  FRAMEWINDOW* mainWindow_ = nullptr;
};
