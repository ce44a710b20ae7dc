#include "imgui_layer.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "orv/fontraster.h"

namespace {

constexpr float FONT_PIXELS = 16.0f;
// Latin-1 and Latin Extended-A: every letter of Hungarian (ő, ű) and its neighbours; and
// the rest of Windows-1250, whose texts these are: accents, dashes, quotes, the ellipsis,
// the euro and the trade mark.
constexpr ImWchar FONT_RANGES[] = {0x0020, 0x017F, 0x02C7, 0x02C7, 0x02D8, 0x02DD, 0x2013, 0x203A,
                                   0x20AC, 0x20AC, 0x2122, 0x2122, 0};

void LoadFont(ImGuiIO& io) {
  const std::string file = SansFontFile();
  if (!file.empty() && io.Fonts->AddFontFromFileTTF(file.c_str(), FONT_PIXELS, nullptr, FONT_RANGES)) return;
  // The built-in font still works; only the accented letters beyond Latin-1 go missing.
  std::fprintf(stderr, "No TrueType sans font found (fonts-dejavu-core); using the built-in font.\n");
  io.Fonts->AddFontDefault();
}

constexpr size_t MAX_QUEUED_KEYS = 256;
constexpr size_t MAX_QUEUED_POINTER_EVENTS = 256;

// ImGui's index of an SDL button, or -1 for one it does not know.
int ImGuiButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The keys an ImGui widget acts on (the key map: navigation, editing and, with Ctrl, the
// clipboard and undo letters). A field takes one of them a frame.
bool IsEditingKey(const ImGuiIO& io, SDL_Scancode code, Uint16 mod) {
  for (int k = 0; k < ImGuiKey_COUNT; ++k) {
    if (io.KeyMap[k] != static_cast<int>(code)) continue;
    const bool letter = k >= ImGuiKey_A && k <= ImGuiKey_Z;
    return !letter || (mod & KMOD_CTRL) != 0;
  }
  return false;
}

}  // namespace

IMGUILAYER::IMGUILAYER(SDL_Window* window, SDL_GLContext context) : window_(window) {
  keyQueue_.reserve(MAX_QUEUED_KEYS);
  pointerQueue_.reserve(MAX_QUEUED_POINTER_EVENTS);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the programs keep no settings files
  io.LogFilename = nullptr;
  // Cursor visibility belongs to the programs (the game hides it).
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui::StyleColorsDark();
  // Dialogs and menus are opaque: the level drawn behind them must not show through text.
  ImGuiStyle& style = ImGui::GetStyle();
  style.Colors[ImGuiCol_PopupBg].w = 1.0f;
  style.Colors[ImGuiCol_WindowBg].w = 1.0f;
  LoadFont(io);
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL2_Init();
  if (previous) ImGui::SetCurrentContext(previous);
}

IMGUILAYER::~IMGUILAYER() {
  Select();
  ImGui_ImplOpenGL2_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void IMGUILAYER::Select() const {
  ImGui::SetCurrentContext(context_);
}

void IMGUILAYER::ProcessEvent(const SDL_Event& event) {
  Select();
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT) {
    // A program that draws no frames (minimised) keeps no more than a burst of typing.
    if (keyQueue_.size() < MAX_QUEUED_KEYS) {
      keyQueue_.push_back(event);
      ++keysQueued_;
    }
    return;
  }
  const bool button = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                      ImGuiButton(event.button.button) >= 0;
  if (event.type == SDL_MOUSEMOTION || button) {
    // Moves in a row end where the last one ends: one is enough, and a pointer moved for
    // long without frames keeps the queue short.
    if (event.type == SDL_MOUSEMOTION && !pointerQueue_.empty() && pointerQueue_.back().type == SDL_MOUSEMOTION) {
      pointerQueue_.back() = event;
    } else if (pointerQueue_.size() < MAX_QUEUED_POINTER_EVENTS) {
      pointerQueue_.push_back(event);
    }
    return;
  }
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void IMGUILAYER::FeedPointer() {
  size_t fed = 0;
  bool changed = false;  // a button changed in this frame: what follows waits for the next
  for (; fed < pointerQueue_.size(); ++fed) {
    const SDL_Event& e = pointerQueue_[fed];
    if (changed) break;
    if (e.type == SDL_MOUSEMOTION) {
      pointerX_ = e.motion.x;
      pointerY_ = e.motion.y;
    } else {
      pointerX_ = e.button.x;
      pointerY_ = e.button.y;
      buttonDown_[static_cast<size_t>(ImGuiButton(e.button.button))] = e.type == SDL_MOUSEBUTTONDOWN;
      changed = true;
    }
    pointerKnown_ = true;
  }
  pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<std::ptrdiff_t>(fed));
  ImGuiIO& io = ImGui::GetIO();
  for (size_t b = 0; b < buttonDown_.size(); ++b) io.MouseDown[b] = buttonDown_[b];
}

namespace {

// Whether a field was asked for the keyboard in code and has not yet taken it: the request
// is scored in the next frame and the field takes the keyboard in the one after.
bool FieldComing(const ImGuiContext& g) {
  const bool moving = g.NavMoveSubmitted || g.NavMoveScoringItems || g.NavMoveForwardToNextFrame;
  return (moving && (g.NavMoveFlags & (ImGuiNavMoveFlags_FocusApi | ImGuiNavMoveFlags_Tabbing)) != 0) ||
         g.NavNextActivateId != 0;
}

// Whether a field took the keyboard in this frame by such a request: it empties the frame's
// characters without reading them.
bool FieldJustTookKeyboard(const ImGuiContext& g) {
  return g.ActiveIdIsJustActivated && g.ActiveId != 0 &&
         (g.NavActivateInputId == g.ActiveId || g.NavActivateId == g.ActiveId);
}

}  // namespace

void IMGUILAYER::FeedKeys() {
  ImGuiIO& io = ImGui::GetIO();
  // Typed before anything still queued.
  for (const uint32_t c : heldText_) io.AddInputCharacter(c);
  heldText_.clear();
  pressedThisFrame_.fill(false);
  bool edited = false;  // an editing key was pressed in this frame
  size_t fed = 0;
  for (; fed < keyQueue_.size(); ++fed) {
    const SDL_Event& e = keyQueue_[fed];
    if (e.type == SDL_TEXTINPUT) {
      if (edited) break;  // typed after the key: the next frame, after it
    } else {
      const SDL_Scancode code = e.key.keysym.scancode;
      if (e.type == SDL_KEYUP && pressedThisFrame_[code]) break;  // seen down for a frame first
      // Letters and digits reach a field as text; only the keys a widget acts on wait.
      if (e.type == SDL_KEYDOWN && IsEditingKey(io, code, e.key.keysym.mod)) {
        if (edited) break;
        edited = true;
        pressedThisFrame_[code] = true;
      }
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type != SDL_TEXTINPUT) {
      // As the key event found them, not as the keyboard stands now.
      const Uint16 mod = e.key.keysym.mod;
      io.KeyCtrl = (mod & KMOD_CTRL) != 0;
      io.KeyShift = (mod & KMOD_SHIFT) != 0;
      io.KeyAlt = (mod & KMOD_ALT) != 0;
      io.KeySuper = (mod & KMOD_GUI) != 0;
    }
  }
  keyQueue_.erase(keyQueue_.begin(), keyQueue_.begin() + static_cast<std::ptrdiff_t>(fed));
  keysFed_ += fed;
  frameText_.assign(io.InputQueueCharacters.begin(), io.InputQueueCharacters.end());
}

void IMGUILAYER::DropQueuedText() {
  const auto text = [](const SDL_Event& e) { return e.type == SDL_TEXTINPUT; };
  const auto dropped = std::remove_if(keyQueue_.begin(), keyQueue_.end(), text);
  // Counted as taken, so that whoever waits for the queue to drain is not kept waiting.
  keysFed_ += static_cast<uint64_t>(keyQueue_.end() - dropped);
  keyQueue_.erase(dropped, keyQueue_.end());
  heldText_.clear();
}

bool IMGUILAYER::MenuOpen() const {
  Select();
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  for (const ImGuiPopupData& popup : g.OpenPopupStack) {
    // Above a modal everything belongs to a dialog, open or just closed: the window's own
    // list of dialogs tells which.
    if (!popup.Window) continue;
    if (popup.Window->Flags & ImGuiWindowFlags_Modal) return false;
    if (popup.Window->Flags & ImGuiWindowFlags_ChildMenu) return true;
  }
  return false;
}

bool IMGUILAYER::HasGlyph(uint32_t codePoint) const {
  Select();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (!atlas.IsBuilt()) atlas.Build();
  const ImFont* font = atlas.Fonts.empty() ? nullptr : atlas.Fonts[0];
  return font && codePoint <= 0xFFFF && font->FindGlyphNoFallback(static_cast<ImWchar>(codePoint)) != nullptr;
}

int IMGUILAYER::MenuBarHeight() const {
  Select();
  const ImGuiStyle& style = ImGui::GetStyle();
  // The font's own size is known only once the atlas is built; its configuration earlier.
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const float fontSize = atlas.ConfigData.empty() ? FONT_PIXELS : atlas.ConfigData[0].SizePixels;
  return static_cast<int>(fontSize + style.FramePadding.y * 2.0f + 0.5f);
}

void IMGUILAYER::BeginFrame() {
  Select();
  ImGui_ImplOpenGL2_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  FeedKeys();
  FeedPointer();
  // The backend follows the pointer only while the window has the keyboard; a pointer
  // over the window counts as well (and is all the desktop-less offscreen driver has).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool noDesktop =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (SDL_GetMouseFocus() == window_ || noDesktop) {
    if (!pointerKnown_) SDL_GetMouseState(&pointerX_, &pointerY_);
    ImGui::GetIO().MousePos = ImVec2(static_cast<float>(pointerX_), static_cast<float>(pointerY_));
  }
  ImGui::NewFrame();
}

void IMGUILAYER::EndFrame() {
  Select();
  // The frame's text would be dropped with it while a field is on its way to the keyboard.
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  if (!frameText_.empty() && (FieldComing(g) || FieldJustTookKeyboard(g))) heldText_.swap(frameText_);
  ImGui::Render();
  // Most of the game's frames show no interface: then its state need not be saved and set.
  const ImDrawData* const drawData = ImGui::GetDrawData();
  if (!drawData || drawData->TotalVtxCount == 0) return;
  // The renderer's fixed state (alpha test, depth test, culling, lighting...) must neither
  // clip the interface nor be lost by it.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  glPopClientAttrib();
  glPopAttrib();
}
