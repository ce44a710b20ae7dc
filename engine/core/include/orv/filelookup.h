// Finding the files that levels name. Levels are made where letter case does not matter,
// so a stored name may differ from the file's in case alone.
#pragma once

#include <string>

// The path of the file named: the name as given when it exists, else the one entry of
// each folder on the way (and of the file itself) that matches without regard to letter
// case (ASCII), the first in name order when several do. Empty when there is none.
// '\' in the name is read as '/'.
std::string FindFileIgnoringCase(const std::string& name);

// The data folder of the texture names: where a bare name lives. Empty (the default) is the
// working directory, which the programs make the data folder at start; a tool that runs
// elsewhere names it.
void SetTextureDataFolder(const std::string& folder);
const std::string& TextureDataFolder();

// The file a level's texture name stands for: a relative name beside the level first (when
// levelFolder is not empty), then in the data folder, each as FindFileIgnoringCase finds
// it. Names written relative to the data folder ("..\" and all) are found there. Empty
// when there is none.
std::string FindTextureFile(const std::string& storedName, const std::string& levelFolder);

// How a level in levelFolder names the file: bare for a file of the data folder, else
// relative to levelFolder (relative to the data folder for a level not saved yet), with
// '\' between the parts, so that a level moved with its texture folder still finds them.
std::string StoredTextureName(const std::string& file, const std::string& levelFolder);
