// The editor's accelerator table and menu resource.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "builder/commands.h"
#include "orv/encoding.h"
#include "orv/menu.h"

using namespace builder;

namespace {

// Starts from a zeroed keystroke, so a field not set here holds zero. The modifiers argument is
// the whole set of keys held, KEYMOD bits or'ed together, and passing down as false makes the
// key-up that one row of the table expects to give no command.
KEYSTROKE Key(int32_t virtualKey, uint32_t modifiers, bool down = true) {
  KEYSTROKE k{};
  k.virtualKey = virtualKey;
  k.modifiers = modifiers;
  k.down = down;
  return k;
}

// Every command item of the menu and its submenus, by id, with its caption in UTF-8.
void CollectItems(const MENU& menu, std::map<int, std::string>& items) {
  // Walks each popup depth first into the same map, so an item is found whatever its depth. Two
  // items with one id share an entry and the later caption stays: the size of the map counts
  // distinct ids, not menu lines.
  for (const MENU::ITEM& item : menu.Items()) {
    // The popup test comes first because a title that opens a submenu is no command; its caption
    // and id stay out of the map.
    if (item.popup) {
      CollectItems(*item.popup, items);
    } else if (!item.separator) {
      items[item.id] = Cp1250ToUtf8(item.caption);
    }
  }
}

// The captions of a popup's entries, "-" for a separator and "name>" for a submenu.
std::vector<std::string> Listing(const MENU& menu) {
  // Lists a single level in menu order and does not descend, unlike CollectItems, so a position in
  // the result is also the position in Items(). A caption keeps its & and the tab before its key
  // name.
  std::vector<std::string> out;
  for (const MENU::ITEM& item : menu.Items()) {
    if (item.separator)
      out.push_back("-");
    else
      out.push_back(Cp1250ToUtf8(item.caption) + (item.popup ? ">" : ""));
  }
  return out;
}

}  // namespace

// The modifiers have to match as a whole. S alone gives CM_SEGMENTTYPES, with Alt CM_GROWSEGMENT,
// with Ctrl CM_POINTZMINUS, and with Ctrl+Shift nothing. A 0 means that no accelerator takes the
// key, which leaves it free for the camera.
TEST(EditorAccelerators, KeysWithExactlyTheirModifiersBecomeCommands) {
  struct {
    const char* what;
    KEYSTROKE key;
    int command;
  } const cases[] = {
      {"Ctrl+S moves the corner, it is not Save", Key('S', KEYMOD_CTRL), CM_POINTZMINUS},
      {"Ctrl+C copies: its corner move went to Ctrl+Shift+C", Key('C', KEYMOD_CTRL), CM_COPY},
      {"Ctrl+Shift+C", Key('C', KEYMOD_CTRL | KEYMOD_SHIFT), CM_POINTYMINUS},
      {"Ctrl+Shift+D", Key('D', KEYMOD_CTRL | KEYMOD_SHIFT), CM_POINTXPLUS},
      {"Ctrl+X", Key('X', KEYMOD_CTRL), CM_CUT},
      {"Ctrl+V", Key('V', KEYMOD_CTRL), CM_PASTE},
      {"Ctrl+D duplicates", Key('D', KEYMOD_CTRL), CM_DUPLICATE},
      {"Ctrl+A selects all", Key('A', KEYMOD_CTRL), CM_SELECTALL},
      {"Esc clears the group", Key(KEY_ESCAPE, 0), CM_SELECTNONE},
      {"Alt+Right moves the group", Key(KEY_RIGHT, KEYMOD_ALT), CM_MOVEXPLUS},
      {"Ctrl+Alt+Y turns it", Key('Y', KEYMOD_CTRL | KEYMOD_ALT), CM_TURNY},
      {"Shift+Alt+Z mirrors it", Key('Z', KEYMOD_SHIFT | KEYMOD_ALT), CM_MIRRORZ},
      {"[ a finer grid", Key(KEY_LEFTBRACKET, 0), CM_GRIDFINER},
      {"] a coarser one", Key(KEY_RIGHTBRACKET, 0), CM_GRIDCOARSER},
      {"S alone", Key('S', 0), CM_SEGMENTTYPES},
      {"Alt+S", Key('S', KEYMOD_ALT), CM_GROWSEGMENT},
      {"F2 saves", Key(KEY_F1 + 1, 0), CM_FILESAVE},
      {"F3 opens", Key(KEY_F1 + 2, 0), CM_FILEOPEN},
      {"Ctrl+Alt+M", Key('M', KEYMOD_CTRL | KEYMOD_ALT), CM_JOINMODE},
      {"Ctrl+Shift+T", Key('T', KEYMOD_CTRL | KEYMOD_SHIFT), CM_FITMODE},
      {"Ctrl+Alt+T", Key('T', KEYMOD_CTRL | KEYMOD_ALT), CM_RESTORETEXTURE},
      {"Ctrl+Del", Key(KEY_DELETE, KEYMOD_CTRL), CM_DELETESEGMENT},
      {"Shift+Del", Key(KEY_DELETE, KEYMOD_SHIFT), CM_CLEARSIDETEXTURE},
      {"P", Key('P', 0), CM_NEXTCORNER},
      {"Ctrl+Alt+L", Key('L', KEYMOD_CTRL | KEYMOD_ALT), CM_COMPUTELIGHTING},
      // Camera keys pass through unless the table names them with a modifier.
      {"plain Delete rolls the camera", Key(KEY_DELETE, 0), 0},
      {"keypad 8", Key(KEY_NUMPAD0 + 8, 0), 0},
      {"Up arrow", Key(KEY_UP, 0), 0},
      {"Enter", Key(KEY_RETURN, 0), 0},
      {"an extra modifier", Key('S', KEYMOD_CTRL | KEYMOD_SHIFT), 0},
      {"plain Right flies the camera", Key(KEY_RIGHT, 0), 0},
      {"Ctrl+Shift+Alt+T", Key('T', KEYMOD_CTRL | KEYMOD_SHIFT | KEYMOD_ALT), 0},
      {"a key-up", Key('P', 0, false), 0},
      {"F4 cycles the views", Key(KEY_F1 + 3, 0), CM_VIEWLAYOUT},
      {"G turns the grid on and off", Key('G', 0), CM_GRIDSHOWN},
  };
  for (const auto& c : cases) {
    // Every row fails on the same source line, so the trace is what tells which keystroke went
    // wrong.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TranslateAccelerator(c.key), c.command);
  }
}

TEST(EditorAccelerators, DistinctKeysEachOnAMenuItem) {
  const std::unique_ptr<MENU> menu = BuildEditorMenu();
  std::map<int, std::string> items;
  CollectItems(*menu, items);
  // A key is the pair of virtual key and modifiers. The set drops a repeated pair, so two
  // accelerators on the same keystroke leave it smaller than ACCELERATOR_COUNT, and the size check
  // after the loop fails.
  std::set<std::pair<int32_t, uint32_t>> keys;
  for (const ACCELERATOR& a : ACCELERATORS) {
    keys.insert({a.virtualKey, a.modifiers});
    SCOPED_TRACE(a.command);
    // Every accelerator stands for an item of the menu, whose caption names a key.
    ASSERT_EQ(items.count(a.command), 1u);
    // The lookup by [] would add an empty caption for an unknown id; the ASSERT before it ends the
    // test first. The tab separates an item's caption from the key name shown beside it.
    EXPECT_NE(items[a.command].find('\t'), std::string::npos);
  }
  EXPECT_EQ(keys.size(), static_cast<size_t>(ACCELERATOR_COUNT));
}

// Alt and a title's letter opens that title's menu, unless an accelerator takes the key
// first: each title has a letter of its own that no Alt accelerator takes.
TEST(EditorMenu, EveryTitleHasAnAltLetterNoAcceleratorTakes) {
  const std::unique_ptr<MENU> menu = BuildEditorMenu();
  std::set<char> letters;
  // Only the titles of the bar are visited. The letters marked inside the popups may repeat, as
  // S&zerkesztés and others on the bar may not.
  for (const MENU::ITEM& title : menu->Items()) {
    SCOPED_TRACE(title.caption);
    const char letter = MenuMnemonic(title.caption);
    // A 0 means that the title marks no letter. The test stops there, since the checks below would
    // then compare nothing useful.
    ASSERT_NE(letter, 0);
    EXPECT_TRUE(letters.insert(letter).second) << "two titles share " << letter;
    for (const ACCELERATOR& a : ACCELERATORS) {
      // The modifiers are compared for equality, not tested for the Alt bit: Ctrl+Alt+M does not
      // take Alt+M away from a title. The letter is compared with a virtual key, which for letters
      // is the capital's code, as in the table above.
      EXPECT_FALSE(a.modifiers == KEYMOD_ALT && a.virtualKey == letter) << "Alt+" << letter << " is an accelerator";
    }
  }
}

TEST(EditorMenu, PopupsSubmenusSeparatorsAndGrayedItemsAsTheResourceHasThem) {
  const std::unique_ptr<MENU> menu = BuildEditorMenu();
  // Listing turns the code page 1250 captions into UTF-8, the encoding of the literals here. The
  // order of the titles matters below as well, because each popup is reached by its index in the
  // bar: 0 is Fájl, 4 is Szerkesztés, 7 is Súgó.
  EXPECT_EQ(Listing(*menu), (std::vector<std::string>{"&Fájl>", "&Objektumok>", "&Világítás>", "&Cuccok>",
                                                      "S&zerkesztés>", "Csopo&rt>", "&Nézet>", "Sú&gó>"}));
  const auto& bar = menu->Items();
  EXPECT_EQ(Listing(*bar[0].popup),
            (std::vector<std::string>{"Új", "Megnyitás\tF3", "Mentés\tF2", "Mentés másként", "Pálya neve…",
                                      "Kipróbálás\tF5", "Hibák keresése\tF7", "Legutóbbi fájlok>", "Kilép"}));
  EXPECT_EQ(Listing(*bar[4].popup),
            (std::vector<std::string>{"Visszavonás\tCtrl+Z", "Mégis\tCtrl+Y", "-", "Másolás\tCtrl+C",
                                      "Kivágás\tCtrl+X", "Beillesztés\tCtrl+V", "Megkettőzés\tCtrl+D", "-",
                                      "Mindent kijelöl\tCtrl+A", "Kijelölés megszüntetése\tEsc"}));
  const std::vector<std::string> objects = Listing(*bar[1].popup);
  // An ASSERT, because the lines below index up to 24, the last entry. Separators take a position
  // too, so adding one shifts the indexes after it.
  ASSERT_EQ(objects.size(), 25u);
  EXPECT_EQ(objects[4], "Csúcsok egyesítése\tCtrl+Alt+W");
  EXPECT_EQ(objects[5], "-");
  EXPECT_EQ(objects[6], "Pont Z+\tCtrl+W");
  EXPECT_EQ(objects[8], "Pont X+\tCtrl+Shift+D");
  EXPECT_EQ(objects[14], "-");
  EXPECT_EQ(objects[22], "Textúraillesztő mód\tCtrl+Shift+T");
  EXPECT_EQ(objects[23], "-");
  EXPECT_EQ(objects[24], "Faltípus beállítása\tW");
  EXPECT_EQ(Listing(*bar[3].popup),
            (std::vector<std::string>{"Hajók, robotok>", "Pontok>", "Felvehető cuccok>", "-",
                                      "Legközelebbi cucc törlése"}));
  // Index 2 is the submenu "Felvehető cuccok>" in the listing just checked; a new entry before it
  // would move this lookup to another popup.
  EXPECT_EQ(Listing(*bar[3].popup->Items()[2].popup),
            (std::vector<std::string>{"+15 Energiabónusz", "1 db Tempest rakéta", "+15 Pajzsbónusz", "Lézer",
                                      "Hajószint emelő"}));
  const std::vector<std::string> group = Listing(*bar[5].popup);
  // Guards the indexes below, of which 22 is the last entry.
  ASSERT_EQ(group.size(), 23u);
  EXPECT_EQ(group[0], "Mozgatás X+\tAlt+Right");
  EXPECT_EQ(group[10], "Forgatás…\tCtrl+Alt+R");
  EXPECT_EQ(group[22], "Ritkább rács\t]");
  EXPECT_EQ(Listing(*bar[6].popup),
            (std::vector<std::string>{"Ugrás szegmensre…\tCtrl+G", "Kamera a kezdőpontra\tHome", "-",
                                      "Térképnézetek\tF4", "Rács\tG"}));
  EXPECT_EQ(Listing(*bar[7].popup), (std::vector<std::string>{"&Billentyűk", "-", "&Névjegy"}));

  // The resource grays the file items; the window's command enabling
  // decides what is finally shown.
  for (const int id : {CM_FILENEW, CM_FILEOPEN, CM_FILESAVE, CM_FILESAVEAS}) {
    EXPECT_FALSE(menu->IsEnabled(id)) << id;
  }
  EXPECT_TRUE(menu->IsEnabled(CM_FILEEXIT));
  EXPECT_TRUE(menu->IsEnabled(CM_FITMODE));
  std::map<int, std::string> items;
  CollectItems(*menu, items);
  // Counts distinct command ids at every depth, without separators and submenu titles. A new item
  // with an id of its own changes this number.
  EXPECT_EQ(items.size(), 78u);
}
