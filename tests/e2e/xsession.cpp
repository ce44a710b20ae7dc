/*
 * Starts programs on a test X server, drives them with xdotool, and scores screenshots against
 * pictures the engine draws offscreen. CHILD leaves its program running with output going to a
 * temporary file, while RunOn blocks until its command ends; both build arguments and environment
 * before forking. WaitForWindow, XDo and MouseLocation go through RunOn, and Focus retries XDo.
 * The scores are shares from 0 to 1, and LEVELPICTURES supplies the engine's side of the
 * comparison.
 */
#include "xsession.h"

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
#include "orv/render.h"
#include "test_support.h"

namespace gamesession {

namespace {

// The pointers borrow the characters of argv, so argv must outlive the result. execvpe finds the
// end by the closing null.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// The environment of a program on the server: the server's display and the real video
// driver, whatever the tests themselves use. Made before fork, since the test process has
// threads (Mesa's) and the child may only exec.
class CHILDENV {
 public:
  explicit CHILDENV(const std::string& display) {
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER=")) continue;
      strings_.push_back(entry);
    }
    strings_.push_back("DISPLAY=" + display);
    // Pointers are taken only once strings_ is complete: a later push_back could move the strings
    // and leave earlier pointers dangling.
    for (std::string& entry : strings_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
  }
  char** Get() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// An exit code of 3 stays 3; death by SIGKILL (9) gives 137.
int StatusOf(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

CHILD::CHILD(const XSERVER& x, const std::vector<std::string>& argv) {
  char path[] = "/tmp/orv-e2e-XXXXXX";
  const int fd = mkstemp(path);
  outputPath_ = path;
  CHILDENV env(x.Display());
  std::vector<char*> args = ArgvOf(argv);
  pid_ = fork();
  if (pid_ == 0) {
    // A process group of its own lets the destructor's kill(-pid_) reach whatever the program
    // itself started.
    setpgid(0, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    execvpe(args[0], args.data(), env.Get());
    // Reached only if exec failed. _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  close(fd);
}

CHILD::~CHILD() {
  // Running() comes first because it reaps a program that has already ended, whose pid could since
  // belong to another process.
  if (pid_ > 0 && Running()) {
    kill(-pid_, SIGKILL);
    int raw;
    waitpid(pid_, &raw, 0);
  }
  unlink(outputPath_.c_str());
}

// Polls without blocking. An exit status can be collected only once, so it is kept in status_ and
// reaped_ stops further waitpid calls.
bool CHILD::Running() {
  if (reaped_) return false;
  int raw;
  if (waitpid(pid_, &raw, WNOHANG) == pid_) {
    reaped_ = true;
    status_ = StatusOf(raw);
    return false;
  }
  return true;
}

bool CHILD::WaitExit(int& status, double seconds) {
  const bool ended = WaitUntil([this] { return !Running(); }, static_cast<int>(seconds * 1000.0));
  // After a timeout this is still the initial 0, so status means something only when the result is
  // true.
  status = status_;
  return ended;
}

std::string CHILD::Output() const {
  std::ifstream in(outputPath_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// If the pipe can't be made, the result is empty and status stays untouched. Only stdout is
// captured; stderr remains the test's own.
std::string RunOn(const XSERVER& x, const std::vector<std::string>& argv, int* status) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  CHILDENV env(x.Display());
  std::vector<char*> args = ArgvOf(argv);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    close(fds[0]);
    dup2(fds[1], 1);
    execvpe(args[0], args.data(), env.Get());
    _exit(127);
  }
  // While the parent held this write end open, read would never report end of file.
  close(fds[1]);
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int raw = 0;
  // Waiting comes after draining the pipe; a command with more output than the pipe holds would
  // otherwise block forever.
  waitpid(pid, &raw, 0);
  if (status) *status = StatusOf(raw);
  return out;
}

std::string WaitForWindow(const XSERVER& x, const std::string& name) {
  std::string id;
  WaitUntil(
      [&] {
        const std::string out = RunOn(x, {"xdotool", "search", "--onlyvisible", "--name", name});
        // xdotool prints one id per line: "12\n34\n" gives "12". Empty output leaves id empty and
        // the search is repeated.
        id = out.substr(0, out.find('\n'));
        return !id.empty();
      },
      WAIT_MS);
  return id;
}

bool Focus(const XSERVER& x, const std::string& window) {
  // A window that has only just been mapped may refuse the focus for a moment.
  return WaitUntil([&] { return XDo(x, {"windowfocus", "--sync", window}); }, WAIT_MS);
}

bool XDo(const XSERVER& x, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Stays -1, and so counts as failure, if RunOn can't start anything.
  int status = -1;
  RunOn(x, argv, &status);
  return status == 0;
}

void MouseLocation(const XSERVER& x, int& mx, int& my) {
  mx = my = -1;
  const std::string out = RunOn(x, {"xdotool", "getmouselocation"});
  std::sscanf(out.c_str(), "x:%d y:%d", &mx, &my);
}

// Only x is shifted: with offsetX 100, screen column 130 is compared with picture column 30.
// Pixels outside the picture are left out of the total rather than counted as differences. A
// channel difference of 24 still agrees, 25 doesn't. With nothing to compare the result is 0, so
// an empty overlap can't pass for a match.
double Agreement(const IMAGE& screen, const IMAGE& picture, int offsetX, int x0, int y0, int x1, int y1) {
  if (screen.width == 0 || picture.width == 0) return 0.0;
  long agree = 0, total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int px = x - offsetX;
      if (px < 0 || px >= picture.width || y >= picture.height) continue;
      const uint8_t* a = screen.At(x, y);
      const uint8_t* b = picture.At(px, y);
      ++total;
      if (std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24) ++agree;
    }
  }
  return total ? static_cast<double>(agree) / static_cast<double>(total) : 0.0;
}

double Agreement(const IMAGE& screen, const IMAGE& picture, int offsetX) {
  return Agreement(screen, picture, offsetX, 0, 0, screen.width, screen.height);
}

// Unlike Agreement this has no tolerance and no clipping, so the part must lie within both images.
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

// Members are destroyed in reverse order: the view goes before the level it refers to, and the
// surface outlives the renderer built on it.
struct LEVELPICTURES::IMPL {
  class VIEW : public SCENE {
   public:
    explicit VIEW(ORVLEVEL& l) : level(l) {}
    void DrawWorld() override { level.DrawLevel(false, false, nullptr); }
    ORVLEVEL& level;
  };

  std::unique_ptr<OFFSCREENSURFACE> surface;
  std::unique_ptr<ORVRENDER> renderer;
  std::unique_ptr<ORVLEVEL> level;
  std::unique_ptr<VIEW> view;
};

LEVELPICTURES::LEVELPICTURES(const std::string& levelPath) : impl_(std::make_unique<IMPL>()) {
  std::string error;
  impl_->surface = OFFSCREENSURFACE::Create(SCREEN_WIDTH, SCREEN_HEIGHT, error);
  // Without a surface the other members stay null, and View checks for that before using them.
  if (!impl_->surface) return;
  impl_->renderer = std::make_unique<ORVRENDER>(impl_->surface.get());
  impl_->level = std::make_unique<ORVLEVEL>(levelPath.c_str());
  impl_->view = std::make_unique<IMPL::VIEW>(*impl_->level);
  impl_->renderer->SetScene(impl_->view.get());
}

// Defined here because unique_ptr needs the complete IMPL to delete it.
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
  impl_->surface->SwapBuffers();
  image.width = SCREEN_WIDTH;
  image.height = SCREEN_HEIGHT;
  image.rgb = impl_->surface->LastFrame();
  return image;
}

}  // namespace gamesession
