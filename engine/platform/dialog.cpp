// Modal dialogs drawn with ImGui over their window's frame.
#include "orv/dialog.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>

#include "orv/check.h"
#include "orv/encoding.h"
#include "platform_internal.h"

namespace {

constexpr int DEFAULT_FIELD_CHARS = 10;

// ImGui hides what follows "##" but makes it part of the widget's identity: "OK" with id 1 becomes
// "OK##1", so two controls with the same caption stay apart.
std::string WidgetLabel(const char* text, int id) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "##%d", id);
  return Cp1250ToUtf8(text ? text : "") + suffix;
}

float CharsWidth(int chars) {
  return ImGui::CalcTextSize("0").x * static_cast<float>(chars) + ImGui::GetStyle().FramePadding.x * 2.0f;
}

}  // namespace

// The object's address goes into the popup's name, so two dialogs with the same caption are
// separate popups to ImGui.
DIALOG::DIALOG(FRAMEWINDOW* parent, const char* caption)
    : parent_(parent), captionUtf8_(Cp1250ToUtf8(caption ? caption : "")) {
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, "##dialog%p", static_cast<void*>(this));
  popupName_ = captionUtf8_ + suffix;
}

// A dialog destroyed while it runs must leave the parent's list, and commands still queued for it
// must go, or both would refer to a dead object.
DIALOG::~DIALOG() {
  if (running_ && parent_) WINDOWACCESS::PopDialog(*parent_, this);
  WINDOWACCESS::ForgetCommands(this);
}

// Runs the dialog as a nested loop and returns only once it has closed. A dialog that is already
// running, has no open parent window or is asked for while the program closes gives IDCANCEL
// without being shown.
int DIALOG::Execute() {
  // Widgets only post commands; dialogs open from EvCommand, between frames.
  ORV_ASSERT(!InUiFrame());
  if (running_) return IDCANCEL;
  if (!parent_) parent_ = MainFrame();
  if (!parent_ || !parent_->IsOpen()) return IDCANCEL;
  // While the program closes, what the code below a closed dialog opens next is closed too.
  if (ProgramClosing()) return IDCANCEL;
  running_ = true;
  closing_ = false;
  forcedCancel_ = false;
  // This is the answer if the loop ends because the parent window closed, with no call to
  // CloseWindow.
  result_ = IDCANCEL;
  firstFrame_ = true;
  focusGiven_ = false;
  WINDOWACCESS::PushDialog(*parent_, this);
  if (IMGUILAYER* layer = WINDOWACCESS::ImGui(*parent_)) layer->DropQueuedText();
  // A dialog needs the pointer even where the program has hidden it.
  const int cursorWas = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_ENABLE);
  SetupWindow();
  while (!closing_ && parent_->IsOpen()) {
    RunPass();
    // Once a command has closed the dialog there is nothing to wait for, so the loop ends without
    // another wait.
    if (!closing_) WaitForNextPass();
  }
  SDL_ShowCursor(cursorWas);
  WINDOWACCESS::SetDialogEnding(false);
  WINDOWACCESS::PopDialog(*parent_, this);
  WINDOWACCESS::ForgetCommands(this);
  keyCommands_.clear();
  running_ = false;
  return result_;
}

// Until the loop ends, a later call replaces the result of an earlier one, except after
// ForceCancel, whose IDCANCEL stands.
void DIALOG::CloseWindow(int result) {
  if (forcedCancel_) return;
  result_ = result;
  // Only the innermost dialog's loop is running; one below it ends once that one has.
  if (running_ && !closing_ && WINDOWACCESS::IsInnermost(*parent_, this)) WINDOWACCESS::SetDialogEnding(true);
  closing_ = true;
}

// The flag is set after CloseWindow, which would otherwise return early and leave the dialog open.
void DIALOG::ForceCancel() {
  if (!running_ || forcedCancel_) return;
  CloseWindow(IDCANCEL);
  forcedCancel_ = true;
}

void DIALOG::EvCommand(int id) {
  if (id == IDOK || id == IDCANCEL) CloseWindow(id);
}

// Commands are dropped while the dialog is not running, when parent_ may still be null.
void DIALOG::PostCommand(int id) {
  if (running_) WINDOWACCESS::PostCommand(*parent_, this, id);
}

// EvDialogKey sees the key first and can consume it. Return and Escape are stored with the number
// of keys queued so far, and DrawFrame posts them once that many have been fed. Repeats are
// ignored, so a key held down since before the dialog opened does not answer it.
void DIALOG::OnKey(const KEYSTROKE& key) {
  if (EvDialogKey(key)) return;
  // Commands of keys wait for the next frame, so that text typed just before reaches the
  // fields first.
  const uint64_t queued = WINDOWACCESS::ImGui(*parent_)->KeysQueued();
  if (key.virtualKey == KEY_RETURN && !key.repeat) keyCommands_.push_back({DefaultCommand(), queued});
  if (key.virtualKey == KEY_ESCAPE && !key.repeat) keyCommands_.push_back({IDCANCEL, queued});
}

void DIALOG::MessageBox(const char* text, const char* caption, MESSAGEICON icon) {
  if (ReportMessage(text, caption, icon) && running_) RunMessageBox(parent_, text, caption, icon, false);
}

// Draws this dialog and, inside its popup, the ones above it, by recursion: each call takes the
// first of the list and passes on the rest.
void DIALOG::DrawFrame(DIALOG* const* above, size_t aboveCount) {
  // Asked in each frame, so a popup that ImGui has closed by itself opens again while the dialog
  // still runs.
  if (!ImGui::IsPopupOpen(popupName_.c_str())) ImGui::OpenPopup(popupName_.c_str());
  const ImGuiViewport& view = *ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(view.GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // Never larger than the window: what does not fit scrolls, from the top.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), view.WorkSize);
  if (!ImGui::BeginPopupModal(popupName_.c_str(), nullptr,
                              ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    // ImGui wants EndPopup only after a BeginPopupModal that returned true. Key commands stay
    // queued until a frame that draws.
    return;
  }
  DrawContents();
  frameX_ = ImGui::GetWindowPos().x;
  frameY_ = ImGui::GetWindowPos().y;
  frameWidth_ = ImGui::GetWindowSize().x;
  frameHeight_ = ImGui::GetWindowSize().y;
  firstFrame_ = false;
  const uint64_t fed = WINDOWACCESS::ImGui(*parent_)->KeysFed();
  size_t waiting = 0;
  // Posts the commands whose keys have arrived and moves the others to the front in their order.
  // With 7 keys fed and commands waiting for 5, 9 and 7, the first and third are posted, and the
  // second moves to slot 0 before the resize to 1.
  for (const KEYCOMMAND& c : keyCommands_) {
    if (c.afterKeys <= fed) {
      PostCommand(c.id);
    } else {
      keyCommands_[waiting++] = c;
    }
  }
  keyCommands_.resize(waiting);
  // The next dialog has to be drawn before EndPopup: ImGui stacks popups by nesting, and one
  // opened outside its parent would replace it.
  if (aboveCount > 0) {
    DIALOGACCESS::DrawFrame(*above[0], above + 1, aboveCount - 1);
  }
  ImGui::EndPopup();
}

// Gives null for an id without a control, which the reading methods turn into unchecked, empty
// text, no entries or no selection.
const DIALOG::CONTROL* DIALOG::FindControl(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

// Both ends of the range are included. A checkId outside it clears the whole group.
void DIALOG::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) Control(id).checked = id == checkId;
}

void DIALOG::CheckDlgButton(int id, bool checked) {
  Control(id).checked = checked;
}

bool DIALOG::IsDlgButtonChecked(int id) const {
  const CONTROL* c = FindControl(id);
  return c && c->checked;
}

void DIALOG::SetDlgItemText(int id, const char* text) {
  CONTROL& c = Control(id);
  c.utf8 = Cp1250ToUtf8(text ? text : "");
  // An ImGui field being edited keeps its own copy of the text and would overwrite the new one.
  // EditField puts this count into the field's identity, so the change makes ImGui start afresh
  // from utf8.
  ++c.generation;
}

std::string DIALOG::GetDlgItemText(int id) const {
  const CONTROL* c = FindControl(id);
  return c ? Utf8ToCp1250(c->utf8) : std::string();
}

void DIALOG::ListClear(int id) {
  CONTROL& c = Control(id);
  c.items.clear();
  c.images.clear();
  c.selection = -1;
}

int DIALOG::ListAddString(int id, const char* text) {
  CONTROL& c = Control(id);
  c.items.push_back(Cp1250ToUtf8(text ? text : ""));
  return static_cast<int>(c.items.size()) - 1;
}

int DIALOG::ListCount(int id) const {
  const CONTROL* c = FindControl(id);
  return c ? static_cast<int>(c->items.size()) : 0;
}

int DIALOG::ListGetSelIndex(int id) const {
  const CONTROL* c = FindControl(id);
  return c ? c->selection : -1;
}

// The list of images grows to match the entries only here, with 0 for an entry without a picture.
// Entries added later have no slot yet, which ListBox also reads as 0.
void DIALOG::ListSetImage(int id, int index, uint32_t glTexture) {
  CONTROL& c = Control(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return;
  c.images.resize(c.items.size(), 0);
  c.images[static_cast<size_t>(index)] = glTexture;
}

// An index out of range, such as -1, clears the selection.
void DIALOG::ListSetSelIndex(int id, int index) {
  CONTROL& c = Control(id);
  c.selection = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
}

void DIALOG::Label(const char* text) {
  ImGui::TextUnformatted(Cp1250ToUtf8(text ? text : "").c_str());
}

// The last item is the group just ended if its corner is still the one EndGroup stored; a widget
// drawn since then has another. With item spacing 8 and frame padding 4 the gap beside a group is
// 16.
void DIALOG::SameLine() {
  // Beside a group, leave room for both frames.
  const bool afterGroup =
      groupEnded_ && ImGui::GetItemRectMin().x == groupX_ && ImGui::GetItemRectMin().y == groupY_;
  groupEnded_ = false;
  if (afterGroup) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SameLine(0.0f, style.ItemSpacing.x + 2.0f * style.FramePadding.x);
  } else {
    ImGui::SameLine();
  }
}

// Needs a matching EndGroup, which undoes both the indent and the ImGui group.
void DIALOG::BeginGroup(const char* caption) {
  ImGui::BeginGroup();
  ImGui::TextUnformatted(Cp1250ToUtf8(caption ? caption : "").c_str());
  ImGui::Indent();
}

void DIALOG::EndGroup() {
  ImGui::Unindent();
  // The room under the frame is part of the group, so that the group stays the last item
  // and SameLine puts the next group beside it.
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  ImGui::Dummy(ImVec2(0, pad.y));
  ImGui::EndGroup();
  // The frame of a group box around what the group holds.
  const ImVec2 min(ImGui::GetItemRectMin().x - pad.x, ImGui::GetItemRectMin().y - pad.y);
  const ImVec2 max(ImGui::GetItemRectMax().x + pad.x, ImGui::GetItemRectMax().y);
  ImGui::GetWindowDrawList()->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border));
  groupX_ = ImGui::GetItemRectMin().x;
  groupY_ = ImGui::GetItemRectMin().y;
  groupEnded_ = true;
}

// Reads the rectangle of ImGui's last item, so it must come right after the widget, before
// anything else is drawn.
void DIALOG::NoteDrawn(int id) {
  CONTROL& c = Control(id);
  c.drawn = true;
  c.x = ImGui::GetItemRectMin().x;
  c.y = ImGui::GetItemRectMin().y;
}

// Stores the caption at each drawing, so that GetDlgItemText can return it for buttons as well as
// fields.
void DIALOG::KeepCaption(int id, const char* text) {
  Control(id).utf8 = Cp1250ToUtf8(text ? text : "");
}

bool DIALOG::RadioButton(int id, const char* text, int firstId, int lastId) {
  KeepCaption(id, text);
  const bool clicked = ImGui::RadioButton(WidgetLabel(text, id).c_str(), IsDlgButtonChecked(id));
  if (clicked) CheckRadioButton(firstId, lastId, id);
  NoteDrawn(id);
  return clicked;
}

bool DIALOG::CheckBox(int id, const char* text) {
  KeepCaption(id, text);
  return ImGui::Checkbox(WidgetLabel(text, id).c_str(), &Control(id).checked);
}

bool DIALOG::EditField(int id, int widthChars) {
  // The first field of a dialog has the keyboard when it opens, as dialogs always have.
  if (firstFrame_ && !focusGiven_) {
    ImGui::SetKeyboardFocusHere();
    focusGiven_ = true;
  }
  ImGui::SetNextItemWidth(CharsWidth(widthChars > 0 ? widthChars : DEFAULT_FIELD_CHARS));
  CONTROL& c = Control(id);
  // The identity changes only when SetDlgItemText raises the count; typing leaves it alone, so the
  // field keeps the keyboard.
  ImGui::PushID(c.generation);
  const bool changed = ImGui::InputText(WidgetLabel("", id).c_str(), &c.utf8);
  ImGui::PopID();
  NoteDrawn(id);
  return changed;
}

// The width is at least the asked number of characters, or 8 for none, and grows to fit a longer
// caption. The click only posts the command; EvCommand gets it later, between frames.
bool DIALOG::PushButton(int id, const char* text, int widthChars) {
  KeepCaption(id, text);
  const std::string label = WidgetLabel(text, id);
  const float width =
      std::max(CharsWidth(widthChars > 0 ? widthChars : 8),
               ImGui::CalcTextSize(label.c_str(), nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2.0f);
  const bool clicked = ImGui::Button(label.c_str(), ImVec2(width, 0));
  if (clicked) PostCommand(id);
  NoteDrawn(id);
  return clicked;
}

// Both colours are set to the same face, so only lit decides which entry looks chosen, not the
// pointer. pointed needs the pointer to have moved in this frame: one that merely rests on an
// entry does not take the choice from the keyboard.
bool DIALOG::MenuEntry(int id, const char* text, bool lit, bool& pointed, int widthChars) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec4 face = style.Colors[lit ? ImGuiCol_ButtonHovered : ImGuiCol_Button];
  ImGui::PushStyleColor(ImGuiCol_Button, face);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, face);
  const bool clicked = PushButton(id, text, widthChars);
  ImGui::PopStyleColor(2);
  const ImVec2 moved = ImGui::GetIO().MouseDelta;
  pointed = ImGui::IsItemHovered() && (moved.x != 0.0f || moved.y != 0.0f);
  return clicked;
}

// Returns true only when a click chose another row. Clicking the row already chosen returns false,
// though a double click on it still posts its command.
bool DIALOG::ListBox(int id, int visibleRows, int widthChars, int doubleClickCommand) {
  CONTROL& c = Control(id);
  bool changed = false;
  const bool pictures = std::any_of(c.images.begin(), c.images.end(), [](uint32_t t) { return t != 0; });
  const ImGuiStyle& style = ImGui::GetStyle();
  const float row = pictures ? LIST_IMAGE_SIZE + style.ItemSpacing.y : ImGui::GetTextLineHeightWithSpacing();
  const ImVec2 size(CharsWidth(widthChars) + (pictures ? LIST_IMAGE_SIZE : 0.0f),
                    row * static_cast<float>(visibleRows) + style.FramePadding.y * 2.0f);
  if (ImGui::BeginListBox(WidgetLabel("", id).c_str(), size)) {
    for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
      // Rows are told apart by index, since entries may have equal texts and picture rows all
      // share the label "##row".
      ImGui::PushID(i);
      const uint32_t image = i < static_cast<int>(c.images.size()) ? c.images[i] : 0;
      // The whole row is the entry: a click on its picture chooses it as well.
      const float rowX = ImGui::GetCursorPosX();
      const ImGuiSelectableFlags flags =
          ImGuiSelectableFlags_AllowDoubleClick | (pictures ? ImGuiSelectableFlags_AllowItemOverlap : 0);
      const std::string label = pictures ? std::string("##row") : c.items[i];
      if (ImGui::Selectable(label.c_str(), c.selection == i, flags,
                            ImVec2(0.0f, pictures ? LIST_IMAGE_SIZE : 0.0f))) {
        changed = c.selection != i;
        c.selection = i;
        // The selection is stored before this, so the command's handler finds the double-clicked
        // row chosen.
        if (doubleClickCommand != 0 && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
          PostCommand(doubleClickCommand);
      }
      if (pictures) {
        // Goes back to the row's start to draw the picture and text over the selectable, which
        // holds only the hidden label.
        ImGui::SameLine(rowX);
        if (image != 0) {
          // Texture rows start at the bottom of the picture.
          ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(image)),
                       ImVec2(LIST_IMAGE_SIZE, LIST_IMAGE_SIZE), ImVec2(0, 1), ImVec2(1, 0));
        } else {
          ImGui::Dummy(ImVec2(LIST_IMAGE_SIZE, LIST_IMAGE_SIZE));
        }
        ImGui::SameLine();
        // Centres the text beside the picture: a 32-pixel picture and a 16-pixel line move it down
        // by 8.
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (LIST_IMAGE_SIZE - ImGui::GetTextLineHeight()) * 0.5f);
        ImGui::TextUnformatted(c.items[i].c_str());
      }
      ImGui::PopID();
    }
    ImGui::EndListBox();
  }
  NoteDrawn(id);
  return changed;
}

// Without a texture the same space is still taken, so the layout does not shift.
void DIALOG::Image(uint32_t glTexture, float width, float height) {
  if (glTexture == 0) {
    ImGui::Dummy(ImVec2(width, height));
    return;
  }
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(glTexture)), ImVec2(width, height),
               ImVec2(0, 1), ImVec2(1, 0));
}

// Gives the rectangle stored when DrawFrame last drew the dialog.
void DIALOG::FrameRect(float& x, float& y, float& width, float& height) const {
  x = frameX_;
  y = frameY_;
  width = frameWidth_;
  height = frameHeight_;
}

// Leaves x and y untouched when it returns false, for a control that is unknown or has not been
// drawn yet.
bool DIALOG::ControlPosition(int id, float& x, float& y) const {
  const CONTROL* c = FindControl(id);
  if (!c || !c->drawn) return false;
  x = c->x;
  y = c->y;
  return true;
}
