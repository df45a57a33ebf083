/*
 * Carries out the game's phone requests with what a desktop has. OpenUrl checks the address, then
 * starts xdg-open as a child process, or uses the browser in a web build; the child's pid stays in
 * children_ until ReapChildren finds it finished. ShareText tries the clipboard and confirms with
 * a timed notice, falling back to the log. CallStatic logs the call and forwards it to the bridge
 * target, if one is set.
 */
#include "platform/android/DesktopAndroidServices.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

extern char** environ;

namespace rr {

namespace {

// Takes the notice away after its time, counted in real seconds so that a paused game still loses it.
class NoticeTimer final : public Component {
 public:
  explicit NoticeTimer(double seconds) : left_(seconds) {}
  void Update() override {
    left_ -= Time::unscaledDeltaTime();
    if (left_ <= 0) Engine::Destroy(&gameObject());
  }

 private:
  double left_;
};

}  // namespace

DesktopAndroidServices::DesktopAndroidServices(Options options) : options_(options) {}

// WNOHANG keeps this from blocking: an xdg-open still running is not waited for.
DesktopAndroidServices::~DesktopAndroidServices() { ReapChildren(); }

void DesktopAndroidServices::ReapChildren() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    const pid_t r = waitpid(children_[i], &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    // The last pid fills the gap and i stays put, so the moved one is checked next: {A, B, C} with
    // A finished becomes {C, B}. A waitpid error also drops the pid.
    children_[i] = children_.back();
    children_.pop_back();
  }
}

bool DesktopAndroidServices::OpenUrl(std::string_view url) {
  ReapChildren();
  const std::string address(url);
  if (!IsOpenableUrl(address)) {
    Log::Warning("not opening \"" + address + "\": only http:// and https:// addresses are opened");
    return false;
  }
  // Callers get true here, as if the address had opened, so a headless run follows the same path.
  if (!options_.launch) {
    Log::Info("open " + address + " (not launched in this run)");
    return true;
  }
#if defined(__EMSCRIPTEN__)
  // In the page, the browser opens it in a new tab, with no way back into the game's page.
  const bool opened = EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") !== undefined; },
                                 address.c_str());
  Log::Info((opened ? "open " : "could not open ") + address);
  return opened;
#else
  // The address is one argument of xdg-open, never shell text.
  char program[] = "xdg-open";
  // argv needs writable, null-terminated strings, hence the copy.
  std::vector<char> arg(address.begin(), address.end());
  arg.push_back('\0');
  char* argv[] = {program, arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads end-of-file instead of sharing the game's standard input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so rc goes to strerror rather than errno. Zero
  // means only that the process started.
  if (rc != 0) {
    Log::Warning("could not open " + address + ": xdg-open did not start (" + std::strerror(rc) + ")");
    return false;
  }
  children_.push_back(pid);
  Log::Info("open " + address);
  return true;
#endif
}

void DesktopAndroidServices::ShareText(std::string_view chooserTitle, std::string_view text) {
  const std::string body(text);
  // SDL's clipboard needs the video subsystem, so that is tested before the call; any failure
  // falls through to the log.
  if (options_.clipboard && SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(body.c_str()) == 0) {
    Log::Info(std::string(chooserTitle) + ": text copied to the clipboard");
    showNotice("Copied to the clipboard - paste it anywhere to share");
    return;
  }
  Log::Info(std::string(chooserTitle) + ": " + body);
}

void DesktopAndroidServices::showNotice(const std::string& text) {
  // A second share within the notice's time replaces the first instead of stacking on it. The Ref
  // tests false once the timer has destroyed the object.
  if (notice_) Engine::Destroy(notice_.get());
  GameObject& root = GameObject::Create("ShareNotice");
  root.AddComponent<ui::Canvas>().setSortingOrder(1000);
  GameObject& box = GameObject::Create("ShareNoticeBox", &root);
  ui::RectTransform::Of(box).Place(Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 160), Vec2(900, 130));
  auto& back = box.AddComponent<ui::Image>();
  back.setColor(Vec4(0.08f, 0.08f, 0.12f, 0.88f));
  back.setCornerRadius(40);
  // Neither the box nor its label takes pointer hits, so the notice does not block buttons beneath
  // it.
  back.setRaycastTarget(false);
  GameObject& label = GameObject::Create("ShareNoticeText", &box);
  ui::RectTransform::Of(label).Stretch(Vec2(30, 10), Vec2(-30, -10));
  auto& t = label.AddComponent<ui::Text>();
  t.setText(text);
  t.setFontSize(40);
  t.setRaycastTarget(false);
  root.AddComponent<NoticeTimer>(kNoticeSeconds);
  notice_ = Ref<GameObject>(root);
}

void DesktopAndroidServices::CallStatic(std::string_view className, std::string_view method,
                                        const AndroidActivity& activity, const std::vector<std::string>& args) {
  std::string line = "bridge " + std::string(className) + "." + std::string(method) + "(" + activity.name;
  for (const std::string& a : args) line += ", \"" + a + "\"";
  Log::Info(line + ")");
  // Calling an empty std::function would throw, hence the test. The target does not receive the
  // activity, which appears only in the log.
  if (bridge_) bridge_(className, method, args);
}

}  // namespace rr
