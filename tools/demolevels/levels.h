// The demo levels, each built through the editor's operations and saved into the data
// directory (the working directory while they are built).
#pragma once

// Each returns false, with a message on stderr, when its level could not be made.
bool BuildTraining();
bool BuildArena();
bool BuildLarge();
