// The level's simulation step: thing-versus-thing hits, movement through the segments,
// updates and removal of the dead, recharger sparks and the door state machine.
#include "orv/leveltick.h"

#include <cstring>
#include <optional>

#include "orv/allocate.h"
#include "orv/lasershot.h"
#include "orv/levelindex.h"
#include "orv/movement.h"
#include "orv/orvlevel.h"
#include "orv/services.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace {

float RandomUnit() {
  return static_cast<float>(Random()) * (1.0f / static_cast<float>(RANDOM_MAX));
}

// The side of the segment behind side k that leads back, or null.
SIDE* PartnerSide(const ORVLEVEL& level, int segmentIndex, int k) {
  const int neighbour = level.segments[segmentIndex]->neighbour[k];
  if (neighbour < 0) return nullptr;
  const int back = level.SideTowards(neighbour, segmentIndex);
  if (back < 0) return nullptr;
  return &level.segments[neighbour]->side[back];
}

void SetDoor(SIDE& side, SIDE* partner, int32_t state, float doorPosition) {
  side.doorState = state;
  side.doorPosition = doorPosition;
  if (partner) {
    partner->doorState = state;
    partner->doorPosition = doorPosition;
  }
}

// A hundred float steps of 0.01 fall short of 1.0 by a few millionths; without this slack
// every door would take one step more than its four seconds each way.
constexpr float DOOR_ROUNDING = 1e-4f;

void AnimateDoor(SIDE& side, SIDE* partner) {
  if (side.doorState == DOOR_OPENING) {
    side.doorPosition += DOOR_STEP;
    if (side.doorPosition >= 1.0f - DOOR_ROUNDING) SetDoor(side, partner, DOOR_OPEN, DOOR_HOLD);
  }
  if (side.doorState == DOOR_CLOSING) {
    side.doorPosition -= DOOR_STEP;
    if (side.doorPosition <= DOOR_ROUNDING) SetDoor(side, partner, DOOR_CLOSED, 0.0f);
  }
  // The hold time counts down in the step in which the door became open as well.
  if (side.doorState == DOOR_OPEN) {
    side.doorPosition -= DOOR_STEP;
    if (side.doorPosition <= DOOR_ROUNDING) SetDoor(side, partner, DOOR_CLOSING, 1.0f);
  }
}

}  // namespace

ORIENTEDBOX BoxOfThing(const THING& t) {
  const float midX = (t.boxMinX + t.boxMaxX) / 2.0f;
  const float midY = (t.boxMinY + t.boxMaxY) / 2.0f;
  const float midZ = (t.boxMinZ + t.boxMaxZ) / 2.0f;
  const float halfX = (std::fabs(t.boxMinX) + std::fabs(t.boxMaxX)) / 2.0f;
  const float halfY = (std::fabs(t.boxMinY) + std::fabs(t.boxMaxY)) / 2.0f;
  const float halfZ = (std::fabs(t.boxMinZ) + std::fabs(t.boxMaxZ)) / 2.0f;
  return {t.position + t.right * midX + t.up * midY + t.forward * midZ, t.right * halfX, t.up * halfY,
          t.forward * halfZ};
}

VECTOR3D RandomBoxOffset(const THING& thing) {
  const ORIENTEDBOX box = BoxOfThing(thing);
  const float r0 = RandomUnit();
  const float r1 = RandomUnit();
  const float r2 = RandomUnit();
  return box.U * (2.0f * r0 - 1.0f) + box.V * (2.0f * r1 - 1.0f) + box.W * (2.0f * r2 - 1.0f);
}

bool LeavesRemains() {
  return CurrentLevel && CurrentLevel->IsRemovingDead();
}

bool ORVLEVEL::ThingsCollide(const THING& a, const THING& b, const VECTOR3D& startA,
                             const VECTOR3D& startB) const {
  if (&a == &b) return false;
  const ORIENTEDBOX boxA = BoxOfThing(a);
  const ORIENTEDBOX boxB = BoxOfThing(b);
  // Each box centre's path during the step against the other box where it is now, so that
  // things passing through each other within one step still meet.
  if (SegmentHitsBox(boxA.C, startA + (boxA.C - a.position), boxB)) return true;
  if (SegmentHitsBox(boxB.C, startB + (boxB.C - b.position), boxA)) return true;
  return BoxesOverlap(boxA, boxB);
}

void ORVLEVEL::CollidePair(int i, int j) {
  THING& a = *things[i];
  THING& b = *things[j];
  if (a.ghost || b.ghost) return;
  if (!ThingsCollide(a, b, a.prevPosition, b.prevPosition)) return;
  a.hitWall = 1;
  b.hitWall = 1;
  if (a.position == b.position) return;
  const VECTOR3D apart = a.position - b.position;
  const VECTOR3D n = apart / Length(apart);
  const float push = a.pushDistance;
  a.position += n * push;
  b.position -= n * push;
}

namespace {

bool Touches(const ORVLEVEL& level, const THING& t, const VECTOR3D& startT, THING* candidate,
             THING* const* exclude, int count) {
  if (!candidate || candidate->ghost) return false;
  for (int e = 0; exclude && e < count; ++e) {
    if (exclude[e] == candidate) return false;
  }
  return level.ThingsCollide(t, *candidate, startT, candidate->prevPosition);
}

}  // namespace

THING* ORVLEVEL::FindTouchingThing(const THING& t, const VECTOR3D& startT, THING* const* exclude,
                                   int count) const {
  if (thingGrid->live) {
    // Only things whose reach meets t's can be touched; they come in slot order.
    int candidates[MAX_THINGS];
    const int found = thingGrid->Meeting(ReachOfThing(t, startT), candidates);
    for (int k = 0; k < found; ++k) {
      THING* candidate = things[candidates[k]];
      if (Touches(*this, t, startT, candidate, exclude, count)) return candidate;
    }
    return nullptr;
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (Touches(*this, t, startT, things[i], exclude, count)) return things[i];
  }
  return nullptr;
}

void ORVLEVEL::StepCollide() {
  if (plainScans) {
    StepCollideScan();
    return;
  }
  // Nothing in the step moves a vertex: the segment grid answers every FindSegment.
  const FIXEDGEOMETRY fixedGeometry(*this);
  CollidePairs(true);
  MoveAndLocate();
}

void ORVLEVEL::StepCollideScan() {
  CollidePairs(false);
  MoveAndLocate();
}

void ORVLEVEL::CollidePairs(bool indexed) {
  if (!indexed) {
    // Every pair once, the second partner dead or not.
    for (int i = 0; i < MAX_THINGS; ++i) {
      if (!things[i] || things[i]->dead) continue;
      for (int j = i; j < MAX_THINGS; ++j) {
        if (things[j]) CollidePair(i, j);
      }
    }
    return;
  }
  // The same pairs in the same order, less those that cannot hit (a pair of a thing with
  // itself, ghosts, things whose reaches are apart): those pairs change nothing. A push
  // moves both partners, so they are filed again, and the first one's remaining
  // candidates are gathered anew from where it now is.
  THINGGRID& grid = *thingGrid;
  grid.Build(things);
  int candidates[MAX_THINGS];
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* a = things[i];
    if (!a || a->dead || a->ghost) continue;
    int after = i;
    bool regather = true;
    while (regather) {
      regather = false;
      const int count = grid.Candidates(i, after, candidates);
      for (int k = 0; k < count && !regather; ++k) {
        const int j = candidates[k];
        const VECTOR3D aWas = a->position;
        const VECTOR3D bWas = things[j]->position;
        CollidePair(i, j);
        after = j;
        const bool aMoved = std::memcmp(&aWas, &a->position, sizeof(VECTOR3D)) != 0;
        const bool bMoved = std::memcmp(&bWas, &things[j]->position, sizeof(VECTOR3D)) != 0;
        if (bMoved) grid.Move(things, j);
        if (aMoved) {
          grid.Move(things, i);
          regather = true;
        }
      }
    }
  }
}

void ORVLEVEL::MoveAndLocate() {
  // A movement reads only its own thing's segment and starting point, and moves no vertex:
  // the things are located after all of them have moved, which the grid does in one go.
  const VECTOR3D* starts[MAX_THINGS];
  int moved[MAX_THINGS];
  int count = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* t = things[i];
    if (!t || t->dead) continue;
    MoveThroughLevel(*this, *t);
    // Located where this step's movement started, not where it ended.
    starts[count] = &t->prevPosition;
    moved[count++] = i;
  }
  int found[MAX_THINGS];
  if (segmentGrid && segmentGrid->trust > 0) {
    segmentGrid->LocateEach(*this, starts, count, found);
  } else {
    for (int k = 0; k < count; ++k) found[k] = FindSegment(*this, *starts[k], nullptr);
  }
  for (int k = 0; k < count; ++k) things[moved[k]]->segmentIndex = found[k];
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* t = things[i];
    if (!t || t->dead) continue;
    t->prevPosition = t->position;
    t->prevUp = t->up;
    t->prevRight = t->right;
    t->prevForward = t->forward;
  }
}

void ORVLEVEL::StepUpdate(const LISTENER* listener) {
  // Updates move things and add them, never vertices: sight tests locate through the grid.
  std::optional<FIXEDGEOMETRY> fixedGeometry;
  if (!plainScans) fixedGeometry.emplace(*this);
  if (listener) {
    if (SOUNDSINK* const sink = CurrentSoundSink()) sink->PlaceListener(*listener);
  }
  if (!plainScans) {
    thingGrid->Build(things);
    thingGrid->live = true;
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* t = things[i];
    if (!t) continue;
    t->Update();
    if (thingGrid->live) {
      thingGrid->FileAdded(things);
      thingGrid->Refile(things, i);
    }
    if (!t->dead) continue;
    // Whatever the destructor leaves behind lands in a free slot; a slot above i gets its
    // first update later in this pass.
    if (watcher) watcher->ThingRemoved(t);
    if (const SPACESHIP* const ship = dynamic_cast<const SPACESHIP*>(t)) ForgetShooter(ship);
    removingDead = true;
    things.Remove(i);
    removingDead = false;
    if (thingGrid->live) {
      thingGrid->Refile(things, i);
      thingGrid->FileAdded(things);
    }
  }
  thingGrid->live = false;
  if (--sparkCountdown > 0) return;
  sparkCountdown = SPARK_INTERVAL_STEPS;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = segments[i];
    if (!segment || segment->segmentType != SEGMENT_RECHARGER) continue;
    SPARK* spark = NewOrDie<SPARK>("ORVLEVEL::StepUpdate: not enough mem.", 0.0f, 0.0f, 0.0f,
                                   RECHARGER_SPARK_LIFE, RECHARGER_SPARK_DECAY);
    spark->position = RandomPointInSegment(*this, *segment);
    if (Add(spark) < 0) delete spark;
  }
}

void ORVLEVEL::ForgetShooter(const SPACESHIP* ship) {
  // Its shots fly on as nobody's: kept, the address would be taken for any ship built later
  // in the same memory, which they could then not hit.
  for (int i = 0; i < MAX_THINGS; ++i) {
    LASERSHOT* const shot = dynamic_cast<LASERSHOT*>(things[i]);
    if (shot && shot->owner == ship) shot->owner = nullptr;
  }
}

void DOORLIST::Refresh(const ORVLEVEL& level) {
  const uint64_t now = level.ShapeVersion();
  if (made && version == now) return;
  made = true;
  version = now;
  ++builds;
  count = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (int k = 0; k < SIDE_COUNT; ++k) {
      if (segment->side[k].wallType == WALL_DOOR)
        doors[count++] = {i, k, &segment->side[k], PartnerSide(level, i, k)};
    }
  }
}

void ORVLEVEL::StepDoors() {
  if (!plainScans) {
    // The doors in the walk's order, with the same partners: the same steps.
    doorList->Refresh(*this);
    const DOORLIST::DOOR* doors = doorList->Doors();
    for (int d = 0; d < doorList->Count(); ++d) {
      // A closed door stays as it is; the others move or count their hold time down.
      if (doors[d].self->doorState != DOOR_CLOSED) AnimateDoor(*doors[d].self, doors[d].partner);
    }
    return;
  }
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (i + PREFETCH_AHEAD < MAX_SEGMENTS) PrefetchSides(segments[i + PREFETCH_AHEAD]);
    SEGMENT* segment = segments[i];
    if (!segment) continue;
    for (int k = 0; k < SIDE_COUNT; ++k) {
      SIDE& side = segment->side[k];
      if (side.wallType == WALL_DOOR) AnimateDoor(side, PartnerSide(*this, i, k));
    }
  }
}

void ORVLEVEL::OpenDoor(SEGMENT* segment, int k) {
  SIDE& side = segment->side[k];
  if (side.wallType != WALL_DOOR) return;
  if (side.doorState != DOOR_CLOSED && side.doorState != DOOR_CLOSING) return;
  side.doorState = DOOR_OPENING;
  const int neighbour = segment->neighbour[k];
  if (neighbour < 0) return;
  const int back = SideTowardsSegment(neighbour, segment);
  if (back >= 0) segments[neighbour]->side[back].doorState = DOOR_OPENING;
}
