/*
 * Checks the packet reader against the packet writer, and then against bytes it has to refuse. The
 * first test writes a packet, reads it back and compares the fields, using one writer and one
 * result throughout. The second builds packets with small helpers, shortens or alters some of
 * them, and expects the exact reason for each refusal. The helpers work on copies, so the cases
 * share no state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orv/netpacket.h"

namespace {

std::vector<uint8_t> Bytes(const BYTEWRITER& out) {
  return out.Data();
}

TEST(NetPacket, EveryKindReadsBackAsWritten) {
  STEPINPUT inputs[3];
  // The three inputs set different fields, one of them negative, so a value lost or carried over
  // from the record before shows up.
  inputs[0].motions = 5;
  inputs[1].buttons = STEP_FIRE_PRIMARY | STEP_MOUSE_READ;
  inputs[1].mouseX = -40;
  inputs[2].keyCode = 48;
  inputs[2].padLeftX = 0.5f;
  BYTEWRITER out;
  WriteInputs(out, 3, 1234, inputs, 3);
  NETPACKET in;
  ASSERT_EQ(ReadPacket(out.Data().data(), out.Size(), in), NET_READ_OK);
  EXPECT_EQ(in.kind, NET_INPUTS);
  EXPECT_EQ(in.slot, 3);
  EXPECT_EQ(in.step, 1234u);
  ASSERT_EQ(in.count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(in.inputs[i] == inputs[i]) << i;

  DIGEST hash{};
  // The first and last bytes of the digest are marked, so a copy that is shifted or cut short does
  // not compare equal.
  hash[0] = 0xAB;
  hash[31] = 0xCD;
  out.Clear();
  WriteHash(out, 7, 75, hash);
  ASSERT_EQ(ReadPacket(out.Data().data(), out.Size(), in), NET_READ_OK);
  EXPECT_EQ(in.kind, NET_HASH);
  EXPECT_EQ(in.step, 75u);
  EXPECT_EQ(in.hash, hash);

  out.Clear();
  WriteWelcome(out, 2, 4, 3);
  ASSERT_EQ(ReadPacket(out.Data().data(), out.Size(), in), NET_READ_OK);
  EXPECT_EQ(in.slot, 2);
  EXPECT_EQ(in.peers, 4);
  EXPECT_EQ(in.delay, 3);

  out.Clear();
  WriteStart(out, 0xDEADBEEF);
  ASSERT_EQ(ReadPacket(out.Data().data(), out.Size(), in), NET_READ_OK);
  EXPECT_EQ(in.seed, 0xDEADBEEFu);
}

std::vector<uint8_t> Welcome(int slot, int peers, int delay) {
  BYTEWRITER out;
  WriteWelcome(out, slot, peers, delay);
  return Bytes(out);
}

std::vector<uint8_t> Inputs(int count, int32_t keyCode = 0) {
  // One more than the limit, so that the case past it still reads within the array; count must not
  // go higher.
  STEPINPUT inputs[NET_RESENT_INPUTS + 1];
  for (STEPINPUT& input : inputs) input.keyCode = keyCode;
  BYTEWRITER out;
  WriteInputs(out, 1, 10, inputs, count);
  return Bytes(out);
}

std::vector<uint8_t> Hash(uint32_t step) {
  BYTEWRITER out;
  WriteHash(out, 1, step, DIGEST{});
  return Bytes(out);
}

std::vector<uint8_t> Drop(int slot) {
  BYTEWRITER out;
  WriteDrop(out, slot, 10);
  return Bytes(out);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// at must lie inside the packet. In an inputs packet byte 1 is the slot, 2 to 5 the step with its
// low byte first, 6 the count and 7 the start of the first record: 0x80 at 5 turns step 10 into
// 0x8000000A, negative as a signed number.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST(NetPacket, MalformedPacketsAreRefused) {
  // Step 25 is a valid hash step, so the extra byte is the only reason left to refuse it.
  std::vector<uint8_t> trailing = Hash(25);
  trailing.push_back(0);
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
    NETREAD expected;
  };
  const CASE cases[] = {
      {"empty", {}, NET_READ_TRUNCATED},
      {"unknown kind", {99, 0, 0}, NET_READ_UNKNOWN_KIND},
      {"kind zero", {0}, NET_READ_UNKNOWN_KIND},
      {"longer than any packet", std::vector<uint8_t>(NET_LARGEST_PACKET + 1, NET_START), NET_READ_TOO_LONG},
      {"welcome cut short", Cut(Welcome(1, 2, 2), 3), NET_READ_TRUNCATED},
      {"welcome to the host's slot", Welcome(0, 2, 2), NET_READ_BAD_VALUE},
      {"welcome to a slot past the players", Welcome(4, 4, 2), NET_READ_BAD_VALUE},
      {"welcome to nine players", Welcome(1, 9, 2), NET_READ_BAD_VALUE},
      {"welcome with no delay", Welcome(1, 2, 0), NET_READ_BAD_VALUE},
      {"welcome with a delay of seven", Welcome(1, 2, 7), NET_READ_BAD_VALUE},
      {"start without its seed", {NET_START, 1, 2}, NET_READ_TRUNCATED},
      {"start with a byte more", {NET_START, 1, 2, 3, 4, 5}, NET_READ_TRAILING_BYTES},
      {"inputs of no steps", With(Inputs(1), 6, 0), NET_READ_BAD_VALUE},
      {"inputs of more steps than are resent", Inputs(NET_RESENT_INPUTS + 1), NET_READ_BAD_VALUE},
      {"inputs of slot eight", With(Inputs(1), 1, MOST_PEERS), NET_READ_BAD_VALUE},
      {"inputs from a negative step", With(Inputs(1), 5, 0x80), NET_READ_BAD_VALUE},
      {"inputs cut inside a record", Cut(Inputs(2, 48), Inputs(2, 48).size() - 2), NET_READ_TRUNCATED},
      {"inputs missing their last record", Cut(Inputs(2), Inputs(2).size() - 1), NET_READ_TRUNCATED},
      {"an input with a demo's marks", With(Inputs(1), 7, 0x80), NET_READ_BAD_VALUE},
      {"an input's key code out of range", Inputs(1, HIGHEST_KEY_CODE + 1), NET_READ_BAD_VALUE},
      {"a hash cut short", Cut(Hash(25), 20), NET_READ_TRUNCATED},
      {"a hash between the hash steps", Hash(26), NET_READ_BAD_VALUE},
      {"a hash with a byte more", trailing, NET_READ_TRAILING_BYTES},
      {"the host dropped", Drop(0), NET_READ_BAD_VALUE},
      {"a drop cut short", Cut(Drop(2), 4), NET_READ_TRUNCATED},
  };
  for (const CASE& c : cases) {
    NETPACKET in;
    // EXPECT_EQ lets the remaining cases run after a failure. For the empty case data() may be
    // null, so the length has to be judged before a byte is read.
    EXPECT_EQ(ReadPacket(c.bytes.data(), c.bytes.size(), in), c.expected) << c.what;
  }
}

}  // namespace
