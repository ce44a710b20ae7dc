// The questions and the dialog about the level as a whole: before unsaved changes would
// be lost, before a join that is likely a slip, and the level's name.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

namespace builder {

enum SAVEANSWER { SAVE_YES, SAVE_NO, SAVE_CANCEL };

// "A pálya változott. Mented?"
SAVEANSWER AskToSaveChanges();
// Whether to make a join that JoinNeedsConfirmation doubts; sameSegment names the reason.
bool ConfirmOddJoin(bool sameSegment);
// A join that would leave a segment twisted, concave or inside out, asked about.
bool ConfirmTwistingJoin();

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

}  // namespace builder
