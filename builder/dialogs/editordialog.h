// What every dialog of the editor shares: the record of how it closed (so that its logic
// can be driven and checked without drawing), Enter as its confirming button, Escape and
// the close box as cancel, and the number formats its fields use.
#pragma once

#include <cstdint>

#include "orv/dialog.h"

namespace builder {

class EDITORDIALOG : public DIALOG {
 public:
  // okId: the button that Enter presses; cancelId: the dialog's own cancel button, if any.
  EDITORDIALOG(FRAMEWINDOW* parent, const char* caption, int okId, int cancelId = IDCANCEL);

  // The result the dialog closed with; 0 while it is open.
  int ClosedWith() const { return closedWith_; }

 protected:
  void Close(int result);
  // Nothing to work on: a beep, and the dialog closes before it is shown.
  void RefuseToOpen();
  int DefaultCommand() const override { return okId_; }
  // Cancel (the cancel button, Escape, the close box) closes; other ids are the dialog's own.
  void EvCommand(int id) override;

  // One decimal ("%-0.1f") and "%d", as the fields show numbers.
  void SetFieldOneDecimal(int id, float value);
  void SetFieldInteger(int id, int value);
  // atof and atol: leading number, 0 when there is none.
  float FieldFloat(int id) const;
  long FieldLong(int id) const;
  // A label with its edit field on the same line.
  void LabelledField(const char* label, int id, int widthChars);
  // Three fields showing a packed colour's red, green and blue as integers.
  void SetColourFields(int redId, int greenId, int blueId, uint32_t rgb);

 private:
  int okId_;
  int cancelId_;
  int closedWith_ = 0;
};

}  // namespace builder
