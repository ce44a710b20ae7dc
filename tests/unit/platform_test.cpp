#include "orv/platform.h"

#include <gtest/gtest.h>

#include <string>

#include "orv/allocate.h"

namespace {

struct ENDED {
  int status;
};

// Puts the hook back to none however the test leaves.
struct HOOKSCOPE {
  explicit HOOKSCOPE(EndProgramHook hook) { SetEndProgramHook(hook); }
  ~HOOKSCOPE() { SetEndProgramHook(nullptr); }
};

TEST(EndProgramDeathTest, EndsAtOnceWithTheStatus) {
  EXPECT_EXIT(EndProgram(3), testing::ExitedWithCode(3), "");
  EXPECT_EXIT(EndProgram(-1), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(FatalError("ORVLEVEL::LoadLevel: not enough mem."), testing::ExitedWithCode(1),
              "FATAL!: ORVLEVEL::LoadLevel: not enough mem.");
}

// A type whose memory is never there.
struct UNAVAILABLE {
  static void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
  static void* operator new[](std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
  static void operator delete(void*) noexcept {}
  static void operator delete[](void*) noexcept {}
};

[[noreturn]] void Refuse(const char* text) {
  throw std::string(text);
}

TEST(EndProgramDeathTest, MemoryThatRunsOutEndsTheProgramWithTheOperationsText) {
  EXPECT_EXIT(NewOrDie<UNAVAILABLE>("PlaceItem: not enough mem."), testing::ExitedWithCode(1),
              "FATAL!: PlaceItem: not enough mem.");
  EXPECT_EXIT(NewArrayOrDie<UNAVAILABLE>(4, "LoadLevel: not enough mem."), testing::ExitedWithCode(1),
              "FATAL!: LoadLevel: not enough mem.");
  // An operation that ends otherwise is handed the same text.
  std::string seen;
  try {
    NewOrDie<UNAVAILABLE, Refuse>("ORVWINDOW::ORVWINDOW");
  } catch (const std::string& text) {
    seen = text;
  }
  EXPECT_EQ(seen, "ORVWINDOW::ORVWINDOW");
}

TEST(EndProgramDeathTest, AHookTakesTheEndAndLeavesByThrowing) {
  {
    HOOKSCOPE hook([](int status) { throw ENDED{status}; });
    int seen = 0;
    try {
      FatalError("x");
    } catch (const ENDED& e) {
      seen = e.status;
    }
    EXPECT_EQ(seen, 1);
    try {
      EndProgram(-1);
    } catch (const ENDED& e) {
      seen = e.status;
    }
    EXPECT_EQ(seen, -1);
  }
  // Without the hook the next end is a real one again; a hook that returns ends it too.
  EXPECT_EXIT(EndProgram(4), testing::ExitedWithCode(4), "");
  EXPECT_EXIT(
      {
        SetEndProgramHook([](int) {});
        EndProgram(5);
      },
      testing::ExitedWithCode(5), "");
}

}  // namespace
