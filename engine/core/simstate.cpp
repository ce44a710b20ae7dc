/*
 * Turns the stepped state of a simulation into a flat byte image, hashes it, and rebuilds a
 * simulation from it. The order of the image is its format: header numbers, things by slot, doors,
 * then either the peers' ships or the references and the camera. The owners of shots form a
 * separate list, which the reader expects right behind the image. Reading has two phases:
 * everything is staged and checked first, and only a wholly accepted image replaces the things,
 * doors and references of the simulation. The writers and readers must change together.
 */
#include "orv/simstate.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/pickup.h"
#include "orv/services.h"
#include "orv/simulation.h"
#include "orv/soundeffect.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/thing.h"

void WriteSimulationState(SIMULATION& sim, BYTEWRITER& out) {
  ORVLEVEL& level = sim.level;
  out.Int32(static_cast<int32_t>(sim.stepsRun));
  out.Int32(static_cast<int32_t>(RandomState()));
  out.Int32(level.sparkCountdown);
  // Fixed for a game, but a peer or a saved game at another difficulty is another game.
  out.Int32(level.difficulty);
  // Slots are written in rising order and empty ones are skipped; ReadThings refuses any other
  // order. The -1 after the loop ends the list, since no slot has that number.
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* const thing = level.things[i];
    if (!thing) continue;
    out.Int32(i);
    // The class's mangled name: fixed by the source, unlike any address.
    const char* const className = typeid(*thing).name();
    const size_t length = std::strlen(className);
    out.Int32(static_cast<int32_t>(length));
    out.Bytes(className, length);
    // Which segment's colour last lit the model is the drawing's cache: a run without a
    // window never fills it, and no step reads it.
    const int32_t litSegment = thing->litSegment;
    // The value is blanked in the thing itself because WriteBlock writes from the thing's own
    // fields. It is put back right after, which is why the simulation is not const here.
    thing->litSegment = -1;
    thing->WriteBlock(out);
    thing->litSegment = litSegment;
  }
  out.Int32(-1);
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    const SEGMENT* const segment = level.segments[s];
    if (!segment) continue;
    for (int k = 0; k < SIDE_COUNT; ++k) {
      const SIDE& side = segment->side[k];
      // A side is left out only if it is no door, is closed and stands at position 0. CommitState
      // resets every side to closed at 0 before it applies the list, so sides left out come back
      // right.
      if (side.wallType != WALL_DOOR && side.doorState == DOOR_CLOSED && side.doorPosition == 0.0f) continue;
      // One number names the side: side 2 of segment 3 is 3 * SIDE_COUNT + 2, and the reader gets
      // 3 and 2 back by division and remainder.
      out.Int32(s * SIDE_COUNT + k);
      // The wall type is not restored; ReadDoors compares it with the loaded level to notice an
      // image that belongs to another one.
      out.Int32(side.wallType);
      out.Int32(side.doorState);
      out.Float(side.doorPosition);
    }
  }
  out.Int32(-1);
  if (sim.peerCount > 0) {
    // The camera and the local ship are each peer's own: only who flies what is shared.
    out.Int32(sim.peerCount);
    for (int i = 0; i < sim.peerCount; ++i) out.Int32(sim.SlotOf(sim.peerShips[i]));
    return;
  }
  const THING* const playerShip = sim.playerShip;
  // The order is that of STAGEDSTATE::refs, with the player's ship last at index 4. A null
  // reference is written as -1.
  const THING* const refs[] = {sim.viewThing, sim.controlledThing, sim.savedViewThing,
                               sim.savedControlledThing, playerShip};
  for (const THING* ref : refs) out.Int32(sim.SlotOf(ref));
  out.Byte(sim.hadPlayerShip ? 1 : 0);
  out.Vector(sim.camera.eye);
  out.Vector(sim.camera.up);
  out.Vector(sim.camera.forward);
  out.Vector(sim.camera.right);
}

// The list from WriteSimulationLinks is not part of the digest. The shared buffer means two
// threads must not hash at the same time.
DIGEST SimulationHash(SIMULATION& sim) {
  // Hashed every second of a recording or a playback: the image's memory is kept.
  static BYTEWRITER out;
  out.Clear();
  WriteSimulationState(sim, out);
  return Sha256(out.Data().data(), out.Size());
}

// An owner is a pointer and means nothing in another run, so each link is written as a pair of
// slots, the shot's and then the owner's. The cast also accepts classes derived from LASERSHOT,
// such as TEMPEST. A shot without a pair here is restored without an owner.
void WriteSimulationLinks(SIMULATION& sim, BYTEWRITER& out) {
  const ORVLEVEL& level = sim.level;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const LASERSHOT* const shot = dynamic_cast<const LASERSHOT*>(level.things[i]);
    if (!shot || !shot->owner) continue;
    // Only an owner in the level has a slot to be named by.
    const int owner = sim.SlotOf(shot->owner);
    if (owner < 0) continue;
    out.Int32(i);
    out.Int32(owner);
  }
  out.Int32(-1);
}

namespace {

// Gives all classes a factory of the same signature, so that STATE_CLASSES can hold them in one
// table. The caller owns the new object.
template <class T>
THING* Make() {
  return new T;
}

struct STATECLASS {
  const char* name;
  THING* (*make)();
};

// Every class a running level can hold, by the name the image gives it.
const STATECLASS STATE_CLASSES[] = {
    {typeid(SPACESHIP).name(), Make<SPACESHIP>},       {typeid(LASERSHOT).name(), Make<LASERSHOT>},
    {typeid(TEMPEST).name(), Make<TEMPEST>},           {typeid(EXPLOSION).name(), Make<EXPLOSION>},
    {typeid(SPARK).name(), Make<SPARK>},               {typeid(SOUNDEFFECT).name(), Make<SOUNDEFFECT>},
    {typeid(PICKUP).name(), Make<PICKUP>},             {typeid(P_SHIELD).name(), Make<P_SHIELD>},
    {typeid(P_ENERGY).name(), Make<P_ENERGY>},         {typeid(P_TEMPEST).name(), Make<P_TEMPEST>},
    {typeid(P_LASERBOOST).name(), Make<P_LASERBOOST>}, {typeid(P_SHIPLEVEL).name(), Make<P_SHIPLEVEL>},
};
// Bounds the length read from the image before it is used on the name buffer in ReadThings. A
// class with a longer mangled name would be written but refused on reading.
constexpr int32_t LONGEST_CLASS_NAME = 64;

// Owns its thing until CommitState releases it to the level; if the image is refused, the thing is
// deleted along with the staged state.
struct STAGEDTHING {
  int32_t slot;
  std::unique_ptr<THING> thing;
};

struct STAGEDDOOR {
  int32_t side;  // segment * SIDE_COUNT + side
  int32_t state;
  float position;
};

// Everything of an image, read and checked, before it replaces what the simulation holds.
struct STAGEDSTATE {
  int32_t stepsRun = 0;
  // The generator's unsigned state with its bits kept in a signed number; CommitState casts it
  // back.
  int32_t randomState = 0;
  int32_t sparkCountdown = 0;
  int32_t difficulty = DIFFICULTY_NORMAL;
  std::vector<STAGEDTHING> things;
  std::vector<STAGEDDOOR> doors;
  // Slots of viewThing, controlledThing, savedViewThing, savedControlledThing and playerShip, in
  // this order; -1 stands for null.
  int32_t refs[5] = {};
  uint8_t hadPlayerShip = 0;
  CAMERAFRAME camera;
  std::vector<std::pair<int32_t, int32_t>> owners;  // shot slot, owner slot
};

bool Fail(std::string& reason, const std::string& why) {
  reason = why;
  return false;
}

bool ReadThings(const ORVLEVEL& level, BYTEREADER& in, STAGEDSTATE& state, std::string& reason) {
  int32_t previous = -1;
  for (;;) {
    int32_t slot = 0;
    if (!in.Int32(slot)) return Fail(reason, "a tárgyak listája csonka");
    if (slot == -1) return true;
    // Slots must rise strictly, which also rules out duplicates and negative numbers: after slot 5
    // both a second 5 and a 3 are refused, and the starting value -1 refuses -2.
    if (slot <= previous || slot >= MAX_THINGS) return Fail(reason, "hibás tárgyhely: " + std::to_string(slot));
    previous = slot;
    int32_t length = 0;
    if (!in.Int32(length) || length <= 0 || length > LONGEST_CLASS_NAME) return Fail(reason, "hibás osztálynév");
    char name[LONGEST_CLASS_NAME + 1] = {};
    // The buffer is zeroed and one longer than the longest name, so the text is terminated even at
    // 64 characters.
    if (!in.Bytes(name, static_cast<size_t>(length))) return Fail(reason, "a tárgyak listája csonka");
    const STATECLASS* found = nullptr;
    for (const STATECLASS& c : STATE_CLASSES) {
      if (std::strcmp(c.name, name) == 0) found = &c;
    }
    if (!found) return Fail(reason, std::string("ismeretlen tárgyosztály: ") + name);
    std::unique_ptr<THING> thing(found->make());
    const size_t size = thing->BlockSize();
    // The image holds no block length; the new object tells its own size. Checking what remains
    // first means the read below can get the full block.
    if (in.Remaining() < size) return Fail(reason, "a tárgyak listája csonka");
    std::vector<uint8_t> block(size);
    in.Bytes(block.data(), size);
    thing->ReadBlock(block.data(), size);
    if (thing->segmentIndex != -1 && !level.segments[thing->segmentIndex]) {
      return Fail(reason, "egy tárgy nem létező szakaszban van");
    }
    state.things.push_back({slot, std::move(thing)});
  }
}

bool ReadDoors(const ORVLEVEL& level, BYTEREADER& in, STAGEDSTATE& state, std::string& reason) {
  int32_t previous = -1;
  for (;;) {
    int32_t index = 0;
    if (!in.Int32(index)) return Fail(reason, "az ajtók listája csonka");
    if (index == -1) return true;
    int32_t wallType = 0;
    STAGEDDOOR door{index, 0, 0.0f};
    if (!in.Int32(wallType) || !in.Int32(door.state) || !in.Float(door.position)) {
      return Fail(reason, "az ajtók listája csonka");
    }
    // An index that does not rise yields a null segment, so a repeated or misplaced door is
    // refused by the same test as a missing segment.
    const SEGMENT* const segment = index > previous ? level.segments[index / SIDE_COUNT] : nullptr;
    previous = index;
    if (!segment || segment->side[index % SIDE_COUNT].wallType != wallType || door.state < 0 ||
        door.state >= DOOR_STATE_COUNT || !std::isfinite(door.position)) {
      return Fail(reason, "a mentés ajtói nem illenek a pályához");
    }
    state.doors.push_back(door);
  }
}

bool HoldsThing(const STAGEDSTATE& state, int32_t slot) {
  for (const STAGEDTHING& t : state.things) {
    if (t.slot == slot) return true;
  }
  return false;
}

// The staged state keeps ownership of the result. A slot not in the image gives null.
THING* StagedThing(const STAGEDSTATE& state, int32_t slot) {
  for (const STAGEDTHING& t : state.things) {
    if (t.slot == slot) return t.thing.get();
  }
  return nullptr;
}

// Runs after ReadThings, as both slots are looked up among the staged things. A missing slot gives
// null, which fails the cast and is refused like a wrong class. If a shot is listed twice, the
// later owner wins in CommitState.
bool ReadOwners(BYTEREADER& in, STAGEDSTATE& state, std::string& reason) {
  for (;;) {
    int32_t shot = 0;
    int32_t owner = 0;
    if (!in.Int32(shot)) return Fail(reason, "a lövések gazdáinak listája csonka");
    if (shot == -1) return true;
    if (!in.Int32(owner)) return Fail(reason, "a lövések gazdáinak listája csonka");
    if (!dynamic_cast<LASERSHOT*>(StagedThing(state, shot)) || !dynamic_cast<SPACESHIP*>(StagedThing(state, owner))) {
      return Fail(reason, "egy lövés gazdája hibás");
    }
    state.owners.emplace_back(shot, owner);
  }
}

// Reads in exactly the order of WriteSimulationState without peers, followed by
// WriteSimulationLinks. The level is only consulted, not changed; on false the reader has been
// advanced and the reason is set.
bool StageState(const ORVLEVEL& level, BYTEREADER& in, STAGEDSTATE& state, std::string& reason) {
  if (!in.Int32(state.stepsRun) || !in.Int32(state.randomState) || !in.Int32(state.sparkCountdown) ||
      !in.Int32(state.difficulty)) {
    return Fail(reason, "az állapot eleje csonka");
  }
  if (state.stepsRun < 0) return Fail(reason, "hibás lépésszám");
  if (!IsDifficulty(state.difficulty)) return Fail(reason, "hibás nehézség");
  if (!ReadThings(level, in, state, reason) || !ReadDoors(level, in, state, reason)) return false;
  for (int32_t& ref : state.refs) {
    if (!in.Int32(ref)) return Fail(reason, "az állapot vége csonka");
    if (ref != -1 && !HoldsThing(state, ref)) return Fail(reason, "hibás hivatkozás egy tárgyra");
  }
  if (!in.Byte(state.hadPlayerShip) || !in.Vector(state.camera.eye) || !in.Vector(state.camera.up) ||
      !in.Vector(state.camera.forward) || !in.Vector(state.camera.right)) {
    return Fail(reason, "az állapot vége csonka");
  }
  // CommitState casts this reference to SPACESHIP without a check, so the class has to be settled
  // here.
  if (state.refs[4] != -1 && !IsExactlySpaceship(StagedThing(state, state.refs[4]))) {
    return Fail(reason, "a játékos hajója hibás");
  }
  if (!ReadOwners(in, state, reason)) return false;
  if (in.Remaining() != 0) return Fail(reason, "az állapot után idegen adat áll");
  return true;
}

// Things are taken out outside a step, so they leave no remains behind.
void CommitState(SIMULATION& sim, STAGEDSTATE& state) {
  ORVLEVEL& level = sim.level;
  // Dropped before the table is cleared, so that no reference outlives the thing it points to.
  sim.viewThing = sim.controlledThing = sim.savedViewThing = sim.savedControlledThing = nullptr;
  sim.playerShip = nullptr;
  level.things.Clear();
  // Ownership passes to the level here. Owners and references are resolved afterwards, because
  // they are looked up through the filled table.
  for (STAGEDTHING& t : state.things) level.things.Put(t.slot, t.thing.release());
  for (const auto& [shot, owner] : state.owners) {
    // The unchecked casts rely on ReadOwners having tested both classes.
    static_cast<LASERSHOT*>(level.things[shot])->owner = static_cast<SPACESHIP*>(level.things[owner]);
  }
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    SEGMENT* const segment = level.segments[s];
    if (!segment) continue;
    for (SIDE& side : segment->side) {
      side.doorState = DOOR_CLOSED;
      side.doorPosition = 0.0f;
    }
  }
  for (const STAGEDDOOR& door : state.doors) {
    SIDE& side = level.segments[door.side / SIDE_COUNT]->side[door.side % SIDE_COUNT];
    side.doorState = door.state;
    side.doorPosition = door.position;
  }
  THING** const refs[] = {&sim.viewThing, &sim.controlledThing, &sim.savedViewThing, &sim.savedControlledThing};
  for (int i = 0; i < 4; ++i) *refs[i] = level.things[state.refs[i]];
  sim.playerShip = static_cast<const SPACESHIP*>(level.things[state.refs[4]]);
  sim.hadPlayerShip = state.hadPlayerShip != 0;
  sim.camera = state.camera;
  sim.stepsRun = static_cast<uint32_t>(state.stepsRun);
  level.sparkCountdown = state.sparkCountdown;
  level.difficulty = static_cast<DIFFICULTY>(state.difficulty);
  // Constructing the staged things may have drawn numbers, so the generator is set from the image
  // after all of them exist.
  SeedRandom(static_cast<uint32_t>(state.randomState));
}

}  // namespace

// Expects an image written without peers, with the owner links behind it and nothing after them.
// On false the simulation is unchanged and the reason says why.
bool ReadSimulationState(SIMULATION& sim, BYTEREADER& in, std::string& reason) {
  // Some constructors draw from the generator: a refused image must leave it as it was.
  const uint32_t random = RandomState();
  STAGEDSTATE state;
  if (!StageState(sim.level, in, state, reason)) {
    SeedRandom(random);
    return false;
  }
  CommitState(sim, state);
  return true;
}
