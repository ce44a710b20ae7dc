// The dialogs of getting around and of help: the segment to jump to and the list of keys.
#pragma once

#include <string>
#include <vector>

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

namespace builder {

// "Ugrás szegmensre": the number of a segment of the level.
class ORVEGOTOSEGMENTDLG : public EDITORDIALOG {
 public:
  enum : int { ID_SEGMENT = 101, ID_OK = 102, ID_CANCEL = 103 };

  ORVEGOTOSEGMENTDLG(FRAMEWINDOW* parent, const ORVLEVEL& level, int current);
  int Segment() const { return segment_; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  const ORVLEVEL& level_;
  int segment_;
};

// "Billentyűk": every accelerator with its command, then the camera's keys.
class ORVEKEYSDLG : public EDITORDIALOG {
 public:
  enum : int { ID_LIST = 101, ID_OK = 102 };

  explicit ORVEKEYSDLG(FRAMEWINDOW* parent);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;
};

// The list's lines (Windows-1250): each accelerator of the window's table with the menu
// text of its command, then each camera key of the kernel's table with its motion.
std::vector<std::string> KeyListLines();

}  // namespace builder
