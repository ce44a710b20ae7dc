// What peers of one game say to each other, and the one reader that takes a datagram
// from the network apart. Everything a peer sends is outside input: the reader checks
// every length and every value before anything is believed, and a packet it refuses
// names its sender as a peer to drop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orv/bytestream.h"
#include "orv/sha256.h"
#include "orv/simulation.h"
#include "orv/stepinput.h"

// What a joiner puts in its connection request: a host of another protocol refuses it.
constexpr uint32_t NET_PROTOCOL = 0x4F525601;

enum NETKIND : uint8_t {
  NET_WELCOME = 1,  // host -> joiner: your slot, how many play, the input delay
  NET_START = 2,    // host -> all: everyone is in, step 0 begins from this random seed
  NET_INPUTS = 3,   // a peer's inputs for steps first .. first+count-1
  NET_HASH = 4,     // a peer's state hash after a step
  NET_DROP = 5,     // host -> all: this slot's ship goes at this step
};

// The input delay in steps, and how far it may be set.
constexpr int NET_DEFAULT_DELAY = 2;
constexpr int NET_MIN_DELAY = 1;
constexpr int NET_MAX_DELAY = 6;
// Each inputs packet carries the latest inputs again, so that one lost is made good by
// the next one that arrives.
constexpr int NET_RESENT_INPUTS = 8;
// The steps between two state hashes.
constexpr uint32_t NET_HASH_INTERVAL = 25;
// No packet of ours is longer: a longer one is refused before it is read.
constexpr size_t NET_LARGEST_PACKET = 512;

struct NETPACKET {
  NETKIND kind = NET_START;
  uint8_t slot = 0;
  uint8_t peers = 0;
  uint8_t delay = 0;
  uint32_t step = 0;  // the first input's step, the hash's step or the drop's step
  uint32_t seed = 0;  // the game's random generator at step 0
  uint8_t count = 0;  // inputs held
  STEPINPUT inputs[NET_RESENT_INPUTS];
  DIGEST hash{};
};

enum NETREAD {
  NET_READ_OK,
  NET_READ_TOO_LONG,
  NET_READ_TRUNCATED,
  NET_READ_UNKNOWN_KIND,
  NET_READ_BAD_VALUE,      // a field holds what no peer of ours sends
  NET_READ_TRAILING_BYTES,
};

NETREAD ReadPacket(const uint8_t* data, size_t size, NETPACKET& packet);
const char* NetReadText(NETREAD result);

void WriteWelcome(BYTEWRITER& out, int slot, int peers, int delay);
void WriteStart(BYTEWRITER& out, uint32_t seed);
// Inputs of steps first .. first+count-1, count 1..NET_RESENT_INPUTS.
void WriteInputs(BYTEWRITER& out, int slot, uint32_t first, const STEPINPUT* inputs, int count);
void WriteHash(BYTEWRITER& out, int slot, uint32_t step, const DIGEST& hash);
void WriteDrop(BYTEWRITER& out, int slot, uint32_t step);
