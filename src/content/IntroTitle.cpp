#include "content/IntroTitle.h"

#include <string>

#include "content/InterfaceKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "ui/openitrotxt.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using namespace ui;

// The title's animation: it opens the letters as it comes in, and once it has been told to leave
// ("exir") it lets the letters finish their slide and takes the title away.
class IntroTitleCue : public rr::Component {
 public:
  rr::Ref<game::openitrotxt> title;
  void Start() override {
    if (game::openitrotxt* t = title.get()) t->startopen();
    StartRoutine(leave());
  }

 private:
  rr::Routine leave() {
    co_await rr::WaitUntil([this] {
      game::openitrotxt* t = title.get();
      return !t || (t->amin && t->amin->GetBool("exir"));
    });
    co_await rr::Wait(1.8);
    if (game::openitrotxt* t = title.get()) t->off();
  }
};

}  // namespace

GameObject& BuildIntroTitle(GameObject& canvas) {
  GameObject& title = Fill("introtitle", canvas);
  title.AddComponent<rr::Animator>().SetBool("exir", false);
  GameObject& load = Fill("introtitle_letters", title);
  constexpr const char* kWord = "RAIL RUSH";
  constexpr float kStep = 112;
  const float left = (1080 - kStep * 8) / 2;
  for (int i = 0; kWord[i]; ++i) {
    if (kWord[i] == ' ') continue;
    // Each letter starts below the screen and rises to its place.
    Label("introtitle_" + std::to_string(i), load, Vec2(0), Vec2(left + i * kStep, -120), Vec2(130, 180),
          std::string(1, kWord[i]), 150, colour::kSun);
  }
  auto& letters = title.AddComponent<game::openitrotxt>();
  letters.load = &load;
  title.AddComponent<IntroTitleCue>().title = &letters;
  return title;
}

}  // namespace content
