// Sounds read from RIFF WAVE files into OpenAL buffers.
#pragma once

#include <cstdint>

// An owned, zero-initialised block of sample bytes; released with FreeSampleMemory.
using SAMPLEMEMORY = void*;
void FreeSampleMemory(SAMPLEMEMORY memory);

// Reads the first WAVE form of the file: the OpenAL format from its "fmt " chunk, and
// its "data" chunk into new sample memory (sampleData points into it); of a chunk that
// claims more than the file holds, the bytes that are there. A missing file or chunk
// shows a message and ends the program with status -1.
void ReadWave(const char* fileName, uint32_t& format, void*& sampleData, uint32_t& sampleBytes,
              uint32_t& frequency, SAMPLEMEMORY& sampleMemory);

class BUFFER {
 public:
  explicit BUFFER(const char* fileName);
  virtual ~BUFFER();
  BUFFER(const BUFFER&) = delete;
  BUFFER& operator=(const BUFFER&) = delete;

  uint32_t format = 0;  // AL_FORMAT_MONO8, _MONO16, _STEREO8 or _STEREO16
  void* sampleData = nullptr;
  uint32_t sampleBytes = 0;
  uint32_t frequency = 0;
  SAMPLEMEMORY sampleMemory = nullptr;
  uint32_t bufferName = 0;  // 0 while the program runs without a sound device
};

// The sound set that sources are made from.
class ADVBUFFER : public BUFFER {
 public:
  explicit ADVBUFFER(const char* fileName) : BUFFER(fileName) {}
};

// The four sound sets of both programs are declared with the level's sounds.
#include "orv/soundsink.h"
