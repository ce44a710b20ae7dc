// ReadPacket on any datagram. What it accepts must hold only values a peer of ours sends,
// and must say the same when written out again and read back.
#include "fuzz_support.h"
#include "orv/netpacket.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

namespace {

// Each case hands its writer only the fields that kind carries, and returns. Any other kind falls
// out of the switch into Finding, which aborts, so a new packet kind needs a case here too.
void Rewrite(const NETPACKET& in, BYTEWRITER& out) {
  switch (in.kind) {
    case NET_WELCOME:
      return WriteWelcome(out, in.slot, in.peers, in.delay);
    case NET_START:
      return WriteStart(out, in.seed);
    case NET_INPUTS:
      return WriteInputs(out, in.slot, in.step, in.inputs, in.count);
    case NET_HASH:
      return WriteHash(out, in.slot, in.step, in.hash);
    case NET_DROP:
      return WriteDrop(out, in.slot, in.step);
  }
  Finding("a packet of no known kind was accepted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NETPACKET in;
  if (ReadPacket(data, size, in) != NET_READ_OK) return 0;
  if (size > NET_LARGEST_PACKET) Finding("a packet longer than the largest was accepted");
  // Asked of every kind, even NET_START, which Rewrite writes without a slot: there too ReadPacket
  // must leave a slot in range.
  if (in.slot >= MOST_PEERS) Finding("a slot past the players was accepted");
  if (in.kind == NET_INPUTS) {
    if (in.count < 1 || in.count > NET_RESENT_INPUTS) Finding("an input count out of range was accepted");
    // The count bounds this loop, so it is checked first; Finding does not return, and a bad count
    // never gets here.
    for (int i = 0; i < in.count; ++i) {
      const STEPINPUT& step = in.inputs[i];
      if (step.toggleCount > MOST_TOGGLES_PER_STEP || (step.motions & ~STEP_MOTION_MASK) ||
          (step.buttons & ~STEP_BUTTON_MASK) || step.keyCode < 0 || step.keyCode > HIGHEST_KEY_CODE) {
        Finding("a step value out of range was accepted");
      }
    }
  }
  BYTEWRITER out;
  Rewrite(in, out);
  NETPACKET again;
  if (ReadPacket(out.Data().data(), out.Size(), again) != NET_READ_OK) Finding("a packet written back was refused");
  // Compared whatever the kind, so fields a kind does not carry must also come out of both reads
  // alike.
  bool same = again.kind == in.kind && again.slot == in.slot && again.peers == in.peers && again.delay == in.delay &&
              again.step == in.step && again.seed == in.seed && again.count == in.count && again.hash == in.hash;
  // Once same holds the counts are equal, so one bound serves both arrays.
  for (int i = 0; same && i < in.count; ++i) same = again.inputs[i] == in.inputs[i];
  if (!same) Finding("a packet read back differs from the one written");
  return 0;
}
