// Modal dialogs. A dialog is drawn over its window's frame, and Execute runs passes of the
// message loop until it closes: the window keeps painting and its kernel keeps stepping
// meanwhile, but its own key and mouse handlers rest (key-ups and button-ups of presses
// it saw still reach it, so nothing stays held).
//
// A derived dialog lays out its controls in DrawContents, every frame, by control id, and
// reads and writes them through the id functions, as dialog code always has: radio
// buttons, check boxes, edit fields, push buttons, list boxes, labels and groups. Button
// clicks, Enter (DefaultCommand) and Escape (IDCANCEL) arrive in EvCommand, outside any
// drawing, where the dialog may run other dialogs, file choosers or ChooseColour.
// All texts are Windows-1250.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orv/keys.h"
#include "orv/platform.h"

class FRAMEWINDOW;

class DIALOG {
 public:
  // A null parent means the application's main window.
  DIALOG(FRAMEWINDOW* parent, const char* caption);
  virtual ~DIALOG();
  DIALOG(const DIALOG&) = delete;
  DIALOG& operator=(const DIALOG&) = delete;

  // Shows the dialog and returns the result given to CloseWindow; IDCANCEL when the
  // window is closed meanwhile or there is no window to show it in.
  int Execute();
  void CloseWindow(int result);
  bool IsRunning() const { return running_; }

  // Control state, usable from SetupWindow on.
  void CheckRadioButton(int firstId, int lastId, int checkId);
  void CheckDlgButton(int id, bool checked);
  bool IsDlgButtonChecked(int id) const;
  void SetDlgItemText(int id, const char* text);
  // A field's text, or a button's caption once the button has been drawn.
  std::string GetDlgItemText(int id) const;
  void ListClear(int id);
  int ListAddString(int id, const char* text);  // the new entry's index
  int ListCount(int id) const;
  int ListGetSelIndex(int id) const;  // -1 when nothing is selected
  void ListSetSelIndex(int id, int index);
  // A picture beside an entry: an OpenGL texture of the dialog's window (0 for none).
  void ListSetImage(int id, int index, uint32_t glTexture);

  // A message box over the dialog ("[i]" boxes of input checks): the message goes the
  // way of ShowMessage (stderr, message hook) and the dialog stays open under it.
  void MessageBox(const char* text, const char* caption, MESSAGEICON icon = MB_ICONINFORMATION);

  // Queues a command for EvCommand in the next pass.
  void PostCommand(int id);

  // Where the last frame drew the dialog, and the top left corner of a control, in window
  // pixels; false for a control not drawn yet.
  void FrameRect(float& x, float& y, float& width, float& height) const;
  bool ControlPosition(int id, float& x, float& y) const;

 protected:
  // Called once when Execute starts, before the first frame; may CloseWindow at once.
  virtual void SetupWindow() {}
  virtual void DrawContents() = 0;
  // Default: IDOK and IDCANCEL close the dialog with that result.
  virtual void EvCommand(int id);
  // Keys of the dialog before the defaults (Enter, Escape); true when handled.
  virtual bool EvDialogKey(const KEYSTROKE&) { return false; }
  virtual int DefaultCommand() const { return IDOK; }

  // Controls, for DrawContents. Each returns true in the frame it was changed or clicked.
  void Label(const char* text);
  void SameLine();
  void BeginGroup(const char* caption);
  void EndGroup();
  bool RadioButton(int id, const char* text, int firstId, int lastId);
  bool CheckBox(int id, const char* text);
  // widthChars: field width in average characters; 0 for the default.
  bool EditField(int id, int widthChars = 0);
  // widthChars: at least this wide, in average characters (a column of equal buttons).
  bool PushButton(int id, const char* text, int widthChars = 0);
  // A push button of a menu in which one entry is lit, however it was chosen: only that
  // one looks pointed at, the others stay plain even under the pointer. pointed is set when
  // the pointer moves over this entry, so that the caller can make it the lit one.
  bool MenuEntry(int id, const char* text, bool lit, bool& pointed, int widthChars = 0);
  // doubleClickCommand: posted when an entry is double-clicked (0: none). Entries with a
  // picture are drawn as rows of LIST_IMAGE_SIZE pixels.
  bool ListBox(int id, int visibleRows, int widthChars = 30, int doubleClickCommand = 0);
  static constexpr float LIST_IMAGE_SIZE = 32.0f;
  // An OpenGL texture of the dialog's window, rows from the bottom up, in a box of pixels.
  void Image(uint32_t glTexture, float width, float height);

  FRAMEWINDOW* Parent() const { return parent_; }

 private:
  friend struct DIALOGACCESS;
  struct CONTROL {
    bool checked = false;
    std::string utf8;    // edit field text as the widget holds it, or a button's caption
    int generation = 0;  // changes when the program sets the text, so a field being edited shows it
    std::vector<std::string> items;  // list entries (UTF-8)
    std::vector<uint32_t> images;    // a texture per entry, 0 for none
    int selection = -1;
    bool drawn = false;
    float x = 0.0f, y = 0.0f;
  };
  CONTROL& Control(int id) { return controls_[id]; }
  const CONTROL* FindControl(int id) const;
  void NoteDrawn(int id);
  void KeepCaption(int id, const char* text);
  // Draws this dialog and, inside it, the dialogs opened over it.
  void DrawFrame(DIALOG* const* above, size_t aboveCount);
  void OnKey(const KEYSTROKE& key);
  void ForceCancel();

  FRAMEWINDOW* parent_;
  std::string captionUtf8_;
  std::string popupName_;
  std::map<int, CONTROL> controls_;
  bool running_ = false;
  int result_ = IDCANCEL;
  bool closing_ = false;
  bool forcedCancel_ = false;  // closed by the program's close: the result stays IDCANCEL
  bool firstFrame_ = false;
  bool focusGiven_ = false;
  // Enter and Escape, posted after the frame that has given the fields every key and text
  // that came before them.
  struct KEYCOMMAND {
    int id;
    uint64_t afterKeys;
  };
  std::vector<KEYCOMMAND> keyCommands_;
  // Where the group that ended last starts, so that SameLine knows it follows that group.
  bool groupEnded_ = false;
  float frameX_ = 0.0f, frameY_ = 0.0f, frameWidth_ = 0.0f, frameHeight_ = 0.0f;
  float groupX_ = 0.0f, groupY_ = 0.0f;
};
