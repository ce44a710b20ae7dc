// ReadWave on any bytes; the sample block must hold the size it reports.
#include "fuzz_support.h"
#include "orv/buffer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "input.wav");
  uint32_t format = 0, sampleBytes = 0, frequency = 0;
  void* sampleData = nullptr;
  SAMPLEMEMORY memory = nullptr;
  const bool read =
      RunReader([&] { ReadWave(path.c_str(), format, sampleData, sampleBytes, frequency, memory); });
  if (read && sampleBytes > 0) {
    // The first and the last byte: the sanitizer reports a block shorter than its size.
    const volatile uint8_t* bytes = static_cast<const uint8_t*>(sampleData);
    static_cast<void>(bytes[0] + bytes[sampleBytes - 1]);
  }
  FreeSampleMemory(memory);
  return 0;
}
