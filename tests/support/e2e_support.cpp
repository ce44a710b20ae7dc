#include "e2e_support.h"

#include <fcntl.h>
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

#include "orv/png.h"

namespace {

constexpr int SERVER_START_TIMEOUT_MS = 20000;
constexpr int STOP_TIMEOUT_MS = 5000;

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Ends a child: a polite signal first, then a hard one if it does not go.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, STOP_TIMEOUT_MS, 20);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
}

XSERVER::XSERVER(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // The server writes its display number once it accepts clients.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SERVER_START_TIMEOUT_MS);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  while (std::chrono::steady_clock::now() < deadline) {
    char c;
    const ssize_t n = read(fds[0], &c, 1);
    if (n == 1) {
      if (c == '\n') break;
      number += c;
    } else if (n == 0) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XSERVER::~XSERVER() {
  Stop(pid_);
}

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
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return Trim(out);
}

PROGRAM::PROGRAM(const XSERVER& server, const std::string& executable, const std::vector<std::string>& arguments,
                 const std::string& logFile)
    : logFile_(logFile) {
  // Everything the child needs is made before the fork: the test process may run other
  // threads (Mesa's), and a forked child must not allocate.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    // A real window on the server, not the drawing tests' offscreen driver.
    if (name == "DISPLAY" || name == "SDL_VIDEODRIVER" || name == "ALSOFT_DRIVERS" || name == "SDL_AUDIODRIVER") {
      continue;
    }
    environment.push_back(entry);
  }
  environment.push_back("DISPLAY=" + server.Display());
  environment.push_back("ALSOFT_DRIVERS=null");
  environment.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{executable};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ != 0) return;
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log >= 0) {
    dup2(log, 1);
    dup2(log, 2);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

PROGRAM::~PROGRAM() {
  if (status_ < 0) Stop(pid_);
}

bool PROGRAM::Running() {
  if (status_ >= 0 || pid_ <= 0) return false;
  int s = 0;
  if (waitpid(pid_, &s, WNOHANG) == pid_) {
    status_ = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    return false;
  }
  return true;
}

bool PROGRAM::WaitForExit(int timeoutMs, int& status) {
  const bool ended = WaitUntil([&] { return !Running(); }, timeoutMs, 20);
  status = status_;
  return ended;
}

std::string PROGRAM::Log() const {
  std::ifstream in(logFile_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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

SCREENSHOT TakeScreenshot(const XSERVER& server) {
  SCREENSHOT shot;
  const std::string command =
      "DISPLAY=" + server.Display() + " import -window root -depth 8 ppm:- 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return shot;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  pclose(pipe);
  // P6, width, height, maximum, one white-space byte, then the pixels.
  size_t pos = 0;
  auto token = [&]() {
    while (pos < bytes.size() && std::isspace(bytes[pos])) ++pos;
    std::string t;
    while (pos < bytes.size() && !std::isspace(bytes[pos])) t += static_cast<char>(bytes[pos++]);
    return t;
  };
  if (token() != "P6") return shot;
  const int w = std::atoi(token().c_str());
  const int h = std::atoi(token().c_str());
  const int maximum = std::atoi(token().c_str());
  ++pos;
  const size_t size = static_cast<size_t>(w) * h * 3;
  if (maximum != 255 || w <= 0 || h <= 0 || bytes.size() < pos + size) return shot;
  shot.width = w;
  shot.height = h;
  shot.rgb.assign(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos + size));
  return shot;
}

std::string FindWindow(const XSERVER& server, const std::string& namePattern) {
  const std::string out = server.Run("xdotool search --name " + Quote("^" + namePattern + "$"));
  return out.substr(0, out.find('\n'));
}

std::string WindowName(const XSERVER& server, const std::string& window) {
  return server.Run("xdotool getwindowname " + window);
}

bool WindowGeometry(const XSERVER& server, const std::string& window, int& x, int& y, int& width,
                    int& height) {
  const std::string out = server.Run("xdotool getwindowgeometry --shell " + window);
  int found = 0;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") x = value, ++found;
    if (key == "Y") y = value, ++found;
    if (key == "WIDTH") width = value, ++found;
    if (key == "HEIGHT") height = value, ++found;
  }
  return found == 4;
}
