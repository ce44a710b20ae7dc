// The level as test play hands it to the game: the editor's level with a start point at
// the camera before every other, so that the ship starts where the designer looks from.
#pragma once

#include <string>

#include "orv/orvlevel.h"

// Writes that level to file, leaving the level itself (and the file it names) as it was.
// False when it could not be written (the message has been shown).
bool WriteTestLevel(ORVLEVEL& level, const VECTOR3D& eye, const std::string& file);
