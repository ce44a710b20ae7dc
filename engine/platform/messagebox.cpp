// Message boxes and questions, drawn with ImGui in the program's own window: the desktop's
// box needs helpers these machines lack and cannot be trusted with ő and ű.
#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "orv/encoding.h"
#include "orv/timer.h"
#include "platform_internal.h"

namespace {

constexpr float LINE_EMS = 30.0f;     // a line length that reads comfortably
constexpr float SCREEN_SHARE = 0.8f;  // of the window, for the whole box
constexpr float BUTTON_EMS = 5.0f;
constexpr int STANDALONE_WIDTH = 640;
constexpr int STANDALONE_HEIGHT = 480;
constexpr uint32_t STANDALONE_FRAME_MS = 40;

struct BUTTON {
  int id;
  const char* label;
};
constexpr BUTTON OK_BUTTONS[] = {{IDOK, "OK"}};
constexpr BUTTON QUESTION_BUTTONS[] = {{IDYES, "Igen"}, {IDNO, "Nem"}, {IDCANCEL, "Mégse"}};

std::string WithoutTrailingNewlines(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class MESSAGEBOX : public DIALOG {
 public:
  MESSAGEBOX(FRAMEWINDOW* owner, const char* text, const char* caption, bool question)
      : DIALOG(owner, caption),
        textUtf8_(WithoutTrailingNewlines(Cp1250ToUtf8(text ? text : ""))),
        question_(question) {}

 protected:
  void DrawContents() override {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 view = ImGui::GetMainViewport()->Size;
    const float buttonWidth = ImGui::GetFontSize() * BUTTON_EMS;
    const size_t buttonCount = question_ ? std::size(QUESTION_BUTTONS) : std::size(OK_BUTTONS);
    const float buttonsWidth = buttonWidth * static_cast<float>(buttonCount) +
                               style.ItemSpacing.x * static_cast<float>(buttonCount - 1);

    // The text wraps to fit the window, and scrolls where even that is too little.
    const float wrapWidth = std::max(
        buttonsWidth,
        std::min(ImGui::GetFontSize() * LINE_EMS, view.x * SCREEN_SHARE - 2.0f * style.WindowPadding.x));
    const ImVec2 textSize = ImGui::CalcTextSize(textUtf8_.c_str(), nullptr, false, wrapWidth);
    const float mostHeight = view.y * SCREEN_SHARE - 2.0f * style.WindowPadding.y - ImGui::GetFrameHeight() -
                             ImGui::GetFrameHeightWithSpacing() - style.ItemSpacing.y;
    const bool fits = textSize.y <= mostHeight;
    // One pixel more than measured, so that rounding never wraps a line the measure kept.
    const float width = std::max(buttonsWidth, std::ceil(textSize.x) + 1.0f);
    const ImVec2 size(fits ? width : wrapWidth + style.ScrollbarSize,
                      fits ? std::ceil(textSize.y) + 1.0f : mostHeight);
    ImGui::BeginChild("##text", size, false, fits ? ImGuiWindowFlags_NoScrollbar : 0);
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(textUtf8_.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndChild();

    ImGui::Spacing();
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (size.x - buttonsWidth) * 0.5f);
    const BUTTON* buttons = question_ ? QUESTION_BUTTONS : OK_BUTTONS;
    for (size_t i = 0; i < buttonCount; ++i) {
      if (i > 0) ImGui::SameLine();
      if (ImGui::Button(buttons[i].label, ImVec2(buttonWidth, 0))) PostCommand(buttons[i].id);
    }
  }

  bool EvDialogKey(const KEYSTROKE& key) override {
    if (!question_ || key.repeat) return false;
    if (key.virtualKey == 'I') {
      PostCommand(IDYES);
      return true;
    }
    if (key.virtualKey == 'N') {
      PostCommand(IDNO);
      return true;
    }
    return false;
  }

  int DefaultCommand() const override { return question_ ? IDYES : IDOK; }

  void EvCommand(int id) override {
    if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) CloseWindow(id);
  }

 private:
  std::string textUtf8_;
  bool question_;
};

// Holds a box while the program has no window yet (a resource missing at start).
class MESSAGEWINDOW : public FRAMEWINDOW {
 public:
  explicit MESSAGEWINDOW(const char* title) : FRAMEWINDOW(title) {
    SetWindowPos(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, STANDALONE_WIDTH, STANDALONE_HEIGHT);
  }
  ~MESSAGEWINDOW() override { Destroy(); }

 protected:
  void EvPaint() override {
    if (frameTimer_.Expired()) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      SwapBuffers();
      frameTimer_.Start(STANDALONE_FRAME_MS);
    }
    ScheduleWake(frameTimer_);
  }

 private:
  TIMER frameTimer_;
};

bool g_openingMessageWindow = false;

int DesktopBox(const char* text, const char* caption, MESSAGEICON icon, bool question) {
  const std::string utf8Text = Cp1250ToUtf8(text ? text : "");
  const std::string utf8Caption = Cp1250ToUtf8(caption ? caption : "");
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (icon == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  if (icon == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  if (!question) {
    // Owned by the main window, so that the box stays above a window that covers the screen.
    SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), MessageBoxParent());
    return IDOK;
  }
  SDL_MessageBoxButtonData buttons[std::size(QUESTION_BUTTONS)] = {};
  for (size_t i = 0; i < std::size(QUESTION_BUTTONS); ++i) {
    buttons[i].buttonid = QUESTION_BUTTONS[i].id;
    buttons[i].text = QUESTION_BUTTONS[i].label;
  }
  buttons[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  buttons[std::size(QUESTION_BUTTONS) - 1].flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  const SDL_MessageBoxData data = {flags,
                                   MessageBoxParent(),
                                   utf8Caption.c_str(),
                                   utf8Text.c_str(),
                                   static_cast<int>(std::size(buttons)),
                                   buttons,
                                   nullptr};
  int answer = IDCANCEL;
  if (SDL_ShowMessageBox(&data, &answer) != 0) return IDCANCEL;
  return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

}  // namespace

int RunMessageBox(FRAMEWINDOW* owner, const char* text, const char* caption, MESSAGEICON icon,
                  bool question) {
  // Inside a frame no modal loop can start.
  if (InUiFrame()) return DesktopBox(text, caption, icon, question);
  FRAMEWINDOW* window = owner && owner->IsOpen() ? owner : MainFrame();
  if (window && window->IsOpen()) return MESSAGEBOX(window, text, caption, question).Execute();
  // A window that cannot be opened reports why, through here again: that report goes to
  // the desktop's box.
  if (g_openingMessageWindow || !EnsureVideo()) return DesktopBox(text, caption, icon, question);
  g_openingMessageWindow = true;
  MESSAGEWINDOW standalone(caption && caption[0] ? caption : "Orvane");
  const bool opened = standalone.Create();
  g_openingMessageWindow = false;
  if (!opened) return DesktopBox(text, caption, icon, question);
  return MESSAGEBOX(&standalone, text, caption, question).Execute();
}

namespace {

int BoxOverTheMainWindow(const char* text, const char* caption, MESSAGEICON icon, bool question) {
  return RunMessageBox(nullptr, text, caption, icon, question);
}

}  // namespace

void SetMessageBoxesEnabled(bool enabled) {
  SetMessageBoxRunner(enabled ? BoxOverTheMainWindow : nullptr);
}
