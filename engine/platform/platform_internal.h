// What the pieces of the platform layer share behind the public headers.
#pragma once

#include "imgui_layer.h"
#include "orv/dialog.h"
#include "orv/window.h"

// Starts SDL's video once; false (with SDL's reason on stderr) when there is no display.
bool EnsureVideo();

// The window dialogs and choosers without an explicit owner appear in: the application's
// main window while it is open.
FRAMEWINDOW* MainFrame();

// The main window's desktop window, for boxes that must stay above it; null without one.
SDL_Window* MessageBoxParent();

// Takes a controller event in (device changes open and close controllers); a button of
// the controller played with gives its GAMEPADBUTTON, anything else -1.
int GamepadEvent(const SDL_Event& e);

// True while a window draws its menu and dialogs: no modal loop may start then.
bool InUiFrame();

// Shows the box of ShowMessage (question: of AskQuestion) and waits for the answer: over
// the window given, else over the main window, else in a window of its own; SDL's box
// where none of these can be drawn. The message has been reported already.
int RunMessageBox(FRAMEWINDOW* owner, const char* text, const char* caption, MESSAGEICON icon, bool question);

// True while a close request unwinds the open dialogs: no new one opens meanwhile.
bool ProgramClosing();

// Catches the session's end: the signals from here on, the display's loss once it is open.
void CatchSessionEndSignals();
void CatchDisplayLoss();
// The signal that asks the session to end, or 0.
int SessionEndSignal();
// True once EndSession has begun: a box its hook raises only reaches stderr.
bool SessionEnding();
// Keeps what would be lost and ends the program; status 0 unless the display failed in
// some other way than going away.
[[noreturn]] void EndSession(int status = 0);

struct WINDOWACCESS {
  static SDL_Window* DesktopWindow(FRAMEWINDOW& window);
  static IMGUILAYER* ImGui(FRAMEWINDOW& window);
  static void PushDialog(FRAMEWINDOW& window, DIALOG* dialog);
  static void PopDialog(FRAMEWINDOW& window, DIALOG* dialog);
  static void PostCommand(FRAMEWINDOW& window, DIALOG* dialog, int id);
  static void ForgetCommands(DIALOG* dialog);
  // Between a dialog's close and the return of its Execute, the passes of its loop take no
  // more events: what came after the close belongs to whoever is below it, in order.
  static void SetDialogEnding(bool ending);
  static bool IsInnermost(const FRAMEWINDOW& window, const DIALOG* dialog);
  // The dialog (or message box) on top, null when none is open: tests answer each dialog
  // once it is shown.
  static DIALOG* Innermost(const FRAMEWINDOW& window);
};

struct DIALOGACCESS {
  static void DrawFrame(DIALOG& dialog, DIALOG* const* above, size_t count) {
    dialog.DrawFrame(above, count);
  }
  static void OnKey(DIALOG& dialog, const KEYSTROKE& key) { dialog.OnKey(key); }
  static void Command(DIALOG& dialog, int id) { dialog.EvCommand(id); }
  // Closes the dialog as Mégse would, whatever the code it returns to closes it with next.
  static void ForceCancel(DIALOG& dialog) { dialog.ForceCancel(); }
};
