// The editor's command ids (the menu items and the accelerators that stand for them), the
// menu bar built from its table, and the accelerator table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orv/encoding.h"
#include "orv/keys.h"

class MENU;

namespace builder {

enum COMMANDID : int {
  CM_FILENEW = 11842,
  CM_FILEOPEN = 11843,
  CM_FILESAVE = 11844,
  CM_FILESAVEAS = 11845,
  CM_FILEEXIT = 11846,
  CM_GROWSEGMENT = 11847,
  CM_HELPTOPICS = 11848,
  CM_HELPABOUT = 11849,
  CM_NEXTCORNER = 11850,
  CM_POINTZPLUS = 11851,
  CM_POINTZMINUS = 11852,
  CM_POINTXPLUS = 11853,
  CM_POINTXMINUS = 11854,
  CM_POINTYPLUS = 11855,
  CM_POINTYMINUS = 11856,
  CM_RESTORETEXTURE = 11857,
  CM_JOINMODE = 11858,
  CM_TEXTURES = 11859,
  CM_APPLYTEXTURE = 11860,
  CM_WALLTYPES = 11861,
  CM_TEXSETTINGS = 11862,
  CM_TEXCALCULATE = 11863,
  CM_POINTSETTINGS = 11864,
  CM_DELETESEGMENT = 11865,
  CM_CLEARSIDETEXTURE = 11866,
  CM_SIDECOLOUR = 11867,
  CM_NEWLIGHT = 11868,
  CM_COMPUTELIGHTING = 11869,
  CM_DELETENEARESTLIGHT = 11870,
  CM_FULLLIGHTING = 11871,
  CM_SEGMENTTYPES = 11872,
  CM_PLACEENEMYSHIP = 11873,
  CM_PLACESTARTPOINT = 11874,
  CM_DELETENEARESTPOINT = 11875,
  CM_DELETENEARESTTHING = 11876,
  CM_PLACESHIELD = 11877,
  CM_PLACEENERGY = 11878,
  CM_PLACETEMPEST = 11879,
  CM_PLACELASERBOOST = 11880,
  CM_PLACESHIPLEVEL = 11881,
  CM_FITMODE = 11882,
  // The editor's own commands beyond the resource's.
  CM_UNDO = 11883,
  CM_REDO = 11884,
  CM_TESTPLAY = 11885,
  CM_LEVELNAME = 11886,
  CM_WELDVERTICES = 11887,
  CM_LIGHTSETTINGS = 11888,
  CM_CHECKLEVEL = 11889,
  // Groups: selections of many, the clipboard, transforms, textures at once, the grid.
  CM_SELECTALL = 11950,
  CM_SELECTNONE = 11951,
  CM_COPY = 11952,
  CM_CUT = 11953,
  CM_PASTE = 11954,
  CM_DUPLICATE = 11955,
  CM_MOVEXPLUS = 11956,
  CM_MOVEXMINUS = 11957,
  CM_MOVEYPLUS = 11958,
  CM_MOVEYMINUS = 11959,
  CM_MOVEZPLUS = 11960,
  CM_MOVEZMINUS = 11961,
  CM_TURNX = 11962,
  CM_TURNY = 11963,
  CM_TURNZ = 11964,
  CM_TURNBY = 11965,
  CM_MIRRORX = 11966,
  CM_MIRRORY = 11967,
  CM_MIRRORZ = 11968,
  CM_SCALEBY = 11969,
  CM_GROUPTEXTURE = 11970,
  CM_GROUPFIT = 11971,
  CM_GROUPWALLTYPE = 11972,
  CM_GRIDFINER = 11973,
  CM_GRIDCOARSER = 11974,
  // Getting around and help.
  CM_GOTOSEGMENT = 11975,
  CM_HOMECAMERA = 11976,
  CM_VIEWLAYOUT = 11977,
  CM_GRIDSHOWN = 11978,
  CM_GROUPRESTORE = 11979,
  CM_RECENT0 = 11980,  // CM_RECENT0 + n: the n-th of the recent files
};
constexpr int RECENT_FILE_COUNT = 8;
// The Fájl menu's submenu of the recent files, filled while the editor runs.
constexpr const char* RECENT_FILES_CAPTION = "Legutóbbi fájlok"_cp1250;

// The menu bar exactly as the editor's menu resource holds it (captions Windows-1250,
// the accelerator's name after a tab), every item in the state the resource gives it.
std::unique_ptr<MENU> BuildEditorMenu();

struct ACCELERATOR {
  int32_t virtualKey;  // VIRTUALKEY or an upper-case letter
  uint32_t modifiers;  // exactly these KEYMOD_* held, no others
  int command;
};
constexpr int ACCELERATOR_COUNT = 61;
extern const ACCELERATOR ACCELERATORS[ACCELERATOR_COUNT];

// The command a key-down stands for, or 0.
int TranslateAccelerator(const KEYSTROKE& key);

// How the menus name an accelerator ("Ctrl+Shift+W"), and the menu's text of a command
// without its mnemonic mark and key (Windows-1250); empty for a command not in the menu.
std::string AcceleratorName(const ACCELERATOR& accelerator);
std::string CommandText(int command);

}  // namespace builder
