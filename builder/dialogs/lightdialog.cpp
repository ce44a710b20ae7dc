/*
 * Edits the colour and brightness of a static light, either a new one at the camera or the nearest
 * existing one. The shared base draws the fields, reads them on OK, checks their ranges and hands
 * the numbers to the virtual Apply, which is where the level changes. The colour chooser starts
 * from the virtual ChooserStart and writes back to the fields alone, so its choice reaches the
 * level through the same checks.
 */
#include "builder/dialogs/lightdialog.h"

#include <cstdio>

#include "orv/colourdialog.h"
#include "orv/edit/lighting.h"
#include "orv/encoding.h"

namespace builder {

namespace {

constexpr uint32_t WHITE_RGB = 0xFFFFFF;
constexpr const char* INFO_CAPTION = "[i]";
constexpr const char* COLOUR_RANGE_MESSAGE = "A szín összetevőinek 0 és 255 közé kell esniük."_cp1250;
// The upper limit is spelled out here and has to match MAX_LIGHT_BRIGHTNESS.
constexpr const char* BRIGHTNESS_RANGE_MESSAGE = "A fényességnek 0 és 1000000 közé kell esnie."_cp1250;

// Also false for what is not a number at all.
bool InRange(float v, float low, float high) {
  // A NaN fails both comparisons, which is why the test is written as what is accepted.
  return v >= low && v <= high;
}

}  // namespace

LIGHTDIALOG::LIGHTDIALOG(FRAMEWINDOW* parent, const char* caption)
    : EDITORDIALOG(parent, caption, ID_OK, ID_CANCEL) {}

void LIGHTDIALOG::DrawContents() {
  BeginGroup("Szín"_cp1250);
  LabelledField("R:", ID_RED, 6);
  LabelledField("G:", ID_GREEN, 6);
  LabelledField("B:", ID_BLUE, 6);
  PushButton(ID_CUSTOM, "Egyéni..."_cp1250);
  EndGroup();
  LabelledField("Fényesség:"_cp1250, ID_BRIGHTNESS, 10);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void LIGHTDIALOG::EvCommand(int id) {
  switch (id) {
    case ID_CUSTOM:
      SetColourFields(ID_RED, ID_GREEN, ID_BLUE, ChooseColour(Parent(), ChooserStart()));
      return;
    case ID_OK: {
      // Text without a leading number reads as 0, so an empty field passes the checks as 0.
      const float red = FieldFloat(ID_RED), green = FieldFloat(ID_GREEN), blue = FieldFloat(ID_BLUE);
      const float brightness = FieldFloat(ID_BRIGHTNESS);
      // Both bounds are included. Colours are tested before brightness, so when both are wrong the
      // colour message comes first.
      if (!InRange(red, 0.0f, 255.0f) || !InRange(green, 0.0f, 255.0f) || !InRange(blue, 0.0f, 255.0f)) {
        MessageBox(COLOUR_RANGE_MESSAGE, INFO_CAPTION, MB_ICONINFORMATION);
        return;
      }
      if (!InRange(brightness, 0.0f, MAX_LIGHT_BRIGHTNESS)) {
        MessageBox(BRIGHTNESS_RANGE_MESSAGE, INFO_CAPTION, MB_ICONINFORMATION);
        return;
      }
      // Apply comes after both checks, so subclasses can rely on the ranges.
      Apply(red, green, blue, brightness);
      Close(IDOK);
      return;
    }
    default:
      EDITORDIALOG::EvCommand(id);
  }
}

ORVENEWLIGHTDLG::ORVENEWLIGHTDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye)
    : LIGHTDIALOG(parent, "Új fényforrás"_cp1250), level_(level), eye_(eye) {}

void ORVENEWLIGHTDLG::SetupWindow() {
  SetDlgItemText(ID_RED, "255");
  SetDlgItemText(ID_GREEN, "255");
  SetDlgItemText(ID_BLUE, "255");
  SetDlgItemText(ID_BRIGHTNESS, "10000");
}

uint32_t ORVENEWLIGHTDLG::ChooserStart() const {
  return WHITE_RGB;
}

void ORVENEWLIGHTDLG::Apply(float red, float green, float blue, float brightness) {
  AddLight(level_, eye_, red, green, blue, brightness);
}

// The nearest light is picked once, here, so moving the camera later does not change which light
// is edited.
ORVELIGHTSETTINGSDLG::ORVELIGHTSETTINGSDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye)
    : LIGHTDIALOG(parent, "Fényforrás beállítása"_cp1250), level_(level), light_(NearestLight(level, eye)) {}

void ORVELIGHTSETTINGSDLG::SetupWindow() {
  // This has to return before the lookup below, since -1 is no index into staticLights.
  if (light_ < 0) {
    RefuseToOpen();
    return;
  }
  const STATICLIGHT& light = *level_.staticLights[light_];
  std::snprintf(title_, sizeof title_, "A legközelebbi: %d. fényforrás"_cp1250, light_);
  // Colours are stored as fractions of full intensity and shown on the 0..255 scale: 0.5 appears
  // as 127.5.
  SetFieldOneDecimal(ID_RED, light.colour.x * 255.0f);
  SetFieldOneDecimal(ID_GREEN, light.colour.y * 255.0f);
  SetFieldOneDecimal(ID_BLUE, light.colour.z * 255.0f);
  SetFieldOneDecimal(ID_BRIGHTNESS, light.brightness);
}

void ORVELIGHTSETTINGSDLG::DrawContents() {
  Label(title_);
  LIGHTDIALOG::DrawContents();
}

uint32_t ORVELIGHTSETTINGSDLG::ChooserStart() const {
  const auto component = [this](int field) {
    // The fields have not been range-checked at this point. The cast drops the fraction and the
    // mask keeps the value to one byte, so that it cannot spill into the next component: 127.5
    // gives 127 and 300 gives 44.
    return static_cast<uint32_t>(static_cast<long>(FieldFloat(field)) & 0xFF);
  };
  // Red goes in the low byte: red 255, green 128 and blue 0 pack to 0x0080FF.
  return component(ID_RED) | component(ID_GREEN) << 8 | component(ID_BLUE) << 16;
}

void ORVELIGHTSETTINGSDLG::Apply(float red, float green, float blue, float brightness) {
  SetLight(level_, light_, red, green, blue, brightness);
}

}  // namespace builder
