#include "builder/commands.h"

#include <string>

#include "orv/encoding.h"
#include "orv/menu.h"

namespace builder {

namespace {

enum MENUROWKIND { POPUP, ITEM, SEPARATOR, END_POPUP };

struct MENUROW {
  MENUROWKIND kind;
  const char* caption;  // UTF-8 here; the menu holds Windows-1250
  int id;
  bool grayed;
};

// Top to bottom as the menu shows it; END_POPUP closes the innermost open popup.
constexpr MENUROW MENU_ROWS[] = {
    {POPUP, "&Fájl", 0, false},
    {ITEM, "Új", CM_FILENEW, true},
    {ITEM, "Megnyitás\tF3", CM_FILEOPEN, true},
    {ITEM, "Mentés\tF2", CM_FILESAVE, true},
    {ITEM, "Mentés másként", CM_FILESAVEAS, true},
    {ITEM, "Pálya neve…", CM_LEVELNAME, false},
    {ITEM, "Kipróbálás\tF5", CM_TESTPLAY, false},
    {ITEM, "Kilép", CM_FILEEXIT, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "&Objektumok", 0, false},
    {ITEM, "&Új szegmens\tAlt+S", CM_GROWSEGMENT, false},
    {ITEM, "Szegmens egyesítő mód\tCtrl+Alt+M", CM_JOINMODE, false},
    {ITEM, "Szegmenstípus beállítása\tS", CM_SEGMENTTYPES, false},
    {ITEM, "Szegmens törlése\tCtrl+Del", CM_DELETESEGMENT, false},
    {ITEM, "Csúcsok egyesítése", CM_WELDVERTICES, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Pont Z+\tCtrl+W", CM_POINTZPLUS, false},
    {ITEM, "Pont Z-\tCtrl+S", CM_POINTZMINUS, false},
    {ITEM, "Pont X+\tCtrl+D", CM_POINTXPLUS, false},
    {ITEM, "Pont X-\tCtrl+A", CM_POINTXMINUS, false},
    {ITEM, "Pont Y+\tCtrl+E", CM_POINTYPLUS, false},
    {ITEM, "Pont Y-\tCtrl+C", CM_POINTYMINUS, false},
    {ITEM, "&Köv pont az oldalon\tP", CM_NEXTCORNER, false},
    {ITEM, "Pont beállítások\tAlt+P", CM_POINTSETTINGS, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Textúra helyreállítása\tCtrl+Alt+T", CM_RESTORETEXTURE, false},
    {ITEM, "Textúrák\tCtrl+T", CM_TEXTURES, false},
    {ITEM, "Textúra alkalmazása\tT", CM_APPLYTEXTURE, false},
    {ITEM, "Textúra beállítás\tAlt+T", CM_TEXSETTINGS, false},
    {ITEM, "Textúrakoordináták számolása\tShift+T", CM_TEXCALCULATE, false},
    {ITEM, "Textúra törlése az oldalról\tShift+Del", CM_CLEARSIDETEXTURE, false},
    {ITEM, "Oldal színének beállítása\tC", CM_SIDECOLOUR, false},
    {ITEM, "Textúraillesztő mód\tCtrl+Shift+T", CM_FITMODE, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Faltípus beállítása\tW", CM_WALLTYPES, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "Világítás", 0, false},
    {ITEM, "Fényforrás elhelyezése\tCtrl+L", CM_NEWLIGHT, false},
    {ITEM, "Világítás kiszámítása\tCtrl+Alt+L", CM_COMPUTELIGHTING, false},
    {ITEM, "Legközelebbi fényforrás törlése", CM_DELETENEARESTLIGHT, false},
    {ITEM, "Teljes kivilágítás", CM_FULLLIGHTING, false},
    {ITEM, "Legközelebbi fényforrás beállítása", CM_LIGHTSETTINGS, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "Cuccok", 0, false},
    {POPUP, "Hajók, robotok", 0, false},
    {ITEM, "Ellenséges hajó", CM_PLACEENEMYSHIP, false},
    {END_POPUP, nullptr, 0, false},
    {POPUP, "Pontok", 0, false},
    {ITEM, "Legközelebbi pont törlése", CM_DELETENEARESTPOINT, false},
    {ITEM, "Egyfős játékos kezdőpont", CM_PLACESTARTPOINT, false},
    {END_POPUP, nullptr, 0, false},
    {POPUP, "Felvehető cuccok", 0, false},
    {ITEM, "+15 Energiabónusz", CM_PLACEENERGY, false},
    {ITEM, "1 db Tempest rakéta", CM_PLACETEMPEST, false},
    {ITEM, "+15 Pajzsbónusz", CM_PLACESHIELD, false},
    {ITEM, "Lézer", CM_PLACELASERBOOST, false},
    {ITEM, "Hajószint emelő", CM_PLACESHIPLEVEL, false},
    {END_POPUP, nullptr, 0, false},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "Legközelebbi cucc törlése", CM_DELETENEARESTTHING, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "S&zerkesztés", 0, false},
    {ITEM, "Visszavonás\tCtrl+Z", CM_UNDO, false},
    {ITEM, "Mégis\tCtrl+Y", CM_REDO, false},
    {END_POPUP, nullptr, 0, false},

    {POPUP, "&Súgó", 0, false},
    {ITEM, "&Help Topics", CM_HELPTOPICS, true},
    {SEPARATOR, nullptr, 0, false},
    {ITEM, "&About", CM_HELPABOUT, true},
    {END_POPUP, nullptr, 0, false},
};

constexpr int MAX_MENU_DEPTH = 4;

}  // namespace

std::unique_ptr<MENU> BuildEditorMenu() {
  auto bar = std::make_unique<MENU>();
  MENU* open[MAX_MENU_DEPTH] = {bar.get()};
  int depth = 0;
  for (const MENUROW& row : MENU_ROWS) {
    switch (row.kind) {
      case POPUP:
        open[depth + 1] = &open[depth]->AppendPopup(Utf8ToCp1250(row.caption).c_str());
        ++depth;
        break;
      case ITEM:
        open[depth]->AppendItem(Utf8ToCp1250(row.caption).c_str(), row.id, !row.grayed);
        break;
      case SEPARATOR:
        open[depth]->AppendSeparator();
        break;
      case END_POPUP:
        --depth;
        break;
    }
  }
  return bar;
}

const ACCELERATOR ACCELERATORS[ACCELERATOR_COUNT] = {
    {'S', KEYMOD_ALT, CM_GROWSEGMENT},
    {'P', 0, CM_NEXTCORNER},
    {'W', KEYMOD_CTRL, CM_POINTZPLUS},
    {'S', KEYMOD_CTRL, CM_POINTZMINUS},
    {'D', KEYMOD_CTRL, CM_POINTXPLUS},
    {'A', KEYMOD_CTRL, CM_POINTXMINUS},
    {'E', KEYMOD_CTRL, CM_POINTYPLUS},
    {'C', KEYMOD_CTRL, CM_POINTYMINUS},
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
};

int TranslateAccelerator(const KEYSTROKE& key) {
  if (!key.down) return 0;
  for (const ACCELERATOR& a : ACCELERATORS) {
    if (a.virtualKey == key.virtualKey && a.modifiers == key.modifiers) return a.command;
  }
  return 0;
}

}  // namespace builder
