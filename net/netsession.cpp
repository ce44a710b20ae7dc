/*
 * Keeps one peer's copy of the game in step with the others over ENet. After Host or Join the
 * owner calls Service again and again; it takes in connections and packets, and Received hands
 * inputs to Store and hashes to CompareHash. SubmitInput puts this peer's own input into the same
 * window, from which TryStep takes one step's inputs once they are complete. Service also sets the
 * clock that the silence and keepalive checks use. The member packet is one shared buffer, so each
 * message is cleared, written and sent before the next is begun.
 */
#include "orv/netsession.h"

#include <enet/enet.h>

#include <algorithm>

#include "orv/services.h"
#include "orv/simstate.h"

namespace {

// ENet is set up once for however many sessions a process holds.
int enetUsers = 0;

// A peer that has nothing new to say still says so this often: its silence means it is gone.
constexpr uint32_t KEEPALIVE_MS = 100;

}  // namespace

// droppedAt starts at -1 because 0 would mean a ship that left at step 0.
NETSESSION::NETSESSION() {
  if (enetUsers++ == 0) enet_initialize();
  std::fill(std::begin(droppedAt), std::end(droppedAt), -1);
}

// The peers belong to the ENet host, so they are told goodbye before it is destroyed, and ENet
// itself is shut down only after the last session's host is gone.
NETSESSION::~NETSESSION() {
  if (host) {
    for (ENetPeer* peer : peerOf) {
      if (peer) enet_peer_disconnect_now(peer, 0);
    }
    enet_host_destroy(host);
  }
  if (--enetUsers == 0) enet_deinitialize();
}

// The first failure stands, so a later consequence cannot hide its cause.
void NETSESSION::Fail(const std::string& why) {
  if (state == NET_FAILED) return;
  state = NET_FAILED;
  failure = why;
}

bool NETSESSION::Host(const NETSETTINGS& settings, const std::string& level, DIFFICULTY levelDifficulty) {
  if (settings.players < 2 || settings.players > MOST_PEERS || settings.delay < NET_MIN_DELAY ||
      settings.delay > NET_MAX_DELAY) {
    Fail("Érvénytelen hálózati beállítás.");
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, settings.address.c_str()) != 0) {
    Fail("Érvénytelen cím: " + settings.address);
    return false;
  }
  address.port = settings.port;
  // The host needs no connection to itself: 4 players make 3 peers. They share one channel, and
  // the zeros set no bandwidth limit.
  host = enet_host_create(&address, static_cast<size_t>(settings.players - 1), 1, 0, 0);
  if (!host) {
    Fail("Nem lehet figyelni a(z) " + std::to_string(settings.port) + ". porton.");
    return false;
  }
  ENetAddress bound{};
  // With port 0 the system picks one, so the socket is asked which it got.
  port = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : settings.port;
  isHost = true;
  levelPath = level;
  difficulty = levelDifficulty;
  peers = settings.players;
  delay = settings.delay;
  silenceMs = settings.silenceMs;
  seed = settings.seed;
  slot = 0;
  state = NET_LOBBY;
  return true;
}

// True means only that the attempt has begun: the connection is made in Service, and slot, peers
// and delay come with the welcome. NET_PROTOCOL travels as the connect data that the host
// compares.
bool NETSESSION::Join(const std::string& hostName, uint16_t hostPort, const std::string& level,
                      DIFFICULTY levelDifficulty) {
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) {
    Fail("Ismeretlen gép: " + hostName);
    return false;
  }
  address.port = hostPort;
  host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!host) {
    Fail("Nem lehet hálózati kapcsolatot nyitni.");
    return false;
  }
  peerOf[0] = enet_host_connect(host, &address, 1, NET_PROTOCOL);
  if (!peerOf[0]) {
    Fail("Nem lehet csatlakozni: " + hostName);
    return false;
  }
  levelPath = level;
  difficulty = levelDifficulty;
  state = NET_CONNECTING;
  return true;
}

// Null is never matched, since unused entries of peerOf are null too.
int NETSESSION::SlotOfPeer(const ENetPeer* peer) const {
  for (int i = 0; i < MOST_PEERS; ++i) {
    if (peer && peerOf[i] == peer) return i;
  }
  return -1;
}

int NETSESSION::PeersPlaying() const {
  int count = 0;
  for (int i = 0; i < peers; ++i) count += droppedAt[i] < 0 ? 1 : 0;
  return count;
}

uint32_t NETSESSION::PingMs() const {
  uint32_t ping = 0;
  for (int i = 0; i < MOST_PEERS; ++i) {
    if (peerOf[i] && droppedAt[i] < 0) ping = std::max(ping, static_cast<uint32_t>(peerOf[i]->roundTripTime));
  }
  return ping;
}

// On a joiner only peerOf[0] is set, so this reaches the host alone.
void NETSESSION::SendAll(const BYTEWRITER& bytes, ENetPeer* except) {
  for (int i = 0; i < MOST_PEERS; ++i) {
    ENetPeer* const peer = peerOf[i];
    if (!peer || peer == except || droppedAt[i] >= 0) continue;
    // ENet copies the bytes, so the caller may reuse its buffer at once. A packet sent belongs to
    // ENet; one it would not take must be destroyed here.
    ENetPacket* const sent = enet_packet_create(bytes.Data().data(), bytes.Size(), ENET_PACKET_FLAG_RELIABLE);
    if (sent && enet_peer_send(peer, 0, sent) != 0) enet_packet_destroy(sent);
  }
}

void NETSESSION::Enter() {
  CurrentLevel = &sim.level;
  SeedRandom(randomState);
}

// Keeps the generator where the step left it; without this the next Enter would replay the same
// random numbers.
void NETSESSION::Leave() {
  randomState = RandomState();
}

// The level is started under the shared seed, so every peer begins from the same state. Needs
// slot, peers and delay to be set already.
void NETSESSION::Begin(uint32_t startSeed) {
  randomState = startSeed;
  Enter();
  sim.StartShared(levelPath.c_str(), difficulty, peers, slot);
  Leave();
  // The steps before the first delay are flown by no one: every peer knows that alone.
  const STEPINPUT none;
  for (int p = 0; p < peers; ++p) {
    // With a delay of 2, steps 0 and 1 are filled in here and the first input given is that of
    // step 2.
    for (uint32_t s = 0; s < static_cast<uint32_t>(delay); ++s) known[p][s % WINDOW] = {s, none};
    relayedUpTo[p] = static_cast<uint32_t>(delay);
    // Silence is counted from the start of play, not from the time spent in the lobby.
    lastHeard[p] = now;
  }
  nextInputStep = static_cast<uint32_t>(delay);
  state = NET_PLAYING;
}

// With a delay of 2 and 10 steps run, the input of step 12 is still wanted and that of step 13 is
// not.
bool NETSESSION::WantsInput() const {
  return state == NET_PLAYING && nextInputStep <= sim.stepsRun + static_cast<uint32_t>(delay);
}

// The input is stored before sending because SendInputs reads it back from the window.
void NETSESSION::SubmitInput(const STEPINPUT& input) {
  if (!WantsInput()) return;
  Store(slot, nextInputStep, &input, 1);
  ++nextInputStep;
  SendInputs();
}

void NETSESSION::SendInputs() {
  lastSent = now;
  // With a delay of 2, nextInputStep 3 sends step 2 alone, and nextInputStep 20 sends steps 12 to
  // 19. Steps before the delay are left out, as each peer filled them in by itself.
  const uint32_t first = std::max(static_cast<uint32_t>(delay), nextInputStep > NET_RESENT_INPUTS
                                                                     ? nextInputStep - NET_RESENT_INPUTS
                                                                     : 0u);
  if (nextInputStep <= first) return;
  STEPINPUT inputs[NET_RESENT_INPUTS];
  const int count = static_cast<int>(nextInputStep - first);
  for (int i = 0; i < count; ++i) inputs[i] = known[slot][(first + i) % WINDOW].input;
  packet.Clear();
  WriteInputs(packet, slot, first, inputs, count);
  SendAll(packet, nullptr);
}

void NETSESSION::Store(int peerSlot, uint32_t first, const STEPINPUT* inputs, int count) {
  for (int i = 0; i < count; ++i) {
    // With 100 steps run, 100 to 163 are taken. Step 164 would share index 36 with step 100 and
    // could overwrite an input still to be run.
    const uint32_t step = first + static_cast<uint32_t>(i);
    // Steps run already are settled; steps past the window no honest peer can have reached.
    if (step < sim.stepsRun || step >= sim.stepsRun + WINDOW) continue;
    if (droppedAt[peerSlot] >= 0 && step >= droppedAt[peerSlot]) continue;
    INPUTSLOT& kept = known[peerSlot][step % WINDOW];
    // The first word on a step stands: a later one could not reach every peer in time.
    if (kept.step == step) continue;
    kept = {step, inputs[i]};
    if (isHost && step >= relayedUpTo[peerSlot]) relayedUpTo[peerSlot] = step + 1;
  }
}

// Gathers all inputs before touching the simulation, so a false return leaves it unchanged and the
// call can be repeated. A dropped slot is not waited for and flies on an empty input.
bool NETSESSION::TryStep() {
  if (state != NET_PLAYING) return false;
  const uint32_t step = sim.stepsRun;
  STEPINPUT inputs[MOST_PEERS];
  for (int p = 0; p < peers; ++p) {
    if (droppedAt[p] >= 0 && step >= droppedAt[p]) continue;
    const INPUTSLOT& kept = known[p][step % WINDOW];
    // The stored step tells a fresh entry from an old one: index 6 holds step 6 until the input of
    // step 70 replaces it.
    if (kept.step != step) return false;
    inputs[p] = kept.input;
  }
  Enter();
  // Every peer does this before the same step, so the ship leaves all simulations alike. The call
  // is repeated at each later step.
  for (int p = 0; p < peers; ++p) {
    if (droppedAt[p] >= 0 && step >= droppedAt[p]) sim.DropPeer(p);
  }
  sim.StepShared(inputs);
  Leave();
  if (sim.stepsRun % NET_HASH_INTERVAL == 0) {
    hashedStep = sim.stepsRun;
    // The hash covers the random generator, so this session's must be the current one.
    Enter();
    hashedState = SimulationHash(sim);
    // The ring keeps the last 8 hashes: that of step 225 lands at index 1, over that of step 25.
    // It must be stored before the loop below, which compares against it.
    ownHashes[(hashedStep / NET_HASH_INTERVAL) % HASHES_KEPT] = {hashedStep, hashedState};
    packet.Clear();
    WriteHash(packet, slot, hashedStep, hashedState);
    SendAll(packet, nullptr);
    // Hashes from peers that were ahead have been waiting for this peer to reach the step.
    for (int p = 0; p < peers; ++p) {
      const HASHSLOT& theirs = peerHashes[p][(hashedStep / NET_HASH_INTERVAL) % HASHES_KEPT];
      if (p != slot && theirs.step == hashedStep) CompareHash(p, theirs.step, theirs.hash);
    }
  }
  return true;
}

// Works in either order of arrival: a hash that comes before this peer's own is only kept, and
// TryStep calls again later. The earliest differing step is remembered, and play goes on.
void NETSESSION::CompareHash(int peerSlot, uint32_t step, const DIGEST& hash) {
  peerHashes[peerSlot][(step / NET_HASH_INTERVAL) % HASHES_KEPT] = {step, hash};
  const HASHSLOT& mine = ownHashes[(step / NET_HASH_INTERVAL) % HASHES_KEPT];
  if (mine.step != step || mine.hash == hash) return;
  if (desyncStep < 0 || step < desyncStep) desyncStep = step;
}

// The first drop stands, and slot 0 cannot be dropped. On a joiner this only marks the step; the
// host also tells the others and closes the connection.
void NETSESSION::DropSlot(int peerSlot, uint32_t step) {
  if (peerSlot <= 0 || peerSlot >= peers || droppedAt[peerSlot] >= 0) return;
  droppedAt[peerSlot] = step;
  if (isHost) {
    packet.Clear();
    WriteDrop(packet, peerSlot, step);
    SendAll(packet, peerOf[peerSlot]);
    if (peerOf[peerSlot]) enet_peer_disconnect_now(peerOf[peerSlot], 0);
    peerOf[peerSlot] = nullptr;
  }
}

// A joiner gone or one that broke the protocol leaves at the first step none of its
// inputs reached anyone for: the host alone passes them on, so it alone knows which.
void NETSESSION::Lost(ENetPeer* peer) {
  const int peerSlot = SlotOfPeer(peer);
  if (peerSlot < 0) return;
  if (!isHost) {
    peerOf[0] = nullptr;
    Fail("Megszakadt a kapcsolat a játék gazdájával.");
    return;
  }
  if (state == NET_PLAYING) {
    // If step 41 was the last input passed on, the ship leaves at step 42. The host cannot have
    // run that step yet, as TryStep would have waited for its input.
    DropSlot(peerSlot, relayedUpTo[peerSlot]);
  } else {
    // In the lobby the slot is free again for the next one to come.
    enet_peer_disconnect_now(peer, 0);
    peerOf[peerSlot] = nullptr;
  }
}

void NETSESSION::Received(ENetPeer* from, const uint8_t* data, size_t size) {
  const int sender = SlotOfPeer(from);
  // Packets still arriving from a peer already dropped end here, as it has no entry in peerOf any
  // more.
  if (sender < 0) return;
  NETPACKET in;
  const NETREAD read = ReadPacket(data, size, in);
  lastHeard[sender] = now;
  if (isHost) {
    // A joiner speaks only for its own slot, and only of inputs and hashes.
    const bool owned = read == NET_READ_OK && in.slot == sender && state == NET_PLAYING &&
                       (in.kind == NET_INPUTS || in.kind == NET_HASH);
    if (!owned) {
      // A joiner's inputs sent before play has begun count as a breach too.
      Lost(from);
      return;
    }
    if (in.kind == NET_INPUTS) Store(sender, in.step, in.inputs, in.count);
    if (in.kind == NET_HASH) CompareHash(sender, in.step, in.hash);
    // What the host itself believed is what the others get.
    packet.Clear();
    if (in.kind == NET_INPUTS) {
      WriteInputs(packet, sender, in.step, in.inputs, in.count);
    } else {
      WriteHash(packet, sender, in.step, in.hash);
    }
    SendAll(packet, from);
    return;
  }
  if (read != NET_READ_OK) {
    Fail(std::string("A gazda hibás csomagot küldött (") + NetReadText(read) + ").");
    return;
  }
  switch (in.kind) {
    case NET_WELCOME:
      if (state != NET_LOBBY) return Fail("A gazda váratlan csomagot küldött.");
      slot = in.slot;
      peers = in.peers;
      delay = in.delay;
      return;
    case NET_START:
      // peers is 0 until the welcome has come, and Begin cannot work without it.
      if (state != NET_LOBBY || peers == 0) return Fail("A gazda váratlan csomagot küldött.");
      Begin(in.seed);
      return;
    case NET_INPUTS:
      // The reader checked the slot only against MOST_PEERS, so it is held against this game's
      // peers here. This peer's own inputs are in the window already.
      if (state == NET_PLAYING && in.slot < peers && in.slot != slot) Store(in.slot, in.step, in.inputs, in.count);
      return;
    case NET_HASH:
      if (state == NET_PLAYING && in.slot < peers && in.slot != slot) CompareHash(in.slot, in.step, in.hash);
      return;
    case NET_DROP:
      if (state != NET_PLAYING || in.slot >= peers) return;
      // The step has run here already: this peer cannot follow the others any more.
      if (in.step < sim.stepsRun) return Fail("A gazda egy már lefutott lépésnél vett ki egy játékost.");
      if (in.slot == slot) return Fail("A gazda kivett a játékból.");
      DropSlot(in.slot, in.step);
      return;
  }
}

void NETSESSION::Service(uint32_t waitMs, uint32_t nowMs) {
  now = nowMs;
  if (!host || state == NET_FAILED) return;
  ENetEvent event;
  uint32_t wait = waitMs;
  while (state != NET_FAILED && enet_host_service(host, &event, wait) > 0) {
    // Only the first event may be waited for; the rest of the queue is drained without blocking,
    // which keeps the call within waitMs.
    wait = 0;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (!isHost) {
          if (event.peer == peerOf[0]) state = NET_LOBBY;
          lastHeard[0] = now;
          break;
        }
        {
          int free = -1;
          for (int i = 1; i < peers && free < 0; ++i) {
            if (!peerOf[i]) free = i;
          }
          // A refused caller never enters peerOf, so nothing else in the session has to know of
          // it.
          if (state != NET_LOBBY || free < 0 || event.data != NET_PROTOCOL) {
            enet_peer_disconnect_now(event.peer, 0);
            break;
          }
          peerOf[free] = event.peer;
          lastHeard[free] = now;
          packet.Clear();
          WriteWelcome(packet, free, peers, delay);
          ENetPacket* const sent =
              enet_packet_create(packet.Data().data(), packet.Size(), ENET_PACKET_FLAG_RELIABLE);
          if (sent && enet_peer_send(event.peer, 0, sent) != 0) enet_packet_destroy(sent);
          bool full = true;
          for (int i = 1; i < peers; ++i) full = full && peerOf[i] != nullptr;
          // The last joiner's welcome was queued before this start on the same reliable channel,
          // so it arrives first, as Received demands.
          if (full) {
            packet.Clear();
            WriteStart(packet, seed);
            SendAll(packet, nullptr);
            Begin(seed);
          }
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Received(event.peer, event.packet->data, event.packet->dataLength);
        // Received has copied what it needs into a NETPACKET, so the bytes can go.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        Lost(event.peer);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  // Checked after the queue is drained, so that packets already waiting count as heard. The
  // unsigned difference holds when the clock wraps: heard at 4294967290 and now 5 gives 11 ms.
  if (state == NET_PLAYING) {
    if (isHost) {
      for (int p = 1; p < peers; ++p) {
        if (peerOf[p] && droppedAt[p] < 0 && now - lastHeard[p] > silenceMs) Lost(peerOf[p]);
      }
    } else if (now - lastHeard[0] > silenceMs) {
      Fail("A játék gazdája nem válaszol.");
    }
    // The state is asked again because the silence check may just have failed the session. The
    // keepalive repeats the latest inputs, and Store skips those it has.
    if (state == NET_PLAYING && now - lastSent >= KEEPALIVE_MS) SendInputs();
  }
  // Sends what this call queued now instead of at the next Service.
  if (host) enet_host_flush(host);
}
