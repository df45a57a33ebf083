/*
 * Opens an SDL window with an OpenGL ES context and turns SDL's event queue into calls on Input,
 * KeyGestures and Engine. Open builds SDL, window and context in that order, and Close takes them
 * down in reverse; a failed step leaves through Close or SDL_Quit, so nothing half built remains.
 * PumpEvents then drains the queue, using the sizes stored by refreshSize to turn positions into
 * pixels. The fingerDown and mouseDown flags let just one device at a time press the pointer.
 */
#include "platform/engine/Window.h"

#include "platform/engine/DriverAllocationScope.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyGestures.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

// A null name, from an unset variable or when no driver is running, counts as not headless.
bool driverIsHeadless(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// Leaves `out` unwritten when it returns false, so callers may read it only after true.
// SDLK_AC_BACK is Android's back button, which therefore acts as Escape.
bool toGameKey(SDL_Keycode key, GameKey& out) {
  switch (key) {
    case SDLK_UP: case SDLK_w: out = GameKey::Up; return true;
    case SDLK_DOWN: case SDLK_s: out = GameKey::Down; return true;
    case SDLK_LEFT: case SDLK_a: out = GameKey::Left; return true;
    case SDLK_RIGHT: case SDLK_d: out = GameKey::Right; return true;
    case SDLK_SPACE: out = GameKey::Space; return true;
    case SDLK_ESCAPE: case SDLK_AC_BACK: out = GameKey::Escape; return true;
    case SDLK_RETURN: case SDLK_KP_ENTER: out = GameKey::Enter; return true;
    default: return false;
  }
}

}  // namespace

// Sizes are kept twice because on high-DPI screens the window is measured in points and the
// drawable in pixels; the ratio of the two converts mouse positions.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;
  bool offscreen = false;
  bool vsync = false;
  bool fullscreen = false;
  bool backgrounded = false;
  int drawableW = 0, drawableH = 0;
  int windowW = 0, windowH = 0;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool mouseDown = false;

  void refreshSize() {
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    SDL_GetWindowSize(window, &windowW, &windowH);
    // Input keeps its last real screen size while there is nothing to draw into.
    if (drawableW <= 0 || drawableH <= 0) return;  // minimised
    Input::SetScreenSize(drawableW, drawableH);
  }

  // Window coordinates (top left origin, in points) to pointer pixels (bottom left origin).
  void toPointer(int x, int y, float& px, float& py) const {
    // With a 540x960 window on a 1080x1920 drawable both scales are 2, so a click at (10, 0)
    // becomes (20, 1919): the top row in points is the highest row in pixels. The check for zero
    // avoids a division by zero.
    const float sx = windowW > 0 ? static_cast<float>(drawableW) / windowW : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(drawableH) / windowH : 1.0f;
    px = static_cast<float>(x) * sx;
    py = static_cast<float>(drawableH - 1) - static_cast<float>(y) * sy;
  }

  void setBackground(bool background) {
    // A replay plays the recorded trips to the background instead.
    if (background == backgrounded || Input::liveInputBlocked()) return;
    // Minimising can arrive both as a window event and as an app event; remembering the last state
    // passes on just the changes.
    backgrounded = background;
    Engine::SetApplicationPaused(background);
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
// Defined here rather than in the header because destroying the unique_ptr needs the full Impl
// type.
Window::~Window() { Close(); }

bool Window::open() const { return impl_->window != nullptr; }
bool Window::offscreen() const { return impl_->offscreen; }
bool Window::vsync() const { return impl_->vsync; }
bool Window::fullscreen() const { return impl_->fullscreen; }
int Window::drawableWidth() const { return impl_->drawableW; }
int Window::drawableHeight() const { return impl_->drawableH; }

void Window::placement(int& x, int& y, int& width, int& height) const {
  x = y = width = height = 0;
  if (!impl_->window) return;
  SDL_GetWindowPosition(impl_->window, &x, &y);
  SDL_GetWindowSize(impl_->window, &width, &height);
}

Window::OpenResult Window::Open(const WindowConfig& config, std::string& error) {
  DriverAllocationScope driverScope;
  // Opening again starts by dropping the earlier window, so there is one window and one context
  // per Window.
  Close();
  Impl& w = *impl_;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // Headless may be asked for by the config or by the environment variable. Either way a headless
  // driver is then accepted below, and a failed start counts as Failed instead of NoDisplay.
  const bool askedHeadless = config.offscreen || driverIsHeadless(asked);
  if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display could be opened (") + SDL_GetError() + ")";
    SDL_Quit();
    return askedHeadless ? OpenResult::Failed : OpenResult::NoDisplay;
  }
  w.sdlStarted = true;
  // SDL has read the hint by now; resetting it lets a later Open without `offscreen` choose a
  // driver as usual.
  if (config.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driverIsHeadless(driver) && !askedHeadless) {
    // The message is built before Close, since the driver's name belongs to SDL's running video
    // system.
    error = std::string("no display found (only SDL's ") + driver + " video driver started)";
    Close();
    return OpenResult::NoDisplay;
  }
  w.offscreen = driverIsHeadless(driver);

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (config.multisamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.multisamples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.overlay) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
  // Each axis falls back on its own: with x = 100 and no y, the window sits at 100 across and is
  // centred vertically.
  const int atX = config.x.value_or(SDL_WINDOWPOS_CENTERED), atY = config.y.value_or(SDL_WINDOWPOS_CENTERED);
  w.window = SDL_CreateWindow(config.title.c_str(), atX, atY, config.width, config.height, flags);
  if (!w.window && config.multisamples > 0) {
    // Some drivers have no multisampled configs: go on without smoothing rather than fail.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    w.window = SDL_CreateWindow(config.title.c_str(), atX, atY, config.width, config.height, flags);
  }
  if (!w.window) {
    // SDL_GetError is read before Close, whose SDL calls could replace the message.
    error = std::string("cannot open the window: ") + SDL_GetError();
    Close();
    return OpenResult::Failed;
  }
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    Close();
    return OpenResult::Failed;
  }
  SDL_GL_MakeCurrent(w.window, w.context);
  // The swap interval applies to the current context, hence after MakeCurrent. vsync() reports
  // true only if SDL accepted the interval; otherwise it is set to 0 explicitly, so the driver's
  // default does not decide.
  w.vsync = config.vsync && !w.offscreen && SDL_GL_SetSwapInterval(1) == 0;
  if (!w.vsync) SDL_GL_SetSwapInterval(0);
  // Gives Input a screen size before the first event arrives.
  w.refreshSize();
  return OpenResult::Ok;
}

// Deletes the context while its window still exists, and quits SDL last. Each handle is checked
// and then cleared, so a second call, such as the destructor's after an explicit Close, finds
// nothing to do. sdlStarted covers the case where SDL started but no window was made.
void Window::Close() {
  DriverAllocationScope driverScope;
  Impl& w = *impl_;
  if (w.context) SDL_GL_DeleteContext(w.context);
  if (w.window) SDL_DestroyWindow(w.window);
  w.context = nullptr;
  w.window = nullptr;
  if (w.sdlStarted) SDL_Quit();
  w.sdlStarted = false;
  w.fingerDown = w.mouseDown = false;
}

void Window::ToggleFullscreen() {
  Impl& w = *impl_;
  if (!w.window) return;
  const bool want = !w.fullscreen;
  // The flag follows what SDL really did: after a refusal it keeps its old value and the next
  // toggle tries the same switch again.
  if (SDL_SetWindowFullscreen(w.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) w.fullscreen = want;
  else Log::Warning(std::string("full screen could not be switched: ") + SDL_GetError());
  w.refreshSize();
}

// Returns false without a window as well as after a quit request. A quit does not end the loop, so
// the events queued behind it are still handled.
bool Window::PumpEvents() {
  Impl& w = *impl_;
  if (!w.window) return false;
  bool keepOpen = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepOpen = false; break;
      case SDL_APP_WILLENTERBACKGROUND: w.setBackground(true); break;
      case SDL_APP_DIDENTERFOREGROUND: w.setBackground(false); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: w.refreshSize(); break;
          case SDL_WINDOWEVENT_MINIMIZED: w.setBackground(true); break;
          case SDL_WINDOWEVENT_RESTORED: w.setBackground(false); w.refreshSize(); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; skipping SDL_TOUCH_MOUSEID keeps one touch
        // from being queued twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !w.fingerDown) {
          float x, y;
          w.toPointer(e.button.x, e.button.y, x, y);
          Input::QueuePress(x, y);
          w.mouseDown = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // Needs mouseDown, so a release is queued only for a press that was queued, not for one
        // ignored while a finger was down.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && w.mouseDown) {
          float x, y;
          w.toPointer(e.button.x, e.button.y, x, y);
          Input::QueueRelease(x, y);
          w.mouseDown = false;
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves are passed on with no button held too.
        if (e.motion.which != SDL_TOUCH_MOUSEID && !w.fingerDown) {
          float x, y;
          w.toPointer(e.motion.x, e.motion.y, x, y);
          Input::QueueMove(x, y);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
          int mx = 0, my = 0;
          // The position is asked from SDL in window coordinates, so it goes through toPointer
          // like a click.
          SDL_GetMouseState(&mx, &my);
          float x, y;
          w.toPointer(mx, my, x, y);
          // With flipped (natural) scrolling SDL reports the opposite sign; negating it gives the
          // same direction on every setup.
          const float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
          Input::QueueWheel(x, y, notches);
        }
        break;
      case SDL_FINGERDOWN:
        // Only the first finger is the pointer; others are ignored until it lifts.
        if (!w.fingerDown && !w.mouseDown) {
          w.fingerDown = true;
          w.finger = e.tfinger.fingerId;
          // Touch positions run from 0 to 1 with the origin at the top left. On a 1080x1920
          // drawable, (0.5, 0.25) becomes (540, 1440).
          Input::QueuePress(e.tfinger.x * w.drawableW, (1.0f - e.tfinger.y) * w.drawableH);
        }
        break;
      case SDL_FINGERMOTION:
        if (w.fingerDown && e.tfinger.fingerId == w.finger)
          Input::QueueMove(e.tfinger.x * w.drawableW, (1.0f - e.tfinger.y) * w.drawableH);
        break;
      case SDL_FINGERUP:
        // The id check keeps a second finger's lift from ending the first finger's press.
        if (w.fingerDown && e.tfinger.fingerId == w.finger) {
          w.fingerDown = false;
          Input::QueueRelease(e.tfinger.x * w.drawableW, (1.0f - e.tfinger.y) * w.drawableH);
        }
        break;
      case SDL_KEYDOWN: {
        // A held key counts once; the repeats the system sends are dropped, which also stops F11
        // from flickering between modes.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
          ToggleFullscreen();
          break;
        }
        GameKey key;
        if (toGameKey(e.key.keysym.sym, key)) KeyGestures::OnKeyDown(key);
        break;
      }
      default: break;
    }
  }
  return keepOpen;
}

void Window::Swap() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

}  // namespace rr
