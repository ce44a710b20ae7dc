// OpenAL, bound at run time by library file name. All sound code calls OpenAL through
// `OpenAL` only; the program is never linked against the library, the headers give the
// types and enumerators.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <span>

#include "orv/check.h"
#include "orv/sharedlib.h"

struct OPENALBINDING {
  SHAREDLIBRARY library = nullptr;
  LPALGENBUFFERS alGenBuffers = nullptr;
  LPALBUFFERDATA alBufferData = nullptr;
  LPALGENSOURCES alGenSources = nullptr;
  LPALSOURCEI alSourcei = nullptr;
  LPALSOURCEPLAY alSourcePlay = nullptr;
  LPALGETERROR alGetError = nullptr;
  LPALSOURCE3F alSource3f = nullptr;
  LPALSOURCEF alSourcef = nullptr;
  LPALDELETEBUFFERS alDeleteBuffers = nullptr;
  LPALDELETESOURCES alDeleteSources = nullptr;
  LPALLISTENER3F alListener3f = nullptr;
  LPALLISTENERFV alListenerfv = nullptr;
  LPALGETSOURCEI alGetSourcei = nullptr;
  LPALCOPENDEVICE alcOpenDevice = nullptr;
  LPALCCLOSEDEVICE alcCloseDevice = nullptr;
  LPALCCREATECONTEXT alcCreateContext = nullptr;
  LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
  LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
};

extern OPENALBINDING OpenAL;

// The library's file names, tried in this order.
inline constexpr const char* OPENAL_LIBRARY_NAMES[] = {"libopenal.so.1", "libopenal.so"};

// Runs during static initialisation, before any other code of the program. A missing
// library or entry point ends the program with a message naming the failed check.
// Tests pass other file names.
void LoadOpenAL(std::span<const char* const> fileNames = OPENAL_LIBRARY_NAMES);
// Runs during static destruction; afterwards no entry point may be called.
void FreeOpenAL();

// The check after the OpenAL calls that must not fail: a pending error ends the program.
#define ORV_AL_CHECK()                                       \
  (OpenAL.alGetError() == AL_NO_ERROR ? static_cast<void>(0) \
                                      : AssertionFailed("!alGetError()", __FILE__, __LINE__))
