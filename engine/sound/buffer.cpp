#include "orv/buffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "orv/objectal.h"
#include "orv/openal.h"
#include "orv/services.h"

namespace {

// The caption a message box gets when its owner gives none.
constexpr const char* DEFAULT_CAPTION = "Error";

constexpr uint32_t FourCC(const char (&id)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(id[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(id[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(id[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(id[3])) << 24;
}

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The published wave-format record: what the reader keeps of a "fmt " chunk.
struct WAVEFORMAT {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};
static_assert(sizeof(WAVEFORMAT) == 16);
static_assert(offsetof(WAVEFORMAT, channels) == 2 && offsetof(WAVEFORMAT, samplesPerSec) == 4 &&
              offsetof(WAVEFORMAT, bitsPerSample) == 14);

struct CHUNK {
  uint32_t id = 0;
  uint32_t size = 0;
  uint64_t dataOffset = 0;  // file offset of the chunk's data, after its 8-byte header
  uint64_t End() const { return dataOffset + size + (size & 1); }  // chunks are padded to even
};

[[noreturn]] void WaveFailed(const std::string& text) {
  ShowMessage(text.c_str(), DEFAULT_CAPTION);
  EndProgram(-1);
}

// A RIFF file walked chunk by chunk. Every read is clipped to the file, whatever sizes
// its headers claim.
class RIFFREADER {
 public:
  explicit RIFFREADER(const char* fileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) return;
    fileSize_ = std::filesystem::file_size(fileName, error);
    if (error) return;
    file_ = std::fopen(fileName, "rb");
  }
  ~RIFFREADER() {
    if (file_) std::fclose(file_);
  }
  RIFFREADER(const RIFFREADER&) = delete;
  RIFFREADER& operator=(const RIFFREADER&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  uint64_t FileSize() const { return fileSize_; }

  // Up to `count` bytes at `offset`; returns how many the file held.
  size_t ReadAt(uint64_t offset, void* out, size_t count) {
    if (offset >= fileSize_) return 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, fileSize_ - offset));
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    return std::fread(out, 1, count, file_);
  }

  // The first chunk with `id` (and, when given, form type `formType`) whose header starts at
  // or after `from` and lies before `end`, skipping every other chunk whole.
  bool Find(uint64_t from, uint64_t end, uint32_t id, uint32_t formType, CHUNK& out) {
    end = std::min(end, fileSize_);
    for (uint64_t at = from; at + 8 <= end;) {
      unsigned char header[12] = {};
      const size_t got = ReadAt(at, header, formType ? 12 : 8);
      CHUNK chunk{Le32(header), Le32(header + 4), at + 8};
      if (chunk.id == id && (formType == 0 || (got == 12 && Le32(header + 8) == formType))) {
        out = chunk;
        return true;
      }
      at = chunk.End();
    }
    return false;
  }

 private:
  std::FILE* file_ = nullptr;
  uint64_t fileSize_ = 0;
};

WAVEFORMAT ReadFormat(RIFFREADER& reader, const CHUNK& fmt) {
  // Only the record's 16 bytes are kept; longer (extensible) headers add nothing the
  // format choice uses, shorter ones leave the rest zero.
  unsigned char bytes[sizeof(WAVEFORMAT)] = {};
  reader.ReadAt(fmt.dataOffset, bytes, std::min<size_t>(fmt.size, sizeof bytes));
  WAVEFORMAT format;
  format.formatTag = Le16(bytes + 0);
  format.channels = Le16(bytes + 2);
  format.samplesPerSec = Le32(bytes + 4);
  format.avgBytesPerSec = Le32(bytes + 8);
  format.blockAlign = Le16(bytes + 12);
  format.bitsPerSample = Le16(bytes + 14);
  return format;
}

uint32_t OpenALFormat(const WAVEFORMAT& wave) {
  const bool stereo = wave.channels == 2;
  const bool sixteenBit = wave.bitsPerSample == 16;
  if (stereo) return sixteenBit ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8;
  return sixteenBit ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8;
}

uint32_t FrameBytes(uint32_t alFormat) {
  switch (alFormat) {
    case AL_FORMAT_STEREO16:
      return 4;
    case AL_FORMAT_STEREO8:
    case AL_FORMAT_MONO16:
      return 2;
    default:
      return 1;
  }
}

}  // namespace

void FreeSampleMemory(SAMPLEMEMORY memory) {
  std::free(memory);
}

void ReadWave(const char* fileName, uint32_t& format, void*& sampleData, uint32_t& sampleBytes,
              uint32_t& frequency, SAMPLEMEMORY& sampleMemory) {
  const std::string name = fileName;
  RIFFREADER reader(fileName);
  if (!reader.IsOpen()) WaveFailed("File not found: " + name);

  CHUNK riff;
  if (!reader.Find(0, reader.FileSize(), FourCC("RIFF"), FourCC("WAVE"), riff)) {
    WaveFailed("Not a waveform file: " + name);
  }
  const uint64_t formStart = riff.dataOffset + 4;  // after the form type
  const uint64_t formEnd = riff.dataOffset + riff.size;

  CHUNK fmt;
  if (!reader.Find(formStart, formEnd, FourCC("fmt "), 0, fmt)) {
    WaveFailed("Waveform file " + name + " is corrupted! 'fmt ' chunk not found!");
  }
  const WAVEFORMAT wave = ReadFormat(reader, fmt);

  CHUNK data;
  if (!reader.Find(fmt.End(), formEnd, FourCC("data"), 0, data)) {
    WaveFailed("Waveform file " + name + " is corrupted! 'data' chunk not found!");
  }
  // A cut file keeps the whole frames it holds: OpenAL takes nothing else. The size its
  // header claims (up to 4 GB, for a file of a few bytes) is never allocated.
  const uint32_t alFormat = OpenALFormat(wave);
  const uint32_t frameBytes = FrameBytes(alFormat);
  uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(data.size, reader.FileSize() - data.dataOffset));
  held -= held % frameBytes;
  void* const memory = std::calloc(std::max<size_t>(held, 1), 1);
  if (!memory) FatalError("ReadWave: not enough mem.");
  reader.ReadAt(data.dataOffset, memory, held);

  format = alFormat;
  sampleData = memory;
  sampleBytes = held;
  frequency = wave.samplesPerSec;
  sampleMemory = memory;
}

BUFFER::BUFFER(const char* fileName) {
  ReadWave(fileName, format, sampleData, sampleBytes, frequency, sampleMemory);
  // Without a sound device the program runs silent: the samples are kept, OpenAL gets none.
  if (!HaveSoundContext()) return;
  OpenAL.alGenBuffers(1, &bufferName);
  ORV_AL_CHECK();
  OpenAL.alBufferData(bufferName, static_cast<ALenum>(format), sampleData, static_cast<ALsizei>(sampleBytes),
                      static_cast<ALsizei>(frequency));
  ORV_AL_CHECK();
}

BUFFER::~BUFFER() {
  FreeSampleMemory(sampleMemory);
  // A buffer outliving its device went with it.
  if (bufferName == 0 || !HaveSoundContext()) return;
  OpenAL.alDeleteBuffers(1, &bufferName);
  ORV_AL_CHECK();
}
