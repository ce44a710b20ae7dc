// The editor's operations written as the plain scans they are defined by, for the tests
// and benchmarks of the faster forms in the editor's library.
#pragma once

#include "orv/orvlevel.h"

// Every vertex slot against every segment's eight corners.
void RemoveUnusedVerticesScan(ORVLEVEL& level);
