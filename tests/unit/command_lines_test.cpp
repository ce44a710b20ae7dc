// The three programs' command lines, run as a user runs them: --help and --version answer on
// standard output with status 0, an unknown option gets the usage on standard error and 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

#include "test_support.h"

namespace {

struct RUN {
  int status = -1;
  std::string out, err;
};

// No display is needed: each answer comes before anything is made.
RUN RunProgram(const std::string& program, const std::string& argument) {
  TempDir dir;
  const std::string command = "env -u DISPLAY " + BinPath(program) + " " + argument + " > " + dir.File("out") +
                              " 2> " + dir.File("err");
  RUN r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto text = [](const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); };
  r.out = text(ReadFileBytes(dir.File("out")));
  r.err = text(ReadFileBytes(dir.File("err")));
  return r;
}

TEST(CommandLines, HelpVersionAndUnknownOptionsOfEveryProgram) {
  for (const std::string program : {"orv", "orvbuilder", "orvlevel"}) {
    SCOPED_TRACE(program);
    const RUN help = RunProgram(program, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: " + program + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const RUN version = RunProgram(program, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, program + " 0.1\n");
    EXPECT_EQ(version.err, "");

    const RUN unknown = RunProgram(program, "--no-such-option");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("--no-such-option"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("usage: " + program + " "), std::string::npos) << unknown.err;
  }
}

}  // namespace
