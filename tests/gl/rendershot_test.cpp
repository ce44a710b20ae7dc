/*
 * Runs the orvrendershot program as a separate process and judges it by its exit code and the PNG
 * it writes. The fixture saves a small level to a temporary directory, RunShot starts the program
 * on it, and ReadPng loads the result so that single pixels can be checked.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl_context.h"
#include "orv/orvlevel.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

// The shell splits arguments at spaces, so paths must contain none. An exit code of 2 comes back
// as 2, and a child ended by a signal as -1.
int RunShot(const std::string& arguments) {
  const std::string command = BinPath("orvrendershot") + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PICTURE {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  RGB8 At(int x, int y) const {
    // Rows are packed without padding: in a 200 wide picture, (100, 75) starts at byte (75 * 200 +
    // 100) * 3 = 45300.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool ReadPng(const std::string& path, PICTURE& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

class RenderShot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A level of one cube whose -z wall is untextured green, saved without a GL context.
    ORVLEVEL level;
    for (VECTOR3D& c : level.segments[0]->side[5].cornerColour) c = {0, 1, 0};
    level.segments[0]->side[5].texture = 9;
    ASSERT_TRUE(level.SaveLevel(levelPath.c_str()));
  }
  // Declared before the two paths, because members are initialised in this order and both call
  // dir.
  TempDir dir;
  const std::string levelPath = dir.File("green.orv");
  const std::string out = dir.File("shot.png");
};

TEST_F(RenderShot, DrawsTheLevelFromTheGivenCameraAtTheGivenSize) {
  ASSERT_EQ(RunShot(levelPath + " " + out + " --size 200x150"), 0);
  PICTURE p;
  ASSERT_TRUE(ReadPng(out, p));
  EXPECT_EQ(p.width, 200);
  EXPECT_EQ(p.height, 150);
  // From the centre of the cube, looking down -z: the green wall fills the picture.
  EXPECT_EQ(p.At(100, 75).g, 255);
  EXPECT_EQ(p.At(100, 75).r, 0);

  // Turned to +x: the textured wall instead.
  ASSERT_EQ(RunShot(levelPath + " " + out + " --size 200x150 --forward 1 0 0 --up 0 1 0"), 0);
  ASSERT_TRUE(ReadPng(out, p));
  EXPECT_NE(p.At(100, 75).r, 0);
  EXPECT_NE(p.At(100, 75).g, 255);
}

TEST_F(RenderShot, RefusesBadArguments) {
  EXPECT_EQ(RunShot(""), 2);
  EXPECT_EQ(RunShot(levelPath), 2);
  EXPECT_EQ(RunShot(levelPath + " " + out + " --eye 1 2"), 2);
  EXPECT_EQ(RunShot(levelPath + " " + out + " --size 0x10"), 2);
  // The two vectors are parallel, so their cross product is zero and gives the camera no sideways
  // direction.
  EXPECT_EQ(RunShot(levelPath + " " + out + " --forward 0 1 0 --up 0 2 0"), 2);
  EXPECT_EQ(RunShot(dir.File("missing.orv") + " " + out), 1);
}

}  // namespace
