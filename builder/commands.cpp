/*
 * Turns two constant tables into the editor's menu bar and its keyboard shortcuts. BuildEditorMenu
 * walks the flat menu rows once and nests them into popups, while TranslateAccelerator searches
 * the shortcut table for a keystroke; both lead to the same command ids. AcceleratorName and
 * CommandText go the other way, from a shortcut or an id back to readable text. The key names in
 * the menu captions are typed by hand and nothing here compares them with the shortcut table, so a
 * changed shortcut has to be edited in both places.
 */
#include "builder/commands.h"

#include <string>

#include "orv/encoding.h"
#include "orv/menu.h"

namespace builder {

namespace {

// POPUP and END_POPUP work like brackets: each POPUP row needs its own END_POPUP, and the rows
// between them become its contents.
enum MENUROWKIND { POPUP, ITEM, SEPARATOR, END_POPUP };

// One row of the flat menu table. Which fields count depends on kind: a POPUP uses only its
// caption, an ITEM uses all of them, and SEPARATOR and END_POPUP use none.
struct MENUROW {
  MENUROWKIND kind;
  // Windows-1250 bytes, with & before the mnemonic letter and the shortcut's name after a tab.
  // Null for separators and popup ends, so check kind before reading it.
  const char* caption;
  // 0 in every row that is not an ITEM.
  int id;
  // The state an item starts in, the inverse of the flag that AppendItem is given.
  bool grayed;
};

// Top to bottom as the menu shows it; END_POPUP closes the innermost open popup.
constexpr MENUROW MENU_ROWS[] = {
    {POPUP, "&Fájl"_cp1250, 0, false},
    {ITEM, "Új"_cp1250, CM_FILENEW, true},
    {ITEM, "Megnyitás\tF3"_cp1250, CM_FILEOPEN, true},
    {ITEM, "Mentés\tF2"_cp1250, CM_FILESAVE, true},
    {ITEM, "Mentés másként"_cp1250, CM_FILESAVEAS, true},
    {ITEM, "Pálya neve…"_cp1250, CM_LEVELNAME, false},
    {ITEM, "Kipróbálás\tF5"_cp1250, CM_TESTPLAY, false},
    {ITEM, "Hibák keresése\tF7"_cp1250, CM_CHECKLEVEL, false},
    {POPUP, RECENT_FILES_CAPTION, 0, false},
    {END_POPUP, nullptr, 0, false},
    {ITEM, "Kilép"_cp1250, CM_FILEEXIT, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "&Objektumok"_cp1250, 0, false},
    {ITEM, "&Új szegmens\tAlt+S"_cp1250, CM_GROWSEGMENT, false},
    {ITEM, "Szegmens egyesítő mód\tCtrl+Alt+M"_cp1250, CM_JOINMODE, false},
    {ITEM, "Szegmenstípus beállítása\tS"_cp1250, CM_SEGMENTTYPES, false},
    {ITEM, "Szegmens törlése\tCtrl+Del"_cp1250, CM_DELETESEGMENT, false},
    {ITEM, "Csúcsok egyesítése\tCtrl+Alt+W"_cp1250, CM_WELDVERTICES, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Pont Z+\tCtrl+W"_cp1250, CM_POINTZPLUS, false},
    {ITEM, "Pont Z-\tCtrl+S"_cp1250, CM_POINTZMINUS, false},
    {ITEM, "Pont X+\tCtrl+Shift+D"_cp1250, CM_POINTXPLUS, false},
    {ITEM, "Pont X-\tCtrl+Shift+A"_cp1250, CM_POINTXMINUS, false},
    {ITEM, "Pont Y+\tCtrl+E"_cp1250, CM_POINTYPLUS, false},
    {ITEM, "Pont Y-\tCtrl+Shift+C"_cp1250, CM_POINTYMINUS, false},
    {ITEM, "&Köv pont az oldalon\tP"_cp1250, CM_NEXTCORNER, false},
    {ITEM, "Pont beállítások\tAlt+P"_cp1250, CM_POINTSETTINGS, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Textúra helyreállítása\tCtrl+Alt+T"_cp1250, CM_RESTORETEXTURE, false},
    {ITEM, "Textúrák\tCtrl+T"_cp1250, CM_TEXTURES, false},
    {ITEM, "Textúra alkalmazása\tT"_cp1250, CM_APPLYTEXTURE, false},
    {ITEM, "Textúra beállítás\tAlt+T"_cp1250, CM_TEXSETTINGS, false},
    {ITEM, "Textúrakoordináták számolása\tShift+T"_cp1250, CM_TEXCALCULATE, false},
    {ITEM, "Textúra törlése az oldalról\tShift+Del"_cp1250, CM_CLEARSIDETEXTURE, false},
    {ITEM, "Oldal színének beállítása\tC"_cp1250, CM_SIDECOLOUR, false},
    {ITEM, "Textúraillesztő mód\tCtrl+Shift+T"_cp1250, CM_FITMODE, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Faltípus beállítása\tW"_cp1250, CM_WALLTYPES, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "&Világítás"_cp1250, 0, false},
    {ITEM, "Fényforrás elhelyezése\tCtrl+L"_cp1250, CM_NEWLIGHT, false},
    {ITEM, "Világítás kiszámítása\tCtrl+Alt+L"_cp1250, CM_COMPUTELIGHTING, false},
    {ITEM, "Legközelebbi fényforrás törlése"_cp1250, CM_DELETENEARESTLIGHT, false},
    {ITEM, "Teljes kivilágítás"_cp1250, CM_FULLLIGHTING, false},
    {ITEM, "Legközelebbi fényforrás beállítása"_cp1250, CM_LIGHTSETTINGS, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "&Cuccok"_cp1250, 0, false},
    {POPUP, "Hajók, robotok"_cp1250, 0, false},
    {ITEM, "Ellenséges hajó"_cp1250, CM_PLACEENEMYSHIP, false},
    {END_POPUP, nullptr, 0, false},
    {POPUP, "Pontok"_cp1250, 0, false},
    {ITEM, "Legközelebbi pont törlése"_cp1250, CM_DELETENEARESTPOINT, false},
    {ITEM, "Egyfős játékos kezdőpont"_cp1250, CM_PLACESTARTPOINT, false},
    {END_POPUP, nullptr, 0, false},
    {POPUP, "Felvehető cuccok"_cp1250, 0, false},
    {ITEM, "+15 Energiabónusz"_cp1250, CM_PLACEENERGY, false},
    {ITEM, "1 db Tempest rakéta"_cp1250, CM_PLACETEMPEST, false},
    {ITEM, "+15 Pajzsbónusz"_cp1250, CM_PLACESHIELD, false},
    {ITEM, "Lézer"_cp1250, CM_PLACELASERBOOST, false},
    {ITEM, "Hajószint emelő"_cp1250, CM_PLACESHIPLEVEL, false},
    {END_POPUP, nullptr, 0, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Legközelebbi cucc törlése"_cp1250, CM_DELETENEARESTTHING, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "S&zerkesztés"_cp1250, 0, false},
    {ITEM, "Visszavonás\tCtrl+Z"_cp1250, CM_UNDO, false},
    {ITEM, "Mégis\tCtrl+Y"_cp1250, CM_REDO, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Másolás\tCtrl+C"_cp1250, CM_COPY, false},
    {ITEM, "Kivágás\tCtrl+X"_cp1250, CM_CUT, false},
    {ITEM, "Beillesztés\tCtrl+V"_cp1250, CM_PASTE, false},
    {ITEM, "Megkettőzés\tCtrl+D"_cp1250, CM_DUPLICATE, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Mindent kijelöl\tCtrl+A"_cp1250, CM_SELECTALL, false},
    {ITEM, "Kijelölés megszüntetése\tEsc"_cp1250, CM_SELECTNONE, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "Csopo&rt"_cp1250, 0, false},
    {ITEM, "Mozgatás X+\tAlt+Right"_cp1250, CM_MOVEXPLUS, false},
    {ITEM, "Mozgatás X-\tAlt+Left"_cp1250, CM_MOVEXMINUS, false},
    {ITEM, "Mozgatás Y+\tAlt+Up"_cp1250, CM_MOVEYPLUS, false},
    {ITEM, "Mozgatás Y-\tAlt+Down"_cp1250, CM_MOVEYMINUS, false},
    {ITEM, "Mozgatás Z+\tAlt+PgUp"_cp1250, CM_MOVEZPLUS, false},
    {ITEM, "Mozgatás Z-\tAlt+PgDn"_cp1250, CM_MOVEZMINUS, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Forgatás X körül 90°\tCtrl+Alt+X"_cp1250, CM_TURNX, false},
    {ITEM, "Forgatás Y körül 90°\tCtrl+Alt+Y"_cp1250, CM_TURNY, false},
    {ITEM, "Forgatás Z körül 90°\tCtrl+Alt+Z"_cp1250, CM_TURNZ, false},
    {ITEM, "Forgatás…\tCtrl+Alt+R"_cp1250, CM_TURNBY, false},
    {ITEM, "Tükrözés X mentén\tShift+Alt+X"_cp1250, CM_MIRRORX, false},
    {ITEM, "Tükrözés Y mentén\tShift+Alt+Y"_cp1250, CM_MIRRORY, false},
    {ITEM, "Tükrözés Z mentén\tShift+Alt+Z"_cp1250, CM_MIRRORZ, false},
    {ITEM, "Nagyítás…\tCtrl+Alt+N"_cp1250, CM_SCALEBY, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Textúra a kijelölésre\tShift+Alt+T"_cp1250, CM_GROUPTEXTURE, false},
    {ITEM, "Textúra illesztése a kijelölésen\tShift+Alt+F"_cp1250, CM_GROUPFIT, false},
    {ITEM, "Textúra helyreállítása a kijelölésen\tShift+Alt+R"_cp1250, CM_GROUPRESTORE, false},
    {ITEM, "Faltípus a kijelölésre\tShift+Alt+W"_cp1250, CM_GROUPWALLTYPE, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Sűrűbb rács\t["_cp1250, CM_GRIDFINER, false},
    {ITEM, "Ritkább rács\t]"_cp1250, CM_GRIDCOARSER, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "&Nézet"_cp1250, 0, false},
    {ITEM, "Ugrás szegmensre…\tCtrl+G"_cp1250, CM_GOTOSEGMENT, false},
    {ITEM, "Kamera a kezdőpontra\tHome"_cp1250, CM_HOMECAMERA, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Térképnézetek\tF4"_cp1250, CM_VIEWLAYOUT, false},
    {ITEM, "Rács\tG"_cp1250, CM_GRIDSHOWN, false},
    {END_POPUP, nullptr, 0, false},

    // Alt+S is the accelerator of "Új szegmens": the help menu takes the G.
    {POPUP, "Sú&gó"_cp1250, 0, false},
    {ITEM, "&Billentyűk"_cp1250, CM_HELPTOPICS, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "&Névjegy"_cp1250, CM_HELPABOUT, false},
    {END_POPUP, nullptr, 0, false},
};

// Counts the bar itself as level 0, so at most three popups can be open inside one another. The
// table now needs two, as in the recent files under the file menu. Nothing checks the limit, so
// deeper nesting must raise it.
constexpr int MAX_MENU_DEPTH = 4;

}  // namespace

// Builds the tree in one pass, using open as a stack: open[0] is the bar and open[depth] is the
// menu that receives the next row. For the two popups inside \"&Cuccok\", the first goes to
// open[2], its END_POPUP drops depth back to 1, and the second is therefore added beside it, not
// inside it.
std::unique_ptr<MENU> BuildEditorMenu() {
  auto bar = std::make_unique<MENU>();
  MENU* open[MAX_MENU_DEPTH] = {bar.get()};
  int depth = 0;
  for (const MENUROW& row : MENU_ROWS) {
    switch (row.kind) {
      case POPUP:
        // The address of the new popup is kept while its rows are added. Its parent gets no
        // further rows until the popup is closed, because rows always go to the innermost open
        // menu.
        open[depth + 1] = &open[depth]->AppendPopup(row.caption);
        ++depth;
        break;
      case ITEM:
        open[depth]->AppendItem(row.caption, row.id, !row.grayed);
        break;
      case SEPARATOR:
        open[depth]->AppendSeparator();
        break;
      case END_POPUP:
        // Only the depth changes; the stale pointer above it is overwritten by the next POPUP. An
        // END_POPUP too many would take depth to -1 and index before the array.
        --depth;
        break;
    }
  }
  return bar;
}

// The size is fixed by ACCELERATOR_COUNT in the header, so a new row must raise it too: extra rows
// do not compile, and too few leave zeroed entries at the end. Function keys are written as
// offsets, so KEY_F1 + 2 is F3. A command may have several rows, as CM_REDO has for Ctrl+Y and
// Ctrl+Shift+Z, but each key and modifier pair should appear once, since the search stops at the
// first match.
const ACCELERATOR ACCELERATORS[ACCELERATOR_COUNT] = {
    {'S', KEYMOD_ALT, CM_GROWSEGMENT},
    {'P', 0, CM_NEXTCORNER},
    {'W', KEYMOD_CTRL, CM_POINTZPLUS},
    {'S', KEYMOD_CTRL, CM_POINTZMINUS},
    {'D', KEYMOD_CTRL | KEYMOD_SHIFT, CM_POINTXPLUS},
    {'A', KEYMOD_CTRL | KEYMOD_SHIFT, CM_POINTXMINUS},
    {'E', KEYMOD_CTRL, CM_POINTYPLUS},
    {'C', KEYMOD_CTRL | KEYMOD_SHIFT, CM_POINTYMINUS},
    {'T', KEYMOD_CTRL | KEYMOD_ALT, CM_RESTORETEXTURE},
    {'M', KEYMOD_CTRL | KEYMOD_ALT, CM_JOINMODE},
    {'T', KEYMOD_CTRL, CM_TEXTURES},
    {'T', 0, CM_APPLYTEXTURE},
    {'W', 0, CM_WALLTYPES},
    {'T', KEYMOD_ALT, CM_TEXSETTINGS},
    {'T', KEYMOD_SHIFT, CM_TEXCALCULATE},
    {'P', KEYMOD_ALT, CM_POINTSETTINGS},
    {KEY_DELETE, KEYMOD_CTRL, CM_DELETESEGMENT},
    {KEY_DELETE, KEYMOD_SHIFT, CM_CLEARSIDETEXTURE},
    {'C', 0, CM_SIDECOLOUR},
    {'L', KEYMOD_CTRL, CM_NEWLIGHT},
    {'L', KEYMOD_CTRL | KEYMOD_ALT, CM_COMPUTELIGHTING},
    {'S', 0, CM_SEGMENTTYPES},
    {KEY_F1 + 2, 0, CM_FILEOPEN},
    {KEY_F1 + 1, 0, CM_FILESAVE},
    {'T', KEYMOD_CTRL | KEYMOD_SHIFT, CM_FITMODE},
    {'Z', KEYMOD_CTRL, CM_UNDO},
    {'Y', KEYMOD_CTRL, CM_REDO},
    {'Z', KEYMOD_CTRL | KEYMOD_SHIFT, CM_REDO},
    {KEY_F1 + 4, 0, CM_TESTPLAY},
    {KEY_F1 + 6, 0, CM_CHECKLEVEL},
    {'A', KEYMOD_CTRL, CM_SELECTALL},
    {KEY_ESCAPE, 0, CM_SELECTNONE},
    {'C', KEYMOD_CTRL, CM_COPY},
    {'X', KEYMOD_CTRL, CM_CUT},
    {'V', KEYMOD_CTRL, CM_PASTE},
    {'D', KEYMOD_CTRL, CM_DUPLICATE},
    {KEY_RIGHT, KEYMOD_ALT, CM_MOVEXPLUS},
    {KEY_LEFT, KEYMOD_ALT, CM_MOVEXMINUS},
    {KEY_UP, KEYMOD_ALT, CM_MOVEYPLUS},
    {KEY_DOWN, KEYMOD_ALT, CM_MOVEYMINUS},
    {KEY_PAGEUP, KEYMOD_ALT, CM_MOVEZPLUS},
    {KEY_PAGEDOWN, KEYMOD_ALT, CM_MOVEZMINUS},
    {'X', KEYMOD_CTRL | KEYMOD_ALT, CM_TURNX},
    {'Y', KEYMOD_CTRL | KEYMOD_ALT, CM_TURNY},
    {'Z', KEYMOD_CTRL | KEYMOD_ALT, CM_TURNZ},
    {'R', KEYMOD_CTRL | KEYMOD_ALT, CM_TURNBY},
    {'X', KEYMOD_SHIFT | KEYMOD_ALT, CM_MIRRORX},
    {'Y', KEYMOD_SHIFT | KEYMOD_ALT, CM_MIRRORY},
    {'Z', KEYMOD_SHIFT | KEYMOD_ALT, CM_MIRRORZ},
    {'N', KEYMOD_CTRL | KEYMOD_ALT, CM_SCALEBY},
    {'T', KEYMOD_SHIFT | KEYMOD_ALT, CM_GROUPTEXTURE},
    {'F', KEYMOD_SHIFT | KEYMOD_ALT, CM_GROUPFIT},
    {'R', KEYMOD_SHIFT | KEYMOD_ALT, CM_GROUPRESTORE},
    {'W', KEYMOD_SHIFT | KEYMOD_ALT, CM_GROUPWALLTYPE},
    {KEY_LEFTBRACKET, 0, CM_GRIDFINER},
    {KEY_RIGHTBRACKET, 0, CM_GRIDCOARSER},
    {'W', KEYMOD_CTRL | KEYMOD_ALT, CM_WELDVERTICES},
    {'G', KEYMOD_CTRL, CM_GOTOSEGMENT},
    {KEY_HOME, 0, CM_HOMECAMERA},
    {KEY_F1 + 3, 0, CM_VIEWLAYOUT},
    {'G', 0, CM_GRIDSHOWN},
};

int TranslateAccelerator(const KEYSTROKE& key) {
  // Releases are ignored, otherwise one press would run its command twice.
  if (!key.down) return 0;
  for (const ACCELERATOR& a : ACCELERATORS) {
    // Modifiers must be equal, not merely include the ones listed. That keeps T, Ctrl+T and
    // Ctrl+Alt+T apart whatever their order in the table; a test for contained bits would let
    // plain T match all three.
    if (a.virtualKey == key.virtualKey && a.modifiers == key.modifiers) return a.command;
  }
  return 0;
}

}  // namespace builder

namespace builder {

namespace {

// Pairs a key that is neither a letter nor a function key with the name the menu captions use for
// it.
struct KEYNAME {
  int32_t virtualKey;
  const char* name;
};
// Has to cover every such key in ACCELERATORS. A key left out is not reported: AcceleratorName
// would print its code as a character.
constexpr KEYNAME KEY_NAMES[] = {
    {KEY_DELETE, "Del"},     {KEY_ESCAPE, "Esc"},      {KEY_LEFT, "Left"},       {KEY_RIGHT, "Right"},
    {KEY_UP, "Up"},          {KEY_DOWN, "Down"},       {KEY_PAGEUP, "PgUp"},     {KEY_PAGEDOWN, "PgDn"},
    {KEY_HOME, "Home"},      {KEY_LEFTBRACKET, "["},   {KEY_RIGHTBRACKET, "]"},
};

}  // namespace

// Modifiers are added in a fixed order, Ctrl, Shift, Alt, which is the order the menu captions
// use. 'T' with KEYMOD_CTRL and KEYMOD_SHIFT gives \"Ctrl+Shift+T\".
std::string AcceleratorName(const ACCELERATOR& a) {
  std::string name;
  if (a.modifiers & KEYMOD_CTRL) name += "Ctrl+";
  if (a.modifiers & KEYMOD_SHIFT) name += "Shift+";
  if (a.modifiers & KEYMOD_ALT) name += "Alt+";
  // Relies on the function key codes being consecutive: KEY_F1 + 3 gives 3 + 1, so \"F4\".
  if (a.virtualKey >= KEY_F1 && a.virtualKey <= KEY_F12) return name + "F" + std::to_string(a.virtualKey - KEY_F1 + 1);
  for (const KEYNAME& k : KEY_NAMES) {
    if (k.virtualKey == a.virtualKey) return name + k.name;
  }
  // What remains is taken to be an upper-case letter, whose key code is its own character. This
  // has to come last, after the named keys have been looked up.
  return name + static_cast<char>(a.virtualKey);
}

// Returns the text of the first item with this id, still in Windows-1250.
std::string CommandText(int command) {
  for (const MENUROW& row : MENU_ROWS) {
    // The test of kind skips popups and separators, whose id is 0, so asking for command 0 never
    // reaches a null caption.
    if (row.kind != ITEM || row.id != command) continue;
    std::string text, accelerator;
    SplitMenuCaption(row.caption, text, accelerator);
    return text;
  }
  // Reached for ids without a row in the table, such as CM_RECENT0 and those after it, whose popup
  // is empty there.
  return {};
}

}  // namespace builder
