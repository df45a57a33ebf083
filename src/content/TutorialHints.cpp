#include "content/TutorialHints.h"

#include <cmath>

#include "content/InterfaceKit.h"
#include "platform/engine/Component.h"
#include "ui/UImanager.h"
#include "ui/howtoplay.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using namespace ui;

// The interface draws no turned boxes, so the hint's arrow shows the way it is turned by its glyph.
class HintArrow : public rr::Component {
 public:
  void LateUpdate() override {
    const float z = transform().localEulerAngles().z;
    const int quarter = static_cast<int>(std::lround(z / 90.f)) & 3;  // 0 right, 1 up, 2 left, 3 down
    if (quarter == shown_) return;
    shown_ = quarter;
    static constexpr const char* kArrows[] = {"\xE2\x86\x92", "\xE2\x86\x91", "\xE2\x86\x90", "\xE2\x86\x93"};
    if (auto* t = GetComponent<rr::ui::Text>()) t->setText(kArrows[quarter]);
  }

 private:
  int shown_ = -1;
};

}  // namespace

void BuildTutorialHints() {
  GameObject* holder = GameObject::Find("UImanager");
  game::UImanager* ui = holder ? holder->GetComponent<game::UImanager>() : nullptr;
  GameObject* hud = ui ? ui->panelcoin.get() : nullptr;
  GameObject* reminder = ui ? ui->UIHowToPlay.get() : nullptr;
  if (!hud || !reminder) return;

  // The hint slides over the whole screen, from its bottom-left corner in screen pixels.
  GameObject& layer = Fill("howtoplay_layer", *hud);
  GameObject& style = Box("stylemuving", layer, Vec2(0), Vec2(0.5f), Vec2(-400), Vec2(320));
  rr::ui::Text& arrow = Label("img", style, Vec2(0.5f), Vec2(0), Vec2(320), "\xE2\x86\x92", 300, colour::kWhite);
  arrow.setColor({1, 1, 1, 0});
  arrow.gameObject().AddComponent<HintArrow>();

  // The reminder of the moves carries the hints: the run start shows it on the first run only.
  reminder->AddComponent<game::howtoplay>();
}

}  // namespace content
