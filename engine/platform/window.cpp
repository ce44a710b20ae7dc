// Frame windows on SDL with an OpenGL 2.1 context, and the paint loop.
#include "orv/window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "imgui_layer.h"
#include "orv/encoding.h"
#include "orv/gamepad.h"
#include "orv/glsurface.h"
#include "orv/menu.h"
#include "platform_internal.h"
#include "sdl_keys.h"

namespace {

constexpr uint32_t DEFAULT_WAKE_MS = 1;
constexpr uint32_t LONGEST_WAIT_MS = 100;
constexpr uint32_t DIALOG_FRAME_MS = 40;
// The beep's sign in the window: long enough for a few frames at any rate, short enough
// not to be taken for a state.
constexpr uint32_t FLASH_MS = 160;
constexpr float FLASH_BORDER_PIXELS = 5.0f;
constexpr ImU32 FLASH_COLOUR = IM_COL32(255, 200, 40, 255);

struct PENDINGCOMMAND {
  FRAMEWINDOW* window;
  DIALOG* dialog;  // null: the window's own command
  int id;
  // A click on the window's panel instead: its line, or PANEL_CLOSED for its close box.
  LISTPANEL* panel = nullptr;
};
constexpr int PANEL_CLOSED = -1;

// Windows in creation order; the first one is the main window.
std::vector<FRAMEWINDOW*> g_windows;
FRAMEWINDOW* g_mainWindow = nullptr;
std::vector<PENDINGCOMMAND> g_commands;
bool g_wakeRequested = false;
uint32_t g_wakeTick = 0;
bool g_quit = false;
int g_quitStatus = 0;
bool g_inUiFrame = false;
PASSHOOK g_passHook = nullptr;
bool g_dialogEnding = false;
TIMER g_flashTimer;
bool g_flashing = false;

// A close request that came while dialogs were open waits for them to close as with
// Mégse; the loop of the main window then runs the close itself. A session's end gives
// the dialogs a second to go and then ends the program from wherever it is.
enum class CLOSING { NONE, WINDOW, SESSION };
CLOSING g_closing = CLOSING::NONE;
FRAMEWINDOW* g_closingWindow = nullptr;
uint32_t g_closingSince = 0;
constexpr uint32_t SESSION_UNWIND_MS = 1000;

bool IsLive(const FRAMEWINDOW* window) {
  return std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

// A line under the title's marked letter, which Alt and the letter open. Drawn from where
// the bar's cursor stands before the title, as the bar lays titles out: half an item
// spacing in from the cursor, the text at the cursor's height.
void UnderlineMnemonic(const MENU::ITEM& item, const std::string& text, ImDrawList& bar,
                       const ImVec2& cursor) {
  size_t at = 0;
  if (!MenuMnemonic(item.caption, &at) || at >= text.size()) return;
  const std::string before = Cp1250ToUtf8(text.substr(0, at));
  const std::string letter = Cp1250ToUtf8(text.substr(at, 1));
  const float x0 =
      cursor.x + std::floor(ImGui::GetStyle().ItemSpacing.x * 0.5f) + ImGui::CalcTextSize(before.c_str()).x;
  const float x1 = x0 + ImGui::CalcTextSize(letter.c_str()).x;
  const float y = cursor.y + ImGui::GetFontSize();
  bar.AddLine(ImVec2(x0, y), ImVec2(x1, y), ImGui::GetColorU32(ImGuiCol_Text));
}

// Where a popup keeps the frame it appeared in.
ImGuiID AppearedKey(const ImGuiWindow& popup) {
  return ImHashStr("##appeared", 0, popup.ID);
}

// A popup may open over the place where the press that opened it was made: "Pontok" in a
// narrow window covers its own row. The release of that press is no choice of the item
// that now lies under the pointer; the popup stays open for the next click.
void IgnoreReleaseUnderNewPopup(int pressFrame) {
  ImGuiIO& io = ImGui::GetIO();
  if (!io.MouseReleased[0]) return;
  for (const ImGuiPopupData& open : ImGui::GetCurrentContext()->OpenPopupStack) {
    const ImGuiWindow* popup = open.Window;
    if (!popup || !popup->WasActive || !(popup->Flags & ImGuiWindowFlags_ChildMenu)) continue;
    const int appeared = popup->StateStorage.GetInt(AppearedKey(*popup), -1);
    if (pressFrame <= appeared && popup->Rect().Contains(io.MouseClickedPos[0])) {
      io.MouseReleased[0] = false;
      return;
    }
  }
}

// Draws one menu popup's items; submenus recurse. openTitle: the index of a title of the
// bar that Alt and its letter asked to open, or -1.
void DrawMenuItems(FRAMEWINDOW& window, const MENU& menu, int openTitle = -1) {
  std::string text, accelerator;
  int index = -1;
  for (const MENU::ITEM& item : menu.Items()) {
    ++index;
    if (item.separator) {
      ImGui::Separator();
      continue;
    }
    SplitMenuCaption(item.caption, text, accelerator);
    const std::string label = Cp1250ToUtf8(text);
    if (item.popup) {
      if (index == openTitle && item.enabled) ImGui::OpenPopup(label.c_str());
      ImDrawList& list = *ImGui::GetWindowDrawList();
      const ImVec2 cursor = ImGui::GetCursorScreenPos();
      if (openTitle != -2) UnderlineMnemonic(item, text, list, cursor);
      if (ImGui::BeginMenu(label.c_str(), item.enabled)) {
        if (ImGui::IsWindowAppearing()) {
          ImGuiWindow& popup = *ImGui::GetCurrentWindow();
          popup.StateStorage.SetInt(AppearedKey(popup), ImGui::GetFrameCount());
        }
        DrawMenuItems(window, *item.popup);
        ImGui::EndMenu();
      }
      continue;
    }
    const std::string shortcut = Cp1250ToUtf8(accelerator);
    ImGui::PushID(item.id);
    if (ImGui::MenuItem(label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(), item.checked,
                        item.enabled)) {
      window.PostCommand(item.id);
    }
    ImGui::PopID();
  }
}

int TitleOfMnemonic(const MENU* bar, int32_t letter) {
  if (!bar) return -1;
  const auto& titles = bar->Items();
  for (size_t i = 0; i < titles.size(); ++i) {
    if (titles[i].popup && MenuMnemonic(titles[i].caption) == letter) return static_cast<int>(i);
  }
  return -1;
}

// A dialog that has closed leaves its modal popup open in ImGui, where it would still
// block the menu bar: close every modal above the levels the open dialogs hold.
void CloseStaleModals(size_t keepLevels) {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  for (int level = static_cast<int>(keepLevels); level < g.OpenPopupStack.Size; ++level) {
    const ImGuiWindow* popup = g.OpenPopupStack[level].Window;
    if (popup && (popup->Flags & ImGuiWindowFlags_Modal)) {
      ImGui::ClosePopupToLevel(level, true);
      return;
    }
  }
}

}  // namespace

struct FRAMEWINDOW::IMPL {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<IMGUILAYER> imgui;
  bool created = false;  // EvCreate has returned
  bool viewportSet = false;
  bool active = false;
  bool repaintRequested = false;
  bool painting = false;         // inside EvPaint: a box shown from there must not paint again
  std::vector<DIALOG*> dialogs;  // modal dialogs, innermost last
  // A menu of the bar was open in the last frame; Escape asks the next one to close it,
  // Alt and a title's letter to open that title (its index in the bar).
  bool menuOpen = false;
  bool closeMenus = false;
  int openTitle = -1;
  int pressFrame = -1;  // the frame that saw the left button's last press
  bool pointerOnInterface = false;  // the last motion went to the bar, a menu or a dialog
  bool pointerCaptured = false;
  int motionX = 0, motionY = 0;  // captured since the last TakePointerMotion
  // Presses the handlers saw, so that their releases reach them whatever happens between.
  std::array<bool, SDL_NUM_SCANCODES> keyDelivered{};
  std::array<bool, 8> buttonDelivered{};
  // The last key-down became a command or was the desktop's (Alt): the text the desktop
  // sends after it is not typing, and must not reach a field that the command opens.
  bool keyWasCommand = false;
  TIMER dialogFrameTimer;
  // The panel's lines as the last frame drew them, in window pixels.
  std::vector<RECT> panelLines;

  int ClientTop(const FRAMEWINDOW& owner) const { return owner.menu_ && imgui ? imgui->MenuBarHeight() : 0; }

  // The panel's place follows from the window's size alone, so that whether it takes a
  // click is known when the click arrives.
  bool PanelHolds(const FRAMEWINDOW& owner, int windowX, int windowY) const {
    if (!owner.panel_) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return windowX >= w - owner.panel_->width && windowY >= ClientTop(owner) &&
           windowY < h - owner.panel_->bottomMargin;
  }

  // Decided for each event by what is open at that moment, not by ImGui's capture flags of
  // the last frame: those still hold a dialog that closed since, and the click after it
  // would be lost. A click while a menu is open closes the menu and goes no further.
  bool InterfaceTakesPointer(const FRAMEWINDOW& owner, int windowX, int windowY) const {
    return !dialogs.empty() || imgui->MenuOpen() || windowY < ClientTop(owner) ||
           PanelHolds(owner, windowX, windowY);
  }
};

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // A click that activates the window is also a click in it, as on every desktop.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Closing is the window's own business (EvSysCommand), not a second quit request.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The ends of the session are the programs' own (SetSessionEndHook), not a quit event
  // that a dialog's loop would take for its window's close box.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

namespace {

struct KNOWNCONTEXT {
  void* context;
  uint32_t id;
};
std::vector<KNOWNCONTEXT> g_knownContexts;
uint32_t g_lastContextId = 0;

}  // namespace

void NoteNewGLContext(void* context) {
  std::erase_if(g_knownContexts, [context](const KNOWNCONTEXT& k) { return k.context == context; });
  g_knownContexts.push_back({context, ++g_lastContextId});
}

uint32_t CurrentGLContextId() {
  void* const context = SDL_GL_GetCurrentContext();
  if (!context) return 0;
  for (const KNOWNCONTEXT& k : g_knownContexts) {
    if (k.context == context) return k.id;
  }
  NoteNewGLContext(context);
  return g_lastContextId;
}

bool InUiFrame() {
  return g_inUiFrame;
}

SDL_Window* MessageBoxParent() {
  FRAMEWINDOW* main = MainFrame();
  return main ? WINDOWACCESS::DesktopWindow(*main) : nullptr;
}

FRAMEWINDOW* MainFrame() {
  return IsLive(g_mainWindow) ? g_mainWindow : (g_windows.empty() ? nullptr : g_windows.front());
}

bool ScreenSize(int& width, int& height) {
  width = height = 0;
  SDL_Rect bounds;
  if (!EnsureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) return false;
  width = bounds.w;
  height = bounds.h;
  return true;
}

std::vector<SCREENMODE> ScreenModes() {
  std::vector<SCREENMODE> modes;
  if (!EnsureVideo()) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    const bool known = std::any_of(modes.begin(), modes.end(), [&](const SCREENMODE& m) {
      return m.width == mode.w && m.height == mode.h;
    });
    if (!known) modes.push_back({mode.w, mode.h});
  }
  int width = 0, height = 0;
  if (modes.empty() && ScreenSize(width, height)) modes.push_back({width, height});
  std::sort(modes.begin(), modes.end(), [](const SCREENMODE& a, const SCREENMODE& b) {
    return a.width != b.width ? a.width > b.width : a.height > b.height;
  });
  return modes;
}

namespace {

// The display's list names each size once for each refresh rate, the fastest first.
bool FindScreenMode(int width, int height, SDL_DisplayMode& found) {
  if (width <= 0 || height <= 0 || !EnsureVideo()) return false;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    if (SDL_GetDisplayMode(0, i, &found) == 0 && found.w == width && found.h == height) return true;
  }
  return false;
}

// SDL gives the desktop's mode back when a window leaves full screen, and the X server
// flushes no request of a program that has gone.
void LeaveFullScreenModes() {
  bool left = false;
  for (FRAMEWINDOW* w : g_windows) {
    SDL_Window* window = WINDOWACCESS::DesktopWindow(*w);
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
      SDL_SetWindowFullscreen(window, 0);
      left = true;
    }
  }
  if (left) SDL_PumpEvents();
}

}  // namespace

FRAMEWINDOW::FRAMEWINDOW(const char* title)
    : impl_(std::make_unique<IMPL>()), title_(title ? title : ""), caption_(title_) {
  // Only the main window flashes, and only once it is open; the flash is harmless before.
  SetBeepFlash(FlashMainWindow);
}

FRAMEWINDOW::~FRAMEWINDOW() {
  if (IsOpen()) Destroy();
}

void FRAMEWINDOW::SetStyle(WINDOWSTYLE style) {
  style_ = style;
}

void FRAMEWINDOW::SetWindowPos(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  if (impl_->window) {
    SDL_SetWindowPosition(impl_->window, x, y);
    SDL_SetWindowSize(impl_->window, width, height);
  }
}

bool FRAMEWINDOW::SetScreenMode(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  if (IsOpen()) return ApplyScreenMode();
  SDL_DisplayMode mode;
  return FindScreenMode(width, height, mode);
}

bool FRAMEWINDOW::ApplyScreenMode() {
  SDL_DisplayMode mode;
  SDL_Rect display;
  const bool offered = FindScreenMode(screenWidth_, screenHeight_, mode) && SDL_GetDisplayBounds(0, &display) == 0;
  // The window is given the mode's size first, as a window: without a window manager
  // nobody else makes it cover the screen in its new mode.
  if (offered) {
    SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_SetWindowPosition(impl_->window, display.x, display.y);
    SDL_SetWindowSize(impl_->window, mode.w, mode.h);
  }
  if (offered && SDL_SetWindowDisplayMode(impl_->window, &mode) == 0 &&
      SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN) == 0) {
    SetDesktopRelease(LeaveFullScreenModes);
    return true;
  }
  // A window that never left the desktop's mode stays exactly as it was made.
  if (offered || (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN)) {
    SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_SetWindowPosition(impl_->window, x_, y_);
    SDL_SetWindowSize(impl_->window, width_, height_);
  }
  return false;
}

bool FRAMEWINDOW::Create() {
  if (IsOpen()) return true;
  if (!EnsureVideo()) {
    ShowMessage("A grafikus felület nem indítható.", "HIBA!", MB_ICONERROR);
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                       (style_ == WS_POPUP ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
  const std::string title = Cp1250ToUtf8(caption_);
  // 32 depth bits where the driver has them, else the 24 that every driver offers.
  for (const int depth : {32, 24}) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    impl_->window = SDL_CreateWindow(title.c_str(), x_, y_, width_, height_, flags);
    if (!impl_->window) continue;
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (impl_->context) {
      NoteNewGLContext(impl_->context);
      break;
    }
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
  }
  if (!impl_->window) {
    const std::string reason = std::string("OpenGL: ") + SDL_GetError();
    ShowMessage(Utf8ToCp1250(reason).c_str(), "HIBA!", MB_ICONERROR);
    return false;
  }
  g_windows.push_back(this);
  if (!g_mainWindow || !IsLive(g_mainWindow)) g_mainWindow = this;
  impl_->imgui = std::make_unique<IMGUILAYER>(impl_->window, impl_->context);
  MakeCurrent();
  SDL_ShowWindow(impl_->window);
  // Once shown: SDL carries full screen out only for a window on the screen.
  if (screenWidth_ > 0) ApplyScreenMode();
  SDL_RaiseWindow(impl_->window);
  // A new main window is the active one, also on a desktop without a window manager.
  if (g_mainWindow == this) SDL_SetWindowInputFocus(impl_->window);
  impl_->active = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  EvCreate();
  if (IsOpen()) impl_->created = true;
  return IsOpen();
}

void FRAMEWINDOW::Destroy() {
  if (!IsOpen()) return;
  MakeCurrent();
  EvDestroy();
  for (DIALOG* dialog : std::vector<DIALOG*>(impl_->dialogs)) dialog->CloseWindow(IDCANCEL);
  g_commands.erase(std::remove_if(g_commands.begin(), g_commands.end(),
                                  [this](const PENDINGCOMMAND& c) { return c.window == this; }),
                   g_commands.end());
  impl_->imgui.reset();
  SDL_GL_MakeCurrent(impl_->window, nullptr);
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  impl_->context = nullptr;
  impl_->window = nullptr;
  impl_->created = false;
  impl_->viewportSet = false;
  g_windows.erase(std::find(g_windows.begin(), g_windows.end(), this));
  if (g_mainWindow == this) g_quit = true;
}

bool FRAMEWINDOW::IsOpen() const {
  return impl_->window != nullptr;
}

void FRAMEWINDOW::MakeCurrent() {
  if (!IsOpen()) return;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  if (!impl_->viewportSet) {
    int w, h;
    ClientSize(w, h);
    glViewport(0, 0, w, h);
    impl_->viewportSet = true;
  }
}

void FRAMEWINDOW::SwapBuffers() {
  if (!IsOpen()) return;
  IMGUILAYER& imgui = *impl_->imgui;
  g_inUiFrame = true;
  imgui.BeginFrame();
  CloseStaleModals(impl_->dialogs.size());
  if (impl_->closeMenus && impl_->dialogs.empty()) ImGui::ClosePopupToLevel(0, true);
  impl_->closeMenus = false;
  if (ImGui::GetIO().MouseClicked[0]) impl_->pressFrame = ImGui::GetFrameCount();
  if (menu_) IgnoreReleaseUnderNewPopup(impl_->pressFrame);
  if (menu_ && ImGui::BeginMainMenuBar()) {
    DrawMenuItems(*this, *menu_, impl_->openTitle);
    ImGui::EndMainMenuBar();
  }
  impl_->openTitle = -1;
  const bool menuWasOpen = impl_->menuOpen;
  impl_->menuOpen = impl_->dialogs.empty() && ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup);
  // The frame after a menu opened or closed settles what the bar shows.
  if (impl_->menuOpen != menuWasOpen) impl_->repaintRequested = true;
  DrawPanel();
  if (!impl_->dialogs.empty()) {
    DIALOGACCESS::DrawFrame(*impl_->dialogs.front(), impl_->dialogs.data() + 1, impl_->dialogs.size() - 1);
  }
  if (g_flashing && this == MainFrame()) {
    if (g_flashTimer.Expired()) {
      g_flashing = false;
    } else {
      int w, h;
      SDL_GL_GetDrawableSize(impl_->window, &w, &h);
      const float inset = FLASH_BORDER_PIXELS * 0.5f;
      ImGui::GetForegroundDrawList()->AddRect(
          ImVec2(inset, static_cast<float>(impl_->ClientTop(*this)) + inset),
          ImVec2(static_cast<float>(w) - inset, static_cast<float>(h) - inset), FLASH_COLOUR, 0.0f, 0,
          FLASH_BORDER_PIXELS);
      // A frame after the end takes the border away again.
      ScheduleWake(g_flashTimer);
      impl_->repaintRequested = true;
    }
  }
  imgui.EndFrame();
  // Keys wait in the layer's queue for frames to take them, one editing key a frame.
  if (imgui.KeysQueued() > imgui.KeysFed()) impl_->repaintRequested = true;
  // So do the pointer's: a click's release comes a frame after its press.
  if (imgui.PointerQueued()) impl_->repaintRequested = true;
  g_inUiFrame = false;
  SDL_GL_SwapWindow(impl_->window);
}

// Frame pacing and resting.

bool FRAMEWINDOW::SetSwapInterval(int interval) {
  return IsOpen() && SDL_GL_SetSwapInterval(interval) == 0;
}

int FRAMEWINDOW::RefreshRate() const {
  SDL_DisplayMode mode;
  if (!IsOpen() || SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool FRAMEWINDOW::InFront() const {
  return IsActive() && !IsMinimised();
}

bool FRAMEWINDOW::TakeRepaintRequest() {
  return std::exchange(impl_->repaintRequested, false);
}

// What the desktop shows of the window may have been lost or changed shape.
static bool AsksForRepaint(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return true;
    default:
      return false;
  }
}

bool FRAMEWINDOW::IsMenuOpen() const {
  return IsOpen() && impl_->menuOpen;
}

bool FRAMEWINDOW::IsDialogOpen() const {
  return IsOpen() && !impl_->dialogs.empty();
}

void FlashMainWindow() {
  g_flashTimer.Start(FLASH_MS);
  g_flashing = true;
  if (FRAMEWINDOW* main = MainFrame()) main->impl_->repaintRequested = true;
}

void FRAMEWINDOW::ClientSize(int& width, int& height) const {
  width = height = 0;
  if (!IsOpen()) return;
  SDL_GL_GetDrawableSize(impl_->window, &width, &height);
  height = std::max(0, height - impl_->ClientTop(*this));
}

RECT FRAMEWINDOW::GetClientRect() const {
  int w, h;
  ClientSize(w, h);
  return {0, 0, w, h};
}

void FRAMEWINDOW::SetCaption(const char* text) {
  caption_ = text ? text : "";
  if (IsOpen()) SDL_SetWindowTitle(impl_->window, Cp1250ToUtf8(caption_).c_str());
}

bool FRAMEWINDOW::IsActive() const {
  return IsOpen() && impl_->active;
}

bool FRAMEWINDOW::IsMinimised() const {
  return IsOpen() && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

void FRAMEWINDOW::ShowCursor(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void GetScreenCursorPos(int& x, int& y) {
  x = y = 0;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Take in what arrived since the pass began (a frame may have been drawn meanwhile), so
  // that a move is not lost to a SetCursorPos that follows the reading.
  SDL_PumpEvents();
  // Over a window its events tell the place; elsewhere the desktop's own idea counts.
  // The offscreen and dummy drivers have no desktop: their pointer lives in the main window.
  SDL_Window* focus = SDL_GetMouseFocus();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!focus && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    focus = SDL_GL_GetCurrentWindow();
    if (FRAMEWINDOW* main = MainFrame()) focus = main->impl_->window;
  }
  if (focus) {
    int wx, wy;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowPosition(focus, &wx, &wy);
    x += wx;
    y += wy;
  } else {
    SDL_GetGlobalMouseState(&x, &y);
  }
}

void SetScreenCursorPos(int x, int y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_WarpMouseGlobal(x, y) == 0) return;
  if (FRAMEWINDOW* main = MainFrame()) {
    main->ScreenToClient(x, y);
    main->SetCursorPos(x, y);
  }
}

void FRAMEWINDOW::ClientToScreen(int& x, int& y) const {
  if (!IsOpen()) return;
  int wx, wy;
  SDL_GetWindowPosition(impl_->window, &wx, &wy);
  x += wx;
  y += wy + impl_->ClientTop(*this);
}

void FRAMEWINDOW::ScreenToClient(int& x, int& y) const {
  if (!IsOpen()) return;
  int wx, wy;
  SDL_GetWindowPosition(impl_->window, &wx, &wy);
  x -= wx;
  y -= wy + impl_->ClientTop(*this);
}

void FRAMEWINDOW::GetCursorPos(int& x, int& y) const {
  GetScreenCursorPos(x, y);
  ScreenToClient(x, y);
}

void FRAMEWINDOW::SetCursorPos(int x, int y) {
  if (!IsOpen()) return;
  // A warp inside the window would come back as a motion of the captured pointer.
  if (impl_->pointerCaptured) {
    ClientToScreen(x, y);
    SDL_WarpMouseGlobal(x, y);
    return;
  }
  SDL_WarpMouseInWindow(impl_->window, x, y + impl_->ClientTop(*this));
}

void FRAMEWINDOW::CapturePointer(bool on) {
  if (!IsOpen() || on == impl_->pointerCaptured) return;
  impl_->pointerCaptured = on;
  impl_->motionX = impl_->motionY = 0;
  // Without the focus the desktop gives no relative motion: captured again when it comes.
  if (!on || impl_->active) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

bool FRAMEWINDOW::PointerCaptured() const {
  return IsOpen() && impl_->pointerCaptured;
}

void FRAMEWINDOW::TakePointerMotion(int& dx, int& dy) {
  dx = std::exchange(impl_->motionX, 0);
  dy = std::exchange(impl_->motionY, 0);
}

void FRAMEWINDOW::SetMenu(MENU* menu) {
  const bool changed = menu_ != menu;
  menu_ = menu;
  if (changed && impl_->created) {
    int w, h;
    ClientSize(w, h);
    EvSize(w, h);
  }
}

void FRAMEWINDOW::PostCommand(int id) {
  g_commands.push_back({this, nullptr, id});
}

void FRAMEWINDOW::SetPanel(LISTPANEL* panel) {
  panel_ = panel;
  if (impl_) impl_->panelLines.clear();
  // Clicks of the panel that went are not handed to another.
  g_commands.erase(std::remove_if(g_commands.begin(), g_commands.end(),
                                  [this](const PENDINGCOMMAND& c) { return c.window == this && c.panel; }),
                   g_commands.end());
  if (impl_) impl_->repaintRequested = true;
}

bool FRAMEWINDOW::PanelLineRect(int line, RECT& out) const {
  if (!panel_ || !impl_ || line < 0 || line >= static_cast<int>(impl_->panelLines.size())) return false;
  const RECT r = impl_->panelLines[static_cast<size_t>(line)];
  if (r.bottom <= r.top) return false;
  const int top = impl_->ClientTop(*this);
  out = {r.left, r.top - top, r.right, r.bottom - top};
  return true;
}

void FRAMEWINDOW::DrawPanel() {
  impl_->panelLines.clear();
  if (!panel_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  const float top = static_cast<float>(impl_->ClientTop(*this));
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(w - panel_->width), top));
  ImGui::SetNextWindowSize(
      ImVec2(static_cast<float>(panel_->width), static_cast<float>(h - panel_->bottomMargin) - top));
  bool open = true;
  const std::string title = Cp1250ToUtf8(panel_->title) + "###panel";
  if (ImGui::Begin(title.c_str(), &open,
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                       ImGuiWindowFlags_HorizontalScrollbar)) {
    const ImVec2 clipMin = ImGui::GetWindowPos();
    const ImVec2 clipMax(clipMin.x + ImGui::GetWindowWidth(), clipMin.y + ImGui::GetWindowHeight());
    for (size_t i = 0; i < panel_->lines.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      const bool clicked = ImGui::Selectable(Cp1250ToUtf8(panel_->lines[i]).c_str());
      const ImVec2 a = ImGui::GetItemRectMin();
      const ImVec2 b = ImGui::GetItemRectMax();
      // Only what shows inside the panel can be clicked.
      const bool shown = a.y >= clipMin.y && b.y <= clipMax.y;
      impl_->panelLines.push_back(shown ? RECT{static_cast<int>(a.x), static_cast<int>(a.y),
                                               static_cast<int>(std::min(b.x, clipMax.x)), static_cast<int>(b.y)}
                                        : RECT{0, 0, 0, 0});
      if (clicked) g_commands.push_back({this, nullptr, static_cast<int>(i), panel_});
      ImGui::PopID();
    }
  }
  ImGui::End();
  if (!open) g_commands.push_back({this, nullptr, PANEL_CLOSED, panel_});
}

void FRAMEWINDOW::EvSysCommand(uint32_t command) {
  if (command == SC_CLOSE) Destroy();
}

// Event routing, loop and wake-ups.

SDL_Window* WINDOWACCESS::DesktopWindow(FRAMEWINDOW& window) {
  return window.impl_->window;
}

IMGUILAYER* WINDOWACCESS::ImGui(FRAMEWINDOW& window) {
  return window.impl_->imgui.get();
}

void WINDOWACCESS::PushDialog(FRAMEWINDOW& window, DIALOG* dialog) {
  window.impl_->dialogs.push_back(dialog);
}

void WINDOWACCESS::PopDialog(FRAMEWINDOW& window, DIALOG* dialog) {
  auto& dialogs = window.impl_->dialogs;
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
  window.impl_->repaintRequested = true;
}

void WINDOWACCESS::PostCommand(FRAMEWINDOW& window, DIALOG* dialog, int id) {
  g_commands.push_back({&window, dialog, id});
}

void WINDOWACCESS::ForgetCommands(DIALOG* dialog) {
  g_commands.erase(std::remove_if(g_commands.begin(), g_commands.end(),
                                  [dialog](const PENDINGCOMMAND& c) { return c.dialog == dialog; }),
                   g_commands.end());
}

bool WINDOWACCESS::IsInnermost(const FRAMEWINDOW& window, const DIALOG* dialog) {
  return !window.impl_->dialogs.empty() && window.impl_->dialogs.back() == dialog;
}

DIALOG* WINDOWACCESS::Innermost(const FRAMEWINDOW& window) {
  return window.impl_->dialogs.empty() ? nullptr : window.impl_->dialogs.back();
}

void WINDOWACCESS::SetDialogEnding(bool ending) {
  g_dialogEnding = ending;
}

struct WINDOWROUTER {
  static FRAMEWINDOW* WindowOf(Uint32 windowId) {
    for (FRAMEWINDOW* w : g_windows) {
      if (SDL_GetWindowID(w->impl_->window) == windowId) return w;
    }
    return nullptr;
  }

  static void Key(FRAMEWINDOW& w, const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    const KEYSTROKE key = MakeKeystroke(e.keysym.scancode, e.keysym.sym, e.keysym.mod, down, e.repeat != 0);
    bool& delivered = w.impl_->keyDelivered[e.keysym.scancode];
    if (!down) {
      if (delivered) w.EvKeyUp(key);
      delivered = false;
      return;
    }
    w.impl_->keyWasCommand = false;
    if (!w.impl_->dialogs.empty()) {
      if (key.virtualKey == KEY_F1 + 3 && (key.modifiers & KEYMOD_ALT)) {
        w.impl_->dialogs.back()->CloseWindow(IDCANCEL);
      } else {
        DIALOGACCESS::OnKey(*w.impl_->dialogs.back(), key);
      }
      return;
    }
    if (w.impl_->menuOpen && key.virtualKey == KEY_ESCAPE) {
      w.impl_->closeMenus = true;
      return;
    }
    if (w.TranslateKey(key)) {
      w.impl_->keyWasCommand = true;
      return;
    }
    // Keys pressed with Alt are the desktop's: they never reach the key handlers.
    if (key.modifiers & KEYMOD_ALT || key.virtualKey == KEY_ALT) {
      w.impl_->keyWasCommand = true;
      if (key.virtualKey == KEY_F1 + 3 && !key.repeat) w.EvSysCommand(SC_CLOSE);
      if (key.modifiers == KEYMOD_ALT && !key.repeat)
        w.impl_->openTitle = TitleOfMnemonic(w.menu_, key.virtualKey);
      return;
    }
    delivered = true;
    w.EvKeyDown(key);
  }

  static void Button(FRAMEWINDOW& w, const SDL_MouseButtonEvent& e) {
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT && e.button != SDL_BUTTON_MIDDLE) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const int x = e.x, y = e.y - w.impl_->ClientTop(w);
    bool& delivered = w.impl_->buttonDelivered[e.button];
    if (down) {
      if (w.impl_->InterfaceTakesPointer(w, e.x, e.y)) return;
      delivered = true;
      if (e.button == SDL_BUTTON_LEFT)
        w.EvLButtonDown(x, y);
      else if (e.button == SDL_BUTTON_MIDDLE)
        w.EvMButtonDown(x, y);
      else
        w.EvRButtonDown(x, y);
      return;
    }
    if (!delivered) return;
    delivered = false;
    if (e.button == SDL_BUTTON_LEFT)
      w.EvLButtonUp(x, y);
    else if (e.button == SDL_BUTTON_MIDDLE)
      w.EvMButtonUp(x, y);
    else
      w.EvRButtonUp(x, y);
  }

  static bool AnyDialogOpen() {
    return std::any_of(g_windows.begin(), g_windows.end(),
                       [](const FRAMEWINDOW* w) { return !w->impl_->dialogs.empty(); });
  }

  // Innermost first, so that each loop below ends once the one above it has returned.
  static void CancelEveryDialog() {
    for (FRAMEWINDOW* w : g_windows) {
      const std::vector<DIALOG*> open = w->impl_->dialogs;
      for (auto d = open.rbegin(); d != open.rend(); ++d) DIALOGACCESS::ForceCancel(**d);
    }
  }

  static void TakeUpSessionEnd();
  static void FinishClosing();

  static void Close(FRAMEWINDOW& w) {
    if (!AnyDialogOpen()) {
      w.EvSysCommand(SC_CLOSE);
      return;
    }
    if (g_closing == CLOSING::NONE) {
      g_closing = CLOSING::WINDOW;
      g_closingWindow = &w;
    }
    CancelEveryDialog();
  }

  static void WindowEvent(FRAMEWINDOW& w, const SDL_WindowEvent& e) {
    if (AsksForRepaint(e)) w.impl_->repaintRequested = true;
    switch (e.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int cw, ch;
        w.ClientSize(cw, ch);
        w.EvSize(cw, ch);
        break;
      }
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        w.impl_->active = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (w.impl_->pointerCaptured) SDL_SetRelativeMouseMode(w.impl_->active ? SDL_TRUE : SDL_FALSE);
        w.EvActivate(w.impl_->active);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        Close(w);
        break;
      default:
        break;
    }
  }

  // A pad button goes to the main window, or works its dialog as a key would.
  static void PadButton(const SDL_Event& e) {
    const int button = GamepadEvent(e);
    FRAMEWINDOW* w = MainFrame();
    if (button < 0 || !w) return;
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    if (w->impl_->dialogs.empty()) {
      w->EvGamepadButton(button, down);
      return;
    }
    static constexpr struct {
      int button;
      SDL_Scancode key;
    } DIALOG_KEYS[] = {{PAD_A, SDL_SCANCODE_RETURN},
                       {PAD_B, SDL_SCANCODE_ESCAPE},
                       {PAD_DPAD_UP, SDL_SCANCODE_UP},
                       {PAD_DPAD_DOWN, SDL_SCANCODE_DOWN}};
    for (const auto& k : DIALOG_KEYS) {
      if (k.button == button && down) {
        const SDL_Keycode sym = SDL_GetKeyFromScancode(k.key);
        DIALOGACCESS::OnKey(*w->impl_->dialogs.back(), MakeKeystroke(k.key, sym, 0, true, false));
      }
    }
  }

  static void Dispatch(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      if (FRAMEWINDOW* main = MainFrame()) Close(*main);
      return;
    }
    if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED) {
      PadButton(e);
      return;
    }
    Uint32 windowId = 0;
    switch (e.type) {
      case SDL_WINDOWEVENT:
        windowId = e.window.windowID;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        windowId = e.key.windowID;
        break;
      case SDL_TEXTINPUT:
        windowId = e.text.windowID;
        break;
      case SDL_MOUSEMOTION:
        windowId = e.motion.windowID;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        windowId = e.button.windowID;
        break;
      case SDL_MOUSEWHEEL:
        windowId = e.wheel.windowID;
        break;
      default:
        return;
    }
    // Input while no window has the focus (or queued by a program for no window in
    // particular) goes to the main window.
    FRAMEWINDOW* w = WindowOf(windowId);
    if (!w) w = MainFrame();
    if (!w) return;
    if (e.type == SDL_TEXTINPUT && w->impl_->keyWasCommand) {
      w->impl_->keyWasCommand = false;
      return;
    }
    w->impl_->imgui->ProcessEvent(e);
    // What the bar, its menus and the dialogs show may follow any key, click or wheel, and
    // a motion over them (or off them); a motion over the view alone changes none of it.
    if (e.type == SDL_MOUSEMOTION) {
      const bool onInterface = w->impl_->InterfaceTakesPointer(*w, e.motion.x, e.motion.y);
      if (onInterface || w->impl_->pointerOnInterface) w->impl_->repaintRequested = true;
      w->impl_->pointerOnInterface = onInterface;
    } else if (e.type != SDL_WINDOWEVENT) {
      w->impl_->repaintRequested = true;
    }
    switch (e.type) {
      case SDL_WINDOWEVENT:
        WindowEvent(*w, e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(*w, e.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        Button(*w, e.button);
        break;
      case SDL_MOUSEMOTION:
        if (w->impl_->pointerCaptured) {
          w->impl_->motionX += e.motion.xrel;
          w->impl_->motionY += e.motion.yrel;
        } else if (!w->impl_->InterfaceTakesPointer(*w, e.motion.x, e.motion.y)) {
          w->EvMouseMove(e.motion.x, e.motion.y - w->impl_->ClientTop(*w));
        }
        break;
      case SDL_MOUSEWHEEL:
        if (!w->impl_->InterfaceTakesPointer(*w, e.wheel.mouseX, e.wheel.mouseY)) {
          const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
          if (notches != 0) w->EvMouseWheel(e.wheel.mouseX, e.wheel.mouseY - w->impl_->ClientTop(*w), notches);
        }
        break;
      default:
        break;
    }
  }

  static void RunCommands();

  static void Paint(FRAMEWINDOW& w) {
    if (w.IsMinimised()) return;
    if (w.impl_->created && !w.impl_->painting) {
      w.MakeCurrent();
      w.impl_->painting = true;
      w.EvPaint();
      w.impl_->painting = false;
      return;
    }
    // A dialog opened while the window is still being created (the level chooser at the
    // start of the game), or a message box raised in the middle of a paint, draws over a
    // plain black frame of its own.
    if (w.impl_->dialogs.empty()) return;
    if (w.impl_->dialogFrameTimer.Expired()) {
      w.MakeCurrent();
      glPushAttrib(GL_COLOR_BUFFER_BIT);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glPopAttrib();
      w.SwapBuffers();
      w.impl_->dialogFrameTimer.Start(DIALOG_FRAME_MS);
    }
    ScheduleWake(w.impl_->dialogFrameTimer);
  }
};

void SetPassHook(PASSHOOK hook) {
  g_passHook = hook;
}

// A signal is taken up in the next pass of whichever loop runs.
void WINDOWROUTER::TakeUpSessionEnd() {
  if (g_closing == CLOSING::SESSION) {
    if (TickCount() - g_closingSince > SESSION_UNWIND_MS) EndSession();
    return;
  }
  if (SessionEndSignal() == 0) return;
  if (!AnyDialogOpen()) EndSession();
  g_closing = CLOSING::SESSION;
  g_closingSince = TickCount();
  CancelEveryDialog();
}

// In the main loop, once the dialogs have gone.
void WINDOWROUTER::FinishClosing() {
  if (g_closing == CLOSING::NONE || AnyDialogOpen()) return;
  if (g_closing == CLOSING::SESSION) EndSession();
  FRAMEWINDOW* const w = g_closingWindow;
  g_closing = CLOSING::NONE;
  g_closingWindow = nullptr;
  if (IsLive(w)) w->EvSysCommand(SC_CLOSE);
}

bool ProgramClosing() {
  return g_closing != CLOSING::NONE || SessionEnding();
}

void WINDOWROUTER::RunCommands() {
  const std::vector<PENDINGCOMMAND> commands = std::move(g_commands);
  g_commands.clear();
  for (const PENDINGCOMMAND& c : commands) {
    if (!IsLive(c.window)) continue;
    if (c.panel) {
      // The panel may have been taken away or replaced by an earlier command of the pass.
      if (c.window->panel_ != c.panel) continue;
      if (c.id == PANEL_CLOSED) {
        if (c.panel->onClose) c.panel->onClose();
      } else if (c.panel->onClick) {
        c.panel->onClick(c.id);
      }
      continue;
    }
    if (!c.dialog) {
      c.window->EvCommand(c.id);
      continue;
    }
    // A dialog closed by an earlier command of this pass has forgotten its commands.
    const auto& dialogs = c.window->impl_->dialogs;
    if (std::find(dialogs.begin(), dialogs.end(), c.dialog) != dialogs.end())
      DIALOGACCESS::Command(*c.dialog, c.id);
  }
}

void RunPass() {
  WINDOWROUTER::TakeUpSessionEnd();
  if (g_passHook) g_passHook();
  // What the last frame's widgets asked for happened before anything that arrives after
  // that frame: a dialog closed by its button no longer takes the next click.
  WINDOWROUTER::RunCommands();
  // A busy pass takes many events at once: what a key or click asked for (an accelerator's
  // mode, a dialog) happens before the input after it acts, as it would were each event its
  // own pass. Only the key's own text, which the desktop sends with it, comes first.
  bool dispatched = false;  // since the commands last ran
  SDL_Event e;
  while (!g_dialogEnding) {
    if (dispatched && !g_commands.empty() &&
        (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || e.type != SDL_TEXTINPUT)) {
      dispatched = false;
      WINDOWROUTER::RunCommands();
      continue;
    }
    if (!SDL_PollEvent(&e)) break;
    dispatched = true;
    WINDOWROUTER::Dispatch(e);
  }
  WINDOWROUTER::RunCommands();
  for (FRAMEWINDOW* w : std::vector<FRAMEWINDOW*>(g_windows)) {
    if (IsLive(w)) WINDOWROUTER::Paint(*w);
  }
}

void WaitForNextPass() {
  uint32_t wait = DEFAULT_WAKE_MS;
  if (!g_commands.empty()) {
    wait = 0;
  } else if (g_wakeRequested) {
    const int32_t due = static_cast<int32_t>(g_wakeTick - TickCount());
    wait = due <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(due), LONGEST_WAIT_MS);
  } else if (std::all_of(g_windows.begin(), g_windows.end(),
                         [](FRAMEWINDOW* w) { return w->IsMinimised(); })) {
    wait = LONGEST_WAIT_MS;
  }
  g_wakeRequested = false;
  if (wait > 0 && SDL_WasInit(SDL_INIT_VIDEO)) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
}

void ScheduleWakeAt(uint32_t tick) {
  if (!g_wakeRequested || static_cast<int32_t>(tick - g_wakeTick) < 0) g_wakeTick = tick;
  g_wakeRequested = true;
}

void ScheduleWake(const TIMER& timer) {
  // Expired() turns true one tick after startTick + interval.
  ScheduleWakeAt(timer.interval == 0 ? TickCount() : timer.startTick + timer.interval + 1);
}

int RunMessageLoop() {
  g_quit = false;
  g_quitStatus = 0;
  while (!g_quit && !g_windows.empty()) {
    RunPass();
    WINDOWROUTER::FinishClosing();
    if (!g_quit) WaitForNextPass();
  }
  g_quit = false;
  return g_quitStatus;
}

void QuitMessageLoop(int status) {
  g_quitStatus = status;
  g_quit = true;
}

int APPLICATION::Run() {
  CatchSessionEndSignals();
  InitApplication();
  InitMainWindow();
  if (!mainWindow_ || !mainWindow_->Create()) return EXIT_FAILURE;
  CatchDisplayLoss();
  return RunMessageLoop();
}
