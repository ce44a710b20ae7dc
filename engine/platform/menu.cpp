/*
 * Keeps a menu as a tree in which each popup item owns a menu of its own, and reads the markup in
 * captions. Checks, enabling and queries go through Find, which searches depth first, so the first
 * item with an id wins and an unknown id gives false.
 */
#include "orv/menu.h"

MENU& MENU::AppendPopup(const char* caption) {
  ITEM item;
  item.caption = caption;
  item.popup = std::make_unique<MENU>();
  items_.push_back(std::move(item));
  // The popup lives on the heap, so this reference outlasts later growth of items_.
  return *items_.back().popup;
}

void MENU::AppendItem(const char* caption, int id, bool enabled) {
  ITEM item;
  item.caption = caption;
  item.id = id;
  item.enabled = enabled;
  items_.push_back(std::move(item));
}

void MENU::AppendSeparator() {
  ITEM item;
  item.separator = true;
  items_.push_back(std::move(item));
}

MENU::ITEM* MENU::Find(int id) {
  return const_cast<ITEM*>(static_cast<const MENU*>(this)->Find(id));
}

const MENU::ITEM* MENU::Find(int id) const {
  for (const ITEM& item : items_) {
    // A popup is only searched through; its own id is never compared.
    if (item.popup) {
      if (const ITEM* found = item.popup->Find(id)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

bool MENU::CheckMenuItem(int id, bool checked) {
  ITEM* item = Find(id);
  if (item) item->checked = checked;
  return item != nullptr;
}

bool MENU::EnableMenuItem(int id, bool enabled) {
  ITEM* item = Find(id);
  if (item) item->enabled = enabled;
  return item != nullptr;
}

bool MENU::IsChecked(int id) const {
  const ITEM* item = Find(id);
  return item && item->checked;
}

bool MENU::IsEnabled(int id) const {
  const ITEM* item = Find(id);
  return item && item->enabled;
}

MENU* MENU::FindPopup(const char* caption) {
  for (ITEM& item : items_) {
    if (!item.popup) continue;
    // The match is on the raw caption, with any '&' and tab part included.
    if (item.caption == caption) return item.popup.get();
    if (MENU* inner = item.popup->FindPopup(caption)) return inner;
  }
  return nullptr;
}

void SplitMenuCaption(const std::string& caption, std::string& text, std::string& accelerator) {
  text.clear();
  accelerator.clear();
  // "&Save\tCtrl+S" splits into "Save" and "Ctrl+S". The outputs are already cleared, so neither
  // may be the caption itself.
  const size_t tab = caption.find('\t');
  const std::string label = caption.substr(0, tab);
  if (tab != std::string::npos) accelerator = caption.substr(tab + 1);
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '&') {
      text += label[i];
    } else if (i + 1 < label.size() && label[i + 1] == '&') {
      text += '&';
      ++i;
    }
  }
}

char MenuMnemonic(const std::string& caption, size_t* position) {
  size_t shown = 0;
  for (size_t i = 0; i < caption.size() && caption[i] != '\t'; ++i) {
    if (caption[i] != '&') {
      ++shown;
      continue;
    }
    if (i + 1 >= caption.size()) return 0;
    const char c = caption[i + 1];
    if (c == '&') {
      ++shown;
      ++i;
      continue;
    }
    // The position counts shown characters: "Save && E&xit" gives 8, the x in "Save & Exit", and
    // returns 'X'. It is set even when the character is no letter or digit and the result is 0.
    if (position) *position = shown;
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
  }
  return 0;
}
