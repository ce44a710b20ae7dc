// A joiner is outside input: one that breaks the protocol leaves the game, and what it
// sent reaches nobody's simulation.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "orv/netsession.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"

namespace fs = std::filesystem;

namespace {

// The steady clock in milliseconds, cut to 32 bits: it wraps about every 49.7 days, so only the
// difference of two readings means anything.
uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A client of our own speaking raw ENet to a hosting session.
class RawJoiner {
 public:
  RawJoiner(uint16_t port, uint32_t protocol) {
    client = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // Only starts the connection; the handshake goes on in Service. ENet hands protocol to the
    // other side with its connect event, so the host can judge it before any packet.
    peer = enet_host_connect(client, &address, 1, protocol);
  }
  ~RawJoiner() { enet_host_destroy(client); }
  // Takes what came; true once connected, false once refused.
  void Service() {
    ENetEvent event;
    while (enet_host_service(client, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        ++received;
        // ENet gives a received packet to the caller, who must destroy it; the tests need only the
        // count.
        enet_packet_destroy(event.packet);
      }
    }
  }
  void Send(const std::vector<uint8_t>& bytes) {
    // ENet copies the bytes here, so the vector may go once Send returns. The flush sends the
    // packet without waiting for the next Service.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(peer, 0, packet);
    enet_host_flush(client);
  }
  ENetHost* client = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  bool disconnected = false;
  int received = 0;
};

class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    fs::current_path(ORV_DATA_DIR);
    LoadThingModels();
    NETSETTINGS settings;
    settings.port = 0;
    settings.players = 2;
    ASSERT_TRUE(host.Host(settings, "Arena.ORVLevel", DIFFICULTY_NORMAL));
  }
  void TearDown() override { fs::current_path(before); }

  // Must return void, because ASSERT_LT leaves by a plain return; that ends this helper, not the
  // test that called it.
  void Until(RawJoiner& joiner, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "nothing came of it";
      host.Service(1, NowMs());
      joiner.Service();
    }
  }

  NETSESSION host;
  fs::path before;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

std::vector<uint8_t> Bytes(const std::function<void(BYTEWRITER&)>& write) {
  BYTEWRITER out;
  write(out);
  return out.Data();
}

TEST_F(HostilePeer, APeerBreakingTheProtocolIsDroppedAndItsInputsReachNoShip) {
  STEPINPUT turn;
  turn.motions = 1u << MOTION_TURN_LEFT;
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const CASE cases[] = {
      {"inputs for the host's ship", Bytes([&](BYTEWRITER& out) { WriteInputs(out, 0, 2, &turn, 1); })},
      {"bytes of no packet", {0xFF, 0x00, 0x13}},
      {"a welcome, which only the host sends", Bytes([](BYTEWRITER& out) { WriteWelcome(out, 1, 2, 2); })},
      {"a drop of another", Bytes([](BYTEWRITER& out) { WriteDrop(out, 1, 5); })},
      {"a hash cut short", Cut(Bytes([](BYTEWRITER& out) { WriteHash(out, 1, 25, DIGEST{}); }), 10)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case, since the case before ends with its joiner dropped.
    NETSESSION fresh;
    NETSETTINGS settings;
    settings.port = 0;
    settings.players = 2;
    ASSERT_TRUE(fresh.Host(settings, "Arena.ORVLevel", DIFFICULTY_NORMAL));
    RawJoiner joiner(fresh.Port(), NET_PROTOCOL);
    const auto until = [&](const std::function<bool()>& done) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "nothing came of it";
        fresh.Service(1, NowMs());
        joiner.Service();
      }
    };
    // The host may be playing before its packets arrive, so two of them are awaited as well; the
    // bad bytes then meet a game under way.
    until([&] { return fresh.State() == NET_PLAYING && joiner.received >= 2; });
    const VECTOR3D forward = fresh.sim.peerShips[0]->forward;
    joiner.Send(c.bytes);
    until([&] { return joiner.disconnected; });
    // The joiner gave no input of its own and the steps before the delay need none, so the first
    // step without it is the delay itself.
    EXPECT_EQ(fresh.DroppedAt(1), NET_DEFAULT_DELAY);
    EXPECT_EQ(fresh.PeersPlaying(), 1);
    // The host plays on alone, its ship flown by nobody else.
    for (int i = 0; i < 10; ++i) {
      if (fresh.WantsInput()) fresh.SubmitInput(STEPINPUT{});
      // Ten steps in a row must run at once, which they could not if the host still waited for
      // slot 1.
      ASSERT_TRUE(fresh.TryStep());
    }
    // The host's own inputs are empty, so a turn taken from the first case would show as a changed
    // heading.
    EXPECT_EQ(fresh.sim.peerShips[0]->forward, forward);
  }
}

TEST_F(HostilePeer, AJoinerOfAnotherProtocolIsRefused) {
  RawJoiner joiner(host.Port(), NET_PROTOCOL + 1);
  Until(joiner, [&] { return joiner.disconnected; });
  // No packet at all: the refusal comes before any welcome, and the host goes on waiting in its
  // lobby.
  EXPECT_EQ(joiner.received, 0);
  EXPECT_EQ(host.State(), NET_LOBBY);
}

}  // namespace
