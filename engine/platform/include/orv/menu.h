// A window's menu bar: popups of items with command ids, check marks and enabled states.
// Captions are Windows-1250; '&' marks the mnemonic letter ("&&" is a literal '&') and a
// tab separates the accelerator's name, which is shown right-aligned. Choosing an item
// posts its id to the window's EvCommand.
#pragma once

#include <memory>
#include <string>
#include <vector>

class MENU {
 public:
  struct ITEM {
    std::string caption;
    int id = 0;  // 0 for separators and popups
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::unique_ptr<MENU> popup;  // set for a popup item
  };

  // Appends and returns a popup (a top-level menu on the bar, a submenu inside a popup).
  MENU& AppendPopup(const char* caption);
  void AppendItem(const char* caption, int id, bool enabled = true);
  void AppendSeparator();
  // Empties the popup, for lists that change while the program runs.
  void RemoveAll() { items_.clear(); }
  // The popup item with this caption, or null.
  MENU* FindPopup(const char* caption);

  // These look through every popup; false when no item has the id.
  bool CheckMenuItem(int id, bool checked);
  bool EnableMenuItem(int id, bool enabled);
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;

  const std::vector<ITEM>& Items() const { return items_; }

 private:
  ITEM* Find(int id);
  const ITEM* Find(int id) const;
  std::vector<ITEM> items_;
};

// The parts of a caption: the text without mnemonic marks and the accelerator's name.
void SplitMenuCaption(const std::string& caption, std::string& text, std::string& accelerator);
// The letter after the caption's single '&', upper case, and where it stands in the text
// SplitMenuCaption gives; 0 when the caption marks no letter.
char MenuMnemonic(const std::string& caption, size_t* position = nullptr);
