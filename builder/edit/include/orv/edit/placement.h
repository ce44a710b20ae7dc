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
// The thing just placed at the eye (slot; -1 does nothing) moves to where the camera shows
// it: three of its radii ahead on the camera's axis, or, where that point is not free
// (outside every segment, or nearer a wall than its radius), the free point nearest to it
// on the way back to the eye; and it faces the way the camera faces. Returns the slot.
int PlaceInView(ORVLEVEL& level, int slot, const EDITCAMERA& camera);

// Of equal distances the lowest slot goes.
void DeleteNearestSpecPoint(ORVLEVEL& level, const VECTOR3D& eye);
void DeleteNearestThing(ORVLEVEL& level, const VECTOR3D& eye);
