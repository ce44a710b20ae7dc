// The models of the things, one program-wide mesh per model file, loaded once at start, and
// what every class with a model takes from it: its bounds. Drawing them is the painter's.
#pragma once

class THING;
class TRIMESH;

extern TRIMESH* MissileModel;     // "Tempest.lwo", scale 10: missiles and missile items
extern TRIMESH* LaserModel;       // "LaserBase.lwo", scale 10
extern TRIMESH* ShipLevelModel;   // "pShipLevel.lwo", scale 30
extern TRIMESH* LaserBoostModel;  // "pLaserBoost.lwo", scale 10
extern TRIMESH* EnergyModel;      // "pEnergy.lwo", scale 5
extern TRIMESH* ShieldModel;      // "pShield.lwo", scale 5

// Loads every model that is not loaded yet (ShipModel among them), from the working
// directory; a missing file ends the program with its name. Programs call it at start; the
// helper below and the drawing call it for a model that is not there yet, so that no thing is ever
// made or drawn without its model.
void LoadThingModels();

// The model's box and both radii become the thing's. The model is one of the program-wide
// references above, read after loading.
void TakeModelBounds(THING& thing, TRIMESH* const& model);
