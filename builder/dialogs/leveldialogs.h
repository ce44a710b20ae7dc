// The dialogs about the level as a whole: the question before unsaved changes would be
// lost, and the level's name.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

enum SAVEANSWER { SAVE_YES, SAVE_NO, SAVE_CANCEL };

// A question with Igen and Nem, and Mégse when asked for; Enter is Igen, Escape and the
// close box are Mégse (or Nem without it). The text is Windows-1250.
class ORVEQUESTIONDLG : public EDITORDIALOG {
 public:
  enum : int { ID_YES = 101, ID_NO = 102, ID_CANCEL = 103 };

  ORVEQUESTIONDLG(FRAMEWINDOW* parent, const char* text, bool withCancel);
  SAVEANSWER Answer() const;

 protected:
  void DrawContents() override;
  void EvCommand(int id) override;
  // I and N answer from the keyboard, as Enter and Escape do.
  bool EvDialogKey(const KEYSTROKE& key) override;

 private:
  const char* text_;
  bool withCancel_;
};

// "A pálya változott. Mented?"
SAVEANSWER AskToSaveChanges(FRAMEWINDOW* parent);
// Whether to make a join that JoinNeedsConfirmation doubts; sameSegment names the reason.
bool ConfirmOddJoin(FRAMEWINDOW* parent, bool sameSegment);

// "Pálya neve": up to 29 characters of the code page, the level file's name field.
class ORVELEVELNAMEDLG : public EDITORDIALOG {
 public:
  enum : int { ID_NAME = 101, ID_OK = 102, ID_CANCEL = 103 };

  ORVELEVELNAMEDLG(FRAMEWINDOW* parent, ORVLEVEL& level);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
};

extern const char* const LEVEL_NAME_TOO_LONG_MESSAGE;
