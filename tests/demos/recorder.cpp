// Records the bundled demos: the game's kernel with its renderer (offscreen) and its sound
// device, flown by a scripted pilot through the kernel's own input: keys by their
// keystroke flags, the pointer's offsets, the mouse buttons. The pilot hunts the nearest
// enemy it can see, wanders otherwise, buys in every support segment it enters and swaps
// the camera now and then; the demo ends a while after the ship is lost, or at the time
// given. PILOT_FLEE_BELOW=N makes it fly away from enemies while its shield is below N,
// PILOT_FIRE_WANDERING makes it fire bursts where nobody is in sight. PILOT_ROUTE_TO_SHOP
// makes it find its way to the nearest support segment through the level's sides whenever
// it is due to buy, whatever is in sight; PILOT_YIELD_AFTER=S makes it, from S seconds on, find its way to the nearest
// enemy and face it without firing until the ship is lost. Run from the data folder:
//   demo_recorder LEVEL.ORVLevel OUT.ORVDemo SECONDS [SEED]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/gamekernel.h"
#include "gl_context.h"
#include "orv/buffer.h"
#include "orv/glsurface.h"
#include "orv/keys.h"
#include "orv/objectal.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"
#include "orv/topology.h"

using namespace game;

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

class SWAPSURFACE : public GLSURFACE {
 public:
  explicit SWAPSURFACE(TestGLContext& gl) : gl_(gl) {}
  void MakeCurrent() override {}
  void SwapBuffers() override { gl_.Swap(); }
  void ClientSize(int& width, int& height) const override {
    width = gl_.width();
    height = gl_.height();
  }

 private:
  TestGLContext& gl_;
};

// The window as the kernel sees it: in front, and a pointer the pilot moves.
class PILOTHOST : public GAMEHOST {
 public:
  bool IsActiveWindow() const override { return true; }
  void GetClientRect(int& r, int& b) const override {
    r = WIDTH;
    b = HEIGHT;
  }
  void GetCursorPos(int& x, int& y) const override {
    x = cursorX;
    y = cursorY;
  }
  void SetCursorPos(int x, int y) override {
    cursorX = x;
    cursorY = y;
  }
  void ShowCursor(bool) override {}
  int cursorX = WIDTH / 2, cursorY = HEIGHT / 2;
};

// The pilot's own sequence: the simulation's generator is the game's alone.
struct PILOTRANDOM {
  uint32_t state = 12345;
  int Next(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  }
};

class PILOT {
 public:
  PILOT(GAMEKERNEL& k, PILOTHOST& h, float flee, bool fire, bool routeShop, uint32_t yieldStep)
      : kernel(k), host(h), fleeBelow(flee), fireWandering(fire), routeToShop(routeShop), yieldFrom(yieldStep) {}

  // The input for the next step; false once the demo should end.
  bool Fly(uint32_t step) {
    SIMULATION& sim = kernel.Simulation();
    const SPACESHIP* ship = sim.playerShip;
    if (!ship || ship->dying) {
      ReleaseAll();
      return ++afterDeath < 75;
    }
    Swaps(step);
    if (Shopping(step, *ship)) return true;
    const SPACESHIP* enemy = VisibleEnemy(sim, *ship);
    // A skill-0 enemy hardly shoots back: the pilot clears it out of the way even then.
    const bool yielding = step >= yieldFrom && (!enemy || enemy->skill > 0);
    VECTOR3D place;
    if (yielding) {
      if (enemy) {
        // Nose on the enemy, close in, guns silent: it is only a matter of time.
        const VECTOR3D d = enemy->position - ship->position;
        Steer(*ship, d, Dot(d, d) > 400.0f * 400.0f);
      } else if (Route(sim, *ship, [&](int s) { return HasEnemy(sim, s); }, place)) {
        Steer(*ship, place - ship->position);
      } else {
        Wander(step, *ship);
      }
      return true;
    }
    // On the way to the shop nothing stops it.
    if (routeToShop && step >= nextShop &&
        Route(sim, *ship, [&](int s) { return sim.level.segments[s]->segmentType == SEGMENT_SUPPORT; }, place)) {
      Steer(*ship, place - ship->position);
      Bursts(step);
      return true;
    }
    if (!enemy && (SeenPlace(sim, *ship, step, place))) {
      Steer(*ship, place - ship->position);
      Bursts(step);
      return true;
    }
    int turnX = 0, turnY = 0;
    bool fire = false, missile = false;
    if (enemy && ship->shield < fleeBelow) {
      // Hurt: away from the enemy until out of its sight.
      Steer(*ship, ship->position - enemy->position);
      return true;
    }
    if (enemy) {
      const VECTOR3D d = enemy->position - ship->position;
      const float x = Dot(d, ship->right), y = Dot(d, ship->up), z = Dot(d, ship->forward);
      const float yaw = std::atan2(x, z), pitch = std::atan2(-y, z);
      turnX = Clamp(static_cast<int>(yaw * 600.0f), 60);
      turnY = Clamp(static_cast<int>(pitch * 600.0f), 60);
      const float off = std::sqrt(yaw * yaw + pitch * pitch);
      const float distance = std::sqrt(Dot(d, d));
      fire = off < 0.1f;
      missile = off < 0.06f && distance < 1500.0f && step % 60 == 0;
      // With the shield low it keeps its distance and fights backing away.
      const bool careful = ship->shield < 60.0f;
      Hold(SCAN_KEYPAD_8, distance > (careful ? 900.0f : 350.0f));
      Hold(SCAN_KEYPAD_5, distance < (careful ? 700.0f : 120.0f));
      Hold(SCAN_KEYPAD_4, (step / 40) % 3 == 0);  // a dodge now and then
      Hold(SCAN_KEYPAD_1, false);
      Hold(SCAN_KEYPAD_9, false);
    } else {
      Wander(step, *ship);
    }
    host.cursorX = WIDTH / 2 + turnX;
    host.cursorY = HEIGHT / 2 + turnY;
    kernel.input.FirePrimaryHeld = fire ? 1 : 0;
    kernel.input.FireSecondaryHeld = missile ? 1 : 0;
    return true;
  }

 private:
  // Toward a place: the pointer turns the nose to it, forward while it is ahead.
  void Steer(const SPACESHIP& ship, const VECTOR3D& d, bool advance = true) {
    const float x = Dot(d, ship.right), y = Dot(d, ship.up), z = Dot(d, ship.forward);
    const float yaw = std::atan2(x, z), pitch = std::atan2(-y, z);
    host.cursorX = WIDTH / 2 + Clamp(static_cast<int>(yaw * 600.0f), 60);
    host.cursorY = HEIGHT / 2 + Clamp(static_cast<int>(pitch * 600.0f), 60);
    Hold(SCAN_KEYPAD_8, advance && std::fabs(yaw) < 0.5f && std::fabs(pitch) < 0.5f);
    for (uint32_t scan : {SCAN_KEYPAD_5, SCAN_KEYPAD_4, SCAN_KEYPAD_1, SCAN_KEYPAD_3, SCAN_KEYPAD_9, SCAN_KEYPAD_7}) {
      Hold(scan, false);
    }
    kernel.input.FirePrimaryHeld = kernel.input.FireSecondaryHeld = 0;
  }

  static VECTOR3D Middle(const ORVLEVEL& level, const SEGMENT& segment) {
    VECTOR3D sum;
    for (int k = 0; k < CORNER_COUNT; ++k) sum += SegmentCorner(level, segment, k);
    return sum * (1.0f / CORNER_COUNT);
  }

  // A support bay in sight (unless one was visited lately), else a closed door in sight.
  bool SeenPlace(SIMULATION& sim, const SPACESHIP& ship, uint32_t step, VECTOR3D& place) {
    const ORVLEVEL& level = sim.level;
    const SEGMENT* here = level.segments[ship.segmentIndex];
    if (!here) return false;
    float best = 2500.0f * 2500.0f;
    bool found = false;
    const bool wantShop = step >= nextShop;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      const SEGMENT* segment = level.segments[s];
      if (!segment) continue;
      const bool shop = wantShop && segment->segmentType == SEGMENT_SUPPORT;
      for (int k = 0; k < SIDE_COUNT && !shop; ++k) {
        if (segment->side[k].wallType != WALL_DOOR || segment->side[k].doorState != DOOR_CLOSED) continue;
        VECTOR3D corners[SIDE_CORNER_COUNT];
        SideCornerPositions(level, *segment, k, corners);
        const VECTOR3D door = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
        const VECTOR3D d = door - ship.position;
        // Just short of the door, seen from inside its segment.
        const VECTOR3D target = door + (Middle(level, *segment) - door) * 0.05f;
        if (Dot(d, d) < best && s != ship.segmentIndex && LineOfSight(level, ship.position, target, here)) {
          best = Dot(d, d);
          place = door;
          found = true;
        }
      }
      if (!shop) continue;
      const VECTOR3D middle = Middle(level, *segment);
      const VECTOR3D d = middle - ship.position;
      if (Dot(d, d) < best && LineOfSight(level, ship.position, middle, here)) {
        best = Dot(d, d);
        place = middle;
        found = true;
      }
    }
    return found;
  }

  static bool HasEnemy(SIMULATION& sim, int segment) {
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* t = sim.level.things[i];
      if (!IsExactlySpaceship(t)) continue;
      const SPACESHIP& other = *static_cast<const SPACESHIP*>(t);
      if (other.team != PLAYER_TEAM && !other.dying && other.segmentIndex == segment) return true;
    }
    return false;
  }

  // The middle of the first side on the shortest way (in segments, through open sides and
  // doors) to a segment the goal accepts; false when there is none or the ship is there.
  template <typename GOAL>
  bool Route(SIMULATION& sim, const SPACESHIP& ship, GOAL goal, VECTOR3D& place) {
    const ORVLEVEL& level = sim.level;
    if (ship.segmentIndex < 0 || !level.segments[ship.segmentIndex]) return false;
    from.assign(MAX_SEGMENTS, -2);
    queue.clear();
    queue.push_back(ship.segmentIndex);
    from[ship.segmentIndex] = -1;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int s = queue[head];
      if (s != ship.segmentIndex && goal(s)) {
        int step = s;
        while (from[step] != ship.segmentIndex) step = from[step];
        const SEGMENT& here = *level.segments[ship.segmentIndex];
        for (int k = 0; k < SIDE_COUNT; ++k) {
          if (here.neighbour[k] != step) continue;
          VECTOR3D corners[SIDE_CORNER_COUNT];
          SideCornerPositions(level, here, k, corners);
          const VECTOR3D side = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
          // Through the side's middle, aimed a little past it so the ship does not stall on it.
          place = side + (side - Middle(level, here)) * 0.5f;
          return true;
        }
        return false;
      }
      const SEGMENT& segment = *level.segments[s];
      for (int k = 0; k < SIDE_COUNT; ++k) {
        const int n = segment.neighbour[k];
        const int wall = segment.side[k].wallType;
        if (n < 0 || n >= MAX_SEGMENTS || !level.segments[n] || from[n] != -2) continue;
        if (wall != WALL_PASSABLE && wall != WALL_DOOR) continue;
        from[n] = s;
        queue.push_back(n);
      }
    }
    return false;
  }

  static int Clamp(int v, int limit) { return v < -limit ? -limit : (v > limit ? limit : v); }

  void Press(uint32_t scan) {
    kernel.input.KeyDown(scan);
    kernel.input.KeyUp(scan | KEYFLAG_PREVIOUS | KEYFLAG_TRANSITION);
  }
  void Hold(uint32_t scan, bool down) {
    if (down) {
      kernel.input.KeyDown(scan);
    } else {
      kernel.input.KeyUp(scan | KEYFLAG_PREVIOUS | KEYFLAG_TRANSITION);
    }
  }
  void ReleaseAll() {
    for (uint32_t scan : {SCAN_KEYPAD_8, SCAN_KEYPAD_5, SCAN_KEYPAD_4, SCAN_KEYPAD_1, SCAN_KEYPAD_3, SCAN_KEYPAD_9,
                          SCAN_KEYPAD_7}) {
      Hold(scan, false);
    }
    kernel.input.FirePrimaryHeld = kernel.input.FireSecondaryHeld = 0;
    host.cursorX = WIDTH / 2;
    host.cursorY = HEIGHT / 2;
  }

  // The camera let go and taken back, and the ship left for the free camera and back.
  void Swaps(uint32_t step) {
    if (step == 400 || step == 450) kernel.ToggleCameraFollow();
    if (step == 700 || step == 730) kernel.ToggleShipControl();
    if (step == 900) Press(SCAN_KEYPAD_MINUS);
  }

  // In a support segment: the next laser level, a missile, then out of the menu.
  bool Shopping(uint32_t step, const SPACESHIP& ship) {
    if (!ship.InSupportSegment()) {
      shopStart = 0;
      shopped = false;
      return false;
    }
    if (shopped) return false;
    if (shopStart == 0) {
      shopStart = step;
      ReleaseAll();
    }
    static constexpr uint32_t KEYS[] = {SCAN_B, SCAN_1, SCAN_1, SCAN_ESCAPE, SCAN_1 + 1, SCAN_1, SCAN_ESCAPE,
                                        SCAN_ESCAPE};
    const uint32_t at = step - shopStart;
    if (at % 4 == 0 && at / 4 < std::size(KEYS)) Press(KEYS[at / 4]);
    if (at / 4 >= std::size(KEYS)) {
      shopped = true;
      nextShop = step + 40 * 25;
    }
    return true;
  }

  const SPACESHIP* VisibleEnemy(SIMULATION& sim, const SPACESHIP& ship) {
    const SPACESHIP* best = nullptr;
    float bestDistance = 0.0f;
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* t = sim.level.things[i];
      if (!IsExactlySpaceship(t) || t == &ship) continue;
      const SPACESHIP& other = *static_cast<const SPACESHIP*>(t);
      if (other.team == PLAYER_TEAM || other.dying) continue;
      const VECTOR3D d = other.position - ship.position;
      const float distance = Dot(d, d);
      if (best && distance >= bestDistance) continue;
      if (distance > 2500.0f * 2500.0f) continue;
      if (!LineOfSight(sim.level, ship.position, other.position, sim.level.segments[ship.segmentIndex])) continue;
      best = &other;
      bestDistance = distance;
    }
    return best;
  }

  // Forward, with a turn of a random length now and then, harder when stuck.
  void Wander(uint32_t step, const SPACESHIP& ship) {
    if (step % 25 == 0) {
      const VECTOR3D moved = ship.position - lastPlace;
      stuck = Dot(moved, moved) < 40.0f * 40.0f;
      lastPlace = ship.position;
    }
    if (turnLeft == 0 && (stuck || random.Next(60) == 0)) {
      turnLeft = 5 + random.Next(stuck ? 25 : 12);
      turnKey = random.Next(4);
    }
    static constexpr uint32_t TURNS[] = {SCAN_KEYPAD_1, SCAN_KEYPAD_3, SCAN_KEYPAD_9, SCAN_KEYPAD_7};
    for (int k = 0; k < 4; ++k) Hold(TURNS[k], turnLeft > 0 && k == turnKey);
    if (turnLeft > 0) --turnLeft;
    Hold(SCAN_KEYPAD_8, true);
    Hold(SCAN_KEYPAD_5, false);
    Hold(SCAN_KEYPAD_4, false);
    Bursts(step);
  }

  // Where there is nobody to fight, bursts down the way ahead.
  void Bursts(uint32_t step) {
    kernel.input.FirePrimaryHeld = fireWandering && step % 50 < 8 ? 1 : 0;
    kernel.input.FireSecondaryHeld = fireWandering && step % 250 == 100 ? 1 : 0;
  }

  GAMEKERNEL& kernel;
  PILOTHOST& host;
  const float fleeBelow;
  const bool fireWandering;
  const bool routeToShop;
  const uint32_t yieldFrom;
  std::vector<int> from, queue;
  PILOTRANDOM random;
  uint32_t shopStart = 0;
  bool shopped = false;
  uint32_t nextShop = 0;
  int afterDeath = 0;
  VECTOR3D lastPlace;
  bool stuck = false;
  int turnLeft = 0, turnKey = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: demo_recorder LEVEL.ORVLevel OUT.ORVDemo SECONDS [SEED]\n");
    return 2;
  }
  const uint32_t steps = static_cast<uint32_t>(std::atoi(argv[3])) * 25u;
  SeedRandom(argc == 5 ? static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 20270104u);
  TestGLContext gl(WIDTH, HEIGHT);
  SWAPSURFACE surface(gl);
  LoadThingModels();
  SoundDevice = new OBJECTAL;
  LaserShotSound = new ADVBUFFER("LaserShot.wav");
  ExplosionSound = new ADVBUFFER("ExpGen.wav");
  MissileSound = new ADVBUFFER("Missile.wav");
  PowerupSound = new ADVBUFFER("Powerup.wav");
  InitSourcePool();
  ORVRENDER renderer(&surface);
  Renderer = &renderer;
  renderer.SetVsync(false);
  PILOTHOST host;
  DEMOMODE mode;
  mode.recordPath = argv[2];
  GAMEKERNEL kernel(host, renderer, argv[1], DIFFICULTY_NORMAL, mode);
  renderer.SetScene(&kernel);
  const char* flee = std::getenv("PILOT_FLEE_BELOW");
  const char* yieldAfter = std::getenv("PILOT_YIELD_AFTER");
  PILOT pilot(kernel, host, flee ? static_cast<float>(std::atof(flee)) : 0.0f,
              std::getenv("PILOT_FIRE_WANDERING") != nullptr, std::getenv("PILOT_ROUTE_TO_SHOP") != nullptr,
              yieldAfter ? static_cast<uint32_t>(std::atoi(yieldAfter)) * 25u : UINT32_MAX);
  uint32_t step = 0;
  bool died = false;
  int purchases = 0, doorsOpened = 0, shots = 0, kills = 0;
  float credits = 0.0f;
  int enemies = -1;
  while (step < steps && pilot.Fly(step)) {
    const ORVLEVEL& level = kernel.Level();
    int closedDoors = 0, enemyCount = 0;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      if (const SEGMENT* segment = level.segments[s]) {
        for (const SIDE& side : segment->side) closedDoors += side.wallType == WALL_DOOR && side.doorState == DOOR_CLOSED;
      }
    }
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* t = level.things[i];
      if (IsExactlySpaceship(t) && static_cast<const SPACESHIP*>(t)->team != PLAYER_TEAM) ++enemyCount;
    }
    if (enemies >= 0 && enemyCount < enemies) kills += enemies - enemyCount;
    enemies = enemyCount;
    shots += kernel.input.FirePrimaryHeld;
    const SPACESHIP* before = kernel.Simulation().playerShip;
    credits = before ? before->credits : 0.0f;
    kernel.Tick();
    renderer.Render();
    int closedAfter = 0;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      if (const SEGMENT* segment = level.segments[s]) {
        for (const SIDE& side : segment->side) closedAfter += side.wallType == WALL_DOOR && side.doorState == DOOR_CLOSED;
      }
    }
    if (closedAfter < closedDoors) doorsOpened += closedDoors - closedAfter;
    const SPACESHIP* ship = kernel.Simulation().playerShip;
    if (!ship || ship->dying) died = true;
    if (ship && before && ship->credits < credits) ++purchases;
    ++step;
  }
  kernel.StopRecording();
  std::printf("%s: %u steps (%.1f s), %d steps firing, %d enemies gone, %d purchases, %d door sides opened%s\n",
              argv[2], kernel.StepsRun(), kernel.StepsRun() / 25.0, shots, kills, purchases, doorsOpened,
              died ? ", the ship was lost" : "");
  renderer.SetScene(nullptr);
  Renderer = nullptr;
  return 0;
}
