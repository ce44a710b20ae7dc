// Putting things and start points at the camera and removing the nearest one.
#pragma once

#include "orv/edit/camera.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"

// Each returns the slot taken, or -1 when the table is full (nothing is kept then).
// An enemy ship takes the camera's pose and heads for where it was put.
int PlaceEnemyShip(ORVLEVEL& level, const EDITCAMERA& camera);
// Items face (0, 0, 1) whatever the camera's orientation.
int PlaceItem(ORVLEVEL& level, ITEMKIND kind, const VECTOR3D& eye);
int PlaceStartPoint(ORVLEVEL& level, const VECTOR3D& eye);

// Of equal distances the lowest slot goes.
void DeleteNearestSpecPoint(ORVLEVEL& level, const VECTOR3D& eye);
void DeleteNearestThing(ORVLEVEL& level, const VECTOR3D& eye);
