// The same game through a relay of our own on the loopback that loses one datagram in
// twenty and holds each of the others back by 50 to 150 ms: ENet's reliable channel and
// the inputs sent again with each packet must still bring every peer to the same states.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <vector>

#include "orv/netsession.h"
#include "orv/thingmodels.h"

namespace fs = std::filesystem;

namespace {

uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One joiner's datagrams to and from the host, through a port of the relay's own.
class LOSSYRELAY {
 public:
  // Binds to port 0 so that the system picks a free port, then reads it back for the joiner to
  // dial. Without the non-blocking option Pump would hang as soon as nothing was waiting.
  explicit LOSSYRELAY(uint16_t hostPort) {
    enet_address_set_host_ip(&host, "127.0.0.1");
    host.port = hostPort;
    socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    any.port = 0;
    enet_socket_bind(socket, &any);
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    ENetAddress bound{};
    enet_socket_get_address(socket, &bound);
    port = bound.port;
  }
  ~LOSSYRELAY() { enet_socket_destroy(socket); }

  void Pump(uint32_t now) {
    uint8_t data[4096];
    for (;;) {
      ENetAddress from{};
      ENetBuffer buffer{data, sizeof data};
      const int size = enet_socket_receive(socket, &from, &buffer, 1);
      if (size <= 0) break;
      const bool fromHost = from.host == host.host && from.port == host.port;
      // The joiner must speak first, since the host learns of the relay only from a forwarded
      // datagram; so this address is known before anything goes back.
      if (!fromHost) joiner = from;
      // A fixed sequence, so that every run loses the same datagrams.
      random = random * 1103515245u + 12345u;
      // From the seed 1 the first number is 1103527590: shifted by 16 it leaves 18 of 20, so the
      // datagram is kept, and shifted by 8 it leaves 75 of 101, so it is held for 125 ms.
      if ((random >> 16) % 20 == 0) continue;
      const uint32_t hold = 50 + (random >> 8) % 101;
      held.push_back({now + hold, fromHost ? joiner : host, std::vector<uint8_t>(data, data + size)});
    }
    // Due times are not in order of arrival, so the whole queue is walked and datagrams may
    // overtake one another.
    for (auto it = held.begin(); it != held.end();) {
      // The signed difference holds across the clock's wrap: with now at 5 and due at 4294967290
      // it is 11, so the datagram goes.
      if (static_cast<int32_t>(now - it->due) < 0) {
        ++it;
        continue;
      }
      ENetBuffer buffer{it->bytes.data(), it->bytes.size()};
      enet_socket_send(socket, &it->to, &buffer, 1);
      it = held.erase(it);
    }
  }

  uint16_t port = 0;

 private:
  struct DATAGRAM {
    uint32_t due;
    ENetAddress to;
    std::vector<uint8_t> bytes;
  };
  ENetSocket socket;
  ENetAddress host{};
  ENetAddress joiner{};
  uint32_t random = 1;
  std::deque<DATAGRAM> held;
};

// Depends on slot and step alone. Blocks of 20 steps alternate: in steps 0 to 19 slot 0 turns and
// slot 1 flies forward, then they swap.
STEPINPUT Script(int slot, uint32_t step) {
  STEPINPUT input;
  input.motions = static_cast<uint16_t>((step / 20 + static_cast<uint32_t>(slot)) % 2 ? 1u << MOTION_FORWARD
                                                                                     : 1u << MOTION_TURN_LEFT);
  if (step % 7 == 0) input.buttons = STEP_FIRE_PRIMARY;
  return input;
}

TEST(LossyRelay, TwoPeersAgreeThroughLostAndLateDatagrams) {
  const fs::path before = fs::current_path();
  fs::current_path(ORV_DATA_DIR);
  LoadThingModels();
  {
    NETSESSION host, joiner;
    NETSETTINGS settings;
    settings.port = 0;
    settings.players = 2;
    ASSERT_TRUE(host.Host(settings, "Arena.ORVLevel", DIFFICULTY_NORMAL));
    LOSSYRELAY relay(host.Port());
    ASSERT_TRUE(joiner.Join("127.0.0.1", relay.port, "Arena.ORVLevel", DIFFICULTY_NORMAL));
    constexpr uint32_t STEPS = 250;
    std::vector<DIGEST> hashes[2];
    NETSESSION* const sessions[2] = {&host, &joiner};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A session that is done is still serviced and still gives inputs, because the other may need
    // them to reach its last step.
    while (host.StepsRun() < STEPS || joiner.StepsRun() < STEPS) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the sessions stopped getting on";
      for (int i = 0; i < 2; ++i) {
        NETSESSION& s = *sessions[i];
        ASSERT_NE(s.State(), NET_FAILED) << s.Failure();
        s.Service(i == 0 ? 1 : 0, NowMs());
        // Pumped before the state is looked at, since the joining itself also goes through the
        // relay.
        relay.Pump(NowMs());
        if (s.State() != NET_PLAYING) continue;
        while (s.WantsInput()) s.SubmitInput(Script(s.Slot(), s.NextInputStep()));
        while (s.StepsRun() < STEPS && s.TryStep()) {
          // Each step renews the minute, so only a standstill fails, not a slow run.
          end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
          if (s.StepsRun() % NET_HASH_INTERVAL == 0) hashes[i].push_back(s.HashedState());
        }
      }
    }
    EXPECT_EQ(hashes[0].size(), STEPS / NET_HASH_INTERVAL);
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(host.DesyncStep(), -1);
    EXPECT_EQ(joiner.DesyncStep(), -1);
    EXPECT_EQ(host.PeersPlaying(), 2);
  }
  fs::current_path(before);
}

}  // namespace
