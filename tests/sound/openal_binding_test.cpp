/*
 * Checks what the OpenAL binding does when a library file or an entry point is missing. Each test
 * releases the bound library and loads again from its own file names; the failing cases must exit
 * with code 1 and name what was missing.
 */
#include <gtest/gtest.h>

#include "orv/openal.h"

namespace {

// The stops run in a fresh process each, so no sound thread is forked along.
class OpenALBindingDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void BindTo(std::initializer_list<const char*> names) {
  FreeOpenAL();
  LoadOpenAL(std::span<const char* const>(names.begin(), names.size()));
}

}  // namespace

TEST_F(OpenALBindingDeathTest, MissingLibraryStopsWithTheLibraryCheck) {
  EXPECT_EXIT(BindTo({"libopenal-gone.so.1", "libopenal-gone.so"}), testing::ExitedWithCode(1),
              "AL_OpenAL32DLL!=NULL(.|\n)*libopenal-gone.so.1(.|\n)*libopenal-gone.so");
}

TEST_F(OpenALBindingDeathTest, LibraryWithoutAnEntryPointStopsNamingIt) {
  EXPECT_EXIT(BindTo({ORV_OPENAL_WITHOUT_GETSOURCEI}), testing::ExitedWithCode(1), "alGetSourcei!=NULL");
}

TEST(OpenALBinding, SecondFileNameServesWhenTheFirstIsMissing) {
  BindTo({"libopenal-gone.so.1", "libopenal.so.1"});
  EXPECT_NE(OpenAL.library, nullptr);
  EXPECT_NE(OpenAL.alcDestroyContext, nullptr);
  // Binds the usual names again for whatever runs next in this process.
  BindTo({OPENAL_LIBRARY_NAMES[0], OPENAL_LIBRARY_NAMES[1]});
}
