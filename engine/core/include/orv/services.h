// The few services every part of the system calls: messages, the beep, ending the
// program, the millisecond tick and the one random generator. They need no desktop: a
// message reaches stderr, a beep the terminal's bell, and whoever owns a screen or a
// sound device adds its part (boxes, the window's flash, the beep's sound) while it exists.
#pragma once

#include <cstdint>

enum MESSAGEICON {
  MB_ICONNONE = 0,
  MB_ICONERROR,
  MB_ICONWARNING,
  MB_ICONINFORMATION,
  MB_ICONQUESTION,
};

// The answers of message boxes and dialogs, numbered as the desktop has always numbered them.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Text and caption are Windows-1250 bytes, as every engine string. The message always
// goes to stderr as "CAPTION: text". In a program that shows boxes it is also shown in a
// box with an OK button, drawn in the program's main window (in a window of its own
// while the program has none yet), and the call returns once the user has closed it
// with the button, Return or Esc; the window keeps painting meanwhile.
void ShowMessage(const char* text, const char* caption, MESSAGEICON icon = MB_ICONNONE);

// A question in the same box, with the buttons Igen, Nem and Mégse (Return: Igen, Esc:
// Mégse, I and N): IDYES, IDNO or IDCANCEL. Where no box is shown (boxes off, or a message
// hook took the question) the answer is IDCANCEL, the one that leaves everything as it was.
int AskQuestion(const char* text, const char* caption);

// The part of ShowMessage without the box: the message hook, else the stderr line. True
// when a box should follow (no hook took the message); dialogs show theirs inside.
bool ReportMessage(const char* text, const char* caption, MESSAGEICON icon);

// Shows a reported message in a box and returns the answer (IDOK for a plain message).
// The platform layer installs one while boxes are on; without one no box is shown.
using MessageBoxRunner = int (*)(const char* text, const char* caption, MESSAGEICON icon, bool question);
void SetMessageBoxRunner(MessageBoxRunner runner);

// A "FATAL!" box with the text, then the end of the program with a failure status.
[[noreturn]] void FatalError(const char* text);

// Every end of a program goes through here, so the status is decided in one place.
[[noreturn]] void EndProgram(int status);

// A harness that runs a reader over and over (the fuzzers) cannot let one input end the
// process: its hook is called with the status instead and leaves by throwing. Should the
// hook return, the program ends after all. No hook (the default): the program ends at once.
using EndProgramHook = void (*)(int status);
void SetEndProgramHook(EndProgramHook hook);
// What the desktop does not take back by itself from a program that ends at once (a display
// mode changed for full screen): given back just before the end.
using DesktopRelease = void (*)();
void SetDesktopRelease(DesktopRelease release);

// A short sound through the sound device (when there is one) and a flash of the main
// window's view border: a refusal a person notices. The terminal's bell rings with it.
void Beep();
// The sound device gives the beep its sound and the windows their flash, once they exist.
using BeepPart = void (*)();
void SetBeepSound(BeepPart part);
void SetBeepFlash(BeepPart part);

// Milliseconds from a monotonic clock, truncated to 32 bits (wraps like the system tick).
uint32_t TickCount();
// Tests freeze the clock at a value of their choice; ReleaseTickCount() lets it run again.
void SetTickCount(uint32_t ms);
void ReleaseTickCount();

// The program's one pseudo-random generator: 0..32767.
constexpr int RANDOM_MAX = 32767;
int Random();
void SeedRandom(uint32_t seed);
// The generator's state, which SeedRandom takes back.
uint32_t RandomState();

// Tests and tools can watch every message instead of (or besides) stderr. The hook
// returns true when it has handled the message and no box should be shown.
using MessageHook = bool (*)(const char* text, const char* caption, MESSAGEICON icon);
void SetMessageHook(MessageHook hook);
