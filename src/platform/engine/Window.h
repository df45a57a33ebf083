#pragma once
// The game's window with its OpenGL ES 3.0 context, on SDL. It turns the mouse, the first touch
// and the keys into the primary pointer (see Input and KeyGestures), keeps Input's screen size in
// step with the window, toggles full screen on F11, and reports the app going to the background.
// Offscreen (SDL's offscreen driver, EGL without a display) it renders the same, for screenshots
// and tests.
#include <memory>
#include <optional>
#include <string>

namespace rr {

struct WindowConfig {
  int width = 540;
  int height = 960;
  std::string title = "Rail Rush";
  bool resizable = true;
  bool vsync = true;
  // Use the offscreen video driver whatever displays there are.
  bool offscreen = false;
  int multisamples = 0;  // 0: none
  // Where the window's top left goes on the screen; empty: centred.
  std::optional<int> x, y;
  // No title bar or border, above the other windows: a replay laid over the game's own window.
  bool overlay = false;
};

class Window {
 public:
  enum class OpenResult { Ok, NoDisplay, Failed };

  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // NoDisplay when there is no screen to open a window on (only the offscreen or dummy driver
  // would start, and nobody asked for it); Failed for anything else. `error` says what happened.
  OpenResult Open(const WindowConfig& config, std::string& error);
  void Close();
  bool open() const;
  bool offscreen() const;
  bool vsync() const;

  // Hands this frame's events to the game. False once the window was asked to close.
  bool PumpEvents();
  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const;
  // The size in pixels of what the renderer draws into.
  int drawableWidth() const;
  int drawableHeight() const;
  // The window's top left on the screen and its size, in screen units.
  void placement(int& x, int& y, int& width, int& height) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
