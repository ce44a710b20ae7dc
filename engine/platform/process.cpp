/*
 * Starts a program that outlives its starter, and manages a temporary folder for this process.
 * StartDetached forks twice and learns over a pipe whether the exec worked. The temporary file
 * functions share one folder, named after the process id, so removal takes everything this process
 * put there.
 */
#include "orv/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "orv/systemreason.h"

bool StartDetached(const std::string& program, const std::string& argument, std::string& reason) {
  // The grandchild runs the program; the child ends at once, so the grandchild belongs to
  // init and its end needs nobody's wait. A pipe that closes on exec tells an exec failure.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    reason = SystemReason(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    // A session of its own detaches the grandchild from the controlling terminal.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) {
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(1);
    }
    if (grandchild == 0) {
      // The argument goes over as a single string with no shell between, so spaces and quotes need
      // no escaping.
      char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
      execv(program.c_str(), argv);
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(127);
    }
    _exit(0);
  }
  // While this end stayed open, the read below would never see the end of the pipe after a
  // successful exec.
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // A whole int is the errno of a failed fork or exec; zero bytes mean the exec closed the pipe.
  if (got == static_cast<ssize_t>(sizeof error)) {
    reason = SystemReason(error);
    return false;
  }
  return true;
}

namespace {

std::filesystem::path TemporaryFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return folder / ("orvane-" + std::to_string(getpid()));
}

}  // namespace

std::string TemporaryFilePath(const std::string& name) {
  const std::filesystem::path folder = TemporaryFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return (folder / name).string();
}

void RemoveTemporaryFiles() {
  std::error_code error;
  std::filesystem::remove_all(TemporaryFolder(), error);
}
