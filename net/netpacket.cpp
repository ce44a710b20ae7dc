/*
 * Turns the messages between peers into bytes and back: a kind byte first, then the fields of that
 * kind. ReadPacket bounds the size, lets ReadBody decode by kind and then demands that no byte is
 * left over. The Write functions lay out the same fields in the same order, so a change on one
 * side needs its match on the other. Steps and seeds travel as signed 32-bit values and are cast
 * back to unsigned.
 */
#include "orv/netpacket.h"

namespace {

// A negative value turns into a huge step, as -1 into 4294967295, which the callers' check against
// LAST_STEP refuses.
bool ReadStep(BYTEREADER& in, uint32_t& step) {
  int32_t value = 0;
  if (!in.Int32(value)) return false;
  step = static_cast<uint32_t>(value);
  return true;
}

// The bound is the size of the arrays a session indexes by slot; whether the slot plays in this
// game is left to the session.
NETREAD ReadSlot(BYTEREADER& in, NETPACKET& packet) {
  if (!in.Byte(packet.slot)) return NET_READ_TRUNCATED;
  return packet.slot < MOST_PEERS ? NET_READ_OK : NET_READ_BAD_VALUE;
}

// A game lasting the steps' positive range is longer than anyone plays; a step past it
// is garbage, and would wrap the sums a session makes with it.
constexpr uint32_t LAST_STEP = 0x7FFFFFFFu - 2 * NET_RESENT_INPUTS;

NETREAD ReadBody(BYTEREADER& in, NETPACKET& packet) {
  uint8_t kind = 0;
  if (!in.Byte(kind)) return NET_READ_TRUNCATED;
  packet.kind = static_cast<NETKIND>(kind);
  switch (kind) {
    case NET_WELCOME:
      if (!in.Byte(packet.slot) || !in.Byte(packet.peers) || !in.Byte(packet.delay)) return NET_READ_TRUNCATED;
      // Slot 0 is the host's, so a joiner's runs from 1 to peers - 1: with 2 peers only slot 1
      // passes.
      if (packet.peers < 2 || packet.peers > MOST_PEERS || packet.slot == 0 || packet.slot >= packet.peers ||
          packet.delay < NET_MIN_DELAY || packet.delay > NET_MAX_DELAY) {
        return NET_READ_BAD_VALUE;
      }
      return NET_READ_OK;
    case NET_START: {
      int32_t seed = 0;
      if (!in.Int32(seed)) return NET_READ_TRUNCATED;
      packet.seed = static_cast<uint32_t>(seed);
      return NET_READ_OK;
    }
    case NET_INPUTS: {
      if (const NETREAD slot = ReadSlot(in, packet); slot != NET_READ_OK) return slot;
      if (!ReadStep(in, packet.step) || !in.Byte(packet.count)) return NET_READ_TRUNCATED;
      if (packet.step > LAST_STEP || packet.count < 1 || packet.count > NET_RESENT_INPUTS) return NET_READ_BAD_VALUE;
      for (int i = 0; i < packet.count; ++i) {
        uint8_t changes = 0;
        if (!in.Byte(changes)) return NET_READ_TRUNCATED;
        // Each input stands alone, so that any one packet of the stream can be read.
        if (changes & ~STEP_CHANGE_MASK) return NET_READ_BAD_VALUE;
        // WriteInputs encodes each input against an empty one and ReadStepInput changes only what
        // the change byte marks, so the base must be empty here too.
        packet.inputs[i] = STEPINPUT{};
        const STEPREAD read = ReadStepInput(in, changes, packet.inputs[i]);
        if (read == STEP_READ_TRUNCATED) return NET_READ_TRUNCATED;
        if (read != STEP_READ_OK) return NET_READ_BAD_VALUE;
      }
      return NET_READ_OK;
    }
    case NET_HASH:
      if (const NETREAD slot = ReadSlot(in, packet); slot != NET_READ_OK) return slot;
      if (!ReadStep(in, packet.step) || !in.Bytes(packet.hash.data(), packet.hash.size())) return NET_READ_TRUNCATED;
      // Peers hash after the same steps, so 50 passes and 51 is refused.
      if (packet.step > LAST_STEP || packet.step % NET_HASH_INTERVAL != 0) return NET_READ_BAD_VALUE;
      return NET_READ_OK;
    case NET_DROP:
      if (const NETREAD slot = ReadSlot(in, packet); slot != NET_READ_OK) return slot;
      if (!ReadStep(in, packet.step)) return NET_READ_TRUNCATED;
      // The host never drops itself.
      if (packet.slot == 0 || packet.step > LAST_STEP) return NET_READ_BAD_VALUE;
      return NET_READ_OK;
    default:
      return NET_READ_UNKNOWN_KIND;
  }
}

}  // namespace

// On a result other than NET_READ_OK the packet may be partly filled and must not be used.
NETREAD ReadPacket(const uint8_t* data, size_t size, NETPACKET& packet) {
  if (size > NET_LARGEST_PACKET) return NET_READ_TOO_LONG;
  BYTEREADER in(data, size);
  const NETREAD read = ReadBody(in, packet);
  if (read != NET_READ_OK) return read;
  return in.Remaining() == 0 ? NET_READ_OK : NET_READ_TRAILING_BYTES;
}

const char* NetReadText(NETREAD result) {
  switch (result) {
    case NET_READ_OK:
      return "ok";
    case NET_READ_TOO_LONG:
      return "too long";
    case NET_READ_TRUNCATED:
      return "cut short";
    case NET_READ_UNKNOWN_KIND:
      return "of no known kind";
    case NET_READ_BAD_VALUE:
      return "holding a value out of range";
    case NET_READ_TRAILING_BYTES:
      return "with bytes past its end";
  }
  return "unreadable";
}

// For slot 1 of 2 peers with a delay of 2 the bytes are 1, 1, 2, 2.
void WriteWelcome(BYTEWRITER& out, int slot, int peers, int delay) {
  out.Byte(NET_WELCOME);
  out.Byte(static_cast<uint8_t>(slot));
  out.Byte(static_cast<uint8_t>(peers));
  out.Byte(static_cast<uint8_t>(delay));
}

// A seed above the signed range survives the trip: 3000000000 is written as -1294967296 and cast
// back by the reader.
void WriteStart(BYTEWRITER& out, uint32_t seed) {
  out.Byte(NET_START);
  out.Int32(static_cast<int32_t>(seed));
}

void WriteInputs(BYTEWRITER& out, int slot, uint32_t first, const STEPINPUT* inputs, int count) {
  out.Byte(NET_INPUTS);
  out.Byte(static_cast<uint8_t>(slot));
  out.Int32(static_cast<int32_t>(first));
  out.Byte(static_cast<uint8_t>(count));
  const STEPINPUT none;
  for (int i = 0; i < count; ++i) WriteStepInput(out, inputs[i], none);
}

void WriteHash(BYTEWRITER& out, int slot, uint32_t step, const DIGEST& hash) {
  out.Byte(NET_HASH);
  out.Byte(static_cast<uint8_t>(slot));
  out.Int32(static_cast<int32_t>(step));
  out.Bytes(hash.data(), hash.size());
}

void WriteDrop(BYTEWRITER& out, int slot, uint32_t step) {
  out.Byte(NET_DROP);
  out.Byte(static_cast<uint8_t>(slot));
  out.Int32(static_cast<int32_t>(step));
}
