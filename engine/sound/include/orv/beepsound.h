// The sound half of Beep: "Beep.wav" on a source of its own that stays with the listener,
// so it is heard alike wherever the camera is and in the editor, which lends no sources.
#pragma once

#include <cstdint>

constexpr const char* BEEP_SOUND_FILE = "Beep.wav";

// Plays the beep from its start on the current sound device; silent without one, or
// when the file is missing (a beep is no reason to stop a program).
void PlayBeepSound();
// AL_SOURCE_STATE of the beep's source on the current device; -1 before its first beep there.
int32_t BeepSoundState();
// The device's context is going: its buffer and source go with it.
void ForgetBeepSound();
