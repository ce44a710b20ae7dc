// What the message at the end of a level says of its time and the level's best.
#include <gtest/gtest.h>

#include "game/gamedialogs.h"
#include "orv/encoding.h"

using namespace game;

namespace {

TEST(OutcomeLines, AWonLevelTellsItsTimeAndTheBestBeforeIt) {
  const struct {
    int seconds, best;
    const char* line;
  } cases[] = {
      {75, -1, "Ez az első győzelmed ezen a pályán: ez a legjobb idő."},
      {75, 80, "Új legjobb idő! Az eddigi: 1:20"},
      {75, 60, "Legjobb idő: 1:00"},
      {75, 75, "Legjobb idő: 1:15"},  // as quick as the best is no new best
  };
  for (const auto& c : cases) {
    const OUTCOMEDIALOG message(c.seconds, c.best);
    ASSERT_EQ(message.Lines().size(), 3u) << c.best;
    EXPECT_EQ(Cp1250ToUtf8(message.Lines()[1]), "Idő: 1:15");
    EXPECT_EQ(Cp1250ToUtf8(message.Lines()[2]), c.line);
  }
  // A lost level has no time to tell.
  EXPECT_EQ(OUTCOMEDIALOG(-1, 60).Lines().size(), 1u);
}

}  // namespace
