// One peer of a game played in lockstep: every peer runs the same steps on the same
// inputs. The host listens and relays; each joiner talks to the host alone. A peer
// sends the input of its step N + delay and runs step N once every peer's input for N
// is there; every NET_HASH_INTERVAL steps each peer's state hash goes to everyone, and
// a hash that differs from this peer's own is a desync.
#pragma once

#include <cstdint>
#include <string>

#include "orv/netpacket.h"
#include "orv/simulation.h"

struct _ENetHost;
struct _ENetPeer;

struct NETSETTINGS {
  // Where the host listens. Only the host listens at all.
  std::string address = "127.0.0.1";
  uint16_t port = 27015;  // 0: a free port of the system's choosing (see Port)
  int players = 2;        // the host included
  int delay = NET_DEFAULT_DELAY;
  // The game's random generator at step 0, the host's to choose.
  uint32_t seed = 1;
  // A peer heard from by nobody for this long leaves the game.
  uint32_t silenceMs = 10000;
};

enum NETSTATE {
  NET_CONNECTING,  // a joiner before the host's welcome
  NET_LOBBY,       // waiting for the others to come
  NET_PLAYING,
  NET_FAILED,      // see Failure
};

class NETSESSION {
 public:
  NETSESSION();
  ~NETSESSION();
  NETSESSION(const NETSESSION&) = delete;
  NETSESSION& operator=(const NETSESSION&) = delete;

  // The host of a game of settings.players; false, with Failure set, when it cannot listen.
  bool Host(const NETSETTINGS& settings, const std::string& levelPath, DIFFICULTY difficulty);
  bool Join(const std::string& host, uint16_t port, const std::string& levelPath, DIFFICULTY difficulty);

  // Takes what the network brought and sends what waits, without blocking longer than
  // waitMs. The game starts in here once everyone is in.
  void Service(uint32_t waitMs, uint32_t nowMs);
  // True while this peer may give the input of another step (it is at most delay steps
  // ahead of the step it runs next).
  bool WantsInput() const;
  void SubmitInput(const STEPINPUT& input);
  // The step whose input SubmitInput gives next.
  uint32_t NextInputStep() const { return nextInputStep; }
  // Runs the next step when every peer's input for it is there; false when it waits.
  bool TryStep();

  NETSTATE State() const { return state; }
  const std::string& Failure() const { return failure; }
  uint16_t Port() const { return port; }
  int Slot() const { return slot; }
  int Delay() const { return delay; }
  int Peers() const { return peers; }
  // The peers still in the game, this one too.
  int PeersPlaying() const;
  uint32_t StepsRun() const { return sim.stepsRun; }
  // The last step that is a multiple of the hash interval, and this peer's hash after it.
  uint32_t HashedStep() const { return hashedStep; }
  const DIGEST& HashedState() const { return hashedState; }
  // The first step whose hashes differed, or -1; which peer's hash it was.
  int64_t DesyncStep() const { return desyncStep; }
  // The step at which slot's ship left, or -1.
  int64_t DroppedAt(int peerSlot) const { return droppedAt[peerSlot]; }
  // The round trip to the host (to the slowest joiner on the host), in ms.
  uint32_t PingMs() const;

  SIMULATION sim;

 private:
  // The inputs known of each peer, kept for a window of steps from the next one to run.
  static constexpr uint32_t WINDOW = 64;
  struct INPUTSLOT {
    uint32_t step = UINT32_MAX;
    STEPINPUT input;
  };
  static constexpr int HASHES_KEPT = 8;
  struct HASHSLOT {
    uint32_t step = UINT32_MAX;
    DIGEST hash{};
  };

  void Fail(const std::string& why);
  void Begin(uint32_t seed);
  // Several sessions can share one process (a test's): each steps with its own level as
  // the current one and its own random generator.
  void Enter();
  void Leave();
  void Received(_ENetPeer* from, const uint8_t* data, size_t size);
  void Lost(_ENetPeer* peer);
  void DropSlot(int peerSlot, uint32_t step);
  void Store(int peerSlot, uint32_t first, const STEPINPUT* inputs, int count);
  void CompareHash(int peerSlot, uint32_t step, const DIGEST& hash);
  void SendAll(const BYTEWRITER& packet, _ENetPeer* except);
  void SendInputs();
  int SlotOfPeer(const _ENetPeer* peer) const;

  _ENetHost* host = nullptr;
  _ENetPeer* peerOf[MOST_PEERS] = {};  // on the host: each joiner's connection; on a joiner: [0] the host
  bool isHost = false;
  NETSTATE state = NET_CONNECTING;
  std::string failure;
  std::string levelPath;
  DIFFICULTY difficulty = DIFFICULTY_NORMAL;
  uint16_t port = 0;
  int slot = 0;
  int peers = 0;
  int delay = NET_DEFAULT_DELAY;
  uint32_t silenceMs = 10000;
  uint32_t seed = 1;
  uint32_t randomState = 1;
  uint32_t now = 0;
  uint32_t lastHeard[MOST_PEERS] = {};
  uint32_t lastSent = 0;
  // The next step whose input this peer gives; inputs of the steps before delay are empty.
  uint32_t nextInputStep = 0;
  INPUTSLOT known[MOST_PEERS][WINDOW];
  // The host: the step after the last input of each peer it has passed on.
  uint32_t relayedUpTo[MOST_PEERS] = {};
  int64_t droppedAt[MOST_PEERS];
  HASHSLOT ownHashes[HASHES_KEPT];
  HASHSLOT peerHashes[MOST_PEERS][HASHES_KEPT];
  uint32_t hashedStep = 0;
  DIGEST hashedState{};
  int64_t desyncStep = -1;
  BYTEWRITER packet;
};
