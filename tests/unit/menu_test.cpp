/*
 * Checks how a caption is split into text and accelerator, and how a menu bar finds items by id
 * through nested popups. AppendPopup returns the new popup, which the test then fills, while state
 * is set and queried from the bar alone.
 */
#include "orv/menu.h"

#include <gtest/gtest.h>

TEST(Menu, CaptionsLoseTheirMnemonicMarksAndSplitAtTheTab) {
  struct CASE {
    const char* caption;
    const char* text;
    const char* accelerator;
  };
  // The literal is broken before "d" because a hex escape takes as many hex digits as follow, so
  // \xF3d would be read as one character.
  const CASE cases[] = {
      {"&F\xE1jl", "F\xE1jl", ""},
      {"Megnyit\xE1s\tF3", "Megnyit\xE1s", "F3"},
      {"&K\xF6v pont az oldalon\tP", "K\xF6v pont az oldalon", "P"},
      {"Szegmens egyes\xEDt\xF5 m\xF3"
       "d\tCtrl+Alt+M",
       "Szegmens egyes\xEDt\xF5 m\xF3"
       "d",
       "Ctrl+Alt+M"},
      {"R && D", "R & D", ""},
      {"trailing&", "trailing", ""},
  };
  for (const CASE& c : cases) {
    std::string text, accelerator;
    SplitMenuCaption(c.caption, text, accelerator);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(accelerator, c.accelerator);
  }
}

TEST(Menu, ItemsAreFoundByIdInEveryPopup) {
  MENU bar;
  MENU& file = bar.AppendPopup("&F\xE1jl");
  file.AppendItem("\xDAj", 11842, false);
  file.AppendSeparator();
  MENU& things = bar.AppendPopup("Cuccok");
  MENU& ships = things.AppendPopup("Haj\xF3k, robotok");
  ships.AppendItem("Ellens\xE9ges haj\xF3", 11873);
  EXPECT_FALSE(bar.IsEnabled(11842));
  EXPECT_TRUE(bar.EnableMenuItem(11842, true));
  EXPECT_TRUE(bar.IsEnabled(11842));
  EXPECT_FALSE(bar.IsChecked(11873));
  EXPECT_TRUE(bar.CheckMenuItem(11873, true));
  EXPECT_TRUE(bar.IsChecked(11873));
  // The return value tells whether the id was found.
  EXPECT_FALSE(bar.CheckMenuItem(99999, true));
  EXPECT_FALSE(bar.IsChecked(0));  // separators and popups have no id of their own
  ASSERT_EQ(bar.Items().size(), 2u);
  EXPECT_EQ(bar.Items()[1].popup->Items()[0].popup->Items()[0].id, 11873);
}
