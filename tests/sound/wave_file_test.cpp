/*
 * Builds small RIFF files in a temporary folder, loads them with ReadWave or through an ADVBUFFER,
 * and compares what comes back with the bytes that went in. The ReadWave tests go through Read
 * into a WAVE, which then owns the sample block, and create no sound device. Files that ReadWave
 * refuses end the process, so those cases run as death tests. The SoundBuffer tests hold an
 * OBJECTAL for the length of each test and ask OpenAL itself what a buffer contains.
 */
#include <gtest/gtest.h>

#include "orv/buffer.h"
#include "orv/objectal.h"
#include "sound_support.h"
#include "test_support.h"

namespace {

// Takes the results of one ReadWave call and frees the block behind them. sampleData is only for
// looking at the bytes; the block is released through sampleMemory, so nothing may use sampleData
// once the WAVE is gone.
struct WAVE {
  uint32_t format = 0;
  void* sampleData = nullptr;
  uint32_t sampleBytes = 0;
  uint32_t frequency = 0;
  SAMPLEMEMORY sampleMemory = nullptr;
  ~WAVE() { FreeSampleMemory(sampleMemory); }
  // Copies the block, so that one comparison checks both its length and its content. With nothing
  // read, the range is empty and so is the result.
  BYTES Samples() const {
    const auto* p = static_cast<const unsigned char*>(sampleData);
    return BYTES(p, p + sampleBytes);
  }
};

void Read(const std::string& path, WAVE& wave) {
  ReadWave(path.c_str(), wave.format, wave.sampleData, wave.sampleBytes, wave.frequency, wave.sampleMemory);
}

// The values all differ, so a lost or shifted byte shows. Twelve bytes are whole frames for each
// format checked here, whether a frame has 1, 2 or 4 bytes.
const BYTES SAMPLES = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

}  // namespace

TEST(ReadWave, FormatFollowsChannelsAndBitsOnly) {
  struct CASE {
    uint16_t tag, channels, bits;
    ALenum format;
  };
  // The rows expect 2 channels to be stereo and 1 or 4 to be mono, 16 bits to be 16-bit and 4, 8
  // or 24 to be 8-bit. So 4 channels of 16 bits give MONO16, and tags 2 and 0x11 change nothing.
  const CASE cases[] = {
      {1, 1, 8, AL_FORMAT_MONO8},     {1, 1, 16, AL_FORMAT_MONO16}, {1, 2, 8, AL_FORMAT_STEREO8},
      {1, 2, 16, AL_FORMAT_STEREO16}, {1, 4, 16, AL_FORMAT_MONO16}, {1, 1, 24, AL_FORMAT_MONO8},
      {1, 2, 24, AL_FORMAT_STEREO8},  {2, 1, 4, AL_FORMAT_MONO8},   {0x11, 2, 16, AL_FORMAT_STEREO16},
  };
  TempDir dir;
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.tag << " channels " << c.channels << " bits " << c.bits);
    const BYTES file = Riff(
        "WAVE", Cat({Chunk("fmt ", FormatData(c.tag, c.channels, 22050, c.bits)), Chunk("data", SAMPLES)}));
    WriteFileBytes(dir.File("case.wav"), file);
    WAVE wave;
    Read(dir.File("case.wav"), wave);
    EXPECT_EQ(wave.format, static_cast<uint32_t>(c.format));
    EXPECT_EQ(wave.frequency, 22050u);
    // Holds for the 4-bit and 24-bit rows too: the data is handed over as stored, not converted to
    // the reported format.
    EXPECT_EQ(wave.Samples(), SAMPLES);
  }
}

TEST(ReadWave, WalksPastOtherChunksAndOtherForms) {
  // An AVI form first, a LIST chunk before "fmt ", an extensible 40-byte "fmt ", an odd-sized
  // chunk with its pad byte before "data": only the first WAVE form's chunks count.
  const BYTES other = Riff("AVI ", Chunk("data", {9, 9, 9, 9}));
  // The "fact" chunk has 3 bytes and a pad byte: a reader that stepped by 3 alone would look for
  // the "data" header one byte too early.
  const BYTES wave = Riff(
      "WAVE", Cat({Chunk("LIST", {'I', 'N', 'F', 'O'}), Chunk("fmt ", FormatData(0xFFFE, 2, 44100, 16, 24)),
                   Chunk("fact", {1, 2, 3}), Chunk("data", SAMPLES)}));
  TempDir dir;
  WriteFileBytes(dir.File("walk.wav"), Cat({other, wave}));
  WAVE read;
  Read(dir.File("walk.wav"), read);
  EXPECT_EQ(read.format, static_cast<uint32_t>(AL_FORMAT_STEREO16));
  EXPECT_EQ(read.frequency, 44100u);
  EXPECT_EQ(read.Samples(), SAMPLES);
}

TEST(ReadWave, NeverReadsPastTheChunksOrTheFile) {
  TempDir dir;
  // A "fmt " of 14 bytes has no bits field: the record's missing bytes read as zero (8-bit),
  // not as the "data" header that follows.
  BYTES shortFmt = FormatData(1, 1, 11025, 16);
  // Drops the last 2 of the 16 bytes, where FormatData put the bit count of 16. The fields before
  // the cut still count, hence the rate of 11025 below.
  shortFmt.resize(14);
  WriteFileBytes(dir.File("short.wav"), Riff("WAVE", Cat({Chunk("fmt ", shortFmt), Chunk("data", SAMPLES)})));
  WAVE shortRead;
  Read(dir.File("short.wav"), shortRead);
  EXPECT_EQ(shortRead.format, static_cast<uint32_t>(AL_FORMAT_MONO8));
  EXPECT_EQ(shortRead.frequency, 11025u);
  EXPECT_EQ(shortRead.Samples(), SAMPLES);

  // A "data" chunk claiming more than the file holds, a little or up to 4 GB: the block
  // holds the bytes that are there, and no more is allocated.
  for (const uint32_t claimed : {1000u, 0xFFFFFF70u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(claimed);
    // The third argument of Chunk is the size its header claims, while only the 12 bytes of
    // SAMPLES follow. The largest claims sit where 32-bit sums wrap: 0xFFFFFFFF rounded up to an
    // even size would become 0.
    BYTES cut =
        Riff("WAVE", Cat({Chunk("fmt ", FormatData(1, 1, 8000, 8)), Chunk("data", SAMPLES, claimed)}));
    WriteFileBytes(dir.File("cut.wav"), cut);
    WAVE cutRead;
    Read(dir.File("cut.wav"), cutRead);
    EXPECT_EQ(cutRead.Samples(), SAMPLES);
  }
}

TEST(ReadWaveDeathTest, EachFaultShowsItsMessageAndEndsWithMinusOne) {
  // This style starts the test program afresh for each death check instead of only forking it. The
  // child runs this test again from the top, with a TempDir of its own, so the patterns leave the
  // folder open with ".*".
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BYTES fmt = Chunk("fmt ", FormatData(1, 1, 22050, 16));
  const BYTES data = Chunk("data", SAMPLES);
  struct CASE {
    const char* name;
    BYTES bytes;
    const char* message;
  };
  // The AVI case has valid chunks in the wrong form. In "datafirst.wav" both chunks exist, but
  // "data" is expected only after "fmt ", so the message names "data" as the one not found.
  const CASE cases[] = {
      {"empty.wav", {}, "Error: Not a waveform file: .*empty.wav"},
      {"avi.wav", Riff("AVI ", Cat({fmt, data})), "Error: Not a waveform file: .*avi.wav"},
      {"nofmt.wav", Riff("WAVE", data),
       "Error: Waveform file .*nofmt.wav is corrupted! 'fmt ' chunk not found!"},
      {"nodata.wav", Riff("WAVE", fmt),
       "Error: Waveform file .*nodata.wav is corrupted! 'data' chunk not found!"},
      {"datafirst.wav", Riff("WAVE", Cat({data, fmt})),
       "Error: Waveform file .*datafirst.wav is corrupted! 'data' chunk not found!"},
  };
  TempDir dir;
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir.File(c.name), c.bytes);
    WAVE wave;
    // An exit status keeps only the low 8 bits, so -1 arrives as 255.
    EXPECT_EXIT(Read(dir.File(c.name), wave), testing::ExitedWithCode(255), c.message);
  }
  WAVE wave;
  EXPECT_EXIT(Read(dir.File("missing.wav"), wave), testing::ExitedWithCode(255),
              "Error: File not found: .*missing.wav");
}

// A buffer made in a test body is destroyed before these members, while the device still exists.
class SoundBuffer : public testing::Test {
 protected:
  OBJECTAL device;
  TempDir dir;
};

TEST_F(SoundBuffer, HandsItsSamplesToOpenAL) {
  ASSERT_TRUE(HaveSoundContext());
  const BYTES samples = SineSamples(440.0f, 0.25f, 22050);
  WriteFileBytes(dir.File("tone.wav"), PcmWave(1, 22050, 16, samples));
  const ADVBUFFER buffer(dir.File("tone.wav").c_str());
  ASSERT_NE(buffer.bufferName, 0u);
  // These values come from OpenAL and not from the fields of buffer, so they show that the upload
  // took place.
  EXPECT_EQ(BufferInt(buffer.bufferName, AL_FREQUENCY), 22050);
  EXPECT_EQ(BufferInt(buffer.bufferName, AL_BITS), 16);
  EXPECT_EQ(BufferInt(buffer.bufferName, AL_CHANNELS), 1);
  EXPECT_EQ(BufferInt(buffer.bufferName, AL_SIZE), static_cast<ALint>(samples.size()));
}

// Data cut in the middle of a frame (a short file, or a chunk of an odd size) keeps its
// whole frames, which OpenAL takes.
TEST_F(SoundBuffer, DataCutMidFrameIsClippedToWholeFrames) {
  const BYTES samples = SineSamples(440.0f, 0.01f, 22050);  // 16-bit: an even count of bytes
  struct CASE {
    const char* what;
    uint16_t channels, bits;
    BYTES file;
    uint32_t kept;
  };
  // 40 bytes are 10 frames of 4 bytes. The first case drops the last byte, so the header still
  // claims 40 while 39 are there, and 39 rounds down to 36.
  const BYTES stereo16 = PcmWave(2, 22050, 16, BYTES(samples.begin(), samples.begin() + 40));
  const CASE cases[] = {
      {"16-bit stereo, file cut 3 bytes into a frame", 2, 16, BYTES(stereo16.begin(), stereo16.end() - 1),
       36},
      {"16-bit stereo, chunk of 3 bytes", 2, 16, PcmWave(2, 22050, 16, {1, 2, 3}), 0},
      {"16-bit mono, chunk of 5 bytes", 1, 16, PcmWave(1, 22050, 16, {1, 2, 3, 4, 5}), 4},
      {"8-bit stereo, chunk of 3 bytes", 2, 8, PcmWave(2, 22050, 8, {1, 2, 3}), 2},
      {"8-bit mono, chunk of 3 bytes", 1, 8, PcmWave(1, 22050, 8, {1, 2, 3}), 3},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("cut.wav"), c.file);
    const ADVBUFFER buffer(dir.File("cut.wav").c_str());
    EXPECT_EQ(buffer.sampleBytes, c.kept);
    // A count of 0 is no failure: the 3-byte stereo chunk must still give a buffer that OpenAL can
    // be asked about.
    EXPECT_EQ(BufferInt(buffer.bufferName, AL_SIZE), static_cast<ALint>(c.kept));
    EXPECT_EQ(BufferInt(buffer.bufferName, AL_CHANNELS), c.channels);
    EXPECT_EQ(BufferInt(buffer.bufferName, AL_BITS), c.bits);
  }
  // What is kept is the file's own frames, from the start.
  WriteFileBytes(dir.File("cut.wav"), BYTES(stereo16.begin(), stereo16.end() - 1));
  const ADVBUFFER cut(dir.File("cut.wav").c_str());
  EXPECT_EQ(BYTES(static_cast<const unsigned char*>(cut.sampleData),
                  static_cast<const unsigned char*>(cut.sampleData) + cut.sampleBytes),
            BYTES(samples.begin(), samples.begin() + 36));
}
