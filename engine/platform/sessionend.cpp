// The session's end that asks nobody: the signals of a desktop that logs out or a
// terminal that closes, and the loss of the display.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform_internal.h"

namespace {

volatile std::sig_atomic_t g_signal = 0;
SESSIONENDHOOK g_hook = nullptr;
bool g_ending = false;

extern "C" void NoteSessionEnd(int signal) {
  g_signal = signal;
}

// The display is gone or the window was destroyed under the program: nothing more can be
// drawn or asked, so what would be lost is kept at once. Any other X error ends the
// program as Xlib's own handler would, but with the work kept too.
int OnXError(Display* display, XErrorEvent* error) {
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X: %s (request %d)\n", text, error->request_code);
  const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
  EndSession(windowGone ? 0 : 1);
}

int OnXConnectionLost(Display*) {
  std::fprintf(stderr, "X: the connection to the display was lost\n");
  EndSession(0);
}

}  // namespace

void SetSessionEndHook(SESSIONENDHOOK hook) {
  g_hook = hook;
}

void CatchSessionEndSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = NoteSessionEnd;
  sigemptyset(&action.sa_mask);
  // Interrupted waits come back at once, so that the loop sees the signal soon.
  action.sa_flags = 0;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // A signal ignored from the start stays ignored: nohup's hangup, a background job's Ctrl+C.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void CatchDisplayLoss() {
  FRAMEWINDOW* main = MainFrame();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!main || !SDL_GetWindowWMInfo(WINDOWACCESS::DesktopWindow(*main), &info) ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
}

int SessionEndSignal() {
  return g_signal;
}

bool SessionEnding() {
  return g_ending;
}

void EndSession(int status) {
  // A hook that meets the same trouble again ends with what it has kept so far.
  if (!g_ending) {
    g_ending = true;
    if (g_hook) g_hook();
  }
  EndProgram(status);
}
