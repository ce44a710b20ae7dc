// SHA-256, for what must be recognised byte for byte: the level a demo was recorded on and
// the state of the simulation at a step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using DIGEST = std::array<uint8_t, 32>;

class SHA256 {
 public:
  void Add(const void* data, size_t count);
  // The digest of everything added; the object is spent afterwards.
  DIGEST Finish();

 private:
  void Block(const uint8_t* block);

  uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  uint8_t pending[64] = {};
  size_t pendingCount = 0;
  uint64_t totalBytes = 0;
};

DIGEST Sha256(const void* data, size_t count);
// Lower-case hexadecimal, 64 characters.
std::string DigestHex(const DIGEST& digest);
