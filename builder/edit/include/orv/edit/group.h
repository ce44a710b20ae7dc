// Many elements at once: the group the user gathers beside the current side, and the
// copy of a group that travels through the clipboard into this level or another one.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/selection.h"

// Slots of the level; a slot emptied since (a delete, an undo) is dropped by Prune.
struct GROUPSELECTION {
  std::set<int> segments;
  std::set<std::pair<int, int>> sides;  // segment, side
  std::set<int> things;
  std::set<int> lights;
  std::set<int> points;

  bool Empty() const { return Count() == 0; }
  int Count() const {
    return static_cast<int>(segments.size() + sides.size() + things.size() + lights.size() + points.size());
  }
  void Clear() { *this = GROUPSELECTION(); }
  void Prune(const ORVLEVEL& level);
};

// Adds the element when it is not in the set, removes it when it is; true when it is in
// the set afterwards.
template <typename T>
bool ToggleMember(std::set<T>& set, const T& element) {
  if (set.erase(element) > 0) return false;
  set.insert(element);
  return true;
}

// Every segment, thing, light and special point of the level.
void SelectAll(const ORVLEVEL& level, GROUPSELECTION& group);

// The segments a group command works on: the group's, or the current one when the group
// is empty, so that every command also works on the one element selected as before.
std::set<int> SegmentsToWorkOn(const ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current);

// The things, lights and points a group command takes along with its segments: those
// inside them, and those of the group.
struct GROUPCONTENTS {
  std::vector<int> things, lights, points;
};
GROUPCONTENTS ContentsOf(const ORVLEVEL& level, const std::set<int>& segments, const GROUPSELECTION& group);

// What a copy holds: records numbered within the copy. A segment's vertex entries index
// vertices, its neighbours index segments (or -1), its sides' textures index textures by
// name (or -1); things are their level-file records.
struct GROUP {
  std::vector<std::string> textures;
  std::vector<VECTOR3D> vertices;
  std::vector<SEGMENT> segments;
  std::vector<std::vector<uint8_t>> things;
  std::vector<STATICLIGHT> lights;
  std::vector<SPECPOINT> points;

  bool Empty() const { return segments.empty() && things.empty() && lights.empty() && points.empty(); }
};

// The segments with their sides and textures, and the things, lights and points inside
// them or in the group. Passages between copied segments are kept; a passage to a segment
// left out becomes a normal wall, as deleting that segment would make it.
GROUP CopyGroup(const ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current);

// The clipboard's text form: a header line, then one line per record.
extern const char* const GROUP_TEXT_HEADER;
std::string GroupToText(const GROUP& group);
// False, with the reason in Windows-1250, for text that is not a whole, consistent group.
bool GroupFromText(const std::string& text, GROUP& group, std::string& reason);

// The smallest box around the group's vertices and positions; false for an empty group.
bool GroupBounds(const GROUP& group, VECTOR3D& low, VECTOR3D& high);
// Where a paste puts the group: its centre in front of the camera, far enough to see it
// whole, the shift rounded to whole grid steps (grid 0: not rounded) so that a group
// drawn on the grid stays on it.
VECTOR3D PasteOffset(const GROUP& group, const VECTOR3D& eye, const VECTOR3D& forward, float grid);

// Adds the group shifted by offset: textures found by name or added, vertices that land
// on a vertex of the level (within WELD_DISTANCE) shared with it, and every open side of
// the copy that meets an open side of the level exactly, facing it, joined to it. The new
// elements become pasted. False, with the level untouched and the reason in
// Windows-1250, when the tables have no room.
bool PasteGroup(ORVLEVEL& level, const GROUP& group, const VECTOR3D& offset, GROUPSELECTION& pasted,
                std::string& reason);

// The cut's second half: the segments of the copy, and the things, lights and points it
// took, leave the level.
void DeleteGroup(ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current);

// Joins every open side (no neighbour) of the given segments to an open side of another
// segment with the same four vertices that faces it: both become open passages. Returns
// the number of passages made.
int JoinMeetingSides(ORVLEVEL& level, const std::set<int>& segments);

// The sides a texture or wall type command of the group works on: the group's sides, and
// of its segments every side that is not an open passage (textures) or every side that
// leads to a neighbour (wall types); with an empty group the current side alone.
enum GROUPSIDES { SIDES_TO_DRESS, SIDES_BETWEEN };
std::vector<SELECTION> SidesToWorkOn(const ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current,
                                     GROUPSIDES which);

// Continues the texture coordinates of start onto the sides that share an edge with it,
// and on from those, as the fit mode does click by click: every side reached through
// shared edges gets coordinates that run on across the edge. Sides not reached keep
// theirs. Returns the number of sides fitted (start itself not counted).
int FitTexturesAcross(ORVLEVEL& level, const std::vector<SELECTION>& sides, const SELECTION& start);
