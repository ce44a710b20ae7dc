// The file chooser drawn with ImGui as a modal dialog of the main window.
#include "orv/filedialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "orv/dialog.h"
#include "orv/encoding.h"
#include "platform_internal.h"

namespace {

constexpr int CMD_ACTIVATE = 1001;  // double click on the entry in activateIndex
constexpr int CMD_PARENT = 1002;
constexpr int CMD_OVERWRITE = 1003;
constexpr int CMD_KEEP = 1004;
// Both the height of the list and the step of Page Up and Page Down, so a page key moves by one
// visible list.
constexpr int LIST_ROWS = 14;

// Shows the state of chooser_ afresh each time it is drawn and leaves the rules to it. Buttons,
// double clicks and keys become command ids, EvCommand passes them to the chooser, and Handle
// turns the outcome into a closed dialog, a message or the overwrite question. result_ is filled
// just before each CloseWindow(IDOK), so it is meaningful only after the dialog ended with IDOK.
class FILEDIALOG : public DIALOG {
 public:
  // The caption is CP1250 while ImGui draws UTF-8, so the description and extension are converted
  // for the filter line: "lev" described as "Level" reads "Level (*.lev)". The chooser starts in
  // the folder remembered for this extension.
  FILEDIALOG(FILECHOOSERMODE mode, const char* extension, const char* description, size_t capacity)
      : DIALOG(nullptr, mode == CHOOSE_OPEN ? "Megnyitás"_cp1250 : "Mentés másként"_cp1250),
        chooser_(mode, extension, capacity, ChooserFolder(extension)),
        filterText_(Cp1250ToUtf8(description) + " (*." + Cp1250ToUtf8(extension) + ")") {}

  const std::string& Result() const { return result_; }

 protected:
  void DrawContents() override {
    ImGui::TextUnformatted(chooser_.Directory().c_str());
    if (ImGui::Button("Fel")) PostCommand(CMD_PARENT);
    DrawList();
    ImGui::TextUnformatted("Fájltípus:");
    ImGui::SameLine();
    ImGui::TextUnformatted(filterText_.c_str());
    ImGui::TextUnformatted("Fájlnév:");
    ImGui::SameLine();
    // A field being edited keeps its own copy of the text: when a selection replaces the
    // name, a field of a new identity shows it (and keeps the keyboard).
    if (chooser_.name != shownName_) {
      ++nameGeneration_;
      nameFocused_ = false;
    }
    // Asked for once per field identity: a request in each frame would keep pulling the keyboard
    // back to the field. It has to stand before InputText, since it applies to the next widget.
    if (!nameFocused_) {
      ImGui::SetKeyboardFocusHere();
      nameFocused_ = true;
    }
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 24.0f);
    ImGui::PushID(nameGeneration_);
    ImGui::InputText("##name", &chooser_.name);
    ImGui::PopID();
    // Taken after the field has run, so the user's own typing is not mistaken for a name replaced
    // from outside, which would restart the field at every letter.
    shownName_ = chooser_.name;
    const char* accept = chooser_.Mode() == CHOOSE_OPEN ? "Megnyitás" : "Mentés";
    if (ImGui::Button(accept, ImVec2(ImGui::GetFontSize() * 6.0f, 0))) PostCommand(IDOK);
    ImGui::SameLine();
    if (ImGui::Button("Mégse", ImVec2(ImGui::GetFontSize() * 6.0f, 0))) PostCommand(IDCANCEL);
    if (confirming_) DrawConfirm();
  }

  void EvCommand(int id) override {
    switch (id) {
      case IDOK:
        Handle(chooser_.Accept());
        break;
      case CMD_ACTIVATE:
        Handle(chooser_.Activate(activateIndex_));
        break;
      case CMD_PARENT:
        // The typed name survives this, unlike opening a folder from the list. At the root, ".."
        // normalises to the root again and only the listing is renewed.
        chooser_.ChangeDirectory("..");
        break;
      case CMD_OVERWRITE:
        confirming_ = false;
        // The path the question was asked about is used, not the name field as it stands now.
        result_ = pendingPath_;
        CloseWindow(IDOK);
        break;
      case CMD_KEEP:
        // The dialog stays open with the name as it was, ready for another one.
        confirming_ = false;
        break;
      default:
        DIALOG::EvCommand(id);
        break;
    }
  }

  bool EvDialogKey(const KEYSTROKE& key) override {
    // While the question is up all keys are reported as handled, so the arrows cannot move the
    // selection behind it. Return answers yes and Escape answers no.
    if (confirming_) {
      if (key.virtualKey == KEY_RETURN) PostCommand(CMD_OVERWRITE);
      if (key.virtualKey == KEY_ESCAPE) PostCommand(CMD_KEEP);
      return true;
    }
    switch (key.virtualKey) {
      case KEY_UP:
        // Moving the selection also replaces the name, which DrawContents then shows in a fresh
        // field.
        chooser_.MoveSelection(-1);
        scrollToSelection_ = true;
        return true;
      case KEY_DOWN:
        chooser_.MoveSelection(+1);
        scrollToSelection_ = true;
        return true;
      case KEY_PAGEUP:
        chooser_.MoveSelection(-LIST_ROWS);
        scrollToSelection_ = true;
        return true;
      case KEY_PAGEDOWN:
        chooser_.MoveSelection(+LIST_ROWS);
        scrollToSelection_ = true;
        return true;
      default:
        // Other keys, Return and Escape among them, are not handled here unless the question is
        // up.
        return false;
    }
  }

 private:
  void Handle(const CHOOSERRESULT& r) {
    switch (r.outcome) {
      case CHOOSER_ACCEPTED:
        result_ = r.path;
        CloseWindow(IDOK);
        break;
      case CHOOSER_REFUSED:
        // The chooser's messages are UTF-8, while the message box gets CP1250 text, as with the
        // caption.
        MessageBox(Utf8ToCp1250(r.message).c_str(), Caption(), MB_ICONWARNING);
        break;
      case CHOOSER_CONFIRMOVERWRITE:
        pendingPath_ = r.path;
        confirmText_ = r.message;
        confirming_ = true;
        break;
      case CHOOSER_NAVIGATED:
      // Nothing to do after navigation: the next drawing reads the directory and entries from the
      // chooser.
      case CHOOSER_NOTHING:
        break;
    }
  }

  const char* Caption() const {
    return chooser_.Mode() == CHOOSE_OPEN ? "Megnyitás"_cp1250 : "Mentés másként"_cp1250;
  }

  void DrawList() {
    const ImVec2 size(ImGui::GetFontSize() * 30.0f, ImGui::GetTextLineHeightWithSpacing() * LIST_ROWS);
    // EndListBox may be called only when BeginListBox returned true, hence the early return.
    if (!ImGui::BeginListBox("##entries", size)) return;
    const auto& entries = chooser_.Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      const std::string label = entries[i].folder ? "[" + entries[i].name + "]" : entries[i].name;
      // The index makes the row's identity, so rows stay distinct even if their labels were equal.
      ImGui::PushID(i);
      const bool selected = chooser_.Selected() == i;
      if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
        chooser_.Select(i);
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          // A command carries only an id, so the row travels in this field. Opening a folder
          // rebuilds the entries this loop is walking, so Activate must not be called from here.
          activateIndex_ = i;
          PostCommand(CMD_ACTIVATE);
        }
      }
      if (selected && scrollToSelection_) ImGui::SetScrollHereY();
      ImGui::PopID();
    }
    // Cleared after the loop, so one key press scrolls once and the mouse wheel can then move the
    // list freely.
    scrollToSelection_ = false;
    ImGui::EndListBox();
  }

  void DrawConfirm() {
    // ImGui shows only the part before "##"; the rest just sets this popup's identity apart.
    const char* id = "Mentés másként##confirm";
    // BeginPopupModal draws only a popup that is already open, so it is opened on the first frame
    // of the question and not again while it stays open.
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    if (!ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(confirmText_.c_str());
    if (ImGui::Button("Igen", ImVec2(ImGui::GetFontSize() * 5.0f, 0))) PostCommand(CMD_OVERWRITE);
    ImGui::SameLine();
    if (ImGui::Button("Nem", ImVec2(ImGui::GetFontSize() * 5.0f, 0))) PostCommand(CMD_KEEP);
    if (!confirming_) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }

  FILECHOOSER chooser_;
  std::string filterText_;
  std::string result_;
  // Set together by Handle when a save would replace a file; they count only while confirming_ is
  // true.
  std::string pendingPath_, confirmText_;
  bool confirming_ = false;
  bool nameFocused_ = false;
  std::string shownName_;
  int nameGeneration_ = 0;
  bool scrollToSelection_ = false;
  // Row of the last double click, read by CMD_ACTIVATE; Activate ignores the initial -1.
  int activateIndex_ = -1;
};

bool RunFileDialog(FILECHOOSERMODE mode, char* path, int capacity, const char* extension,
                   const char* description) {
  if (!path || capacity <= 0) return false;
  // Emptied before anything else, so the caller finds an empty string after a cancel, not old
  // contents.
  path[0] = '\0';
  FILEDIALOG dialog(mode, extension ? extension : "", description ? description : "",
                    static_cast<size_t>(capacity));
  if (dialog.Execute() != IDOK) return false;
  const std::string& chosen = dialog.Result();
  // The chooser refuses names that do not fit, so this only guards the copy.
  if (chosen.empty() || chosen.size() + 1 > static_cast<size_t>(capacity)) return false;
  std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  // Remembered only after a choice was copied out, so a cancelled dialog leaves the old folder.
  // Open and save share it, as the key is the extension alone.
  SetChooserFolder(extension ? extension : "", std::filesystem::path(chosen).parent_path().string());
  return true;
}

// Last folder by extension, with the spelling as given: "lev" and "LEV" are separate keys.
std::map<std::string, std::string> g_chooserFolders;

}  // namespace

void SetChooserFolder(const std::string& extension, const std::string& folder) {
  g_chooserFolders[extension] = folder;
}

std::string ChooserFolder(const std::string& extension) {
  // Looked up with find because operator[] would add an empty entry for an extension merely asked
  // about. An empty answer makes the chooser start in the current folder.
  const auto found = g_chooserFolders.find(extension);
  return found == g_chooserFolders.end() ? std::string() : found->second;
}

bool OpenFileDialog(char* path, int capacity, const char* extension, const char* description) {
  return RunFileDialog(CHOOSE_OPEN, path, capacity, extension, description);
}

bool SaveFileDialog(char* path, int capacity, const char* extension, const char* description) {
  return RunFileDialog(CHOOSE_SAVE, path, capacity, extension, description);
}
