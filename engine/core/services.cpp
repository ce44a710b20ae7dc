// Messages, beep, program end, clock and random generator.
#include "orv/services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orv/encoding.h"

namespace {

MessageHook g_messageHook = nullptr;
EndProgramHook g_endProgramHook = nullptr;
MessageBoxRunner g_boxRunner = nullptr;
BeepPart g_beepSound = nullptr;
BeepPart g_beepFlash = nullptr;
DesktopRelease g_desktopRelease = nullptr;
bool g_tickFrozen = false;
uint32_t g_frozenTick = 0;
uint32_t g_randomState = 1;

}  // namespace

void SetMessageHook(MessageHook hook) {
  g_messageHook = hook;
}
void SetMessageBoxRunner(MessageBoxRunner runner) {
  g_boxRunner = runner;
}
void SetEndProgramHook(EndProgramHook hook) {
  g_endProgramHook = hook;
}

// Returns true when the caller still has to show a box: a hook that accepts the message ends the
// matter and nothing is printed. Null text or caption becomes an empty string for stderr only; the
// hook gets the pointers as they came.
bool ReportMessage(const char* text, const char* caption, MESSAGEICON icon) {
  if (g_messageHook && g_messageHook(text, caption, icon)) return false;
  const std::string utf8Text = Cp1250ToUtf8(text ? text : "");
  const std::string utf8Caption = Cp1250ToUtf8(caption ? caption : "");
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
  return true;
}

void ShowMessage(const char* text, const char* caption, MESSAGEICON icon) {
  if (ReportMessage(text, caption, icon) && g_boxRunner) g_boxRunner(text, caption, icon, false);
}

// Gives IDCANCEL whenever nobody can be asked, that is when the hook took the message or no box
// runner is set, so callers must treat that answer as a refusal.
int AskQuestion(const char* text, const char* caption) {
  if (!ReportMessage(text, caption, MB_ICONQUESTION) || !g_boxRunner) return IDCANCEL;
  return g_boxRunner(text, caption, MB_ICONQUESTION, true);
}

void FatalError(const char* text) {
  ShowMessage(text, "FATAL!", MB_ICONERROR);
  EndProgram(EXIT_FAILURE);
}

// Does not return. The streams are flushed by hand because _Exit does not promise to, and the hook
// runs before the desktop is released.
void EndProgram(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (g_endProgramHook) g_endProgramHook(status);
  if (g_desktopRelease) g_desktopRelease();
  // The programs end at once, without running destructors of the level or the sound
  // device: the desktop takes back the window, the context and the audio device.
  std::_Exit(status);
}

void SetDesktopRelease(DesktopRelease release) {
  g_desktopRelease = release;
}

void SetBeepSound(BeepPart part) {
  g_beepSound = part;
}
void SetBeepFlash(BeepPart part) {
  g_beepFlash = part;
}

void Beep() {
  if (g_beepSound) g_beepSound();
  if (g_beepFlash) g_beepFlash();
  // A terminal that started the program rings its bell too; the tests count these.
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

uint32_t TickCount() {
  if (g_tickFrozen) return g_frozenTick;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned differences
  // stay right across the wrap.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickCount(uint32_t ms) {
  g_tickFrozen = true;
  g_frozenTick = ms;
}

void ReleaseTickCount() {
  g_tickFrozen = false;
}

int Random() {
  // Unsigned arithmetic wraps modulo 2^32. From state 1 the new state is 2745024, whose upper half
  // gives 41; results lie in 0..32767.
  g_randomState = g_randomState * 214013u + 2531011u;
  return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) {
  g_randomState = seed;
}

uint32_t RandomState() {
  return g_randomState;
}
