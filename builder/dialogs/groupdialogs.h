// The dialogs of the group transforms that take a number: the turn by a typed angle and
// the scale by a typed factor.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/edit/transform.h"

namespace builder {

// "Forgatás": the axis and the angle in degrees.
class ORVETURNDLG : public EDITORDIALOG {
 public:
  enum : int { ID_AXIS_X = 101, ID_AXIS_Y = 102, ID_AXIS_Z = 103, ID_ANGLE = 104, ID_OK = 105, ID_CANCEL = 106 };

  explicit ORVETURNDLG(FRAMEWINDOW* parent);
  AXIS Axis() const { return axis_; }
  float Degrees() const { return degrees_; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  AXIS axis_ = AXIS_Y;
  float degrees_ = 0.0f;
};

// "Nagyítás": the factor, a positive number.
class ORVESCALEDLG : public EDITORDIALOG {
 public:
  enum : int { ID_FACTOR = 101, ID_OK = 102, ID_CANCEL = 103 };

  explicit ORVESCALEDLG(FRAMEWINDOW* parent);
  float Factor() const { return factor_; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  float factor_ = 1.0f;
};

// The whole field as a finite number; false for anything else (an empty field, "12x").
bool ParseNumber(const std::string& text, float& value);

}  // namespace builder
