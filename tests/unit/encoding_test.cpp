#include <gtest/gtest.h>

#include "orv/encoding.h"
#include "orv/timer.h"

TEST(Encoding, HungarianLettersRoundTrip) {
  const std::string utf8 = "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP";
  const std::string cp = Utf8ToCp1250(utf8);
  EXPECT_EQ(cp.size(), 45u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xE1);  // á
  EXPECT_EQ(static_cast<unsigned char>(cp[6]), 0xFB);  // ű
  EXPECT_EQ(static_cast<unsigned char>(cp[8]), 0xF5);  // ő
  EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
}

TEST(Encoding, UnmappableAndBrokenInputBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1250("\xe2\x82\xac"), "\x80");  // the euro sign has a byte
  EXPECT_EQ(Utf8ToCp1250("\xe6\x97\xa5"), "?");     // a CJK character has none
  EXPECT_EQ(Utf8ToCp1250("a\xc3"), "a?");            // truncated sequence
  EXPECT_EQ(Cp1250ToUtf8("\x81"), "\xef\xbf\xbd");   // unassigned byte
}

TEST(Encoding, ALiteralHoldsWhatTheRunTimeConversionGives) {
  EXPECT_EQ("árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"_cp1250,
            Utf8ToCp1250("árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"));
  // A letter before a hexadecimal digit, and the code page's own punctuation.
  EXPECT_STREQ("Elsődleges"_cp1250,
               "Els\xF5"
               "dleges");
  EXPECT_STREQ("„Pálya…”"_cp1250, "\x84P\xE1lya\x85\x94");
  EXPECT_STREQ(""_cp1250, "");
}

TEST(Timer, NewTimerIsExpiredAndIntervalsAreStrict) {
  SetTickCount(1000);
  TIMER t;
  EXPECT_TRUE(t.Expired());
  t.Start(40);
  SetTickCount(1040);
  EXPECT_FALSE(t.Expired());
  SetTickCount(1041);
  EXPECT_TRUE(t.Expired());
  SetTickCount(0xFFFFFFF0u);  // across the wrap of the 32-bit tick
  t.Start(40);
  SetTickCount(0x10u);
  EXPECT_FALSE(t.Expired());
  SetTickCount(0x19u);
  EXPECT_TRUE(t.Expired());
  ReleaseTickCount();
}

TEST(Random, GeneratorMatchesTheClassicSequence) {
  SeedRandom(1);
  EXPECT_EQ(Random(), 41);
  EXPECT_EQ(Random(), 18467);
  EXPECT_EQ(Random(), 6334);
}
