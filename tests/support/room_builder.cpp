#include "room_builder.h"

#include "orv/edit/lighting.h"
#include "orv/edit/placement.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/selection.h"

void BuildRoom(ORVLEVEL& level) {
  GrowSegment(level, {0, 1, 0});
  GrowSegment(level, {1, 4, 0});
  GrowSegment(level, {2, 4, 0});
  const int stone = level.Add("Stone.bmp");
  for (int s = 0; s < ROOM_SEGMENTS; ++s) {
    ApplyTexture(level, {s, 2, 0}, stone);
    RestoreTexture(level, {s, 2, 0});
  }
  SetSelectedWallType(level, {1, 4, 0}, WALL_DOOR);
  level.segments[3]->segmentType = SEGMENT_RECHARGER;
  level.segments[0]->side[0].cornerColour[1] = {0.25f, 0.5f, 0.75f};
  PlaceItem(level, ITEM_ENERGY, {300, 0, 0});
  AddLight(level, {500, 50, 0}, 255, 128, 0, 5000);
  PlaceStartPoint(level, {0, -20, 10});
}
