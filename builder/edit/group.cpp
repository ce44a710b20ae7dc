/*
 * Copies, pastes, deletes and joins parts of a level, and spreads texture alignment over sets of
 * sides. CopyGroup turns a selection into a GROUP whose indexes refer to its own lists;
 * GroupToText and GroupFromText carry that through text, and PasteGroup translates the indexes
 * into level slots. PasteGroup does not check them, so a group has to be consistent before it gets
 * there. Sides are joined when they share the same vertices and face opposite ways, with the
 * sorted vertex numbers as the lookup key. Both selected objects and those lying inside the chosen
 * segments take part in copying and deleting.
 */
#include "orv/edit/group.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

#include "orv/bytestream.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/encoding.h"
#include "orv/texture.h"
#include "orv/thing.h"
#include "orv/topology.h"

const char* const GROUP_TEXT_HEADER = "ORVANE-CSOPORT 1";

namespace {

// ThingFromRecord relies on this layout: the class name starts at byte 4 and the thing's own block
// follows the head.
constexpr size_t THING_RECORD_HEAD = 4 + THING_CLASS_NAME_SIZE + 4;

// A paste lands at least this far in front of the camera, and never nearer than the
// group's own size, so that the camera does not end up inside it.
constexpr float PASTE_MIN_DISTANCE = 200.0f;

std::string Hex(const void* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte, high half first, so "3f" gives 3 * 16 + 15 = 63. An odd length or a
// foreign character fails, and out may then be partly filled.
bool Unhex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

// The text is the memory image of the struct, so changing the layout of T makes earlier text
// unreadable. The exact size check keeps memcpy within both buffers.
template <typename T>
bool UnhexRecord(const std::string& text, T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::vector<uint8_t> bytes;
  if (!Unhex(text, bytes) || bytes.size() != sizeof(T)) return false;
  std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof(T));
  return true;
}

// The thing a record holds, as loading makes it; null for a record of no known class.
std::unique_ptr<THING> ThingFromRecord(const std::vector<uint8_t>& record) {
  if (record.size() < THING_RECORD_HEAD) return nullptr;
  char className[THING_CLASS_NAME_SIZE];
  std::memcpy(className, record.data() + 4, sizeof className);
  // The record may come from pasted text, so the name is cut off here in case it has no
  // terminating zero.
  className[THING_CLASS_NAME_SIZE - 1] = '\0';
  std::unique_ptr<THING> thing(NewThingOfClass(className));
  if (!thing) return nullptr;
  thing->ReadBlock(record.data() + THING_RECORD_HEAD, record.size() - THING_RECORD_HEAD);
  thing->AfterLoad();
  // Reading the block again lets the stored values win over anything AfterLoad set in the same
  // fields.
  thing->ReadBlock(record.data() + THING_RECORD_HEAD, record.size() - THING_RECORD_HEAD);
  return thing;
}

// A point outside the level gives a negative index and counts as not inside.
bool Inside(const ORVLEVEL& level, const std::set<int>& segments, const VECTOR3D& p) {
  const int at = FindSegmentScan(level, p, nullptr);
  return at >= 0 && segments.count(at) > 0;
}

}  // namespace

// An object qualifies by being selected or by lying in one of the segments. One test covers both,
// so an object that meets both conditions is listed once; the lists come out in ascending slot
// order.
GROUPCONTENTS ContentsOf(const ORVLEVEL& level, const std::set<int>& segments, const GROUPSELECTION& group) {
  GROUPCONTENTS c;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (t && (group.things.count(i) || Inside(level, segments, t->position))) c.things.push_back(i);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    const STATICLIGHT* l = level.staticLights[i];
    if (l && (group.lights.count(i) || Inside(level, segments, l->position))) c.lights.push_back(i);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    const SPECPOINT* p = level.specPoints[i];
    if (p && (group.points.count(i) || Inside(level, segments, p->position))) c.points.push_back(i);
  }
  return c;
}

namespace {

// Sorting removes the starting corner and the direction of travel, which differ between two sides
// that meet: 7, 3, 9, 4 and 4, 9, 3, 7 both become 3, 4, 7, 9.
std::array<int, SIDE_CORNER_COUNT> SortedSideVertices(const SEGMENT& segment, int side) {
  std::array<int, SIDE_CORNER_COUNT> v{};
  for (int i = 0; i < SIDE_CORNER_COUNT; ++i) v[i] = segment.vertex[sideCorners[side][i]];
  std::sort(v.begin(), v.end());
  return v;
}

// The side's inward normal, unnormalised; zero when a corner is missing.
VECTOR3D InwardNormal(const ORVLEVEL& level, int segment, int side) {
  VECTOR3D c[SIDE_CORNER_COUNT];
  // A zero normal gives a dot product of 0 with any other, which fails the "less than 0" tests of
  // the callers, so a side with a missing corner is not joined.
  if (!level.SideCornerPoints(segment, side, c)) return {};
  return Cross(c[0] - c[1], c[0] - c[2]);
}

// Each segment keeps its own record of a shared side, so the callers apply this to both.
void MakePassage(SIDE& side) {
  side.texture = -1;
  side.wallType = WALL_PASSABLE;
}

}  // namespace

// A selection names table slots, so entries whose slot has been emptied must go before something
// dereferences them. A selected side goes with its segment.
void GROUPSELECTION::Prune(const ORVLEVEL& level) {
  std::erase_if(segments, [&](int i) { return !level.segments[i]; });
  std::erase_if(sides, [&](const std::pair<int, int>& s) { return !level.segments[s.first]; });
  std::erase_if(things, [&](int i) { return !level.things[i]; });
  std::erase_if(lights, [&](int i) { return !level.staticLights[i]; });
  std::erase_if(points, [&](int i) { return !level.specPoints[i]; });
}

// Sides stay unselected, since SidesToWorkOn derives them from the selected segments.
void SelectAll(const ORVLEVEL& level, GROUPSELECTION& group) {
  group.Clear();
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (level.segments[i]) group.segments.insert(i);
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i]) group.things.insert(i);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    if (level.staticLights[i]) group.lights.insert(i);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (level.specPoints[i]) group.points.insert(i);
  }
}

std::set<int> SegmentsToWorkOn(const ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current) {
  std::set<int> out;
  for (const int i : group.segments) {
    if (level.segments[i]) out.insert(i);
  }
  // The current segment stands in only for a completely empty group. With just a light selected,
  // the result is empty, and deleting the group does not take the current segment along.
  if (group.Empty() && SelectedSegment(level, current)) out.insert(current.segment);
  return out;
}

GROUP CopyGroup(const ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current) {
  GROUP copy;
  const std::set<int> segments = SegmentsToWorkOn(level, group, current);
  std::map<int, int> segmentIndex, vertexIndex, textureIndex;
  // All segments get their numbers before any is copied, because a neighbour may come later in the
  // set. Segments 4, 9 and 12 become 0, 1 and 2.
  for (const int i : segments) segmentIndex.emplace(i, static_cast<int>(segmentIndex.size()));
  for (const int i : segments) {
    SEGMENT s = *level.segments[i];
    for (int32_t& v : s.vertex) {
      // A vertex is numbered at its first use and found again afterwards, so segments that shared
      // a corner still share it in the copy.
      const auto [it, added] = vertexIndex.emplace(v, static_cast<int>(copy.vertices.size()));
      if (added) copy.vertices.push_back(level.vertices[v] ? *level.vertices[v] : VECTOR3D{});
      v = it->second;
    }
    for (int side = 0; side < SIDE_COUNT; ++side) {
      const auto n = segmentIndex.find(s.neighbour[side]);
      if (n != segmentIndex.end()) {
        s.neighbour[side] = n->second;
      } else if (s.neighbour[side] != -1) {
        // The neighbour stays behind, so the link is cut and the side becomes a normal wall;
        // otherwise the copy would have an opening leading nowhere.
        s.neighbour[side] = -1;
        s.side[side].wallType = WALL_NORMAL;
      }
      int32_t& t = s.side[side].texture;
      // A texture number whose slot is empty becomes -1 as well, because there is no file name to
      // copy for it.
      if (t < 0 || !level.textures[t]) {
        t = -1;
        continue;
      }
      const auto [it, added] = textureIndex.emplace(t, static_cast<int>(copy.textures.size()));
      if (added) copy.textures.emplace_back(level.textures[t]->fileName);
      t = it->second;
    }
    copy.segments.push_back(s);
  }
  const GROUPCONTENTS contents = ContentsOf(level, segments, group);
  for (const int i : contents.things) {
    BYTEWRITER writer;
    level.things[i]->Save(writer, 0);
    // A thing that is not stored in level files is not part of the level.
    if (writer.Size() > THING_RECORD_HEAD) copy.things.push_back(writer.Data());
  }
  for (const int i : contents.lights) copy.lights.push_back(*level.staticLights[i]);
  for (const int i : contents.points) copy.points.push_back(*level.specPoints[i]);
  return copy;
}

// Writes one tagged line per record. Segments refer to vertices, textures and each other by
// position, so the order of lines with the same tag carries meaning and must be kept.
std::string GroupToText(const GROUP& group) {
  std::string out = std::string(GROUP_TEXT_HEADER) + "\n";
  // Texture names are Windows-1250 bytes; the clipboard is UTF-8 text.
  for (const std::string& t : group.textures) out += "texture " + Cp1250ToUtf8(t) + "\n";
  for (const VECTOR3D& v : group.vertices) out += "vertex " + Hex(&v, sizeof v) + "\n";
  for (const SEGMENT& s : group.segments) out += "segment " + Hex(&s, sizeof s) + "\n";
  for (const auto& t : group.things) out += "thing " + Hex(t.data(), t.size()) + "\n";
  for (const STATICLIGHT& l : group.lights) out += "light " + Hex(&l, sizeof l) + "\n";
  for (const SPECPOINT& p : group.points) out += "point " + Hex(&p, sizeof p) + "\n";
  return out;
}

// Everything is read into a local group and moved out at the end, so on failure the caller's group
// is unchanged and reason says why.
bool GroupFromText(const std::string& text, GROUP& group, std::string& reason) {
  GROUP g;
  std::istringstream in(text);
  std::string line;
  const auto fail = [&](const char* why) {
    reason = why;
    return false;
  };
  if (!std::getline(in, line)) return fail("A vágólap üres."_cp1250);
  // Text with CR LF line ends leaves a CR after getline, which would spoil the header comparison
  // and the hex data.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != GROUP_TEXT_HEADER) return fail("A vágólapon nincs Orvane pályarészlet."_cp1250);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Only the first space separates, so a texture name may itself contain spaces.
    const size_t space = line.find(' ');
    const std::string tag = line.substr(0, space);
    const std::string data = space == std::string::npos ? "" : line.substr(space + 1);
    bool ok = true;
    if (tag == "texture") {
      const std::string name = Utf8ToCp1250(data);
      // The strict comparison leaves room for a terminating zero within TEXTURE_NAME_SIZE.
      ok = !name.empty() && name.size() < TEXTURE_NAME_SIZE;
      g.textures.push_back(name);
    } else if (tag == "vertex") {
      VECTOR3D v;
      // A NaN coordinate would break the ordering by x that PasteGroup sorts with once the vertex
      // was in a level, and an infinite one would ruin the bounds.
      ok = UnhexRecord(data, v) && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
      g.vertices.push_back(v);
    } else if (tag == "segment") {
      SEGMENT s;
      ok = UnhexRecord(data, s);
      g.segments.push_back(s);
    } else if (tag == "thing") {
      std::vector<uint8_t> record;
      // The thing is built merely to prove that the record can be read; the raw bytes are what the
      // group keeps.
      ok = Unhex(data, record) && ThingFromRecord(record) != nullptr;
      g.things.push_back(record);
    } else if (tag == "light") {
      STATICLIGHT l;
      ok = UnhexRecord(data, l);
      g.lights.push_back(l);
    } else if (tag == "point") {
      SPECPOINT p;
      ok = UnhexRecord(data, p);
      g.points.push_back(p);
    } else {
      ok = false;
    }
    if (!ok) return fail("A vágólapon lévő pályarészlet sérült."_cp1250);
  }
  // Every index must lead inside the copy: a paste must not name what it did not bring.
  const int vertices = static_cast<int>(g.vertices.size());
  const int segments = static_cast<int>(g.segments.size());
  const int textures = static_cast<int>(g.textures.size());
  for (const SEGMENT& s : g.segments) {
    for (const int32_t v : s.vertex) {
      if (v < 0 || v >= vertices) return fail("A vágólapon lévő pályarészlet sérült."_cp1250);
    }
    for (int side = 0; side < SIDE_COUNT; ++side) {
      const int32_t n = s.neighbour[side], t = s.side[side].texture;
      // Here -1 is valid and means no neighbour or no texture, whereas a corner must name a
      // vertex. With 8 vertices, corners may range over 0..7.
      if (n < -1 || n >= segments || t < -1 || t >= textures)
        return fail("A vágólapon lévő pályarészlet sérült."_cp1250);
    }
  }
  if (g.Empty()) return fail("A vágólapon lévő pályarészlet üres."_cp1250);
  group = std::move(g);
  return true;
}

// Returns false for a group without any usable position and leaves low and high untouched.
bool GroupBounds(const GROUP& group, VECTOR3D& low, VECTOR3D& high) {
  bool any = false;
  const auto take = [&](const VECTOR3D& p) {
    if (!any) {
      // The first point starts both ends of the box; starting from zero would wrongly draw the
      // origin into it.
      low = high = p;
      any = true;
      return;
    }
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  };
  // The vertices alone when there are segments: what is inside them lies within.
  for (const VECTOR3D& v : group.vertices) take(v);
  if (!any) {
    for (const auto& record : group.things) {
      // A record that gives no thing is skipped, just as PasteGroup skips it.
      if (const auto t = ThingFromRecord(record)) take(t->position);
    }
    for (const STATICLIGHT& l : group.lights) take(l.position);
    for (const SPECPOINT& p : group.points) take(p.position);
  }
  return any;
}

// Gives the shift to add to each position so that the middle of the group's box lands ahead of the
// eye. An empty group gives no shift.
VECTOR3D PasteOffset(const GROUP& group, const VECTOR3D& eye, const VECTOR3D& forward, float grid) {
  VECTOR3D low, high;
  if (!GroupBounds(group, low, high)) return {};
  const VECTOR3D centre = (low + high) * 0.5f;
  const float size = Length(high - low);
  const float ahead = Length(forward);
  const VECTOR3D direction = ahead > 0.0f ? forward / ahead : VECTOR3D{0.0f, 0.0f, -1.0f};
  // The size is the diagonal of the box: a group of 50 lands 200 ahead, one of 500 lands 500
  // ahead.
  const VECTOR3D target = eye + direction * std::max(PASTE_MIN_DISTANCE, size);
  VECTOR3D shift = target - centre;
  if (grid > 0.0f) {
    // It is the shift that is rounded, not the landing place, so vertices that were on the grid
    // stay on it. With a grid of 10, a shift of 206 becomes 210.
    shift = {std::round(shift.x / grid) * grid, std::round(shift.y / grid) * grid,
             std::round(shift.z / grid) * grid};
  }
  return shift;
}

// Works in two halves: first it finds joins, reusable vertices and textures and checks for room
// without touching the level, then it adds everything. A refusal for lack of room therefore leaves
// both the level and pasted as they were.
bool PasteGroup(ORVLEVEL& level, const GROUP& group, const VECTOR3D& offset, GROUPSELECTION& pasted,
                std::string& reason) {
  // The level's vertices along x, so that a landing corner finds its twin in a short run.
  std::vector<int> byX;
  for (int v = 0; v < MAX_VERTICES; ++v) {
    if (level.vertices[v]) byX.push_back(v);
  }
  std::sort(byX.begin(), byX.end(), [&](int p, int q) {
    return level.vertices[p]->x < level.vertices[q]->x || (level.vertices[p]->x == level.vertices[q]->x && p < q);
  });
  // Finds the level vertex within WELD_DISTANCE of a point, or -1. The x range merely narrows the
  // search and the full distance decides; among several candidates the lowest slot wins, so the
  // same point gives the same answer each time.
  const auto twin = [&](const VECTOR3D& p) {
    auto it = std::lower_bound(byX.begin(), byX.end(), p.x - WELD_DISTANCE,
                               [&](int v, float x) { return level.vertices[v]->x < x; });
    int best = -1;
    for (; it != byX.end() && level.vertices[*it]->x <= p.x + WELD_DISTANCE; ++it) {
      if (Length(*level.vertices[*it] - p) <= WELD_DISTANCE && (best < 0 || *it < best)) best = *it;
    }
    return best;
  };
  // Sides of the level without a neighbour, keyed by their sorted vertices. A multimap is needed
  // because several sides may lie on the same corners.
  std::multimap<std::array<int, SIDE_CORNER_COUNT>, std::pair<int, int>> open;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    for (int side = 0; side < SIDE_COUNT; ++side) {
      if (s->neighbour[side] == -1) open.emplace(SortedSideVertices(*s, side), std::make_pair(i, side));
    }
  }
  // Only the corners of the sides that join are shared: a copy that merely touches the
  // level elsewhere, or lies on it, stays apart and can still be moved away on its own.
  struct JOIN {
    int copySegment, copySide, segment, side;
  };
  std::vector<JOIN> joins;
  std::set<std::pair<int, int>> taken;
  std::vector<int> vertexSlot(group.vertices.size(), -1);
  for (size_t i = 0; i < group.segments.size(); ++i) {
    const SEGMENT& s = group.segments[i];
    for (int side = 0; side < SIDE_COUNT; ++side) {
      if (s.neighbour[side] != -1) continue;
      VECTOR3D c[SIDE_CORNER_COUNT];
      std::array<int, SIDE_CORNER_COUNT> at{};
      bool all = true;
      for (int k = 0; k < SIDE_CORNER_COUNT && all; ++k) {
        c[k] = group.vertices[s.vertex[sideCorners[side][k]]] + offset;
        at[k] = twin(c[k]);
        all = at[k] >= 0;
      }
      if (!all) continue;
      // The sorted copy in at serves as the lookup key, while corners keeps the original order,
      // which is needed to pair each copied corner with its twin.
      const std::array<int, SIDE_CORNER_COUNT> corners = at;
      std::sort(at.begin(), at.end());
      const VECTOR3D normal = Cross(c[0] - c[1], c[0] - c[2]);
      const auto [first, last] = open.equal_range(at);
      for (auto it = first; it != last; ++it) {
        // A level side can take one partner, hence taken. The negated comparison also turns away
        // zero and NaN products, so degenerate sides do not join.
        if (taken.count(it->second) || !(Dot(normal, InwardNormal(level, it->second.first, it->second.second)) < 0.0f))
          continue;
        taken.insert(it->second);
        joins.push_back({static_cast<int>(i), side, it->second.first, it->second.second});
        for (int k = 0; k < SIDE_CORNER_COUNT; ++k) vertexSlot[s.vertex[sideCorners[side][k]]] = corners[k];
        break;
      }
    }
  }
  int newVertices = 0;
  // Corners welded to the level already have a slot; the rest each need a new one and count
  // towards the room check.
  for (const int slot : vertexSlot) newVertices += slot < 0 ? 1 : 0;
  std::vector<int> textureSlot(group.textures.size(), -1);
  int newTextures = 0;
  for (size_t i = 0; i < group.textures.size(); ++i) {
    for (int t = 0; t < MAX_TEXTURES && textureSlot[i] < 0; ++t) {
      // Textures are matched by file name, so one the level already has is reused and takes up no
      // further slot.
      if (level.textures[t] && group.textures[i] == level.textures[t]->fileName) textureSlot[i] = t;
    }
    if (textureSlot[i] < 0) ++newTextures;
  }
  // With 90 of 100 slots used, 10 more fit and 11 do not.
  const auto fits = [](int count, int used, int capacity) { return count <= capacity - used; };
  if (!fits(newVertices, level.vertices.Count(), MAX_VERTICES) ||
      !fits(static_cast<int>(group.segments.size()), level.segments.Count(), MAX_SEGMENTS) ||
      !fits(newTextures, level.textures.Count(), MAX_TEXTURES) ||
      !fits(static_cast<int>(group.things.size()), level.things.Count(), MAX_THINGS) ||
      !fits(static_cast<int>(group.lights.size()), level.staticLights.Count(), MAX_STATICLIGHTS) ||
      !fits(static_cast<int>(group.points.size()), level.specPoints.Count(), MAX_SPECPOINTS)) {
    reason = "A pályarészlet nem fér el a pályán: betelt valamelyik táblázat."_cp1250;
    return false;
  }
  GROUPSELECTION added;
  for (size_t i = 0; i < group.textures.size(); ++i) {
    if (textureSlot[i] < 0) textureSlot[i] = level.Add(group.textures[i].c_str());
  }
  for (size_t i = 0; i < group.vertices.size(); ++i) {
    // From here on slot numbers for vertices and segments are used without a test, which depends
    // on the room check above. Welded corners keep the level's vertex and are not shifted.
    if (vertexSlot[i] < 0) vertexSlot[i] = level.Add(group.vertices[i] + offset);
  }
  // Slots first, then the neighbours, which name slots of the copy not yet added.
  std::vector<int> segmentSlot;
  for (const SEGMENT& s : group.segments) {
    SEGMENT record = s;
    for (int32_t& v : record.vertex) v = vertexSlot[v];
    for (SIDE& side : record.side) {
      if (side.texture >= 0) side.texture = textureSlot[side.texture];
    }
    segmentSlot.push_back(level.Add(record));
    added.segments.insert(segmentSlot.back());
  }
  // This must run before the joins are made: a join stores level slots as neighbours, and this
  // loop would mistake those for indexes into the copy.
  for (const int slot : segmentSlot) {
    SEGMENT& s = *level.segments[slot];
    for (int32_t& n : s.neighbour) {
      if (n >= 0) n = segmentSlot[n];
    }
  }
  for (const JOIN& j : joins) {
    SEGMENT& a = *level.segments[segmentSlot[j.copySegment]];
    SEGMENT& b = *level.segments[j.segment];
    // The link is written at both ends, so that each segment names the other.
    a.neighbour[j.copySide] = j.segment;
    b.neighbour[j.side] = segmentSlot[j.copySegment];
    MakePassage(a.side[j.copySide]);
    MakePassage(b.side[j.side]);
  }
  for (const auto& record : group.things) {
    std::unique_ptr<THING> thing = ThingFromRecord(record);
    if (!thing) continue;
    // The shift comes before the segment search below, which looks at the new position. The pasted
    // segments are already in the level, so the search can find them.
    thing->position = thing->position + offset;
    // A thing placed in the editor knows no segment until the game starts it.
    if (thing->segmentIndex >= 0) thing->segmentIndex = FindSegmentScan(level, thing->position, nullptr);
    const int slot = level.Add(thing.get());
    if (slot >= 0) {
      // The level owns the thing once it has a slot; without one, the unique_ptr still holds it
      // and destroys it.
      thing.release();
      added.things.insert(slot);
    }
  }
  for (STATICLIGHT light : group.lights) {
    light.position = light.position + offset;
    added.lights.insert(level.Add(light));
  }
  for (SPECPOINT point : group.points) {
    point.position = point.position + offset;
    added.points.insert(level.Add(point));
  }
  pasted = std::move(added);
  return true;
}

// The contents are gathered before anything is removed, because finding what lies inside a segment
// needs that segment to be present still.
void DeleteGroup(ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current) {
  const std::set<int> segments = SegmentsToWorkOn(level, group, current);
  const GROUPCONTENTS contents = ContentsOf(level, segments, group);
  for (const int i : contents.things) level.things.Remove(i);
  for (const int i : contents.lights) level.staticLights.Remove(i);
  for (const int i : contents.points) level.specPoints.Remove(i);
  for (const int i : segments) DeleteSegment(level, i);
}

// Matches by vertex number and not by distance, unlike PasteGroup: corners that merely coincide
// must be merged beforehand to be seen as meeting. Returns the number of pairs joined.
int JoinMeetingSides(ORVLEVEL& level, const std::set<int>& segments) {
  std::multimap<std::array<int, SIDE_CORNER_COUNT>, std::pair<int, int>> open;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    for (int side = 0; side < SIDE_COUNT; ++side) {
      if (s->neighbour[side] == -1) open.emplace(SortedSideVertices(*s, side), std::make_pair(i, side));
    }
  }
  int joined = 0;
  for (const int a : segments) {
    SEGMENT* sa = level.segments[a];
    if (!sa) continue;
    for (int side = 0; side < SIDE_COUNT; ++side) {
      if (sa->neighbour[side] != -1) continue;
      const VECTOR3D normal = InwardNormal(level, a, side);
      const auto [first, last] = open.equal_range(SortedSideVertices(*sa, side));
      for (auto it = first; it != last; ++it) {
        const auto [b, bside] = it->second;
        SEGMENT* sb = level.segments[b];
        // The open table is not updated as sides are joined, so an entry may have gained a
        // neighbour since it was built and must be tested again. A segment is also kept from
        // joining itself.
        if (b == a || sb->neighbour[bside] != -1) continue;
        // Two sides on the same corners that face the same way would be one segment
        // inside the other, not a passage.
        if (!(Dot(normal, InwardNormal(level, b, bside)) < 0.0f)) continue;
        sa->neighbour[side] = b;
        sb->neighbour[bside] = a;
        MakePassage(sa->side[side]);
        MakePassage(sb->side[bside]);
        ++joined;
        break;
      }
    }
  }
  return joined;
}

// Gathers the sides in a set, so one chosen both directly and through its segment comes out once,
// ordered by segment and then side. The current side is used when the group is empty, and directly
// chosen sides are taken whatever which says.
std::vector<SELECTION> SidesToWorkOn(const ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current,
                                     GROUPSIDES which) {
  std::set<std::pair<int, int>> sides;
  if (group.Empty()) {
    if (SelectedSide(level, current)) sides.emplace(current.segment, current.side);
  }
  for (const auto& [segment, side] : group.sides) {
    if (level.segments[segment] && side >= 0 && side < SIDE_COUNT) sides.emplace(segment, side);
  }
  for (const int i : group.segments) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    for (int side = 0; side < SIDE_COUNT; ++side) {
      const bool passage = s->neighbour[side] != -1;
      const bool open = passage && s->side[side].wallType == WALL_PASSABLE;
      // Dressing takes each side except a passable one with a neighbour, so a door between two
      // segments is included. The other choice takes every side that has a neighbour, passable or
      // not.
      if (which == SIDES_TO_DRESS ? !open : passage) sides.emplace(i, side);
    }
  }
  std::vector<SELECTION> out;
  for (const auto& [segment, side] : sides) out.push_back({segment, side, 0});
  return out;
}

// Spreads outward from start, fitting each side to the one it was reached from. The result counts
// the sides fitted, without start itself, and is 0 when start is not in the list.
int FitTexturesAcross(ORVLEVEL& level, const std::vector<SELECTION>& sides, const SELECTION& start) {
  // Each edge of each side, by its two vertices, so that the sides across an edge are
  // found without trying every pair.
  std::map<std::pair<int, int>, std::vector<size_t>> byEdge;
  // The list size serves as "not found", since no valid index equals it.
  size_t first = sides.size();
  for (size_t i = 0; i < sides.size(); ++i) {
    const SEGMENT* s = level.segments[sides[i].segment];
    if (!s) continue;
    if (sides[i].segment == start.segment && sides[i].side == start.side) first = i;
    for (int k = 0; k < SIDE_CORNER_COUNT; ++k) {
      const int a = s->vertex[sideCorners[sides[i].side][k]];
      const int b = s->vertex[sideCorners[sides[i].side][(k + 1) % SIDE_CORNER_COUNT]];
      // Neighbouring sides may run along an edge in opposite directions; ordering the pair puts
      // both 5 to 2 and 2 to 5 under 2, 5.
      byEdge[{std::min(a, b), std::max(a, b)}].push_back(i);
    }
  }
  if (first == sides.size()) return 0;
  std::vector<bool> fitted(sides.size(), false);
  std::vector<size_t> queue{first};
  fitted[first] = true;
  int count = 0;
  for (size_t q = 0; q < queue.size(); ++q) {
    const SELECTION& from = sides[queue[q]];
    const SEGMENT* s = level.segments[from.segment];
    for (int k = 0; k < SIDE_CORNER_COUNT; ++k) {
      const int a = s->vertex[sideCorners[from.side][k]];
      const int b = s->vertex[sideCorners[from.side][(k + 1) % SIDE_CORNER_COUNT]];
      for (const size_t j : byEdge[{std::min(a, b), std::max(a, b)}]) {
        if (fitted[j]) continue;
        // A side that cannot be fitted from here stays unmarked, so it can be tried again across
        // another of its edges.
        if (!FitTexture(level, from.segment, from.side, sides[j].segment, sides[j].side)) continue;
        fitted[j] = true;
        // The queue grows while it is being walked, which is why the outer loop uses an index. The
        // reference from points into sides, so it survives a reallocation of the queue.
        queue.push_back(j);
        ++count;
      }
    }
  }
  return count;
}
