// Finding the files that levels name. Levels are made where letter case does not matter,
// so a stored name may differ from the file's in case alone.
#pragma once

#include <string>

// The path of the file named: the name as given when it exists, else the one entry of
// each folder on the way (and of the file itself) that matches without regard to letter
// case (ASCII), the first in name order when several do. Empty when there is none.
// '\' in the name is read as '/'.
std::string FindFileIgnoringCase(const std::string& name);
