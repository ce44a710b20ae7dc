/*
 * Runs programs on a private X server and judges what they show. XSERVER starts Xvfb, learns its
 * display number through a pipe and opens a connection of its own, over which it sends input,
 * looks up windows and reads the screen. PROGRAM and RunOn start programs on that display with an
 * environment from CHILDENV; the first leaves them running and logs to a file, the second waits
 * for the end and returns the output. WaitUntil is the shared way to wait for something to happen.
 * Most XSERVER methods use connection_ without a check, so the server must have started.
 * LEVELPICTURES renders a level off screen, and the comparison functions measure how far two
 * pictures match.
 */
#include "e2e_support.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "orv/offscreensurface.h"
#include "orv/orvlevel.h"
#include "orv/png.h"
#include "orv/render.h"
#include "test_support.h"

namespace {

// Covers the whole start: each wait for a byte of the display number gets only the time that is
// left.
constexpr int SERVER_START_TIMEOUT_MS = 20000;
constexpr int STOP_TIMEOUT_MS = 5000;

// Strips the end only: "ab \r\n" becomes "ab", while leading spaces stay.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// A window that goes away between a look and the next request is no fault of the test's.
int IgnoreXErrors(::Display*, XErrorEvent*) {
  // Xlib ignores the value. What counts is that the handler returns, since Xlib's default one ends
  // the process.
  return 0;
}

// Follows the shell's convention: an exit code as it is, a death by signal as 128 plus its number,
// so SIGKILL (9) gives 137.
int StatusOf(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The pointers lead into the strings of argv, which must stay alive and unchanged until exec. The
// null at the end is how exec finds the length.
std::vector<char*> ArgvOf(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (std::string& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

// A settings folder of the test process's own, empty: the programs start with their
// defaults whatever the user running the tests has configured.
const std::string& ProgramConfigHome() {
  // Made at the first call and kept for the whole process, so every program started by these tests
  // shares it.
  static const TempDir folder;
  return folder.path();
}

const std::string& ProgramStateHome() {
  static const TempDir folder;
  return folder.path();
}

// What the programs make for the user (levels, saves): none of the user's is read or written.
const std::string& ProgramDataHome() {
  static const TempDir folder;
  return folder.path();
}

namespace {

// The environment of a program on the server: the server's display, the real video driver
// whatever the tests themselves use, and no settings of the user's. Made before fork, since
// the test process has threads (Mesa's) and the child may only exec.
class CHILDENV {
 public:
  explicit CHILDENV(const std::string& display) {
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      // The "=" makes each prefix match a whole name. SDL_VIDEODRIVER is dropped and not set
      // again; the others get new values below, and dropping them first avoids duplicates.
      if (entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER=") ||
          entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_STATE_HOME=") ||
          entry.starts_with("XDG_DATA_HOME="))
        continue;
      strings_.push_back(entry);
    }
    strings_.push_back("DISPLAY=" + display);
    strings_.push_back("XDG_CONFIG_HOME=" + ProgramConfigHome());
    strings_.push_back("XDG_STATE_HOME=" + ProgramStateHome());
    strings_.push_back("XDG_DATA_HOME=" + ProgramDataHome());
    // Pointers are taken only when strings_ is complete: a later push_back could move the strings
    // and leave them dangling.
    for (std::string& entry : strings_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
  }
  // Valid only as long as this object lives.
  char** Get() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Ends a child: a polite signal first, then a hard one if it does not go.
void Stop(pid_t pid) {
  // A failed fork leaves -1, and kill with -1 or 0 would signal many processes instead of one.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  // waitpid gives 0 while the child runs and its pid once it has ended. That call also reaps it,
  // so no second wait is needed on this path.
  const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, STOP_TIMEOUT_MS);
  if (!ended) {
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so a blocking wait is fine here.
    waitpid(pid, &status, 0);
  }
}

// Counts the zero bits below the mask: 0xff0000 gives 16, 0xff00 gives 8. A zero mask gives 0;
// without that test the loop would not end.
int ShiftOf(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

// The condition is tried before the clock is read, so it runs at least once even with a timeout of
// 0, and once more after the last sleep. The steady clock keeps changes of the system time out of
// it.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
}

struct XSERVER::CONNECTION {
  ::Display* display = nullptr;
  Window root = 0;
  // The size when the connection was opened. A later change of mode does not alter it, so
  // Screenshot asks the root window instead.
  int width = 0, height = 0;
};

// Any failure returns early and leaves no connection; a server process that did start is still
// ended by the destructor through pid_.
XSERVER::XSERVER(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Size and colour depth as Xvfb wants them, such as "640x480x24".
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The child inherits the pipe, so the number of its write end can be passed on the command line.
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    // With -noreset the server keeps its state when its last client leaves. Without it, it would
    // reset between programs.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    // Reached only if exec failed. _exit skips the exit handlers and buffered output copied from
    // the test process; the closed pipe then ends the parent's wait at once.
    _exit(127);
  }
  // The parent must drop its write end, or a server that dies would never show as end of file on
  // the read end.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // The server writes its display number once it accepts clients.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SERVER_START_TIMEOUT_MS);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
    char c;
    // Reads one byte at a time up to the newline: "99\n" yields "99", hence display ":99". End of
    // file stops it too.
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  // The handler applies to the whole process, not just to this connection.
  XSetErrorHandler(IgnoreXErrors);
  ::Display* d = XOpenDisplay(display_.c_str());
  if (!d) return;
  int event, error, major, minor;
  // All the input below goes through XTest, so a server without it counts as not started.
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    XCloseDisplay(d);
    return;
  }
  connection_ = new CONNECTION{d, DefaultRootWindow(d), DisplayWidth(d, DefaultScreen(d)),
                               DisplayHeight(d, DefaultScreen(d))};
}

// The connection closes while the server still runs; Xlib ends the whole process when it finds a
// connection broken.
XSERVER::~XSERVER() {
  if (connection_) {
    XCloseDisplay(connection_->display);
    delete connection_;
  }
  Stop(pid_);
}

// The command is shell text, so quotes and pipes work. In a pipeline the DISPLAY prefix reaches
// only the first command and the redirection only the last.
std::string XSERVER::Run(const std::string& command, int* status) const {
  const std::string full = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return "";
  }
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int s = pclose(pipe);
  // -1 stands for a shell that could not be started or did not exit normally.
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return Trim(out);
}

// The code is an X keycode, not a key symbol. XSync returns once the server has handled the event;
// the program may still have to read it.
void XSERVER::KeyDown(int code) const {
  XTestFakeKeyEvent(connection_->display, static_cast<unsigned>(code), True, CurrentTime);
  XSync(connection_->display, False);
}

void XSERVER::KeyUp(int code) const {
  XTestFakeKeyEvent(connection_->display, static_cast<unsigned>(code), False, CurrentTime);
  XSync(connection_->display, False);
}

void XSERVER::Key(int code) const {
  KeyDown(code);
  KeyUp(code);
}

// The modifiers are held around the whole press and release of the key.
void XSERVER::Chord(std::initializer_list<int> modifiers, int code) const {
  for (const int m : modifiers) KeyDown(m);
  Key(code);
  for (const int m : modifiers) KeyUp(m);
}

// Takes names such as "ctrl+shift+F5": each part before a "+" becomes a held modifier, and the
// rest is looked up as an X key symbol name.
void XSERVER::Key(const std::string& name) const {
  ::Display* d = connection_->display;
  std::vector<int> modifiers;
  std::string rest = name;
  for (;;) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0) break;
    const std::string m = rest.substr(0, plus);
    // Any prefix other than "alt" and "ctrl" counts as shift.
    const char* keysym = m == "alt" ? "Alt_L" : m == "ctrl" ? "Control_L" : "Shift_L";
    modifiers.push_back(XKeysymToKeycode(d, XStringToKeysym(keysym)));
    rest = rest.substr(plus + 1);
  }
  // Only the key is found here, not its shift state: "A" and "a" press the same key, so a capital
  // needs "shift+a".
  const int code = XKeysymToKeycode(d, XStringToKeysym(rest.c_str()));
  for (const int m : modifiers) KeyDown(m);
  Key(code);
  for (const int m : modifiers) KeyUp(m);
}

void XSERVER::Type(const std::string& text) const {
  ::Display* d = connection_->display;
  const int shift = XKeysymToKeycode(d, XK_Shift_L);
  for (const char c : text) {
    // Printable ASCII characters are their own key symbols.
    const KeySym sym = static_cast<unsigned char>(c);
    const KeyCode code = XKeysymToKeycode(d, sym);
    // Keycode 0 means that no key yields this character; it is left out of the typed text.
    if (code == 0) continue;
    // Compares with what the key gives unshifted: the key of "A" gives "a", so shift is held; the
    // key of "a" gives "a" itself, so it is not.
    const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
    if (shifted) KeyDown(shift);
    Key(code);
    if (shifted) KeyUp(shift);
  }
}

void XSERVER::MoveTo(int x, int y) const {
  // Screen -1 means the one the pointer is on; x and y count from the root window's corner.
  XTestFakeMotionEvent(connection_->display, -1, x, y, CurrentTime);
  XSync(connection_->display, False);
}

void XSERVER::MoveBy(int dx, int dy) const {
  XTestFakeRelativeMotionEvent(connection_->display, dx, dy, CurrentTime);
  XSync(connection_->display, False);
}

// X numbers the buttons 1 left, 2 middle, 3 right.
void XSERVER::ButtonDown(int button) const {
  XTestFakeButtonEvent(connection_->display, static_cast<unsigned>(button), True, CurrentTime);
  XSync(connection_->display, False);
}

void XSERVER::ButtonUp(int button) const {
  XTestFakeButtonEvent(connection_->display, static_cast<unsigned>(button), False, CurrentTime);
  XSync(connection_->display, False);
}

void XSERVER::Click(int x, int y, int button) const {
  MoveTo(x, y);
  ButtonDown(button);
  ButtonUp(button);
}

void XSERVER::Pointer(int& x, int& y) const {
  Window root, child;
  int wx, wy;
  unsigned mask;
  x = y = -1;
  // Keeps the position relative to the root window; the one relative to a window, in wx and wy, is
  // dropped.
  XQueryPointer(connection_->display, connection_->root, &root, &child, &x, &y, &wx, &wy, &mask);
}

SCREENSHOT XSERVER::Screenshot() const {
  SCREENSHOT shot;
  // The screen is as large as the display mode that a full-screen program chose.
  Window root;
  int x0, y0;
  unsigned width, height, border, depth;
  if (!XGetGeometry(connection_->display, connection_->root, &root, &x0, &y0, &width, &height, &border, &depth))
    return shot;
  XImage* image = XGetImage(connection_->display, connection_->root, 0, 0, width, height, AllPlanes, ZPixmap);
  // If the screen shrinks after its size was read, the request fails and the shot stays empty.
  if (!image) return shot;
  shot.width = image->width;
  shot.height = image->height;
  shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
  // With the usual 24-bit masks the shifts are 16, 8 and 0. The casts below keep the low 8 bits,
  // which suits channels 8 bits wide.
  const int rs = ShiftOf(static_cast<uint32_t>(image->red_mask));
  const int gs = ShiftOf(static_cast<uint32_t>(image->green_mask));
  const int bs = ShiftOf(static_cast<uint32_t>(image->blue_mask));
  uint8_t* out = shot.rgb.data();
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      uint32_t p;
      // The common layout is copied directly, which takes the server's byte order to be this
      // machine's. Rows are found by bytes_per_line, as they may be padded. XGetPixel handles
      // other layouts, one call a pixel.
      if (image->bits_per_pixel == 32) {
        std::memcpy(&p, image->data + static_cast<size_t>(y) * image->bytes_per_line + x * 4, 4);
      } else {
        p = static_cast<uint32_t>(XGetPixel(image, x, y));
      }
      *out++ = static_cast<uint8_t>(p >> rs);
      *out++ = static_cast<uint8_t>(p >> gs);
      *out++ = static_cast<uint8_t>(p >> bs);
    }
  }
  XDestroyImage(image);
  return shot;
}

// Prefers the UTF-8 name that modern toolkits set and falls back to the older WM_NAME. A window
// with neither gives an empty string.
std::string XSERVER::WindowName(XWINDOW window) const {
  ::Display* d = connection_->display;
  std::string name;
  XTextProperty property;
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  if (XGetTextProperty(d, window, &property, netName) && property.value) {
    name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
  }
  char* plain = nullptr;
  if (XFetchName(d, window, &plain) && plain) {
    name = plain;
    XFree(plain);
  }
  return name;
}

// Searches the window tree with a stack of its own and returns the first exact match, or 0. A
// window that is not viewable is skipped with everything below it.
XWINDOW XSERVER::FindWindow(const std::string& name) const {
  ::Display* d = connection_->display;
  std::vector<Window> pending{connection_->root};
  while (!pending.empty()) {
    const Window w = pending.back();
    pending.pop_back();
    XWindowAttributes attributes;
    // The root is where the search starts and not a candidate. A window that has gone since it was
    // listed fails the attribute request and is skipped too.
    if (w != connection_->root &&
        (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable)) {
      continue;
    }
    if (w != connection_->root && WindowName(w) == name) return w;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // XQueryTree lists children from bottom to top and the search takes from the back of the list:
    // of A, B, C it looks at C first.
    if (XQueryTree(d, w, &root, &parent, &children, &count) && children) {
      // The top of the stack first, as a user sees it.
      for (unsigned i = 0; i < count; ++i) pending.push_back(children[i]);
      XFree(children);
    }
  }
  return 0;
}

XWINDOW XSERVER::WaitForWindow(const std::string& name) const {
  XWINDOW window = 0;
  // The assignment inside the condition keeps the last result, so a timeout returns 0.
  WaitUntil([&] { return (window = FindWindow(name)) != 0; });
  return window;
}

bool XSERVER::WindowGeometry(XWINDOW window, int& x, int& y, int& width, int& height) const {
  ::Display* d = connection_->display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return false;
  Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own corner is translated to root coordinates.
  if (!XTranslateCoordinates(d, window, connection_->root, 0, 0, &x, &y, &child)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

int XSERVER::WindowBorder(XWINDOW window) const {
  XWindowAttributes attributes;
  // -1 marks a window that is gone, since 0 is a real border width.
  if (!XGetWindowAttributes(connection_->display, window, &attributes)) return -1;
  return attributes.border_width;
}

void XSERVER::ResizeWindow(XWINDOW window, int width, int height) const {
  XResizeWindow(connection_->display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(connection_->display, False);
}

// Sends the message a window manager sends for its close button; the program itself decides
// whether to go.
void XSERVER::AskToClose(XWINDOW window) const {
  ::Display* d = connection_->display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
}

// Removes the window without asking, while its program keeps its connection to the server.
void XSERVER::DestroyWindow(XWINDOW window) const {
  XDestroyWindow(connection_->display, window);
  XSync(connection_->display, False);
}

// Cuts the connection of the client that made the window, so its other windows go as well.
void XSERVER::KillClient(XWINDOW window) const {
  XKillClient(connection_->display, window);
  XSync(connection_->display, False);
}

// A mode belongs to the connection that made it: this one lasts as long as the server.
bool XSERVER::AddScreenMode(int width, int height) const {
  ::Display* d = connection_->display;
  XRRScreenResources* resources = XRRGetScreenResources(d, connection_->root);
  if (!resources) return false;
  // A mode needs an output to be attached to. The result tells only that there was one; errors
  // from the requests below go to the ignoring handler.
  const bool ok = resources->noutput > 0;
  if (ok) {
    std::string name = std::to_string(width) + "x" + std::to_string(height);
    XRRModeInfo mode{};
    mode.width = static_cast<unsigned>(width);
    mode.height = static_cast<unsigned>(height);
    mode.hTotal = mode.width;
    mode.vTotal = mode.height;
    // The totals equal the visible size, with no blanking, so 640x480 needs 60 * 640 * 480 =
    // 18432000 dots a second.
    mode.dotClock = 60ul * mode.hTotal * mode.vTotal;  // 60 Hz
    mode.name = name.data();
    mode.nameLength = static_cast<unsigned>(name.size());
    const RRMode id = XRRCreateMode(d, connection_->root, &mode);
    // Only offers the mode on the first output; it does not switch to it.
    XRRAddOutputMode(d, resources->outputs[0], id);
    XSync(d, False);
  }
  XRRFreeScreenResources(resources);
  return ok;
}

bool XSERVER::ScreenMode(int& width, int& height) const {
  ::Display* d = connection_->display;
  // The "Current" call returns what the server already knows, without probing the outputs again.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, connection_->root);
  if (!resources) return false;
  bool ok = false;
  if (resources->ncrtc > 0) {
    if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, resources->crtcs[0])) {
      width = static_cast<int>(crtc->width);
      height = static_cast<int>(crtc->height);
      // A controller that is switched off has no mode, and then the result is false although width
      // and height were written.
      ok = crtc->mode != None;
      XRRFreeCrtcInfo(crtc);
    }
  }
  XRRFreeScreenResources(resources);
  return ok;
}

bool XSERVER::Focus(XWINDOW window) const {
  ::Display* d = connection_->display;
  XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
  XSync(d, False);
  // A refused request is silent here because X errors are ignored, so the focus is read back until
  // it is on the window.
  return WaitUntil([&] {
    Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    return focus == window;
  });
}

PROGRAM::PROGRAM(const XSERVER& server, const std::vector<std::string>& argv) {
  char path[] = "/tmp/orv-e2e-XXXXXX";
  // mkstemp fills in the X's of path, so the name is copied only afterwards.
  const int fd = mkstemp(path);
  logFile_ = path;
  CHILDENV env(server.Display());
  // exec wants writable strings, so they come from a copy, made before the fork like the
  // environment.
  std::vector<std::string> copy = argv;
  std::vector<char*> args = ArgvOf(copy);
  pid_ = fork();
  if (pid_ == 0) {
    // A process group of its own lets the destructor end the program together with any children it
    // started.
    setpgid(0, 0);
    // Both streams share one open file and its position, so output and errors follow each other
    // and do not overwrite.
    dup2(fd, 1);
    dup2(fd, 2);
    execvpe(args[0], args.data(), env.Get());
    _exit(127);
  }
  close(fd);
}

PROGRAM::~PROGRAM() {
  if (pid_ > 0 && Running()) {
    // The negative number addresses the whole process group. Running has just shown that the
    // program is not yet reaped, so the number is still its own.
    kill(-pid_, SIGKILL);
    int raw;
    waitpid(pid_, &raw, 0);
  }
  unlink(logFile_.c_str());
}

// waitpid reports an end only once, so the status is stored and reaped_ set. Later calls must not
// ask again, as the system may reuse the number.
bool PROGRAM::Running() {
  if (reaped_ || pid_ <= 0) return false;
  int raw;
  if (waitpid(pid_, &raw, WNOHANG) == pid_) {
    reaped_ = true;
    status_ = StatusOf(raw);
    return false;
  }
  return true;
}

// Reaches the program alone, not its group, and does nothing once its end has been noticed.
void PROGRAM::Signal(int signal) const {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

bool PROGRAM::WaitForExit(int& status, int timeoutMs) {
  const bool ended = WaitUntil([this] { return !Running(); }, timeoutMs);
  // After a timeout this is not an exit status of the program; use it only when the result is
  // true.
  status = status_;
  return ended;
}

std::string PROGRAM::Log() const {
  std::ifstream in(logFile_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the standard output; errors go where the test's own errors go.
std::string RunOn(const XSERVER& x, const std::vector<std::string>& argv, int* status) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  CHILDENV env(x.Display());
  std::vector<std::string> copy = argv;
  std::vector<char*> args = ArgvOf(copy);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    close(fds[0]);
    dup2(fds[1], 1);
    execvpe(args[0], args.data(), env.Get());
    _exit(127);
  }
  // Without this the loop below would not see the end of the output, as the parent itself would
  // hold the pipe open.
  close(fds[1]);
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int raw = 0;
  // Waiting comes after reading: a child that fills the pipe would block while the parent waited
  // for it to end.
  waitpid(pid, &raw, 0);
  if (status) *status = StatusOf(raw);
  return out;
}

// Returns text for a failure message: the path of the picture, or a note that there is none.
std::string SaveFailureScreenshot(const XSERVER& x, const std::string& name) {
  const std::string path = BinPath("../e2e-failures-" + name + ".png");
  const SCREENSHOT shot = x.Screenshot();
  if (shot.Empty() || !shot.SavePng(path)) return "(no screenshot)";
  return path;
}

// The right and bottom edges are excluded. A pixel of 30, 60, 90 counts as 60; an empty rectangle
// gives 0.
double SCREENSHOT::MeanBrightness(int x0, int y0, int x1, int y1) const {
  double sum = 0.0;
  long count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = At(x, y);
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++count;
    }
  }
  return count ? sum / static_cast<double>(count) : 0.0;
}

// Rows are compared as packed RGB bytes. x1 must not be less than x0, because the width is turned
// into an unsigned size.
bool SCREENSHOT::SameIn(const SCREENSHOT& other, int x0, int y0, int x1, int y1) const {
  if (other.width != width || other.height != height) return false;
  for (int y = y0; y < y1; ++y) {
    if (std::memcmp(At(x0, y), other.At(x0, y), static_cast<size_t>(x1 - x0) * 3) != 0) return false;
  }
  return true;
}

bool SCREENSHOT::SavePng(const std::string& path) const {
  return WritePng(path, width, height, rgb.data());
}

// The share of compared pixels that nearly match, from 0 to 1. With offsetX 100, screen column 150
// is held against picture column 50; rows are not shifted. Pixels outside either picture are not
// counted, and 0 is returned if none are left.
double Agreement(const IMAGE& screen, const IMAGE& picture, int offsetX, int x0, int y0, int x1, int y1) {
  if (screen.width == 0 || picture.width == 0) return 0.0;
  long agree = 0, total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int px = x - offsetX;
      if (px < 0 || px >= picture.width || y >= picture.height) continue;
      // A region that runs past the screen's edge (a window shifted right) is judged on what shows.
      if (x < 0 || x >= screen.width || y < 0 || y >= screen.height) continue;
      const uint8_t* a = screen.At(x, y);
      const uint8_t* b = picture.At(px, y);
      ++total;
      // Each channel may differ by up to 24: 100 and 124 agree, 100 and 125 do not.
      if (std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24) ++agree;
    }
  }
  return total ? static_cast<double>(agree) / static_cast<double>(total) : 0.0;
}

double Agreement(const IMAGE& screen, const IMAGE& picture, int offsetX) {
  return Agreement(screen, picture, offsetX, 0, 0, screen.width, screen.height);
}

// Stricter than Agreement: the bytes must be equal, at the same place in both pictures. The
// rectangle is not clipped, so it must lie inside both.
double Sameness(const IMAGE& a, const IMAGE& b, int x0, int y0, int x1, int y1) {
  if (a.width == 0 || b.width == 0) return 0.0;
  long same = 0, total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++total;
      if (std::memcmp(a.At(x, y), b.At(x, y), 3) == 0) ++same;
    }
  }
  return total ? static_cast<double>(same) / static_cast<double>(total) : 0.0;
}

struct LEVELPICTURES::IMPL {
  class VIEW : public SCENE {
   public:
    explicit VIEW(ORVLEVEL& l) : level(l) {}
    void DrawWorld() override { level.DrawLevel(false, false, nullptr); }
    ORVLEVEL& level;
  };

  int width = 0, height = 0;
  // Members are destroyed in reverse order: the view before the level it refers to, and the
  // renderer before the surface it was built on.
  std::unique_ptr<OFFSCREENSURFACE> surface;
  std::unique_ptr<ORVRENDER> renderer;
  std::unique_ptr<ORVLEVEL> level;
  std::unique_ptr<VIEW> view;
};

LEVELPICTURES::LEVELPICTURES(const std::string& levelPath, int width, int height)
    : impl_(std::make_unique<IMPL>()) {
  impl_->width = width;
  impl_->height = height;
  std::string error;
  impl_->surface = OFFSCREENSURFACE::Create(width, height, error);
  // Without a surface nothing else is made, and View returns an empty picture.
  if (!impl_->surface) return;
  impl_->renderer = std::make_unique<ORVRENDER>(impl_->surface.get());
  impl_->level = std::make_unique<ORVLEVEL>(levelPath.c_str());
  impl_->view = std::make_unique<IMPL::VIEW>(*impl_->level);
  impl_->renderer->SetScene(impl_->view.get());
}

LEVELPICTURES::~LEVELPICTURES() = default;

IMAGE LEVELPICTURES::View(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up,
                          const VECTOR3D& right) {
  IMAGE image;
  if (!impl_->surface) return image;
  ORVRENDER& r = *impl_->renderer;
  r.eye = eye;
  r.forward = forward;
  r.up = up;
  r.right = right;
  // The frame that records the level's display list leaves the doors out: keep the next.
  r.Draw();
  r.Draw();
  // One swap follows two draws, so the frame fetched below is the second, with the doors in it.
  impl_->surface->SwapBuffers();
  image.width = impl_->width;
  image.height = impl_->height;
  image.rgb = impl_->surface->LastFrame();
  return image;
}
