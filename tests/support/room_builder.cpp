/*
 * Builds a furnished four-segment room with the editor's operations and checks whether one level's
 * content reappears in another, moved but otherwise alike. The check first pairs segment slots and
 * takes one shift from the first pair's first corner. Segments, things, lights and points are then
 * measured against that shift, and the first mismatch returns a failure that says where it was
 * found.
 */
#include "room_builder.h"

#include <cstring>
#include <map>

#include "orv/bytestream.h"

#include "orv/edit/lighting.h"
#include "orv/edit/placement.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/selection.h"
#include "orv/texture.h"
#include "orv/thing.h"

void BuildRoom(ORVLEVEL& level) {
  // Growing from side 1 leaves the new segment's far side as its side 4, so the next two calls
  // continue the row from there.
  GrowSegment(level, {0, 1, 0});
  GrowSegment(level, {1, 4, 0});
  GrowSegment(level, {2, 4, 0});
  const int plate = level.Add("FloorPlate.bmp");
  for (int s = 0; s < ROOM_SEGMENTS; ++s) {
    ApplyTexture(level, {s, 2, 0}, plate);
    RestoreTexture(level, {s, 2, 0});
  }
  SetSelectedWallType(level, {1, 4, 0}, WALL_DOOR);
  // A door shows from both of its segments.
  const int door = level.Add("Door.bmp");
  ApplyTexture(level, {1, 4, 0}, door);
  ApplyTexture(level, {2, 5, 0}, door);
  level.segments[3]->segmentType = SEGMENT_RECHARGER;
  // Unequal channels on a single corner make a lost or swapped colour show up when sides are
  // compared byte by byte.
  level.segments[0]->side[0].cornerColour[1] = {0.25f, 0.5f, 0.75f};
  PlaceItem(level, ITEM_ENERGY, {300, 0, 0});
  AddLight(level, {500, 50, 0}, 255, 128, 0, 5000);
  PlaceStartPoint(level, {0, -20, 10});
}

namespace {

std::vector<uint8_t> ThingRecord(THING& thing) {
  BYTEWRITER w;
  thing.Save(w, 0);
  return w.Data();
}

}  // namespace

::testing::AssertionResult SameRecordsButSlotsAndPlace(const ORVLEVEL& original, const ORVLEVEL& copy,
                                                       const std::vector<int>& copySlots) {
  // Occupied slots are gathered in ascending order, and copySlots must follow that same order. At
  // least one segment is needed, since the shift is read from the first pair.
  std::vector<int> slots;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (original.segments[i]) slots.push_back(i);
  }
  if (slots.size() != copySlots.size()) return ::testing::AssertionFailure() << "segment counts differ";
  std::map<int, int> slotOf;
  // With original slots 0 to 3 and copySlots {4, 5, 6, 7}, a neighbour 1 in the original has to
  // read 5 in the copy. The -1 entry lets a side without a neighbour match only another such side.
  for (size_t i = 0; i < slots.size(); ++i) slotOf[slots[i]] = copySlots[i];
  slotOf[-1] = -1;
  const VECTOR3D shift = *copy.vertices[copy.segments[copySlots[0]]->vertex[0]] -
                         *original.vertices[original.segments[slots[0]]->vertex[0]];
  for (size_t i = 0; i < slots.size(); ++i) {
    const SEGMENT& a = *original.segments[slots[i]];
    const SEGMENT* b = copy.segments[copySlots[i]];
    if (!b) return ::testing::AssertionFailure() << "no segment in slot " << copySlots[i];
    for (int k = 0; k < CORNER_COUNT; ++k) {
      if (*copy.vertices[b->vertex[k]] != *original.vertices[a.vertex[k]] + shift)
        return ::testing::AssertionFailure() << "segment " << slots[i] << " corner " << k << " moved apart";
    }
    if (a.segmentType != b->segmentType) return ::testing::AssertionFailure() << "segment type of " << slots[i];
    for (int s = 0; s < SIDE_COUNT; ++s) {
      // The count test comes first because operator[] would insert 0 for an unknown neighbour,
      // which could then pass as a link to slot 0.
      if (!slotOf.count(a.neighbour[s]) || slotOf[a.neighbour[s]] != b->neighbour[s])
        return ::testing::AssertionFailure() << "segment " << slots[i] << " side " << s << " leads elsewhere";
      SIDE sa = a.side[s], sb = b->side[s];
      if ((sa.texture < 0) != (sb.texture < 0) ||
          (sa.texture >= 0 && std::strcmp(original.textures[sa.texture]->fileName, copy.textures[sb.texture]->fileName) != 0))
        return ::testing::AssertionFailure() << "segment " << slots[i] << " side " << s << ": another texture";
      // Texture indices may differ between levels, so names were compared above; levelling the
      // index in these local copies lets memcmp judge the remaining bytes.
      sa.texture = sb.texture = 0;
      if (std::memcmp(&sa, &sb, sizeof sa) != 0)
        return ::testing::AssertionFailure() << "segment " << slots[i] << " side " << s << " differs";
    }
  }
  std::vector<THING*> a, b;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (original.things[i]) a.push_back(original.things[i]);
    if (copy.things[i]) b.push_back(copy.things[i]);
  }
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "thing counts differ";
  for (size_t i = 0; i < a.size(); ++i) {
    if (b[i]->position != a[i]->position + shift) return ::testing::AssertionFailure() << "thing " << i << " moved apart";
    // The saved record includes the place, so the copy's thing briefly borrows the original's
    // positions. They are put back before the result is tested, so a failure return also leaves
    // the level unchanged.
    const VECTOR3D kept = b[i]->position, keptPrev = b[i]->prevPosition;
    b[i]->position = a[i]->position;
    b[i]->prevPosition = a[i]->prevPosition;
    const bool same = ThingRecord(*a[i]) == ThingRecord(*b[i]);
    b[i]->position = kept;
    b[i]->prevPosition = keptPrev;
    if (!same) return ::testing::AssertionFailure() << "thing " << i << " differs";
  }
  // Equal counts also keep the inner searches below in bounds: for each original entry, an
  // unmatched one remains in the copy at or after j.
  if (original.staticLights.Count() != copy.staticLights.Count() || original.specPoints.Count() != copy.specPoints.Count())
    return ::testing::AssertionFailure() << "light or point counts differ";
  for (int i = 0, j = 0; i < MAX_STATICLIGHTS; ++i) {
    if (!original.staticLights[i]) continue;
    while (!copy.staticLights[j]) ++j;
    STATICLIGHT la = *original.staticLights[i], lb = *copy.staticLights[j++];
    if (lb.position != la.position + shift) return ::testing::AssertionFailure() << "light " << i << " moved apart";
    lb.position = la.position;
    if (std::memcmp(&la, &lb, sizeof la) != 0) return ::testing::AssertionFailure() << "light " << i << " differs";
  }
  for (int i = 0, j = 0; i < MAX_SPECPOINTS; ++i) {
    if (!original.specPoints[i]) continue;
    while (!copy.specPoints[j]) ++j;
    const SPECPOINT& pa = *original.specPoints[i];
    const SPECPOINT& pb = *copy.specPoints[j++];
    if (pb.position != pa.position + shift || pb.kind != pa.kind)
      return ::testing::AssertionFailure() << "point " << i << " differs";
  }
  return ::testing::AssertionSuccess();
}
