/*
 * Loads the shared models and copies their bounds into things. A model pointer already set is
 * kept, so LoadThingModels can be called again; TakeModelBounds calls it when the model it needs
 * is still null.
 */
#include "orv/thingmodels.h"

#include "orv/spaceship.h"
#include "orv/thing.h"
#include "orv/trimesh.h"
#include "orv/vector3d.h"

TRIMESH* MissileModel = nullptr;
TRIMESH* LaserModel = nullptr;
TRIMESH* ShipLevelModel = nullptr;
TRIMESH* LaserBoostModel = nullptr;
TRIMESH* EnergyModel = nullptr;
TRIMESH* ShieldModel = nullptr;

namespace {

struct MODELFILE {
  TRIMESH** model;
  const char* fileName;
  float scale;
};

constexpr MODELFILE MODEL_FILES[] = {
    {&MissileModel, "Tempest.lwo", 10.0f},      {&LaserModel, "LaserBase.lwo", 10.0f},
    {&ShipLevelModel, "pShipLevel.lwo", 30.0f}, {&LaserBoostModel, "pLaserBoost.lwo", 10.0f},
    {&EnergyModel, "pEnergy.lwo", 5.0f},        {&ShieldModel, "pShield.lwo", 5.0f},
};

}  // namespace

void LoadThingModels() {
  LoadShipModel();
  for (const MODELFILE& file : MODEL_FILES) {
    if (!*file.model) *file.model = new TRIMESH(file.fileName, file.scale);
  }
}

// The model comes as a reference to the pointer itself, so it shows the value LoadThingModels has
// just stored; a copied pointer would still be null.
void TakeModelBounds(THING& thing, TRIMESH* const& model) {
  if (!model) LoadThingModels();
  model->GetBounds(thing.boxMinX, thing.boxMaxX, thing.boxMinY, thing.boxMaxY, thing.boxMinZ, thing.boxMaxZ,
                   thing.radius, thing.innerRadius);
}
