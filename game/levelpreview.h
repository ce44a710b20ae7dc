// Pictures of levels for the level menu, drawn with the game's own renderer state into the
// current context's back buffer, between frames.
#pragma once

#include <cstdint>
#include <vector>

#include "game/levelcatalog.h"

namespace game {

// Loads the level, counts its segments and enemy ships and draws it from its start point
// (or the middle of its first segment) into entry.picture. The context must be current
// and no frame under way; the running level, the camera and the random sequence are left
// as they were. False when the file could not be read whole (the counts are what was read).
bool DrawPreview(LEVELENTRY& entry);

// A texture of the current context holding the picture, 0 for none; and its end.
uint32_t PreviewTexture(const std::vector<uint8_t>& picture);
void DeletePreviewTexture(uint32_t texture);

}  // namespace game
