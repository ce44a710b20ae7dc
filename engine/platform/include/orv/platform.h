// The services of services.h with the desktop's part: message boxes.
#pragma once

#include "orv/services.h"

// Each program that a person works with turns boxes on at its start; without them
// messages only reach stderr (tools, tests).
void SetMessageBoxesEnabled(bool enabled);
