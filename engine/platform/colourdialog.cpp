// The colour chooser drawn with ImGui.
#include "orv/colourdialog.h"

#include <imgui.h>

#include "orv/dialog.h"
#include "orv/encoding.h"
#include "platform_internal.h"

namespace {

// Runs a modal colour picker whose working colour is changed by the picker or by a click on a
// custom swatch. The swatches and the next slot to write are shared by the whole file, so they
// outlast each dialog. The add button goes through EvCommand, and other commands pass on to
// DIALOG.
constexpr int CMD_ADD_CUSTOM = 1001;
constexpr int SWATCHES_PER_ROW = 8;

uint32_t g_customColours[CUSTOM_COLOUR_COUNT] = {};
// The custom box that "add" writes into next; moves on after each write.
int g_customSlot = 0;

uint32_t ToByte(float v) {
  // Clamping keeps the result within 0 to 255; adding 0.5 rounds instead of truncating, so 0.5
  // gives 128.
  const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
}

ImVec4 ToColour(uint32_t rgb) {
  return ImVec4(RedOf(rgb) / 255.0f, GreenOf(rgb) / 255.0f, BlueOf(rgb) / 255.0f, 1.0f);
}

class COLOURDIALOG : public DIALOG {
 public:
  COLOURDIALOG(FRAMEWINDOW* owner, uint32_t initial)
      : DIALOG(owner, "Szín"_cp1250), colour_(initial & 0xFFFFFF) {}
  uint32_t Colour() const { return colour_; }

 protected:
  void DrawContents() override {
    float rgb[3] = {RedOf(colour_) / 255.0f, GreenOf(colour_) / 255.0f, BlueOf(colour_) / 255.0f};
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 14.0f);
    if (ImGui::ColorPicker3("##picker", rgb, ImGuiColorEditFlags_InputRGB | ImGuiColorEditFlags_DisplayRGB)) {
      colour_ = PackRgb(ToByte(rgb[0]), ToByte(rgb[1]), ToByte(rgb[2]));
    }
    ImGui::TextUnformatted("Egyéni színek:");
    for (int i = 0; i < CUSTOM_COLOUR_COUNT; ++i) {
      if (i % SWATCHES_PER_ROW != 0) ImGui::SameLine();
      ImGui::PushID(i);
      // Taken once, because a click below changes g_customSlot: testing that again at the pop
      // would unbalance ImGui's style stack.
      const bool slot = i == g_customSlot;
      if (slot) ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1, 1, 1, 1));
      if (ImGui::ColorButton("##custom", ToColour(g_customColours[i]),
                             ImGuiColorEditFlags_NoTooltip | (slot ? 0 : ImGuiColorEditFlags_NoBorder))) {
        colour_ = g_customColours[i];
        g_customSlot = i;
      }
      if (slot) ImGui::PopStyleColor();
      ImGui::PopID();
    }
    PushButton(CMD_ADD_CUSTOM, "Hozzáadás az egyéni színekhez"_cp1250);
    ImGui::Separator();
    PushButton(IDOK, "OK");
    SameLine();
    PushButton(IDCANCEL, "Mégse"_cp1250);
  }

  void EvCommand(int id) override {
    if (id == CMD_ADD_CUSTOM) {
      g_customColours[g_customSlot] = colour_;
      // Wraps to the first box after the last, so further additions overwrite the oldest position
      // in turn.
      g_customSlot = (g_customSlot + 1) % CUSTOM_COLOUR_COUNT;
      return;
    }
    DIALOG::EvCommand(id);
  }

 private:
  uint32_t colour_;
};

}  // namespace

uint32_t* CustomColours() {
  return g_customColours;
}

uint32_t ChooseColour(FRAMEWINDOW* owner, uint32_t initialRgb) {
  COLOURDIALOG dialog(owner, initialRgb);
  // Anything but OK returns the caller's value as it came, including bits above the low 24.
  return dialog.Execute() == IDOK ? dialog.Colour() : initialRgb;
}
