#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gl_context.h"
#include "orv/explosion.h"
#include "orv/glsurface.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/spark.h"
#include "orv/texture.h"
#include "test_surface.h"

namespace {

constexpr int W = 128, H = 96;

// Draws one thing, then optionally a red backdrop behind it.
class ONETHING : public SCENE {
 public:
  void DrawWorld() override {
    if (thing) thing->Draw();
    if (!backdrop) return;
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    for (const VECTOR3D& c : *backdrop) glVertex3f(c.x, c.y, c.z);
    glEnd();
    glEnable(GL_TEXTURE_2D);
  }
  THING* thing = nullptr;
  const VECTOR3D (*backdrop)[4] = nullptr;
};

// The game renderer's drawing state, a white sprite whose lower texture half (s < 0.5) is
// nearly transparent, and the camera at the origin.
class ExplosionDraw : public testing::Test {
 protected:
  void SetUp() override {
    ReleaseTickCount();
    renderer.SetScene(&scene);
    Renderer = &renderer;
    lastBoundTexture = 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<uint8_t> texels(8 * 8 * 4, 255);
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 4; ++column) texels[(row * 8 + column) * 4 + 3] = 64;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    sprite.glName = name;
    sprite.glContext = CurrentGLContextId();
  }
  void TearDown() override { Renderer = nullptr; }
  // The explosion at the given size, drawn alone, straight ahead at distance 100.
  EXPLOSION& Explode(float halfSize, float maxSize = 300.0f) {
    const VECTOR3D at = renderer.eye + renderer.forward * 100.0f;
    explosion = std::make_unique<EXPLOSION>(1.0f, maxSize, at.x, at.y, at.z, &sprite);
    explosion->halfSize = halfSize;
    scene.thing = explosion.get();
    renderer.Draw();
    return *explosion;
  }
  // Lit pixels from the centre towards the top and towards the right (the rows below the
  // centre show the faint half).
  int LitUp() const {
    int n = 0;
    while (n < H / 2 && gl.Pixel(W / 2, H / 2 - 1 - n).r > 0) ++n;
    return n;
  }
  int LitRight() const {
    int n = 0;
    while (n < W / 2 && gl.Pixel(W / 2 + n, H / 2 - 4).r > 0) ++n;
    return n;
  }

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  // Made while uploads are off, so that it reads no file: the test gives it its texels.
  TEXTURE sprite{"sprite"};
  ORVRENDER renderer{&surface};
  ONETHING scene;
  std::unique_ptr<EXPLOSION> explosion;
};

TEST_F(ExplosionDraw, FadesAsItGrows) {
  struct {
    float halfSize;
    int brightness;
  } const cases[] = {{30.0f, 230}, {150.0f, 128}, {240.0f, 51}, {290.0f, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.halfSize);
    Explode(c.halfSize);
    // Above the centre the sprite is opaque: alpha 1 - s / m over black.
    EXPECT_NEAR(gl.Pixel(W / 2, H / 2 - 4).r, c.brightness, 2);
    // Below it the texels are fainter than the threshold, however far the fade has gone.
    EXPECT_EQ(gl.Pixel(W / 2, H / 2 + 4).r, 0);
  }
}

TEST_F(ExplosionDraw, SquareOfTwiceItsHalfSize) {
  // At 100 units a 60 degree view is 2 * 57.7 units high, 96 pixels: 0.83 pixels a unit.
  Explode(24.0f);
  EXPECT_NEAR(LitUp(), 20, 1);
  EXPECT_NEAR(LitRight(), 20, 1);
  Explode(12.0f);
  EXPECT_NEAR(LitUp(), 10, 1);
}

TEST_F(ExplosionDraw, AlwaysFacesTheCamera) {
  Explode(24.0f);
  const int up = LitUp(), right = LitRight();
  // Looking along +x, and then rolled onto its side: a square fixed in the world would be
  // edge-on or turned, the sprite is the same square on screen every time.
  renderer.forward = {1, 0, 0};
  renderer.right = {0, 0, 1};
  Explode(24.0f);
  EXPECT_EQ(LitUp(), up);
  EXPECT_EQ(LitRight(), right);
  renderer.up = {0, 0, 1};
  renderer.right = {0, -1, 0};
  Explode(24.0f);
  EXPECT_EQ(LitUp(), up);
  EXPECT_EQ(LitRight(), right);
  EXPECT_EQ(gl.Pixel(W / 2, H / 2 + 4).r, 0) << "the faint half stays below, whatever the roll";
}

TEST_F(ExplosionDraw, WritesNoDepthAndRestoresTheState) {
  // A backdrop drawn after the explosion and behind it still shows through it.
  const VECTOR3D backdrop[4] = {{-100, -100, -200}, {100, -100, -200}, {100, 100, -200}, {-100, 100, -200}};
  scene.backdrop = &backdrop;
  Explode(150.0f);
  const RGB8 centre = gl.Pixel(W / 2, H / 2 - 4);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(depthWrites, GL_TRUE);
  GLint alphaFunction = 0;
  GLfloat alphaReference = 0;
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunction);
  glGetFloatv(GL_ALPHA_TEST_REF, &alphaReference);
  EXPECT_EQ(alphaFunction, GL_GREATER);
  EXPECT_FLOAT_EQ(alphaReference, 0.5f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Sparks seen from 10 units: 8.3 pixels a unit.
class SparkDraw : public testing::Test {
 protected:
  void SetUp() override {
    ReleaseTickCount();
    renderer.SetScene(&scene);
    SeedRandom(11);
  }
  // Over many frames: how many showed no bolt, and the farthest lit pixel in units.
  void Watch(float life, int frames, int& empty, float& farthest) {
    SPARK spark(0, 0, -10, life, 2.0f);
    scene.thing = &spark;
    empty = 0;
    farthest = 0.0f;
    for (int frame = 0; frame < frames; ++frame) {
      renderer.Draw();
      const std::vector<uint8_t> pixels = gl.ReadBack();
      bool any = false;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          if (pixels[(y * W + x) * 3] < 128) continue;
          any = true;
          farthest =
              std::max(farthest, std::hypot(x + 0.5f - W / 2.0f, y + 0.5f - H / 2.0f) / PIXELS_PER_UNIT);
        }
      if (!any) ++empty;
    }
  }
  static constexpr float PIXELS_PER_UNIT = 96.0f / (2.0f * 5.7735f);

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  ONETHING scene;
};

TEST_F(SparkDraw, BoltsAreAsLongAsTheLifeLeft) {
  int empty = 0;
  float farthest = 0.0f;
  Watch(2.0f, 60, empty, farthest);
  // Ends within the life; each half-unit bend may carry a bolt's path a little beyond.
  EXPECT_LE(farthest, 2.0f + 1.0f);
  EXPECT_GT(farthest, 0.5f);
  EXPECT_GT(empty, 0) << "some frames draw no bolt";
  EXPECT_LT(empty, 30);
  Watch(5.0f, 60, empty, farthest);
  EXPECT_GT(farthest, 3.0f);
}

}  // namespace
