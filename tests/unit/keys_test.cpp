/*
 * Checks that the flags word built from an SDL key event can be read back by two kinds of handler
 * arithmetic, one taking it modulo 255 and one masking its low byte. Small helpers build the words
 * for a first press, a repeat and a release through MakeKeystroke, and the handler formulas are
 * repeated here. So these tests guard the layout of the word, not the handlers themselves. The
 * remaining tests cover the mapping from SDL keys to scan codes, key ids, virtual keys and
 * modifiers.
 */
#include "orv/keys.h"
#include "sdl_keys.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

// What the game's handlers compute from the flags word.
uint32_t GameKeyDownCode(uint32_t flags) {
  // Since 256 leaves 1 when divided by 255, this adds up the bytes of the word. The scan code
  // counts as itself, the extended flag as 1 and the held flag as 64: the Up arrow gives 72 + 1 =
  // 73, and 137 when held.
  return flags % 255;
}
uint32_t GameKeyUpCode(uint32_t flags) {
  // A key-up carries the previous and transition flags, which leave 64 + 128 = 192. Adding 63
  // makes that 255, which drops out, so keypad 8 gives 72 again, as on the way down.
  return (flags + 63) % 255;
}
// What the editor's camera handlers compute.
uint32_t EditorCode(uint32_t flags) {
  // The low byte holds the scan code alone, so the flags have no effect here, and the Up arrow and
  // keypad 8 both give 72.
  return flags & 0xFF;
}

uint32_t Down(SDL_Scancode s) {
  return MakeKeystroke(s, 0, 0, true, false).flags;
}
uint32_t Repeat(SDL_Scancode s) {
  return MakeKeystroke(s, 0, 0, true, true).flags;
}
uint32_t Up(SDL_Scancode s) {
  return MakeKeystroke(s, 0, 0, false, false).flags;
}

// The two codes differ by one for extended keys and are equal for the others. A game code does not
// name a single key: Home and keypad 8 both give 72.
struct CODECASE {
  SDL_Scancode key;
  uint32_t gameCode;    // key-down and key-up alike
  uint32_t editorCode;  // the bare scan code
};

// Every key either program binds, plus the extended twins that must not alias them.
const CODECASE CODE_CASES[] = {
    {SDL_SCANCODE_KP_8, 72, 72},   {SDL_SCANCODE_KP_5, 76, 76},     {SDL_SCANCODE_KP_4, 75, 75},
    {SDL_SCANCODE_KP_6, 77, 77},   {SDL_SCANCODE_KP_PLUS, 78, 78},  {SDL_SCANCODE_LCTRL, 29, 29},
    {SDL_SCANCODE_KP_1, 79, 79},   {SDL_SCANCODE_KP_3, 81, 81},     {SDL_SCANCODE_KP_7, 71, 71},
    {SDL_SCANCODE_KP_9, 73, 73},   {SDL_SCANCODE_KP_0, 82, 82},     {SDL_SCANCODE_KP_PERIOD, 83, 83},
    {SDL_SCANCODE_S, 31, 31},      {SDL_SCANCODE_V, 47, 47},        {SDL_SCANCODE_KP_MINUS, 74, 74},
    {SDL_SCANCODE_B, 48, 48},      {SDL_SCANCODE_ESCAPE, 1, 1},     {SDL_SCANCODE_1, 2, 2},
    {SDL_SCANCODE_9, 10, 10},      {SDL_SCANCODE_A, 30, 30},        {SDL_SCANCODE_KP_2, 80, 80},
    {SDL_SCANCODE_RETURN, 28, 28}, {SDL_SCANCODE_KP_ENTER, 29, 28}, {SDL_SCANCODE_RCTRL, 30, 29},
    {SDL_SCANCODE_UP, 73, 72},     {SDL_SCANCODE_DOWN, 81, 80},     {SDL_SCANCODE_LEFT, 76, 75},
    {SDL_SCANCODE_RIGHT, 78, 77},  {SDL_SCANCODE_END, 80, 79},      {SDL_SCANCODE_PAGEDOWN, 82, 81},
    {SDL_SCANCODE_HOME, 72, 71},   {SDL_SCANCODE_PAGEUP, 74, 73},   {SDL_SCANCODE_INSERT, 83, 82},
    {SDL_SCANCODE_DELETE, 84, 83}, {SDL_SCANCODE_F2, 60, 60},       {SDL_SCANCODE_F3, 61, 61},
    {SDL_SCANCODE_F12, 88, 88},
};

}  // namespace

TEST(Keystroke, HandlersRecoverTheCodesOfEveryBoundKey) {
  for (const CODECASE& c : CODE_CASES) {
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_EQ(GameKeyDownCode(Down(c.key)), c.gameCode);
    EXPECT_EQ(GameKeyUpCode(Up(c.key)), c.gameCode);
    EXPECT_EQ(EditorCode(Down(c.key)), c.editorCode);
    EXPECT_EQ(EditorCode(Up(c.key)), c.editorCode);
    // Repeats are checked here for the editor code only, because a repeat shifts the game code by
    // 64; that has its own test below.
    EXPECT_EQ(EditorCode(Repeat(c.key)), c.editorCode);
  }
}

// The key tables name their keys; a name that missed its key would bind another silently.
TEST(Keystroke, NamedScanCodesAndKeyIdsAreTheOnesTheKeysGive) {
  const struct {
    SDL_Scancode key;
    uint32_t id;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, SCAN_ESCAPE},
      {SDL_SCANCODE_1, SCAN_1},
      {SDL_SCANCODE_9, SCAN_9},
      {SDL_SCANCODE_Q, SCAN_Q},
      {SDL_SCANCODE_W, SCAN_W},
      {SDL_SCANCODE_E, SCAN_E},
      {SDL_SCANCODE_R, SCAN_R},
      {SDL_SCANCODE_P, SCAN_P},
      {SDL_SCANCODE_RETURN, SCAN_ENTER},
      {SDL_SCANCODE_LCTRL, SCAN_LEFT_CTRL},
      {SDL_SCANCODE_A, SCAN_A},
      {SDL_SCANCODE_S, SCAN_S},
      {SDL_SCANCODE_D, SCAN_D},
      {SDL_SCANCODE_F, SCAN_F},
      {SDL_SCANCODE_X, SCAN_X},
      {SDL_SCANCODE_C, SCAN_C},
      {SDL_SCANCODE_V, SCAN_V},
      {SDL_SCANCODE_B, SCAN_B},
      {SDL_SCANCODE_PAUSE, SCAN_PAUSE},
      {SDL_SCANCODE_KP_0, SCAN_KEYPAD_0},
      {SDL_SCANCODE_KP_1, SCAN_KEYPAD_1},
      {SDL_SCANCODE_KP_2, SCAN_KEYPAD_2},
      {SDL_SCANCODE_KP_3, SCAN_KEYPAD_3},
      {SDL_SCANCODE_KP_4, SCAN_KEYPAD_4},
      {SDL_SCANCODE_KP_5, SCAN_KEYPAD_5},
      {SDL_SCANCODE_KP_6, SCAN_KEYPAD_6},
      {SDL_SCANCODE_KP_7, SCAN_KEYPAD_7},
      {SDL_SCANCODE_KP_8, SCAN_KEYPAD_8},
      {SDL_SCANCODE_KP_9, SCAN_KEYPAD_9},
      {SDL_SCANCODE_KP_MINUS, SCAN_KEYPAD_MINUS},
      {SDL_SCANCODE_KP_PLUS, SCAN_KEYPAD_PLUS},
      {SDL_SCANCODE_KP_PERIOD, SCAN_KEYPAD_DECIMAL},
      {SDL_SCANCODE_UP, KEYID_UP},
      {SDL_SCANCODE_DOWN, KEYID_DOWN},
      {SDL_SCANCODE_LEFT, KEYID_LEFT},
      {SDL_SCANCODE_RIGHT, KEYID_RIGHT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    // A key id leaves out the previous and transition flags but keeps the extended one, which is
    // why the arrows are compared with KEYID_ names and the plain keys with SCAN_ names.
    EXPECT_EQ(KeyIdOf(Down(c.key)), c.id);
  }
}

TEST(Keystroke, AutoRepeatShiftsTheGameCodeBy64SoOneShotKeysFireOnce) {
  EXPECT_EQ(GameKeyDownCode(Repeat(SDL_SCANCODE_S)), 31u + 64u);
  EXPECT_EQ(GameKeyDownCode(Repeat(SDL_SCANCODE_KP_8)), 72u + 64u);
  // Both flags add up: 72 for the scan code, 1 for extended, 64 for held.
  EXPECT_EQ(GameKeyDownCode(Repeat(SDL_SCANCODE_UP)), 73u + 64u);
}

TEST(Keystroke, FlagsWordLayout) {
  EXPECT_EQ(Down(SDL_SCANCODE_KP_8), 0x48u);
  EXPECT_EQ(Repeat(SDL_SCANCODE_KP_8), 0x48u | KEYFLAG_PREVIOUS);
  // A release also sets the previous flag, because the key was down before it; the key-up formula
  // counts on both flags being there.
  EXPECT_EQ(Up(SDL_SCANCODE_KP_8), 0x48u | KEYFLAG_PREVIOUS | KEYFLAG_TRANSITION);
  EXPECT_EQ(Down(SDL_SCANCODE_UP), 0x48u | KEYFLAG_EXTENDED);
  // A key-up reported as a repeat is still a plain key-up.
  EXPECT_EQ(MakeKeystroke(SDL_SCANCODE_UP, 0, 0, false, true).flags,
            0x48u | KEYFLAG_EXTENDED | KEYFLAG_PREVIOUS | KEYFLAG_TRANSITION);
}

TEST(Keystroke, EveryLetterDigitAndFunctionKeyHasADistinctScanCode) {
  bool seen[256] = {};
  // ASSERT_NE returns from the lambda only, so a key without a code is reported and the loops go
  // on to the next one.
  auto expectNew = [&](SDL_Scancode s) {
    const SCANCODE code = ScanCodeOf(s);
    ASSERT_NE(code.code, 0) << "scancode " << s;
    EXPECT_FALSE(code.extended) << "scancode " << s;
    EXPECT_FALSE(seen[code.code]) << "scancode " << s;
    seen[code.code] = true;
  };
  // SDL numbers A to Z, then 1 to 9, then 0 without a gap, so one loop covers all 36 keys.
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) expectNew(static_cast<SDL_Scancode>(s));
  for (int s = SDL_SCANCODE_F1; s <= SDL_SCANCODE_F12; ++s) expectNew(static_cast<SDL_Scancode>(s));
}

TEST(Keystroke, KeysWithoutASetOneCodeGiveZero) {
  EXPECT_EQ(ScanCodeOf(SDL_SCANCODE_AUDIOPLAY).code, 0);
  // These two values lie just outside SDL's range, one on either side, and must be answered with 0
  // and not used as an index.
  EXPECT_EQ(ScanCodeOf(-1).code, 0);
  EXPECT_EQ(ScanCodeOf(SDL_NUM_SCANCODES).code, 0);
}

TEST(Keystroke, VirtualKeysFollowTheLayoutAndModifiersAreFolded) {
  // On a QWERTZ layout the key at the Y position types z: its accelerator letter is Z,
  // while its scan code stays that of the position.
  const KEYSTROKE z = MakeKeystroke(SDL_SCANCODE_Y, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, true, false);
  EXPECT_EQ(z.virtualKey, 'Z');
  // 0x15 is the scan code of the Y position, whatever letter the layout puts there.
  EXPECT_EQ(z.flags & KEYFLAG_SCANCODE, 0x15u);
  EXPECT_EQ(z.modifiers, KEYMOD_CTRL | KEYMOD_SHIFT);
  EXPECT_TRUE(z.down);

  const KEYSTROKE del = MakeKeystroke(SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LALT | KMOD_RALT, true, true);
  EXPECT_EQ(del.virtualKey, KEY_DELETE);
  // Both Alt keys are held, yet they fold into the same single flag as one would.
  EXPECT_EQ(del.modifiers, KEYMOD_ALT);
  EXPECT_TRUE(del.repeat);

  // The function keys have consecutive virtual keys, so F2 is F1 plus one. The next two lines show
  // that keypad 7 and the 7 of the top row keep different virtual keys although they type the same
  // digit.
  EXPECT_EQ(MakeKeystroke(SDL_SCANCODE_F2, SDLK_F2, 0, true, false).virtualKey, KEY_F1 + 1);
  EXPECT_EQ(MakeKeystroke(SDL_SCANCODE_KP_7, SDLK_KP_7, 0, true, false).virtualKey, KEY_NUMPAD0 + 7);
  EXPECT_EQ(MakeKeystroke(SDL_SCANCODE_7, SDLK_7, 0, true, false).virtualKey, '7');
}
