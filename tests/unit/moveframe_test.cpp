/*
 * Drives MoveFrame on a position and three axis vectors and checks how they change. Actions 0 to 5
 * shift the position along an axis, 6 to 11 turn the frame about one of its own axes, and higher
 * ones do nothing. Opposite actions are neighbours, such as 6 and 7. Turns also have to keep the
 * axes unit length, perpendicular and right-handed.
 */
#include "orv/moveframe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// The default looks along -z with y up and x right, which is right-handed: forward x up = right.
// Move changes the members in place, so successive calls add up.
struct FRAME {
  VECTOR3D p{1, 2, 3};
  VECTOR3D f{0, 0, -1};
  VECTOR3D u{0, 1, 0};
  VECTOR3D r{1, 0, 0};
  void Move(unsigned action, float amount) { MoveFrame(action, amount, p, f, u, r); }
};

void ExpectSame(const FRAME& a, const FRAME& b) {
  EXPECT_EQ(a.p, b.p);
  EXPECT_EQ(a.f, b.f);
  EXPECT_EQ(a.u, b.u);
  EXPECT_EQ(a.r, b.r);
}

}  // namespace

TEST(MoveFrame, ActionsAboveElevenDoNothing) {
  // 12 is the first unused number; UINT_MAX would slip past an upper bound check made on a signed
  // value, where it becomes -1.
  for (const unsigned action : {12u, 13u, 100u, UINT_MAX}) {
    FRAME frame;
    frame.Move(action, 0.5f);
    ExpectSame(frame, FRAME{});
  }
}

TEST(MoveFrame, TranslationsAlongTheFrameAxes) {
  struct Case {
    unsigned action;
    VECTOR3D expected;
  };
  const Case cases[] = {{0, {1, 2, -1}}, {1, {1, 2, 7}}, {2, {-3, 2, 3}},
                        {3, {5, 2, 3}},  {4, {1, 6, 3}}, {5, {1, -2, 3}}};
  for (const Case& c : cases) {
    FRAME frame;
    frame.Move(c.action, 4.0f);
    EXPECT_EQ(frame.p, c.expected) << c.action;
    EXPECT_EQ(frame.f, FRAME{}.f);
  }
  FRAME frame;
  // A slanting forward vector, shorter than one, moves all three coordinates; going there and back
  // must restore the position exactly.
  frame.f = {0.3f, -0.4f, 0.2f};
  frame.Move(0, 2.5f);
  frame.Move(1, 2.5f);
  EXPECT_EQ(frame.p, FRAME{}.p);
}

TEST(MoveFrame, TurnsGoTheWrittenWays) {
  // Which vector tips towards which axis, and which frame vector is the unchanged axis.
  struct Case {
    unsigned action;
    const char* what;
    VECTOR3D FRAME::*moving;
    float VECTOR3D::*component;
    float sign;
    VECTOR3D FRAME::*axis;
  };
  const Case cases[] = {
      {6, "turn left: forward towards -right", &FRAME::f, &VECTOR3D::x, -1, &FRAME::u},
      {7, "turn right", &FRAME::f, &VECTOR3D::x, +1, &FRAME::u},
      {8, "nose down: forward towards -up", &FRAME::f, &VECTOR3D::y, -1, &FRAME::r},
      {9, "nose up", &FRAME::f, &VECTOR3D::y, +1, &FRAME::r},
      {10, "roll left: right towards +up", &FRAME::r, &VECTOR3D::y, +1, &FRAME::f},
      {11, "roll right", &FRAME::r, &VECTOR3D::y, -1, &FRAME::f},
  };
  for (const Case& c : cases) {
    FRAME frame;
    frame.Move(c.action, 0.1f);
    EXPECT_EQ(frame.p, FRAME{}.p) << c.what;
    // Turning by 0.1 rad moves the component by about sin 0.1 = 0.0998. For action 6 forward's x
    // becomes about -0.0998, and the sign of -1 makes it positive, so a turn the wrong way fails.
    EXPECT_GT((frame.*c.moving).*c.component * c.sign, 0.05f) << c.what;
    EXPECT_EQ(frame.*c.axis, FRAME{}.*c.axis) << c.what;
    // The turned pair stays perpendicular to each other and to the axis.
    EXPECT_NEAR(Dot(frame.f, frame.u), 0.0f, 1e-6f) << c.what;
    EXPECT_NEAR(Dot(frame.f, frame.r), 0.0f, 1e-6f) << c.what;
    EXPECT_NEAR(Dot(frame.u, frame.r), 0.0f, 1e-6f) << c.what;
  }
}

TEST(MoveFrame, TurnsAreExactDownToSlowMouseMoves) {
  // One pixel of mouse offset is 0.001 rad; the turn must not vanish below a table step.
  for (const float amount : {0.0005f, 0.001f, 0.0017f, 0.01f, 0.1f, 1.0f}) {
    FRAME frame;
    frame.Move(7, amount);
    // From the starting frame a right turn by a gives forward = (sin a, 0, -cos a), so this
    // recovers the angle. The tolerance is one percent of the amount, which keeps the smallest
    // turns meaningful.
    EXPECT_NEAR(std::atan2(frame.f.x, -frame.f.z), amount, amount * 0.01f) << amount;
  }
  FRAME frame;
  // A thousand turns of 0.001 should add up to 1 rad; a small bias in a single step would pile up
  // here.
  for (int i = 0; i < 1000; ++i) frame.Move(7, 0.001f);
  EXPECT_NEAR(std::atan2(frame.f.x, -frame.f.z), 1.0f, 0.02f);
}

TEST(MoveFrame, LongTurningKeepsTheFrameUnitAndPerpendicular) {
  struct Case {
    const char* what;
    unsigned actions[3];
    float amounts[3];
  };
  const Case cases[] = {
      {"yaw only", {7, 7, 7}, {0.05f, 0.05f, 0.05f}},
      {"yaw, pitch and roll", {7, 8, 11}, {0.05f, 0.03f, 0.02f}},
  };
  for (const Case& c : cases) {
    FRAME frame;
    // Each slot of the table runs 500 times. The first case yaws 75 rad in all, nearly twelve full
    // circles, enough for uncorrected rounding to show.
    for (int i = 0; i < 1500; ++i) frame.Move(c.actions[i % 3], c.amounts[i % 3]);
    EXPECT_NEAR(Length(frame.f), 1.0f, 1e-3f) << c.what;
    EXPECT_NEAR(Length(frame.u), 1.0f, 1e-3f) << c.what;
    EXPECT_NEAR(Length(frame.r), 1.0f, 1e-3f) << c.what;
    EXPECT_NEAR(Dot(frame.f, frame.r), 0.0f, 1e-3f) << c.what;
    EXPECT_NEAR(Dot(frame.f, frame.u), 0.0f, 1e-3f) << c.what;
    EXPECT_NEAR(Dot(frame.u, frame.r), 0.0f, 1e-3f) << c.what;
    // Still the right-handed frame it started as: right = forward x up.
    EXPECT_NEAR(Dot(Cross(frame.f, frame.u), frame.r), 1.0f, 1e-3f) << c.what;
  }
}

TEST(MoveFrame, ATurnRepairsASkewedFrameKeepingForwardsDirection) {
  FRAME frame;
  frame.f = {0.0f, 0.0f, -0.5f};
  frame.u = {0.0f, 0.8f, -0.3f};
  frame.r = {0.7f, 0.1f, 0.0f};
  // A roll by zero isolates the repair. Scaling to unit length alone would not pass: up would have
  // y = 0.94 and right x = 0.99, so their slant has to be removed as well.
  frame.Move(10, 0.0f);
  EXPECT_NEAR(frame.f.z, -1.0f, 1e-6f);
  EXPECT_NEAR(frame.u.y, 1.0f, 1e-6f);
  EXPECT_NEAR(frame.r.x, 1.0f, 1e-6f);
}

TEST(MoveFrame, OppositeTurnsUndoEachOtherUpToQuantisation) {
  for (const unsigned first : {6u, 8u, 10u}) {
    FRAME frame;
    // Already turned about the up axis, yet still unit and right-handed, so the turns are not
    // tried only along the world axes.
    frame.f = {0.6f, 0.0f, -0.8f};
    frame.r = {0.8f, 0.0f, 0.6f};
    const FRAME before = frame;
    frame.Move(first, 0.37f);
    frame.Move(first + 1, 0.37f);
    for (const auto& [after, was] :
         {std::pair{frame.f, before.f}, {frame.u, before.u}, {frame.r, before.r}}) {
      EXPECT_NEAR(after.x, was.x, 2e-3f) << first;
      EXPECT_NEAR(after.y, was.y, 2e-3f) << first;
      EXPECT_NEAR(after.z, was.z, 2e-3f) << first;
    }
  }
}
