// The dialogs about the level as a whole: the question before unsaved changes would be
// lost, and the level's name.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

enum SAVEANSWER { SAVE_YES, SAVE_NO, SAVE_CANCEL };

// "A pálya változott. Mented?" with Igen, Nem and Mégse; Escape and the close box are Mégse.
class ORVESAVEQUESTIONDLG : public EDITORDIALOG {
 public:
  enum : int { ID_YES = 101, ID_NO = 102, ID_CANCEL = 103 };

  explicit ORVESAVEQUESTIONDLG(FRAMEWINDOW* parent);
  SAVEANSWER Answer() const;

 protected:
  void DrawContents() override;
  void EvCommand(int id) override;
  // I and N answer from the keyboard, as Enter and Escape do.
  bool EvDialogKey(const KEYSTROKE& key) override;
};

SAVEANSWER AskToSaveChanges(FRAMEWINDOW* parent);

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
